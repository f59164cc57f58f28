// Clicks on the two date-time grids: which panel opens where, the code left for its buttons, the
// presets from the stored value, the related field or the clock (a stored text that cannot be
// read gives no half-read preset), the short-stop refusal of the work dates, and the combo fillers.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "history_fixture.h"
#include "store/messages.h"

namespace history::testing {
namespace {

// Each test, and each case inside a table test, works on a freshly built screen over a history
// file that holds exactly one record.
class DateTimeGrids : public HistoryScreenTest {
 protected:
  // The app goes first and the history file after it, so the record written here is again number
  // 1, the one open(81, 1) asks for. Callers must use the reference returned by the latest call,
  // because app.reset() ends the screen that an earlier one belonged to.
  HistoryEntryScreen& openStored(const Fields& fields) {
    app.reset();
    std::filesystem::remove(historyPath());
    writeShared({});
    // The given fields are laid over this default, so a test can replace the work item itself, as
    // the short-stop test does.
    Fields all{{hf::workItem, "故障修理"}};
    for (const auto& [k, v] : fields) all[k] = v;
    addHistory(all);
    start();
    return open(81, 1);
  }
};

// Even rows of both grids are dates and odd rows are times, so the row decides how the three
// expected texts are read; third is compared for dates only.
struct PresetCase {
  const char* note;
  bool workGrid;  // MSFlexGrid1, else sf5grid4
  int row;
  Fields fields;
  const char *first, *second, *third;  // year, month, day, or hours, minutes, ""
};

// An empty start date takes only its year from the clock. An empty end field copies its start
// field; with no start either, an end date stays blank while an end time takes the clock. A time
// that is present but unreadable gives 00:00, not the clock, so a bad value is not mistaken for an
// empty one.
TEST_F(DateTimeGrids, AClickOpensItsPanelPresetFromTheFieldARelatedFieldOrTheClock) {
  // The clock reads 2026/04/07 09:30; the panel's last use left month 11 and day 22.
  const PresetCase cases[] = {
      {"stored date", false, 0, {{hf::occurrenceDate, "2024/05/01"}}, "2024", "05", "01"},
      {"date without zeros", false, 2, {{hf::completionDate, "2024/5/1"}}, "2024", "05", "01"},
      {"year outside the list", true, 0, {{hf::workStartDate, "1999/01/02"}}, "1999", "01", "02"},
      {"unreadable date", false, 0, {{hf::occurrenceDate, "五月一日"}}, "", "", ""},
      {"empty start date", true, 0, {}, "2026", "11", "22"},
      {"end date from start", false, 2, {{hf::occurrenceDate, "2024/05/01"}}, "2024", "05", "01"},
      {"work end date from start", true, 2, {{hf::workStartDate, "2025/12/31"}}, "2025", "12", "31"},
      {"end date without start", false, 2, {}, "", "", ""},
      {"stored time", false, 1, {{hf::occurrenceTime, "8:5"}}, "08", "05", ""},
      {"unreadable time", true, 1, {{hf::workStartTime, "8時5分"}}, "00", "00", ""},
      {"short time text", false, 3, {{hf::completionTime, "8"}}, "00", "00", ""},
      {"empty start time", false, 1, {}, "09", "30", ""},
      {"end time from start", false, 3, {{hf::occurrenceTime, "07:45"}}, "07", "45", ""},
      {"work end time from start", true, 3, {{hf::workStartTime, "13:05"}}, "13", "05", ""},
      {"end time without start", true, 3, {}, "09", "30", ""},
  };
  for (const PresetCase& c : cases) {
    SCOPED_TRACE(c.note);
    HistoryEntryScreen& f = openStored(c.fields);
    // Leaves the controls as earlier use could have left them. The 11 and 22 must be overwritten
    // or blanked in every date case but the empty start date, and with both panels visible the
    // click has to hide the wrong one as well as show the right one.
    run([](HistoryEntryScreen& s) {
      s.Combo2.setText("11");
      s.Combo3.setText("22");
      s.Combo3.visible = false;  // as a year-month opener leaves it
      s.Picture9.visible = true;
      s.Picture10.visible = true;
    });
    screen::Grid& g = c.workGrid ? f.MSFlexGrid1 : f.sf5grid4;
    g.click(c.row, 0);
    const bool date = c.row % 2 == 0;
    // The code names the grid and not the row: 53 for MSFlexGrid1, 56 for sf5grid4. The row is
    // handed over separately in clickedRow.
    EXPECT_EQ(state().callerMode, c.workGrid ? 53 : 56);
    EXPECT_EQ(state().clickedRow, c.row);
    // The click was on the caption column 0; the cursor has to end on the value column all the
    // same.
    EXPECT_EQ(g.col(), 1);
    EXPECT_EQ(g.focusRect, 0);
    EXPECT_EQ(f.Picture10.isShown(), date);
    EXPECT_EQ(f.Picture9.isShown(), !date);
    if (date) {
      EXPECT_EQ(f.Picture10.left, 8500);
      EXPECT_EQ(f.Picture10.top, c.workGrid ? 4500 : 3000);
      EXPECT_TRUE(f.Combo3.isShown());
      EXPECT_TRUE(f.Label16.isShown());
      // With the clock in 2026 the list holds 2016 to 2027. The 1999 case shows that the combo's
      // text can still be a year the list does not offer.
      ASSERT_EQ(f.Combo1.listCount(), 12);
      EXPECT_EQ(f.Combo1.list(0), "2016");
      EXPECT_EQ(f.Combo1.list(11), "2027");
      EXPECT_EQ(f.Combo1.text(), c.first);
      EXPECT_EQ(f.Combo2.text(), c.second);
      EXPECT_EQ(f.Combo3.text(), c.third);
    } else {
      EXPECT_EQ(f.Picture9.left, 8560);
      EXPECT_EQ(f.Picture9.top, c.workGrid ? 4320 : 3320);
      ASSERT_EQ(f.Combo4.listCount(), 24);
      EXPECT_EQ(f.Combo4.list(23), "23");
      EXPECT_EQ(f.Combo4.text(), c.first);
      EXPECT_EQ(f.Combo5.text(), c.second);
    }
    EXPECT_FALSE(f.Command80.visible);
  }
}

// The refusal is tried on all four work rows, since dates and times open different panels and
// neither may appear.
TEST_F(DateTimeGrids, AShortStopTakesItsWorkTimeDirectlyNotFromTheWorkDates) {
  for (int row = 0; row <= 3; ++row) {
    SCOPED_TRACE(row);
    HistoryEntryScreen& f = openStored({{hf::workItem, "ちょこ停"}});
    // A marker value that neither grid sets: finding 77 again after the click shows that the
    // refusal leaves the code alone.
    app->state().callerMode = 77;
    messages.expect(
        std::string(store::title::historyCheck),
        "ちょこ停の作業時間登録は直接作業時間枠に\rちょこ停件数に対する合計作業時間を入力してください。\r"
        "停止時間は通常通りの入力が可能です。　\r　　　　");
    f.MSFlexGrid1.click(row, 1);
    EXPECT_FALSE(f.Picture9.isShown());
    EXPECT_FALSE(f.Picture10.isShown());
    EXPECT_EQ(state().callerMode, 77);
    // Instead of opening a panel the refused click puts the cursor on the cell where the work time
    // is typed directly.
    EXPECT_EQ(f.sf5Grid7.row(), 2);
    EXPECT_EQ(f.sf5Grid7.col(), 1);
    EXPECT_EQ(f.sf5Grid7.focusRect, 0);
  }
  // The occurrence grid does not depend on the work item.
  HistoryEntryScreen& f = screen();
  // The screen from the last pass is still open with its short stop, so this click differs from
  // the refused ones only in the grid.
  f.sf5grid4.click(0, 1);
  EXPECT_TRUE(f.Picture10.isShown());
  EXPECT_EQ(state().callerMode, 56);
}

TEST_F(DateTimeGrids, TheHourAndManHourCombosRunFromZeroToTheGivenTop) {
  HistoryEntryScreen& f = openStored({});
  run([](HistoryEntryScreen& s) {
    s.rirekijikan(168);
    s.rirekousu(5);
  });
  // Zero counts as an entry, so a top of 168 gives 169 lines. Hours are padded to two digits and
  // grow to three from 100 on; the man-hours below are not padded.
  ASSERT_EQ(f.Combo4.listCount(), 169);
  EXPECT_EQ(f.Combo4.list(0), "00");
  EXPECT_EQ(f.Combo4.list(9), "09");
  EXPECT_EQ(f.Combo4.list(10), "10");
  EXPECT_EQ(f.Combo4.list(168), "168");
  EXPECT_EQ(f.Combo8.items(), (std::vector<std::string>{"0", "1", "2", "3", "4", "5"}));
  run([](HistoryEntryScreen& s) { s.rirekijikan(23); });
  EXPECT_EQ(f.Combo4.listCount(), 24) << "the combo is refilled, not added to";
}

TEST_F(DateTimeGrids, ADateThenItsTimeAsAUserEntersThem) {
  HistoryEntryScreen& f = openStored({});
  f.sf5grid4.click(0, 1);
  run([](HistoryEntryScreen& s) {
    s.Combo1.setText("2026");
    s.Combo2.setText("04");
    s.Combo3.setText("06");
  });
  // Taking the date moves the grid's cursor on to the time row, which the next click relies on.
  f.Command9.click();
  ASSERT_EQ(f.sf5grid4.row(), 1);
  f.sf5grid4.click(f.sf5grid4.row(), 1);
  ASSERT_TRUE(f.Picture9.isShown());
  EXPECT_EQ(f.Combo4.text(), "09");
  // The preset is taken untouched, so the stored 09:30 is the clock's time that the panel offered.
  f.Command13.click();
  EXPECT_EQ(state().historyEntry[hf::occurrenceDate], "2026/04/06");
  EXPECT_EQ(state().historyEntry[hf::occurrenceTime], "09:30");
  EXPECT_EQ(f.sf5grid4.textMatrix(1, 1), "09:30");
  EXPECT_EQ(state().modifiedFlag, 1);
}

}  // namespace
}  // namespace history::testing
