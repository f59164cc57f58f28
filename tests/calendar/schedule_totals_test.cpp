// Stored budgets near the end of the 64-bit range ("9E18"): every total of the six-month, the
// twelve-month and the five-year run stops at the largest amount, also the grand totals, which
// add row totals (or year totals) that are each near the end already, in one walk or in parts.
#include <gtest/gtest.h>

#include <string>

#include "platform/record_parts.h"
#include "schedule_fixture.h"

namespace calendar::testing {
namespace {

constexpr const char* kLargest = "9,223,372,036,854,775,807";

class ScheduleTotals : public ScheduleTest {
 protected:
  void TearDown() override {
    platform::testing::setRecordsPerPart(0);
    ScheduleTest::TearDown();
  }
};

TEST_F(ScheduleTotals, BudgetsNearTheEndOfTheRangeStopEveryTotalAtTheLargestAmount) {
  writeShared(scheduleSettings());
  // Calendar month 73 is 2026/04: marks in the first two months of the first two years.
  for (const char* no : {"M-1", "M-2"})
    addMachine(no, "第一工場",
               {{1, "点検", "定期点検", "9E18", "1", {{73, "○"}, {74, "●"}, {85, "○"}, {86, "●"}}}});
  start();
  struct Case {
    const char* period;
    int plannedColumn, actualColumn;  // of the grand totals in rows 3 and 4
  };
  for (const Case& c : {Case{"0", 18, 19}, Case{"1", 24, 25}, Case{"2", 17, 18}})
    for (long long perPart : {0, 1}) {
      SCOPED_TRACE(std::string("period ") + c.period + ", " + std::to_string(perPart) + " records a part");
      writeShared(scheduleSettings({{sh::schedulePeriod, c.period}}));
      PlannedWorkScreen& f = openSchedule();
      choose(f, "2026", "04", "全体集計");
      platform::testing::setRecordsPerPart(perPart);
      std::string(c.period) == "2" ? f.Command16.click() : f.Command9.click();
      platform::testing::setRecordsPerPart(0);
      const screen::Grid& g = f.f4Grid1;
      ASSERT_EQ(g.rows(), 5);
      EXPECT_EQ(g.textMatrix(3, 12), kLargest) << "first month's (year's) planned total";
      EXPECT_EQ(g.textMatrix(3, c.plannedColumn), kLargest);
      EXPECT_EQ(g.textMatrix(4, c.actualColumn), kLargest);
      EXPECT_EQ(f.Label10.caption, kLargest);
      for (int r = 1; r < g.rows(); ++r)
        for (int col = 10; col < g.cols(); ++col)
          EXPECT_EQ(g.textMatrix(r, col).find('-'), std::string::npos) << r << "/" << col;
    }
}

}  // namespace
}  // namespace calendar::testing
