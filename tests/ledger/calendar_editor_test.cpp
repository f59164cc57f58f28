// The calendar editor: the marks a month click writes by option and cell, the plan fill every
// cycle months with its question, the content box, the budget and cycle refusals, and the shrink
// and restore of the month columns.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ledger_entry_fixture.h"

namespace ledger::testing {
namespace {

using Mark = store::CalendarMark;

// The half-width and full-width blanks in these texts are part of what the tests expect, so they
// have to change together with the screen's messages.
const std::string kFill = "  次回計画を設定周期により○を登録しますか？        ";
const std::string kDoneOverPlan = "  既に計画○が登録されてますが、実施●変更しますか？";
const std::string kNoCycle = "　周期が入力されてません。　";
const std::string kNoWorkItem = "  作業項目が入力されてないと登録できません。　　　";

// Marks are read from the record being edited, so a test can compare them separately from the
// grid's text. Month m sits in grid column m + 4, because columns 1 to 4 hold content, work item,
// budget and cycle.
class CalendarEditor : public LedgerEntryTest {
 protected:
  // Record 1 with row 1 "定期点検" of the given cycle; before(r) sets its marks.
  LedgerScreen& openRow(const std::string& cycle,
                        const std::function<void(store::LedgerRecord&)>& before = {}) {
    writeLedgerShared();
    addLedger({{lf::machineNo, "M-1"}, {lf::factoryName, "工場"}}, [&](store::LedgerRecord& r) {
      r.setCalendarWorkItem(1, "定期点検");
      r.setCalendarCycleMonths(1, cycle);
      // Rows 1 and 2 get a work item and row 3 none; the refusal test depends on that.
      r.setCalendarWorkItem(2, "給油");
      // Runs after the defaults, so a test can override them. An empty function is skipped, since
      // calling one would throw.
      if (before) before(r);
    });
    start();
    LedgerScreen& f = open(21, 1);
    // Clears whatever opening left in the flag, so that a 1 seen later comes from the test's own
    // actions.
    state().modifiedFlag = 0;
    return f;
  }
  // n counts from 1 as in the case table and must lie in 1 to 6, because it indexes the array
  // directly.
  screen::OptionButton& option(LedgerScreen& f, int n) {
    screen::OptionButton* options[] = {&f.Option1, &f.Option2, &f.Option3,
                                       &f.Option4, &f.Option5, &f.Option6};
    return *options[n - 1];
  }
  Mark mark(int row, int m) { return state().ledgerRecord.calendarMark(row, m); }
};

// The click on column 14 is month 10, and with a cycle of 12 the fill reaches month 22 in column
// 26, where a "△" waits to be overwritten. Plan and done clicks can lead on to the fill question;
// in the cases for options 3 to 6 the new mark simply replaces the old one without a question.
TEST_F(CalendarEditor, AMonthClickWritesByOptionAndCellAndAsksBeforeTheFill) {
  struct Answer {
    std::string text;
    int answer;
  };
  struct Case {
    const char* what;
    int option;              // 1 plan, 2 done, 3 unplanned, 4 cancel, 5 unplanned done, 6 postponed
    Mark before;             // the month's stored mark
    // The shown cell matters as well as the stored mark: with "○" stored, a plan click does
    // nothing when the cell shows "○" but asks for the fill when it shows "〇".
    const char* cellBefore;  // what the cell shows when it differs from the stored mark
    std::vector<Answer> answers;
    Mark month10, month22;  // month 22 held "△" before the click
    // The click can move the option: plan on "●" ends on option 2, and declining to replace a
    // shown "〇" with done ends on option 1.
    int optionAfter;
    bool flagSet;  // calendarFlag "1" after a completed fill
  };
  // The fill does not depend on the clicked month having changed. Plan on "●" keeps the "●", and
  // No to replacing a plan keeps the plan, yet both go on to the fill question, and Yes there
  // plans month 22.
  const Case cases[] = {
      {"plan on blank, fill",
       1,
       Mark::None,
       nullptr,
       {{kFill, screen::vbYes}},
       Mark::Planned,
       Mark::Planned,
       1,
       true},
      {"plan on blank, no fill",
       1,
       Mark::None,
       nullptr,
       {{kFill, screen::vbNo}},
       Mark::Planned,
       Mark::Unplanned,
       1,
       false},
      {"plan on plan", 1, Mark::Planned, nullptr, {}, Mark::Planned, Mark::Unplanned, 1, false},
      {"plan on the other plan character",
       1,
       Mark::Planned,
       "〇",
       {{kFill, screen::vbYes}},
       Mark::Planned,
       Mark::Planned,
       1,
       true},
      {"plan on done", 1, Mark::Done, nullptr, {{kFill, screen::vbYes}}, Mark::Done, Mark::Planned, 2, true},
      {"done on blank", 2, Mark::None, nullptr, {{kFill, screen::vbYes}}, Mark::Done, Mark::Planned, 2, true},
      {"done on plan, yes",
       2,
       Mark::Planned,
       nullptr,
       {{kDoneOverPlan, screen::vbYes}, {kFill, screen::vbYes}},
       Mark::Done,
       Mark::Planned,
       2,
       true},
      {"done on plan, no",
       2,
       Mark::Planned,
       nullptr,
       {{kDoneOverPlan, screen::vbNo}, {kFill, screen::vbYes}},
       Mark::Planned,
       Mark::Planned,
       2,
       true},
      {"done on the other plan character, no",
       2,
       Mark::Planned,
       "〇",
       {{kDoneOverPlan, screen::vbNo}, {kFill, screen::vbYes}},
       Mark::Planned,
       Mark::Planned,
       1,
       true},
      {"done on unplanned", 2, Mark::Unplanned, nullptr, {}, Mark::Unplanned, Mark::Unplanned, 2, false},
      {"unplanned on breakdown", 3, Mark::Breakdown, nullptr, {}, Mark::Unplanned, Mark::Unplanned, 3, false},
      {"cancel on breakdown", 4, Mark::Breakdown, nullptr, {}, Mark::None, Mark::Unplanned, 4, false},
      {"unplanned done on blank", 5, Mark::None, nullptr, {}, Mark::UnplannedDone, Mark::Unplanned, 5, false},
      {"postponed on plan", 6, Mark::Planned, nullptr, {}, Mark::Postponed, Mark::Unplanned, 6, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LedgerScreen& f = openRow("12", [&](store::LedgerRecord& r) {
      r.setCalendarMark(1, 10, c.before);
      r.setCalendarMark(1, 22, Mark::Unplanned);
      r.setCalendarMark(1, 5, Mark::Unplanned);
    });
    // Changes the grid alone; the record still holds the mark given in the case.
    if (c.cellBefore) f.f1Grid1.setTextMatrix(1, 14, c.cellBefore);
    option(f, c.option).pick();
    // Where both questions come up, the one about replacing the plan precedes the one about the
    // fill, and the list keeps that order.
    for (const Answer& a : c.answers) messages.expect("登録確認", a.text, a.answer);
    f.f1Grid1.click(1, 14);
    EXPECT_EQ(mark(1, 10), c.month10);
    EXPECT_EQ(f.f1Grid1.textMatrix(1, 14), store::calendarMarkText(c.month10));
    EXPECT_EQ(mark(1, 22), c.month22);
    EXPECT_EQ(f.f1Grid1.textMatrix(1, 26), store::calendarMarkText(c.month22));
    EXPECT_EQ(mark(1, 5), Mark::Unplanned) << "months before the click stay";
    EXPECT_TRUE(option(f, c.optionAfter).value());
    EXPECT_EQ(state().ledgerRecord.field(lf::calendarFlag) == "1", c.flagSet);
    // The whole || is the condition of the ?: here. Plan on "●" with a fill leaves month 10 alone
    // but turns month 22 into "○", so 1 is expected; plan on "○" changes neither month, so 0.
    EXPECT_EQ(state().modifiedFlag, mark(1, 10) != c.before || c.month22 != Mark::Unplanned ? 1 : 0)
        << "every change of the page marks it edited";
    // The mode follows the option picked before the click, not the one left afterwards: plan on
    // "●" ends on option 2 but still gives mode 1.
    EXPECT_EQ(state().panelMode, c.option == 1 ? 1 : c.option == 2 ? 2 : 0);
    app.reset();
    platform::deleteFile(ledgerPath());
  }
}

// "○" (81 9B) and "〇" (81 5A) are two marks: each is read as itself, painted as itself, kept by
// a plan click that changes nothing and saved with its own bytes.
TEST_F(CalendarEditor, TheTwoPlanMarksKeepTheirOwnCharacterThroughReadPaintClickAndSave) {
  struct Case {
    const char* bytes;
    Mark mark;
    const char* text;
    bool asksFill;  // a plan click on "〇" runs the plan step, one on "○" does nothing
  } cases[] = {{"\x81\x9B", Mark::Planned, "○", false}, {"\x81\x5A", Mark::OtherPlanned, "〇", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    LedgerScreen& f = openRow("12", [&](store::LedgerRecord& r) { r.setCalendarMark(1, 10, c.mark); });
    EXPECT_EQ(ledgerAt(1).calendarMarkBytes(1, 10), c.bytes);
    EXPECT_EQ(mark(1, 10), c.mark);
    EXPECT_EQ(f.f1Grid1.textMatrix(1, 14), c.text);
    option(f, 1).pick();
    // No keeps the fill out of the way, so the checks below see the effect of the plan step on the
    // clicked month by itself.
    if (c.asksFill) messages.expect("登録確認", kFill, screen::vbNo);
    f.f1Grid1.click(1, 14);
    EXPECT_EQ(mark(1, 10), c.mark);
    EXPECT_EQ(f.f1Grid1.textMatrix(1, 14), c.text);
    EXPECT_EQ(state().modifiedFlag, 0);
    state().ledgerRecord.setCalendarBudget(2, "1000");  // another change, so that the page saves
    // The budget above is set on the record directly and not through the screen, so the flag is
    // raised by hand.
    state().modifiedFlag = 1;
    messages.expect("登録確認", "訂正設備台帳を登録しますか？", screen::vbYes);
    f.Command5.click();
    EXPECT_EQ(ledgerAt(1).calendarMarkBytes(1, 10), c.bytes);
    app.reset();
    platform::deleteFile(ledgerPath());
  }
}

// The step is the whole part of the cycle: 12 from month 10 gives 10, 22 and so on to 238, while
// from month 235 the next would be 247, past the last month 240, so 235 stands alone. " 2.5 "
// steps by 2. For "-3" and "0.5" the question still comes, but Yes plans no month and only clears;
// an empty or zero cycle brings the request for a cycle instead.
TEST_F(CalendarEditor, ThePlanFillUsesTheWholeCycleAndNeverRunsOffTheCalendar) {
  struct Case {
    const char* cycle;
    int month;
    bool asked;                // the fill question (else the cycle is asked for)
    std::vector<int> planned;  // months holding "○" from the clicked one on
  };
  std::vector<int> every12;
  for (int m = 10; m <= 240; m += 12) every12.push_back(m);
  std::vector<int> every2;
  for (int m = 230; m <= 240; m += 2) every2.push_back(m);
  const Case cases[] = {
      {"12", 10, true, every12}, {"12", 235, true, {235}}, {" 2.5 ", 230, true, every2},
      {"300", 10, true, {10}},   {"-3", 10, true, {}},     {"0.5", 10, true, {}},
      {"", 10, false, {}},       {"0", 10, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("cycle '") + c.cycle + "' from month " + std::to_string(c.month));
    LedgerScreen& f = openRow(c.cycle, [](store::LedgerRecord& r) {
      // Fills the whole row with "⇒", so that a cleared month and an untouched one can be told
      // apart.
      for (int m = 1; m <= 240; ++m) r.setCalendarMark(1, m, Mark::Postponed);
    });
    f.Option1.pick();
    f.f1Grid1.setTextMatrix(1, c.month + 4, "");  // the clicked month shows blank
    if (c.asked)
      messages.expect("登録確認", kFill, screen::vbYes);
    else
      messages.expect("登録確認", kNoCycle);
    f.f1Grid1.click(1, c.month + 4);
    for (int m = 1; m < c.month; ++m) ASSERT_EQ(mark(1, m), Mark::Postponed) << m;
    for (int m = c.month; m <= 240; ++m) {
      const bool plan = std::find(c.planned.begin(), c.planned.end(), m) != c.planned.end();
      // Three outcomes: a month on the cycle is planned; after a Yes, a month off the cycle is
      // cleared; without a usable cycle only the clicked month loses its mark and the later ones
      // keep "⇒".
      const Mark expected = plan ? Mark::Planned : (c.asked || m == c.month ? Mark::None : Mark::Postponed);
      ASSERT_EQ(mark(1, m), expected) << m;
      ASSERT_EQ(f.f1Grid1.textMatrix(1, m + 4), store::calendarMarkText(expected)) << m;
    }
    if (!c.asked) {
      EXPECT_EQ(f.f1Grid1.col(), 4) << "the cycle column is current";
    }
    app.reset();
    platform::deleteFile(ledgerPath());
  }
}

TEST_F(CalendarEditor, RefusalsWithoutAWorkItemAndTheRowsAClickNeverEdits) {
  LedgerScreen& f = openRow("12", [](store::LedgerRecord& r) {
    // Row 3 holds a budget but no work item. The refusal blanks the shown cell, while the
    // comparison of the record's bytes proves that the stored 5000 survives.
    r.setCalendarBudget(3, "5000");
    r.setCalendarMark(6, 7, Mark::Breakdown);
  });
  // Takes a copy, so the comparison at the end is with the bytes as they were and not with the
  // live record.
  const std::string before(state().ledgerRecord.bytes());
  f.Option1.pick();
  // One column for each kind of cell that needs a work item: budget, cycle and a month, column 20
  // being month 16.
  for (int col : {3, 4, 20}) {
    SCOPED_TRACE(col);
    messages.expect("保全履歴管理確認", kNoWorkItem);
    f.f1Grid1.click(3, col);
    EXPECT_EQ(f.f1Grid1.col(), 2) << "the work item is current";
    EXPECT_EQ(keypad(), nullptr);
    EXPECT_FALSE(f.Picture8.visible);
  }
  EXPECT_EQ(f.f1Grid1.textMatrix(3, 3), "") << "the refused budget cell shows blank";
  // Option 4 would erase the "★" of month 7, column 11, if the click on row 6 were acted on.
  // Neither this click nor the one on the heading expects a message.
  f.Option4.pick();
  f.f1Grid1.click(6, 11);  // row 6 is the survey's
  f.f1Grid1.click(0, 11);
  EXPECT_EQ(std::string(state().ledgerRecord.bytes()), before) << "nothing stored";
  EXPECT_EQ(state().modifiedFlag, 0);
}

TEST_F(CalendarEditor, ContentBudgetAndCycleCellsOpenTheirEditors) {
  LedgerScreen& f = openRow("12", [](store::LedgerRecord& r) {
    r.setCalendarContent(5, "旧内容");
    r.setCalendarContent(1, "一行目");
    r.setCalendarBudget(1, "120000");
  });
  f.f1Grid1.click(5, 1);
  ASSERT_TRUE(f.Text1.visible);
  EXPECT_EQ(f.Text1.text(), "旧内容");
  // The content box is moved to the row being edited: 2210 for row 5 here, 960 once it has gone on
  // to row 1.
  EXPECT_EQ(f.Text1.top, 2210);
  EXPECT_EQ(state().callerMode, 17);
  // Enter stores the text and carries the box to the next row with that row's content loaded.
  // After row 5 it wraps to row 1 and does not enter row 6.
  typeAndEnter(f.Text1, "油圧ポンプ分解点検");
  EXPECT_EQ(state().ledgerRecord.calendarContent(5), "油圧ポンプ分解点検");
  EXPECT_EQ(f.f1Grid1.textMatrix(5, 1), "油圧ポンプ分解点検");
  EXPECT_EQ(state().modifiedFlag, 1);
  EXPECT_EQ(f.f1Grid1.row(), 1) << "row 5 goes on to row 1";
  EXPECT_EQ(f.Text1.text(), "一行目");
  EXPECT_EQ(f.Text1.top, 960);
  EXPECT_TRUE(f.Text1.visible);

  f.f1Grid1.click(1, 3);
  ASSERT_NE(keypad(), nullptr);
  EXPECT_EQ(keypad()->openedFor().code, 101);
  // The keypad receives the plain stored amount; separators appear in the grid cell only, so 98000
  // is stored and "98,000" shown.
  EXPECT_EQ(keypad()->Text1.text(), "120000");
  keypadDecides("98000");
  EXPECT_EQ(state().ledgerRecord.calendarBudget(1), "98000");
  EXPECT_EQ(f.f1Grid1.textMatrix(1, 3), "98,000");

  f.f1Grid1.click(1, 4);
  EXPECT_TRUE(f.Picture8.visible);
  // The cycle is compared with its two trailing blanks, as it stands in the combo box.
  EXPECT_EQ(f.Combo3.text(), "12  ");

  // The lists are set up before the click on column 2, which opens the choice of work items from
  // list 16.
  setLedgerLists();
  f.f1Grid1.click(2, 2);
  EXPECT_TRUE(f.Picture1.visible) << "the work items of list 16";
  EXPECT_EQ(state().currentListNo, 16);
}

TEST_F(CalendarEditor, MonthColumnsShrinkUpToTheClickedHeadingAndComeBack) {
  LedgerScreen& f = openRow("12");
  messages.expect(
      "登録確認",
      " 縮小は上部　年月枠をｸﾘｯｸし 　＜　をｸﾘｯｸすると縮小できます。　戻しは　＞　で初期表示に戻ります\r"
      "　尚この操作は繰り返し実行できます。　");
  // The notice expected above belongs to the first Picture36 click, made while row 2 is current.
  // With the heading row current the same button shrinks the columns and no message is expected.
  f.f1Grid1.click(2, 0);  // a row label: the current row is not the heading
  f.Picture36.click();
  EXPECT_EQ(f.f1Grid1.colWidth(5), 1100);

  // Column 16 stands for month 12, so columns 5 to 16 go to width 0 and column 17, month 13, keeps
  // its width.
  f.f1Grid1.click(0, 16);  // the heading of month 12
  f.Picture36.click();
  for (int c = 5; c <= 16; ++c) EXPECT_EQ(f.f1Grid1.colWidth(c), 0) << c;
  EXPECT_EQ(f.f1Grid1.colWidth(17), 1100);
  // The cycle column is narrowed by hand to show that the restore covers column 4 as well as the
  // months up to column 244.
  f.f1Grid1.setColWidth(4, 700);
  f.Picture37.click();
  for (int c : {4, 5, 16, 244}) EXPECT_EQ(f.f1Grid1.colWidth(c), 1100) << c;
}

}  // namespace
}  // namespace ledger::testing
