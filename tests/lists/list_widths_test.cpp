// Column widths of the list grid: the two width tables with the user-special hiding, shrinking and
// restoring, the machine-name width panel, the condition panel's places and the indicator.
#include <string>
#include <vector>

#include "list_fixture.h"

namespace lists::testing {
namespace {

using ListWidths = ListScreenTest;

// column -> width
using Widths = std::vector<std::pair<int, int>>;

// Checks only the columns named in the list; a column left out may have any width.
void expectWidths(const ListScreen& list, const Widths& widths, const std::string& what) {
  for (const auto& [c, w] : widths) EXPECT_EQ(list.f8Grid1.colWidth(c), w) << what << ": column " << c;
}

// Each case names the shared entries that select a layout and the widths that tell it from the
// others. A width of 0 is a hidden column.
TEST_F(ListWidths, WidthTablesOfBothListsWithAndWithoutTheSpecialLayout) {
  struct Case {
    const char* what;
    std::map<int, std::string> shared;
    int mode;
    Widths widths;
  } cases[] = {
      {"history",
       {},
       kHistoryMode,
       {{0, 800},
        {1, 1200},
        {2, 5500},
        {3, 2200},
        {7, 2300},
        {8, 1400},
        {14, 1800},
        {16, 1000},
        {19, 800},
        {20, 1000},
        {21, 1000},
        {23, 1300},
        {36, 1600},
        {44, 1200},
        {49, 1300},
        {53, 1200},
        {56, 5500},
        {57, 2000}}},
      {"history, special layout",
       {{sh::userSpecialRegistration, "1"}},
       kHistoryMode,
       {{7, 0},
        {14, 1600},
        {15, 1600},
        {16, 1600},
        {19, 0},
        {20, 1600},
        {21, 0},
        {31, 0},
        {35, 0},
        {41, 0},
        {42, 0},
        {43, 1200},
        {44, 0},
        {50, 0},
        {51, 1000},
        {53, 0},
        {55, 0},
        {56, 5500}}},
      {"ledger",
       {},
       kLedgerMode,
       {{0, 800},
        {1, 2200},
        {2, 1800},
        {4, 2000},
        {5, 2300},
        {6, 1300},
        {10, 800},
        {11, 1400},
        {16, 1300},
        {17, 1600},
        {18, 1100},
        {27, 1200},
        {30, 1600}}},
      {"ledger, caption template 1 widens column 16",
       {{sh::ledgerSpecHeadingSet, "1"}},
       kLedgerMode,
       {{16, 2000}, {15, 1800}}},
      {"ledger, special layout, 31 columns",
       {{sh::userSpecialRegistration, "1"}},
       kLedgerMode,
       {{5, 0},
        {6, 0},
        {10, 0},
        {16, 0},
        {17, 0},
        {18, 1100},
        {19, 0},
        {23, 0},
        {24, 1300},
        {25, 0},
        {27, 1200},
        {28, 0},
        {30, 0}}},
      {"ledger, detail specifications",
       {{sh::detailSpecRegistration, "1"}},
       kLedgerMode,
       {{31, 1600}, {38, 1600}}},
      {"ledger, detail specifications, special layout",
       {{sh::detailSpecRegistration, "1"}, {sh::userSpecialRegistration, "1"}},
       kLedgerMode,
       {{31, 0}, {38, 0}, {27, 1200}}},
  };
  addHistories(1);
  addLedgers(1);
  for (const Case& c : cases) {
    std::map<int, std::string> shared = c.shared;
    // Supplies the machine-name width, which appears as 2300 in column 7 of the history and column
    // 5 of the ledger; the special layout hides both all the same. emplace leaves an entry alone
    // that a case has set itself.
    shared.emplace(sh::machineNameColumnWidth, "2300");
    writeShared(shared);
    // A new start for each case, so that the list is built from the entries just written and not
    // from those of the case before.
    start();
    expectWidths(open(c.mode), c.widths, c.what);
  }
}

// Shrinks twice and restores once in each case, starting from a newly opened list.
TEST_F(ListWidths, ShrinkHidesColumnsAndRestoreBringsTheTableBack) {
  struct Case {
    const char* what;
    // "0" hides just the current column. "1" hides from column 3 up to the one before the current
    // column: with column 5 current, 3 and 4 become 0 and 5 keeps 1800; with column 2 current the
    // range is empty and nothing changes.
    std::string range;
    int current;
    Widths after;
  } cases[] = {
      {"single, column 5", "0", 5, {{4, 1800}, {5, 0}, {6, 2000}}},
      {"single, column 1", "0", 1, {{1, 0}, {2, 5500}}},
      {"single, column 0", "0", 0, {{0, 0}}},
      {"range to column 5", "1", 5, {{2, 5500}, {3, 0}, {4, 0}, {5, 1800}}},
      {"range to column 2", "1", 2, {{1, 1200}, {2, 5500}, {3, 2200}}},
      {"range to column 9", "1", 9, {{3, 0}, {8, 0}, {9, 1800}}},
  };
  // The caption 工場 reappears in the hint expected below. The special layout is on so that some
  // columns are hidden before any shrink.
  writeShared({{sh::locationLevel1Caption, "工場"}, {sh::userSpecialRegistration, "1"}});
  addHistories(3);
  start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start({{cl::listShrinkRange, c.range}});
    ListScreen& list = open(kHistoryMode);
    // One expected box for two clicks on the shrink button: the hint belongs to the first click
    // after the list is opened.
    messages.expect("登録確認",
                    "上部項目枠(工場以降）をクリック後　この釦で縮小されます。\r"
                    "　尚この操作は繰り返し実行できます。　");
    run([&](ListScreen& l) { l.f8Grid1.setCol(c.current); });
    list.Picture10.click();
    expectWidths(list, c.after, "after the shrink");
    list.Picture10.click();  // the hint only once per opening
    list.Picture9.click();
    // Restoring goes back to the width table and not to "everything visible": columns 7 and 19,
    // hidden by the special layout, have to stay at 0.
    expectWidths(list, {{0, 800}, {1, 1200}, {3, 2200}, {4, 1800}, {5, 1800}, {9, 1800}, {7, 0}, {19, 0}},
                 "after the restore");
  }
}

// Both lists share one stored width, applied to column 7 in the history and to column 5 in the
// ledger. The passes therefore build on each other: what the history pass stores last is what the
// ledger pass finds.
TEST_F(ListWidths, TheWidthPanelOffersItsValuesOnceAndStoresANumber) {
  writeShared({{sh::machineNameColumnWidth, "2500"}});
  addHistories(2);
  addLedgers(2);
  start();
  for (int mode : {kHistoryMode, kLedgerMode}) {
    SCOPED_TRACE(mode);
    const int column = mode == kHistoryMode ? 7 : 5;
    ListScreen& list = open(mode);
    list.Label2.click();
    // The second click must neither close the panel nor fill the box again, which would give 70
    // entries instead of 35.
    list.Label2.click();
    EXPECT_TRUE(list.Picture25.visible);
    EXPECT_EQ(list.Picture25.left, mode == kHistoryMode ? 12120 : 6120);
    EXPECT_EQ(list.Picture25.top, 1680);
    // From 2300 to 4000 in steps of 50: 1700 / 50 + 1 = 35 entries, and index 16 is 2300 + 16 * 50
    // = 3100.
    ASSERT_EQ(list.Combo6.listCount(), 35);
    EXPECT_EQ(list.Combo6.list(0), "2300");
    EXPECT_EQ(list.Combo6.list(34), "4000");
    // The box starts with the stored width: 2500 from the setup in the first pass, 3100 left by
    // the first pass in the second.
    EXPECT_EQ(list.Combo6.text(), mode == kHistoryMode ? "2500" : "3100");

    list.Combo6.pick(16);  // 3100
    list.Command56.click();
    // The button has two effects that must agree: the shared entry is written and the open grid
    // takes the width at once, with the panel left open.
    EXPECT_EQ(rawSharedEntry(sh::machineNameColumnWidth), "3100");
    EXPECT_EQ(list.f8Grid1.colWidth(column), 3100);
    EXPECT_TRUE(list.Picture25.visible);

    // Anything but a whole number of twips is refused and changes nothing.
    for (const char* typed : {"abc", "2600px", "", "0", "2600.5", "99999", "-2500", "２６００"}) {
      // Covers text, a unit, an empty box, zero, a fraction, a value above 20000, a negative
      // number and full-width digits. Each is tried against a stored 3100, so a value that got
      // through would show in both checks.
      list.Combo6.userEdit(typed);
      messages.expect("登録確認", "　枠幅は 1 から 20000 までの数字で入力してください。　");
      list.Command56.click();
      EXPECT_EQ(rawSharedEntry(sh::machineNameColumnWidth), "3100") << typed;
      EXPECT_EQ(list.f8Grid1.colWidth(column), 3100) << typed;
    }
    // Blanks around the number are accepted, and the entry is stored without them.
    list.Combo6.userEdit(" 2700 ");
    list.Command56.click();
    EXPECT_EQ(rawSharedEntry(sh::machineNameColumnWidth), "2700");
    EXPECT_EQ(list.f8Grid1.colWidth(column), 2700);
    // Puts 3100 back, because the ledger pass expects to find it in the box.
    list.Combo6.userEdit("3100");
    list.Command56.click();

    list.Command49.click();
    EXPECT_FALSE(list.Picture25.visible);
  }
}

TEST_F(ListWidths, APageButtonClosesTheWidthPanel) {
  writeShared({});
  // 30 records make two pages of 24 rows, so the page button has a second page to turn to.
  addHistories(30);
  start();
  ListScreen& list = open(kHistoryMode);
  list.Label2.click();
  list.Command1.click();
  EXPECT_FALSE(list.Picture25.visible);
}

TEST_F(ListWidths, ConditionPanelPlacesAndTheIndicator) {
  writeShared({});
  addHistories(1);
  start();
  ListScreen& list = open(kHistoryMode);
  // Shows the panel first and calls the click handler directly; the way back below goes through a
  // click on the control. Each of the two sets both coordinates.
  run([](ListScreen& l) {
    l.Picture18.visible = true;
    l.Picture23_Click();
  });
  EXPECT_EQ(list.Picture18.left, 11800);
  EXPECT_EQ(list.Picture18.top, 8880);
  list.Picture19.click();
  EXPECT_EQ(list.Picture18.left, 8300);
  EXPECT_EQ(list.Picture18.top, 0);

  run([](ListScreen& l) { l.showPreparingIndicator(); });
  EXPECT_TRUE(list.Command41.visible);
  EXPECT_EQ(list.Command41.caption, "準備中");
  EXPECT_EQ(list.Command41.left, 8400);
  EXPECT_EQ(list.Command41.top, 4440);
  // The two indicators are one button. The second call follows without hiding it in between, so it
  // has to replace the caption and the place that the first one left.
  run([](ListScreen& l) { l.showFilteringIndicator(); });
  EXPECT_EQ(list.Command41.caption, "絞込中");
  EXPECT_EQ(list.Command41.left, 16080);
  EXPECT_EQ(list.Command41.top, 60);
  EXPECT_EQ(list.Command41.backColor, 0xF5F0FFu);
}

}  // namespace
}  // namespace lists::testing
