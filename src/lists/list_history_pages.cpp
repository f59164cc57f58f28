// The history list's pages: the unfiltered and filtered page fills, the row writer with its
// number formats and completion colours, the blank row, and the next and previous buttons.
#include <string>

#include "lists/list_screen.h"
#include "lists/list_texts.h"
#include "platform/datetime.h"
#include "platform/numbers.h"
#include "store/settings_entries.h"
#include "store/text_routines.h"

namespace lists {

namespace sh = store::shared;
namespace hf = store::historyField;

namespace {

constexpr int kLastPlainColumn = 52;  // columns 1..52 show the field of the same number

double numberOf(const std::string& field) {
  return platform::val(field);
}

// "##,###,###": the whole number with thousands separators, nothing for 0.
std::string amount(const std::string& field) {
  // Rounds half to even before formatting: 1234.5 shows as 1,234, and 0.5 becomes 0 and so shows
  // nothing.
  return platform::amountText(platform::roundHalfEven(numberOf(field)));
}

// The amounts among columns 1 to 52. labourCost is missing because column 53 is formatted on its
// own.
bool isAmountField(int k) {
  return k == hf::actualCost || k == hf::opportunityLossPerHour || k == hf::actualLossPerHour ||
         k == hf::opportunityLossAmount || k == hf::actualLossAmount;
}

// With work requests on, 1 and 2 get different colours and a 3 gets the plain one; with them off,
// 1 and above share the unfinished colour.
screen::Color completionColour(const std::string& state, bool workRequests) {
  const double v = numberOf(state);
  if (workRequests) {
    if (v == 1) return colour::unfinished;
    if (v == 2) return colour::workRequest;
    return colour::fixedCell;
  }
  return v >= 1 ? colour::unfinished : colour::fixedCell;
}

}  // namespace

// The first argument of fillPage picks the history, the second the filtered hits.
void ListScreen::showHistoryPage() {
  fillPage(true, false);
}

void ListScreen::showFilteredHistoryPage() {
  fillPage(true, true);
}

// Paints listEntry into row pageRow and takes its record number from rowRecordNos at listCursor,
// so all three must be set for the same record beforehand.
void ListScreen::renderHistoryRow() {
  const store::ProgramState& s = state();
  const store::HistoryEntry& e = listEntry;
  screen::Grid& g = f8Grid1;
  const int r = pageRow;
  g.redraw = false;
  g.setRow(r);

  // Text and colour go to the current cell, so row and column are set first. chosenRecordNo later
  // reads the record number back from this column.
  g.setCol(0);
  g.setText(platform::numberText(static_cast<double>(rowRecordNos[static_cast<std::size_t>(listCursor)])));
  g.setCellBackColor(
      completionColour(e[hf::completionState], s.sharedSettings.isOn(sh::workRequestFunction)));

  for (int c = 1; c <= kLastPlainColumn; ++c) {
    const std::string& field = e[c];
    // A zero amount falls through to the trimmed text, so a stored "0" stays visible here, while
    // column 53 shows nothing for it.
    g.setTextMatrix(r, c,
                    isAmountField(c) && numberOf(field) != 0 ? amount(field) : store::cutAtNulAndTrim(field));
  }
  // Must follow the loop, which has already written the plain text of this column; the rate below
  // overwrites its column likewise.
  if (s.sharedSettings.isOn(sh::userSpecialRegistration) && numberOf(e[hf::serialNo]) != 0)
    g.setTextMatrix(r, hf::serialNo, amount(e[hf::serialNo]));
  g.setTextMatrix(r, hf::operatingRatePercent,
                  platform::percentText(platform::roundHalfEven(numberOf(e[hf::operatingRatePercent]))));

  g.setTextMatrix(r, 53, amount(e[hf::labourCost]));
  g.setTextMatrix(r, 54, e[hf::mtbfHours]);
  g.setTextMatrix(r, 55, e[hf::mttrMinutes]);
  g.setTextMatrix(r, 56, e[hf::workComment]);
  g.setTextMatrix(r, 57, e[hf::sparePart1]);
  if (s.sharedSettings.isOn(sh::extraHistoryListsEnabled)) {
    g.setTextMatrix(r, 58, e[hf::extraItem1]);
    g.setTextMatrix(r, 59, e[hf::extraItem2]);
  }
  g.setTextMatrix(r, 60, e[hf::subjectDetail1] + e[hf::subjectDetail2] + e[hf::subjectDetail3]);
  g.redraw = true;
  g.focusRect = 2;
}

// Emptying column 0 also makes the row unselectable: chosenRecordNo reads 0 there and refuses. Its
// colour is reset because the row may have shown an unfinished record before; the band colours
// stay.
void ListScreen::blankHistoryRow() {
  const bool extraLists = state().sharedSettings.isOn(sh::extraHistoryListsEnabled);
  screen::Grid& g = f8Grid1;
  const int r = pageRow;
  g.redraw = false;
  g.setRow(r);
  g.setCol(0);
  g.setCellBackColor(colour::fixedCell);
  for (int c = 0; c <= 60; ++c)
    if (extraLists || (c != 58 && c != 59)) g.setTextMatrix(r, c, "");
  g.redraw = true;
  g.focusRect = 2;
}

// These two buttons page by the count of the whole history, the two below by hitCount.
void ListScreen::Command1_Click() {
  turnPage(nextPage(listPageNo, state().historyCount), true, false);
}

void ListScreen::Command2_Click() {
  turnPage(previousPage(listPageNo, state().historyCount), true, false);
}

void ListScreen::Command17_Click() {
  turnPage(nextPage(listPageNo, hitCount), true, true);
}

void ListScreen::Command42_Click() {
  turnPage(previousPage(listPageNo, hitCount), true, true);
}

}  // namespace lists
