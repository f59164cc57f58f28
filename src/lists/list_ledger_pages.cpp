// The ledger list's pages: the unfiltered and filtered page fills, the row writer with its number
// formats, the blank row, and the next and previous buttons of both page bars.
#include <string>

#include "lists/list_screen.h"
#include "platform/datetime.h"
#include "platform/numbers.h"
#include "store/settings_entries.h"

namespace lists {

namespace sh = store::shared;
namespace lf = store::ledgerField;

namespace {}  // namespace

// The second flag of fillPage chooses the source: false for the whole ledger, true for the filter
// hits.
void ListScreen::showLedgerPage() {
  fillPage(false, false);
}

void ListScreen::showFilteredLedgerPage() {
  fillPage(false, true);
}

// Column c shows ledger field c - 1.
void ListScreen::renderLedgerRow() {
  const store::ProgramState& s = state();
  const store::LedgerRecord& rec = listLedgerRecord;
  screen::Grid& g = f8Grid1;
  // The row written is pageRow, but the record number comes from listCursor. Both, and
  // listLedgerRecord, have to be set for the same record before the call.
  const int r = pageRow;
  g.redraw = false;
  g.setRow(r);
  g.setTextMatrix(
      r, 0, platform::numberText(static_cast<double>(rowRecordNos[static_cast<std::size_t>(listCursor)])));
  for (int k = lf::machineNo; k <= lf::installedCount; ++k) g.setTextMatrix(r, k + 1, rec.field(k));
  for (int k : {lf::opportunityLossPerHour, lf::actualLossPerHour, lf::labourRatePerHour})
    g.setTextMatrix(r, k + 1, platform::amountFieldText(rec.field(k)));
  g.setTextMatrix(
      r, lf::operatingRatePercent + 1,
      platform::percentText(platform::roundHalfEven(platform::val(rec.field(lf::operatingRatePercent)))));
  for (int k = lf::calendarFlag; k <= lf::pictureNo; ++k) g.setTextMatrix(r, k + 1, rec.field(k));
  // Overwrites the plain serial number with its amount form. A value that reads as 0 keeps the
  // text already written.
  if (s.sharedSettings.isOn(sh::userSpecialRegistration) && platform::val(rec.field(lf::serialNo)) != 0)
    g.setTextMatrix(r, lf::serialNo + 1, platform::amountFieldText(rec.field(lf::serialNo)));
  // Runs only if the list has columns beyond the picture number, and stops at lastLedgerColumn.
  if (lastLedgerColumn > lf::pictureNo + 1)
    for (int k = lf::detailSpec1; k <= lf::detailSpec8 && k + 1 <= lastLedgerColumn; ++k)
      g.setTextMatrix(r, k + 1, rec.field(k));
  g.redraw = true;
}

void ListScreen::blankLedgerRow() {
  screen::Grid& g = f8Grid1;
  g.redraw = false;
  g.setRow(pageRow);
  // Includes column 0, so no old record number stays on an unused row.
  for (int c = 0; c <= lastLedgerColumn; ++c) g.setTextMatrix(pageRow, c, "");
  g.redraw = true;
}

void ListScreen::Command9_Click() {
  // The whole list is bounded by ledgerCount.
  turnPage(nextPage(listPageNo, state().ledgerCount), false, false);
}

void ListScreen::Command10_Click() {
  turnPage(previousPage(listPageNo, state().ledgerCount), false, false);
}

void ListScreen::Command18_Click() {
  // Bounded by hitCount, with the filtered flag set to match; count and flag have to change
  // together.
  turnPage(nextPage(listPageNo, hitCount), false, true);
}

void ListScreen::Command45_Click() {
  turnPage(previousPage(listPageNo, hitCount), false, true);
}

}  // namespace lists
