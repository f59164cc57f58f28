// Editing on the calendar results window: the month marks by option and cell with plans by
// cycle and their questions, the cycle panel, the work-item pick list, the content editor, the
// budget on the keypad and the row delete. Every edit goes to the grid and the buffer together
// and leaves the history page's pending-edit flag alone.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "calendar_results_fixture.h"
#include "keypad/keypad_window.h"
#include "store/settings_entries.h"
#include "store/shared_messages.h"

namespace calendar::testing {
namespace {

// Edits a machine's calendar through the results window and checks each edit in two places: the
// record buffer, through record() and markText(), and the grid, through cell(). openRow() writes
// the shared data and the machine, starts the program and opens the window, so a test adds its own
// rows through the hook before anything is loaded. Grid columns 1 to 4 hold content, work item,
// budget and cycle, and month m stands in column m + 4. Questions and refusals are registered with
// messages.expect before the action that raises them. Tests that open the window repeatedly call
// nextCase() first.
class Editing : public CalendarResultsTest {
 protected:
  // Machine M-1 with row 1 "定期点検" of this cycle, row 4 "給油"; before(r) sets more. The
  // history record's month lies outside the calendar, so nothing is reflected.
  CalendarResultsScreen& openRow(const std::string& cycle, const Calendar& before = {}) {
    writeCalendarShared();
    addMachine("M-1", [&](store::LedgerRecord& r) {
      r.setCalendarWorkItem(1, "定期点検");
      r.setCalendarCycleMonths(1, cycle);
      r.setCalendarWorkItem(4, "給油");
      if (before) before(r);
    });
    start();
    return open({.workItem = "定期点検", .year = 2040, .month = 5});
  }
  // n runs from 1 to 6 and is not checked. The array is built from window() on each call, because
  // the buttons belong to the window now open and a pointer kept from an earlier case would dangle
  // after nextCase().
  screen::OptionButton& option(int n) {
    CalendarResultsScreen& f = window();
    screen::OptionButton* options[] = {&f.Option1, &f.Option2, &f.Option3,
                                       &f.Option4, &f.Option5, &f.Option6};
    return *options[n - 1];
  }
  // Ends the running program before dataFolder moves to a new folder, so the next openRow() starts
  // on fresh data. References to the former window are invalid from here on. The counter belongs
  // to the caller and is raised before use: from 0 the first folder is "case1/".
  void nextCase(int& n) {
    app.reset();
    dataFolder = root.path() + "case" + std::to_string(++n) + "/";
    platform::makeFolder(dataFolder);
  }
};

TEST_F(Editing, AMonthClickWritesByOptionAndCellAndOffersPlansByCycle) {
  // A different character from the "○" used elsewhere, though the two look alike. It counts as a
  // plan mark and must stay as stored, not be rewritten to "○".
  const std::string otherPlan = "〇";
  struct Case {
    const char* what;
    int option;          // 1 ○, 2 ●, 3 △, 4 取り消し, 5 ▲, 6 ⇒
    std::string before;  // the month's stored mark
    const char* cycle;
    std::vector<Answer> answers;
    std::string month10, month22;  // after; month 22 held "△"
    int optionAfter;
    bool flagSet;
    int colAfter;
  };
  // With cycle 12 a click on month 10 offers a plan for month 22, so "yes" turns its "△" into "○"
  // and sets the flag, while "no" leaves both alone. Only options 1 and 2 bring up questions.
  // Declining "done over plan" keeps the plan but still leads to the plan question. A cycle that
  // is blank, zero, negative, fractional or no number leaves month 10 blank, even where it held
  // "●", and makes the cycle column current.
  const Case cases[] = {
      {"plan on blank, plans", 1, "", "12", {{kPlanFill, screen::vbYes}}, "○", "○", 1, true, 14},
      {"plan on blank, no plans", 1, "", "12", {{kPlanFill, screen::vbNo}}, "○", "△", 1, false, 14},
      {"plan on plan: nothing", 1, "○", "12", {}, "○", "△", 1, false, 14},
      {"plan on the other plan mark keeps it",
       1,
       otherPlan,
       "12",
       {{kPlanFill, screen::vbNo}},
       otherPlan,
       "△",
       1,
       false,
       14},
      {"plan on done switches to done", 1, "●", "12", {{kPlanFill, screen::vbYes}}, "●", "○", 2, true, 14},
      {"done on blank", 2, "", "12", {{kPlanFill, screen::vbYes}}, "●", "○", 2, true, 14},
      {"done on plan, yes",
       2,
       "○",
       "12",
       {{kDoneOverPlan, screen::vbYes}, {kPlanFill, screen::vbNo}},
       "●",
       "△",
       2,
       false,
       14},
      {"done on plan, no",
       2,
       "○",
       "12",
       {{kDoneOverPlan, screen::vbNo}, {kPlanFill, screen::vbYes}},
       "○",
       "○",
       2,
       true,
       14},
      {"done on the other plan mark, yes",
       2,
       otherPlan,
       "12",
       {{kDoneOverPlan, screen::vbYes}, {kPlanFill, screen::vbNo}},
       "●",
       "△",
       2,
       false,
       14},
      {"done on the other plan mark, no",
       2,
       otherPlan,
       "12",
       {{kDoneOverPlan, screen::vbNo}, {kPlanFill, screen::vbNo}},
       otherPlan,
       "△",
       1,
       false,
       14},
      {"done on unplanned: nothing", 2, "△", "12", {}, "△", "△", 2, false, 14},
      {"unplanned on plan", 3, "○", "12", {}, "△", "△", 3, false, 14},
      {"cancel on breakdown", 4, "★", "12", {}, "", "△", 4, false, 14},
      {"unplanned done on blank", 5, "", "12", {}, "▲", "△", 5, false, 14},
      {"postponed on plan", 6, "○", "12", {}, "⇒", "△", 6, false, 14},
      {"done on blank without a cycle", 2, "", "", {{kNoCycle}}, "", "△", 2, false, 4},
      {"plan on done without a cycle", 1, "●", "", {{kNoCycle}}, "", "△", 2, false, 4},
      {"cycle 0", 1, "", "0", {{kNoCycle}}, "", "△", 1, false, 4},
      {"cycle -3", 1, "", "-3", {{kNoCycle}}, "", "△", 1, false, 4},
      {"cycle 2.5", 1, "", "2.5", {{kNoCycle}}, "", "△", 1, false, 4},
      {"cycle abc", 1, "", "abc", {{kNoCycle}}, "", "△", 1, false, 4},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nextCase(n);
    CalendarResultsScreen& f = openRow(c.cycle, [&](store::LedgerRecord& r) {
      // The other plan mark needs its own setter because it does not come from calendarMarkText().
      // An empty c.before matches none of the four marks in the loop, so month 10 stays blank.
      if (c.before == "〇")
        setOtherPlanMark(r, 1, 10);
      else
        for (Mark m : {Mark::Planned, Mark::Done, Mark::Breakdown, Mark::Unplanned})
          if (store::calendarMarkText(m) == c.before) r.setCalendarMark(1, 10, m);
      // Month 22 starts with a mark that is neither blank nor a plan, so an overwrite by the plans
      // and an untouched month can be told apart.
      r.setCalendarMark(1, 22, Mark::Unplanned);
      r.setCalendarMark(1, 5, Mark::Unplanned);
    });
    option(c.option).pick();
    // Registered in the order they are asked: the question about replacing a plan comes before the
    // one about filling in plans.
    for (const Answer& a : c.answers) messages.expect(kConfirm, a.text, a.answer);
    f.f3Grid1.click(1, 14);
    EXPECT_EQ(markText(1, 10), c.month10);
    EXPECT_EQ(cell(1, 14), c.month10);
    EXPECT_EQ(markText(1, 22), c.month22);
    EXPECT_EQ(cell(1, 26), c.month22);
    EXPECT_EQ(markText(1, 5), "△") << "months before the click stay";
    EXPECT_TRUE(option(c.optionAfter).value());
    // The flag goes with the filled plans, not with the edit: a single changed mark leaves it
    // unset.
    EXPECT_EQ(record().field(lf::calendarFlag) == "1", c.flagSet);
    EXPECT_EQ(f.f3Grid1.col(), c.colAfter);
    EXPECT_EQ(state().modifiedFlag, 0);
  }
}

TEST_F(Editing, PlansByCycleRewriteTheRowFromTheClickedMonth) {
  for (int opt : {1, 2}) {
    SCOPED_TRACE(opt);
    // A copy, because nextCase() raises its argument and opt must keep its value; the two passes
    // use folders "case2/" and "case3/".
    int n = opt;
    nextCase(n);
    CalendarResultsScreen& f = openRow("12", [](store::LedgerRecord& r) {
      r.setCalendarWorkItem(2, "清掃");
      r.setCalendarCycleMonths(2, "6");
      // Marks stand in months 1, 5, 9, 13 and so on. Those up to 9 must survive the click on month
      // 10, and the later ones must give way, also where no plan falls.
      for (int m = 1; m <= 240; m += 4) r.setCalendarMark(2, m, Mark::Postponed);
    });
    option(opt).pick();
    messages.expect(kConfirm, kPlanFill, screen::vbYes);
    f.f3Grid1.click(2, 14);  // month 10
    for (int m = 1; m <= 9; ++m)
      ASSERT_EQ(markText(2, m), (m - 1) % 4 == 0 ? "⇒" : "") << "month " << m << " keeps its mark";
    for (int m = 10; m <= 240; ++m) {
      // With cycle 6 the plans fall on months 10, 16, 22 and so on; only the clicked month differs
      // by option, "●" for done. Month 13 held "⇒" and must end blank, since it is no multiple of
      // 6 away from month 10.
      const std::string expected = m == 10 && opt == 2 ? "●" : (m - 10) % 6 == 0 ? "○" : "";
      ASSERT_EQ(markText(2, m), expected) << m;
      ASSERT_EQ(cell(2, m + 4), expected) << m;
    }
    // The last plan is 10 + 38 × 6 = 238. The next would be month 244, past the 240 months of the
    // calendar.
    EXPECT_EQ(markText(2, 238), "○");
    EXPECT_EQ(record().field(lf::calendarFlag), "1");
    // The window keeps its own pending state, separate from the history page's modifiedFlag, which
    // stays 0.
    EXPECT_TRUE(f.hasPendingEdits());
    EXPECT_EQ(state().modifiedFlag, 0);
  }
}

TEST_F(Editing, TheCyclePanelTakesWholeMonthsFromOneTo240Only) {
  CalendarResultsScreen& f = openRow("12");
  f.f3Grid1.click(1, 4);
  EXPECT_TRUE(f.Picture8.visible);
  // The box shows the stored cycle padded with two blanks, so what is read from it has to be
  // trimmed before it is checked.
  EXPECT_EQ(f.Combo3.text(), "12  ");
  const std::string refusal =
      "周期は 1～240 の整数（ヶ月）で入力してください。\r　入力された周期は登録されません。";
  // 0 and 241 lie just outside the range on either side. An empty box is refused too, so the panel
  // cannot be used to clear a cycle.
  for (const char* typed : {"0", "-3", "2.5", "abc", "241", ""}) {
    SCOPED_TRACE(typed);
    f.Combo3.userEdit(typed);
    messages.expect(kConfirm, refusal);
    f.Command14.click();
    EXPECT_EQ(record().calendarCycleMonths(1), "12");
    EXPECT_EQ(cell(1, 4), "12");
    // A refusal leaves the panel open for another try, which lets the next value be typed without
    // clicking the cell again.
    EXPECT_TRUE(f.Picture8.visible);
  }
  f.Combo3.userEdit(" 6 ");
  f.Command14.click();
  EXPECT_EQ(record().calendarCycleMonths(1), "6");
  EXPECT_EQ(cell(1, 4), "6");
  EXPECT_FALSE(f.Picture8.visible);
  f.f3Grid1.click(1, 4);
  f.Command15.click();
  EXPECT_FALSE(f.Picture8.visible);
  EXPECT_EQ(state().modifiedFlag, 0);
}

TEST_F(Editing, CellsOfARowWithoutWorkItemAreRefusedAndRowSixAndHeadingsNeverEdit) {
  // Row 3 has a budget but no work item, and row 6 has a mark in month 7, which is column 11. Both
  // give a wrong edit something to destroy.
  CalendarResultsScreen& f = openRow("12", [](store::LedgerRecord& r) {
    r.setCalendarBudget(3, "5000");
    r.setCalendarMark(6, 7, Mark::Breakdown);
  });
  // An owned copy of the whole record, so the comparison at the end covers every field and not
  // just those clicked.
  const std::string before(record().bytes());
  // Budget, cycle and month 16: one cell of each kind that needs a work item. Neither the keypad
  // nor the cycle panel may open for them.
  for (int col : {3, 4, 20}) {
    SCOPED_TRACE(col);
    messages.expect(kHistoryCheck, kNoWorkItem);
    f.f3Grid1.click(3, col);
    EXPECT_EQ(f.f3Grid1.col(), 2) << "the work item is current";
    EXPECT_EQ(app->screens().loadedWindow(store::window::keypad), nullptr);
    EXPECT_FALSE(f.Picture8.visible);
  }
  EXPECT_EQ(cell(3, 3), "") << "the refused budget cell shows blank";
  // The cancel option would erase a mark, so a click on the breakdown mark in row 6 shows whether
  // that row can be edited. The cell does become current.
  f.Option4.pick();
  f.f3Grid1.click(6, 11);
  EXPECT_EQ(f.f3Grid1.row(), 6);
  EXPECT_EQ(f.f3Grid1.col(), 11);
  f.f3Grid1.click(0, 30);
  EXPECT_EQ(f.f3Grid1.row(), 0) << "a heading click makes the heading current";
  EXPECT_EQ(f.f3Grid1.col(), 30);
  EXPECT_EQ(std::string(record().bytes()), before) << "nothing stored";
}

TEST_F(Editing, TheWorkItemListTakesTheWholeWordOfTheEntryPicked) {
  // Eleven full-width characters of two bytes each, one character over the 20-byte limit for a
  // work item.
  const std::string longWord = "油圧作動油全量交換作業";  // 22 bytes
  CalendarResultsScreen& f = openRow("12");
  run([&](CalendarResultsScreen&) {
    store::ProgramState& s = state();
    for (int j = 1; j <= 1200; ++j) s.listText(16, j) = "作業" + std::to_string(j);
    s.listText(16, 5) = "オーバーホール点検";
    s.listText(16, 7) = "給油";
    s.listText(16, 8) = "故障修理";
    s.listText(16, 9) = longWord;
    s.listText(16, 150) = "プレス金型清掃点検";
    s.listText(16, 1200) = "油圧作動油交換作業";
    // The list is filled up to this count, which is kept as text, so it has to agree with the 1200
    // words set above.
    s.sharedSettings[sh::itemListCount(16)] = "1200";
  });
  struct Case {
    int entry;
    std::vector<Answer> answers;
    std::string stored;  // row 3's work item afterwards
  };
  // The cases share one window and build on each other. The first three are accepted, with entry
  // numbers of one, three and four digits; the refusals after them must leave the word of entry
  // 1200 in row 3. Entry 7 is refused because openRow() already put "給油" in row 4, entry 8 because
  // its word is reserved, and entry 9 for its length.
  const Case cases[] = {
      {5, {}, "オーバーホール点検"},
      {150, {}, "プレス金型清掃点検"},
      {1200, {}, "油圧作動油交換作業"},
      {7,
       {{"　カレンダーの作業項目は同一語句項目は登録できません。　\r "
         "　同項目が必要であれば作業項目の語句を\r "
         "　少し変えて作業項目を追加し行ってください。     "}},
       "油圧作動油交換作業"},
      {8, {{" 故障修理、ちょこ停は登録できません。"}}, "油圧作動油交換作業"},
      {9,
       {{"作業項目は半角20文字（全角10文字）以内で入力してください。\r　入力された内容は登録されません。"}},
       "油圧作動油交換作業"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    f.f3Grid1.click(3, 2);
    ASSERT_TRUE(f.Picture1.visible);
    ASSERT_EQ(f.List1.listCount(), 1200);
    EXPECT_EQ(f.Label1.caption, "作業項目");
    for (const Answer& a : c.answers) messages.expect(kConfirm, a.text, a.answer);
    // List rows count from 0 and entries from 1, so entry 150 is row 149.
    f.List1.pick(c.entry - 1);
    EXPECT_EQ(record().calendarWorkItem(3), c.stored);
    EXPECT_EQ(cell(3, 2), c.stored);
    // The list closes after a refusal too, unlike the cycle panel, so each case has to click the
    // cell again.
    EXPECT_FALSE(f.Picture1.visible);
  }
  // A list line carries the entry number and blanks in front of the word. Only the word may reach
  // the record, whatever the width of the number.
  EXPECT_EQ(f.List1.list(149), " 150   プレス金型清掃点検");
  EXPECT_EQ(state().modifiedFlag, 0);
}

TEST_F(Editing, TheContentEditorStoresOnEnterAndMovesDownAndAround) {
  CalendarResultsScreen& f = openRow("12", [](store::LedgerRecord& r) {
    r.setCalendarContent(5, "油圧点検");
    r.setCalendarContent(1, "月例点検");
  });
  f.f3Grid1.click(5, 1);
  ASSERT_TRUE(f.Text1.visible);
  EXPECT_EQ(f.Text1.text(), "油圧点検");
  // The editor is laid over the current row: 960 for row 1 and 2380 for row 5, which is 355 for
  // each row between.
  EXPECT_EQ(f.Text1.top, 2380);
  EXPECT_EQ(f.Text1.left, 460);
  // typeText adds to the text already there, giving "油圧点検A1", while userEdit below replaces the
  // whole text.
  f.Text1.typeText("A1");
  // Key 13 is Enter. It stores the text, moves to the next row and loads that row's content into
  // the editor.
  f.Text1.typeKey(13);
  EXPECT_EQ(record().calendarContent(5), "油圧点検A1");
  EXPECT_EQ(cell(5, 1), "油圧点検A1");
  EXPECT_EQ(f.f3Grid1.row(), 1) << "after row 5 comes row 1";
  EXPECT_EQ(f.Text1.top, 960);
  EXPECT_EQ(f.Text1.text(), "月例点検");

  // Wider than the field's 30 bytes: refused, nothing cut.
  f.Text1.userEdit("一二三四五六七八九十一二三四五六");
  // Sixteen full-width characters make 32 bytes, one character over the limit.
  messages.expect(
      kConfirm,
      "点検・整備内容は半角30文字（全角15文字）以内で入力してください。\r　入力された内容は登録されません。");
  f.Text1.typeKey(13);
  EXPECT_EQ(record().calendarContent(1), "月例点検");
  // A character the ledger file cannot hold, or a control character: refused, nothing replaced.
  for (const char* typed : {"𠮷野家点検", "油圧\x07点検"}) {
    f.Text1.userEdit(typed);
    messages.expect(kConfirm, store::msg::notInCodePage());
    f.Text1.typeKey(13);
    EXPECT_EQ(record().calendarContent(1), "月例点検");
  }
  // None of the three refusals moved on; Enter goes to the next row only after a value was stored.
  EXPECT_EQ(f.f3Grid1.row(), 1);

  // With the work-item column current the editor takes work items, never cut.
  f.f3Grid1.setCol(2);
  f.Text1.userEdit("油圧ユニット定期点検整備");  // 24 bytes
  messages.expect(
      kConfirm,
      "作業項目は半角20文字（全角10文字）以内で入力してください。\r　入力された内容は登録されません。");
  f.Text1.typeKey(13);
  EXPECT_EQ(record().calendarWorkItem(1), "定期点検");
  // Row 1's content already reads the same. That does not make it a duplicate, as it stands in
  // another column.
  f.Text1.userEdit("月例点検");
  f.Text1.typeKey(13);
  EXPECT_EQ(record().calendarWorkItem(1), "月例点検");
  EXPECT_EQ(cell(1, 2), "月例点検");
  EXPECT_EQ(f.f3Grid1.row(), 2);
  EXPECT_EQ(f.Text1.text(), "") << "row 2's work item";
  EXPECT_EQ(f.Text1.top, 960) << "the editor stays in place";
  EXPECT_TRUE(f.hasPendingEdits());
  EXPECT_EQ(state().modifiedFlag, 0);
}

TEST_F(Editing, TheBudgetGoesThroughTheKeypadAsDigits) {
  CalendarResultsScreen& f = openRow("12", [](store::LedgerRecord& r) { r.setCalendarBudget(1, "2500"); });
  f.f3Grid1.click(1, 3);
  // This code says what the keypad was opened for. The value comes back with a code too, and
  // takeKeypadValue() must accept only a matching one.
  EXPECT_EQ(state().callerMode, 301);
  auto* keypad = dynamic_cast<keypad::KeypadWindow*>(app->screens().loadedWindow(store::window::keypad));
  ASSERT_NE(keypad, nullptr);
  EXPECT_EQ(keypad->openedFor().opener, store::window::calendarResults);
  EXPECT_EQ(keypad->Text1.text(), "2500");
  // The cell drops its thousands separator while the keypad is open.
  EXPECT_EQ(cell(1, 3), "2500");
  struct Case {
    int code;
    const char* value;
    bool taken;
    const char* stored;
    const char* shown;
    std::vector<Answer> answers;
  };
  // The cases run on the same cell, one after another. Commas and outer blanks are removed before
  // storing, so "1,500" is stored as "1500" and shown as "1,500". The empty value clears the
  // budget, which is why the refusals after it expect empty text. Eleven digits are one too many.
  // Code 101 is turned down without a message although 700 is a valid amount.
  const Case cases[] = {
      {301, "1,500", true, "1500", "1,500", {}},
      {301, " 123456789 ", true, "123456789", "123,456,789", {}},
      {301, "", true, "", "", {}},
      {301,
       "12a",
       false,
       "",
       "",
       {{"予算 12a は数字（10桁以内）で入力してください。\r　入力された予算は登録されません。"}}},
      {301,
       "12345678901",
       false,
       "",
       "",
       {{"予算 12345678901 は数字（10桁以内）で入力してください。\r　入力された予算は登録されません。"}}},
      {101, "700", false, "", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    for (const Answer& a : c.answers) messages.expect(kConfirm, a.text, a.answer);
    run([&](CalendarResultsScreen& w) {
      // The window is looked up by its name and seen through the taker interface; the check below
      // makes sure that it is this very window and not another instance.
      auto* taker = store::loadedTaker<store::KeypadValueTaker>(*app, store::window::calendarResults);
      ASSERT_EQ(taker, &w);
      EXPECT_EQ(taker->takeKeypadValue(c.code, c.value), c.taken);
    });
    EXPECT_EQ(record().calendarBudget(1), c.stored);
    EXPECT_EQ(cell(1, 3), c.shown);
  }
  EXPECT_EQ(state().modifiedFlag, 0);
  // Another click closes the keypad.
  f.f3Grid1.click(1, 1);
  EXPECT_EQ(app->screens().loadedWindow(store::window::keypad), nullptr);
}

// While the keypad is open for a budget its cell shows the plain digits; however the keypad ends
// without a value, the cell shows the amount again and nothing is stored.
TEST_F(Editing, TheBudgetCellShowsItsAmountAgainOnceTheKeypadEndsWithoutAValue) {
  using End = void (*)(CalendarResultsScreen&, keypad::KeypadWindow&);
  struct Case {
    const char* what;
    End end;
    std::vector<Answer> answers;
    const char* row4;  // the other budget's cell afterwards
  };
  // In the last case the click ends one edit and begins another: row 1 goes back to "5,000" while
  // row 4 now shows the plain "12000" its own keypad edits.
  const Case cases[] = {
      {"閉じる", [](CalendarResultsScreen&, keypad::KeypadWindow& k) { k.Command1.click(); }, {}, "12,000"},
      {"the title bar's close",
       [](CalendarResultsScreen&, keypad::KeypadWindow& k) { k.titleBarClose()->click(); },
       {},
       "12,000"},
      {"Escape",
       [](CalendarResultsScreen&, keypad::KeypadWindow& k) { k.escapeTarget()->click(); },
       {},
       "12,000"},
      {"a value refused",
       [](CalendarResultsScreen&, keypad::KeypadWindow& k) {
         // Enter hands the text to the calendar window, which refuses it. The cell must return to
         // its amount on this path as well as on a plain close.
         k.Text1.userEdit("12a");
         k.Text1.typeKey(13);
       },
       {{"予算 12a は数字（10桁以内）で入力してください。\r　入力された予算は登録されません。"}},
       "12,000"},
      {"a click on another cell of the row",
       [](CalendarResultsScreen& f, keypad::KeypadWindow&) { f.f3Grid1.click(1, 1); },
       {},
       "12,000"},
      {"a click on the budget of another row",
       [](CalendarResultsScreen& f, keypad::KeypadWindow&) { f.f3Grid1.click(4, 3); },
       {},
       "12000"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each way of ending gets a fresh program and window, so a keypad left open by one case cannot
    // affect the next.
    nextCase(n);
    CalendarResultsScreen& f = openRow("12", [](store::LedgerRecord& r) {
      r.setCalendarBudget(1, "5000");
      r.setCalendarBudget(4, "12000");
    });
    EXPECT_EQ(cell(1, 3), "5,000");
    // Taken before the keypad opens, so the comparison at the end also covers anything written on
    // opening it.
    const std::string before(record().bytes());
    f.f3Grid1.click(1, 3);
    EXPECT_EQ(cell(1, 3), "5000") << "the digits the keypad edits";
    auto* keypad = dynamic_cast<keypad::KeypadWindow*>(app->screens().loadedWindow(store::window::keypad));
    ASSERT_NE(keypad, nullptr);
    for (const Answer& a : c.answers) messages.expect(kConfirm, a.text, a.answer);
    c.end(f, *keypad);
    EXPECT_EQ(cell(1, 3), "5,000");
    EXPECT_EQ(cell(4, 3), c.row4);
    EXPECT_EQ(std::string(record().bytes()), before) << "nothing stored";
  }
}

TEST_F(Editing, TheRowDeleteBlanksOneRowAndRefusesOthers) {
  CalendarResultsScreen& f = openRow("12", [](store::LedgerRecord& r) {
    // Rows 2 and 3 are filled alike, so that row 2 can show that its neighbour's deletion did not
    // reach it.
    for (int row : {2, 3}) {
      r.setCalendarContent(row, "内容");
      r.setCalendarWorkItem(row, "項目" + std::to_string(row));
      r.setCalendarBudget(row, "100");
      r.setCalendarCycleMonths(row, "3");
      r.setCalendarMark(row, 7, Mark::Done);
    }
  });
  // The click makes row 3 current and opens the content editor; the delete has to close that
  // editor, or it would stay over a blanked row.
  f.f3Grid1.click(3, 1);
  f.Command16.click();
  EXPECT_FALSE(f.Text1.visible);
  // The four leading columns and the 240 months make 244. ASSERT stops at the first cell that is
  // not blank.
  for (int c = 1; c <= 244; ++c) ASSERT_EQ(cell(3, c), "") << c;
  EXPECT_EQ(record().calendarWorkItem(3), "");
  EXPECT_EQ(record().calendarMark(3, 7), Mark::None);
  EXPECT_EQ(cell(2, 2), "項目2");
  // Row 2's mark of month 7, in column 7 + 4 = 11.
  EXPECT_EQ(cell(2, 11), "●");
  EXPECT_EQ(f.f3Grid1.row(), 1);
  EXPECT_EQ(f.f3Grid1.col(), 1);

  // With the heading current there is no calendar row to delete, so the button answers with a
  // message and changes nothing.
  f.f3Grid1.click(0, 20);
  messages.expect(kConfirm, "カレンダーの行が設定されてません。");
  f.Command16.click();
  EXPECT_EQ(cell(2, 2), "項目2");
  EXPECT_EQ(state().modifiedFlag, 0);
}

}  // namespace
}  // namespace calendar::testing
