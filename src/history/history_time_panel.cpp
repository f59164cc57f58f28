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
constexpr int kStopTimeRow = 9;  // SF5Grid3 row of field 16
constexpr int kWorkTimeRow = 2;  // sf5Grid7 row of field 52

// The cell and field a directly entered duration goes to.
struct DurationCell {
  screen::Grid& grid;
  int row, field;
};
std::optional<DurationCell> durationCell(HistoryEntryScreen& f, int code) {
  switch (code) {
    case editCode::stopTime:
      return DurationCell{f.SF5Grid3, kStopTimeRow, hf::stopTime};
    case editCode::workTime:
      return DurationCell{f.sf5Grid7, kWorkTimeRow, hf::workTime};
    case editCode::hoursRow7:
      return DurationCell{f.SF5Grid3, 7, hf::causeSoft};
    case editCode::hoursRow8:
      return DurationCell{f.SF5Grid3, 8, hf::countermeasure};
    case editCode::hoursRow10:
      return DurationCell{f.SF5Grid3, 10, hf::personInCharge};
    default:
      return std::nullopt;
  }
}

// A clock time keeps each part trimmed; a duration is trimmed as a whole.
std::string clockTimeFromPanel(const HistoryEntryScreen& f) {
  return store::cutAtNulAndTrim(f.Combo4.text()) + ":" + store::cutAtNulAndTrim(f.Combo5.text());
}
std::string durationFromPanel(const HistoryEntryScreen& f) {
  return store::cutAtNulAndTrim(f.Combo4.text() + ":" + f.Combo5.text());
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
  if (onlyWithRates && store::rateValue(e[hf::opportunityLossPerHour]) == 0 &&
      store::rateValue(e[hf::actualLossPerHour]) == 0)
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

bool HistoryEntryScreen::storeClockTimeFromPanel(screen::Grid& grid, int firstField) {
  store::ProgramState& s = state();
  const int row = grid.row();
  s.clickedRow = row;
  // Only the time rows take a time: a date row keeps its date.
  if (row != 1 && row != 3) return false;
  s.historyEntry[firstField + row] = clockTimeFromPanel(*this);
  grid.setTextMatrix(row, 1, s.historyEntry[firstField + row]);
  s.modifiedFlag = 1;
  return true;
}

void HistoryEntryScreen::decideOccurrenceTime() {
  store::ProgramState& s = state();
  store::HistoryEntry& e = s.historyEntry;
  if (!storeClockTimeFromPanel(sf5grid4, hf::occurrenceDate)) return;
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
  if (!storeClockTimeFromPanel(MSFlexGrid1, hf::workStartDate)) return;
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
    e[cell->field] = durationFromPanel(*this);
  }
  cell->grid.setTextMatrix(cell->row, 1, e[cell->field]);
  cell->grid.setCol(1);
  cell->grid.setCellBackColor(colour::recommended);
  if (code == editCode::workTime) store::calcLabourCost(context(), sf5Grid7);
  if (code == editCode::hoursRow10) {
    Picture31.visible = false;
    Label12.caption = std::string(datetimeText::timeInputAfterHours);
  }
  s.modifiedFlag = 1;
}

void HistoryEntryScreen::Command13_Click() {
  store::ProgramState& s = state();
  // The combos take typing too: only hours and minutes that read as a time are stored.
  const auto parts =
      splitTimeText(store::cutAtNulAndTrim(Combo4.text()) + ":" + store::cutAtNulAndTrim(Combo5.text()));
  if (!parts) {
    store::ask(context(), datetimeText::timeIncomplete, screen::Buttons::OK, store::title::historyCheck);
    return;
  }
  // A clock time is an hour of the day: a typed 25 (or "1623") is no time and nothing is stored.
  constexpr int kLastHour = 23;
  const bool clockTime = s.callerMode == editCode::occurrence || s.callerMode == editCode::work;
  if (clockTime && platform::val(parts->hours) > kLastHour) {
    store::ask(context(), datetimeText::timeOutOfRange(kLastHour), screen::Buttons::OK, store::title::historyCheck);
    return;
  }
  Picture9.visible = false;
  switch (s.callerMode) {
    case editCode::occurrence:
      decideOccurrenceTime();
      return;
    case editCode::work:
      decideWorkTime();
      return;
    case editCode::stopTime: {
      store::HistoryEntry& e = s.historyEntry;
      e[hf::stopTime] = durationFromPanel(*this);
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
    if (s.callerMode == editCode::workTime) store::calcLabourCost(context(), sf5Grid7);
  }
  Picture9.visible = false;
}

void HistoryEntryScreen::Command10_Click() {
  Picture9.visible = false;
}

}  // namespace history
