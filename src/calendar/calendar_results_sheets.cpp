// The inspection-sheet labels beside the planned rows, the narrowing and restoring of the month
// columns, the panel close and the calendar help of the calendar results window.
#include "calendar/calendar_results_screen.h"
#include "calendar/calendar_results_texts.h"
#include "store/messages.h"
#include "store/shared_messages.h"

namespace calendar {

namespace {

constexpr int kFirstMonthColumn = 5;
constexpr int kCycleColumn = 4;
constexpr int kRestoredWidth = 1100;
constexpr screen::Color kSheetAbsent = 0xF5F0FF;
constexpr screen::Color kSheetPresent = 0xC1B6FF;

}  // namespace

void CalendarResultsScreen::sheetLabelClick(int row) {
  state().inspectionSheetNo = row;
  showInspectionSheetSwitch();
}

void CalendarResultsScreen::showInspectionSheetSwitch() {
  store::ProgramState& s = state();
  screen::Label* label = sheetLabel(s.inspectionSheetNo);
  if (!label) return;
  label->backColor = kSheetPresent;
  store::ask(context(), store::msg::lines({text::sheetLabelNote1, text::sheetLabelNote2}),
             screen::Buttons::OK, store::title::confirm);
  // Light again whether the workbook exists or not; the next fill tints it by existence.
  label->backColor = kSheetAbsent;
  s.callerMode = editCode::inspectionSheet;
  app_.screens().show(store::window::outputInfo);
}

void CalendarResultsScreen::Picture10_Click() {
  store::ProgramState& s = state();
  if (f3Grid1.row() != 0) {
    store::msgCalendarShrinkHelp(context());
    return;
  }
  const int col = f3Grid1.col();
  if (col < kFirstMonthColumn) return;
  s.pageTop = col;
  f3Grid1.redraw = false;
  for (int c = kFirstMonthColumn; c <= col && c < f3Grid1.cols(); ++c) f3Grid1.setColWidth(c, 0);
  f3Grid1.redraw = true;
}

void CalendarResultsScreen::Picture3_Click() {
  state().pageTop = 0;
  f3Grid1.redraw = false;
  for (int c = kCycleColumn; c < f3Grid1.cols(); ++c) f3Grid1.setColWidth(c, kRestoredWidth);
  f3Grid1.redraw = true;
}

void CalendarResultsScreen::Picture7_Click() {
  Picture1.visible = false;
  Picture8.visible = false;
}

void CalendarResultsScreen::Command1_Click() {
  store::showCalendarHelp(context());
}

}  // namespace calendar
