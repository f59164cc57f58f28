#pragma once
// Read-only access to the cell texts of the first worksheet of a spreadsheet workbook:
// Office Open XML (.xlsx, .xlsm) and the legacy binary format (.xls, BIFF8).
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

// A workbook that is missing, unreadable, of another kind or damaged. The text names the file
// and the reason; callers show their own message.
class WorkbookError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A workbook far larger than a list of words: refused while it is read, before it can take the
// program's memory (a small package may inflate to gigabytes).
class WorkbookTooLarge : public WorkbookError {
 public:
  using WorkbookError::WorkbookError;
};

// The cells of the first worksheet in the workbook's own sheet order (hidden sheets count;
// chart sheets do not), read whole when the workbook is opened; the file is not kept open.
//
// The text of a cell, one rule for every kind of cell:
// - strings (shared, inline or the result of a formula): the text as stored, rich-text runs
//   joined, phonetic readings left out, Excel's _xHHHH_ escapes decoded;
// - numbers: general format with up to 15 significant digits, whole values without a decimal
//   point ("12", "-3", "0"), others without trailing zeros ("1.25", "0.1"), very large or very
//   small values in exponent form ("1E+20", "1.5E-07");
// - dates and times: the serial number they hold (1999/12/31 is "36525", 2024/04/01 10:30 is
//   "45383.4375"), whatever the cell format; .xls date-times are exact to the second;
// - booleans: "TRUE" or "FALSE";
// - formulas: their cached result by the rules above;
// - errors: the error text ("#DIV/0!", "#N/A", ...);
// - empty or absent cells, and rows or columns beyond the used ones: "".
class Workbook {
 public:
  struct Cell {
    int row;     // 1-based
    int column;  // 1-based, column A = 1
    std::string text;
  };

  // Opens the workbook at a full path. The reader is chosen by the file's content (a zip
  // package or a compound file), not by its extension. WorkbookError on any failure;
  // WorkbookTooLarge for a part, file or cells beyond the readers' bounds, or memory that ran out.
  static Workbook open(const std::string& path);

  // The text of the cell at a 1-based row and column; "" for an empty cell or one outside the
  // sheet (also for row or column 0 or below).
  std::string cell(int row, int column) const;

  // The last row, and the last column, that hold a non-empty cell; 0 for an empty sheet.
  int usedRows() const { return usedRows_; }
  int usedColumns() const { return usedColumns_; }

  // Built from the cells in any order; a later cell at the same place replaces an earlier
  // one, and empty texts are dropped. For the readers and for tests.
  explicit Workbook(std::vector<Cell> cells);

 private:
  std::vector<Cell> cells_;  // sorted by row, then column
  int usedRows_ = 0;
  int usedColumns_ = 0;
};

}  // namespace platform
