// Editing the calendar on the calendar results window: the cell clicks of the planned rows 1..5
// (marks by option, plans by cycle, the content and work-item editors, the budget on the keypad,
// the cycle panel) and the row delete. Every edit goes into the grid and the window's record together.
#include <string>

#include "calendar/calendar_results_screen.h"
#include "calendar/calendar_results_texts.h"
#include "platform/cp932.h"
#include "platform/numbers.h"
#include "store/keypad_handover.h"
#include "store/messages.h"
#include "store/pick_lists.h"
#include "store/settings_entries.h"
#include "store/shared_messages.h"
#include "store/text_routines.h"

namespace calendar {

using Mark = store::CalendarMark;

namespace {

// Routes a click on a planned row to the editor of its column, or applies a mark when a month was
// clicked. The editors finish later in events of their own: Text1_KeyPress for typed text,
// List1_Click for a listed work item, Command14_Click for the cycle and takeKeypadValue for the
// budget. The last two find their row in the state's clickedRow, the first two in the grid's
// current row, so the two positions have to be kept in step. Values are checked before record_
// changes, and edited() is called after a change.
constexpr int kEnter = 13;
constexpr int kWorkItemList = 16;
constexpr int kContentColumn = 1, kWorkItemColumn = 2, kBudgetColumn = 3, kCycleColumn = 4;
constexpr int kFirstMonthColumn = 5;
// Month n stands in column 4 + n, so col - 4 turns a column back into its month: column 5 is month
// 1.
constexpr int kLastMonthColumn = 4 + store::LedgerRecord::kCalendarMonths;

bool isPlannedRow(int row) {
  return row >= 1 && row <= 5;
}

// The caret position after the last non-blank character.
int endOfText(const std::string& text) {
  // The search gives a byte position but the caret counts characters, so the text up to that byte
  // is counted with charCount. "ab  " gives 2; an empty or all-blank text gives 0.
  std::size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? 0 : screen::charCount(std::string_view(text).substr(0, end + 1));
}

}  // namespace

// Returns true when the click must stop. Clearing the cell has to come before setCol, because
// setText writes to the current cell; only the grid's text is cleared, not the record.
bool CalendarResultsScreen::refuseWithoutWorkItem(std::string_view workItem, bool blankCell) {
  if (!workItem.empty()) return false;
  store::msgWorkItemRequired(context());
  if (blankCell) f3Grid1.setText("");
  f3Grid1.setCol(kWorkItemColumn);
  return true;
}

void CalendarResultsScreen::f3Grid1_Click() {
  store::ProgramState& s = state();
  // A heading or row-number click makes that cell current too: "＜" narrows up to the month
  // heading clicked last.
  if (f3Grid1.mouseRow() < f3Grid1.fixedRows()) f3Grid1.setRow(f3Grid1.mouseRow());
  if (f3Grid1.mouseCol() < f3Grid1.fixedCols()) f3Grid1.setCol(f3Grid1.mouseCol());
  const int row = f3Grid1.row();
  const int col = f3Grid1.col();
  // Remembered before the row check, so a click on row 6 replaces the earlier position too, and
  // the cycle and budget steps, which test clickedRow, then do nothing.
  s.clickedCol = col;
  s.clickedRow = row;
  // Row 6 holds what the reflection and the survey find; it is not edited by a click.
  if (!isPlannedRow(row)) return;
  if (refuseWithoutRecord()) return;

  // The keypad and the panels of an earlier click are closed first, so that no editor stays open
  // for a cell that is no longer the clicked one.
  app_.screens().unload(store::window::keypad);
  Picture9.visible = true;
  Picture8.visible = false;
  Picture1.visible = false;
  Text1.visible = false;
  const store::LedgerRecord& r = record_;
  s.keyWord = r.calendarWorkItem(row);
  const std::string workItem = s.keyWord;
  const std::string cellText = store::trimBlanks(f3Grid1.text());

  if (col == 0) return;
  if (col == kContentColumn) {
    placeTextEditor();
    // Cell and editor are both refilled from the record, so editing starts from the stored text
    // and not from what the grid happened to show.
    f3Grid1.setText(r.calendarContent(row));
    Text1.setText(r.calendarContent(row));
    Text1.setSelStart(endOfText(Text1.text()));
    Text1.visible = true;
    Text1.setFocus();
    return;
  }
  if (col == kWorkItemColumn) {
    f3Grid1.setText(workItem);
    // List1_Click looks the chosen word up under this list number, so it must be set before a line
    // can be taken.
    s.currentListNo = kWorkItemList;
    Picture1.visible = true;
    store::needItemLists(context(), {kWorkItemList});
    store::fillItemListBoxForm3(s, List1);
    List1.setFocus();  // the arrow keys choose a line, Enter takes it
    return;
  }
  if (col == kBudgetColumn) {
    if (refuseWithoutWorkItem(workItem, true)) return;
    // Set before the keypad opens: it is the code by which takeKeypadValue and
    // keypadEndedWithoutValue recognise a budget entry.
    s.callerMode = editCode::budget;
    const std::string budget = r.calendarBudget(row);
    store::openKeypad(app_, name(), &budget);
    f3Grid1.setTextMatrix(row, kBudgetColumn, budget);
    return;
  }
  if (col == kCycleColumn) {
    if (refuseWithoutWorkItem(workItem, true)) return;
    f3Grid1.setText(r.calendarCycleMonths(row));
    Combo3.setText(r.calendarCycleMonths(row) + "  ");
    Picture8.visible = true;
    return;
  }
  if (col >= kFirstMonthColumn && col <= kLastMonthColumn) {
    // With false the cell keeps its mark on refusal; the budget and cycle columns pass true and
    // are blanked.
    if (refuseWithoutWorkItem(workItem, false)) return;
    monthClick(row, col - 4, cellText);
  }
}

// Which mark follows which is decided in store::applyMonthClick; Steps only lends it this screen's
// question, drawing and record updates. cellText is the mark the cell showed when it was clicked.
void CalendarResultsScreen::monthClick(int row, int month, const std::string& cellText) {
  struct Steps final : store::MonthClickSteps {
    CalendarResultsScreen& f;
    int row, month;
    Steps(CalendarResultsScreen& screen, int r, int m) : f(screen), row(r), month(m) {}
    bool confirmDoneOverPlan() override {
      return store::ask(f.context(), store::kDoneOverPlanQuestion, screen::Buttons::YesNo,
                        store::title::confirm) == screen::vbYes;
    }
    void writeMark(Mark mark) override { f.writeMark(row, month, mark); }
    void selectOption(store::MarkOption o) override {
      if (o == store::MarkOption::Done) f.selectDoneOption();
      if (o == store::MarkOption::Plan) f.selectPlanOption();
    }
    // A stored cycle that is not a whole number of months 1..240 counts as none.
    void planFrom(Mark first) override {
      if (store::parseCalendarCycle(f.record_.calendarCycleMonths(row)))
        f.registerPlansByCycle(first);
      else
        f.reportMissingCycle();
    }
    void markEdited() override { f.edited(); }
  } steps(*this, row, month);

  const store::MarkOption options[] = {store::MarkOption::Plan,          store::MarkOption::Done,
                                       store::MarkOption::Unplanned,     store::MarkOption::Cancel,
                                       store::MarkOption::UnplannedDone, store::MarkOption::Postponed};
  const screen::OptionButton* buttons[] = {&Option1, &Option2, &Option3, &Option4, &Option5, &Option6};
  // The two arrays run in parallel, so their order must match. The first button that is on
  // decides, and with none on the click changes nothing.
  for (int k = 0; k < 6; ++k)
    if (buttons[k]->value()) return store::applyMonthClick(options[k], cellText, steps);
}

void CalendarResultsScreen::registerPlansByCycle(Mark first) {
  if (store::ask(context(), store::kPlanFillQuestion, screen::Buttons::YesNo, store::title::confirm) !=
      screen::vbYes)
    return;
  // Row, column and cycle are read afresh after the question and checked again, so a position
  // outside the planned months or a missing cycle ends here without touching the record.
  const int row = f3Grid1.row();
  const int col = f3Grid1.col();
  if (!isPlannedRow(row) || col < kFirstMonthColumn || col > kLastMonthColumn) return;
  const std::optional<int> step = store::parseCalendarCycle(record_.calendarCycleMonths(row));
  if (!step) return;
  // Drawing is held back while the row's marks are repainted and must be switched on again
  // afterwards, which is why no return may come between the two.
  f3Grid1.redraw = false;
  store::fillPlansByCycle(record_, row, col - 4, *step, first);
  repaintMarks(row, col - 4);
  f3Grid1.redraw = true;
  edited();
}

void CalendarResultsScreen::reportMissingCycle() {
  store::ProgramState& s = state();
  store::ask(context(), store::kCycleMissing, screen::Buttons::OK, store::title::confirm);
  // The clicked month is left without a mark, since no plans could be made from it; then the
  // current column moves to the cycle, the value that has to be entered first.
  if (isPlannedRow(s.clickedRow) && s.clickedCol >= kFirstMonthColumn && s.clickedCol <= kLastMonthColumn)
    writeMark(s.clickedRow, s.clickedCol - 4, Mark::None);
  f3Grid1.setCol(kCycleColumn);
}

void CalendarResultsScreen::placeTextEditor() {
  static constexpr int kTops[] = {960, 1300, 1660, 2020, 2380};
  Text1.height = 340;
  Text1.width = 3480;
  Text1.left = state().sharedSettings.isOn(store::shared::inspectionSheetOutput) ? 800 : 460;
  const int row = f3Grid1.row();
  // One top per planned row: row 1 sits at 960, row 5 at 2380. Without the check another row would
  // index outside the table.
  if (isPlannedRow(row)) Text1.top = kTops[row - 1];
  Text1.overCell = {&f3Grid1, row, kContentColumn};  // on screen: over the content cell it edits
}

void CalendarResultsScreen::Text1_KeyPress(int& keyAscii) {
  store::ProgramState& s = state();
  // Runs for each key, before Enter is tested, so the caret is kept behind the last non-blank
  // character while typing.
  Text1.setSelStart(endOfText(Text1.text()));
  const int row = f3Grid1.row();
  const int col = f3Grid1.col();
  if (keyAscii != kEnter || !isPlannedRow(row) || (col != kContentColumn && col != kWorkItemColumn)) return;
  if (refuseWithoutRecord()) return;
  store::LedgerRecord& r = record_;
  const std::string typed = store::trimBlanks(Text1.text());
  // A text wider than its field is refused rather than stored cut: a cut work item would never
  // match its history records again.
  const bool content = col == kContentColumn;
  // An empty string means the text is accepted; otherwise it is the message to show, and the
  // editor stays open with the typed text.
  if (const std::string refusal = store::typedTextRefusal(typed, 0); !refusal.empty()) {
    store::ask(context(), refusal, screen::Buttons::OK, store::title::confirm);
    return;
  }
  // The limit is compared with the length in CP932, where a full-width character takes two bytes,
  // so fewer characters fit than the width suggests.
  const std::size_t width =
      content ? store::LedgerRecord::kContentWidth : store::LedgerRecord::kWorkItemWidth;
  if (platform::cp932Length(typed) > width) {
    store::ask(
        context(),
        text::tooLongForField(s.calendarHeaders[static_cast<std::size_t>(col)], static_cast<int>(width)),
        screen::Buttons::OK, store::title::confirm);
    return;
  }
  if (content)
    r.setCalendarContent(row, typed);
  else
    r.setCalendarWorkItem(row, typed);
  f3Grid1.setText(content ? r.calendarContent(row) : r.calendarWorkItem(row));
  edited();
  // Enter moves on to the next planned row, and from row 5 back to row 1. Grid row and clickedRow
  // move together, and placeTextEditor must come after setRow because it reads the grid's row.
  const int next = row < 5 ? row + 1 : 1;
  f3Grid1.setRow(next);
  s.clickedRow = next;
  if (content) placeTextEditor();
  Text1.setText(content ? r.calendarContent(next) : r.calendarWorkItem(next));
  Text1.setSelStart(endOfText(Text1.text()));
}

void CalendarResultsScreen::List1_Click() {
  store::ProgramState& s = state();
  Picture1.visible = false;
  s.clickedRow = f3Grid1.row();
  const int line = List1.listIndex();
  if (line < 0 || !isPlannedRow(s.clickedRow) || refuseWithoutRecord()) return;
  // The whole word of the entry the line stands for, never a slice of the line's text.
  const std::string word =
      store::cutAtNulAndTrim(s.listText(s.currentListNo, static_cast<int>(List1.itemData(line))));
  if (word.empty()) return;
  if (platform::cp932Length(word) > store::LedgerRecord::kWorkItemWidth) {
    store::ask(context(),
               text::tooLongForField(s.calendarHeaders[kWorkItemColumn], store::LedgerRecord::kWorkItemWidth),
               screen::Buttons::OK, store::title::confirm);
    return;
  }
  // Both checks come before the record is touched, so a refused word leaves the row's work item
  // and its cell as they were.
  if (store::refusedDuplicateCalendarItem(context(), record_, word)) return;
  if (store::refusedProtectedWorkItem(context(), word)) return;
  record_.setCalendarWorkItem(s.clickedRow, word);
  f3Grid1.setTextMatrix(s.clickedRow, kWorkItemColumn, record_.calendarWorkItem(s.clickedRow));
  edited();
}

void CalendarResultsScreen::Command14_Click() {
  store::ProgramState& s = state();
  if (!isPlannedRow(s.clickedRow) || refuseWithoutRecord()) return;
  // Only a whole number of months 1..240 is a cycle: anything else would make plans by cycle
  // loop or run off the calendar.
  const std::optional<int> months = store::parseCalendarCycle(Combo3.text());
  if (!months) {
    store::ask(context(), text::badCycle(), screen::Buttons::OK, store::title::confirm);
    return;
  }
  // Written back from the parsed number, so the two blanks put behind the box's text when the
  // panel opened never reach the record.
  record_.setCalendarCycleMonths(s.clickedRow, std::to_string(*months));
  f3Grid1.setTextMatrix(s.clickedRow, kCycleColumn, record_.calendarCycleMonths(s.clickedRow));
  edited();
  Picture8.visible = false;
}

void CalendarResultsScreen::Command15_Click() {
  Picture8.visible = false;
}

void CalendarResultsScreen::Command16_Click() {
  store::ProgramState& s = state();
  Text1.visible = false;
  s.clickedRow = f3Grid1.row();
  if (refuseWithoutRecord()) return;
  if (isPlannedRow(s.clickedRow)) {
    // Only the record is blanked here; the grid shows it through the refill below, which also runs
    // when the row was not a planned one.
    store::blankCalendarRow(record_, s.clickedRow);
    edited();
  } else {
    store::msgCalendarRowNotSet(context());
  }
  Label11.caption = store::trimBlanks(s.sharedSettings[store::shared::calendarStartYearMonth]);
  fillCalendarGridForm3();
}

// Returns true only when the amount was stored. The row comes from clickedRow, the cell the keypad
// was opened for, not from the grid's current row.
bool CalendarResultsScreen::takeKeypadValue(int code, std::string_view value) {
  store::ProgramState& s = state();
  if (code != editCode::budget) return false;
  const int row = s.clickedRow;
  if (!isPlannedRow(row) || refuseWithoutRecord()) return false;
  // An amount is stored as its digits alone; separators typed with it are dropped.
  std::string digits;
  bool number = true;
  // "12,500" becomes "12500", and the width is tested without the commas. Blank input passes as a
  // number without digits and so stores an empty budget.
  for (char c : store::trimBlanks(value)) {
    if (c == ',') continue;
    if (c < '0' || c > '9') number = false;
    digits += c;
  }
  if (!number || digits.size() > store::LedgerRecord::kBudgetWidth) {
    store::ask(context(), store::msg::budgetRefused(store::trimBlanks(value)), screen::Buttons::OK,
               store::title::confirm);
    return false;
  }
  record_.setCalendarBudget(row, digits);
  f3Grid1.setTextMatrix(row, kBudgetColumn, platform::amountFieldText(record_.calendarBudget(row)));
  edited();
  return true;
}

void CalendarResultsScreen::keypadEndedWithoutValue(int code) {
  // The budget's cell opened with its plain digits shows its amount again.
  const int row = state().clickedRow;
  // The record was not changed, so the amount shown again is the one from before the keypad
  // opened.
  if (code == editCode::budget && isPlannedRow(row))
    f3Grid1.setTextMatrix(row, kBudgetColumn, platform::amountFieldText(record_.calendarBudget(row)));
}

}  // namespace calendar
