// The two date-time grids of the history entry screen, occurrence and completion (sf5grid4) and
// work start and end (MSFlexGrid1): a click opens the date or the time panel preset from the
// stored value, a related field or the clock, and leaves in callerMode the code the panels'
// buttons act on. Also the fillers of the panels' combos, which other grids' openers use too.
#include "history/date_time_entry.h"
#include "history/history_entry_screen.h"
#include "history/history_texts.h"
#include "store/history_record.h"
#include "store/messages.h"
#include "store/text_routines.h"

namespace history {

namespace hf = store::historyField;

namespace {
constexpr int kClockHourTop = 23;
// Far more than any duration the panel takes; keeps a wrong top from filling the combo for ever.
constexpr int kHourTopLimit = 9999;
}  // namespace

void HistoryEntryScreen::rirekijikan(int hourTop) {
  Combo4.clear();
  for (int j = 0; j <= std::min(hourTop, kHourTopLimit); ++j) Combo4.addItem(twoDigitText(j));
}

void HistoryEntryScreen::rirekousu(int top) {
  Combo8.clear();
  for (int j = 0; j <= std::min(top, kHourTopLimit); ++j) Combo8.addItem(std::to_string(j));
}

void HistoryEntryScreen::fillYearComboAroundToday() {
  store::ProgramState& s = state();
  const int year = app_.clock().now().year;
  s.timeTo = std::to_string(year);
  s.timeFrom = std::to_string(year - 10);
  Combo1.clear();
  nenseltuei();
  Combo1.setText(s.timeTo);
}

void HistoryEntryScreen::presetDateCombos(std::string_view stored) {
  const std::optional<DateParts> d = splitDateText(store::cutAtNulAndTrim(stored));
  // A text that is not a date leaves every part to be chosen, which decide then insists on.
  Combo1.setText(d ? d->year : "");
  Combo2.setText(d ? d->month : "");
  Combo3.setText(d ? d->day : "");
}

void HistoryEntryScreen::presetTimeCombos(std::string_view stored) {
  const std::optional<ClockParts> t = splitTimeText(store::cutAtNulAndTrim(stored));
  Combo4.setText(t ? t->hours : "00");
  Combo5.setText(t ? t->minutes : "00");
}

void HistoryEntryScreen::openClockTimePanel(int top, int timeField, int fallbackField) {
  const store::HistoryEntry& e = state().historyEntry;
  rirekijikan(kClockHourTop);
  Picture9.move(8560, top);
  Picture9.visible = true;
  const platform::DateTime now = app_.clock().now();
  Combo4.setText(twoDigitText(now.hour));
  Combo5.setText(twoDigitText(now.minute));
  // An end time starts from its start time, which is usually close.
  if (!store::cutAtNulAndTrim(e[timeField]).empty())
    presetTimeCombos(e[timeField]);
  else if (fallbackField != 0 && !store::cutAtNulAndTrim(e[fallbackField]).empty())
    presetTimeCombos(e[fallbackField]);
}

void HistoryEntryScreen::openDatePanel(int top, int dateField, int fallbackField) {
  const store::HistoryEntry& e = state().historyEntry;
  Picture10.move(8500, top);
  fillYearComboAroundToday();
  Picture10.visible = true;
  Combo3.visible = true;
  Label16.visible = true;
  if (!store::cutAtNulAndTrim(e[dateField]).empty())
    presetDateCombos(e[dateField]);
  else if (fallbackField != 0)
    presetDateCombos(e[fallbackField]);
  // Otherwise month and day stay as the panel's last use left them.
}

void HistoryEntryScreen::sf5grid4_Click() {
  store::ProgramState& s = state();
  resetHistoryScreen();
  sf5grid4.focusRect = 0;
  Command80.visible = false;
  sf5grid4.setCol(1);
  s.clickedCol = sf5grid4.col();
  s.clickedRow = sf5grid4.row();
  s.callerMode = editCode::occurrence;
  const int row = s.clickedRow;
  if (row == 1 || row == 3)
    openClockTimePanel(3320, hf::occurrenceDate + row, row == 3 ? hf::occurrenceTime : 0);
  if (row == 0 || row == 2) openDatePanel(3000, hf::occurrenceDate + row, row == 2 ? hf::occurrenceDate : 0);
}

void HistoryEntryScreen::MSFlexGrid1_Click() {
  store::ProgramState& s = state();
  s.workArray[4] = store::cutAtNulAndTrim(s.historyEntry[hf::workItem]);
  Command80.visible = false;
  resetHistoryScreen();
  s.clickedCol = MSFlexGrid1.col();
  s.clickedRow = MSFlexGrid1.row();
  if (s.workArray[4] == text::shortStop) {
    // A short stop's work time is the total over its stops, typed straight into its cell.
    sf5Grid7.setRow(2);
    sf5Grid7.setCol(1);
    sf5Grid7.focusRect = 0;
    store::ask(context(), datetimeText::shortStopWorkTime, screen::Buttons::OK, store::title::historyCheck);
    return;
  }
  MSFlexGrid1.focusRect = 0;
  Combo3.visible = true;
  Label16.visible = true;
  s.callerMode = editCode::work;
  MSFlexGrid1.setCol(1);
  const int row = s.clickedRow;
  if (row == 1 || row == 3)
    openClockTimePanel(4320, hf::workStartDate + row, row == 3 ? hf::workStartTime : 0);
  if (row == 0 || row == 2) openDatePanel(4500, hf::workStartDate + row, row == 2 ? hf::workStartDate : 0);
}

}  // namespace history
