/*
 * Stores the cells of a grid sparsely: a row packs its texts end to end in one byte string beside
 * an array of end offsets, and keeps style entries only for the cells that were given one. A flag
 * per row tells whether its texts are its own, still to be fetched from a shared row source, or
 * emptied; textRow settles that state before a cell is read or written. A colour is looked up in
 * the cell's own style, then in the stripes, then in the grid's defaults. Changes of the row or
 * column count cut all these parallel stores together and clamp the selection.
 */
#include "screen/grid.h"

#include <algorithm>
#include <stdexcept>

#include "screen/form.h"

namespace screen {

namespace {
constexpr int kDefaultColWidth = 960;
}

Grid::Grid(Form& form, std::string name, int index)
    : Control(form, std::move(name), ControlKind::Grid, index) {
  backColor = kWindowBackground;
  width = 4800;
  height = 2400;
  // rows_ and fromSource_ run in step, one entry per row, so whatever resizes one must resize the
  // other.
  rows_.resize(2);
  fromSource_.resize(2);
  // A width of -1 means none was set; colWidth then answers kDefaultColWidth.
  colWidths_.assign(static_cast<std::size_t>(cols_), -1);
  colAlignments_.assign(static_cast<std::size_t>(cols_), static_cast<std::int8_t>(flexAlignGeneral));
}

void Grid::checkRow(int r) const {
  if (r < 0 || r >= rows())
    throw std::out_of_range("grid " + name() + ": row " + std::to_string(r) + " outside 0.." +
                            std::to_string(rows() - 1));
}

void Grid::checkCol(int c) const {
  if (c < 0 || c >= cols_)
    throw std::out_of_range("grid " + name() + ": column " + std::to_string(c) + " outside 0.." +
                            std::to_string(cols_ - 1));
}

void Grid::checkCell(int r, int c) const {
  checkRow(r);
  checkCol(c);
}

// Cuts everything kept by row number along with the rows. With no rows left the current row is
// still 0, so calls that check the cell throw.
void Grid::setRows(int n) {
  if (n < 0) throw std::out_of_range("grid " + name() + ": negative row count");
  rows_.resize(static_cast<std::size_t>(n));
  rows_.shrink_to_fit();
  fromSource_.resize(static_cast<std::size_t>(n));
  if (std::erase_if(rowHeights_, [n](const auto& e) { return e.first >= n; }) > 0) ++rowHeightsVersion_;
  if (fixedRows_ > n) fixedRows_ = n;
  // With n = 5 a stripe on rows 2..9 becomes 2..4; with n = 2 it would end before it starts and is
  // dropped.
  for (Stripe& s : stripes_) s.r1 = std::min(s.r1, n - 1);
  std::erase_if(stripes_, [](const Stripe& s) { return s.r0 > s.r1; });
  auto clampTo = [n](int v) { return std::clamp(v, 0, std::max(0, n - 1)); };
  row_ = clampTo(row_), rowSel_ = clampTo(rowSel_), mouseRow_ = clampTo(mouseRow_);
}

void Grid::setCols(int n) {
  // A cell style holds its column in 16 bits, hence the upper limit.
  if (n < 0 || n > 0xFFFF) throw std::out_of_range("grid " + name() + ": column count out of range");
  if (n < cols_) {
    for (std::size_t r = 0; r < rows_.size(); ++r) {
      const std::uint8_t flags = fromSource_[r];
      // A row still to come from the source is cut by sourceCols_ below.
      if ((flags & kTextState) != kOwnTexts && !(flags & kStyled)) continue;
      Row& row = rows_[r];
      if ((flags & kTextState) == kOwnTexts && row.ends.size() > static_cast<std::size_t>(n)) {
        // The end of the last kept cell is also where the bytes stop: ends 2, 5, 9 cut to two
        // columns leave 5 bytes and ends 2, 5.
        row.bytes.resize(n == 0 ? 0 : row.ends[static_cast<std::size_t>(n - 1)]);
        row.ends.resize(static_cast<std::size_t>(n));
      }
      std::erase_if(row.styles, [n](const CellStyle& s) { return s.col >= n; });
      if (row.styles.empty()) fromSource_[r] &= static_cast<std::uint8_t>(~kStyled);
    }
    // Rows not fetched yet keep to the narrowest width since the source was set, so widening the
    // grid again does not bring back texts that were cut.
    sourceCols_ = std::min(sourceCols_, n);
    for (Stripe& s : stripes_) s.c1 = std::min(s.c1, n - 1);
    std::erase_if(stripes_, [](const Stripe& s) { return s.c0 > s.c1; });
  }
  cols_ = n;
  colWidths_.resize(static_cast<std::size_t>(n), -1);
  colAlignments_.resize(static_cast<std::size_t>(n), static_cast<std::int8_t>(flexAlignGeneral));
  if (fixedCols_ > n) fixedCols_ = n;
  auto clampTo = [n](int v) { return std::clamp(v, 0, std::max(0, n - 1)); };
  col_ = clampTo(col_), colSel_ = clampTo(colSel_), mouseCol_ = clampTo(mouseCol_);
}

void Grid::setFixedRows(int n) {
  if (n < 0 || n > rows()) throw std::out_of_range("grid " + name() + ": fixed rows out of range");
  fixedRows_ = n;
  // A list of no heading row starts on its first row, as it takes the focus, until a row is set.
  if (!rowSet_) row_ = rowSel_ = std::min(n, std::max(0, rows() - 1));
}

void Grid::setFixedCols(int n) {
  if (n < 0 || n > cols_) throw std::out_of_range("grid " + name() + ": fixed columns out of range");
  fixedCols_ = n;
}

// Also collapses the selected rows to this one, so a range needs setRowSel afterwards. Once
// called, setFixedRows no longer moves the current row.
void Grid::setRow(int r) {
  checkRow(r);
  row_ = rowSel_ = r;
  rowSet_ = true;
}

void Grid::setCol(int c) {
  checkCol(c);
  col_ = colSel_ = c;
}

void Grid::setRowSel(int r) {
  checkRow(r);
  rowSel_ = r;
}

void Grid::setColSel(int c) {
  checkCol(c);
  colSel_ = c;
}

// Returns the row with its texts in place, fetching them from the source on first use, which is
// why even const readers may change the row here.
Grid::Row& Grid::textRow(int r) const {
  if (textState(r) == kFromSource) makeFromSource(r);
  // The row may still hold bytes from before a source was set on it, so they are dropped only now,
  // when the row is needed.
  if (textState(r) == kEmptied) {
    Row& row = rows_[static_cast<std::size_t>(r)];
    row.bytes.clear();
    row.ends.clear();
    setTextState(r, kOwnTexts);
  }
  return rows_[static_cast<std::size_t>(r)];
}

void Grid::makeFromSource(int r) const {
  std::vector<std::string> cells;
  // The source counts from its own first row: with sourceFirst_ 1, grid row 5 asks for its row 4.
  // The state changes only after this call, so if it throws the row stays waiting.
  source_->rowTexts(static_cast<std::size_t>(r - sourceFirst_), cells);
  Row& row = rows_[static_cast<std::size_t>(r)];
  setTextState(r, kOwnTexts);
  row.bytes.clear();
  row.ends.clear();
  std::size_t last = 0;  // cells after the last non-empty one are not kept
  const std::size_t n = std::min(cells.size(), static_cast<std::size_t>(std::max(0, sourceCols_)));
  for (std::size_t c = 0; c < n; ++c)
    if (!cells[c].empty()) last = c + 1;
  // Cells "ab", "", "c", "" give last = 3, bytes "abc" and ends 2, 2, 3; an empty cell repeats the
  // end before it.
  row.ends.resize(last);
  for (std::size_t c = 0; c < last; ++c) {
    row.bytes += cells[c];
    row.ends[c] = static_cast<std::uint32_t>(row.bytes.size());
  }
}

// Hands a block of rows to a source without reading any text yet. A count of 0 lets go of the
// present source, once the rows still waiting for it are filled.
void Grid::setRowSource(int first, int count, std::shared_ptr<const GridRowSource> source) {
  // Comparing first with rows() - count avoids the overflow that first + count could meet.
  if (count < 0 || first < 0 || first > rows() - count || (count > 0 && !source))
    throw std::out_of_range("grid " + name() + ": rows of a source outside the grid");
  // Rows still waiting for the earlier source outside the new block take its texts now.
  if (source_)
    for (int r = sourceFirst_, end = std::min(rows(), sourceFirst_ + sourceCount_); r < end; ++r)
      if (textState(r) == kFromSource && (r < first || r >= first + count)) makeFromSource(r);
  for (int r = first; r < first + count; ++r) setTextState(r, kFromSource);
  source_ = count > 0 ? std::move(source) : nullptr;
  sourceFirst_ = first;
  sourceCount_ = count;
  sourceCols_ = cols_;
}

// Empties the texts of a block, both corners included; styles and stripes stay. An inverted range
// does nothing and is not checked against the grid.
void Grid::clearTexts(int r0, int c0, int r1, int c1) {
  if (r1 < r0 || c1 < c0) return;
  checkCell(r0, c0);
  checkCell(r1, c1);
  for (int r = r0; r <= r1; ++r) {
    const std::uint8_t state = textState(r);
    if (state == kEmptied) continue;
    // The whole row would be overwritten with nothing, so it is marked instead of being fetched
    // first.
    if (state == kFromSource && c0 == 0 && c1 >= sourceCols_ - 1) {  // nothing of the source is left
      setTextState(r, kEmptied);
      continue;
    }
    Row& row = textRow(r);
    const auto from = static_cast<std::size_t>(c0);
    if (row.ends.size() <= from) continue;
    // Ends 1, 1, 2, 3 cleared from column 2 to 3 become 1, 1, and the trailing empty cell then
    // goes too, leaving 1.
    if (static_cast<std::size_t>(c1) + 1 >= row.ends.size()) {
      // The row's last cells go: cut it, then drop the empty cells it then ends with.
      row.ends.resize(from);
      row.bytes.resize(row.ends.empty() ? 0 : row.ends.back());
      while (!row.ends.empty() && (row.ends.size() == 1 ? row.ends.back() == 0
                                                        : row.ends.back() == row.ends[row.ends.size() - 2]))
        row.ends.pop_back();
      continue;
    }
    for (int c = c0; c <= c1; ++c) setTextMatrix(r, c, "");
  }
}

// The view points into the row's own bytes, so it must be used before that row's texts change or
// the number of rows does. A column past the stored cells reads as empty.
std::string_view Grid::cellView(int r, int c) const {
  checkCell(r, c);
  const Row& row = textRow(r);
  if (static_cast<std::size_t>(c) >= row.ends.size()) return {};
  std::uint32_t from = c == 0 ? 0 : row.ends[static_cast<std::size_t>(c - 1)];
  return std::string_view(row.bytes).substr(from, row.ends[static_cast<std::size_t>(c)] - from);
}

std::string Grid::textMatrix(int r, int c) const {
  return std::string(cellView(r, c));
}

void Grid::setTextMatrix(int r, int c, std::string_view text) {
  checkCell(r, c);
  Row& row = textRow(r);
  auto cc = static_cast<std::size_t>(c);
  if (cc >= row.ends.size()) {
    if (text.empty()) return;
    // The cells skipped over get the present end of the bytes, which makes them empty.
    row.ends.resize(cc + 1, static_cast<std::uint32_t>(row.bytes.size()));
  }
  std::uint32_t from = c == 0 ? 0 : row.ends[cc - 1];
  std::uint32_t to = row.ends[cc];
  row.bytes.replace(from, to - from, text);
  // Later cells shift by the change in length: with "ab", "c" and ends 2, 3, writing "xyz" in
  // column 0 gives delta 1 and ends 3, 4. The difference is signed because the new text may be
  // shorter.
  auto delta = static_cast<std::int64_t>(text.size()) - static_cast<std::int64_t>(to - from);
  for (std::size_t j = cc; j < row.ends.size(); ++j)
    row.ends[j] = static_cast<std::uint32_t>(static_cast<std::int64_t>(row.ends[j]) + delta);
  // Trailing empty cells cost nothing.
  while (!row.ends.empty() &&
         (row.ends.size() == 1 ? row.ends.back() == 0 : row.ends.back() == row.ends[row.ends.size() - 2]))
    row.ends.pop_back();
}

// Replaces the texts of a whole row in one pass; columns from n on become empty. The texts must
// not be views of this same row, whose bytes are cleared before they are copied.
void Grid::setRowTexts(int r, const std::string_view* texts, int n) {
  checkRow(r);
  if (n < 0 || n > cols_) throw std::out_of_range("grid " + name() + ": too many texts for a row");
  Row& row = rows_[static_cast<std::size_t>(r)];
  // Setting the state directly, not through textRow, spares fetching source texts that would be
  // thrown away.
  setTextState(r, kOwnTexts);  // every text is written below
  std::size_t total = 0;
  int last = 0;  // cells after the last non-empty one are not kept
  for (int c = 0; c < n; ++c)
    if (!texts[c].empty()) total += texts[c].size(), last = c + 1;
  row.bytes.clear();
  row.bytes.reserve(total);
  row.ends.resize(static_cast<std::size_t>(last));
  for (int c = 0; c < last; ++c) {
    row.bytes.append(texts[c]);
    row.ends[static_cast<std::size_t>(c)] = static_cast<std::uint32_t>(row.bytes.size());
  }
}

// Calls f on the current cell alone, or on every cell of the selection when fillStyle is
// flexFillRepeat. The selection may have been drawn upwards or leftwards, so its corners are put
// in order first.
template <class F>
void Grid::forSelection(F f) {
  if (fillStyle != flexFillRepeat) {
    f(row_, col_);
    return;
  }
  int r0 = std::min(row_, rowSel_), r1 = std::max(row_, rowSel_);
  int c0 = std::min(col_, colSel_), c1 = std::max(col_, colSel_);
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c) f(r, c);
}

void Grid::setText(std::string_view text) {
  forSelection([&](int r, int c) { setTextMatrix(r, c, text); });
}

int Grid::colWidth(int c) const {
  checkCol(c);
  int w = colWidths_[static_cast<std::size_t>(c)];
  return w < 0 ? kDefaultColWidth : w;
}

// Column -1 sets every column. A negative width is stored as 0, so it cannot bring back the
// default.
void Grid::setColWidth(int c, int twips) {
  if (c == -1) {
    std::fill(colWidths_.begin(), colWidths_.end(), std::max(0, twips));
    return;
  }
  checkCol(c);
  colWidths_[static_cast<std::size_t>(c)] = std::max(0, twips);
}

int Grid::rowHeight(int r) const {
  checkRow(r);
  auto it = rowHeights_.find(r);
  return it == rowHeights_.end() ? defaultRowHeight_ : it->second;
}

void Grid::setRowHeight(int r, int twips) {
  twips = std::max(0, twips);
  // Grows so that a reader holding positions worked out from the heights can tell that they may be
  // stale.
  ++rowHeightsVersion_;
  // Row -1 sets the default and forgets the heights of single rows, so all rows take it.
  if (r == -1) {
    defaultRowHeight_ = twips;
    rowHeights_.clear();
    return;
  }
  checkRow(r);
  // Only heights that differ from the default are kept in the map.
  if (twips == defaultRowHeight_)
    rowHeights_.erase(r);
  else
    rowHeights_[r] = twips;
}

int Grid::colAlignment(int c) const {
  checkCol(c);
  return colAlignments_[static_cast<std::size_t>(c)];
}

void Grid::setColAlignment(int c, int alignment) {
  if (alignment < 0 || alignment > flexAlignGeneral) throw std::out_of_range("grid alignment out of range");
  if (c == -1) {
    std::fill(colAlignments_.begin(), colAlignments_.end(), static_cast<std::int8_t>(alignment));
    return;
  }
  checkCol(c);
  colAlignments_[static_cast<std::size_t>(c)] = static_cast<std::int8_t>(alignment);
}

// Finds a cell's style by binary search, so a new entry goes in at the found place to keep the
// columns sorted. The pointer holds only until the row's styles next change. The caller checks the
// cell first.
Grid::CellStyle* Grid::styleAt(int r, int c, bool create) {
  auto& styles = rows_[static_cast<std::size_t>(r)].styles;
  auto it = std::lower_bound(styles.begin(), styles.end(), c,
                             [](const CellStyle& s, int col) { return s.col < col; });
  if (it != styles.end() && it->col == c) return &*it;
  if (!create) return nullptr;
  // The flag must be set with the first style: setCols and setStripeBackColor skip rows without
  // it.
  fromSource_[static_cast<std::size_t>(r)] |= kStyled;
  return &*styles.insert(it, CellStyle{static_cast<std::uint16_t>(c), -1, false, 0});
}

const Grid::CellStyle* Grid::styleAt(int r, int c) const {
  return const_cast<Grid*>(this)->styleAt(r, c, false);
}

std::optional<Color> Grid::cellBackColorAt(int r, int c) const {
  checkCell(r, c);
  const CellStyle* s = styleAt(r, c);
  if (s && s->hasColor) return s->color;
  // Searched from the latest stripe back, so where stripes overlap the last one set wins.
  for (auto it = stripes_.rbegin(); it != stripes_.rend(); ++it)
    if (it->covers(r, c)) return it->color;
  return std::nullopt;
}

std::optional<int> Grid::cellAlignmentAt(int r, int c) const {
  checkCell(r, c);
  const CellStyle* s = styleAt(r, c);
  if (!s || s->alignment < 0) return std::nullopt;
  return s->alignment;
}

Color Grid::effectiveBackColor(int r, int c) const {
  if (auto own = cellBackColorAt(r, c)) return *own;
  return (r < fixedRows_ || c < fixedCols_) ? backColorFixed : backColor;
}

int Grid::effectiveAlignment(int r, int c) const {
  if (auto own = cellAlignmentAt(r, c)) return *own;
  return colAlignments_[static_cast<std::size_t>(c)];
}

int Grid::cellAlignment() const {
  return effectiveAlignment(row_, col_);
}

void Grid::setCellAlignment(int alignment) {
  if (alignment < 0 || alignment > flexAlignGeneral) throw std::out_of_range("grid alignment out of range");
  // styleAt does not check its cell, so an empty grid has to be refused here.
  checkCell(row_, col_);
  forSelection([&](int r, int c) { styleAt(r, c, true)->alignment = static_cast<std::int8_t>(alignment); });
}

Color Grid::cellBackColor() const {
  return effectiveBackColor(row_, col_);
}

void Grid::setCellBackColor(Color color) {
  checkCell(row_, col_);
  forSelection([&](int r, int c) {
    CellStyle* s = styleAt(r, c, true);
    s->hasColor = true;
    s->color = color;
  });
}

void Grid::setStripeBackColor(int r0, int r1, int step, int c0, int c1, Color color) {
  if (step < 1) throw std::out_of_range("grid " + name() + ": stripe step below 1");
  if (r1 < r0 || c1 < c0) return;
  checkCell(r0, c0);
  checkCell(r1, c1);
  // The stripe is the latest colour of its cells: their own colours set before it go.
  for (int r = r0; r <= r1; r += step) {
    if (!(fromSource_[static_cast<std::size_t>(r)] & kStyled)) continue;
    auto& styles = rows_[static_cast<std::size_t>(r)].styles;
    for (CellStyle& s : styles)
      if (s.col >= c0 && s.col <= c1) s.hasColor = false;
    // An entry left with neither colour nor alignment says nothing and goes; the row's flag
    // follows when its list is empty.
    std::erase_if(styles, [](const CellStyle& s) { return !s.hasColor && s.alignment < 0; });
    if (styles.empty()) fromSource_[static_cast<std::size_t>(r)] &= static_cast<std::uint8_t>(~kStyled);
  }
  const Stripe added{r0, r1, step, c0, c1, color};
  // An earlier stripe whose every cell the new one covers can no longer be seen.
  std::erase_if(stripes_, [&](const Stripe& s) {
    // Against a new stripe on rows 1..9 with step 2, an earlier one on 3..7 with step 4 is dropped
    // if its columns fit too, while one on 2..8 with step 2 stays, as its rows fall between.
    return s.step % step == 0 && (s.r0 - r0) % step == 0 && s.r0 >= r0 && s.r1 <= r1 && s.c0 >= c0 &&
           s.c1 <= c1;
  });
  stripes_.push_back(added);
}

// Empties texts, styles and stripes, but leaves the size, widths, heights, column alignments and
// selection as they are.
void Grid::clear() {
  // The rows keep their storage: a cleared grid is usually filled again at once.
  for (Row& row : rows_) {
    row.bytes.clear();
    row.ends.clear();
    row.styles.clear();
  }
  // No row may still be marked as waiting once the source is released below.
  std::fill(fromSource_.begin(), fromSource_.end(), std::uint8_t{kOwnTexts});
  source_.reset();
  stripes_.clear();
}

void Grid::clickAt(int r, int c, const std::function<void()>& handler) {
  userAction([this, r, c, &handler] {
    if (r < 0 || r >= rows() || c < 0 || c >= cols_) return;
    // Set even for a heading cell, so the handler can tell where the click fell. With one fixed
    // row, a click on row 0, column 3 keeps the current row but, if that column is not fixed,
    // moves the current column to 3.
    mouseRow_ = r, mouseCol_ = c;
    // A click on a fixed cell does not move the current cell.
    if (r >= fixedRows_) row_ = rowSel_ = r;
    if (c >= fixedCols_) col_ = colSel_ = c;
    if (handler) handler();
  });
}

void Grid::click(int r, int c) {
  clickAt(r, c, onClick);
}

void Grid::dblClick(int r, int c) {
  clickAt(r, c, onDblClick);
}

void Grid::turnToEdgePage(bool last) {
  // Without a handler no user action is started at all.
  if (onEdgePage) userAction([&] { onEdgePage(last); });
}

}  // namespace screen
