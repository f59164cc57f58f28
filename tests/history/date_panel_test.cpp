// The date panel: the dates of the two date-time grids, the year-months of the equipment grid and
// of extra item 1, the refusals of days that do not exist or were not chosen, the clear and close
// buttons, and the edit mark each path leaves.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "history_fixture.h"
#include "store/messages.h"

namespace history::testing {
namespace {

// The tests reach the panel in two ways: by clicking a date row of a grid, or through
// openYearMonth, which sets the state directly. The panel's buttons then go by callerMode and by
// the current row of the grid concerned.
class DatePanel : public HistoryScreenTest {
 protected:
  // A stored record with dates in both grids and both year-months, opened for correction.
  HistoryEntryScreen& openStored(const std::map<int, std::string>& shared = {}) {
    // All dates and year-months are filled with known values, so that a refusal, a clearing or a
    // close can be checked against what stood there before.
    writeShared(shared);
    addHistory({{hf::workItem, "故障修理"},
                {hf::occurrenceDate, "2026/03/01"},
                {hf::completionDate, "2026/03/02"},
                {hf::workStartDate, "2026/03/01"},
                {hf::workEndDate, "2026/03/02"},
                {hf::manufactureYearMonth, "2010/01"},
                {hf::installYearMonth, "2011/02"},
                {hf::extraItem1, "2012/03"}});
    start();
    return open(81, 1);
  }
  // Sets the three lists' texts directly, which lets a case give an unpadded "1" or leave a part
  // empty.
  void choose(HistoryEntryScreen& f, const char* y, const char* m, const char* d) {
    run([&](HistoryEntryScreen&) {
      f.Combo1.setText(y);
      f.Combo2.setText(m);
      f.Combo3.setText(d);
    });
  }
  // What an opener of the year-month rows leaves: its code, the row current, the day hidden.
  void openYearMonth(HistoryEntryScreen& f, int code, screen::Grid& g, int row) {
    run([&](HistoryEntryScreen&) {
      // The code tells the panel's buttons which grid opened it: 52 goes with SF5Grid2 and 66 with
      // SF5Grid3 here, while clicks on sf5grid4 and MSFlexGrid1 leave 56 and 53. The current row
      // then picks the field, so both have to be set.
      state().callerMode = code;
      g.setRow(row);
      g.setCol(1);
      f.Picture10.visible = true;
      f.Combo3.visible = false;
      f.Label16.visible = false;
    });
  }
};

// "row" is 0 or 2, the two date rows of either grid; the row after each holds the time of that
// date. Exactly one of "refusal" and "stored" is filled.
struct DecideCase {
  bool workGrid;  // MSFlexGrid1 (code 53), else sf5grid4 (code 56)
  int row;
  const char *year, *month, *day;
  const char* refusal;  // "" when the date is stored
  const char* stored;
};

// The cases cover both date grids and the calendar's edges. 2024/02/29 is stored, 2025/02/29 is
// refused with the year in the message, and 2024/02/30 gets the February message without a year.
// Month and day are padded, so 2025, 1, 9 is stored as 2025/01/09.
TEST_F(DatePanel, DecideStoresAWholeRealDateAndRefusesAnyOther) {
  const DecideCase cases[] = {
      {false, 0, "2026", "04", "30", "", "2026/04/30"},
      {false, 2, "2026", "12", "31", "", "2026/12/31"},
      {true, 0, "2024", "02", "29", "", "2024/02/29"},
      {true, 2, "2025", "1", "9", "", "2025/01/09"},
      {false, 0, "2026", "04", "31", "04月の31日は期日間違いです。", ""},
      {true, 2, "2026", "11", "31", "11月の31日は期日間違いです。", ""},
      {false, 2, "2024", "02", "30", "02月の30日31日は期日間違いです。", ""},
      {true, 0, "2025", "02", "29", "2025年02月29日は期日間違いです。", ""},
      {false, 0, "2024", "", "", "年・月・日のすべてを選んでください。", ""},
  };
  for (const DecideCase& c : cases) {
    SCOPED_TRACE(std::string(c.workGrid ? "work " : "occurrence ") + std::to_string(c.row) + " " + c.year +
                 "/" + c.month + "/" + c.day);
    HistoryEntryScreen& f = openStored();
    screen::Grid& g = c.workGrid ? f.MSFlexGrid1 : f.sf5grid4;
    // The entry's fields follow the grid's rows, so the first date's field plus the row gives the
    // field: row 2 leads from occurrenceDate to completionDate, or from workStartDate to
    // workEndDate.
    const int field = (c.workGrid ? hf::workStartDate : hf::occurrenceDate) + c.row;
    const std::string before = state().historyEntry[field];
    g.click(c.row, 0);
    ASSERT_TRUE(f.Picture10.isShown());
    ASSERT_EQ(state().callerMode, c.workGrid ? 53 : 56);
    choose(f, c.year, c.month, c.day);
    if (*c.refusal) messages.expect(std::string(store::title::historyCheck), c.refusal);
    f.Command9.click();
    if (*c.refusal) {
      // A refused date must change neither the entry nor the cell, and the page must not count as
      // edited.
      EXPECT_EQ(state().historyEntry[field], before);
      EXPECT_EQ(g.textMatrix(c.row, 1), before);
      EXPECT_TRUE(f.Picture10.isShown()) << "the user corrects the day and decides again";
      EXPECT_EQ(g.row(), c.row);
      EXPECT_EQ(state().modifiedFlag, 0);
    } else {
      EXPECT_EQ(state().historyEntry[field], c.stored);
      EXPECT_EQ(g.textMatrix(c.row, 1), c.stored);
      EXPECT_FALSE(f.Picture10.isShown());
      EXPECT_EQ(g.row(), c.row + 1) << "on to the time of the same date";
      EXPECT_EQ(g.focusRect, 0);
      EXPECT_EQ(state().modifiedFlag, 1);
    }
    // The clicked row is expected after a refusal as well as after a stored date, so this check
    // stands outside both branches.
    EXPECT_EQ(state().clickedRow, c.row);
    app.reset();
    std::filesystem::remove(historyPath());
  }
}

// The panel is opened on the date in row 0 and the current row is then moved to the time in row 1.
// Decide goes by the current row, so it must write the chosen date neither into the time nor into
// the date the panel was opened for.
TEST_F(DatePanel, DecideOnATimeRowOfTheGridStoresNothingAndStaysOpen) {
  HistoryEntryScreen& f = openStored();
  f.sf5grid4.click(0, 1);
  choose(f, "2026", "05", "05");
  run([&](HistoryEntryScreen&) { f.sf5grid4.setRow(1); });
  f.Command9.click();
  EXPECT_TRUE(f.Picture10.isShown());
  EXPECT_EQ(state().historyEntry[hf::occurrenceDate], "2026/03/01");
  EXPECT_EQ(state().historyEntry[hf::occurrenceTime], "");
  EXPECT_EQ(state().clickedRow, 1);
  EXPECT_EQ(state().modifiedFlag, 0);
}

// "expected" has two uses: the year-month stored, or the text of the refusal when "refused" is
// set. A refused case still names its field, but that field then has to keep its old value.
struct YearMonthCase {
  int code;
  bool equipmentGrid;  // SF5Grid2, else SF5Grid3
  int row;
  const char *year, *month;
  int field;             // the field that changes; 0 for none
  const char* expected;  // value stored, or the refusal
  bool refused;
};

// Only rows 10 and 12 of SF5Grid2 and row 16 of SF5Grid3 take a year-month. A single-digit month
// is padded, "1" to "01"; an empty month and month 13 are refused with different messages, and the
// panel stays open for both.
TEST_F(DatePanel, YearMonthsOfTheEquipmentGridAndOfExtraItemOne) {
  const YearMonthCase cases[] = {
      {52, true, 10, "2019", "07", hf::manufactureYearMonth, "2019/07", false},
      {52, true, 12, "2020", "1", hf::installYearMonth, "2020/01", false},
      {52, true, 5, "2019", "07", 0, "", false},  // another row only closes the panel
      {52, true, 12, "2020", "", hf::installYearMonth, "年・月の両方を選んでください。", true},
      {66, false, 16, "2021", "11", hf::extraItem1, "2021/11", false},
      {66, false, 16, "2021", "13", hf::extraItem1, "2021年13月は期日間違いです。", true},
  };
  for (const YearMonthCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " row " + std::to_string(c.row));
    HistoryEntryScreen& f =
        openStored({{sh::extraHistoryListsEnabled, "1"}, {sh::userSpecialRegistration, "1"}});
    // A full copy of the entry, so the loop below can show that no field other than the chosen one
    // was touched, and none at all after a refusal.
    const store::HistoryEntry before = state().historyEntry;
    screen::Grid& g = c.equipmentGrid ? f.SF5Grid2 : f.SF5Grid3;
    openYearMonth(f, c.code, g, c.row);
    choose(f, c.year, c.month, "");
    if (c.refused) messages.expect(std::string(store::title::historyCheck), c.expected);
    f.Command9.click();
    EXPECT_EQ(f.Picture10.isShown(), c.refused);
    for (int k = 0; k < store::HistoryEntry::kFieldCount; ++k)
      if (k != c.field || c.refused) {
        EXPECT_EQ(state().historyEntry[k], before[k]) << "field " << k;
      }
    if (c.field && !c.refused) {
      EXPECT_EQ(state().historyEntry[c.field], c.expected);
      EXPECT_EQ(g.textMatrix(c.row, 1), c.expected);
    }
    // The edit mark belongs to a stored value only. Closing the panel from row 5 or being refused
    // leaves it at 0.
    EXPECT_EQ(state().modifiedFlag, c.field && !c.refused ? 1 : 0);
    app.reset();
    std::filesystem::remove(historyPath());
  }
}

// Clearing needs the code and the row to fit together. Code 52 on row 11, code 66 on row 7 and
// code 53 with year-month row 10 current all change nothing; the last shows that the row alone is
// not enough.
TEST_F(DatePanel, ClearEmptiesOnlyTheYearMonthsAndStaysOpen) {
  const struct {
    int code;
    int grid;  // 0 SF5Grid2, 1 SF5Grid3, 2 sf5grid4
    int row;
    int cleared;  // 0 for none
  } cases[] = {
      {52, 0, 10, hf::manufactureYearMonth},
      {52, 0, 12, hf::installYearMonth},
      {52, 0, 11, 0},
      {66, 1, 16, hf::extraItem1},
      {66, 1, 7, 0},
      {56, 2, 0, 0},
      {53, 0, 10, 0},  // a date's code with the year-month row current clears nothing either
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " row " + std::to_string(c.row));
    HistoryEntryScreen& f =
        openStored({{sh::extraHistoryListsEnabled, "1"}, {sh::userSpecialRegistration, "1"}});
    const store::HistoryEntry before = state().historyEntry;
    screen::Grid* grids[] = {&f.SF5Grid2, &f.SF5Grid3, &f.sf5grid4};
    openYearMonth(f, c.code, *grids[c.grid], c.row);
    // openYearMonth does not show Command64, so it is made visible here before it is clicked.
    run([](HistoryEntryScreen& s) { s.Command64.visible = true; });
    f.Command64.click();
    EXPECT_TRUE(f.Picture10.isShown());
    for (int k = 0; k < store::HistoryEntry::kFieldCount; ++k)
      if (k != c.cleared) {
        EXPECT_EQ(state().historyEntry[k], before[k]) << "field " << k;
      }
    if (c.cleared) {
      EXPECT_EQ(state().historyEntry[c.cleared], "");
      EXPECT_EQ(grids[c.grid]->textMatrix(c.row, 1), "");
    }
    // Checked in each case: the manufacture cell may be empty only when its own field was cleared,
    // so clearing the installation month or extra item 1 must leave 2010/01 in place.
    EXPECT_EQ(f.SF5Grid2.textMatrix(10, 1), c.cleared == hf::manufactureYearMonth ? "" : "2010/01");
    EXPECT_EQ(state().modifiedFlag, c.cleared ? 1 : 0);
    app.reset();
    std::filesystem::remove(historyPath());
  }
}

// Another date is chosen before closing, so that a close which stored the choice would show up in
// the field, in the cell or in the edit mark.
TEST_F(DatePanel, CloseOnlyHidesThePanel) {
  HistoryEntryScreen& f = openStored();
  f.sf5grid4.click(2, 1);
  choose(f, "2026", "05", "05");
  f.Command8.click();
  EXPECT_FALSE(f.Picture10.isShown());
  EXPECT_EQ(state().historyEntry[hf::completionDate], "2026/03/02");
  EXPECT_EQ(f.sf5grid4.textMatrix(2, 1), "2026/03/02");
  EXPECT_EQ(state().modifiedFlag, 0);
}

}  // namespace
}  // namespace history::testing
