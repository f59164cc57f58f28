/*
 * Keeps the ledger index's texts as UTF-8 and the history cache's cells as CP932, and finds ledger
 * rows by machine number. A load fills a PackedRows and hands it over through takeRows; a later
 * row() call copies that row out of the shared block before it is written. row() also notes the
 * machine number the row had, and lowestRowOf uses these notes to mend its hash map or make it
 * anew. A history row is one run of bytes, a frame of cell starts and then the cells, held in the
 * row's own string or in a room shared by many rows.
 */
#include "store/lookup_tables.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <functional>

#include "platform/cp932.h"

namespace store {
namespace {
// Past this many written rows the map is made again from the table rather than mended.
constexpr std::size_t kMendAtMost = 4096;
}  // namespace

LedgerIndex::PackedRows::PackedRows(long long rows, std::size_t cp932Bytes)
    : bytes_(std::make_shared<std::vector<char, TableAllocator<char>>>()) {
  // A negative count would turn into a huge size below. For 100 rows and 1,000 CP932 bytes the
  // block gets 3,000 + 800 bytes.
  rows = std::clamp<long long>(rows, 0, kLastRow);
  // Three UTF-8 bytes at most a CP932 byte, and each row's number: the room is only reserved,
  // so what the texts do not take is never touched.
  bytes_->resize(cp932Bytes * 3 + static_cast<std::size_t>(rows) * 8);
  slots_.reserve(static_cast<std::size_t>(rows) + 1);
}

// Takes in a text whose bytes the caller has already put at used_. Only here does used_ move past
// them, so a refused text is simply overwritten by the next one.
bool LedgerIndex::PackedRows::add(int column, std::size_t length) {
  if (done_ >= kLastRow || column < column_ || column >= kColumns) return false;
  Slot& row = filling();
  const std::uint32_t start = row.start;
  auto& end = row.end;
  const std::size_t from = column_ == 0 ? 0 : end[static_cast<std::size_t>(column_ - 1)];
  // Ends are 16-bit distances from the row's start and starts are 32-bit places in the block, so
  // one row holds up to 65,535 bytes of text.
  if (used_ + length - start > 0xFFFF || used_ + length > 0xFFFFFFFF) return false;
  // A skipped column ends where the text before it ends and so has length 0: 4 bytes in column 1
  // and 3 bytes in column 4 give the ends 0, 4, 4, 4, 7.
  for (int c = column_; c < column; ++c) end[static_cast<std::size_t>(c)] = static_cast<std::uint16_t>(from);
  used_ += length;
  end[static_cast<std::size_t>(column)] = static_cast<std::uint16_t>(used_ - start);
  column_ = column + 1;
  return true;
}

bool LedgerIndex::PackedRows::addCp932(int column, std::string_view cp932) {
  // The conversion writes straight into the block, so the worst case of three bytes for one must
  // fit beforehand, even if the text then takes less.
  if (bytes_->size() - used_ < cp932.size() * 3) return false;
  return add(column, platform::fromCp932Into(cp932, bytes_->data() + used_));
}

bool LedgerIndex::PackedRows::addText(int column, std::string_view utf8) {
  if (bytes_->size() - used_ < utf8.size()) return false;
  if (!utf8.empty()) std::memcpy(bytes_->data() + used_, utf8.data(), utf8.size());
  return add(column, utf8.size());
}

// Makes the slot when the row's first text or its end comes, so that start is where the row before
// ended. With done_ at 2, slots 0 to 2 exist and a size of 3 means that row 3 is not begun yet.
LedgerIndex::Slot& LedgerIndex::PackedRows::filling() {
  if (slots_.size() == static_cast<std::size_t>(done_) + 1)
    slots_.push_back({static_cast<std::uint32_t>(used_), kPacked, {}, true});
  return slots_.back();
}

// Works on a local position and moves used_ and done_ only at the end, so a row refused halfway
// leaves at most a begun slot, whose ends the next attempt writes over.
bool LedgerIndex::PackedRows::addCp932Row(std::span<const int> columns,
                                          std::span<const std::string_view> cp932, int numberColumn,
                                          long long number) {
  if (column_ != 0 || done_ >= kLastRow || columns.size() != cp932.size()) return false;
  // A blank and the at most 20 characters of a 64-bit number fit into these 24 bytes.
  std::size_t room = 24;  // the number
  for (std::string_view text : cp932) room += text.size() * 3;
  if (bytes_->size() - used_ < room) return false;
  Slot& row = filling();
  char* const to = bytes_->data();
  std::size_t at = used_, given = 0;
  // One pass over all columns sets every end, so no endRow is needed. A column that is neither
  // given nor the number's repeats the end before it; one that is both takes the given text.
  for (int c = 0; c < kColumns; ++c) {
    if (given < columns.size() && columns[given] == c) {
      at += platform::fromCp932Into(cp932[given++], to + at);
    } else if (c == numberColumn) {
      to[at++] = ' ';
      at = static_cast<std::size_t>(std::to_chars(to + at, to + at + 20, number).ptr - to);
    }
    if (at - row.start > 0xFFFF || at > 0xFFFFFFFF) return false;
    row.end[static_cast<std::size_t>(c)] = static_cast<std::uint16_t>(at - row.start);
  }
  // Columns out of ascending order, repeated or past the last one are never reached by the walk,
  // and the row is refused.
  if (given != columns.size()) return false;
  used_ = at;
  ++done_;
  return true;
}

// The columns not given get the last end, so they read as empty and the last entry is the length
// of the whole row. A row without any text gets zeros throughout.
void LedgerIndex::PackedRows::endRow() {
  auto& end = filling().end;
  const std::uint16_t last = column_ == 0 ? 0 : end[static_cast<std::size_t>(column_ - 1)];
  for (int c = column_; c < kColumns; ++c) end[static_cast<std::size_t>(c)] = last;
  column_ = 0;
  ++done_;
}

void LedgerIndex::check(long long j) {
  if (j < 0 || j > kLastRow) throw std::out_of_range("table row out of range");
}

// Growing the table moves the slots, so a Slot reference taken earlier must not be used after this
// call.
LedgerIndex::Slot& LedgerIndex::slotFor(long long j) {
  check(j);
  if (static_cast<std::size_t>(j) >= slots_.size()) slots_.resize(static_cast<std::size_t>(j) + 1);
  return slots_[static_cast<std::size_t>(j)];
}

// Gives the row strings of its own, copying its packed texts into them the first time. own counts
// from 1: the value 1030 is place 1029, which is block 1, row 5.
LedgerIndex::Row& LedgerIndex::ownRow(Slot& slot) {
  if (slot.own != 0 && slot.own != kPacked)
    return own_[(slot.own - 1) / kOwnBlock][(slot.own - 1) % kOwnBlock];
  if (ownUsed_ == own_.size() * kOwnBlock) own_.emplace_back(kOwnBlock);
  Row& r = own_[ownUsed_ / kOwnBlock][ownUsed_ % kOwnBlock];
  r = {};
  if (slot.own == kPacked) {
    const std::string_view texts(packed_->data() + slot.start, slot.end[kColumns - 1]);
    for (std::size_t c = 0, from = 0; c < kColumns; from = slot.end[c++])
      r[c] = texts.substr(from, slot.end[c] - from);
  }
  // Set only after the copy, because the test for a packed row above reads it. The old bytes stay
  // in the block, unused by this row.
  slot.own = static_cast<std::uint32_t>(++ownUsed_);
  return r;
}

// The view points into the packed block or into the row's own string, so writing that cell or
// replacing the rows can end its life.
const std::string_view LedgerIndex::at(long long j, int column) const {
  check(j);
  if (column < 0 || column >= kColumns) throw std::out_of_range("table column out of range");
  if (static_cast<std::size_t>(j) >= slots_.size()) return {};
  const Slot& slot = slots_[static_cast<std::size_t>(j)];
  const auto c = static_cast<std::size_t>(column);
  if (slot.own == 0) return {};
  if (slot.own != kPacked) return own_[(slot.own - 1) / kOwnBlock][(slot.own - 1) % kOwnBlock][c];
  const std::size_t from = c == 0 ? 0 : slot.end[c - 1];
  return std::string_view(packed_->data() + slot.start + from, slot.end[c] - from);
}

LedgerIndex::Row& LedgerIndex::row(long long j) {
  Slot& slot = slotFor(j);
  // Taken before the caller can write the row. It stays good across ownRow, which changes neither
  // the packed bytes nor strings that exist already, and is copied when noted below.
  const std::string_view was = at(j, 1);
  Row& r = ownRow(slot);
  slot.filled = true;
  // With the map due to be made anew, notes would be of no use.
  if (changedMany_ || j == 0) return r;  // row 0 is no record
  const auto u = static_cast<std::size_t>(j);
  if (u >= isChanged_.size()) isChanged_.resize(u + 1, false);
  // The first note stands: it holds the number the map knows, whatever was written since.
  if (isChanged_[u]) return r;
  // The 4,097th changed row drops the notes. The flag is set after forgetChanges because that call
  // clears it.
  if (changed_.size() == kMendAtMost) {
    forgetChanges();
    changedMany_ = true;
    return r;
  }
  isChanged_[u] = true;
  changed_.emplace_back(j, was);
  return r;
}

void LedgerIndex::reserve(long long last) {
  check(last);
  slots_.reserve(static_cast<std::size_t>(last) + 1);
}

// Does beforehand all that row() would do to shared state: growing the slots, handing out places
// for own texts and noting changes.
void LedgerIndex::makeRows(long long last) {
  check(last);
  for (long long j = 0; j <= last; ++j) {
    Slot& slot = slotFor(j);
    ownRow(slot);
  }
  // Rows past last may still be packed, and the block must outlive them.
  if (std::none_of(slots_.begin(), slots_.end(), [](const Slot& slot) { return slot.own == kPacked; }))
    packed_.reset();
  forgetChanges();
  changedMany_ = true;
}

void LedgerIndex::takeRows(PackedRows&& rows) {
  // Dropping a half-filled row keeps its unset ends from being read.
  rows.slots_.resize(static_cast<std::size_t>(rows.done_) + 1);  // not a row begun and not ended
  slots_ = std::move(rows.slots_);
  own_.clear();
  ownUsed_ = 0;
  packed_ = std::move(rows.bytes_);
  // The move left rows without a block, so it gets a new empty one and can be used again.
  rows = PackedRows(0, 0);
  forgetChanges();
  changedMany_ = true;
}

// If rows 3 and 7 hold the same number and row 3 gets another, the map has no trace of row 7 and
// is made anew. If row 7 changes instead, the map names only row 3 for the old number, and adding
// row 7 under its new one is enough.
long long LedgerIndex::lowestRowOf(std::string_view machineNo) {
  bool remake = changedMany_ || lowestRow_.empty();
  // A row that leaves a number it was the lowest of: the next one down is not known. The map's
  // entries name rows, so until then an entry of a changed row would be read by its new number.
  for (const auto& [j, was] : changed_) {
    if (remake) break;
    remake = !was.empty() && at(j, 1) != was && mapHolds(j, was);
  }
  if (remake) {
    rebuildMap();
  } else {
    for (const auto& [j, was] : changed_)
      if (const std::string_view now = at(j, 1); now != was && !now.empty()) putInMap(now, j);
  }
  forgetChanges();
  // The search ends at the number's entry or at an empty slot, whose 0 is the answer for a number
  // not found.
  const std::int32_t j = lowestRow_[slotOf(machineNo)];
  return j;
}

// Probes onwards from the hash, comparing with the text the row holds now, so entries of renamed
// rows must be gone first. The mask needs a power of two as size, and the loop ends because at
// least half the slots stay empty.
std::size_t LedgerIndex::slotOf(std::string_view machineNo) const {
  const std::size_t mask = lowestRow_.size() - 1;
  std::size_t at = std::hash<std::string_view>{}(machineNo)&mask;
  while (lowestRow_[at] != 0 && this->at(lowestRow_[at], 1) != machineNo) at = (at + 1) & mask;
  return at;
}

// Looks for the row number rather than the text, since row j's column 1 may already hold another
// number while its entry still lies on the old number's probe path.
bool LedgerIndex::mapHolds(long long j, std::string_view machineNo) const {
  const std::size_t mask = lowestRow_.size() - 1;
  for (std::size_t at = std::hash<std::string_view>{}(machineNo)&mask; lowestRow_[at] != 0;
       at = (at + 1) & mask)
    if (lowestRow_[at] == j) return true;
  return false;
}

void LedgerIndex::putInMap(std::string_view machineNo, long long j) {
  // Keeps the table at most half full: with 1,024 slots, the 513th entry makes it anew.
  if ((mapEntries_ + 1) * 2 > lowestRow_.size()) {
    rebuildMap();  // it takes row j as it stands
    return;
  }
  std::int32_t& entry = lowestRow_[slotOf(machineNo)];
  if (entry == 0) ++mapEntries_;
  // A number already in the map keeps the lower row: an entry of 3 stays when row 7 comes and
  // becomes 2 when row 2 comes.
  if (entry == 0 || j < entry) entry = static_cast<std::int32_t>(j);
}

void LedgerIndex::rebuildMap() {
  // Doubling from 1,024 keeps the size a power of two and at least twice the rows: 50,011 rows
  // lead to 131,072 slots.
  std::size_t size = 1024;
  while (size < static_cast<std::size_t>(rowsHeld()) * 2) size *= 2;
  lowestRow_.assign(size, 0);
  mapEntries_ = 0;
  // Rows upwards: the first row of a number is its lowest.
  for (long long j = 1; j < rowsHeld(); ++j)
    if (const std::string_view key = at(j, 1); !key.empty())
      if (std::int32_t& entry = lowestRow_[slotOf(key)]; entry == 0) {
        entry = static_cast<std::int32_t>(j);
        ++mapEntries_;
      }
}

// Row 12 gives a blank and then 12, the same form addCp932Row writes into a packed row.
std::string rowNumberText(long long j) {
  // Made for every row of each index build and load: no temporary strings.
  char text[24] = {' '};
  char* const end = std::to_chars(text + 1, text + sizeof text, j).ptr;
  return std::string(text, static_cast<std::size_t>(end - text));
}

void LedgerIndex::renumber(long long count) {
  for (long long j = 1; j <= count; ++j) row(j)[8] = rowNumberText(j);
  // Rows never written are passed over because row() would mark them as filled. The emptied ones
  // stay filled and read as empty texts.
  for (long long j = count + 1; j < rowsHeld(); ++j)
    if (filled(j)) row(j) = {};
}

// Resets just the flags of the noted rows, so the cost follows the number of changes and not the
// size of the table.
void LedgerIndex::forgetChanges() {
  for (const auto& change : changed_) isChanged_[static_cast<std::size_t>(change.first)] = false;
  changed_.clear();
  changedMany_ = false;
}

void SimpleHistoryCache::check(long long j, int column) {
  if (j < 0 || j > kLastRow) throw std::out_of_range("table row out of range");
  if (column < 0 || column > kLastColumn) throw std::out_of_range("table column out of range");
}

// Callers check j first: a negative one would become a huge index here.
SimpleHistoryCache::Row& SimpleHistoryCache::row(long long j) {
  if (static_cast<std::size_t>(j) >= rows_.size()) rows_.resize(static_cast<std::size_t>(j) + 1);
  Row& r = rows_[static_cast<std::size_t>(j)];
  r.filled = true;
  return r;
}

// Copies the starts out because a row in a room may begin at any address, where reading 16-bit
// values in place could be misaligned.
SimpleHistoryCache::CellStarts SimpleHistoryCache::startsOf(const char* rowBytes) {
  CellStarts starts;
  std::memcpy(starts.data(), rowBytes, sizeof starts);
  return starts;
}

std::string_view SimpleHistoryCache::bytes(long long j, int column) const {
  check(j, column);
  if (static_cast<std::size_t>(j) >= rows_.size()) return {};
  const char* const row = rows_[static_cast<std::size_t>(j)].bytes();
  if (!row) return {};
  // Reads just the two starts it needs. With starts 0, 4, 7 and the frame of 37 starts, 74 bytes,
  // column 1 is the 3 bytes from byte 78 of the row.
  std::uint16_t from = 0, to = 0;
  std::memcpy(&from, row + sizeof from * static_cast<std::size_t>(column), sizeof from);
  std::memcpy(&to, row + sizeof to * static_cast<std::size_t>(column + 1), sizeof to);
  return std::string_view(row + kRowFrame + from, to - from);
}

// The extra start after the last cell is the length of all cells together.
std::string_view SimpleHistoryCache::rowBytes(long long j) const {
  check(j, 0);
  if (static_cast<std::size_t>(j) >= rows_.size()) return {};
  const char* const row = rows_[static_cast<std::size_t>(j)].bytes();
  return row ? std::string_view(row + kRowFrame, startsOf(row)[kLastColumn + 1]) : std::string_view();
}

SimpleHistoryCache::CellBytes SimpleHistoryCache::rowCells(long long j) const {
  check(j, 0);
  CellBytes cells{};
  if (static_cast<std::size_t>(j) >= rows_.size()) return cells;
  const char* const row = rows_[static_cast<std::size_t>(j)].bytes();
  if (!row) return cells;
  const CellStarts start = startsOf(row);
  for (int c = 0; c <= kLastColumn; ++c)
    cells[c] = std::string_view(row + kRowFrame + start[c], start[c + 1] - start[c]);
  return cells;
}

std::string SimpleHistoryCache::at(long long j, int column) const {
  std::string text;
  platform::fromCp932(bytes(j, column), text);
  return text;
}

namespace {
// A row's bytes made at to (kRowFrame + the cells' bytes, cut at 64 KiB less a byte): starts, cells.
std::size_t putRow(const SimpleHistoryCache::CellBytes& cells, char* to) {
  SimpleHistoryCache::CellStarts start{};
  std::size_t at = 0;
  for (int c = 0; c <= SimpleHistoryCache::kLastColumn; ++c) {
    start[c] = static_cast<std::uint16_t>(at);
    // Once 65,535 bytes are reached, this cell is cut and those after it become empty, so each
    // start fits into 16 bits.
    const std::size_t n = std::min<std::size_t>(cells[c].size(), 0xFFFF - at);
    if (n != 0)
      std::memcpy(to + SimpleHistoryCache::kRowFrame + at, cells[c].data(),
                  n);  // an empty cell may have no bytes
    at += n;
  }
  start[SimpleHistoryCache::kLastColumn + 1] = static_cast<std::uint16_t>(at);
  std::memcpy(to, start.data(), sizeof start);
  return SimpleHistoryCache::kRowFrame + at;
}

std::size_t cellBytes(const SimpleHistoryCache::CellBytes& cells) {
  std::size_t total = 0;
  for (const auto& c : cells) total += c.size();
  return total;
}
}  // namespace

// The cells must not lie in row j's own string: resizing may move or cut it, and the copy needs
// source and target apart.
void SimpleHistoryCache::setRowBytes(long long j, const CellBytes& cells) {
  check(j, 0);
  const std::size_t total = cellBytes(cells);
  // Thrown before the row is touched, so it keeps its former cells.
  if (total > 0xFFFF) throw std::length_error("cache row too long");
  Row& r = row(j);
  r.held = nullptr;
  // A row built again keeps its storage: only a longer row than before takes more.
  r.own.resize(kRowFrame + total);
  putRow(cells, r.own.data());
}

struct SimpleHistoryCache::Room {
  explicit Room(std::vector<char, TableAllocator<char>>&& bytes) : data(std::move(bytes)) {}
  bool holds(const char* p) const {
    // Compared as integers because ordering pointers into different blocks is unspecified in C++.
    const auto at = reinterpret_cast<std::uintptr_t>(p), from = reinterpret_cast<std::uintptr_t>(data.data());
    return at >= from && at <= from + data.size();
  }
  std::vector<char, TableAllocator<char>> data;
};

// Moving the vector keeps its buffer in place, so cell views already taken into the file's bytes
// stay good in the room.
std::span<char> SimpleHistoryCache::takeRoom(std::vector<char, TableAllocator<char>>&& bytes) {
  // Rooms no row holds cells in any more go first, so that reading a file again and again does
  // not keep the rooms of every reading.
  std::erase_if(rooms_, [&](const std::shared_ptr<const Room>& room) {
    return std::none_of(rows_.begin(), rows_.end(),
                        [&](const Row& r) { return r.held && room->holds(r.held); });
  });
  const auto room = std::make_shared<Room>(std::move(bytes));
  rooms_.push_back(room);
  return room->data;
}

bool SimpleHistoryCache::setRowBytesIn(long long j, const CellBytes& cells, std::span<char>& room) {
  check(j, 0);
  // Cut as setRowBytes cuts them.
  const std::size_t size = kRowFrame + std::min<std::size_t>(cellBytes(cells), 0xFFFF);
  if (size > room.size()) return false;
  // The cells may lie where the row goes: they are put together apart first.
  std::string made(size, '\0');
  putRow(cells, made.data());
  std::memcpy(room.data(), made.data(), size);
  Row& r = row(j);
  // Swapping with an empty string gives the row's former storage back, which clear() need not do.
  std::string().swap(r.own);
  r.held = room.data();
  // The next row goes right behind this one: a row with 100 bytes of cells takes 174, so a room of
  // 1,000 has 826 left.
  room = room.subspan(size);
  return true;
}

void SimpleHistoryCache::set(long long j, int column, std::string_view utf8) {
  setBytes(j, column, platform::toCp932(utf8));
}

// Replaces one cell within the row's run of bytes and shifts the starts of the cells after it. The
// starts are changed in a copy and written back last, since the replacement may move the string.
void SimpleHistoryCache::setBytes(long long j, int column, std::string_view cp932) {
  check(j, column);
  Row& r = row(j);
  // A row changed keeps bytes of its own; cp932 may be some of them, still in the room.
  if (r.held) {
    r.own.assign(r.held, kRowFrame + startsOf(r.held)[kLastColumn + 1]);
    r.held = nullptr;
  } else if (r.own.empty()) {
    // A frame of zero starts is a row whose cells are all empty.
    r.own.assign(kRowFrame, '\0');
  }
  CellStarts start = startsOf(r.own.data());
  const std::size_t from = start[column], length = start[column + 1] - from;
  if (start[kLastColumn + 1] - length + cp932.size() > 0xFFFF) throw std::length_error("cache row too long");
  r.own.replace(kRowFrame + from, length, cp932);
  // A cell going from 3 bytes to 5 moves each later start, and the end of the row, up by 2.
  for (int c = column + 1; c <= kLastColumn + 1; ++c)
    start[c] = static_cast<std::uint16_t>(start[c] - length + cp932.size());
  std::memcpy(r.own.data(), start.data(), sizeof start);
}

// Checks the whole order before the first move, as rows are moved and not copied: a row named
// twice would be empty the second time.
bool SimpleHistoryCache::reorder(const std::vector<long long>& from) {
  if (static_cast<long long>(from.size()) > kLastRow) return false;
  std::vector<bool> taken(rows_.size(), false);
  for (long long n : from) {
    if (n < 1 || static_cast<std::size_t>(n) >= rows_.size() || taken[static_cast<std::size_t>(n)])
      return false;
    taken[static_cast<std::size_t>(n)] = true;
  }
  // With from as 3, 1 the table becomes rows 0 to 2: row 1 is the former row 3, row 2 the former
  // row 1, and the former row 2 is gone. Row 0 keeps its place.
  std::vector<Row, TableAllocator<Row>> rows(from.size() + 1);
  if (!rows_.empty()) rows[0] = std::move(rows_[0]);
  for (std::size_t j = 1; j <= from.size(); ++j)
    rows[j] = std::move(rows_[static_cast<std::size_t>(from[j - 1])]);
  rows_ = std::move(rows);
  return true;
}

void SimpleHistoryCache::reserve(long long last) {
  check(last, 0);
  rows_.reserve(static_cast<std::size_t>(last) + 1);
}

// Growing happens here once, before the parts start, because a resize would move the rows others
// are writing. A smaller last leaves the table as it is.
void SimpleHistoryCache::makeRows(long long last) {
  check(last, 0);
  if (static_cast<std::size_t>(last) >= rows_.size()) rows_.resize(static_cast<std::size_t>(last) + 1);
}

}  // namespace store
