// The time panel (Picture9): decide, clear and close for every clock time and duration it serves,
// with the computations that follow an entered time (stop minutes, elapsed time, losses, work
// minutes, labour cost) and their questions. Every value stored into the entry marks it as edited,
// also when a computation then fails or the user declines a question, so leaving the page still
// asks about the unsaved entry.
#include <optional>

#include "history/date_time_entry.h"
#include "history/history_entry_screen.h"
#include "history/history_texts.h"
#include "platform/numbers.h"
#include "store/history_record.h"
#include "store/messages.h"
#include "store/settings_entries.h"
#include "store/text_routines.h"
#include "store/time_computations.h"

namespace history {

namespace hf = store::historyField;

namespace {
constexpr int kOccurrenceCode = 56;
constexpr int kWorkCode = 53;
constexpr int kStopTimeCode = 59;
constexpr int kWorkTimeCode = 63;
constexpr int kHoursRow7Code = 66;  // the user-special hour rows of the work grid
constexpr int kHoursRow8Code = 65;
constexpr int kHoursRow10Code = 67;
constexpr int kStopTimeRow = 9;  // SF5Grid3 row of field 16
constexpr int kWorkTimeRow = 2;  // sf5Grid7 row of field 52

// The cell and field a directly entered duration goes to.
struct DurationCell {
  screen::Grid& grid;
  int row, field;
};
std::optional<DurationCell> durationCell(HistoryEntryScreen& f, int code) {
  switch (code) {
    case kStopTimeCode:
      return DurationCell{f.SF5Grid3, kStopTimeRow, hf::stopTime};
    case kWorkTimeCode:
      return DurationCell{f.sf5Grid7, kWorkTimeRow, hf::workTime};
    case kHoursRow7Code:
      return DurationCell{f.SF5Grid3, 7, hf::causeSoft};
    case kHoursRow8Code:
      return DurationCell{f.SF5Grid3, 8, hf::countermeasure};
    case kHoursRow10Code:
      return DurationCell{f.SF5Grid3, 10, hf::personInCharge};
    default:
      return std::nullopt;
  }
}

// A loss rate as the ledger gives it, thousands separators allowed ("1,500").
double rateOf(std::string_view text) {
  std::string digits;
  for (char c : text)
    if (c != ',') digits += c;
  return platform::val(digits);
}

bool anyEmpty(const store::HistoryEntry& e, int firstField) {
  for (int k = firstField; k < firstField + 4; ++k)
    if (store::cutAtNulAndTrim(e[k]).empty()) return true;
  return false;
}
}  // namespace

void HistoryEntryScreen::offerLossCalculation(bool onlyWithRates) {
  store::ProgramState& s = state();
  const store::HistoryEntry& e = s.historyEntry;
  if (s.sharedSettings.number(store::shared::userSpecialRegistration) != 0) return;
  if (onlyWithRates && rateOf(e[hf::opportunityLossPerHour]) == 0 && rateOf(e[hf::actualLossPerHour]) == 0)
    return;
  if (store::ask(context(), datetimeText::lossQuestion, screen::Buttons::YesNo, store::title::confirm) !=
      screen::vbYes)
    return;
  store::calcLossAmounts(context(), MSFlexGrid2);
  MSFlexGrid2.setRow(2);
  MSFlexGrid2.setCol(1);
  SF5Grid2.setRow(15);
  SF5Grid2.setCol(1);
  s.modifiedFlag = 1;
}

void HistoryEntryScreen::decideOccurrenceTime() {
  store::ProgramState& s = state();
  store::HistoryEntry& e = s.historyEntry;
  const int row = sf5grid4.row();
  s.clickedRow = row;
  if (row != 1 && row != 3) return;
  e[hf::occurrenceDate + row] =
      store::cutAtNulAndTrim(Combo4.text()) + ":" + store::cutAtNulAndTrim(Combo5.text());
  sf5grid4.setTextMatrix(row, 1, store::cutAtNulAndTrim(e[hf::occurrenceDate + row]));
  s.modifiedFlag = 1;
  store::calcStopMinutes(context(), MSFlexGrid2);
  if (anyEmpty(e, hf::occurrenceDate)) return;
  s.timeValue = 0;
  store::calcStopMinutes(context(), MSFlexGrid2);
  if (s.timeValue != 0) {
    SF5Grid3.setRow(kStopTimeRow);
    SF5Grid3.setCol(1);
    store::ask(context(), datetimeText::elapsedNotComputable, screen::Buttons::OK, store::title::confirm);
    return;
  }
  const bool stopTimeEntered = !store::cutAtNulAndTrim(e[hf::stopTime]).empty();
  if (stopTimeEntered && store::ask(context(), datetimeText::takeElapsedAsStopTime, screen::Buttons::YesNo,
                                    store::title::confirm) != screen::vbYes) {
    offerLossCalculation(false);
    return;
  }
  e[hf::stopTime] = e[hf::elapsedTime];
  SF5Grid3.setTextMatrix(kStopTimeRow, 1, e[hf::stopTime]);
  if (stopTimeEntered)
    e[hf::stopMinutes] =
        platform::numberText(store::checkTimeSpan(context(), store::cutAtNulAndTrim(e[hf::stopTime])));
  offerLossCalculation(true);
}

void HistoryEntryScreen::decideWorkTime() {
  store::ProgramState& s = state();
  store::HistoryEntry& e = s.historyEntry;
  const int row = MSFlexGrid1.row();
  s.clickedRow = row;
  // Only the time rows take a time: a date row keeps its date.
  if (row != 1 && row != 3) return;
  e[hf::workStartDate + row] =
      store::cutAtNulAndTrim(Combo4.text()) + ":" + store::cutAtNulAndTrim(Combo5.text());
  MSFlexGrid1.setTextMatrix(row, 1, e[hf::workStartDate + row]);
  s.modifiedFlag = 1;
  if (anyEmpty(e, hf::workStartDate)) return;
  if (!store::cutAtNulAndTrim(e[hf::workTime]).empty() &&
      store::ask(context(), datetimeText::workTimeExists, screen::Buttons::YesNo, store::title::confirm) !=
          screen::vbYes)
    return;
  s.timeValue = 0;
  store::calcWorkMinutes(context(), sf5Grid7);
  if (s.timeValue == 0) {
    store::calcLabourCost(context(), sf5Grid7);
  } else {
    // The work time and cost were emptied: the cells must not go on showing the old ones.
    sf5Grid7.setTextMatrix(kWorkTimeRow, 1, "");
    sf5Grid7.setTextMatrix(3, 1, "");
    store::ask(context(), datetimeText::workTimeNotComputable, screen::Buttons::OK, store::title::confirm);
  }
  sf5Grid7.setRow(kWorkTimeRow);
  sf5Grid7.setCol(1);
}

void HistoryEntryScreen::decideDuration(int code) {
  store::ProgramState& s = state();
  store::HistoryEntry& e = s.historyEntry;
  const std::optional<DurationCell> cell = durationCell(*this, code);
  if (!cell) return;
  cell->grid.setRow(cell->row);
  if (platform::val(Combo4.text()) == 24 && platform::val(Combo5.text()) >= 1) {
    e[cell->field].clear();
  } else {
    e[cell->field] = store::cutAtNulAndTrim(Combo4.text() + ":" + Combo5.text());
  }
  cell->grid.setTextMatrix(cell->row, 1, e[cell->field]);
  cell->grid.setCol(1);
  cell->grid.setCellBackColor(colour::recommended);
  if (code == kWorkTimeCode) store::calcLabourCost(context(), sf5Grid7);
  if (code == kHoursRow10Code) {
    Picture31.visible = false;
    Label12.caption = std::string(datetimeText::timeInputAfterHours);
  }
  s.modifiedFlag = 1;
}

void HistoryEntryScreen::Command13_Click() {
  store::ProgramState& s = state();
  Picture9.visible = false;
  switch (s.callerMode) {
    case kOccurrenceCode:
      decideOccurrenceTime();
      return;
    case kWorkCode:
      decideWorkTime();
      return;
    case kStopTimeCode: {
      store::HistoryEntry& e = s.historyEntry;
      e[hf::stopTime] = store::cutAtNulAndTrim(Combo4.text() + ":" + Combo5.text());
      SF5Grid3.setTextMatrix(kStopTimeRow, 1, e[hf::stopTime]);
      e[hf::stopMinutes] = platform::numberText(store::checkTimeSpan(context(), e[hf::stopTime]));
      s.modifiedFlag = 1;
      offerLossCalculation(true);
      return;
    }
    default:
      decideDuration(s.callerMode);
      return;
  }
}

void HistoryEntryScreen::Command80_Click() {
  store::ProgramState& s = state();
  // Only the durations are cleared; the clock times of the two date-time grids have no cell here.
  if (const std::optional<DurationCell> cell = durationCell(*this, s.callerMode)) {
    s.historyEntry[cell->field].clear();
    cell->grid.setTextMatrix(cell->row, 1, "");
    s.modifiedFlag = 1;
    // Without a work time there is no labour cost to show either.
    if (s.callerMode == kWorkTimeCode) store::calcLabourCost(context(), sf5Grid7);
  }
  Picture9.visible = false;
}

void HistoryEntryScreen::Command10_Click() {
  Picture9.visible = false;
}

}  // namespace history
