// The load step of the calendar results window: the grid laid out from the machine's ledger
// record, the month headings, and the reflection of the history record into its month in every
// case (★; ● in the row of the work item with its content and cost questions; the free-row
// question), with what cannot be taken over whole going to row 6 as other work.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calendar_results_fixture.h"

namespace calendar::testing {
namespace {

// Expected when the work item's row has neither content nor budget. The text has to match what the
// window shows, including the \r breaks and the padding blanks.
const std::string kQ1 =
    "点検・整備内容・作業項目・実績費用を\r　カレンダーに履歴データを引用しますか？       ";
// Expected when the row has a content but an empty budget. The cost goes into the text as handed
// over, "12000" and not "12,000".
std::string q2(const std::string& cost) {
  return "予算枠が空白です、保全履歴の実績予算 " + cost + " を引用しますか？   ";
}
// Expected when the row's budget differs from the cost. The budget is passed as stored, "10000",
// although its cell shows "10,000". The work item is fixed in the text, so this fits only cases
// that reflect 定期点検.
std::string q3(const std::string& cost, const std::string& budget) {
  return "保全履歴の対象作業項目 定期点検 のカレンダー実績予算と " + cost + "　　\rカレンダー登録予算 " +
         budget + " が違いますが、保全履歴費用に変更しますか？   ";
}
// Expected when no row holds the work item. Yes leads to a free row, no to ◆ in row 6.
std::string q4(const std::string& workItem) {
  return "点検カレンダーに作業項目 " + workItem +
         " がありません　\r保全履歴の作業項目・件名・予算をカレンダーの空きスペース枠に引用\r"
         "　【はい　】履歴内容をカレンダーに引用し、実績●印を反映します。\r"
         "　【いいえ】カレンダー管理以外作業として◆を反映します。";
}

// SetUp writes only the settings. Each test adds its own ledger records and then starts the
// program, and the reflection itself runs inside open(), so expected boxes must be planned before
// that call.
class Reflection : public CalendarResultsTest {
 protected:
  void SetUp() override { writeCalendarShared(); }
  // Every reflection leaves the page's pending-edit flag alone and keeps its own.
  void expectPageUntouched() {
    // The hand-over sets this flag to 0, so a 1 here could only come from the reflection.
    EXPECT_EQ(state().modifiedFlag, 0);
    EXPECT_TRUE(window().hasPendingEdits());
  }
};

TEST_F(Reflection, TheGridShowsTheStoredCalendarInItsLayout) {
  // The first record added is ledger record 1, the number a default hand-over names. Month m
  // stands in column m + 4, so months 3, 9 and 240 set here are checked in columns 7, 13 and 244.
  addMachine("M-1", [](store::LedgerRecord& r) {
    r.setCalendarContent(2, "油圧ポンプ点検");
    r.setCalendarWorkItem(2, "定期点検");
    r.setCalendarBudget(2, "1234567");
    r.setCalendarCycleMonths(2, "6");
    r.setCalendarMark(2, 3, Mark::Planned);
    setOtherPlanMark(r, 2, 9);
    r.setCalendarMark(4, 240, Mark::Postponed);
  });
  start();
  // A month outside the calendar: no question, nothing marked.
  CalendarResultsScreen& f = open({.workItem = "定期点検", .year = 2040, .month = 5});
  const store::ProgramState& s = state();
  EXPECT_EQ(f.caption, "点検・整備ｶﾚﾝﾀﾞｰ実績登録");
  // One heading row and the calendar rows 1 to 6.
  ASSERT_EQ(f.f3Grid1.rows(), 7);
  // Five leading columns (number, content, work item, budget, cycle) and 240 months.
  ASSERT_EQ(f.f3Grid1.cols(), 245);
  const std::vector<std::string> headings{"No",   "点検・整備内容", "作業項目",
                                          "予算", "周期(ヶ月)",     "2020/4月"};
  for (int c = 0; c < 6; ++c) EXPECT_EQ(cell(0, c), headings[static_cast<std::size_t>(c)]);
  EXPECT_EQ(cell(0, 244), "2040/3月");
  const int widths[] = {300, 3500, 1200, 1200, 1100, 1100};
  for (int c = 0; c < 6; ++c) EXPECT_EQ(f.f3Grid1.colWidth(c), widths[c]) << c;
  for (int r = 0; r <= 6; ++r) EXPECT_EQ(f.f3Grid1.rowHeight(r), 350);
  EXPECT_EQ(f.f3Grid1.effectiveBackColor(0, 100), kLightBlue);
  EXPECT_EQ(f.f3Grid1.effectiveBackColor(6, 100), kLightBlue);
  EXPECT_EQ(f.f3Grid1.effectiveBackColor(3, 0), kLightBlue);
  EXPECT_EQ(f.f3Grid1.effectiveBackColor(3, 2), kPink);
  EXPECT_EQ(cell(2, 0), "2");
  EXPECT_EQ(cell(2, 1), "油圧ポンプ点検");
  EXPECT_EQ(cell(2, 2), "定期点検");
  // Digit grouping belongs to the display only; the record was given "1234567".
  EXPECT_EQ(cell(2, 3), "1,234,567");
  EXPECT_EQ(cell(2, 4), "6");
  EXPECT_EQ(cell(2, 7), "○");
  EXPECT_EQ(cell(2, 13), "〇") << "the other plan character shows as stored";
  EXPECT_EQ(cell(4, 244), "⇒");
  EXPECT_EQ(f.Label11.caption, "2020/04");
  EXPECT_EQ(f.Label4.caption, "1");
  EXPECT_EQ(f.Label5.caption, "7");
  EXPECT_FALSE(f.Label4.visible);
  EXPECT_FALSE(f.Picture2.visible);
  EXPECT_EQ(f.f3Grid1.left, 120);
  EXPECT_EQ(f.Combo3.listCount(), 240);
  EXPECT_EQ(f.Combo3.text(), "4") << "the current month";
  EXPECT_TRUE(f.Option2.value());
  // 0 stands for no month of the calendar, so no cell is marked and the columns below all keep
  // their width.
  EXPECT_EQ(f.monthIndex(), 0);
  EXPECT_EQ(f.f3Grid1.row(), 1);
  EXPECT_EQ(f.f3Grid1.col(), 1);
  // The hand-over left "M-1" here, so the load step must have replaced it.
  EXPECT_EQ(s.keyWord, "定期点検") << "the work item of the history record, not the machine number";
  for (int m = 1; m <= 240; ++m) ASSERT_EQ(monthWidth(m), 1100);
  // Loading must not turn the other program's character into ○ in the record either, or an
  // untouched cell would count as different from what is stored.
  EXPECT_EQ(markText(2, 9), "〇");
  EXPECT_EQ(s.modifiedFlag, 0);
}

TEST_F(Reflection, MonthHeadingsRunFromTheCalendarStart) {
  // Written over the start SetUp stored; a start given here wins over the 2020/04 default because
  // emplace keeps an existing key. The hand-over still puts 2020/4 into the state, so the headings
  // have to follow the setting.
  writeCalendarShared({{sh::calendarStartYearMonth, "2015/11"}});
  addMachine("M-1");
  start();
  CalendarResultsScreen& f = open({.workItem = "故障修理", .year = 2040, .month = 5});
  EXPECT_EQ(cell(0, 5), "2015/11月");
  EXPECT_EQ(cell(0, 6), "2015/12月");
  EXPECT_EQ(cell(0, 7), "2016/1月");
  // Month 240 is always one month short of twenty years after the start: 2015/11 leads to 2035/10.
  EXPECT_EQ(cell(0, 244), "2035/10月");
  EXPECT_EQ(f.monthIndex(), 0);
}

TEST_F(Reflection, ABreakdownIsAStarInRowSixWithTheMonthsBeforeNarrowed) {
  addMachine("M-1");
  start();
  CalendarResultsScreen& f = open({.workItem = "故障修理", .year = 2020, .month = 11});  // month 8
  EXPECT_EQ(f.monthIndex(), 8);
  EXPECT_EQ(cell(6, 12), "★");
  EXPECT_EQ(record().calendarMark(6, 8), Mark::Breakdown);
  EXPECT_EQ(cell(6, 2), "故障・作業");
  EXPECT_EQ(record().calendarWorkItem(6), "故障・作業");
  // Columns before the reflected month are narrowed to width 0 rather than removed, so month 8
  // keeps its column 12.
  for (int m = 1; m <= 7; ++m) EXPECT_EQ(monthWidth(m), 0) << m;
  EXPECT_EQ(monthWidth(8), 1100);
  EXPECT_EQ(state().pageTop, 11);
  EXPECT_EQ(f.f3Grid1.row(), 6);
  EXPECT_EQ(f.f3Grid1.col(), 12);
  EXPECT_TRUE(f.Option2.value());
  expectPageUntouched();
  EXPECT_EQ(ledgerAt(1).calendarMark(6, 8), Mark::None) << "nothing written before registration";
}

// The questions depend on the row's content and budget against the cost. Both empty asks Q1, even
// without a cost; an empty budget alone asks Q2; a different budget asks Q3. An equal, missing or
// zero cost beside a content asks nothing. The ● is set whatever the answer.
TEST_F(Reflection, TheRowOfTheWorkItemGetsADoneMarkAndOffersTheCost) {
  struct Case {
    const char* what;
    const char* content;
    const char* budget;
    const char* cost;
    std::vector<Answer> answers;
    const char* contentAfter;
    const char* budgetAfter;  // stored
    // A budget loaded from the record shows grouped, "10,000", while a cost just taken over shows
    // plain, "12000".
    const char* budgetCell;   // shown
    // Row 6 in the same month gets ◆ beside the ●, but only if it was empty: a ★ already there
    // stays.
    Mark row6Before, row6After;
  };
  const Case cases[] = {
      {"Q1 yes",
       "",
       "",
       "12000",
       {{kQ1, screen::vbYes}},
       "油圧ユニット点検",
       "12000",
       "12000",
       Mark::None,
       Mark::OtherWork},
      {"Q1 yes without a cost",
       "",
       "",
       "",
       {{kQ1, screen::vbYes}},
       "油圧ユニット点検",
       "",
       "",
       Mark::None,
       Mark::OtherWork},
      {"Q1 no", "", "", "12000", {{kQ1, screen::vbNo}}, "", "", "", Mark::None, Mark::OtherWork},
      {"Q2 yes",
       "点検",
       "",
       "12000",
       {{q2("12000"), screen::vbYes}},
       "点検",
       "12000",
       "12000",
       Mark::None,
       Mark::OtherWork},
      {"Q3 no",
       "点検",
       "10000",
       "12000",
       {{q3("12000", "10000"), screen::vbNo}},
       "点検",
       "10000",
       "10,000",
       Mark::None,
       Mark::OtherWork},
      {"Q3 yes",
       "点検",
       "10000",
       "12000",
       {{q3("12000", "10000"), screen::vbYes}},
       "点検",
       "12000",
       "12000",
       Mark::None,
       Mark::OtherWork},
      {"same amount", "点検", "10000", "10000", {}, "点検", "10000", "10,000", Mark::None, Mark::OtherWork},
      {"no cost", "点検", "10000", "", {}, "点検", "10000", "10,000", Mark::Breakdown, Mark::Breakdown},
      {"zero cost", "点検", "", "0", {}, "点検", "", "", Mark::None, Mark::OtherWork},
      {"cost too wide for the budget",
       "点検",
       "10000",
       "12345678901",
       {{q3("12345678901", "10000"), screen::vbYes},
        {"実績費用 12345678901 はカレンダーの予算枠（10桁）に入りません。\r　予算には引用しません。"}},
       "点検",
       "10000",
       "10,000",
       Mark::None,
       Mark::OtherWork},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case, because addMachine appends and the case's machine has to be
    // record 1. It must be set before the settings and the ledger are written.
    dataFolder = root.path() + "case" + std::to_string(++n) + "/";
    platform::makeFolder(dataFolder);
    writeCalendarShared();
    addMachine("M-1", [&](store::LedgerRecord& r) {
      // Another item in row 1 and nothing in row 2, so the match in row 3 is found only by a
      // search that passes over both.
      r.setCalendarWorkItem(1, "給油");
      r.setCalendarWorkItem(3, "定期点検");
      r.setCalendarContent(3, c.content);
      r.setCalendarBudget(3, c.budget);
      r.setCalendarMark(6, 7, c.row6Before);
    });
    start();
    // A case without answers expects no box at all.
    for (const Answer& a : c.answers) messages.expect(kConfirm, a.text, a.answer);
    CalendarResultsScreen& f = open({.workItem = "定期点検", .cost = c.cost});  // month 7
    EXPECT_EQ(cell(3, 11), "●");
    EXPECT_EQ(record().calendarMark(3, 7), Mark::Done);
    EXPECT_EQ(record().calendarContent(3), c.contentAfter);
    EXPECT_EQ(cell(3, 1), c.contentAfter);
    EXPECT_EQ(record().calendarBudget(3), c.budgetAfter);
    EXPECT_EQ(cell(3, 3), c.budgetCell);
    EXPECT_EQ(record().calendarMark(6, 7), c.row6After);
    EXPECT_EQ(cell(6, 11), store::calendarMarkText(c.row6After));
    EXPECT_EQ(record().calendarWorkItem(6), "故障・作業");
    EXPECT_EQ(f.f3Grid1.row(), 3);
    EXPECT_EQ(f.f3Grid1.col(), 11);
    EXPECT_EQ(monthWidth(6), 1100) << "month 7 is before month 8: nothing narrowed";
    EXPECT_TRUE(f.Option2.value());
    expectPageUntouched();
    // Ends this case's program so that the next start() reads the next folder; f refers to a
    // window of the ended program from here on.
    app.reset();
  }
}

TEST_F(Reflection, WorkInNoRowAsksForAFreeRowOrMarksOtherWork) {
  // Twelve full-width characters of two bytes each, over the 20 half-width characters a row's work
  // item holds.
  const std::string longItem = "油圧ユニット定期点検整備";  // 24 bytes
  struct Case {
    const char* what;
    // Rows 1 to this number are filled, so the first free row is the next one.
    int rowsInUse;
    std::string workItem;
    const char* cost;
    std::vector<Answer> answers;
    int row;  // that got the work, 0 when row 6 got ◆
    const char* budget;
  };
  // Yes does not always win a row. With no free row, or a work item too wide, a second box follows
  // and the work falls back to ◆. A cost of 11 digits only loses the budget: the row is still
  // taken and its budget stays empty.
  const Case cases[] = {
      {"yes: the first free row", 2, "定期点検", "12000", {{q4("定期点検"), screen::vbYes}}, 3, "12000"},
      {"no: other work", 2, "定期点検", "12000", {{q4("定期点検"), screen::vbNo}}, 0, ""},
      {"yes with five rows in use",
       5,
       "定期点検",
       "12000",
       {{q4("定期点検"), screen::vbYes},
        {"カレンダーの作業項目の行（1～5行）に空きがありません。\r　保全履歴は他作業として◆で反映します。"}},
       0,
       ""},
      {"yes with a work item wider than the row's",
       2,
       longItem,
       "12000",
       {{q4(longItem), screen::vbYes},
        {"作業項目 " + longItem +
         " はカレンダーの作業項目枠（半角20文字）に入りません。\r　保全履歴は他作業として◆で反映します。"}},
       0,
       ""},
      {"yes with a cost wider than the budget",
       1,
       "定期点検",
       "12345678901",
       {{q4("定期点検"), screen::vbYes},
        {"実績費用 12345678901 はカレンダーの予算枠（10桁）に入りません。\r　予算には引用しません。"}},
       2,
       ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dataFolder = root.path() + "case" + std::to_string(++n) + "/";
    platform::makeFolder(dataFolder);
    writeCalendarShared();
    addMachine("M-1", [&](store::LedgerRecord& r) {
      for (int row = 1; row <= c.rowsInUse; ++row) r.setCalendarWorkItem(row, "項目" + std::to_string(row));
    });
    start();
    for (const Answer& a : c.answers) messages.expect(kConfirm, a.text, a.answer);
    // 2021/1 is nine months after 2020/4, so month 10, in column 14.
    CalendarResultsScreen& f =
        open({.workItem = c.workItem, .year = 2021, .month = 1, .cost = c.cost});  // month 10
    if (c.row != 0) {
      EXPECT_EQ(record().calendarWorkItem(c.row), c.workItem);
      EXPECT_EQ(cell(c.row, 2), c.workItem);
      EXPECT_EQ(record().calendarContent(c.row), "油圧ユニット点検");
      EXPECT_EQ(record().calendarBudget(c.row), c.budget);
      EXPECT_EQ(cell(c.row, 3), c.budget) << "shown as stored";
      EXPECT_EQ(record().calendarMark(c.row, 10), Mark::Done);
      EXPECT_EQ(cell(c.row, 14), "●");
      // Unlike ● in a row that already had the work item, work placed in a free row leaves row 6
      // unmarked.
      EXPECT_EQ(record().calendarMark(6, 10), Mark::None);
      EXPECT_EQ(f.f3Grid1.row(), c.row);
    } else {
      EXPECT_EQ(record().calendarMark(6, 10), Mark::OtherWork);
      EXPECT_EQ(cell(6, 14), "◆");
      EXPECT_EQ(record().calendarWorkItem(6), "故障・作業");
      EXPECT_EQ(f.f3Grid1.row(), 6);
      // A refused or failed takeover must not leave a half-filled row behind. With five rows in
      // use there is nothing to check and the loop does not run.
      for (int row = c.rowsInUse + 1; row <= 5; ++row) EXPECT_EQ(record().calendarWorkItem(row), "") << row;
    }
    EXPECT_EQ(f.f3Grid1.col(), 14);
    for (int m = 1; m <= 9; ++m) EXPECT_EQ(monthWidth(m), 0) << m;
    EXPECT_EQ(monthWidth(10), 1100);
    EXPECT_TRUE(f.Option2.value());
    expectPageUntouched();
    app.reset();
  }
}

TEST_F(Reflection, WithoutALedgerRecordTheGridStaysEmptyAndEveryEditIsRefused) {
  addMachine("M-1", [](store::LedgerRecord& r) { r.setCalendarWorkItem(1, "給油"); });
  const std::string before = ledgerBytes();
  start();
  // The ledger holds one record, so 0 names none and 2 lies past the end. The program keeps
  // running between the two.
  for (long long n : {0LL, 2LL}) {
    SCOPED_TRACE(n);
    messages.expect(kHistoryCheck, kNoLedgerRecord);
    // The work item matches row 1 of record 1, so falling back to that record by mistake would
    // show in the cells checked below.
    CalendarResultsScreen& f = open({.workItem = "給油", .ledgerNo = n});
    EXPECT_FALSE(f.hasRecord());
    EXPECT_EQ(cell(1, 2), "");
    EXPECT_EQ(cell(1, 11), "") << "nothing reflected";
    for (const auto& edit :
         std::vector<std::function<void()>>{[&] { f.f3Grid1.click(1, 11); }, [&] { f.f3Grid1.click(1, 3); },
                                            [&] { f.Command16.click(); }, [&] { f.Command10.click(); }}) {
      // Planned anew before each edit, since every refusal shows its own box.
      messages.expect(kHistoryCheck, kNoLedgerRecord);
      edit();
    }
    messages.expect(kHistoryCheck, kNoLedgerRecord);
    run([](CalendarResultsScreen& w) { EXPECT_FALSE(w.takeKeypadValue(301, "500")); });
    EXPECT_EQ(app->screens().loadedWindow(store::window::keypad), nullptr);
    EXPECT_EQ(state().modifiedFlag, 0);
  }
  // Compared with the bytes read before the program started, so neither the loads nor the refused
  // edits, Command10 included, wrote to the ledger.
  EXPECT_EQ(ledgerBytes(), before);
}

}  // namespace
}  // namespace calendar::testing
