// Same-work machines picked in the ledger list over the history screen, opened as the user opens
// it (a click on a row of the history screen's same-work grid): one machine per visit, the
// selection table with its cycling target row, duplicates and over-long machine numbers refused,
// and "設定完了" copying the table into the history screen.
#include <string>
#include <vector>

#include "history/history_entry_screen.h"
#include "list_fixture.h"
#include "store/messages.h"

namespace lists::testing {
namespace {

constexpr screen::Color kChosen = 0xE6D8AD;
constexpr std::string_view kDuplicate = " 同一作業機器番号がダブっています。\r　登録できません。";
// 28 bytes: the whole machine-number field.
const std::string kLongMachine = "ABCDEFGHIJKLMNOPQRSTUVWXYZ12";

class SameWorkPicking : public ListScreenTest {
 protected:
  // Five same-work rows; ledger records M-1..M-30, then record 31 with a 28-byte machine number.
  void startWith(bool batch) {
    writeShared({{sh::sameWorkMachineCount, "1"}, {sh::calendarStartYearMonth, "2020/04"}});
    addHistories(1);
    addLedgers(30);
    addLedger(kLongMachine, {{lf::importance, "A"}, {lf::applicableRegulation, "消防法"}});
    start({{cl::sameWorkBatchSelect, batch ? "1" : "0"}});
    app->screens().dispatch([&] {
      state().callerMode = 0;
      app->screens().show(store::window::historyEntry);
    });
  }
  history::HistoryEntryScreen& entryScreen() {
    return app->screens().window<history::HistoryEntryScreen>(store::window::historyEntry);
  }
  screen::Grid& sameWorkGrid() { return entryScreen().MSFlexGrid12; }
  // A click on row r of the history screen's same-work grid, on its panel, opens the list.
  ListScreen& openFromRow(int r) {
    if (!entryScreen().Picture42.visible) entryScreen().Command50.click();
    sameWorkGrid().click(r, 1);
    EXPECT_TRUE(app->screens().isLoaded(store::window::lists));
    return screen();
  }
  // Chooses ledger record n on the list's first page and presses "決　定".
  void pick(int n) {
    run([&](ListScreen& l) { l.f8Grid1.setRow(n <= 24 ? n : n - 24); });
    if (n > 24) {
      screen().Command9.click();
      run([&](ListScreen& l) { l.f8Grid1.setRow(n - 24); });
    }
    screen().Command14.click();
  }
  std::string slot(int r) { return state().historyEntry[hf::workComment + r]; }
};

TEST_F(SameWorkPicking, OneMachinePerVisitGoesIntoTheClickedRowAndClosesTheList) {
  startWith(false);
  openFromRow(2);
  pick(5);
  EXPECT_FALSE(app->screens().isLoaded(store::window::lists));
  ASSERT_TRUE(app->screens().isLoaded(store::window::historyEntry));
  EXPECT_EQ(slot(2), "0M-5");
  const std::vector<std::string> row = {" 2",         "M-5",        "第一工場", "プレス工程",
                                        "油圧プレス", "200tプレス", "",         ""};
  for (int c = 0; c <= 7; ++c)
    EXPECT_EQ(sameWorkGrid().textMatrix(2, c), row[static_cast<std::size_t>(c)]) << c;
  EXPECT_EQ(sameWorkGrid().row(), 2);
  EXPECT_EQ(sameWorkGrid().col(), 1);
  EXPECT_EQ(sameWorkGrid().focusRect, 0);
  EXPECT_EQ(entryScreen().Command50.backColor, kChosen);
  EXPECT_EQ(state().callerMode, 65);
  EXPECT_EQ(state().ledgerListReturnPos, 1);
  EXPECT_EQ(state().modifiedFlag, 1);  // the entry's slots changed

  // The same row again: its machine and slot are replaced; the list opens on the kept page.
  openFromRow(2);
  pick(27);
  EXPECT_EQ(slot(2), "0M-27");
  EXPECT_EQ(sameWorkGrid().textMatrix(2, 1), "M-27");
  EXPECT_EQ(state().ledgerListReturnPos, 25);
  EXPECT_TRUE(slot(1).empty());
  EXPECT_TRUE(slot(3).empty());
}

TEST_F(SameWorkPicking, ADuplicateOrAMachineNumberTooLongForASlotIsRefused) {
  for (bool batch : {false, true}) {
    SCOPED_TRACE(batch ? "selection table" : "one per visit");
    startWith(batch);
    openFromRow(1);
    pick(7);
    if (batch) {
      EXPECT_TRUE(app->screens().isLoaded(store::window::lists));
    }
    if (!batch) openFromRow(3);
    const int target = screen().MSFlexGrid2.row();
    run([&](ListScreen&) { state().modifiedFlag = 0; });

    messages.expect("保全履歴管理確認", std::string(kDuplicate));
    pick(7);
    messages.expect("保全履歴管理確認",
                    " 機器番号が長すぎるため同一作業機器に登録できません。\r"
                    "　同一作業機器の機器番号は27バイトまでです。");
    pick(31);

    EXPECT_TRUE(app->screens().isLoaded(store::window::lists));
    EXPECT_EQ(state().modifiedFlag, 0) << "a refused pick changes nothing";
    EXPECT_EQ(slot(1), "0M-7");
    for (int r = 2; r <= 5; ++r) EXPECT_TRUE(slot(r).empty()) << r;
    EXPECT_EQ(sameWorkGrid().textMatrix(3, 1), "");
    if (batch) {
      EXPECT_EQ(screen().MSFlexGrid2.textMatrix(2, 1), "");
      EXPECT_EQ(screen().MSFlexGrid2.row(), target) << "the target row waits for a machine";
    }
    screen().Command11.click();
    EXPECT_FALSE(app->screens().isLoaded(store::window::lists));
  }
}

TEST_F(SameWorkPicking, TheSelectionTableCyclesItsTargetRowAndAClickChoosesIt) {
  startWith(true);
  ListScreen& list = openFromRow(1);
  ASSERT_EQ(list.MSFlexGrid2.rows(), 6);
  EXPECT_EQ(list.MSFlexGrid2.row(), 1);

  struct Step {
    int clickRow;  // 0: no click on the table first
    int record;
    int writtenRow;
    int nextTarget;
  } steps[] = {
      {0, 1, 1, 2}, {3, 3, 3, 4},  // machines in rows 1 and 3
      {2, 2, 2, 3}, {4, 4, 4, 5},
      {0, 5, 5, 1}, {0, 6, 1, 2},  // after the last row the target is row 1 again: its machine is replaced
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.record);
    if (s.clickRow) list.MSFlexGrid2.click(s.clickRow, 1);
    EXPECT_EQ(list.MSFlexGrid2.focusRect, 0);
    pick(s.record);
    EXPECT_TRUE(app->screens().isLoaded(store::window::lists));
    EXPECT_EQ(slot(s.writtenRow), "0M-" + std::to_string(s.record));
    EXPECT_EQ(list.MSFlexGrid2.textMatrix(s.writtenRow, 1), "M-" + std::to_string(s.record));
    EXPECT_EQ(list.MSFlexGrid2.textMatrix(s.writtenRow, 5), "200tプレス");
    EXPECT_EQ(list.MSFlexGrid2.row(), s.nextTarget);
    EXPECT_EQ(list.MSFlexGrid2.col(), 1);
    EXPECT_EQ(list.f8Grid1.col(), 1);
    EXPECT_TRUE(list.Picture20.visible);
    EXPECT_FALSE(list.Picture18.visible);
    if (s.record == 3) {
      // Rows without a machine are skipped by the numbering.
      EXPECT_EQ(list.MSFlexGrid2.textMatrix(1, 0), " 1");
      EXPECT_EQ(list.MSFlexGrid2.textMatrix(2, 0), "");
      EXPECT_EQ(list.MSFlexGrid2.textMatrix(3, 0), " 2");
    }
  }
  // The history screen's grid is not touched before "設定完了".
  for (int r = 1; r <= 5; ++r) EXPECT_EQ(sameWorkGrid().textMatrix(r, 1), "") << r;
  EXPECT_EQ(slot(1), "0M-6");
  EXPECT_EQ(list.MSFlexGrid2.textMatrix(5, 0), " 5");

  // The panel's close hides it; the next pick shows it again.
  list.Command52.click();
  EXPECT_FALSE(list.Picture20.visible);
  pick(8);
  EXPECT_TRUE(list.Picture20.visible);
  EXPECT_EQ(slot(2), "0M-8");

  app->screens().dispatch([&] { app->screens().show(store::window::searchAndMail); });
  list.Command54.click();
  EXPECT_FALSE(app->screens().isLoaded(store::window::lists));
  EXPECT_FALSE(app->screens().isLoaded(store::window::searchAndMail));
  const char* machines[] = {"", "M-6", "M-8", "M-3", "M-4", "M-5"};
  for (int r = 1; r <= 5; ++r) {
    EXPECT_EQ(sameWorkGrid().textMatrix(r, 1), machines[r]) << r;
    EXPECT_EQ(sameWorkGrid().textMatrix(r, 0), " " + std::to_string(r)) << r;
    EXPECT_EQ(sameWorkGrid().textMatrix(r, 2), "第一工場") << r;
  }
  EXPECT_EQ(sameWorkGrid().row(), 1);
  EXPECT_EQ(sameWorkGrid().col(), 1);
  EXPECT_EQ(entryScreen().Command50.backColor, kChosen);
  EXPECT_EQ(state().modifiedFlag, 1);  // the entry's slots changed
}

// Closing the list without "設定完了" keeps the picks in the slots; the grid shows what it had.
TEST_F(SameWorkPicking, ClosingWithoutFinishingKeepsTheSlotsButNotTheGrid) {
  startWith(true);
  openFromRow(1);
  pick(9);
  pick(10);
  screen().Command11.click();
  EXPECT_FALSE(app->screens().isLoaded(store::window::lists));
  EXPECT_TRUE(app->screens().isLoaded(store::window::historyEntry));
  EXPECT_EQ(slot(1), "0M-9");
  EXPECT_EQ(slot(2), "0M-10");
  EXPECT_EQ(sameWorkGrid().textMatrix(1, 1), "");
  EXPECT_EQ(state().callerMode, 65);
}

// Another PC registers the ledger sorted, or with machine M-5 deleted, while this PC's list shows
// the page it painted before: the pick takes the machine the chosen row showed, wherever it stands
// now, or says it is gone and takes nothing.
TEST_F(SameWorkPicking, APickAfterAnotherPcsRegisterTakesTheMachineTheRowShowed) {
  const struct {
    const char* what;
    bool batch;
    int deleteRow;  // of the other PC's delete table; 0: it sorts
  } cases[] = {
      {"sorted, one per visit", false, 0},
      {"sorted, selection table", true, 0},
      {"M-5 deleted, one per visit", false, 5},
      {"M-5 deleted, selection table", true, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = freshCaseFolder();
    startWith(c.batch);
    openFromRow(1);
    ASSERT_EQ(cell(5, lf::machineNo + 1), "M-5");

    anotherPcRegisters(folder, false, c.deleteRow);
    ASSERT_NE(ledgerAt(5).field(lf::machineNo), "M-5") << "record 5 holds another machine now";

    const bool gone = c.deleteRow != 0;
    if (gone) messages.expect(std::string(store::title::confirm), store::msg::machineGoneSinceListed("M-5"));
    pick(5);
    EXPECT_EQ(slot(1), gone ? "" : "0M-5");
    for (int r = 2; r <= 5; ++r) EXPECT_TRUE(slot(r).empty()) << r;
    screen::Grid& written = c.batch ? screen().MSFlexGrid2 : sameWorkGrid();
    EXPECT_EQ(written.textMatrix(1, 1), gone ? "" : "M-5");
    EXPECT_EQ(app->screens().isLoaded(store::window::lists), gone || c.batch);
    if (gone) {
      EXPECT_EQ(state().modifiedFlag, 0) << "nothing taken";
      continue;
    }
    long long nowAt = 0;
    for (long long n = 1; n <= 31 && nowAt == 0; ++n)
      if (ledgerAt(n).field(lf::machineNo) == "M-5") nowAt = n;
    EXPECT_EQ(state().currentLedgerNo, nowAt);
    if (!c.batch) {
      EXPECT_EQ(state().ledgerListReturnPos, pageStartOf(nowAt));
    }
  }
}

}  // namespace
}  // namespace lists::testing
