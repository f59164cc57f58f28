/*
 * Pages a numbered word list by hiding leading rows instead of moving texts, with top_ and page_
 * carrying the position between calls, so next and top must get the grid that fill loaded.
 */
#include "screen/lookup_pages.h"

namespace screen {

namespace {

constexpr int kRowHeight = 350;
constexpr int kHiddenRow = 1;
constexpr int kPageRows = 15;

}  // namespace

bool LookupPages::fill(Grid& grid, const std::vector<std::string>& words) {
  const int n = static_cast<int>(words.size());
  grid.redraw = false;
  grid.setRows(n + 2);
  for (int r = 0; r <= n; ++r) {
    grid.setTextMatrix(r, 0, std::to_string(r + 1));
    grid.setTextMatrix(r, 1, r < n ? words[static_cast<std::size_t>(r)] : std::string());
  }
  grid.redraw = true;
  // Row 1 exists even with no words, as the grid then still has two rows.
  grid.setRow(1);
  grid.setCol(1);
  grid.focusRect = 2;
  for (int r = 0; r < grid.rows(); ++r) grid.setRowHeight(r, kRowHeight);
  // A new list starts on its first page, whatever page the last one was left on.
  top_ = 0;
  page_ = 0;
  // Both extra rows count, so 14 words already give true.
  return n + 2 >= 16;
}

void LookupPages::next(Grid& grid) {
  const int lastRow = grid.rows() - 1;
  grid.redraw = false;
  if (lastRow > top_ + 18) {
    if (top_ == page_ * kPageRows && lastRow >= page_ * kPageRows + kPageRows)
      top_ = page_ * kPageRows + kPageRows;
    ++page_;
    // Row top_ itself is hidden too: with 42 rows, top_ goes 15, 30, then back to 0.
    for (int r = 0; r <= top_ && r <= lastRow; ++r) grid.setRowHeight(r, kHiddenRow);
  } else {
    page_ = 0;
    top_ = 0;
    for (int r = 0; r <= lastRow; ++r) grid.setRowHeight(r, kRowHeight);
  }
  grid.redraw = true;
}

void LookupPages::top(Grid& grid) {
  grid.redraw = false;
  for (int r = 0; r < grid.rows(); ++r) grid.setRowHeight(r, kRowHeight);
  top_ = 0;
  page_ = 0;
  grid.redraw = true;
}

}  // namespace screen
