// The new-page clearing of the history entry screen and the smaller clears that the work-item
// pick and the frame share.
#include <algorithm>
#include <string>

#include "history/history_entry_screen.h"
#include "history/history_texts.h"
#include "platform/datetime.h"
#include "platform/numbers.h"
#include "store/heading_tables.h"
#include "store/history_record.h"
#include "store/setting_numbers.h"
#include "store/settings_entries.h"
#include "store/text_routines.h"

namespace history {

namespace sh = store::shared;
namespace hf = store::historyField;

namespace {

// lastRow is inclusive, and rows the grid does not have are skipped, so callers may name a fixed
// range for grids of different length.
void clearColumn(screen::Grid& g, int col, int firstRow, int lastRow) {
  for (int r = firstRow; r <= lastRow && r < g.rows(); ++r) g.setTextMatrix(r, col, "");
}

}  // namespace

// Turns a bare year into a year-month for display: "2015" in one of the two year-month rows
// becomes "2015/01", while "2015/04", an empty value or another row passes unchanged. Callers put
// the result in the cell only; the entry keeps the bare year.
std::string HistoryEntryScreen::specCellText(int row, const std::string& value) {
  const bool yearMonthRow = row == hf::manufactureYearMonth - store::specFieldBase ||
                            row == hf::installYearMonth - store::specFieldBase;
  const bool yearAlone = value.size() == 4 &&
                         std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
  return yearMonthRow && yearAlone ? value + "/01" : value;
}

// Empties the entry first, then the grids, and only then fills in defaults and colours; defaults
// written earlier would be wiped again by the column clears.
void HistoryEntryScreen::clearHistoryEntry() {
  store::ProgramState& s = state();
  // Both conditions are needed: the switch alone does not prove that rows 16 and 17 exist, and the
  // colouring loop below has no row check of its own.
  const bool extraRows = s.sharedSettings.isOn(sh::extraHistoryListsEnabled) && SF5Grid3.rows() >= 18;
  for (std::string& f : s.historyEntry.field) f.clear();
  std::string head(s.historyRecord.bytes());
  // Zeroes only the first three 60-width texts of the record; the bytes behind them are written
  // back unchanged.
  std::fill(head.begin(), head.begin() + 3 * store::HistoryRecord::kText60Width, '\0');
  s.historyRecord.assign(head);
  s.workCommentText.clear();
  clearMachineNoPartsForm5();
  Label5.caption = std::string(text::pagePrefix) + std::to_string(s.currentHistoryNo);
  Label4.caption = std::to_string(s.historyCount) + std::string(text::countSuffix);
  Label38.caption.clear();
  Command34.backColor = colour::button;

  // Redraw stays off until the last statement, so a return added in between would leave the grids
  // frozen.
  setForm5GridsRedrawOff();
  sf5grid6.setCol(0);
  sf5grid6.setRow(0);
  sf5grid6.setText("");
  sf5grid6.focusRect = 0;
  MSFlexGrid3.setTextMatrix(0, 0, "");
  // Row 15 is open while setSf5Grid3HeightA runs and is collapsed again after its cell has been
  // cleared.
  SF5Grid3.setRowHeight(15, 330);
  setSf5Grid3HeightA();
  clearColumn(SF5grid1, 1, 1, 5);
  clearColumn(SF5Grid2, 1, 0, 15);
  clearColumn(SF5Grid3, 1, 1, extraRows ? 17 : 15);
  SF5Grid3.setRowHeight(15, 0);  // the short-stop row shows only for short stops
  for (screen::Grid* g : {&MSFlexGrid4, &MSFlexGrid5, &MSFlexGrid6}) clearColumn(*g, 0, 0, 2);
  clearColumn(sf5grid4, 1, 0, 3);
  clearColumn(MSFlexGrid1, 1, 0, 3);
  clearColumn(MSFlexGrid2, 1, 0, 2);
  clearColumn(sf5grid5, 1, 0, 5);
  clearColumn(sf5Grid7, 1, 0, 3);
  clearColumn(sf5grid8, 0, 0, 2);

  const std::string year = store::defaultInstallationYear(s.sharedSettings);
  if (!year.empty()) {
    // With ledgerSpecHeadingSet on, row 10 and its field stay empty, and the default year goes
    // only to the installation row.
    if (!s.sharedSettings.isOn(sh::ledgerSpecHeadingSet)) {
      s.historyEntry[hf::manufactureYearMonth] = year;
      SF5Grid2.setTextMatrix(10, 1, specCellText(10, year));
    }
    s.historyEntry[hf::installYearMonth] = year;
    SF5Grid2.setTextMatrix(12, 1, specCellText(12, year));
  }
  // Worker count and labour rate are set in both entry and grid so that the two agree; the entry
  // holds the rate as configured, the cell its formatted form.
  s.historyEntry[hf::workerCount] = "1";
  sf5Grid7.setTextMatrix(0, 1, "1");
  const std::string rate = store::standardLabourRate(s.sharedSettings);
  s.historyEntry[hf::labourRatePerHour] = rate;
  sf5Grid7.setTextMatrix(1, 1, platform::amountFieldText(rate));

  setCellColour(SF5Grid3, 1, 1, colour::required);
  // The plain colour is the base coat. The role and user colours are applied after it and would be
  // lost if this loop ran later.
  for (int r = 2; r <= (extraRows ? 17 : 15); ++r) setCellColour(SF5Grid3, r, 1, colour::plain);
  applyDateTimeRoleColours();
  setCellColour(sf5grid4, 0, 1, colour::required);
  setCellColour(sf5Grid7, 2, 1, colour::required);
  applyUserSpecialColours();

  Text9.setText("");
  clearSameWorkMachineGrid();
  Command34.caption = std::string(text::unfinished);
  Command34.backColor = colour::button;
  Command33.visible = false;
  for (screen::CommandButton* b : {&Command60, &Command19, &Command50, &Command77})
    b->backColor = colour::button;
  setForm5GridsRedrawOn();
}

void HistoryEntryScreen::clearWorkPartAfterWorkItemPick() {
  store::ProgramState& s = state();
  const bool extraRows = s.sharedSettings.isOn(sh::extraHistoryListsEnabled) && SF5Grid3.rows() >= 18;
  setForm5GridsRedrawOff();
  // Row 1 keeps its text, and so does row 17 when the extra rows are in use.
  clearColumn(SF5Grid3, 1, 2, extraRows ? 16 : 15);
  // The detail texts (fields 68..76) stay in the entry and are registered, so they stay shown.
  clearColumn(sf5Grid7, 1, 2, 3);
  clearColumn(MSFlexGrid2, 1, 0, 2);
  clearColumn(sf5grid5, 1, 0, 5);
  clearSameWorkMachineGrid();
  if (s.sharedSettings.number(sh::sameWorkMachineCount) >= 1)
    for (int f = hf::sameWorkMachineNo1; f <= hf::sameWorkMachineNo10; ++f) s.historyEntry[f] = " ";
  clearColumn(sf5grid8, 0, 0, 2);
  SF5Grid3.focusRect = 0;
  SF5Grid3.setCol(1);
  SF5Grid3.setRow(1);
  setForm5GridsRedrawOn();
  // These fields get one blank, not an empty string, so a test for emptiness has to trim first. A
  // field also listed in the next loop ends up empty, because that loop runs second.
  for (int f = hf::workKind; f <= hf::shortStops; ++f) s.historyEntry[f] = " ";
  for (int f : {47, 48, 49, 51, 52, 53, 54, 56, 57, 58, 59, 60, 62, 63, 64, 65, 67})
    s.historyEntry[f].clear();
}

// Changes the entry only and leaves the grids as they are. It shares no field with
// clearWorkTimeFields, so the two can run in either order.
void HistoryEntryScreen::clearOccurrenceAndAnalysisFields() {
  store::HistoryEntry& e = state().historyEntry;
  for (int f : {1, 27, 28, 29, 30, 51, 53, 60, 65}) e[f].clear();
  // Two blanks here, whereas clearWorkPartAfterWorkItemPick empties the same six fields.
  for (int f : {47, 48, 49, 57, 58, 59}) e[f] = "  ";
}

void HistoryEntryScreen::clearWorkTimeFields() {
  store::HistoryEntry& e = state().historyEntry;
  for (int f : {23, 24, 25, 26, 52, 54, 56}) e[f].clear();
}

// Clears the five captions only; the machine number in the entry is not touched.
void HistoryEntryScreen::clearMachineNoPartsForm5() {
  for (screen::Label* l : {&Label26, &Label27, &Label28, &Label29, &Label10}) l->caption.clear();
}

}  // namespace history
