// The calendar grid: month headings from the start year-month, the painted rows and marks, the
// inspection-sheet labels by existence, the wide and normal layout, the cycle panel, the row
// delete and the clear-all.
#include <gtest/gtest.h>

#include <string>

#include "ledger_fixture.h"

namespace ledger::testing {
namespace {

using CalendarGrid = LedgerScreenTest;

// The start value as set goes between the two halves, inside the 「」 brackets.
const std::string kBadStartNotice1 = "点検・整備カレンダーの開始年月「";
const std::string kBadStartNotice2 =
    "」が年月（yyyy/"
    "mm）になっていません。\r　月の見出しは空欄で表示します。初期設定で開始年月を設定してください。";

// Five leading columns and 240 months make 245 columns. Column 5 is the start month and column 244
// lies 239 months later: 2020/04 plus 19 years and 11 months is 2040/3. Headings drop the leading
// zero of the month, and blanks around the start value are accepted. Another separator, month 00
// or 13, or letters leave the headings blank.
TEST_F(CalendarGrid, MonthHeadingsRunFromTheStartAndABadStartIsToldOnceAndLeftBlank) {
  struct Case {
    const char* start;
    const char* column5;
    const char* column6;
    const char* column244;
  };
  const Case cases[] = {
      {"2020/04", "2020/4月", "2020/5月", "2040/3月"},
      {"2019/12", "2019/12月", "2020/1月", "2039/11月"},
      {" 2021/1 ", "2021/1月", "2021/2月", "2040/12月"},
      {"", "", "", ""},
      {"2020-04", "", "", ""},
      {"2020/13", "", "", ""},
      {"2020/00", "", "", ""},
      {"abcd/ef", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    writeLedgerShared({{sh::calendarStartYearMonth, c.start}});
    start();
    // An empty expected heading is what marks a case as a bad start; the table has no separate
    // flag for it.
    const bool bad = std::string(c.column5).empty();
    const std::string trimmed = std::string(c.start).empty() ? "" : c.start;
    if (bad) messages.expect("設備台帳確認", kBadStartNotice1 + trimmed + kBadStartNotice2);
    LedgerScreen& f = open();
    EXPECT_EQ(f.f1Grid1.cols(), 245);
    EXPECT_EQ(f.f1Grid1.textMatrix(0, 5), c.column5);
    EXPECT_EQ(f.f1Grid1.textMatrix(0, 6), c.column6);
    EXPECT_EQ(f.f1Grid1.textMatrix(0, 244), c.column244);
    EXPECT_EQ(f.f1Grid1.colWidth(100), 1100);
    open();  // told once in a run
    // Ending the application ends the run, so the notice is due again in the next case with a bad
    // start.
    app.reset();
  }
}

TEST_F(CalendarGrid, RowsShowTheirTextsBudgetsAndMarks) {
  writeLedgerShared();
  addLedger({{lf::machineNo, "M-1"}}, [](store::LedgerRecord& r) {
    r.setCalendarContent(1, "油圧点検");
    r.setCalendarWorkItem(1, "定期点検");
    r.setCalendarBudget(1, "1234567");
    r.setCalendarCycleMonths(1, "6");
    // A budget of 0 is painted as an empty cell, unlike 1234567 in row 1, which gets its
    // separators.
    r.setCalendarBudget(2, "0");
    r.setCalendarWorkItem(6, "故障・作業");
    const store::CalendarMark marks[] = {store::CalendarMark::Planned, store::CalendarMark::Done,
                                         store::CalendarMark::Unplanned, store::CalendarMark::UnplannedDone,
                                         store::CalendarMark::Postponed};
    // Index k goes to month k + 1, so the marks fill months 1 to 5 in columns 5 to 9. Month 6
    // stays unset and accounts for the empty text that ends the shown list.
    for (int k = 0; k < 5; ++k) r.setCalendarMark(1, k + 1, marks[k]);
    // Months 239 and 240 fall in columns 243 and 244, so these two marks check the far edge of the
    // painted grid.
    r.setCalendarMark(6, 240, store::CalendarMark::Breakdown);
    r.setCalendarMark(6, 239, store::CalendarMark::OtherWork);
  });
  start();
  LedgerScreen& f = open();
  EXPECT_EQ(f.f1Grid1.textMatrix(1, 1), "油圧点検");
  EXPECT_EQ(f.f1Grid1.textMatrix(1, 2), "定期点検");
  EXPECT_EQ(f.f1Grid1.textMatrix(1, 3), "1,234,567");
  EXPECT_EQ(f.f1Grid1.textMatrix(1, 4), "6");
  EXPECT_EQ(f.f1Grid1.textMatrix(2, 3), "");
  const char* shown[] = {"○", "●", "△", "▲", "⇒", ""};
  for (int m = 1; m <= 6; ++m) EXPECT_EQ(f.f1Grid1.textMatrix(1, m + 4), shown[m - 1]) << m;
  EXPECT_EQ(f.f1Grid1.textMatrix(6, 244), "★");
  EXPECT_EQ(f.f1Grid1.textMatrix(6, 243), "◆");
  EXPECT_EQ(f.Label11.caption, "2020/04");
  for (int r = 1; r <= 6; ++r) EXPECT_EQ(f.f1Grid1.textMatrix(r, 0), std::to_string(r));
  // An empty work item cell in row 3 has the colour of a required entry, while the months of row 6
  // carry the title colour.
  EXPECT_EQ(f.f1Grid1.effectiveBackColor(3, 2), kRequired);
  EXPECT_EQ(f.f1Grid1.effectiveBackColor(6, 50), kTitle);
}

// Only a row with both a work item and a workbook gets the kSheetPresent colour, which here is row
// 1. Row 2 has an item, but its file name lacks the second blank; row 3 has a workbook and no
// item; row 4 has an item alone; row 5 has neither.
TEST_F(CalendarGrid, InspectionSheetLabelsShowWhichRowsHaveTheirWorkbook) {
  writeLedgerShared({{sh::inspectionSheetOutput, "1"}});
  addLedger({{lf::machineNo, "M9"}, {lf::factoryName, "A"}, {lf::deviceName, "C"}, {lf::machineName, "D"}},
            [](store::LedgerRecord& r) {
              r.setCalendarWorkItem(1, "点検");
              r.setCalendarWorkItem(2, "給油");
              r.setCalendarWorkItem(4, "清掃");
            });
  // Rows 1 and 3 have a workbook; row 3 has no work item. The empty level 2 keeps its blank.
  for (int row : {1, 3})
    writeFile(dataFolder + "M点検表/設備点検表 A  C D M9-" + std::to_string(row) + ".xls", "x");
  writeFile(dataFolder + "M点検表/設備点検表 A C D M9-2.xls", "x");  // the level's blank missing
  start();
  LedgerScreen& f = open();
  EXPECT_TRUE(f.Picture23.visible);
  // With the sheet labels shown the grid starts at 500 and is 11605 wide, against 12100 without
  // them.
  EXPECT_EQ(f.f1Grid1.left, 500);
  EXPECT_EQ(f.f1Grid1.width, 11605);
  const screen::Color expected[] = {kSheetPresent, kRecommended, kRecommended, kRecommended, kRecommended};
  // Label k belongs to calendar row k + 1, in step with the expected colours above.
  const screen::Label* labels[] = {&f.Label30, &f.Label31, &f.Label32, &f.Label33, &f.Label34};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(labels[k]->backColor, expected[k]) << "row " << k + 1;
}

// The sheet labels cost the grid width in both layouts: 495 in the normal one (12100 to 11605) and
// 500 in the wide one (18000 to 17500). The frame Picture7 takes the same positions and widths
// either way.
TEST_F(CalendarGrid, ZoomWidensTheCalendarAndTheNormalLayoutComesBack) {
  struct Case {
    bool sheets;
    int normalWidth, wideWidth;
  };
  for (const Case& c : {Case{false, 12100, 18000}, Case{true, 11605, 17500}}) {
    SCOPED_TRACE(c.sheets);
    writeLedgerShared({{sh::inspectionSheetOutput, c.sheets ? "1" : "0"}});
    addLedgers(1);
    start();
    LedgerScreen& f = open();
    EXPECT_EQ(f.f1Grid1.width, c.normalWidth);
    // Both are made visible first, so that the checks after the zoom show that it closes them.
    run([](LedgerScreen& s) { s.Picture8.visible = s.Text1.visible = true; });
    f.Command8.click();
    EXPECT_EQ(f.Picture7.left, 300);
    EXPECT_EQ(f.Picture7.width, 18300);
    EXPECT_EQ(f.Picture11.left, 16500);
    EXPECT_EQ(f.Picture9.left, 10000);
    EXPECT_EQ(f.f1Grid1.width, c.wideWidth);
    EXPECT_FALSE(f.Command8.visible);
    EXPECT_TRUE(f.Command11.visible);
    EXPECT_FALSE(f.Picture8.visible);
    EXPECT_FALSE(f.Text1.visible);
    f.Command11.click();
    EXPECT_EQ(f.Picture7.left, 6240);
    EXPECT_EQ(f.Picture7.width, 12355);
    EXPECT_EQ(f.f1Grid1.width, c.normalWidth);
    EXPECT_TRUE(f.Command8.visible);
    EXPECT_FALSE(f.Command11.visible);
    app.reset();
    platform::deleteFile(ledgerPath());
  }
}

// The upper limit of 240 equals the number of months in the calendar. Blanks around the number are
// dropped, so " 12 " is stored as "12". A fraction such as "1.5", a kanji numeral or a number with
// its unit is refused whole, not cut down to a usable part.
TEST_F(CalendarGrid, TheCycleTakesOnlyWholeMonthsFrom1To240) {
  struct Case {
    const char* typed;
    const char* stored;  // nullptr: refused
  };
  const Case cases[] = {{"6", "6"},       {" 12 ", "12"},  {"240", "240"},    {"1", "1"},
                        {"", nullptr},    {"0", nullptr},  {"-3", nullptr},   {"241", nullptr},
                        {"1.5", nullptr}, {"三", nullptr}, {"6ヶ月", nullptr}};
  writeLedgerShared();
  addLedger({{lf::machineNo, "M-1"}}, [](store::LedgerRecord& r) { r.setCalendarCycleMonths(2, "3"); });
  start();
  LedgerScreen& f = open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // One screen serves all the cases, so the state is rebuilt for each. The grid is painted from
    // the record, so the fill has to follow the setter to bring the cell back to "3", and the flag
    // is cleared after both.
    run([&](LedgerScreen& s) {
      state().ledgerRecord.setCalendarCycleMonths(2, "3");
      s.fillCalendarGridForm1();
      state().modifiedFlag = 0;
      state().clickedRow = 2;
      s.f1Grid1.setRow(2);
      s.f1Grid1.setCol(4);
      s.Combo3.setText(c.typed);
      s.Picture8.visible = true;
    });
    if (!c.stored)
      messages.expect("登録確認",
                      "周期は 1～240 の整数（ヶ月）で入力してください。\r　入力された周期は登録されません。");
    f.Command14.click();
    // A refused entry must leave the earlier "3" in the record and in the cell, with the flag
    // still at 0.
    const std::string expected = c.stored ? c.stored : "3";
    EXPECT_EQ(state().ledgerRecord.calendarCycleMonths(2), expected);
    EXPECT_EQ(f.f1Grid1.textMatrix(2, 4), expected);
    EXPECT_EQ(state().modifiedFlag, c.stored ? 1 : 0);
    EXPECT_EQ(f.Picture8.visible, c.stored == nullptr) << "a refused cycle leaves the panel open";
  }
  // Opens the panel explicitly, so this check does not depend on how the last case left it.
  run([](LedgerScreen& s) { s.Picture8.visible = true; });
  f.Command15.click();
  EXPECT_FALSE(f.Picture8.visible);
}

// The delete works on the grid's current row, and row 0, the heading, counts as no row chosen: the
// message comes and nothing changes. Row 6 can be deleted like row 2.
TEST_F(CalendarGrid, RowDeleteBlanksTheChosenRowAndRefusesWithoutOne) {
  writeLedgerShared();
  addLedger({{lf::machineNo, "M-1"}, {lf::calendarFlag, "1"}}, [](store::LedgerRecord& r) {
    // Marks are set in months 1 and 240, so that the check covers both ends of the row.
    for (int row : {2, 6}) {
      r.setCalendarContent(row, "内容");
      r.setCalendarWorkItem(row, "項目");
      r.setCalendarBudget(row, "500");
      r.setCalendarCycleMonths(row, "12");
      r.setCalendarMark(row, 1, store::CalendarMark::Planned);
      r.setCalendarMark(row, 240, store::CalendarMark::Done);
    }
  });
  start();
  LedgerScreen& f = open();
  messages.expect("登録確認", "カレンダーの行が設定されてません。");
  f.Command16.click();  // the load leaves row 0 current
  EXPECT_EQ(state().modifiedFlag, 0);
  EXPECT_EQ(f.f1Grid1.textMatrix(2, 1), "内容");
  for (int row : {6, 2}) {
    SCOPED_TRACE(row);
    run([&](LedgerScreen& s) { s.f1Grid1.setRow(row); });
    f.Command16.click();
    // Starts at column 1 because column 0 holds the row number.
    for (int c = 1; c <= 244; ++c) EXPECT_EQ(f.f1Grid1.textMatrix(row, c), "") << c;
    const store::LedgerRecord& r = state().ledgerRecord;
    EXPECT_EQ(r.calendarWorkItem(row), "");
    // A deleted row holds two blanks for a month's mark, whereas clearing the whole calendar
    // leaves two NUL bytes. Code that compares the raw bytes has to allow for both.
    EXPECT_EQ(r.calendarMarkBytes(row, 240), "  ");
    EXPECT_EQ(r.calendarMark(row, 1), store::CalendarMark::None);
    EXPECT_EQ(state().modifiedFlag, 1);
  }
  EXPECT_EQ(state().ledgerRecord.field(lf::calendarFlag), "1") << "the flag is the registration's business";
}

TEST_F(CalendarGrid, ClearAllEmptiesTheCalendarOnlyOnYes) {
  writeLedgerShared();
  addLedger({{lf::machineNo, "M-1"}, {lf::calendarFlag, "1"}}, [](store::LedgerRecord& r) {
    // The tag is there to show that it outlives the clearing, unlike the work item and the mark
    // beside it.
    r.setCalendarTag(3, "TAG");
    r.setCalendarWorkItem(3, "点検");
    r.setCalendarMark(3, 7, store::CalendarMark::Planned);
  });
  start();
  LedgerScreen& f = open();
  const std::string question = "点検・整備カレンダーのデータを全削除してもいいですか？";
  // The same question is answered No first, to show that the data and the flag stay, and then Yes
  // on the unchanged record.
  messages.expect("登録確認", question, screen::vbNo);
  f.Command17.click();
  EXPECT_EQ(f.f1Grid1.textMatrix(3, 2), "点検");
  EXPECT_EQ(state().modifiedFlag, 0);
  messages.expect("登録確認", question, screen::vbYes);
  f.Command17.click();
  const store::LedgerRecord& r = state().ledgerRecord;
  EXPECT_EQ(f.f1Grid1.textMatrix(3, 2), "");
  // Column 11 is month 7, where the plan mark was.
  EXPECT_EQ(f.f1Grid1.textMatrix(3, 11), "");
  // The count constructor is needed here: a string built from a literal of NUL characters would
  // end at the first one and compare as empty.
  EXPECT_EQ(r.calendarMarkBytes(3, 7), std::string(2, '\0'));
  EXPECT_EQ(r.calendarTag(3), "TAG") << "the tags stay";
  // Clearing everything resets the flag to "0", while deleting single rows leaves it at "1".
  EXPECT_EQ(r.field(lf::calendarFlag), "0");
  EXPECT_EQ(state().modifiedFlag, 1);
}

}  // namespace
}  // namespace ledger::testing
