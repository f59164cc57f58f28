#pragma once
// The in-memory tables that the screens pick and look up from: the item lists, the list heading
// tables, the ledger index, the simple-history cache and the history index. Only the data lives
// here; the procedures that fill them are in item_lists.h, heading_tables.h, ledger_index.h and
// simple_history_cache.h.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/file_replace.h"
#include "platform/table_memory.h"

namespace store {

// A code of an item list as the list file gives it: quoted text, a bare number or nothing. It is
// written back the way it was read, so a list file survives a load and save unchanged.
struct ListCode {
  enum class Kind { Absent, Text, Number };
  Kind kind = Kind::Absent;
  std::string text;  // the text, or the number as written bare ("12")

  static ListCode absent() { return {}; }
  static ListCode ofText(std::string t) { return {Kind::Text, std::move(t)}; }
  static ListCode ofNumber(std::string t) { return {Kind::Number, std::move(t)}; }
  bool operator==(const ListCode&) const = default;
};

// listCode or listText: lists 0..30 by entries 0..2600.
template <typename Cell>
class ItemListTable {
 public:
  static constexpr int kLastList = 30;
  static constexpr int kLastEntry = 2600;

  // std::out_of_range outside lists 0..30 and entries 0..2600.
  Cell& operator()(int list, int entry) { return cells_.at(index(list, entry)); }
  const Cell& operator()(int list, int entry) const { return cells_.at(index(list, entry)); }
  void clearAll() {
    for (Cell& c : cells_) c = Cell{};
  }

 private:
  static std::size_t index(int list, int entry) {
    if (list < 0 || list > kLastList || entry < 0 || entry > kLastEntry)
      throw std::out_of_range("item list entry out of range");
    return static_cast<std::size_t>(list) * (kLastEntry + 1) + static_cast<std::size_t>(entry);
  }
  std::vector<Cell> cells_ = std::vector<Cell>((kLastList + 1) * (kLastEntry + 1));
};

// A record number as the tables keep it: a blank, then the digits.
std::string rowNumberText(long long j);

// The heap's storage for a table of megabytes filled once when a window opens, its elements
// default-initialised, not zeroed: the tables' rooms are written before they are read (records or
// a file read into them), and zeroing would fault in and clear every page once more first.
template <class T>
struct TableAllocator : std::allocator<T> {
  TableAllocator() = default;
  template <class U>
  TableAllocator(const TableAllocator<U>&) {}
  template <class U>
  struct rebind {
    using other = TableAllocator<U>;
  };
  // On large pages from 2 MiB up (platform/table_memory.h): each 4 KiB page faulted in alone.
  T* allocate(std::size_t n) { return static_cast<T*>(platform::allocateTableMemory(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { platform::freeTableMemory(p, n * sizeof(T)); }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    if constexpr (sizeof...(Args) == 0)
      ::new (static_cast<void*>(p)) U;
    else
      ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

// A table of texts with one row per record (rows 0..50010) and columns 0..LastColumn. Rows take
// memory only once written; a row never written reads as empty texts.
template <int LastColumn>
class RecordTable {
 public:
  static constexpr int kLastRow = 50010;
  static constexpr int kColumns = LastColumn + 1;
  using Row = std::array<std::string, kColumns>;

  // The row for writing; it counts as filled from now on. std::out_of_range outside 0..50010.
  Row& row(long long j) {
    check(j);
    if (static_cast<std::size_t>(j) >= rows_.size()) {
      rows_.resize(static_cast<std::size_t>(j) + 1);
      filled_.resize(static_cast<std::size_t>(j) + 1, 0);
    }
    filled_[static_cast<std::size_t>(j)] = 1;
    return rows_[static_cast<std::size_t>(j)];
  }
  std::string& at(long long j, int column) { return row(j).at(static_cast<std::size_t>(column)); }
  const std::string& at(long long j, int column) const {
    check(j);
    if (column < 0 || column > LastColumn) throw std::out_of_range("table column out of range");
    static const std::string empty;
    return static_cast<std::size_t>(j) < rows_.size() ? rows_[static_cast<std::size_t>(j)][column] : empty;
  }
  bool filled(long long j) const {
    return j >= 0 && static_cast<std::size_t>(j) < filled_.size() && filled_[static_cast<std::size_t>(j)];
  }
  // Makes room for rows 0..last at once, so a walk does not regrow the table.
  void reserve(long long last) {
    check(last);
    rows_.reserve(static_cast<std::size_t>(last) + 1);
    filled_.reserve(static_cast<std::size_t>(last) + 1);
  }
  // Rows 0..last exist from now on (unwritten, unfilled): parts of a walk may then each write
  // rows of their own through row() side by side, as nothing regrows.
  void makeRows(long long last) {
    check(last);
    if (static_cast<std::size_t>(last) >= rows_.size()) {
      rows_.resize(static_cast<std::size_t>(last) + 1);
      filled_.resize(static_cast<std::size_t>(last) + 1, 0);
    }
  }
  // Rows from this one on were never written.
  long long rowsHeld() const { return static_cast<long long>(rows_.size()); }
  // After the records were registered anew as rows 1..count, in the order the rows hold them:
  // each row's numberColumn takes its own number, and the rows past count are emptied.
  void renumber(int numberColumn, long long count) {
    for (long long j = 1; j <= count; ++j) at(j, numberColumn) = rowNumberText(j);
    for (long long j = count + 1; j < rowsHeld(); ++j)
      if (filled(j)) row(j) = {};
  }

 private:
  static void check(long long j) {
    if (j < 0 || j > kLastRow) throw std::out_of_range("table row out of range");
  }
  std::vector<Row, TableAllocator<Row>> rows_;
  std::vector<unsigned char> filled_;  // a byte each: rows of different parts share no word
};

// ledgerIndex: columns 1..11 of each ledger record (column 8 the record number), with a map from
// machine number to the lowest row holding it, so that a lookup does not scan 50,000 rows. Every
// write goes through row(), which notes the row; the map is brought up to date at the next
// lookup. A reference from row() may be written until that lookup, not after it.
//
// Rows read from the index file are kept packed (takeRows): their texts one after the other in
// one block, each row the place of its texts, so an opening touches about the pages the file
// holds, not a table of 600,000 strings. A row written through row() holds texts of its own from
// then on.
class LedgerIndex {
 public:
  static constexpr int kLastRow = 50010;
  static constexpr int kColumns = 12;
  using Row = std::array<std::string, kColumns>;

 private:
  static constexpr std::uint32_t kPacked = 0xFFFFFFFF;
  struct Slot {
    std::uint32_t start = 0;  // of a packed row's texts in packed_
    std::uint32_t own = 0;    // 1 + the place of its own texts, kPacked, or 0 (never written)
    std::array<std::uint16_t, kColumns> end{};  // of each packed text, from start
    bool filled = false;
  };

 public:
  // Rows 1..n packed into one block, filled a text at a time.
  class PackedRows {
   public:
    // Room for rows whose texts hold at most cp932Bytes CP932 bytes in all (and their numbers).
    PackedRows(long long rows, std::size_t cp932Bytes);
    // The next text of the row being filled, column above those given before (skipped ones are
    // empty), from CP932 bytes; false, and nothing added, when the row or the room has no place
    // for it.
    bool addCp932(int column, std::string_view cp932);
    bool addText(int column, std::string_view utf8);
    // The row being filled is whole; the next one follows.
    void endRow();
    // A whole row at once, as the calls above make it: the CP932 texts of the ascending columns
    // given, and the number with a leading blank in numberColumn; false, as addCp932, when a row
    // is being filled or the room has no place for it.
    bool addCp932Row(std::span<const int> columns, std::span<const std::string_view> cp932, int numberColumn,
                     long long number);
    long long rowsDone() const { return done_; }

   private:
    friend class LedgerIndex;
    bool add(int column, std::size_t length);
    Slot& filling();  // the slot of the row being filled
    std::shared_ptr<std::vector<char, TableAllocator<char>>> bytes_;
    std::size_t used_ = 0;
    std::vector<Slot> slots_ = std::vector<Slot>(1);  // row 0 and the rows done, then the one filled
    int column_ = 0;                                  // next free
    long long done_ = 0;
  };

  // Row j for writing; it counts as filled from now on. std::out_of_range outside rows 0..50010.
  Row& row(long long j);
  // The text; empty for a row never written. std::out_of_range outside rows 0..50010 and columns
  // 0..11. Const, so that a write meant for the row (row(j)[column]) does not compile.
  const std::string_view at(long long j, int column) const;
  bool filled(long long j) const {
    return j >= 0 && static_cast<std::size_t>(j) < slots_.size() &&
           slots_[static_cast<std::size_t>(j)].filled;
  }
  void reserve(long long last);
  // Rows 0..last hold texts of their own from now on (rows never written stay unfilled), the map
  // to be made anew at the next lookup: until then row(j) for j <= last notes nothing, so parts of
  // a walk may write rows of their own side by side.
  void makeRows(long long last);
  // Rows 1..rows.rowsDone() become those packed, filled; the rows past them are emptied and the
  // map is made anew at the next lookup.
  void takeRows(PackedRows&& rows);
  // After the records were registered anew as rows 1..count, in the order the rows hold them:
  // each row's column 8 takes its own number, and the rows past count are emptied. The rows
  // count as changed.
  void renumber(long long count);

  // The lowest row 1..50010 whose column 1 is machineNo, or 0 when none is. machineNo must not
  // be empty: every row never written also reads as empty.
  long long lowestRowOf(std::string_view machineNo);

  // How many ledger records the rows reflect: set by the build, the load and the lookup's
  // catch-up; a screen that adds a machine's row sets it to that row.
  long long rowsCovered = 0;

 private:
  static constexpr std::size_t kOwnBlock = 1024;
  static void check(long long j);
  Slot& slotFor(long long j);
  Row& ownRow(Slot& slot);
  void rebuildMap();
  void forgetChanges();
  // The slot of machineNo in lowestRow_ (holding its row), else the empty slot where it goes.
  std::size_t slotOf(std::string_view machineNo) const;
  // Whether row j is the row of some machine number in the map.
  bool mapHolds(long long j, std::string_view machineNo) const;
  void putInMap(std::string_view machineNo, long long j);
  long long rowsHeld() const { return static_cast<long long>(slots_.size()); }
  std::vector<Slot> slots_;
  std::shared_ptr<const std::vector<char, TableAllocator<char>>> packed_;
  // Rows with texts of their own, in blocks that never move, so a reference stays good.
  std::vector<std::vector<Row>> own_;
  std::size_t ownUsed_ = 0;
  // An open-addressed table of row numbers (0 = empty), each the lowest row of the machine number
  // its column 1 holds: no entry owns memory, so making it for 50,000 rows allocates once.
  std::vector<std::int32_t> lowestRow_;
  std::size_t mapEntries_ = 0;
  // Rows written since the map was last brought up to date, each with the machine number the
  // map knows it by; past a few thousand (a build or a load) the map is simply made again.
  std::vector<std::pair<long long, std::string>> changed_;
  std::vector<bool> isChanged_;
  bool changedMany_ = false;
};
// historyIndex: columns 1..8 the texts the history list shows of each record, 9 its number; 0 the
// job it holds (historyJobKey, CP932 bytes), never shown, so a row chosen is found again wherever
// the job stands now.
using HistoryIndex = RecordTable<9>;  // columns 0..9

// simpleHistoryCache: rows 0..50010 by columns 0..35. A row keeps its cells as the CP932 bytes of
// the record members, one block per row (rows read from the cache file: in one room for all), so
// that a rebuild over a full history file copies bytes instead of converting and allocating some
// 1.8 million texts, and its file is written from the same bytes.
class SimpleHistoryCache {
 public:
  static constexpr int kLastRow = 50010;
  static constexpr int kLastColumn = 35;
  using CellBytes = std::array<std::string_view, kLastColumn + 1>;

  // The cell as UTF-8 text; empty for a row never written. std::out_of_range outside the table.
  std::string at(long long j, int column) const;
  void set(long long j, int column, std::string_view utf8);
  void setBytes(long long j, int column, std::string_view cp932);
  // The cell's CP932 bytes.
  std::string_view bytes(long long j, int column) const;
  // The bytes of all cells of row j, one after the other, and each cell's bytes.
  std::string_view rowBytes(long long j) const;
  CellBytes rowCells(long long j) const;
  // Where each cell of a row starts in its bytes; the last entry is where the last cell ends.
  using CellStarts = std::array<std::uint16_t, kLastColumn + 2>;
  // Replaces row j with the CP932 cells given. std::length_error when they hold more than a row
  // can (64 KiB less a byte), the row then as it was.
  void setRowBytes(long long j, const CellBytes& cells);
  // Storage for the cells of rows filled in bulk (a file's lines read): the file's own bytes,
  // instead of an allocation a row. takeRoom makes bytes the table's room, and setRowBytesIn puts
  // a row at its front, which then starts past it: the cells, which may lie in the room past its
  // front, and kRowFrame bytes more, so a line read from the room must hold more than that besides
  // its cells. False, and nothing changed, when they do not fit. The room lives while a row holds
  // cells in it, in this table or a copy.
  static constexpr std::size_t kRowFrame = sizeof(CellStarts);
  std::span<char> takeRoom(std::vector<char, TableAllocator<char>>&& bytes);
  bool setRowBytesIn(long long j, const CellBytes& cells, std::span<char>& room);
  bool filled(long long j) const {
    return j >= 0 && static_cast<std::size_t>(j) < rows_.size() && rows_[static_cast<std::size_t>(j)].filled;
  }
  void reserve(long long last);
  // Rows 0..last exist from now on (unfilled), so that parts of a walk may each write rows of
  // their own side by side.
  void makeRows(long long last);
  // Row j takes what row from[j - 1] held, for j = 1..from.size(); the rows past them are
  // emptied. False, and nothing changed, unless from names distinct rows of the table.
  bool reorder(const std::vector<long long>& from);

 private:
  // A row's bytes are its cell starts (CellStarts, as bytes), then its cells one after the other:
  // a row read from a file is there in one block, and takes 48 bytes of the table.
  struct Row {
    std::string own;             // the row's bytes when they are its own,
    const char* held = nullptr;  // or there, in a room
    bool filled = false;
    const char* bytes() const { return held ? held : own.empty() ? nullptr : own.data(); }
  };
  static CellStarts startsOf(const char* rowBytes);
  struct Room;
  static void check(long long j, int column);
  Row& row(long long j);
  std::vector<Row, TableAllocator<Row>> rows_;
  std::vector<std::shared_ptr<const Room>> rooms_;
};

}  // namespace store
