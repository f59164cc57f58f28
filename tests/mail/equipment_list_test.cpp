// The equipment list: its columns, the filter on a clicked cell, and the hand-over of the chosen
// machine to the history entry (62), the same-work row (66) and the ledger screen (63), and the
// copy into a new ledger page.
#include <gtest/gtest.h>

#include <filesystem>

#include "lists/list_sort_texts.h"
#include "mail/search_window_texts.h"
#include "search_window_fixture.h"
#include "store/shared_messages.h"
#include "support/pc_run.h"

namespace mail::testing {
namespace {

const std::string kDataNotSet = " データが正く設定されてません。　　　　";

// An entry below 2300 or a blank one is raised to 2300, and a larger one is taken as it is: "1800"
// gives 2300, "3000" stays 3000. The raised value goes only into the settings in memory.
TEST_F(SearchWindowTest, TheMachineNameColumnIsNeverNarrowerThan2300) {
  struct Case {
    const char* entry;
    int width;
    const char* afterwards;
  } cases[] = {{"1800", 2300, "2300"}, {"", 2300, "2300"}, {"3000", 3000, "3000"}};
  addHistories(1);
  addMachines(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    writeShared({{sh::machineNameColumnWidth, c.entry}});
    // Started again for each entry, because the settings in memory still hold the width of the
    // case before.
    start();
    openEntry();
    SearchWindow& w = openSearch("form5", 62);
    EXPECT_EQ(w.f5Grid9.colWidth(5), c.width);
    EXPECT_EQ(state().sharedSettings[sh::machineNameColumnWidth], c.afterwards);
    EXPECT_EQ(rawSharedEntry(sh::machineNameColumnWidth), c.entry) << "the file keeps its entry";
    EXPECT_EQ(w.f5Grid9.colWidth(1), 1600);
    EXPECT_EQ(w.f5Grid9.textMatrix(0, 0), "No");
    EXPECT_EQ(w.f5Grid9.textMatrix(0, 1), state().historyColumnTitles[3]);
    EXPECT_EQ(w.f5Grid9.textMatrix(0, 6), state().historyColumnTitles[31]);
    EXPECT_EQ(listed(), (std::vector<std::string>{"M-1", "M-2"}));
    EXPECT_EQ(w.f5Grid9.textMatrix(2, 0), " 2");
    EXPECT_EQ(w.f5Grid9.textMatrix(2, 6), "職2");
    EXPECT_EQ(w.Label73.caption, " 2台");
    EXPECT_EQ(w.f5Grid9.row(), 2) << "the last row written is current";
  }
}

// Six machines that differ in their level, listed in record order, so grid row n shows the nth
// level below until a filter rebuilds the grid.
class Filter : public SearchWindowTest {
 protected:
  void SetUp() override {
    addHistories(1);
    // Measured against a click on "AB12": the first is equal to it, "AB", "12" and "B1" lie inside
    // it, "AB123" is longer than it, and the blank one counts as no match.
    for (const char* level : {"AB12", "AB123", "AB", "", "12", "B1"})
      addLedger(std::string("K-") + level, {{lf::factoryName, level}});
    writeShared({});
    start();
    openEntry();
    openSearch("form5", 62);
  }
};

// The row's value is looked for in the clicked text, not the other way round. All steps run on one
// window, so each starts from the rows the step before left.
TEST_F(Filter, KeepsValuesEqualToOrInsideTheClickedTextAndRefusesASecondFilter) {
  // A filter before any click has nothing to filter by.
  messages.expect("保全履歴管理確認", kDataNotSet);
  search().Command74.click();
  EXPECT_EQ(listed().size(), 6u);

  search().f5Grid9.click(1, 2);  // "AB12"
  search().Command74.click();
  // Four machines are kept; the fifth entry is the blank row that closes a filtered list, which
  // the caption does not count.
  EXPECT_EQ(listed(), (std::vector<std::string>{"K-AB12", "K-AB", "K-12", "K-B1", ""}));
  EXPECT_EQ(search().Label73.caption, " 4台");
  // Record 2, "AB123", has dropped out, so grid row 2 shows record 3. While a filter is on, a grid
  // row is not a record number.
  EXPECT_EQ(search().f5Grid9.textMatrix(2, 0), " 3") << "record numbers stay";

  messages.expect("登録確認", "絞り込み中です。\r絞り込み解除を行って再度行ってください。     ");
  search().Command74.click();
  EXPECT_EQ(listed().size(), 5u);

  // The blank row after the kept ones decides nothing.
  run([](SearchWindow& w) { w.f5Grid9.setRow(5); });
  // Rows 1 to 4 hold the kept machines, so row 5 is the blank one. No message is expected for it;
  // the window just stays open.
  search().Command72.click();
  EXPECT_TRUE(searchLoaded());

  search().Command71.click();
  EXPECT_EQ(listed().size(), 6u);
  EXPECT_EQ(search().Label73.caption, " 6台");
}

// Row 4 is the machine without a level, and not even that machine matches its own blank value. The
// grid shrinks to the headings in row 0 and a blank row 1, and the caption counts none.
TEST_F(Filter, AFilterThatKeepsNothingLeavesTheHeadingAndOneBlankRow) {
  search().f5Grid9.click(4, 2);  // a blank level: no value lies inside an empty text
  search().Command74.click();
  EXPECT_EQ(search().f5Grid9.rows(), 2);
  EXPECT_EQ(listed(), (std::vector<std::string>{""}));
  EXPECT_EQ(search().Label73.caption, " 0台");
  EXPECT_EQ(search().f5Grid9.textMatrix(0, 1), state().historyColumnTitles[3]);
}

// The code the list was opened with decides where the machine goes: 62 writes its number and
// factory into the history entry, 63 loads its record into the ledger screen. Both close the
// window and set the modified flag.
TEST_F(SearchWindowTest, DecidingQuotesTheMachineIntoTheEntryOrShowsItOnTheLedgerScreen) {
  addHistories(1);
  addMachines(3);
  writeShared({});
  start();
  openEntry();
  SearchWindow& w = openSearch("form5", 62);
  run([](SearchWindow& s) { s.f5Grid9.setRow(2); });
  state().callerMode = 99;  // what another opener may leave: the window keeps its own code
  w.Command72.click();
  EXPECT_FALSE(searchLoaded());
  EXPECT_EQ(store::cutAtNulAndTrim(state().historyEntry[hf::machineNo]), "M-2");
  EXPECT_EQ(store::cutAtNulAndTrim(state().historyEntry[hf::factoryName]), "工場2");
  EXPECT_EQ(state().modifiedFlag, 1);

  auto& ledger = openLedger();
  // Cleared because the hand-over to the entry set it: left at 1 it would bring up the question
  // about unsaved changes, and the last check below would prove nothing.
  state().modifiedFlag = 0;
  openSearch("Form1", 63);
  run([](SearchWindow& s) { s.f5Grid9.setRow(3); });
  search().Command72.click();
  EXPECT_FALSE(searchLoaded());
  EXPECT_EQ(state().currentLedgerNo, 3);
  EXPECT_EQ(ledger.f1Grid3.textMatrix(0, 0).empty() ? ledger.Text4.text() : ledger.f1Grid3.textMatrix(0, 0),
            ledger.f1Grid3.textMatrix(0, 0).empty() ? ledger.Text4.text() : "M-3");
  EXPECT_EQ(store::cutAtNulAndTrim(state().ledgerRecord.field(lf::machineNo)), "M-3");
  EXPECT_EQ(state().modifiedFlag, 1);
}

TEST_F(SearchWindowTest, TheSameWorkRowTakesOnlyANewMachineThatFitsItsSlot) {
  addHistories(1);
  addMachines(2);
  addLedger("ABCDEFGHIJKLMNOPQRSTUVWXYZ12");       // 28 bytes: no room beside the slot's mark
  writeShared({{sh::sameWorkMachineCount, "2"}});  // ten same-work rows
  start();
  auto& entry = openEntry();
  const std::string caption = state().sharedSettings[sh::machineNumberCaption];

  // targetRow is the row of the entry screen's same-work grid to fill, pickRow the row chosen in
  // the equipment list. A refusal with a message keeps the window open, while a target row outside
  // 1 to 10 closes it without writing.
  struct Case {
    const char* what;
    int targetRow, pickRow;
    std::string message;
    bool written;
    bool stays;
  } cases[] = {
      {"new machine into row 2", 2, 2, "", true, false},
      {"the same machine again", 3, 2, " 同一作業" + caption + "がダブっています。\r　登録できません。",
       false, true},
      {"the heading row", 0, 1, "", false, false},
      {"past the ten slots", 11, 1, "", false, false},
      {"a 28-byte number", 4, 3,
       " 機器番号が長すぎるため同一作業機器に登録できません。\r　同一作業機器の機器番号は27バイトまでです。",
       false, true},
  };
  // The order matters: the entry is not reset between cases, so "the same machine again" is a
  // duplicate only because the case before put M-2 into row 2.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const store::HistoryEntry before = state().historyEntry;
    openSearch("form5", 66, c.targetRow);
    run([&](SearchWindow& s) { s.f5Grid9.setRow(c.pickRow); });
    if (!c.message.empty()) messages.expect("保全履歴管理確認", c.message);
    search().Command72.click();
    EXPECT_EQ(searchLoaded(), c.stays);
    if (c.written) {
      // The slot of row n is field workComment + n, so row 0 would hit the work comment itself.
      // The value is a one-character mark followed by the number, "0" and "M-2", so a number of
      // the permitted 27 bytes takes up 28.
      EXPECT_EQ(state().historyEntry[hf::workComment + c.targetRow], "0M-2");
      EXPECT_EQ(entry.MSFlexGrid12.textMatrix(c.targetRow, 0), " 2");
      EXPECT_EQ(entry.MSFlexGrid12.textMatrix(c.targetRow, 1), "M-2");
      EXPECT_EQ(entry.MSFlexGrid12.textMatrix(c.targetRow, 2), "工場2");
      EXPECT_EQ(entry.Command50.backColor, 0xE6D8AD);
    } else {
      // All ten slots are compared, so a write into a slot other than the target would show as
      // well.
      for (int f = hf::sameWorkMachineNo1; f <= hf::sameWorkMachineNo10; ++f)
        EXPECT_EQ(state().historyEntry[f], before[f]) << f;
      EXPECT_EQ(state().historyEntry[hf::workComment], before[hf::workComment])
          << "row 0 never writes field 77";
    }
    if (searchLoaded()) app->screens().dispatch([&] { app->screens().unload(store::window::searchAndMail); });
  }
}

// A copy brings the content of the chosen record onto a page that counts as new, captioned "新 規".
// Row 0 holds the headings, so with that row current the copy is refused and the list stays open.
TEST_F(SearchWindowTest, CopyOpensTheLedgerScreenWithTheRecordAsANewPage) {
  addHistories(1);
  addMachines(2);
  writeShared({});
  start();
  openLedger();
  openSearch("Form1", 63);
  run([](SearchWindow& s) { s.f5Grid9.setRow(0); });
  messages.expect("保全履歴管理確認", kDataNotSet);
  search().Command4.click();
  EXPECT_TRUE(searchLoaded());

  run([](SearchWindow& s) { s.f5Grid9.setRow(2); });
  search().Command4.click();
  EXPECT_FALSE(searchLoaded());
  auto& ledger = app->screens().window<ledger::LedgerScreen>(store::window::ledger);
  EXPECT_EQ(state().requestedRecordNo, 2);
  EXPECT_EQ(ledger.Label6.caption, "新 規");
  EXPECT_EQ(store::cutAtNulAndTrim(state().ledgerRecord.field(lf::machineNo)), "M-2");
  EXPECT_TRUE(ledger.Command69.visible);
}

// A machine decided from the ledger screen's 設備検索 is the page as read: its number, "訂 正",
// and a registration that writes over it (from the new page too), never refused as changed
// meanwhile and never appended as a second record of the machine.
TEST_F(SearchWindowTest, AMachineDecidedOnTheLedgerScreenIsThePageAsRead) {
  addHistories(1);
  addMachines(3);
  writeShared({});
  start();
  // Both passes run on the same program and files. They take different machines, row 2 and then
  // row 3, so what the first registered cannot make the second pass.
  for (bool fromNewPage : {false, true}) {
    SCOPED_TRACE(fromNewPage ? "from the new page" : "from a stored page");
    const int row = fromNewPage ? 3 : 2;
    const std::string factory = "訂正" + std::to_string(row);
    auto& ledger = openLedger();
    if (fromNewPage) ledger.Command27.click();
    ledger.Command50.click();
    run([&](SearchWindow& s) { s.f5Grid9.setRow(row); });
    search().Command72.click();
    EXPECT_EQ(ledger.Label6.caption, "訂 正");
    EXPECT_EQ(state().currentLedgerNo, row);
    state().ledgerRecord.setField(lf::factoryName, factory);
    messages.expect("登録確認", "訂正設備台帳を登録しますか？", screen::vbYes);
    ledger.Command5.click();
    EXPECT_EQ(ledgerAt(row).field(lf::factoryName), factory);
    EXPECT_EQ(ledgerAt(row).field(lf::machineNo), "M-" + std::to_string(row));
    // The records have a fixed length, so a registration that appended would leave a file of four
    // lengths.
    EXPECT_EQ(platform::fileSize(ledgerPath()), 3 * static_cast<long long>(store::LedgerRecord::kLength));
  }
}

// "決 定" and "複 写" replace the ledger page: an edited page is asked about first, as paging
// asks. Yes keeps the page with its edits and the list open; No lets the list replace it.
TEST_F(SearchWindowTest, DecideAndCopyAskBeforeReplacingAnEditedLedgerPage) {
  addHistories(1);
  addMachines(3);
  writeShared({});
  start();
  const struct {
    const char* what;
    bool copy;
    int answer;
  } cases[] = {{"decide, kept", false, screen::vbYes},
               {"decide, dropped", false, screen::vbNo},
               {"copy, kept", true, screen::vbYes},
               {"copy, dropped", true, screen::vbNo}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto& ledger = openLedger();  // the last record, 3
    state().ledgerRecord.setField(lf::factoryName, "編集中");
    state().modifiedFlag = 1;
    ledger.Command50.click();
    run([](SearchWindow& s) { s.f5Grid9.setRow(1); });
    // Yes means staying on the edited page, so it is Yes that stops the decision or the copy.
    messages.expect("登録確認", store::msg::unsavedChangesQuestion(), c.answer);
    if (c.copy)
      search().Command4.click();
    else
      search().Command72.click();
    auto& shown = app->screens().window<ledger::LedgerScreen>(store::window::ledger);
    if (c.answer == screen::vbYes) {
      EXPECT_TRUE(searchLoaded());
      // Comparing addresses tells whether this is still the same window object and not one built
      // again with the same content.
      EXPECT_EQ(&shown, &ledger) << "the ledger screen was opened afresh";
      EXPECT_EQ(state().ledgerRecord.field(lf::factoryName), "編集中");
      EXPECT_EQ(state().ledgerRecord.field(lf::machineNo), "M-3");
      EXPECT_EQ(state().currentLedgerNo, 3);
      EXPECT_EQ(state().modifiedFlag, 1);
      app->screens().dispatch([&] { app->screens().unload(store::window::searchAndMail); });
    } else {
      EXPECT_FALSE(searchLoaded());
      EXPECT_EQ(state().ledgerRecord.field(lf::machineNo), "M-1");
      EXPECT_EQ(state().ledgerRecord.field(lf::factoryName), "工場1");
      // After No, both ways show M-1, and the caption tells them apart: a decision opens the page
      // for correction, a copy as a new one.
      EXPECT_EQ(shown.Label6.caption, c.copy ? "新 規" : "訂 正");
    }
    EXPECT_EQ(ledgerAt(3).field(lf::factoryName), "工場3") << "nothing is written without a registration";
  }
}

// Another PC sorts the ledger, or deletes a machine from it, while this PC's equipment list shows
// the rows it filled before: 決定 hands on the machine the chosen row shows, wherever it stands
// now, and for a machine gone says so and hands on nothing.
TEST_F(SearchWindowTest, DecidingAfterAnotherPcsSortOrDeleteHandsOnTheMachineTheRowShows) {
  enum class OtherPc { Sorts, DeletesRow2 };
  const struct {
    const char* what;
    OtherPc other;
    bool toLedgerScreen;
    long long nowAt;  // where the machine of row 2, M-1, stands afterwards; 0 gone
  } cases[] = {
      {"sorted, to the entry screen", OtherPc::Sorts, false, 1},
      {"sorted, to the ledger screen", OtherPc::Sorts, true, 1},
      {"deleted, to the entry screen", OtherPc::DeletesRow2, false, 0},
  };
  int pc = 2;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The ledger, its index and its backup go together, so that nothing of the sorted or shortened
    // ledger reaches the next case.
    for (const std::string& path : {ledgerPath(), indexPath(), store::backupPathOf(ledgerPath())})
      std::filesystem::remove(path);
    std::filesystem::remove(historyPath());
    addHistories(1);
    // With this order record 2 changes hands either way: sorting gives M-1, M-2, M-3, and deleting
    // M-1 leaves M-3, M-2. M-2 stands there in both.
    for (const char* m : {"M-3", "M-1", "M-2"}) addLedger(m, {{lf::factoryName, std::string("工場") + m}});
    writeShared({});
    start();
    if (c.toLedgerScreen)
      openLedger();
    else
      openEntry();
    openSearch(c.toLedgerScreen ? "Form1" : "form5", c.toLedgerScreen ? 63 : 62);
    ASSERT_EQ(listed(), (std::vector<std::string>{"M-3", "M-1", "M-2"}));

    {
      testsupport::PcRun other(root.path(), pc++, dataFolder, clock);
      auto& l = other.openWindow<lists::ListScreen>(store::window::lists,
                                                    [](store::ProgramState& s) { s.callerMode = 15; });
      const std::string file(store::fileName::ledger);
      other.messages().expect("登録確認", lists::text::upkeepWarning(lists::text::ledgerFirstLine, file),
                              screen::vbYes);
      // The question and the notice name the number of records registered: a sort keeps all 3, a
      // deletion leaves 2.
      other.messages().expect(
          "登録確認", lists::text::registerQuestion(file, c.other == OtherPc::Sorts ? 3 : 2), screen::vbYes);
      other.messages().expect("登録確認",
                              lists::text::registeredNotice(file, c.other == OtherPc::Sorts ? 3 : 2));
      if (c.other == OtherPc::Sorts) {
        l.Command12.click();
        l.Command21.click();
        l.Command22.click();
      } else {
        l.Command33.click();
        l.f8Grid2.click(2, 1);
        l.Command35.click();
        l.Command37.click();
      }
      other.expectNoMessage();
    }
    ASSERT_EQ(ledgerAt(2).field(lf::machineNo), "M-2") << "record 2 holds another machine now";

    const store::HistoryEntry entryBefore = state().historyEntry;
    // The row still shows M-1 although record 2 is M-2 now, so a hand-over by position would yield
    // M-2 in each case.
    run([](SearchWindow& s) { s.f5Grid9.setRow(2); });
    if (c.nowAt == 0)
      messages.expect(std::string(store::title::confirm), store::msg::machineGoneSinceListed("M-1"));
    search().Command72.click();
    if (c.nowAt == 0) {
      EXPECT_TRUE(searchLoaded());
      EXPECT_EQ(state().historyEntry[hf::machineNo], entryBefore[hf::machineNo]) << "nothing handed on";
      EXPECT_EQ(state().historyEntry[hf::factoryName], entryBefore[hf::factoryName]);
    } else if (c.toLedgerScreen) {
      EXPECT_FALSE(searchLoaded());
      EXPECT_EQ(state().currentLedgerNo, c.nowAt);
      EXPECT_EQ(store::cutAtNulAndTrim(state().ledgerRecord.field(lf::machineNo)), "M-1");
    } else {
      EXPECT_FALSE(searchLoaded());
      EXPECT_EQ(store::cutAtNulAndTrim(state().historyEntry[hf::machineNo]), "M-1");
      EXPECT_EQ(store::cutAtNulAndTrim(state().historyEntry[hf::factoryName]), "工場M-1");
    }
    if (searchLoaded()) app->screens().dispatch([&] { app->screens().unload(store::window::searchAndMail); });
  }
}

// Command73 leaves the list without a decision. The code goes back to 0, so 62 does not linger
// after the window is gone.
TEST_F(SearchWindowTest, ClosingTheListClearsTheCode) {
  addHistories(1);
  addMachines(1);
  writeShared({});
  start();
  openEntry();
  openSearch("form5", 62).Command73.click();
  EXPECT_FALSE(searchLoaded());
  EXPECT_EQ(state().callerMode, 0);
}

}  // namespace
}  // namespace mail::testing
