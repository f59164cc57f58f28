// Stored budgets near the end of the 64-bit range ("9E18"): every total of the six-month, the
// twelve-month and the five-year run stops at the largest amount, also the grand totals, which
// add row totals (or year totals) that are each near the end already, in one walk or in parts;
// and a total that stopped at an end and was taken back by later budgets has the same amount in
// parts as in one walk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/record_parts.h"
#include "schedule_fixture.h"
#include "support/walk_faults.h"

namespace calendar::testing {
namespace {

constexpr const char* kLargest = "9,223,372,036,854,775,807";

class ScheduleTotals : public ScheduleTest {
 protected:
  void TearDown() override {
    testsupport::setRecordsPerPart(0);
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
      testsupport::setRecordsPerPart(perPart);
      std::string(c.period) == "2" ? f.Command16.click() : f.Command9.click();
      testsupport::setRecordsPerPart(0);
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

TEST_F(ScheduleTotals, ATotalStoppedAtAnEndAndTakenBackAddsInRecordOrderAcrossParts) {
  // One row a machine, planned in the first month. Added in record order a total stops at the end
  // and later budgets take it back from there; summed apart, parts would come back to the start.
  struct Case {
    std::vector<const char*> budgets;
    const char* firstPeriod;  // the first month's (year's) planned total
    const char* rows;         // the rows' own planned totals added
  };
  const Case cases[] = {
      {{"9E18", "9E18", "-9E18"}, "223,372,036,854,775,807", "223,372,036,854,775,807"},
      {{"9E18", "9E18", "500"}, "9,223,372,036,854,775,807", "9,223,372,036,854,775,807"},
      {{"-9E18", "-9E18", "9E18", "9E18"}, "8,776,627,963,145,224,192", "8,776,627,963,145,224,192"},
      // Back from the end on an odd amount: the halves that follow round it to even.
      {{"9E18", "9E18", "-9E18", "0.5", "0.5"}, "223,372,036,854,775,808", "223,372,036,854,775,807"},
  };
  for (const Case& c : cases) {
    // Each case on a data folder of its own.
    dataFolder = root.path() + "data-" + std::to_string(&c - cases) + "/";
    platform::makeFolder(dataFolder);
    writeShared(scheduleSettings());
    for (std::size_t k = 0; k < c.budgets.size(); ++k)
      addMachine("M-" + std::to_string(k + 1), "第一工場",
                 {{1, "点検", "定期点検", c.budgets[k], "1", {{73, "○"}}}});
    start();
    const int totalsRow = static_cast<int>(c.budgets.size()) + 1;
    for (const char* period : {"0", "2"})
      for (long long perPart : {0, 1, 2}) {
        SCOPED_TRACE(std::string(c.budgets[0]) + "..., period " + period + ", " + std::to_string(perPart) +
                     " records a part");
        writeShared(scheduleSettings({{sh::schedulePeriod, period}}));
        PlannedWorkScreen& f = openSchedule();
        choose(f, "2026", "04", "全体集計");
        testsupport::setRecordsPerPart(perPart);
        std::string(period) == "2" ? f.Command16.click() : f.Command9.click();
        testsupport::setRecordsPerPart(0);
        EXPECT_EQ(f.f4Grid1.textMatrix(totalsRow, 12), c.firstPeriod);
        // The six-month run's grand total adds the rows' totals, the five-year run's the years'.
        EXPECT_EQ(f.Label10.caption, std::string(period) == "0" ? c.rows : c.firstPeriod);
      }
  }
}

}  // namespace
}  // namespace calendar::testing
