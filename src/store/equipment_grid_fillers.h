#pragma once
// Grid fillers that copy rows of an in-memory index into a grid of a screen: the equipment list
// of the search window (its f5Grid9, columns 0..6, from the ledger index) and, through
// writeIndexRow, the list screen's history overview. A row shows the record number in column 0
// (" 17") and the index columns 1..last beside it.
#include "platform/numbers.h"
#include "screen/grid.h"
#include "store/context.h"
#include "store/lookup_tables.h"

namespace store {

// Writes record j of the table into row r: column 0 the number, columns 1..lastCol the table's
// columns of the same number.
template <class Table>
void writeIndexRow(screen::Grid& grid, int r, const Table& table, long long j, int lastCol) {
  grid.setTextMatrix(r, 0, platform::numberText(static_cast<double>(j)));
  for (int c = 1; c <= lastCol; ++c) grid.setTextMatrix(r, c, table.at(j, c));
}

inline constexpr int kForm11LedgerLastCol = 6;  // machine number, four location levels, job type
inline constexpr int kForm11LedgerRowHeight = 320;

// Rows 1..ledgerCount from ledgerIndex, every row 320 high, the last one current; the drawing is off and the pointer
// busy meanwhile. With no records only the heading row stays. The headings and widths are the
// search window's.
void fillForm11LedgerGrid(const Context& cx, screen::Grid& grid);

// Ledger record loopJ into the grid's current row; the rows, the drawing and the pointer are the
// caller's.
void writeForm11LedgerRow(const Context& cx, screen::Grid& grid, long long loopJ);

}  // namespace store
