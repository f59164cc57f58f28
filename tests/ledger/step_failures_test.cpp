// The ledger screen's page saves met by another PC's hold past the wait, this PC's hold taken over
// at its write and a folder this PC may only read: one box naming it, nothing changed, the page
// and its edits as they were.
#include <gtest/gtest.h>

#include <string>

#include "ledger/ledger_entry_texts.h"
#include "ledger/ledger_texts.h"
#include "platform/files.h"
#include "ledger_entry_fixture.h"
#include "store/messages.h"
#include "store/paths.h"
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

// A new page whose write went after this PC's hold was taken over (frozen between the hold's check
// and its write) is in the file, maybe over another PC's page: told so once, with its page, and
// from then on the stored page it is, so a second save corrects it instead of appending it again.
TEST_F(LedgerStepFailures, ANewPageWrittenAfterItsHoldWasLostIsToldAndBecomesThatStoredPage) {
  const testsupport::UpdateLockWait wait(300);
  const testsupport::NoByteLocksCarried played(testsupport::kFrozenPcStaleMs);
  writeLedgerShared({{sh::lastIndexRebuildDate, "2026/04/07"}});
  addLedgers(5);
  start();
  arrive(true);
  LedgerScreen& f = app->screens().window<LedgerScreen>("Form1");
  const auto records = [&] { return platform::fileSize(ledgerPath()) / store::LedgerRecord::kLength; };
  messages.expect(std::string(store::title::notice), store::msg::holdLostAfterWrite(store::fileName::ledger, 6));
  {
    store::ProgramState folder;
    folder.dataFolder = dataFolder;
    const testsupport::HoldTakenOverAtNextWrite takenOver(store::updateLockPath(folder), ledgerPath());
    f.Command5.click();
    EXPECT_TRUE(takenOver.took());
  }
  messages.finish();
  EXPECT_EQ(records(), 6);
  EXPECT_EQ(ledgerAt(6).field(lf::machineNo), "N-NEW");
  EXPECT_EQ(f.Label6.caption, std::string(text::storedPage));
  EXPECT_EQ(state().currentLedgerNo, 6);

  // Asked as a stored page's save is.
  messages.expect("登録確認", std::string(text::saveEditedQuestion), screen::vbYes);
  f.Command5.click();
  messages.finish();
  EXPECT_EQ(records(), 6) << "the page was appended a second time";
}

}  // namespace
}  // namespace ledger::testing
