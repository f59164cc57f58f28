// The calendar grid's cell clicks: the content box, the work-item pick list, the budget on the
// keypad, the cycle panel and the month marks by the chosen option, with the plan fill every
// cycle months; the shrink and restore of the month columns. Every edit changes the buffer and
// the grid only; registering writes them.
#include <cmath>
#include <string>

#include "ledger/ledger_editor_texts.h"
#include "ledger/ledger_entry_rules.h"
#include "ledger/ledger_entry_texts.h"
#include "ledger/ledger_screen.h"
#include "ledger/ledger_texts.h"
#include "platform/cp932.h"
#include "platform/numbers.h"
#include "store/ledger_calendar.h"
#include "store/messages.h"
#include "store/settings_entries.h"
#include "store/shared_messages.h"
#include "store/text_routines.h"

namespace ledger {

namespace sh = store::shared;
using Mark = store::CalendarMark;

namespace {

constexpr int kEnter = 13;
constexpr int kFirstMonthColumn = 5;
constexpr int kLastMonthColumn = 4 + store::LedgerRecord::kCalendarMonths;
constexpr int kWorkItemColumn = 2;
constexpr int kCycleColumn = 4;
constexpr int kRestoredWidth = 1100;
constexpr int kPlannedRows = 5;

// The months between plan marks: the whole part of the cycle's numeric value. 0 or less writes
// no plan marks (a negative step would run off the calendar); anything past the calendar leaves
// the first mark alone.
long long planStep(const std::string& cycleText) {
  const double v = std::trunc(platform::val(cycleText));
  if (!(v > 0)) return 0;
  return v > kLastMonthColumn ? kLastMonthColumn : static_cast<long long>(v);
}

}  // namespace

void LedgerScreen::placeCalendarEditBox() {
  static constexpr int kTops[] = {960, 1280, 1590, 1900, 2210};
  Text1.height = 340;
  Text1.width = 3480;
  Text1.left = state().sharedSettings.isOn(sh::inspectionSheetOutput) ? 840 : 460;
  const int row = f1Grid1.row();
  if (row >= 1 && row <= kPlannedRows) Text1.top = kTops[row - 1];
  // On screen the box lies over the content cell it edits, wherever the calendar has scrolled.
  Text1.overCell = {&f1Grid1, row, 1};
}

void LedgerScreen::selectPlanMark() {
  Option1.setValue(true);
}

void LedgerScreen::selectDoneMark() {
  Option2.setValue(true);
}

void LedgerScreen::writeMonthMark(int row, int m, Mark mark, std::string_view text) {
  store::ProgramState& s = state();
  if (s.ledgerRecord.calendarMark(row, m) != mark) s.modifiedFlag = 1;
  s.ledgerRecord.setCalendarMark(row, m, mark);
  f1Grid1.setTextMatrix(row, m + 4, text);
}

void LedgerScreen::refuseWithoutWorkItem(bool blankCell) {
  store::msgWorkItemRequired(context());
  if (blankCell) f1Grid1.setText("");
  f1Grid1.setCol(kWorkItemColumn);
}

void LedgerScreen::f1Grid1_Click() {
  store::ProgramState& s = state();
  // A heading or row-label click makes that cell current too: "＜" shrinks up to the heading
  // clicked last.
  if (f1Grid1.mouseRow() < f1Grid1.fixedRows()) f1Grid1.setRow(f1Grid1.mouseRow());
  if (f1Grid1.mouseCol() < f1Grid1.fixedCols()) f1Grid1.setCol(f1Grid1.mouseCol());
  const int row = f1Grid1.row();
  const int col = f1Grid1.col();
  // What the cell showed before anything of this click.
  const std::string before = store::trimBlanks(f1Grid1.text());
  resetLedgerScreen();
  f1Grid1.focusRect = 0;
  s.clickedCol = col;
  s.clickedRow = row;
  // Row 6 holds what the survey and the results screen find; it is not edited by a click.
  if (row < 1 || row > kPlannedRows) return;

  Picture1.move(12000, 2100);
  Picture1.height = 7480;
  Picture1.visible = false;
  Text1.visible = false;
  Text2.visible = false;
  Text1.imeMode = 4;
  Picture9.visible = true;
  Picture8.visible = false;
  const store::LedgerRecord& r = s.ledgerRecord;
  s.keyWord = r.calendarWorkItem(row);

  switch (col) {
    case 0:
      return;
    case 1: {
      placeCalendarEditBox();
      s.callerMode = editCode::typedRow;
      f1Grid1.setCol(1);
      f1Grid1.setText(r.calendarContent(row));
      Text1.setText(f1Grid1.text());
      Text1.visible = true;
      Text1.setSelStart(screen::charCount(store::trimBlanks(Text1.text())));
      Text1.setFocus();
      return;
    }
    case kWorkItemColumn:
      s.callerMode = editCode::typedRow;
      f1Grid1.setCol(kWorkItemColumn);
      f1Grid1.setText(r.calendarWorkItem(row));
      s.currentListNo = 16;
      fillPickList();
      return;
    case 3: {
      if (s.keyWord.empty()) return refuseWithoutWorkItem(true);
      s.callerMode = editCode::budget;
      const std::string budget = store::trimBlanks(r.calendarBudget(row));
      openKeypad(&budget);
      f1Grid1.setTextMatrix(row, 3, platform::amountFieldText(budget));
      return;
    }
    case kCycleColumn:
      if (s.keyWord.empty()) return refuseWithoutWorkItem(true);
      f1Grid1.setText(r.calendarCycleMonths(row));
      Combo3.setText(r.calendarCycleMonths(row) + "  ");
      Picture8.visible = true;
      return;
    default:
      if (col >= kFirstMonthColumn && col <= kLastMonthColumn) monthClick(row, col - 4, before);
      return;
  }
}

void LedgerScreen::monthClick(int row, int m, const std::string& before) {
  store::ProgramState& s = state();
  s.panelMode = Option1.value() ? 1 : Option2.value() ? 2 : 0;
  if (s.keyWord.empty()) return refuseWithoutWorkItem(false);

  struct Steps final : store::MonthClickSteps {
    LedgerScreen& f;
    int row, m;
    Steps(LedgerScreen& screen, int r, int month) : f(screen), row(r), m(month) {}
    bool confirmDoneOverPlan() override {
      return store::ask(f.context(), store::kDoneOverPlanQuestion, screen::Buttons::YesNo,
                        store::title::confirm) == screen::vbYes;
    }
    void writeMark(Mark mark) override { f.writeMonthMark(row, m, mark, store::calendarMarkText(mark)); }
    void selectOption(store::MarkOption o) override {
      if (o == store::MarkOption::Done) f.selectDoneMark();
      if (o == store::MarkOption::Plan) f.selectPlanMark();
    }
    // The plan step: a fill from this month when the row has a cycle, else the request for one.
    void planFrom(Mark first) override {
      if (platform::val(f.state().ledgerRecord.calendarCycleMonths(row)) != 0)
        f.fillPlanByCycle(first);
      else
        f.requireCycle();
    }
    void markEdited() override { f.state().modifiedFlag = 1; }
  } steps(*this, row, m);

  const store::MarkOption options[] = {store::MarkOption::Plan,          store::MarkOption::Done,
                                       store::MarkOption::Unplanned,     store::MarkOption::Cancel,
                                       store::MarkOption::UnplannedDone, store::MarkOption::Postponed};
  const screen::OptionButton* buttons[] = {&Option1, &Option2, &Option3, &Option4, &Option5, &Option6};
  for (int k = 0; k < 6; ++k)
    if (buttons[k]->value()) return store::applyMonthClick(options[k], before, steps);
}

void LedgerScreen::fillPlanByCycle(Mark first) {
  store::ProgramState& s = state();
  if (store::ask(context(), store::kPlanFillQuestion, screen::Buttons::YesNo, store::title::confirm) !=
      screen::vbYes)
    return;
  const int row = f1Grid1.row();
  const int c0 = f1Grid1.col();
  if (row < 1 || row > kPlannedRows || c0 < kFirstMonthColumn || c0 > kLastMonthColumn) return;
  f1Grid1.redraw = false;
  const int lastMarked =
      store::fillPlansByCycle(s.ledgerRecord, row, c0 - 4,
                              static_cast<int>(planStep(s.ledgerRecord.calendarCycleMonths(row))), first);
  for (int m = c0 - 4; m <= store::LedgerRecord::kCalendarMonths; ++m)
    f1Grid1.setTextMatrix(row, m + 4, store::calendarMarkText(s.ledgerRecord.calendarMark(row, m)));
  if (lastMarked > 0) f1Grid1.setCol(lastMarked + 4);
  f1Grid1.redraw = true;
  s.modifiedFlag = 1;
}

void LedgerScreen::requireCycle() {
  store::ask(context(), store::kCycleMissing, screen::Buttons::OK, store::title::confirm);
  const int row = f1Grid1.row();
  const int col = f1Grid1.col();
  if (row >= 1 && row <= kPlannedRows && col >= kFirstMonthColumn && col <= kLastMonthColumn)
    writeMonthMark(row, col - 4, Mark::None, "");
  f1Grid1.setCol(kCycleColumn);
}

void LedgerScreen::Text1_KeyPress(int& keyAscii) {
  store::ProgramState& s = state();
  if (s.callerMode == editCode::typedRow) {
    f1Grid1.focusRect = 0;
    for (screen::Grid* g : {&f1Grid3, &f1grid2, &f1grid4}) g->focusRect = 2;
    s.clickedRow = f1Grid1.row();
    s.clickedCol = f1Grid1.col();
    const int row = s.clickedRow;
    if (keyAscii == kEnter && s.clickedCol == 1 && row >= 1 && row <= kPlannedRows) {
      if (!storeCalendarContent()) return;
      const int next = row == kPlannedRows ? 1 : row + 1;
      f1Grid1.setRow(next);
      placeCalendarEditBox();
      Text1.setText(f1Grid1.textMatrix(next, 1));
      s.clickedRow = next;
      f1Grid1.setText(s.ledgerRecord.calendarContent(next));
    }
  }
  s.keyWord = store::trimBlanks(Text1.text());
  Text1.setSelStart(screen::charCount(s.keyWord));
  Picture1.visible = false;
}

bool LedgerScreen::storeCalendarContent() {
  store::ProgramState& s = state();
  const int row = f1Grid1.row();
  if (s.callerMode != editCode::typedRow || f1Grid1.col() != 1 || row < 1 || row > kPlannedRows) return false;
  const std::string refusal = store::typedTextRefusal(Text1.text(), store::LedgerRecord::kContentWidth);
  if (!refusal.empty()) {
    store::ask(context(), refusal, screen::Buttons::OK, store::title::confirm);
    return false;
  }
  s.ledgerRecord.setCalendarContent(row, Text1.text());
  s.modifiedFlag = 1;
  f1Grid1.setText(s.ledgerRecord.calendarContent(row));
  return true;
}

void LedgerScreen::Picture36_Click() {
  if (f1Grid1.row() != 0) {
    store::msgCalendarShrinkHelp(context());
    return;
  }
  shrinkMonthsTo(f1Grid1.col());
}

// By keys, on the column of the calendar's current cell: no key reaches its heading row.
void LedgerScreen::shrinkMonthsTo(int col) {
  if (col < kFirstMonthColumn) return;
  f1Grid1.redraw = false;
  for (int c = kFirstMonthColumn; c <= col && c < f1Grid1.cols(); ++c) f1Grid1.setColWidth(c, 0);
  f1Grid1.redraw = true;
}

void LedgerScreen::Picture37_Click() {
  f1Grid1.redraw = false;
  for (int c = kCycleColumn; c <= kLastMonthColumn && c < f1Grid1.cols(); ++c)
    f1Grid1.setColWidth(c, kRestoredWidth);
  f1Grid1.redraw = true;
}

}  // namespace ledger
