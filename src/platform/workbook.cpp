/*
 * Turns a workbook file into a sorted list of non-empty cells that can be looked up by row and
 * column. The leading bytes of the file, not its name, decide which reader parses it; the reader's
 * cells then pass through the constructor, which orders them and drops replaced and empty ones.
 * Lookups rely on that order. The text and error helpers at the top belong to the readers'
 * namespace.
 */
#include "platform/workbook.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <new>
#include <stdexcept>

#include "platform/workbook_readers.h"

namespace platform {

namespace workbook_readers {

WorkbookError damaged(const std::string& path, const std::string& reason) {
  return WorkbookError("workbook " + path + " is damaged: " + reason);
}

WorkbookTooLarge tooLarge(const std::string& path, const std::string& what) {
  return WorkbookTooLarge("workbook " + path + " is too large to read: " + what);
}

// Fifteen significant digits hide binary rounding: 0.1 + 0.2 gives "0.3". The longest result, such
// as "-1.23456789012345E-308", has 22 characters, so the buffer cannot run out.
std::string generalNumberText(double value) {
  if (!std::isfinite(value)) return "#NUM!";
  if (value == 0) return "0";  // also -0
  std::array<char, 40> buffer{};
  auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::general, 15);
  std::string text(buffer.data(), result.ptr);
  // "1e+20" -> "1E+20", "1.5e-07" -> "1.5E-07", as spreadsheets and Basic show them.
  if (auto e = text.find('e'); e != std::string::npos) text[e] = 'E';
  return text;
}

}  // namespace workbook_readers

Workbook::Workbook(std::vector<Cell> cells) : cells_(std::move(cells)) {
  auto before = [](const Cell& a, const Cell& b) {
    return a.row != b.row ? a.row < b.row : a.column < b.column;
  };
  // The sort must be stable: cells at one place have to keep their reading order for the last to
  // win below.
  if (!std::is_sorted(cells_.begin(), cells_.end(), before))  // readers mostly give them in order
    std::stable_sort(cells_.begin(), cells_.end(), before);
  // Of cells at the same place the last one read wins; empty texts are not kept.
  std::vector<Cell> kept;
  kept.reserve(cells_.size());
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    // Looking one cell ahead is enough, as equal places are now adjacent. An empty text that comes
    // last still replaces the earlier ones, so the place ends up with no cell.
    bool replaced = i + 1 < cells_.size() && cells_[i + 1].row == cells_[i].row &&
                    cells_[i + 1].column == cells_[i].column;
    if (replaced || cells_[i].text.empty()) continue;
    usedRows_ = std::max(usedRows_, cells_[i].row);
    usedColumns_ = std::max(usedColumns_, cells_[i].column);
    kept.push_back(std::move(cells_[i]));
  }
  cells_ = std::move(kept);
}

std::string Workbook::cell(int row, int column) const {
  // The comparison must match the constructor's ordering, or the binary search misses cells.
  auto it = std::lower_bound(cells_.begin(), cells_.end(), std::pair{row, column},
                             [](const Cell& c, const std::pair<int, int>& place) {
                               return c.row != place.first ? c.row < place.first : c.column < place.second;
                             });
  if (it == cells_.end() || it->row != row || it->column != column) return {};
  return it->text;
}

Workbook Workbook::open(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw WorkbookError("workbook " + path + " cannot be opened (missing or not readable)");
  std::array<char, 8> head{};
  file.read(head.data(), head.size());
  // A short file is no error yet: the count keeps the signature tests from matching bytes that
  // were never read.
  auto got = static_cast<std::size_t>(file.gcount());
  file.close();

  if (got == 0) throw WorkbookError("workbook " + path + " is empty or not readable");
  static constexpr char kZip[] = {'P', 'K', 3, 4};
  static constexpr unsigned char kCompound[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  // Covers the constructor's sorting and copying as well as the readers; a WorkbookError from a
  // reader passes through unchanged unless it is one of the two types caught.
  try {
    if (got >= sizeof kZip && std::memcmp(head.data(), kZip, sizeof kZip) == 0)
      return Workbook(workbook_readers::readXlsx(path));
    if (got >= sizeof kCompound && std::memcmp(head.data(), kCompound, sizeof kCompound) == 0)
      return Workbook(workbook_readers::readXls(path));
  } catch (const std::bad_alloc&) {
    // The bounds keep well below any machine's memory; should it run out all the same, the
    // workbook is refused and the program goes on.
    throw workbook_readers::tooLarge(path, "memory ran out");
  } catch (const std::length_error&) {
    throw workbook_readers::tooLarge(path, "memory ran out");
  }
  throw WorkbookError("workbook " + path + " is not an Excel workbook (.xlsx, .xlsm or .xls)");
}

}  // namespace platform
