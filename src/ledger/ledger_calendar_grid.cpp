// The calendar grid f1Grid1: painted from the buffer's inspection calendar with the rows'
// inspection-sheet indicators; its wide and normal layout, the cycle panel, the row delete and
// the clear-all. The buttons here change the buffer and the grid only; registering writes them.
#include <string>

#include "ledger/ledger_screen.h"
#include "ledger/ledger_texts.h"
#include "platform/datetime.h"
#include "platform/numbers.h"
#include "store/ledger_calendar.h"
#include "store/messages.h"
#include "store/settings_entries.h"
#include "store/shared_messages.h"
#include "store/text_routines.h"
#include "store/workbook_paths.h"

namespace ledger {

namespace sh = store::shared;

namespace {

constexpr int kFirstMonthColumn = 5;

struct CalendarLayout {
  int panelLeft, panelWidth, arrowsLeft, optionsLeft, gridWidthWithSheets, gridWidthWithoutSheets;
};
constexpr CalendarLayout kNormal{6240, 12355, 10800, 5080, 11605, 12100};
constexpr CalendarLayout kWide{300, 18300, 16500, 10000, 17500, 18000};
constexpr int kPanelTop = 5640, kPanelHeight = 4215, kBarTop = 3300;

}  // namespace

void LedgerScreen::fillCalendarGridForm1() {
  store::ProgramState& s = state();
  const store::LedgerRecord& r = s.ledgerRecord;
  f1Grid1.redraw = false;
  s.operatingRateText = r.field(store::ledgerField::machineNo);
  f1Grid1.focusRect = 2;
  f1Grid1.setRow(0);
  f1Grid1.setCol(0);
  Label11.caption = store::trimBlanks(s.sharedSettings[sh::calendarStartYearMonth]);
  for (screen::Label* l : {&Label30, &Label31, &Label32, &Label33, &Label34})
    l->backColor = colour::recommended;
  for (int row = 1; row <= 6; ++row) {
    f1Grid1.setTextMatrix(row, 1, r.calendarContent(row));
    f1Grid1.setTextMatrix(row, 2, r.calendarWorkItem(row));
    f1Grid1.setTextMatrix(row, 3, platform::amountFieldText(r.calendarBudget(row)));
    f1Grid1.setTextMatrix(row, 4, r.calendarCycleMonths(row));
    s.resultText = r.calendarContent(row);
    s.keyWord = r.calendarWorkItem(row);
    s.failureCountText.clear();
    for (int f = store::ledgerField::factoryName; f <= store::ledgerField::machineName; ++f)
      s.failureCountText += (f == store::ledgerField::factoryName ? "" : " ") + r.field(f);
    if (!s.keyWord.empty()) markInspectionSheetLabel(row);
    for (int m = 1; m <= s.calendarMonths && m <= store::LedgerRecord::kCalendarMonths; ++m)
      f1Grid1.setTextMatrix(row, m + 4, store::calendarMarkText(r.calendarMark(row, m)));
  }
  f1Grid1.setRow(0);
  f1Grid1.setCol(0);
  f1Grid1.focusRect = 2;
  f1grid2.focusRect = 2;
  f1Grid3.focusRect = 0;
  f1Grid1.redraw = true;
}

void LedgerScreen::markInspectionSheetLabel(int row) {
  screen::Label* labels[] = {&Label30, &Label31, &Label32, &Label33, &Label34};
  const bool exists = store::findInspectionSheet(state(), row);
  if (row >= 1 && row <= 5) labels[row - 1]->backColor = exists ? colour::sheetPresent : colour::recommended;
}

void LedgerScreen::deleteCalendarRow() {
  store::ProgramState& s = state();
  f1Grid1.redraw = false;
  f1Grid1.setRow(s.clickedRow);
  store::blankCalendarRow(s.ledgerRecord, s.clickedRow);
  for (int c = 1; c <= 5; ++c) f1Grid1.setTextMatrix(s.clickedRow, c, "");
  for (int m = 1; m <= s.calendarMonths && m + 4 < f1Grid1.cols(); ++m)
    f1Grid1.setTextMatrix(s.clickedRow, m + 4, "");
  f1Grid1.redraw = true;
}

void LedgerScreen::applyCalendarLayout(bool wide) {
  const CalendarLayout& l = wide ? kWide : kNormal;
  Picture7.move(l.panelLeft, kPanelTop, l.panelWidth, kPanelHeight);
  Picture11.move(l.arrowsLeft, kBarTop);
  Picture9.move(l.optionsLeft, kBarTop);
  f1Grid1.width = state().sharedSettings.isOn(sh::inspectionSheetOutput) ? l.gridWidthWithSheets
                                                                         : l.gridWidthWithoutSheets;
}

void LedgerScreen::karendershoot() {
  Command11.visible = false;
  Command8.visible = true;
  Picture1.visible = false;
  Picture9.visible = true;
  applyCalendarLayout(false);
}

void LedgerScreen::Command8_Click() {
  Label9.backColor = colour::marker;
  for (screen::Grid* g : {&f1grid2, &f1Grid3, &f1Grid1}) g->focusRect = 2;
  Picture1.visible = false;
  Picture8.visible = false;
  Picture7.visible = true;
  Picture9.visible = true;
  for (screen::TextBox* t : {&Text2, &Text1, &Text4}) t->visible = false;
  applyCalendarLayout(true);
  Command11.visible = true;
  Command8.visible = false;
  fillCalendarGridForm1();
}

void LedgerScreen::Command11_Click() {
  karendershoot();
}

void LedgerScreen::Command14_Click() {
  // Only a whole number of months 1..240 is a cycle: an empty, zero, negative or text cycle would
  // later make the plan fill loop or divide by it.
  store::ProgramState& s = state();
  const std::optional<int> months = store::parseCalendarCycle(Combo3.text());
  if (!months || s.clickedRow < 1 || s.clickedRow > 6) {
    store::ask(context(), store::msg::lines({text::badCycle1, text::badCycle2}), screen::Buttons::OK,
               store::title::confirm);
    return;
  }
  const std::string cycle = std::to_string(*months);
  s.ledgerRecord.setCalendarCycleMonths(s.clickedRow, cycle);
  f1Grid1.setTextMatrix(s.clickedRow, 4, s.ledgerRecord.calendarCycleMonths(s.clickedRow));
  s.modifiedFlag = 1;
  Picture8.visible = false;
  f1Grid1.focusRect = 0;
}

void LedgerScreen::Command15_Click() {
  Picture8.visible = false;
}

void LedgerScreen::Command16_Click() {
  store::ProgramState& s = state();
  s.clickedRow = f1Grid1.row();
  Text1.visible = false;
  if (s.clickedRow == 0) {
    store::msgCalendarRowNotSet(context());
    return;
  }
  deleteCalendarRow();
  fillCalendarGridForm1();
  s.modifiedFlag = 1;
}

void LedgerScreen::Command17_Click() {
  store::ProgramState& s = state();
  Text1.visible = false;
  if (store::ask(context(), text::clearCalendarQuestion, screen::Buttons::YesNo, store::title::confirm) !=
      screen::vbYes)
    return;
  store::clearLedgerCalendar(s.ledgerRecord);
  fillCalendarGridForm1();
  s.modifiedFlag = 1;
}

}  // namespace ledger
