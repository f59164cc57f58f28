#pragma once
// A grid with the semantics of the original's flex grid: fixed heading rows and columns, a current
// cell (Row, Col) with a selection to RowSel/ColSel, cell texts, widths, heights, alignment and
// colours. Texts are kept packed per row and colours only where set, so 50,010 x 61 costs a few MB.
// A cell outside the grid is a programming error: std::out_of_range.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "screen/control.h"

namespace screen {

// Alignment codes of the grid.
inline constexpr int flexAlignLeftTop = 0;
inline constexpr int flexAlignLeftCenter = 1;
inline constexpr int flexAlignCenterCenter = 4;
inline constexpr int flexAlignRightCenter = 7;
inline constexpr int flexAlignGeneral = 9;

inline constexpr int flexFillSingle = 0;
inline constexpr int flexFillRepeat = 1;  // CellBackColor, CellAlignment and Text apply to the selection

// The texts of a block of grid rows, produced when a row is first read: a fill of many thousand
// rows then costs one call instead of a string per cell, and only the rows that are read (a
// screenful, a test's cells) are ever made.
class GridRowSource {
 public:
  virtual ~GridRowSource() = default;
  // The texts of row i of the block (0 = the block's first grid row), cells 0, 1, ... in order;
  // cells past the last one given are empty.
  virtual void rowTexts(std::size_t i, std::vector<std::string>& cells) const = 0;
};

class Grid : public Control {
 public:
  Grid(Form& form, std::string name, int index = -1);

  int rows() const { return static_cast<int>(rows_.size()); }
  int cols() const { return cols_; }
  // Fewer rows or columns discard the cells beyond; new ones are empty.
  void setRows(int n);
  void setCols(int n);
  int fixedRows() const { return fixedRows_; }
  int fixedCols() const { return fixedCols_; }
  void setFixedRows(int n);
  void setFixedCols(int n);

  // The current cell; setting Row or Col also collapses the selection onto it.
  int row() const { return row_; }
  int col() const { return col_; }
  void setRow(int r);
  void setCol(int c);
  int rowSel() const { return rowSel_; }
  int colSel() const { return colSel_; }
  void setRowSel(int r);
  void setColSel(int c);
  // The cell under the mouse at the last click.
  int mouseRow() const { return mouseRow_; }
  int mouseCol() const { return mouseCol_; }

  std::string text() const { return textMatrix(row_, col_); }
  void setText(std::string_view text);
  std::string textMatrix(int r, int c) const;
  std::string_view cellView(int r, int c) const;  // valid until the next change of the row
  void setTextMatrix(int r, int c, std::string_view text);
  // Row r's cells 0..n-1 take the n texts at once and its cells beyond become empty; colours and
  // alignments stay. For fills of many rows: one allocation a row instead of one per cell.
  void setRowTexts(int r, const std::string_view* texts, int n);
  // Rows first..first + count - 1 take their texts from source, as if each took them by
  // setRowTexts now (cells past the columns there are now stay empty); a row is made from the
  // source when it is first read or changed. Rows of an earlier source keep their texts.
  void setRowSource(int first, int count, std::shared_ptr<const GridRowSource> source);
  // The cells of rows r0..r1 and columns c0..c1 become empty; the current cell stays.
  void clearTexts(int r0, int c0, int r1, int c1);

  // -1 as column or row applies to all of them.
  int colWidth(int c) const;
  void setColWidth(int c, int twips);  // 0 hides the column
  int rowHeight(int r) const;
  void setRowHeight(int r, int twips);  // 1 hides the row
  int defaultRowHeight() const { return defaultRowHeight_; }
  const std::unordered_map<int, int>& rowHeightOverrides() const { return rowHeights_; }
  // Grows with every change of the row heights, so that a viewer re-applies them only then.
  std::uint64_t rowHeightsVersion() const { return rowHeightsVersion_; }
  int colAlignment(int c) const;
  void setColAlignment(int c, int alignment);

  // Of the current cell (of the selection when fillStyle is flexFillRepeat).
  int cellAlignment() const;
  void setCellAlignment(int alignment);
  Color cellBackColor() const;
  void setCellBackColor(Color color);
  // Rows r0, r0 + step, ... up to r1, in columns c0..c1, take color as their cell colour, as
  // setCellBackColor over each of them would; kept as one stripe, not per cell.
  void setStripeBackColor(int r0, int r1, int step, int c0, int c1, Color color);
  // What a cell shows: its own colour or alignment when set.
  std::optional<Color> cellBackColorAt(int r, int c) const;
  std::optional<int> cellAlignmentAt(int r, int c) const;
  Color effectiveBackColor(int r, int c) const;
  int effectiveAlignment(int r, int c) const;

  // Texts, cell colours and cell alignments go; counts, widths and heights stay.
  void clear();

  Color backColorFixed = kButtonFace;
  Color foreColorFixed = kButtonText;
  int focusRect = 1;  // 0 none, 1 light, 2 heavy
  int fillStyle = flexFillSingle;
  bool redraw = true;  // off while a bulk fill runs; the front end re-reads when it is on again
  int gridLines = 1;
  // Home and End go to the first and last column of the current row, as in a table of cells whose
  // column matters (the history overview's filter takes the cell); else, as in a list, to the
  // first and last row.
  bool homeEndAlongRow = false;

  // A list shown a page at a time: Ctrl+Home and Ctrl+End turn to its first and last page (last
  // true) as its page buttons do, with the first or last row current. Unset: they go to the
  // first and last row shown.
  std::function<void(bool last)> onEdgePage;

  // User actions: the clicked cell becomes current first, then Click.
  void click(int r, int c);
  void dblClick(int r, int c);
  void turnToEdgePage(bool last);

 private:
  struct CellStyle {
    std::uint16_t col;
    std::int8_t alignment;  // -1 not set
    bool hasColor;
    Color color;
  };
  struct Row {
    std::string bytes;                // the cell texts one after the other
    std::vector<std::uint32_t> ends;  // end offset of each cell; cells beyond are empty
    std::vector<CellStyle> styles;    // sorted by column
  };
  // Cells given a colour together; a cell's own colour set later wins, an earlier one was
  // dropped when the stripe was set.
  struct Stripe {
    int r0, r1, step, c0, c1;
    Color color;
    bool covers(int r, int c) const { return r >= r0 && r <= r1 && (r - r0) % step == 0 && c >= c0 && c <= c1; }
  };
  // Makes row r's texts from the source when they are still to come; the texts are the same
  // before and after, so reading a row may do it.
  Row& textRow(int r) const;
  void makeFromSource(int r) const;
  void checkCell(int r, int c) const;
  void checkRow(int r) const;
  void checkCol(int c) const;
  CellStyle* styleAt(int r, int c, bool create);
  const CellStyle* styleAt(int r, int c) const;
  template <class F>
  void forSelection(F f);
  // A click or double click on a cell: it becomes current, then the handler runs.
  void clickAt(int r, int c, const std::function<void()>& handler);

  mutable std::vector<Row> rows_;
  std::shared_ptr<const GridRowSource> source_;
  int sourceFirst_ = 0, sourceCount_ = 0;
  // By row: where its texts are (the low two bits) and whether it may hold cell styles. While
  // its texts are still to come from source_, or the row was emptied while they were, the row's
  // own texts are out of date and never read; so a source is set and cleared again, and the
  // columns cut, without touching rows of neither own texts nor styles.
  enum RowFlag : std::uint8_t { kOwnTexts = 0, kFromSource = 1, kEmptied = 2, kTextState = 3, kStyled = 4 };
  mutable std::vector<std::uint8_t> fromSource_;
  std::uint8_t textState(int r) const { return fromSource_[static_cast<std::size_t>(r)] & kTextState; }
  void setTextState(int r, std::uint8_t state) const {
    std::uint8_t& f = fromSource_[static_cast<std::size_t>(r)];
    f = static_cast<std::uint8_t>((f & ~kTextState) | state);
  }
  int sourceCols_ = 0;  // cells of source rows past this many stay empty
  std::vector<Stripe> stripes_;  // in the order set
  int cols_ = 2;
  int fixedRows_ = 1, fixedCols_ = 1;
  int row_ = 1, col_ = 1, rowSel_ = 1, colSel_ = 1;
  bool rowSet_ = false;  // by setRow, since the grid was made
  int mouseRow_ = 0, mouseCol_ = 0;
  std::vector<int> colWidths_;
  std::vector<std::int8_t> colAlignments_;
  int defaultRowHeight_ = 240;
  std::unordered_map<int, int> rowHeights_;
  std::uint64_t rowHeightsVersion_ = 0;
};

}  // namespace screen
