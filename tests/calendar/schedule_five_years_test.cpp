// The five-year run: year columns counted from the chosen month, year texts, totals kept apart,
// the search labels, a second run, a window past the calendar's end, 2,000 rows, and the
// refusals with their titles (a search value of blanks only is none).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/files.h"
#include "schedule_fixture.h"

namespace calendar::testing {
namespace {

// Runs the planned-work screen with the five-year period and reads the finished grid. A test
// stores period "2" and usually its ledger before start(); run() then opens the screen, fills in
// the conditions and presses Command16, the five-year run button. In the grid, columns 12 to 16
// hold the years, 17 the planned and 18 the actual amount, and the last two rows hold the planned
// and actual totals. Later runs on the same screen go through choose() and Command16 again, and a
// grid reference taken earlier shows their result.
class FiveYearRun : public ScheduleTest {
 protected:
  PlannedWorkScreen& run(const std::string& year, const std::string& month,
                         const std::string& value = "全体集計") {
    PlannedWorkScreen& f = openSchedule();
    choose(f, year, month, value);
    f.Command16.click();
    return f;
  }
};

TEST_F(FiveYearRun, YearColumnsCountFromTheChosenMonthAndTextsListTheMarks) {
  writeShared(scheduleSettings({{sh::calendarStartYearMonth, "2020/01"}, {sh::schedulePeriod, "2"}}));
  // Calendar month 40 is 2023/04; 46 is 2023/10; 49 is 2024/01; 52 is 2024/04.
  addMachine("M-1", "第一工場",
             {{2, "点検", "定期点検", "500", "6", {{39, "○"}, {40, "○"}, {46, "●"}, {49, "⇒"}, {52, "▲"}}}});
  start();
  // The window starts at calendar month 40, so the mark in month 39 (2023/03) is left out of both
  // the texts and the totals.
  PlannedWorkScreen& f = run("2023", "04");
  const screen::Grid& g = f.f4Grid1;
  ASSERT_EQ(g.cols(), 19);
  // One heading, one calendar row and the two total rows.
  ASSERT_EQ(g.rows(), 4);
  EXPECT_EQ(g.textMatrix(0, 12), " 2023年");
  EXPECT_EQ(g.textMatrix(0, 16), " 2027年");
  // A year column covers twelve months from the chosen one, not a calendar year: " 2023年" runs
  // from 2023/04 to 2024/03 and so includes the "1⇒" of January 2024, while 2024/04 opens the next
  // column. With a budget of 500, ○ adds 500 to the planned amount, ● and ▲ add 500 each to the
  // actual one, and ⇒ adds to neither.
  EXPECT_EQ(rowTexts(g, 1),
            (std::vector<std::string>{" 1", "M-1" + std::string(25, ' '), "第一工場", "工程A", "装置A",
                                      "機器A", "機械", "ポンプ", "点検", "定期点検", "500", "6", "4○10●1⇒",
                                      "4▲", "", "", "", "500", "1,000"}));
  EXPECT_EQ(rowTexts(g, 2), (std::vector<std::string>{"", "", "", "", "", "", "", "", "", "", "", "計画予算",
                                                      "500", "", "", "", "", "500", ""}));
  // The actual total is split by year: 500 for the ● in the first column and 500 for the ▲ in the
  // second, together 1,000.
  EXPECT_EQ(rowTexts(g, 3), (std::vector<std::string>{"", "", "", "", "", "", "", "", "", "", "", "実施予算",
                                                      "500", "500", "", "", "", "", "1,000"}));
  EXPECT_EQ(f.Label10.caption, "500");
  EXPECT_EQ(g.colAlignment(12), screen::flexAlignLeftCenter);
  EXPECT_EQ(f.Label23.caption, "全体集計");
  EXPECT_TRUE(f.Label23.visible);
  EXPECT_FALSE(f.Label24.visible);
  EXPECT_TRUE(f.Command5.visible);
  EXPECT_EQ(f.scheduleMode(), 1);
  EXPECT_EQ(g.cellBackColorAt(2, 18).value_or(0), 0xFFFFC0u);
}

TEST_F(FiveYearRun, ALocationSearchShowsItsLevelAndASecondRunLeavesNothingOfTheFirst) {
  writeShared(scheduleSettings({{sh::schedulePeriod, "2"}, {sh::equipmentChoiceFromData, "1"}}));
  for (int k = 1; k <= 3; ++k)
    addMachine("M-" + std::to_string(k), k == 3 ? "第二工場" : "第一工場",
               {{1, "点検", "定期点検", "", "", {}}, {2, "清掃", "清掃", "", "", {}}});
  start();
  PlannedWorkScreen& f = run("2026", "04");
  // A heading, three machines with two calendar rows each, and two total rows make 9. The
  // machine's number stands on its first row only, so the third machine's is in row 5.
  ASSERT_EQ(f.f4Grid1.rows(), 9);
  EXPECT_EQ(f.f4Grid1.textMatrix(5, 0), " 3");

  f.Command4.click();
  f.MSFlexGrid1.click(1, 0);  // 第二工場
  f.Command16.click();
  const screen::Grid& g = f.f4Grid1;
  ASSERT_EQ(g.rows(), 5);
  // The number is the machine's place in the ledger, not in the list: the only machine found still
  // shows 3.
  EXPECT_EQ(g.textMatrix(1, 0), " 3");
  // The first run had " 2" in row 3, which is a total row now; a cell left over from that run
  // would show up here.
  for (int r = 2; r < g.rows(); ++r) EXPECT_EQ(g.textMatrix(r, 0), "") << r;
  EXPECT_EQ(f.Label23.caption, "第二工場");
  EXPECT_TRUE(f.Label24.visible);
  EXPECT_EQ(f.Label24.caption, f.Label21.caption);
}

TEST_F(FiveYearRun, TheYearInWhichTheCalendarEndsShowsTheMonthsItHas) {
  writeShared(scheduleSettings({{sh::calendarStartYearMonth, "2020/01"}, {sh::schedulePeriod, "2"}}));
  // 2039/10 is calendar month 238: the window runs to month 297.
  addMachine("M-1", "第一工場", {{1, "点検", "定期点検", "100", "", {{238, "○"}, {239, "●"}, {240, "△"}}}});
  start();
  PlannedWorkScreen& f = run("2039", "10");
  const screen::Grid& g = f.f4Grid1;
  EXPECT_EQ(g.textMatrix(1, 12), "10○11●12△");
  for (int c = 13; c <= 16; ++c) EXPECT_EQ(g.textMatrix(1, c), "") << c;
  // ○ and △ count as planned, 100 each, and ● as actual, 100. The months after 240 add nothing.
  EXPECT_EQ(g.textMatrix(1, 17), "200");
  EXPECT_EQ(g.textMatrix(2, 12), "200");
  EXPECT_EQ(g.textMatrix(3, 18), "100");

  // A start before the calendar: its months stay empty and the year texts keep their months.
  f.Command4.click();
  choose(f, "2019", "11", "全体集計");
  // Removed so that the machine added next is the only record in the ledger and the earlier one
  // does not appear in the second run.
  std::filesystem::remove(ledgerPath());
  addMachine("M-1", "第一工場", {{1, "点検", "定期点検", "100", "", {{1, "○"}, {10, "●"}}}});
  f.Command16.click();
  EXPECT_EQ(g.textMatrix(0, 12), " 2019年");
  // The first column runs from 2019/11 to 2020/10. Calendar month 1 is 2020/01 and month 10 is
  // 2020/10, the last month of that column, so both marks fall into it.
  EXPECT_EQ(g.textMatrix(1, 12), "1○10●");
  EXPECT_EQ(g.textMatrix(1, 17), "100");
}

TEST_F(FiveYearRun, TwoThousandRowsAreListedWithTheirTotals) {
  writeShared(scheduleSettings({{sh::schedulePeriod, "2"}}));
  std::vector<CalendarRow> rows;
  // With the calendar starting at 2020/04, month 73 is 2026/04, the first month of the run.
  for (int j = 1; j <= 5; ++j) rows.push_back({j, "点検", "定期点検", "9999999999", "", {{73, "○"}}});
  const std::string record(machine("M", "第一工場", rows).bytes());
  std::string bytes;
  // The same record 400 times over, with five calendar rows each, gives 2,000 rows; the heading
  // and the two totals make the 2,003 checked below.
  for (int k = 0; k < 400; ++k) bytes += record;
  platform::writeWholeFile(ledgerPath(), bytes);
  start();
  PlannedWorkScreen& f = run("2026", "04");
  const screen::Grid& g = f.f4Grid1;
  ASSERT_EQ(g.rows(), 2003);
  EXPECT_EQ(g.textMatrix(2000, 12), "4○");
  EXPECT_EQ(g.textMatrix(2000, 17), "9,999,999,999");
  // 2,000 times 9,999,999,999. Already a single budget is too large for 32 bits, so the sums need
  // a wider type.
  EXPECT_EQ(g.textMatrix(2001, 12), "19,999,999,998,000");
  EXPECT_EQ(g.textMatrix(2001, 17), "19,999,999,998,000");
}

TEST_F(FiveYearRun, RefusalsHaveTheirTitlesAndBlanksAreNoSearchValue) {
  writeShared(scheduleSettings({{sh::schedulePeriod, "2"}}));
  start();
  PlannedWorkScreen& f = openSchedule();
  f.Command4.click();
  // No ledger exists yet, so the run is refused although the search value is a good one. The panel
  // stays open for another try.
  messages.expect("確認", "※設備台帳が登録されていません、確認してください。　　　");
  choose(f, "2026", "04", "全体集計");
  f.Command16.click();
  EXPECT_TRUE(f.Picture14.visible);
  EXPECT_TRUE(f.Label24.visible);

  // Now that a machine exists, the run gets past the ledger check and reaches the check of the
  // search value. The ledger is added while the screen is open, so its absence is not remembered.
  addMachine("M-1", "第一工場", {{1, "点検", "定期点検", "", "", {}}});
  messages.expect("確認", "※検索条件が設定されてません。　　　");
  choose(f, "2026", "04", "   ");
  f.Command16.click();
  EXPECT_TRUE(f.Picture14.visible);
  EXPECT_EQ(f.Label24.caption, "   ");

  // The month run refuses blanks with the same message.
  f.Label34.click();
  messages.expect("確認", "※検索条件が設定されてません。　　　");
  // Label34 chose the twelve-month period, for which Command9 is the run button in place of
  // Command16.
  f.Command9.click();
  EXPECT_TRUE(f.Picture14.visible);
}

}  // namespace
}  // namespace calendar::testing
