// The column layouts that the import workbooks must have (history, ledger), the list-item grid,
// the history panel's append button and the report-number option. The layouts only show
// headings; nothing here reads or writes a record file.
#include <string>

#include "import/import_screen.h"
#include "import/import_texts.h"
#include "platform/numbers.h"
#include "screen/palette.h"
#include "store/heading_tables.h"
#include "store/history_record.h"
#include "store/messages.h"
#include "store/record_files.h"

namespace import {

namespace {

// Columns are numbered 0 to 56, and historyWidth and historyAlignment are called with those grid
// numbers, not with field numbers of the record.
constexpr int kHistoryColumns = 57;
constexpr int kLedgerColumns = 27;
constexpr int kGridRows = 21;
constexpr int kShortStopColumn = 22;

// The colour values hold blue in the high byte and red in the low one, so 0x0000FF is red.
constexpr screen::Color kOptionOn = 0x0000FF;
constexpr screen::Color kOptionOff = 0xFFFFFF;

// Widths that follow no range are listed case by case; the default separates columns 9 to 15 from
// the rest. Column 12 thus gets 1800, while columns 1 and 17 get 1200.
int historyWidth(int c) {
  switch (c) {
    case 0:
      return 500;
    case 16:
    case 22:
    case 31:
    case 41:
    case 43:
    case 44:
    case 51:
      return 1000;
    case 8:
    case 36:
    case 39:
    case 47:
    case 48:
    case 49:
    case 54:
    case 55:
    case 56:
      return 1400;
    case 3:
    case 4:
    case 5:
    case 37:
    case 38:
      return 1800;
    case 6:
    case 7:
    case 32:
    case 33:
    case 34:
      return 2000;
    case 2:
      return 3600;
    default:
      return c >= 9 && c <= 15 ? 1800 : 1200;
  }
}

int historyAlignment(int c) {
  if (c == 16 || c == 21 || (c >= 23 && c <= 30) || c == 43 || (c >= 45 && c <= 54))
    return screen::flexAlignRightCenter;
  if (c == 19 || c == 22 || c == 31 || c == 35 || c == 44 || c == 55 || c == 56)
    return screen::flexAlignCenterCenter;
  return screen::flexAlignLeftCenter;
}

// Indexed by grid column. The 0 at index 24 is not a width: kikidaichougamen skips it and leaves
// that column as wide as it was.
constexpr int kLedgerWidths[kLedgerColumns] = {500,  1600, 2000, 2000, 2000, 2000, 1000, 2000, 2000,
                                               2000, 800,  1200, 1400, 1800, 1600, 1200, 1200, 1200,
                                               1000, 1200, 1600, 1600, 1200, 1200, 0,    1000, 1000};

int ledgerAlignment(int c) {
  if (c >= 20 && c <= 23) return screen::flexAlignRightCenter;
  if (c == 10 || c == 19 || c == 24 || c == 25 || c == 26) return screen::flexAlignCenterCenter;
  return screen::flexAlignLeftCenter;
}

}  // namespace

// Turns f10Grid1 into the history layout: titles from the program state, empty cells, then widths
// and alignment. Redrawing is off from the first change to the last, so the half-built grid is not
// painted.
void ImportScreen::hozennrirekigamen() {
  store::ProgramState& s = state();
  f10Grid1.redraw = false;
  store::initHistoryListColumns(s);
  Label15.caption = std::string(text::historyPanel);
  Label15.visible = true;
  f10Grid1.setCols(kHistoryColumns);
  f10Grid1.setRows(kGridRows);
  f10Grid1.setRow(0);
  f10Grid1.fontSize = 9;
  // The money and minute columns stand in the workbook in another order than in the record.
  for (int c = 0; c < kHistoryColumns; ++c) {
    // Two pairs of columns trade places: column 53 takes title 55 and column 55 takes title 53,
    // and likewise 54 and 56. Column 52 and those before it take the title of their own number.
    const int field = c == 53 ? 55 : c == 54 ? 56 : c == 55 ? 53 : c == 56 ? 54 : c;
    f10Grid1.setTextMatrix(0, c, s.historyColumnTitles.at(static_cast<std::size_t>(field)));
  }
  f10Grid1.setRowHeight(-1, 340);
  // Row 0 is left out, because it already holds the titles written above.
  for (int r = 1; r <= 20; ++r)
    for (int c = 1; c <= 52; ++c) f10Grid1.setTextMatrix(r, c, "");
  // The general widths come first, since the short-stop column is narrowed afterwards; in the
  // reverse order this loop would set column 22 back to 1000.
  for (int c = 0; c < kHistoryColumns; ++c) f10Grid1.setColWidth(c, historyWidth(c));
  // The short-stop column only matters where short stops are counted.
  if (platform::val(s.historyEntry[store::historyField::shortStops]) == 0)
    f10Grid1.setColWidth(kShortStopColumn, 1);
  for (int c = 0; c < kHistoryColumns; ++c) f10Grid1.setColAlignment(c, historyAlignment(c));
  f10Grid1.redraw = true;
}

// Uses the same f10Grid1 as the history layout, so the old contents are cleared and the column
// count is set before the ledger titles go in. The row count is not touched here.
void ImportScreen::kikidaichougamen() {
  store::ProgramState& s = state();
  f10Grid1.redraw = false;
  store::initLedgerListColumns(s);
  Label15.caption = std::string(text::ledgerPanel);
  Label15.visible = true;
  f10Grid1.clear();
  f10Grid1.setCols(kLedgerColumns);
  for (int c = 0; c < kLedgerColumns; ++c) {
    if (kLedgerWidths[c] != 0) f10Grid1.setColWidth(c, kLedgerWidths[c]);
    f10Grid1.setTextMatrix(0, c, s.ledgerColumnTitles.at(static_cast<std::size_t>(c)));
  }
  for (int c = 0; c < kLedgerColumns; ++c) f10Grid1.setColAlignment(c, ledgerAlignment(c));
  f10Grid1.redraw = true;
}

// Prepares S10Grid2 for the list items, and gives the first four list buttons their captions.
void ImportScreen::koumokugamen() {
  store::ProgramState& s = state();
  store::initLedgerListColumns(s);
  Label15.caption = std::string(text::listItemPanel);
  Label15.visible = true;
  S10Grid2.setCol(0);
  S10Grid2.fillStyle = screen::flexFillSingle;
  S10Grid2.setRows(20);
  S10Grid2.setColWidth(0, 500);
  S10Grid2.setColWidth(1, 1000);
  S10Grid2.setColWidth(2, 3000);
  for (int c = 0; c < 3; ++c) S10Grid2.setColAlignment(c, screen::flexAlignLeftCenter);
  S10Grid2.setRow(1);
  S10Grid2.setCol(1);
  // The clearing has to come before the three headings, or it would wipe them.
  S10Grid2.clear();
  S10Grid2.setTextMatrix(0, 0, text::wordGridNo);
  S10Grid2.setTextMatrix(0, 1, text::wordGridCode);
  S10Grid2.setTextMatrix(0, 2, text::wordGridWord);
  // Buttons 1 to 4 take ledger titles 2 to 5, the same indexes that their rows in the button table
  // name for the panel titles.
  for (int k = 1; k <= 4; ++k)
    listButton(k).caption = s.ledgerColumnTitles.at(static_cast<std::size_t>(k + 1));
  S10Grid2.setCols(3);
  // Row 0 is the heading, which leaves rows 1 to 1001 for items. The row height is set after this,
  // when the added rows exist.
  S10Grid2.setRows(1002);
  S10Grid2.setRowHeight(-1, 330);
}

void ImportScreen::Command55_Click() {
  // The append choice belongs to the history import, which this version does not carry out: it
  // says so rather than ask whether to delete the history for an import that never comes.
  importNotBuilt(Command3.caption);
}

// Works as a two-state switch: step 0 turns the option on, any other step turns it off and returns
// to 0. The colour changes before the message and the step after it, so the step still has its old
// value while the message is open.
void ImportScreen::toggleReportNumberChange() {
  const store::Context cx = context();
  if (reportNoStep_ == 0) {
    reportNoSwitchColour_ = kOptionOn;
    store::ask(cx, text::reportNoOnMessage(), screen::Buttons::OK, store::title::confirm);
    reportNoStep_ = 1;
  } else {
    reportNoSwitchColour_ = kOptionOff;
    store::ask(cx, text::reportNoOffMessage(), screen::Buttons::OK, store::title::confirm);
    reportNoStep_ = 0;
  }
}

}  // namespace import
