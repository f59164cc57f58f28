// The six- and twelve-month run on a small ledger: the month window and its headings, months
// outside the calendar left empty, the mark classes and their totals, the search, the totals
// rows, the stripes, the refusals, and totals that pass 32 bits over more than 4,000 rows.
#include <gtest/gtest.h>

#include "store/paths.h"

#include <filesystem>
#include <string>

#include "platform/files.h"
#include "schedule_fixture.h"
#include "store/messages.h"

namespace calendar::testing {
namespace {

class MonthRun : public ScheduleTest {
 protected:
  PlannedWorkScreen& run(const std::string& year, const std::string& month,
                         const std::string& value = "全体集計") {
    PlannedWorkScreen& f = openSchedule();
    choose(f, year, month, value);
    f.Command9.click();
    return f;
  }
};

TEST_F(MonthRun, TheWindowStartsAtTheChosenCalendarMonthWithItsHeadings) {
  writeShared(scheduleSettings());
  addMachine("M-1 ", "第一工場",
             {{1, "月次点検", "定期点検", "500", "1", {{9, "○"}, {10, "○"}, {15, "●"}, {16, "○"}}}});
  start({{store::client::elapsedTimeDisplay, "1"}});
  PlannedWorkScreen& f = run("2021", "01");
  const screen::Grid& g = f.f4Grid1;
  EXPECT_EQ(f.Label2.caption, "2021/01");
  ASSERT_EQ(g.cols(), 20);
  EXPECT_EQ(g.textMatrix(0, 12), "2021/1月");
  EXPECT_EQ(g.textMatrix(0, 17), "2021/6月");
  ASSERT_EQ(g.rows(), 4);
  const std::string machineNo = "M-1" + std::string(25, ' ');  // as stored, blanks kept
  EXPECT_EQ(rowTexts(g, 1),
            (std::vector<std::string>{" 1",     machineNo,  "第一工場", "工程A", "装置A", "機器A", "機械",
                                      "ポンプ", "月次点検", "定期点検", "500",   "1",     "○",     "",
                                      "",       "",         "",         "●",     "500",   "500"}));
  EXPECT_EQ(rowTexts(g, 2), (std::vector<std::string>{"", "",         "",    "", "", "", "", "", "",    "",
                                                      "", "計画予算", "500", "", "", "", "", "", "500", ""}));
  EXPECT_EQ(rowTexts(g, 3), (std::vector<std::string>{"", "",         "", "", "", "", "", "",    "", "",
                                                      "", "実施予算", "", "", "", "", "", "500", "", "500"}));
  EXPECT_EQ(f.Label10.caption, "500");
  EXPECT_TRUE(f.Command5.visible);
  EXPECT_FALSE(f.Picture14.visible);
  EXPECT_EQ(f.scheduleMode(), 1);
  EXPECT_EQ(f.Label30.caption, " 0s");
  EXPECT_FALSE(state().files.isOpen(store::slot::ledger));
}

TEST_F(MonthRun, TheMonthWindowEndsAtCalendarMonth240) {
  struct Case {
    const char* period;
    const char* month;  // of 2039: October is calendar month 235, November 236
    bool listed;
  };
  const Case cases[] = {{"1", "10", true}, {"0", "11", false}, {"1", "11", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.period) + "/" + c.month);
    writeShared(scheduleSettings({{sh::schedulePeriod, c.period}}));
    std::filesystem::remove(ledgerPath());
    addMachine("M-1", "第一工場", {{1, "点検", "定期点検", "100", "1", {{235, "○"}, {240, "●"}}}});
    start();
    if (!c.listed)
      messages.expect("カレンダー確認",
                      "※対象年月は設定できません。　 \r"
                      "　カレンダー終了年月より6ヶ月以前の年月を設定してください。　　　");
    PlannedWorkScreen& f = run("2039", c.month);
    const screen::Grid& g = f.f4Grid1;
    EXPECT_EQ(f.scheduleMode(), 1);
    EXPECT_FALSE(f.Picture14.visible);
    if (!c.listed) {
      EXPECT_EQ(g.rows(), 2);
      EXPECT_FALSE(f.Command5.visible);
      continue;
    }
    EXPECT_EQ(g.textMatrix(1, 12), "○");
    EXPECT_EQ(g.textMatrix(1, 17), "●");
    for (int col = 18; col <= 23; ++col) EXPECT_EQ(g.textMatrix(1, col), "") << col;
    EXPECT_EQ(g.textMatrix(0, 23), "2040/9月");
    EXPECT_EQ(g.textMatrix(1, 24), "100");
    EXPECT_EQ(g.textMatrix(1, 25), "100");
  }
}

TEST_F(MonthRun, MonthsBeforeTheCalendarStartStayEmptyAndCountNothing) {
  writeShared(scheduleSettings());
  addMachine("M-1", "第一工場", {{1, "点検", "定期点検", "500", "1", {{1, "○"}, {2, "●"}}}});
  start();
  PlannedWorkScreen& f = run("2020", "01");  // calendar months -2 .. 3
  const screen::Grid& g = f.f4Grid1;
  EXPECT_EQ(g.textMatrix(0, 12), "2020/1月");
  for (int col = 12; col <= 14; ++col) EXPECT_EQ(g.textMatrix(1, col), "") << col;
  EXPECT_EQ(g.textMatrix(1, 15), "○");
  EXPECT_EQ(g.textMatrix(1, 16), "●");
  EXPECT_EQ(g.textMatrix(2, 15), "500");
  EXPECT_EQ(g.textMatrix(2, 12), "");
  EXPECT_EQ(f.Label10.caption, "500");
}

// The month box keeps what was typed: "1" is January, never the "10" the list holds first.
TEST_F(MonthRun, AMonthTypedInTheBoxIsTheMonthTheRunStartsAt) {
  struct Case {
    const char* typed;
    const char* searched;
    const char* firstHeading;
    const char* firstMark;
  };
  // Calendar month 10 is 2021/01.
  const Case cases[] = {{"1", "2021/01", "2021/1月", "○"},
                        {" 1", "2021/01", "2021/1月", "○"},
                        {"01", "2021/01", "2021/1月", "○"},
                        {"10", "2021/10", "2021/10月", ""},
                        {"9", "2021/09", "2021/9月", ""}};
  writeShared(scheduleSettings());
  addMachine("M-1", "第一工場", {{1, "点検", "定期点検", "500", "1", {{10, "○"}, {16, "●"}}}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    start();
    PlannedWorkScreen& f = openSchedule();
    choose(f, "2021", "01", "全体集計");
    f.Combo2.userEdit(c.typed);
    EXPECT_EQ(f.Combo2.text(), c.typed);
    f.Command9.click();
    EXPECT_FALSE(f.Picture14.visible);
    EXPECT_EQ(f.Label2.caption, c.searched);
    EXPECT_EQ(f.f4Grid1.textMatrix(0, 12), c.firstHeading);
    EXPECT_EQ(f.f4Grid1.textMatrix(1, 12), c.firstMark);
  }
}

TEST_F(MonthRun, OnlyTheFourPlanAndDoneMarksAddToTotals) {
  writeShared(scheduleSettings());
  // Calendar month 25 is 2022/04.
  addMachine("M-1", "第一工場",
             {{1, "点検", "定期点検", "500", "1", {{25, "○"}, {26, "●"}, {27, "○"}}},
              {3, "給油", "給油", "1,200", "", {{25, "〇"}, {26, "⇒"}, {27, "△"}, {28, "▲"}}},
              {5, "", "", "900", "", {{25, "○"}}}});
  start();
  PlannedWorkScreen& f = run("2022", "04");
  const screen::Grid& g = f.f4Grid1;
  ASSERT_EQ(g.rows(), 5);  // two item rows: row 5 has no work item
  EXPECT_EQ(g.textMatrix(1, 18), "1,000");
  EXPECT_EQ(g.textMatrix(1, 19), "500");
  // "1,200" reads as 1: "〇" and "⇒" are shown and count nowhere.
  EXPECT_EQ(g.textMatrix(2, 10), "1");
  EXPECT_EQ(g.textMatrix(2, 12), "〇");
  EXPECT_EQ(g.textMatrix(2, 13), "⇒");
  EXPECT_EQ(g.textMatrix(2, 14), "△");
  EXPECT_EQ(g.textMatrix(2, 18), "1");
  EXPECT_EQ(g.textMatrix(2, 19), "1");
  EXPECT_EQ(g.textMatrix(2, 0), "") << "the record number only on the machine's first row";
  EXPECT_EQ(g.textMatrix(2, 1), "");
  EXPECT_EQ(g.textMatrix(3, 12), "500");
  EXPECT_EQ(g.textMatrix(3, 14), "501");
  EXPECT_EQ(g.textMatrix(4, 13), "500");
  EXPECT_EQ(g.textMatrix(4, 15), "1");
  EXPECT_EQ(g.textMatrix(3, 18), "1,001");
  EXPECT_EQ(g.textMatrix(4, 19), "501");
  EXPECT_EQ(f.Label10.caption, "1,001");
}

TEST_F(MonthRun, StoredBudgetsReadAsTheirReadersReadThemWithBlanksNulsAndOtherCharacters) {
  // The budget's bytes as stored (blank-padded to its ten bytes) and the budget the row shows.
  const std::pair<std::string, std::string> cases[] = {
      {"1200", "1,200"},
      {"  1200", "1,200"},
      {"12 00", "1,200"},
      {"0012", "12"},
      {"12a", "12"},
      {"1,200", "1"},
      {"+7", "7"},
      {"3.5", "4"},
      {"2.5", "2"},
      {"1e3", "1,000"},
      {"", ""},
      {std::string("12\0"
                   "99",
                   5),
       "12"},
      {std::string("\0"
                   "55",
                   3),
       ""},
      {"9999999999", "9,999,999,999"},
  };
  writeShared(scheduleSettings());
  std::string bytes;
  for (const auto& [stored, shown] : cases) {
    std::string record(machine("M", "第一工場", {{1, "点検", "定期点検", "", "", {{73, "○"}}}}).bytes());
    record.replace(store::LedgerRecord::budgetOffset(1), store::LedgerRecord::kBudgetWidth,
                   stored + std::string(store::LedgerRecord::kBudgetWidth - stored.size(), ' '));
    bytes += record;
  }
  platform::writeWholeFile(ledgerPath(), bytes);
  start();
  const screen::Grid& g = run("2026", "04").f4Grid1;  // calendar month 73
  ASSERT_EQ(g.rows(), static_cast<int>(std::size(cases)) + 3);
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const int r = static_cast<int>(k) + 1;
    EXPECT_EQ(g.textMatrix(r, 10), cases[k].second) << "stored \"" << cases[k].first << "\"";
    EXPECT_EQ(g.textMatrix(r, 18), cases[k].second) << "its planned total";
  }
}

TEST_F(MonthRun, TheSearchKeepsTheMatchingMachinesAndAnAltOutputRepeatsTheMachineColumns) {
  writeShared(scheduleSettings({{sh::equipmentChoiceFromData, "1"}, {sh::plannedWorkAltOutput, "1"}}));
  addMachine("M-1", "第一工場", {{1, "点検", "定期点検", "", "", {}}});
  addMachine("M-2", "第二工場", {{2, "点検", "定期点検", "", "", {}}, {4, "清掃", "清掃", "", "", {}}});
  addMachine("M-3", "第二工場", {});
  start();
  PlannedWorkScreen& f = openSchedule();
  f.Command4.click();
  f.MSFlexGrid1.click(1, 0);  // 第二工場
  choose(f, "2026", "04", f.Label20.caption);
  f.Command9.click();
  const screen::Grid& g = f.f4Grid1;
  ASSERT_EQ(g.rows(), 5);
  EXPECT_EQ(g.textMatrix(1, 0), " 2");
  EXPECT_EQ(g.textMatrix(2, 0), "");
  EXPECT_EQ(g.textMatrix(2, 2), "第二工場");
  EXPECT_EQ(g.textMatrix(2, 9), "清掃");
  EXPECT_EQ(g.textMatrix(1, 10), "") << "an empty budget shows empty";

  // Nothing matches: only the totals rows, empty totals, and the output still offered.
  f.Command4.click();
  choose(f, "2026", "04", "第三工場");
  f.Command9.click();
  ASSERT_EQ(g.rows(), 3);
  EXPECT_EQ(g.textMatrix(1, 11), "計画予算");
  EXPECT_EQ(g.textMatrix(2, 11), "実施予算");
  EXPECT_EQ(g.textMatrix(1, 18), "");
  EXPECT_EQ(f.Label10.caption, "");
  EXPECT_TRUE(f.Command5.visible);
  EXPECT_EQ(g.effectiveBackColor(2, 1), 0xFFFFC0u) << "the even actual-totals row is striped";
}

TEST_F(MonthRun, EverySecondRowIsStripedFromColumnOne) {
  writeShared(scheduleSettings({{sh::schedulePeriod, "1"}}));
  for (int k = 1; k <= 3; ++k)
    addMachine("M-" + std::to_string(k), "第一工場", {{1, "点検", "定期点検", "", "", {}}});
  start();
  PlannedWorkScreen& f = run("2026", "04");
  const screen::Grid& g = f.f4Grid1;
  ASSERT_EQ(g.rows(), 6);
  for (int r = 1; r <= 5; ++r)
    for (int c : {1, 12, 25}) {
      const auto colour = g.cellBackColorAt(r, c);
      EXPECT_EQ(colour.has_value() && *colour == 0xFFFFC0u, r % 2 == 0) << r << "/" << c;
    }
  EXPECT_FALSE(g.cellBackColorAt(2, 0).has_value());
}

TEST_F(MonthRun, ThousandsOfRowsAndTenDigitBudgetsKeepEveryTotalApart) {
  writeShared(scheduleSettings());
  std::vector<CalendarRow> rows;
  for (int j = 1; j <= 5; ++j)
    rows.push_back({j, "点検", "定期点検", "9999999999", "", {{73, "○"}, {74, "●"}}});
  const std::string record(machine("M", "第一工場", rows).bytes());
  std::string bytes;
  for (int k = 0; k < 801; ++k) bytes += record;  // 4,005 item rows
  platform::writeWholeFile(ledgerPath(), bytes);
  start();
  PlannedWorkScreen& f = run("2026", "04");  // calendar month 73
  const screen::Grid& g = f.f4Grid1;
  ASSERT_EQ(g.rows(), 4008);
  EXPECT_EQ(g.textMatrix(4000, 18), "9,999,999,999");
  EXPECT_EQ(g.textMatrix(4005, 19), "9,999,999,999");
  EXPECT_EQ(g.textMatrix(4006, 12), "40,049,999,995,995");
  EXPECT_EQ(g.textMatrix(4007, 13), "40,049,999,995,995");
  EXPECT_EQ(g.textMatrix(4006, 18), "40,049,999,995,995");
  EXPECT_EQ(g.textMatrix(4007, 19), "40,049,999,995,995");
  EXPECT_EQ(f.Label10.caption, "40,049,999,995,995");
}

TEST_F(MonthRun, RefusalsLeaveThePanelShownAndListNothing) {
  writeShared(scheduleSettings());
  start();
  PlannedWorkScreen& f = openSchedule();
  f.Command4.click();
  messages.expect("保全履歴管理確認", "※設備台帳が登録されていません、確認してください。　　　");
  choose(f, "2026", "04", "全体集計");
  f.Command9.click();
  EXPECT_TRUE(f.Picture14.visible);

  addMachine("M-1", "第一工場", {{1, "点検", "定期点検", "", "", {}}});
  messages.expect("確認", "※検索条件が設定されてません。　　　");
  choose(f, "2026", "04", "");
  f.Command9.click();
  EXPECT_TRUE(f.Picture14.visible);

  for (const char* year : {"20x6", "", "12345"}) {
    messages.expect("確認", std::string("※検索年月「") + year +
                                "/04」は年月になっていません。\r"
                                "　年は4桁の数字、月は01～12から選んでください。");
    choose(f, year, "04", "全体集計");
    f.Command9.click();
    EXPECT_TRUE(f.Picture14.visible);
    EXPECT_FALSE(f.Command5.visible);
  }

  // A ledger that cannot be opened ends the run with the store's own message.
  std::filesystem::remove(ledgerPath());
  platform::makeFolder(ledgerPath());
  messages.expect("登録確認", store::msg::recordFileNotWritable(ledgerPath()));
  choose(f, "2026", "04", "全体集計");
  f.Command9.click();
  EXPECT_TRUE(f.Picture14.visible);
}

// The stored start year is read saturated, never converted out of range: far from any chosen
// month, the window lies wholly before the calendar or wholly past its end.
TEST_F(MonthRun, AStoredStartYearOutOfRangeListsNoMonthInEitherRun) {
  struct Case {
    const char* start;
    bool pastTheEnd;  // the month run refuses a window past the calendar's end
  };
  for (const Case c :
       {Case{"9E99/04", false}, Case{"1E300/04", false}, Case{"-5/04", true}, Case{"-9E99/04", true}}) {
    SCOPED_TRACE(c.start);
    writeShared(scheduleSettings({{sh::calendarStartYearMonth, c.start}}));
    std::filesystem::remove(ledgerPath());
    addMachine("M-1", "第一工場", {{1, "点検", "定期点検", "500", "1", {{1, "○"}, {240, "●"}}}});
    start();
    messages.expect("確認", std::string(text::badCalendarStart1) + c.start +
                                std::string(text::badCalendarStart2) + "\r" +
                                std::string(text::badCalendarStart3));
    PlannedWorkScreen& f = openSchedule();
    choose(f, "2026", "04", "全体集計");
    if (c.pastTheEnd)
      messages.expect("カレンダー確認",
                      std::string(text::monthWindow1) + "\r" + std::string(text::monthWindow2));
    f.Command9.click();
    for (int col = 12; col < f.f4Grid1.cols(); ++col) EXPECT_EQ(f.f4Grid1.textMatrix(1, col), "") << col;
    choose(f, "2026", "04", "全体集計");
    f.Command16.click();
    for (int col = 12; col < f.f4Grid1.cols(); ++col) EXPECT_EQ(f.f4Grid1.textMatrix(1, col), "") << col;
    EXPECT_FALSE(app->screens().programEnded());
  }
}

TEST_F(MonthRun, ALedgerThatCannotBeReadToItsEndGoesToTheFileErrorHandlerAndListsNothing) {
  writeShared(scheduleSettings());
  addMachine("M-1", "第一工場", {{1, "点検", "定期点検", "500", "", {{73, "○"}}}});
  start();
  PlannedWorkScreen& f = openSchedule();
  choose(f, "2026", "04", "全体集計");
  messages.expect("確認", store::msg::readFailed("点検・整備予定確認 ", store::fileName::ledger));
  platform::testing::failNth(platform::testing::FaultOp::Read, 1, EIO);
  f.Command9.click();
  platform::testing::clearFaults();
  ASSERT_FALSE(app->screens().programEnded());
  EXPECT_FALSE(f.Command5.visible);
  EXPECT_EQ(f.f4Grid1.textMatrix(1, 1), "");
  EXPECT_EQ(f.Label10.caption, "");
  EXPECT_FALSE(state().files.isOpen(store::slot::ledger));
}

}  // namespace
}  // namespace calendar::testing
