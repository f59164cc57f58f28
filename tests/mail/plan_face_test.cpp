// The monthly plan face: the location list, the target month and its index, the marked calendar
// rows of the chosen machines with their budget totals, and the refusals.
#include <gtest/gtest.h>

#include "store/paths.h"

#include "store/messages.h"

#include <cerrno>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "platform/files.h"
#include "platform/record_parts.h"
#include "search_window_fixture.h"
#include "store/ledger_record.h"
#include "support/walk_faults.h"

namespace mail::testing {
namespace {

const std::string kCheck = "保全履歴管理確認";
const std::string kDone = " 予定出力を完了しました。　";
const std::string kOutOfRange = "※対象カレンダー範囲外です。　　　";
// The clock stands on 2026/04/07; a calendar starting 2020/04 has April 2026 as month 73.
constexpr int kThisMonth = 73;

// A calendar row of a machine: work item, budget and the mark (as the file holds it) of a month.
struct Row {
  int r;
  std::string workItem, budget, mark;
  int month;
};

class PlanFace : public SearchWindowTest {
 protected:
  void addPlanMachine(const std::string& machineNo, const std::string& factory,
                      const std::vector<Row>& rows) {
    store::LedgerRecord rec;
    rec.setField(lf::machineNo, machineNo);
    rec.setField(lf::factoryName, factory);
    rec.setField(lf::processName, "工程");
    for (const Row& row : rows) {
      rec.setCalendarWorkItem(row.r, row.workItem);
      rec.setCalendarContent(row.r, "点検" + std::to_string(row.r));
      rec.setCalendarBudget(row.r, row.budget);
      std::string bytes(rec.bytes());
      const std::string mark = platform::toCp932(row.mark);
      bytes.replace(store::LedgerRecord::markOffset(row.r, row.month), 2, mark.substr(0, 2));
      rec.assign(bytes);
    }
    addLedgerRecord(rec);
  }
  SearchWindow& openPlan(const std::string& start = "2020/04") {
    writeShared({{sh::calendarStartYearMonth, start}});
    start_();
    return openSearch("form5", 60);
  }
  void start_() {
    addHistories(1);
    start();
    openEntry();
  }
  void choose(const std::string& entry) {
    run([&](SearchWindow& w) { w.Label63.caption = entry; });
  }
  std::vector<std::string> column(int c) {
    std::vector<std::string> out;
    for (int r = 1; r < search().MSFlexGrid8.rows(); ++r)
      out.push_back(search().MSFlexGrid8.textMatrix(r, c));
    return out;
  }
  // Machines "M-k", k = 1..n, each with five rows planned this month at a budget of 10.
  void addMarkedMachines(int n) {
    platform::RecordFile f;
    f.open(ledgerPath(), store::LedgerRecord::kLength);
    store::LedgerRecord rec;
    for (int r = 1; r <= 5; ++r) {
      rec.setCalendarWorkItem(r, "点検");
      rec.setCalendarBudget(r, "10");
    }
    std::string bytes(rec.bytes());
    for (int r = 1; r <= 5; ++r)
      bytes.replace(store::LedgerRecord::markOffset(r, kThisMonth), 2, platform::toCp932("○"));
    for (int k = 1; k <= n; ++k) {
      rec.assign(bytes);
      rec.setField(lf::machineNo, "M-" + std::to_string(k));
      f.write(k, rec.bytes());
    }
  }
  void writeShared(std::map<int, std::string> entries) {
    entries.emplace(sh::plannedBudgetCaption, "予算計");
    entries.emplace(sh::actualBudgetCaption, "実績計");
    ProgramTest::writeShared(entries);
  }
};

TEST_F(PlanFace, TheLocationListHoldsEachLevelsNamesAndTheLevelButtonWraps) {
  addPlanMachine("M-1", "北工場", {});
  addPlanMachine("M-2", "南工場", {});
  addPlanMachine("M-3", "北工場", {});
  SearchWindow& w = openPlan();
  EXPECT_TRUE(w.Picture34.visible);
  EXPECT_FALSE(w.Picture24.visible);
  EXPECT_EQ(w.Command57.caption, "今 月");
  // The month switch shows its state by its face colour, so it is drawn with it.
  EXPECT_EQ(w.Command57.style, 1);
  EXPECT_EQ(w.Command57.backColor, 0xFFC0C0u);
  w.Command57.click();
  EXPECT_EQ(w.Command57.caption, "来 月");
  EXPECT_EQ(w.Command57.backColor, 0xE6D8ADu);
  w.Command57.click();
  EXPECT_EQ(w.MSFlexGrid9.textMatrix(0, 0), "北工場");
  EXPECT_EQ(w.MSFlexGrid9.textMatrix(1, 0), "南工場");
  EXPECT_EQ(w.MSFlexGrid9.textMatrix(0, 1), "工程");
  EXPECT_EQ(w.MSFlexGrid9.rows(), 4) << "the longest column and two more";
  EXPECT_EQ(w.Label62.caption, "設備台帳検索　" + state().sharedSettings[sh::locationLevel1Caption]);
  // The picture button shows a mark over its whole face, and a click on the mark is one on it.
  EXPECT_EQ(w.levelMark.container, &w.Picture36);
  EXPECT_EQ(w.levelMark.width, w.Picture36.width);
  EXPECT_FALSE(w.levelMark.caption.empty());
  for (int k = 2; k <= 5; ++k) {
    if (k % 2)
      w.Picture36.click();
    else
      w.levelMark.click();
    const int level = k == 5 ? 1 : k;
    EXPECT_EQ(w.planLevel(), level);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(w.MSFlexGrid9.colWidth(c), c == level - 1 ? 2500 : 0);
  }
  w.MSFlexGrid9.click(1, 0);
  EXPECT_EQ(w.Label63.caption, "南工場");
  w.MSFlexGrid9.click(2, 0);
  EXPECT_EQ(w.Label63.caption, "") << "the blank row after the names";
  messages.expect(kCheck, "※設置情報が登録されていません、確認してください。　　　");
  w.Command52.click();
  EXPECT_TRUE(w.Picture34.visible);
  w.Command53.click();
  EXPECT_EQ(w.Label63.caption, "全体集計");
}

TEST_F(PlanFace, TheTargetMonthAndItsIndexDecideWhatIsListedOrRefused) {
  struct Case {
    const char* what;
    platform::DateTime today;
    bool next;
    std::string start;
    int markMonth;  // where the test machine's mark lies
    bool refused;
    std::string heading;
  } cases[] = {
      {"next month in December", {2026, 12, 3, 9, 0, 0}, true, "2020/04", 82, false, "2027/1月"},
      {"month 235", {2026, 4, 7, 9, 0, 0}, false, "2006/10", 235, false, "2026/4月"},
      {"month 236", {2026, 4, 7, 9, 0, 0}, false, "2006/09", 236, true, ""},
      {"month 0", {2026, 4, 7, 9, 0, 0}, false, "2026/05", 1, false, "2026/4月"},
      {"month -1", {2026, 4, 7, 9, 0, 0}, false, "2026/06", 1, true, ""},
      {"an empty calendar start", {2026, 4, 7, 9, 0, 0}, false, "", 1, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clock.set(c.today);
    addPlanMachine("M-1", "北工場", {{1, "定期点検", "1000", "○", c.markMonth}});
    SearchWindow& w = openPlan(c.start);
    if (c.next) w.Command57.click();
    w.Command53.click();
    messages.expect(kCheck, c.refused ? kOutOfRange : kDone);
    w.Command52.click();
    EXPECT_FALSE(w.Picture34.visible);
    EXPECT_EQ(w.Picture24.visible, !c.refused);
    EXPECT_EQ(w.width, 14950);
    if (!c.refused) {
      EXPECT_EQ(w.MSFlexGrid8.textMatrix(0, 12), c.heading);
      const bool listed = std::string(c.what) != "month 0";
      EXPECT_EQ(w.MSFlexGrid8.rows(), listed ? 4 : 3);
      EXPECT_EQ(w.Label61.caption, listed ? "件数 1" : "");
    }
    app.reset();
    std::remove(ledgerPath().c_str());
    std::remove(historyPath().c_str());
  }
}

TEST_F(PlanFace, MarkedRowsOfTheChosenMachinesAreListedWithTheirTotals) {
  const int m = kThisMonth;
  addPlanMachine("M-1", "北工場",
                 {{1, "定期点検", "1,000", "○", m},
                  {2, "清掃", "2500", "●", m},
                  {3, "給油", "300", "△", m},
                  {4, "交換", "", "〇", m},
                  {5, "測定", "700", "⇒", m}});
  addPlanMachine("M-2", "南工場", {{1, "定期点検", "5000", "○", m}});
  addPlanMachine("M-3", "北工場",
                 {{1, "定期点検", "40", "★", m}, {2, "清掃", "50", "◆", m}, {6, "外部", "60", "○", m}});
  addPlanMachine("M-4", "北工場", {});  // marks without work items are skipped
  {
    store::LedgerRecord rec;
    rec.setField(lf::machineNo, "M-5");
    rec.setField(lf::factoryName, "北工場");
    std::string bytes(rec.bytes());
    bytes.replace(store::LedgerRecord::markOffset(1, m), 2, platform::toCp932("○"));
    rec.assign(bytes);
    addLedgerRecord(rec);
  }
  SearchWindow& w = openPlan();
  w.MSFlexGrid9.click(0, 0);  // 北工場
  messages.expect(kCheck, kDone);
  w.Command52.click();
  EXPECT_EQ(column(1), (std::vector<std::string>{"M-1", "", "", "", ""}));
  EXPECT_EQ(column(0), (std::vector<std::string>{" 1", "", "", "", ""}));
  EXPECT_EQ(column(9), (std::vector<std::string>{"定期点検", "清掃", "給油", "", ""}));
  EXPECT_EQ(column(10), (std::vector<std::string>{"1", "2,500", "300", "", ""}))
      << "a budget keyed with a separator reads as its leading number";
  EXPECT_EQ(column(12), (std::vector<std::string>{"○", "●", "△", "301", "2,500"}));
  EXPECT_EQ(column(11)[3], "予算計");
  EXPECT_EQ(column(11)[4], "実績計");
  EXPECT_EQ(w.Label61.caption, "件数 3");
  EXPECT_EQ(w.Label65.caption, "北工場");
  EXPECT_TRUE(w.Label64.visible);
  EXPECT_EQ(w.Label64.caption, "設備台帳検索　" + state().sharedSettings[sh::locationLevel1Caption]);
  EXPECT_EQ(w.MSFlexGrid8.effectiveBackColor(2, 3), 0xFFFFC0u);
  EXPECT_NE(w.MSFlexGrid8.effectiveBackColor(3, 3), 0xFFFFC0u);

  EXPECT_EQ(w.compactMark.caption, "＜");
  EXPECT_EQ(w.fullMark.caption, "＞");
  w.compactMark.click();
  EXPECT_EQ(w.MSFlexGrid8.colWidth(8), 0);
  EXPECT_EQ(w.MSFlexGrid8.colWidth(9), 1200);
  w.fullMark.click();
  EXPECT_EQ(w.MSFlexGrid8.colWidth(8), 2400);
  EXPECT_EQ(w.MSFlexGrid8.colWidth(9), 1000);
  w.Command48.click();
  EXPECT_FALSE(searchLoaded());
  EXPECT_EQ(state().callerMode, 0);
}

TEST_F(PlanFace, TheWholeLedgerTotalsPastThirtyTwoBitsAndNoRowLeavesOnlyTheTotals) {
  const int m = kThisMonth;
  for (int k = 1; k <= 3; ++k)
    addPlanMachine("M-" + std::to_string(k), "工場" + std::to_string(k), {{1, "更新", "9999999999", "○", m}});
  SearchWindow& w = openPlan();
  w.Command53.click();
  messages.expect(kCheck, kDone);
  w.Command52.click();
  EXPECT_EQ(w.plannedTotal(), 29999999997LL);
  EXPECT_EQ(column(12).back(), "") << "no actual total";
  EXPECT_EQ(column(12)[3], "29,999,999,997");
  EXPECT_FALSE(w.Label64.visible);
  EXPECT_EQ(w.Label65.caption, "全体集計");
  app.reset();

  SearchWindow& next = openPlan();
  next.Command57.click();  // nothing is marked next month
  next.Command53.click();
  messages.expect(kCheck, kDone);
  next.Command52.click();
  EXPECT_EQ(next.MSFlexGrid8.rows(), 3);
  EXPECT_EQ(next.MSFlexGrid8.textMatrix(1, 11), "予算計");
  EXPECT_EQ(next.Label61.caption, "");
}

TEST_F(PlanFace, StoredBudgetsOutOfRangeStopTheTotalAtTheEndOfItsRangeInsteadOfWrapping) {
  constexpr long long kMax = std::numeric_limits<long long>::max();
  constexpr long long kMin = std::numeric_limits<long long>::min();
  struct Case {
    std::vector<std::string> budgets;
    long long total;
    std::string shown;
  };
  const Case cases[] = {
      {{"9E99"}, kMax, "9,223,372,036,854,775,807"},
      {{"9E99", "9E99", "1E300"}, kMax, "9,223,372,036,854,775,807"},
      {{"9E18", "9E18"}, kMax, "9,223,372,036,854,775,807"},
      {{"-9E99", "-9E99"}, kMin, "-9,223,372,036,854,775,808"},
      {{"-5", "3"}, -2, "-2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.budgets.front());
    std::filesystem::remove(ledgerPath());
    std::vector<Row> rows;
    for (std::size_t i = 0; i < c.budgets.size(); ++i)
      rows.push_back({static_cast<int>(i) + 1, "更新", c.budgets[i], "○", kThisMonth});
    addPlanMachine("M-1", "工場1", rows);
    SearchWindow& w = openPlan();
    w.Command53.click();
    messages.expect(kCheck, kDone);
    w.Command52.click();
    EXPECT_EQ(w.plannedTotal(), c.total);
    EXPECT_EQ(column(12)[c.budgets.size()], c.shown);
  }
}

TEST_F(PlanFace, MoreRowsThanTheOldCapAreAllListed) {
  addMarkedMachines(3700);
  SearchWindow& w = openPlan();
  w.Command53.click();
  messages.expect(kCheck, kDone);
  w.Command52.click();
  EXPECT_EQ(w.MSFlexGrid8.rows(), 18500 + 3);
  EXPECT_EQ(w.Label61.caption, "件数 18500");
  EXPECT_EQ(w.plannedTotal(), 185000);
}

TEST_F(PlanFace, AnEmptyLedgerIsToldAtOpeningAndAtTheStart) {
  writeShared({});
  addHistories(1);
  start();
  openEntry();
  messages.expect("設備台帳確認", "設備台帳のデータがありません。　　　　");
  SearchWindow& w = openSearch("form5", 60);
  w.Command53.click();
  messages.expect(kCheck, "※設備台帳が登録されていません、確認してください。　　　");
  w.Command52.click();
  EXPECT_TRUE(w.Picture34.visible);
  w.Command51.click();
  EXPECT_FALSE(searchLoaded());
}

// A ledger that cannot be read to its end gives no plan: the file error is told, then that the
// plan was not made, not that it was; nothing is listed and the choice stays to try again.
TEST_F(PlanFace, ALedgerReadOnlyPartwayListsNothingAndSaysSo) {
  addMarkedMachines(1000);  // more than one block of the walk
  SearchWindow& w = openPlan();
  w.Command53.click();
  messages.expect(std::string(store::title::notice), store::msg::readFailed("設備台帳読込", store::fileName::ledger));
  messages.expect(kCheck, " 設備台帳を最後まで読み込めなかったため、予定出力を中止しました。　");
  platform::testing::failNth(platform::testing::FaultOp::Read, 2, EIO);
  w.Command52.click();
  platform::testing::clearFaults();
  ASSERT_FALSE(app->screens().programEnded());
  EXPECT_TRUE(w.Picture34.visible);
  EXPECT_FALSE(w.Picture24.visible);
  EXPECT_EQ(w.width, 4160);
  EXPECT_EQ(w.plannedTotal(), 0);
  EXPECT_EQ(w.MSFlexGrid8.rows(), 1);

  messages.expect(kCheck, kDone);
  w.Command52.click();
  EXPECT_EQ(w.plannedTotal(), 50000);
  EXPECT_TRUE(w.Picture24.visible);
}

// A large ledger is walked in parts side by side. A few records walked in parts list what one
// walk lists, and the budgets, each rounded as it is added, add in record order: the planned
// total goes 0, 0, 0, 1, 2 (1.5 to even), 2 (2.5 to even), where parts of two records added
// apart and then together would give 0 + 1 + 0. A part that cannot read lists nothing.
TEST_F(PlanFace, ALedgerWalkedInPartsListsWhatOneWalkLists) {
  const int m = kThisMonth;
  const char* const budgets[] = {"0.5", "0.5", "0.5", "1", "0.5", "0.5"};
  for (int k = 0; k < 6; ++k) {
    addPlanMachine("M-" + std::to_string(k + 1), "北工場",
                   {{1, "定期点検", budgets[k], "○", m}, {3, "清掃", "7.5", k % 2 ? "●" : "〇", m}});
    if (k == 2) addPlanMachine("M-X", "北工場", {{1, "定期点検", "9", "○", m + 1}});  // not this month
  }
  openPlan().Command48.click();
  // Each fill from the face as the menu opens it, for all machines, walked in parts of
  // recordsPerPart records (0: one walk), its first read failing when told.
  const auto fill = [&](long long recordsPerPart, bool readFails = false) -> SearchWindow& {
    SearchWindow& w = openSearch("form5", 60);
    w.Command53.click();
    testsupport::setRecordsPerPart(recordsPerPart);
    if (readFails) platform::testing::failNth(platform::testing::FaultOp::Read, 1, EIO);
    w.Command52.click();
    platform::testing::clearFaults();
    testsupport::setRecordsPerPart(0);
    return w;
  };
  const auto listed = [&](long long recordsPerPart) {
    messages.expect(kCheck, kDone);
    SearchWindow& w = fill(recordsPerPart);
    std::vector<std::string> cells{std::to_string(w.plannedTotal()), std::to_string(w.actualTotal()),
                                   w.Label61.caption};
    for (int r = 0; r < w.MSFlexGrid8.rows(); ++r)
      for (int c = 0; c < w.MSFlexGrid8.cols(); ++c)
        cells.push_back(w.MSFlexGrid8.textMatrix(r, c) + "/" +
                        std::to_string(w.MSFlexGrid8.effectiveBackColor(r, c)));
    w.Command48.click();
    return cells;
  };
  const std::vector<std::string> whole = listed(0);
  EXPECT_EQ(whole[0], "2");
  EXPECT_EQ(whole[1], "24");  // 7.5 three times: 8, 16 (15.5 to even), 24 (23.5 to even)
  EXPECT_EQ(whole[2], "件数 9");
  for (long long perPart : {1, 2, 3}) EXPECT_EQ(listed(perPart), whole) << perPart << " records a part";

  messages.expect(std::string(store::title::notice), store::msg::readFailed("設備台帳読込", store::fileName::ledger));
  messages.expect(kCheck, " 設備台帳を最後まで読み込めなかったため、予定出力を中止しました。　");
  // A read fault planned on the calling thread fires in the first of three parts.
  SearchWindow& failed = fill(2, true);
  EXPECT_EQ(failed.plannedTotal(), 0);
  EXPECT_EQ(failed.actualTotal(), 0);
  EXPECT_EQ(failed.MSFlexGrid8.rows(), 1);
}

}  // namespace
}  // namespace mail::testing
