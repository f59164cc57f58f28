// The date panel (Picture10): decide, clear and close for every date and year-month it serves.
// The code in callerMode, left by the opener, names the grid; the grid's current row names the
// field. A choice is stored only when it is a whole, real date, so the readers of these fields
// always find "yyyy/mm/dd" or "yyyy/mm".
#include "history/date_time_entry.h"
#include "history/history_entry_screen.h"
#include "store/history_record.h"
#include "store/messages.h"

namespace history {

namespace hf = store::historyField;

namespace {
constexpr int kExtraItemRow = 16;  // SF5Grid3 row of extra item 1 (field 67)

// SF5Grid2 row r shows field 31 (jobType) + r.
bool isYearMonthRow(int row) {
  return row == 10 || row == 12;  // manufacture and installation, fields 41 and 43
}
}  // namespace

std::optional<std::string> HistoryEntryScreen::acceptPanelDate(bool withDay) {
  const DateChoice c = checkDateChoice(Combo1.text(), Combo2.text(), Combo3.text(), withDay);
  if (c.verdict == DateChoice::Verdict::accepted) return c.value;
  store::ask(context(), c.message, screen::Buttons::OK, store::title::historyCheck);
  return std::nullopt;
}

void HistoryEntryScreen::storeDateFromPanel(screen::Grid& grid, int firstField) {
  store::ProgramState& s = state();
  const int row = grid.row();
  s.clickedRow = row;
  if (row != 0 && row != 2) return;
  const std::optional<std::string> value = acceptPanelDate(true);
  if (!value) return;
  s.historyEntry[firstField + row] = *value;
  grid.setTextMatrix(row, 1, *value);
  grid.setRow(row + 1);  // on to the time of the same date
  grid.focusRect = 0;
  Picture10.visible = false;
  s.modifiedFlag = 1;
}

void HistoryEntryScreen::setOccurrenceDateFromPanel() {
  storeDateFromPanel(sf5grid4, hf::occurrenceDate);
}

void HistoryEntryScreen::setWorkDateFromPanel() {
  storeDateFromPanel(MSFlexGrid1, hf::workStartDate);
}

void HistoryEntryScreen::Command9_Click() {
  store::ProgramState& s = state();
  switch (s.callerMode) {
    case editCode::occurrence:
      setOccurrenceDateFromPanel();
      return;
    case editCode::work:
      setWorkDateFromPanel();
      return;
    case editCode::equipmentYearMonth: {
      s.clickedRow = SF5Grid2.row();
      if (isYearMonthRow(s.clickedRow)) {
        const std::optional<std::string> value = acceptPanelDate(false);
        if (!value) return;
        s.historyEntry[hf::jobType + s.clickedRow] = *value;
        SF5Grid2.setTextMatrix(s.clickedRow, 1, *value);
        s.modifiedFlag = 1;
      }
      Picture10.visible = false;
      return;
    }
    case editCode::extraItemYearMonth: {
      s.clickedRow = SF5Grid3.row();
      const std::optional<std::string> value = acceptPanelDate(false);
      if (!value) return;
      s.historyEntry[hf::extraItem1] = *value;
      if (SF5Grid3.rows() > kExtraItemRow) SF5Grid3.setTextMatrix(kExtraItemRow, 1, *value);
      s.modifiedFlag = 1;
      Picture10.visible = false;
      return;
    }
    default:
      return;
  }
}

void HistoryEntryScreen::Command64_Click() {
  store::ProgramState& s = state();
  // The dates of the two date-time grids are not cleared here; their own clear buttons do it.
  if (s.callerMode == editCode::extraItemYearMonth && SF5Grid3.row() == kExtraItemRow) {
    s.historyEntry[hf::extraItem1].clear();
    SF5Grid3.setTextMatrix(kExtraItemRow, 1, "");
    s.modifiedFlag = 1;
  } else if (s.callerMode == editCode::equipmentYearMonth && isYearMonthRow(SF5Grid2.row())) {
    s.historyEntry[hf::jobType + SF5Grid2.row()].clear();
    SF5Grid2.setTextMatrix(SF5Grid2.row(), 1, "");
    s.modifiedFlag = 1;
  }
}

void HistoryEntryScreen::Command8_Click() {
  Picture10.visible = false;
}

}  // namespace history
