// A ledger page written while this PC was frozen and another PC took its hold over: every other PC
// that opens the ledger screen is told once which page to check, the writer only by its own box.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "ledger/ledger_entry_texts.h"
#include "ledger/ledger_texts.h"
#include "ledger_entry_fixture.h"
#include "platform/files.h"
#include "store/messages.h"
#include "store/overwrite_notices.h"
#include "store/paths.h"
#include "support/failing_steps.h"
#include "support/pc_run.h"

namespace ledger::testing {
namespace {

class LedgerOverwriteNotices : public LedgerEntryTest {};

TEST_F(LedgerOverwriteNotices, EveryOtherPcOpeningTheLedgerIsToldOnceAndTheWriterNeverAgain) {
  writeLedgerShared({{sh::lastIndexRebuildDate, "2026/04/07"}});
  addLedgers(5);
  start();
  LedgerScreen& f = open(21, 3);
  f.f1Grid1.click(3, 1);
  typeAndEnter(f.Text1, "点検");
  messages.expect("登録確認", std::string(text::saveEditedQuestion), screen::vbYes);
  messages.expect(std::string(store::title::notice), store::msg::holdLostAfterWrite(store::fileName::ledger, 3));
  {
    const testsupport::HoldTakenOverRightAfterWrite takenOver(dataFolder, ledgerPath());
    f.Command5.click();
    EXPECT_TRUE(takenOver.took());
  }
  messages.finish();
  const std::string path = dataFolder + std::string(store::fileName::overwriteNotices);
  ASSERT_TRUE(platform::fileExists(path));
  const std::vector<store::OverwriteNotice> left = store::parseOverwriteNotices(platform::readWholeFile(path));
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].fileName, store::fileName::ledger);
  EXPECT_EQ(left[0].record, 3);

  testsupport::PcRun other(root.path(), 2, dataFolder, clock);
  const auto openOn = [&](std::string_view window) {
    other.openAfresh(window);
    EXPECT_NO_THROW(other.expectNoMessage()) << window;
  };
  openOn(store::window::historyEntry);  // a notice of another file
  other.messages().expect(std::string(store::title::notice),
                          store::msg::pagesMayBeOverwritten(store::fileName::ledger, left));
  openOn(store::window::ledger);
  openOn(store::window::ledger);

  open();
  messages.finish();
}

}  // namespace
}  // namespace ledger::testing
