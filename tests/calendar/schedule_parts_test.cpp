// The schedule runs walk a large ledger in parts side by side; a few records walked in parts
// (records per part made small) must list exactly what one walk lists: the rows in record order,
// their texts, and totals that add the budgets in record order, halves to even at every step. A
// part that cannot read lists nothing at all.
#include <gtest/gtest.h>

#include "store/paths.h"

#include "store/messages.h"

#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/record_parts.h"
#include "schedule_fixture.h"
#include "support/walk_faults.h"

namespace calendar::testing {
namespace {

using Texts = std::vector<std::vector<std::string>>;

class ScheduleInParts : public ScheduleTest {
 protected:
  void TearDown() override {
    testsupport::setRecordsPerPart(0);
    ScheduleTest::TearDown();
  }

  // Every cell of the grid and the grand planned total, after a run of the period ("0" six months,
  // "1" twelve, "2" five years) from 2026/04 with the search value, walked in parts of
  // recordsPerPart records (0: one walk).
  Texts listed(const char* period, const std::string& value, long long recordsPerPart) {
    testsupport::setRecordsPerPart(recordsPerPart);
    writeShared(scheduleSettings({{sh::schedulePeriod, period}}));
    PlannedWorkScreen& f = openSchedule();
    choose(f, "2026", "04", value);
    if (std::string(period) == "2")
      f.Command16.click();
    else
      f.Command9.click();
    testsupport::setRecordsPerPart(0);
    Texts out;
    for (int r = 0; r < f.f4Grid1.rows(); ++r) out.push_back(rowTexts(f.f4Grid1, r));
    out.push_back({f.Label10.caption});
    return out;
  }

  // A run listed in parts of one, two and three records equals the one walk.
  void expectSameInParts(const char* period, const std::string& value) {
    const Texts whole = listed(period, value, 0);
    ASSERT_GT(whole.size(), 4u) << "nothing listed";
    for (long long perPart : {1, 2, 3})
      EXPECT_EQ(listed(period, value, perPart), whole)
          << "period " << period << ", " << value << ", " << perPart << " records a part";
  }
};

// Calendar month 73 is 2026/04, the first month of every window here.
TEST_F(ScheduleInParts, RowsTextsAndWholeTotalsEqualOneWalk) {
  writeShared(scheduleSettings());
  addMachine("M-1", "第一工場",
             {{1, "月次点検", "定期点検", "1200", "1", {{73, "○"}, {74, "●"}, {90, "△"}}},
              {3, "清掃", "清掃", "300", "3", {{75, "▲"}, {130, "○"}}}});
  addMachine("M-2", "第二工場", {{2, "点検", "定期点検", "9999999999", "6", {{73, "○"}, {79, "○"}}}});
  addMachine("M-3", "第一工場", {});  // no row names a work item: not listed
  addMachine("M-4", "第二工場", {{5, "給油", "給油", "", "", {{76, "⇒"}, {77, "〇"}}}});
  addMachine("M-5", "第一工場", {{1, "点検", "定期点検", "800", "1", {{73, "●"}, {78, "○"}, {84, "○"}}}});
  addMachine("M-6", "第二工場",
             {{1, "部品交換", "交換", "45", "12", {{80, "○"}}}, {4, "点検", "点検", "7", "1", {{73, "▲"}}}});
  addMachine("M-7", "第一工場", {{2, "点検", "定期点検", "60", "2", {{74, "○"}, {132, "●"}}}});
  start();
  for (const char* period : {"0", "1", "2"}) {
    expectSameInParts(period, "全体集計");
    expectSameInParts(period, "第二工場");  // the first part lists nothing at two a part
  }
}

TEST_F(ScheduleInParts, HalfBudgetsAddInRecordOrderAcrossParts) {
  // In record order the first month's (and year's) planned total is 0, 0, 0, 1, 2 (1.5 to even),
  // 2 (2.5 to even); parts of two records added apart and then together would give 0 + 1 + 0.
  writeShared(scheduleSettings());
  const char* const budgets[] = {"0.5", "0.5", "0.5", "1", "0.5", "0.5"};
  for (int k = 0; k < 6; ++k)
    addMachine("M-" + std::to_string(k + 1), "第一工場",
               {{1, "点検", "定期点検", budgets[k], "1", {{73, "○"}}}});
  start();
  for (const char* period : {"0", "2"}) {
    const Texts whole = listed(period, "全体集計", 0);
    ASSERT_EQ(whole.size(), 10u) << period;
    EXPECT_EQ(whole[7][12], "2") << period;
    expectSameInParts(period, "全体集計");
  }
}

TEST_F(ScheduleInParts, APartThatCannotReadListsNothing) {
  writeShared(scheduleSettings());
  for (int k = 1; k <= 6; ++k)
    addMachine("M-" + std::to_string(k), "第一工場", {{1, "点検", "定期点検", "500", "", {{73, "○"}}}});
  start();
  for (const char* period : {"0", "2"}) {
    writeShared(scheduleSettings({{sh::schedulePeriod, period}}));
    PlannedWorkScreen& f = openSchedule();
    choose(f, "2026", "04", "全体集計");
    messages.expect("確認", store::msg::readFailed("点検・整備予定確認 ", store::fileName::ledger));
    // A read fault planned on the calling thread fires in the first of three parts; the
    // others read theirs to the end.
    testsupport::setRecordsPerPart(2);
    platform::testing::failNth(platform::testing::FaultOp::Read, 1, EIO);
    std::string(period) == "2" ? f.Command16.click() : f.Command9.click();
    platform::testing::clearFaults();
    testsupport::setRecordsPerPart(0);
    ASSERT_FALSE(app->screens().programEnded());
    EXPECT_FALSE(f.Command5.visible) << period;
    EXPECT_EQ(f.f4Grid1.textMatrix(1, 1), "") << period;
    EXPECT_EQ(f.Label10.caption, "") << period;
    EXPECT_FALSE(state().files.isOpen(store::slot::ledger));
  }
}

}  // namespace
}  // namespace calendar::testing
