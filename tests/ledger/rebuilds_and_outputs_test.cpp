// The index and calendar-flag rebuilds on request, which read every record without touching the
// page shown and take the flag from the work items, and the calendar output's scope panel.
#include <gtest/gtest.h>

#include <string>

#include "ledger_entry_fixture.h"
#include "platform/cp932.h"
#include "store/record_files.h"

namespace ledger::testing {
namespace {

using Rebuilds = LedgerEntryTest;

// The question is compared as a whole, so its blanks and line breaks belong to the expectation.
const std::string kIndexQuestion =
    "設備台帳インデックスファイルMa機器番号.dat を再作成しますか？　\r "
    "①設備台帳の機器仕様の逆引きが正しく行われない。\r"
    " ②機器番号のダブり登録防止確認がおかしい　\r ③保全履歴画面で機器台帳有無確認で正しく表示されない\r"
    " 　当ファイルは当日のORVAソフト最初の立ち上げ時\r 　自動作成されます。";
const std::string kFlagQuestion =
    "※保全履歴画面のカレンダー有無確認表示用データ作成です。\r保全履歴画面でカレンダ-"
    "が有るのにカレンダー反映釦の色が\r"
    "薄青に変化しない等の時\r　有無確認表示用データの再作成です。 ";

// The walk over all records must not use the page's own record as its buffer. The test therefore
// holds an unsaved edit on page 1 during the rebuild, then saves it and checks which record
// received it.
TEST_F(Rebuilds, BothRebuildsTakeTheFlagFromTheWorkItemsAndLeaveThePageAsItWas) {
  struct Case {
    const char* what;
    bool index;  // Label1, else Label10
    int answer;
  };
  const Case cases[] = {
      {"index, yes", true, screen::vbYes},
      {"flags, yes", false, screen::vbYes},
      {"index, no", true, screen::vbNo},
      {"flags, no", false, screen::vbNo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeLedgerShared();
    // Stored flags that disagree with the work items, as an old save may have left them.
    addLedger({{lf::machineNo, "M-1"}, {lf::calendarFlag, "1"}});
    addLedger({{lf::machineNo, "M-2"}, {lf::calendarFlag, "0"}},
              [](store::LedgerRecord& r) { r.setCalendarWorkItem(3, "給油"); });
    addLedger({{lf::machineNo, "M-3"}});
    start({{cl::elapsedTimeDisplay, "1"}});
    LedgerScreen& f = open(21, 1);
    // Neither rebuild writes a question mark, so a row that still has one was not visited. The
    // same idea puts "old index" into the file: after a No both marks must still be there.
    for (int j = 1; j <= 3; ++j) state().ledgerIndex.row(j)[7] = "?";
    platform::writeWholeFile(indexPath(), "old index");
    const std::string ledger = platform::readWholeFile(ledgerPath());
    // The edit is made after the ledger file has been read for comparison and lives only in
    // memory, so file and page differ while the rebuild runs.
    state().ledgerRecord.setField(lf::machineName, "編集中");
    state().modifiedFlag = 1;
    const std::string page(state().ledgerRecord.bytes());
    f.Label44.caption.clear();

    messages.expect("登録確認", c.index ? kIndexQuestion : kFlagQuestion, c.answer);
    (c.index ? f.Label1 : f.Label10).click();
    const bool yes = c.answer == screen::vbYes;
    // Column 7 is the calendar flag. Only M-2 has a work item, so the rows must read 0, 1, 0:
    // M-1's stored 1 and M-2's stored 0 are both overruled.
    for (int j = 1; j <= 3; ++j)
      EXPECT_EQ(state().ledgerIndex.at(j, 7), yes ? (j == 2 ? "1" : "0") : "?") << j;
    const std::string index = platform::readWholeFile(indexPath());
    if (yes) {
      // The flag is the seventh of ten quoted fields, and the line ends in CR LF. Both rebuilds
      // write this file, not only the one that is named after the index.
      EXPECT_EQ(index.substr(0, index.find('\n') + 1),
                platform::toCp932("\"M-1\",\"\",\"\",\"\",\"\",\"\",\"0\",\"\",\"\",\"\"\r\n"));
      EXPECT_NE(index.find(platform::toCp932("\"M-2\",\"\",\"\",\"\",\"\",\"\",\"1\"")), std::string::npos);
    } else {
      EXPECT_EQ(index, "old index");
    }
    EXPECT_EQ(platform::readWholeFile(ledgerPath()), ledger) << "no record is written";
    EXPECT_EQ(std::string(state().ledgerRecord.bytes()), page) << "the page keeps its unsaved edit";
    EXPECT_EQ(state().currentLedgerNo, 1);
    EXPECT_EQ(f.Label44.caption, yes && c.index ? " 0s" : "");

    if (yes) {
      // A later save writes the page, not the last record the walk read.
      messages.expect("登録確認", "訂正設備台帳を登録しますか？", screen::vbYes);
      f.Command5.click();
      // Record 3 is the last one the walk reads. Had it stayed behind as the current page, the
      // save would have put its content or the edit in the wrong place.
      const store::LedgerRecord r1 = ledgerAt(1), r3 = ledgerAt(3);
      EXPECT_EQ(r1.field(lf::machineNo), "M-1");
      EXPECT_EQ(r1.field(lf::machineName), "編集中");
      EXPECT_EQ(r3.field(lf::machineName), "");
    }
    app.reset();
    // The ledger is deleted so that the next case's pages are numbered from 1 again instead of
    // being appended after these three.
    platform::deleteFile(ledgerPath());
  }
}

// The scope is either everything, through Command3, or one word of the list. Both ways lead to
// Picture27, and Label25 there names what was chosen.
TEST_F(Rebuilds, TheCalendarOutputTakesAScopeBeforeTheOutputWindow) {
  writeLedgerShared();
  addLedger({{lf::machineNo, "M-1"}});
  start();
  setLedgerLists();
  LedgerScreen& f = open(21, 1);
  f.Command49.click();
  f.Command22.click();
  EXPECT_TRUE(f.Picture1.visible);
  EXPECT_TRUE(f.Command3.visible);
  // The pick list panel is borrowed here with code 20, so its button for adding a word is hidden
  // and the one for the whole scope is shown instead.
  EXPECT_FALSE(f.Command53.visible);
  EXPECT_FALSE(f.Picture32.visible);
  EXPECT_TRUE(f.Picture7.visible);
  EXPECT_EQ(state().callerMode, 20);
  EXPECT_EQ(state().currentListNo, 2);
  EXPECT_EQ(f.Label2.caption, state().ledgerColumnTitles[2] + " カレンダー出力");

  f.Command3.click();
  EXPECT_TRUE(f.Picture27.visible);
  EXPECT_FALSE(f.Picture1.visible);
  EXPECT_EQ(f.Label25.caption, "全体");
  EXPECT_EQ(state().lookupStatus, 1);
  // The options exclude each other: picking Option8 clears Option7.
  f.Option8.pick();
  EXPECT_FALSE(f.Option7.value());
  f.Command19.click();
  EXPECT_FALSE(f.Picture27.visible);
  EXPECT_EQ(app->screens().loadedWindow(store::window::outputInfo), nullptr) << "中 止 outputs nothing";

  f.Command22.click();
  // The list counts from 0 and the words from 1, so pick(1) gives the second word of list 2.
  f.List1.pick(1);
  EXPECT_EQ(f.Label25.caption, word(2, 2));
  EXPECT_TRUE(f.Picture27.visible);
}

}  // namespace
}  // namespace ledger::testing
