/*
 * Shows ledger index rows in a grid, either refilling it whole or rewriting its current row alone.
 */
#include "store/equipment_grid_fillers.h"

#include <algorithm>

#include "store/ledger_index.h"
#include "store/lookup_tables.h"

namespace store {

void fillForm11LedgerGrid(const Context& cx, screen::Grid& grid) {
  screen::BusyPointer busy(cx.rt);
  ensureLedgerIndexOrTell(cx);
  grid.redraw = false;
  const ProgramState& s = cx.state;
  // The index holds rows up to the capacity; a count beyond it is not the index's.
  const long long count = std::clamp<long long>(s.ledgerCount, 0, LedgerIndex::kLastRow - 1);
  // One row more than the records, since record j goes to grid row j and row 0 is not filled here;
  // an empty ledger leaves 1 row.
  grid.setRows(static_cast<int>(count) + 1);
  const int lastCol = std::min(kForm11LedgerLastCol, grid.cols() - 1);
  for (long long j = 1; j <= count; ++j) writeIndexRow(grid, static_cast<int>(j), s.ledgerIndex, j, lastCol);
  grid.setRowHeight(-1, kForm11LedgerRowHeight);
  // Ends on the last record; with none, the current row is left alone.
  if (count >= 1) grid.setRow(static_cast<int>(count));
  grid.redraw = true;
}

// The target is the grid's current row, whatever loopJ is, so the caller selects the row first.
void writeForm11LedgerRow(const Context& cx, screen::Grid& grid, long long loopJ) {
  if (loopJ < 1 || loopJ > LedgerIndex::kLastRow) return;
  writeIndexRow(grid, grid.row(), cx.state.ledgerIndex, loopJ,
                std::min(kForm11LedgerLastCol, grid.cols() - 1));
}

}  // namespace store
