// The field grids of the history entry screen as each load builds them: columns, row titles from
// the item names, the colour of each entry cell's role, the user-special variants, and the date,
// time and worker-count combos with their presets.
#include <string>

#include "history/date_time_entry.h"
#include "history/history_entry_screen.h"
#include "history/history_texts.h"
#include "platform/datetime.h"
#include "platform/numbers.h"
#include "store/history_record.h"
#include "store/settings_entries.h"
#include "store/text_routines.h"
#include "store/time_computations.h"

namespace history {

namespace sh = store::shared;

namespace {

// Filled by position, so member order is part of every call below: {6, 2, 1, 1, {1500, 2740}, 320}
// is six rows, two columns, one fixed row, one fixed column, the two widths and the row height.
// The width list lives no longer than the call that names it, so a GridShape must not be kept.
struct GridShape {
  int rows, cols, fixedRows, fixedCols;
  std::initializer_list<int> widths;
  int rowHeight;
};

// Row or column -1 addresses the whole grid, which is why the counts are set first. It leaves
// every column left-aligned and the fixed cells in the title colour; a grid that differs is
// corrected after this call.
void shape(screen::Grid& g, const GridShape& s) {
  g.setRows(s.rows);
  g.setCols(s.cols);
  g.setFixedRows(s.fixedRows);
  g.setFixedCols(s.fixedCols);
  int c = 0;
  for (int w : s.widths) g.setColWidth(c++, w);
  g.setRowHeight(-1, s.rowHeight);
  g.setColAlignment(-1, screen::flexAlignLeftCenter);
  g.backColorFixed = colour::title;
}

}  // namespace

// Works through the grid's current cell and leaves it at row, col; code that relies on the current
// cell must set it again.
void HistoryEntryScreen::setCellColour(screen::Grid& g, int row, int col, screen::Color c) {
  g.setRow(row);
  g.setCol(col);
  g.setCellBackColor(c);
}

// Paints the title column as well. Only the colour changes; the texts stay in the cells.
void HistoryEntryScreen::maskRow(screen::Grid& g, int row) {
  for (int c = 0; c < g.cols(); ++c) setCellColour(g, row, c, colour::masked);
}

// Shapes come first, then the titles, which look at the row count, then the role colours, and last
// the user-special masks, which paint over the roles.
void HistoryEntryScreen::layOutFieldGrids() {
  const store::ProgramState& s = state();
  const bool extraRows = s.sharedSettings.isOn(sh::extraHistoryListsEnabled);

  shape(SF5grid1, {6, 2, 1, 1, {1500, 2740}, 320});
  shape(SF5Grid2, {16, 2, 0, 1, {1500, 2740}, 320});
  // One heading row and fifteen work items make 16; the optional lists add rows 16 and 17.
  shape(SF5Grid3, {extraRows ? 18 : 16, 2, 1, 1, {2000, 2720}, 330});
  shape(sf5grid4, {4, 2, 0, 1, {1800, 1720}, 330});
  shape(MSFlexGrid1, {4, 2, 0, 1, {1800, 1720}, 330});
  shape(MSFlexGrid2, {3, 2, 0, 1, {1800, 1720}, 330});
  shape(sf5grid5, {6, 2, 0, 1, {1800, 1720}, 310});
  shape(sf5Grid7, {4, 2, 0, 1, {1800, 1720}, 330});
  shape(sf5grid6, {1, 1, 0, 0, {6200}, 350});
  shape(MSFlexGrid3, {1, 1, 0, 0, {6150}, 350});
  shape(sf5grid8, {3, 1, 0, 0, {3040}, 330});
  for (screen::Grid* g : {&MSFlexGrid4, &MSFlexGrid5, &MSFlexGrid6}) shape(*g, {3, 1, 0, 0, {12000}, 350});
  shape(MSFlexGrid7, {2, 2, 0, 1, {600, 2500}, 350});
  // Must follow shape(), which has just aligned every column to the left.
  for (screen::Grid* g : {&MSFlexGrid2, &sf5grid5, &sf5Grid7})
    g->setColAlignment(1, screen::flexAlignCenterCenter);
  sf5grid6.backColorFixed = colour::required;
  MSFlexGrid3.backColorFixed = colour::recommended;
  SF5Grid3.height = 5415;

  paintFieldGridTitles();

  // Role colours of the entry cells.
  for (int r = 1; r <= 3; ++r) setCellColour(SF5grid1, r, 1, colour::required);
  for (int r : {4, 5}) setCellColour(SF5grid1, r, 1, colour::recommended);
  for (int r : {0, 14, 15}) setCellColour(SF5Grid2, r, 1, colour::recommended);
  if (extraRows)
    for (int r : {16, 17}) setCellColour(SF5Grid3, r, 1, colour::recommended);
  // The elapsed-time row takes no entry: a click on it leads to the completion time (see
  // MSFlexGrid2_Click).
  setCellColour(MSFlexGrid2, 0, 1, colour::notNeeded);
  for (int r : {1, 2}) setCellColour(MSFlexGrid2, r, 1, colour::recommended);
  for (int r = 0; r <= 5; ++r) setCellColour(sf5grid5, r, 1, colour::notNeeded);
  for (int r = 0; r <= 2; ++r) setCellColour(sf5Grid7, r, 1, colour::required);
  setCellColour(sf5Grid7, 3, 1, colour::notNeeded);
  setCellColour(sf5grid6, 0, 0, colour::required);
  setCellColour(MSFlexGrid3, 0, 0, colour::recommended);

  if (s.sharedSettings.isOn(sh::userSpecialRegistration)) {
    maskRow(SF5grid1, 5);
    for (int r = 0; r <= 5; ++r) maskRow(sf5grid5, r);
    for (int r : {0, 4, 10, 11, 13, 14, 15}) maskRow(SF5Grid2, r);
    for (int r : {0, 1, 3}) maskRow(sf5Grid7, r);
    setCellColour(SF5Grid2, 1, 1, colour::required);
    // Combo7 writes into row 0 of sf5Grid7, which has just been masked.
    Combo7.visible = false;
  }
  if (s.sharedSettings.isOn(sh::userSpecialNaming))
    for (screen::Label* l :
         {&Label36, &Label39, &Label40, &Label41, &Label31, &Label34, &Label35, &Label59, &Label33, &Label9})
      l->backColor = colour::namingLabel;

  Label59.caption = s.historyColumnTitles[2];
  Label36.caption = s.historyColumnTitles[66];
  Label31.caption = s.historyColumnTitles[62];
  Command37.caption = std::string(text::subjectDetails);
  Label39.caption = s.historyColumnTitles[68];
  Label40.caption = s.historyColumnTitles[69];
  Label41.caption = s.historyColumnTitles[70];
  Command18.caption = s.historyColumnTitles[3] + std::string(text::reflect);
  Command58.caption = s.sharedSettings[sh::machineNumberCaption] + std::string(text::none);
  Command50.backColor = colour::button;

  // Below 1 the grid is not built; 2 gives ten machines, and another value from 1 up gives five.
  if (s.sharedSettings.number(sh::sameWorkMachineCount) >= 1) layOutSameWorkGrid();
  layOutDetailSpecGrid();
}

void HistoryEntryScreen::paintFieldGridTitles() {
  const auto& title = state().historyColumnTitles;
  // Keys run down column 0 from firstRow: {67, 71} from row 16 fills rows 16 and 17.
  auto titles = [&](screen::Grid& g, int firstRow, std::initializer_list<int> keys) {
    int r = firstRow;
    for (int k : keys) g.setTextMatrix(r++, 0, title[static_cast<std::size_t>(k)]);
  };
  SF5grid1.setTextMatrix(0, 0, text::itemHeading);
  SF5grid1.setTextMatrix(0, 1, text::contentHeading);
  titles(SF5grid1, 1, {3, 4, 5, 6, 7});
  for (int r = 0; r <= 15; ++r) SF5Grid2.setTextMatrix(r, 0, title[static_cast<std::size_t>(31 + r)]);
  SF5Grid3.setTextMatrix(0, 0, text::workItemHeading);
  SF5Grid3.setTextMatrix(0, 1, text::contentHeading);
  // Rows 1 to 15 take titles 8 to 22. Title 22 shows a second time in row 5 of sf5grid5.
  for (int r = 1; r <= 15; ++r) SF5Grid3.setTextMatrix(r, 0, title[static_cast<std::size_t>(7 + r)]);
  // Asks the grid for its shaped row count, so the grid must have been shaped before the titles
  // are painted.
  if (SF5Grid3.rows() == 18) titles(SF5Grid3, 16, {67, 71});
  titles(sf5grid4, 0, {27, 28, 29, 30});
  titles(MSFlexGrid1, 0, {23, 24, 25, 26});
  MSFlexGrid2.setTextMatrix(0, 0, text::elapsedTimeTitle);
  titles(MSFlexGrid2, 1, {47, 48});
  titles(sf5grid5, 0, {57, 58});
  sf5grid5.setTextMatrix(2, 0, text::operatingRateTitle);
  titles(sf5grid5, 3, {65, 59, 22});
  titles(sf5Grid7, 0, {50, 55, 52, 56});
}

void HistoryEntryScreen::layOutSameWorkGrid() {
  const bool tenMachines = state().sharedSettings.number(store::shared::sameWorkMachineCount) == 2;
  const auto& title = state().historyColumnTitles;
  // Drawing is held off during the rebuild; an early return added below would have to turn it on
  // again.
  MSFlexGrid12.redraw = false;
  shape(MSFlexGrid12, {tenMachines ? 11 : 6, 8, 1, 0, {600, 2200, 1800, 1800, 1800, 1800, 800, 2000}, 280});
  MSFlexGrid12.backColorFixed = screen::kButtonFace;
  MSFlexGrid12.setTextMatrix(0, 0, text::sameWorkNo);
  // Column 0 holds the number, and the seven titles fill columns 1 to 7.
  int c = 1;
  for (int k : {3, 4, 5, 6, 7, 35, 37})
    MSFlexGrid12.setTextMatrix(0, c++, title[static_cast<std::size_t>(k)]);
  MSFlexGrid12.height = tenMachines ? 3585 : 2085;
  // With the grid's top at 420, the panel becomes 420 + 2085 + 120 = 2625 high for five machines
  // and 4125 for ten.
  Picture42.height = MSFlexGrid12.top + MSFlexGrid12.height + 120;
  MSFlexGrid12.redraw = true;
}

void HistoryEntryScreen::layOutDetailSpecGrid() {
  shape(MSFlexGrid11, {4, 4, 0, 0, {2000, 3000, 2000, 3000}, 350});
  MSFlexGrid11.move(120, 600);
  MSFlexGrid11.focusRect = 2;
}

// The clock is read once, so all presets belong to the same moment. Each list is filled before its
// preset is set.
void HistoryEntryScreen::fillCombos() {
  store::ProgramState& s = state();
  const platform::DateTime now = app_.clock().now();
  // nenseltuei() reads these two bounds, so they are set before it runs. In 2030 they are 2020 and
  // 2030, and the list runs from 2020 to 2031.
  s.timeTo = std::to_string(now.year);
  s.timeFrom = std::to_string(now.year - 10);
  Combo1.clear();
  nenseltuei();
  Combo1.setText(std::to_string(now.year));
  Combo2.clear();
  for (int m = 1; m <= 12; ++m) Combo2.addItem(twoDigitText(m));
  Combo2.setText(twoDigitText(now.month));
  Combo3.clear();
  for (int d = 1; d <= 31; ++d) Combo3.addItem(twoDigitText(d));
  Combo3.setText(twoDigitText(now.day));
  Combo4.clear();
  for (int h = 0; h <= 23; ++h) Combo4.addItem(twoDigitText(h));
  Combo5.clear();
  for (int m = 0; m <= 59; ++m) Combo5.addItem(twoDigitText(m));
  Combo7.clear();
  for (int n = 1; n <= 20; ++n) Combo7.addItem(std::to_string(n));
  Combo7.setText("1");
  Combo4.setText(twoDigitText(now.hour));
  Combo5.setText(twoDigitText(now.minute));
}

// Only appends to Combo1; the caller clears it first, or the years would appear twice.
void HistoryEntryScreen::nenseltuei() {
  // A first year that is empty, not a number or far from today would give thousands of entries
  // (or none): such a list falls back to the last thirty years.
  store::ProgramState& s = state();
  const int thisYear = app_.clock().now().year;
  const double from = platform::val(s.timeFrom);
  const double to = platform::val(s.timeTo);
  // The list ends one year after the upper bound, so 9998 keeps it to four digits, and a first
  // year of to + 1 still gives one entry. A span of 200 gives at most 202 entries.
  const bool sane = from >= 1900 && to <= 9998 && from <= to + 1 && to - from <= 200;
  const int first = sane ? static_cast<int>(from) : thisYear - 30;
  const int last = sane ? static_cast<int>(to) + 1 : thisYear + 1;
  for (int y = first; y <= last; ++y) Combo1.addItem(store::trimBlanks(std::to_string(y)));
}

// Selects the worker-count cell, the one that Combo7_Click fills.
void HistoryEntryScreen::Combo7_DropDown() {
  Combo7.backColor = colour::recommended;
  sf5Grid7.setRow(0);
  sf5Grid7.setCol(1);
}

// The new count is in the record and in the cell before the labour cost is computed again.
// Choosing the same number again also marks the page as modified.
void HistoryEntryScreen::Combo7_Click() {
  store::ProgramState& s = state();
  s.historyEntry[store::historyField::workerCount] = store::cutAtNulAndTrim(Combo7.text());
  sf5Grid7.setTextMatrix(0, 1, s.historyEntry[store::historyField::workerCount]);
  store::calcLabourCost(context(), sf5Grid7);
  s.modifiedFlag = 1;
}

}  // namespace history
