// The ledger screen's page saves met by another PC's hold past the wait, this PC's hold taken over
// at its write and a folder this PC may only read: one box naming it, nothing changed, the page
// and its edits as they were.
#include <gtest/gtest.h>

#include <string>

#include "ledger/ledger_entry_texts.h"
#include "ledger_entry_fixture.h"
#include "store/messages.h"
#include "support/failing_steps.h"

namespace ledger::testing {
namespace {

using testsupport::Failure;

class LedgerStepFailures : public testsupport::FailingSteps<LedgerEntryTest> {
 protected:
  std::string pageLook() {
    LedgerScreen& f = app->screens().window<LedgerScreen>("Form1");
    const store::LedgerRecord& r = state().ledgerRecord;
    return f.Label6.caption + "|" + r.field(lf::machineNo) + "|" + std::to_string(state().modifiedFlag) + "|" +
           std::to_string(state().currentLedgerNo);
  }
  // The page edited as a user edits it, the save's question planned.
  void arrive(bool newPage) {
    LedgerScreen& f = newPage ? open() : open(21, 3);
    if (newPage) {
      f.Command27.click();
      f.f1Grid3.click(0, 0);
      typeAndEnter(f.Text4, "N-NEW");
      return;
    }
    f.f1Grid1.click(3, 1);
    typeAndEnter(f.Text1, "点検");
    messages.expect("登録確認", std::string(text::saveEditedQuestion), screen::vbYes);
  }
  testsupport::Boxes told(Failure f) {
    const std::string step(text::registrationStep);
    const std::string notice(store::title::notice);
    switch (f) {
      case Failure::otherPcUpdating:
        return {{notice, store::msg::updateLockBusy(step)}};
      case Failure::holdLost:
        return {{notice, store::msg::updateLockLost(step)}};
      case Failure::readOnlyFolder:
        break;
    }
    return {{notice, store::msg::dataFolderReadOnly(dataFolder)}};
  }
};

TEST_F(LedgerStepFailures, APageSaveIsToldOnceAsWhatStoppedItWithThePageAsItWas) {
  const struct {
    const char* what;
    bool newPage;
  } cases[] = {{"a stored page corrected", false}, {"a new page saved", true}};
  for (const auto& c : cases) {
    for (Failure failure : testsupport::kFailures) {
      SCOPED_TRACE(std::string(c.what) + ", " + testsupport::failureName(failure));
      freshCaseFolder();
      writeLedgerShared({{sh::lastIndexRebuildDate, "2026/04/07"}});
      addLedgers(5);
      playAgainst(failure, {[&] {
                              start();
                              arrive(c.newPage);
                            },
                            [&] { app->screens().window<LedgerScreen>("Form1").Command5.click(); },
                            [&] { return pageLook(); }, told(failure), ""});
    }
  }
}

}  // namespace
}  // namespace ledger::testing
