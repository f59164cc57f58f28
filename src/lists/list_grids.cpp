// The grids of the list screen as the load step sets them up: the list grid in its history or
// ledger layout (columns, headings, alignment, band colours), the two sort tables, the overview
// grid, the condition grid and the same-work selection table.
#include <algorithm>
#include <initializer_list>
#include <string>

#include "lists/list_screen.h"
#include "lists/list_texts.h"
#include "platform/numbers.h"
#include "store/heading_tables.h"
#include "store/settings_entries.h"

namespace lists {

namespace sh = store::shared;
namespace hf = store::historyField;

namespace {

constexpr int kListRows = kPageRows + 1;  // the heading row and one page
constexpr int kListRowHeight = 330;
constexpr int kHistoryColumns = 61;
constexpr int kLastHistoryHeading = 52;  // headings 0..52 are the titles of the same number

void paintCell(screen::Grid& g, int r, int c, screen::Color colour) {
  g.setRow(r);
  g.setCol(c);
  g.setCellBackColor(colour);
}

// The band: list rows whose parity is firstRow's get the band colour in columns 1..lastCol.
void paintBand(screen::Grid& g, int firstRow, int lastCol) {
  for (int r = firstRow; r < kListRows; r += 2)
    for (int c = 1; c <= lastCol; ++c) paintCell(g, r, c, colour::band);
}

void setAlignment(screen::Grid& g, std::initializer_list<int> cols, int alignment) {
  for (int c : cols) g.setColAlignment(c, alignment);
}

// Columns, widths and headings of a small table, all left-aligned.
void setUpTable(screen::Grid& g, std::initializer_list<int> widths,
                std::initializer_list<std::string> headings) {
  g.setRow(0);
  g.setCols(static_cast<int>(widths.size()));
  int c = 0;
  for (int w : widths) g.setColWidth(c++, w);
  c = 0;
  for (const std::string& h : headings) g.setTextMatrix(0, c++, h);
  g.setColAlignment(-1, screen::flexAlignLeftCenter);
}

}  // namespace

void ListScreen::setUpListGridFrame() {
  f8Grid1.setFixedRows(1);
  f8Grid1.setFixedCols(1);
  f8Grid1.setRows(kListRows);
  f8Grid1.setRowHeight(-1, kListRowHeight);
  f8Grid1.top = 900;
  f8Grid1.height = 8680;
}

void ListScreen::setUpHistoryLayout() {
  const store::ProgramState& s = state();
  const bool extraLists = s.sharedSettings.isOn(sh::extraHistoryListsEnabled);
  f8Grid1.setCols(kHistoryColumns);
  f8Grid1.setColWidth(60, 20000);
  f8Grid1.setColWidth(58, extraLists ? 1900 : 0);
  f8Grid1.setColWidth(59, extraLists ? 1900 : 0);
  f8Grid1.setRow(0);
  f8Grid1.fontSize = 9;

  const auto& titles = s.historyColumnTitles;
  for (int c = 0; c <= kLastHistoryHeading; ++c) {
    f8Grid1.setTextMatrix(0, c, titles[static_cast<std::size_t>(c)]);
    paintCell(f8Grid1, 0, c, colour::fixedCell);
  }
  paintBand(f8Grid1, 2, kHistoryColumns - 1);

  // Columns 53..57 show fields 56, 57, 58, 77 and 62, headed by their titles.
  f8Grid1.setTextMatrix(0, 53, titles[56]);
  f8Grid1.setTextMatrix(0, 54, titles[57]);
  f8Grid1.setTextMatrix(0, 55, titles[58]);
  f8Grid1.setTextMatrix(0, 56, titles[66]);
  f8Grid1.setTextMatrix(0, 57, titles[62]);
  if (extraLists) {
    f8Grid1.setTextMatrix(0, 58, titles[67]);
    f8Grid1.setTextMatrix(0, 59, titles[71]);
  }
  f8Grid1.setTextMatrix(0, 60, titles[68]);

  applyHistoryColumnWidths();

  f8Grid1.setColAlignment(-1, screen::flexAlignLeftCenter);
  setAlignment(f8Grid1,
               {16, 21, 23, 24, 25, 26, 27, 28, 29, 30, 43, 44, 45, 46, 47, 48, 49, 51, 52, 53, 54, 55},
               screen::flexAlignRightCenter);
  setAlignment(f8Grid1, {17, 19, 22, 31, 35, 41, 42, 50}, screen::flexAlignCenterCenter);

  // An entry without short stops opened the list: their column is not worth the room.
  if (platform::val(s.historyEntry[hf::shortStops]) == 0) f8Grid1.setColWidth(hf::shortStops, 1);
}

void ListScreen::setUpLedgerLayout() {
  store::ProgramState& s = state();
  const bool detailSpecs = s.sharedSettings.isOn(sh::detailSpecRegistration);
  lastLedgerColumn = detailSpecs ? 38 : 30;
  f8Grid1.setRow(0);
  f8Grid1.setCols(lastLedgerColumn + 1);

  applyLedgerColumnWidths();
  store::setDetailSpecHeadings(s);

  f8Grid1.setColAlignment(-1, screen::flexAlignLeftCenter);
  for (int c = 0; c <= lastLedgerColumn; ++c)
    f8Grid1.setTextMatrix(0, c, s.ledgerColumnTitles[static_cast<std::size_t>(c)]);
  setAlignment(f8Grid1, {20, 21, 22, 23, 25}, screen::flexAlignRightCenter);
  setAlignment(f8Grid1, {6, 10, 16, 17, 18, 19, 24, 26, 27, 28, 29, 30}, screen::flexAlignCenterCenter);
  if (detailSpecs)
    // Column 31 shows field 30, the first specification, whose label is title 32.
    for (int c = 31; c <= 38; ++c) {
      f8Grid1.setColAlignment(c, screen::flexAlignCenterCenter);
      f8Grid1.setTextMatrix(0, c, s.ledgerColumnTitles[static_cast<std::size_t>(c + 1)]);
    }
  paintBand(f8Grid1, 1, lastLedgerColumn);
}

void ListScreen::setUpHistorySortTable() {
  const auto& t = state().historyColumnTitles;
  setUpTable(f8Grid3, {600, 1200, 4500, 1600}, {t[0], t[1], t[2], t[3]});
}

void ListScreen::setUpLedgerSortTable() {
  const auto& t = state().ledgerColumnTitles;
  setUpTable(f8Grid2, {600, 1600, 1200, 1200, 1200, 1200, 600}, {t[0], t[1], t[2], t[3], t[4], t[5], t[6]});
}

void ListScreen::setUpOverviewGrid() {
  const auto& t = state().historyColumnTitles;
  f5Grid9.setCols(9);
  f5Grid9.setRow(0);
  int c = 0;
  for (const std::string& h : {std::string("No"), t[1], t[2], t[4], t[5], t[6], t[7], t[8]})
    f5Grid9.setTextMatrix(0, c++, h);
}

void ListScreen::setUpConditionGrid() {
  MSFlexGrid1.setFixedRows(0);
  MSFlexGrid1.setCols(3);
  MSFlexGrid1.setFixedCols(2);
  MSFlexGrid1.setRows(3);
  MSFlexGrid1.setColWidth(0, 340);
  MSFlexGrid1.setColWidth(1, 1600);
  MSFlexGrid1.setColWidth(2, 3200);
  MSFlexGrid1.setRowHeight(-1, 350);
  MSFlexGrid1.setColAlignment(-1, screen::flexAlignLeftCenter);
}

void ListScreen::setUpSelectionTable(int rows) {
  const store::ProgramState& s = state();
  const auto& t = s.historyColumnTitles;
  MSFlexGrid2.setRows(std::max(rows, 1));
  setUpTable(MSFlexGrid2, {600, 2200, 1800, 1800, 1800, machineNameWidthTwips(s.sharedSettings), 800, 2000},
             {"No", t[3], t[4], t[5], t[6], t[7], t[35], t[37]});
}

}  // namespace lists
