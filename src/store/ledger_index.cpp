#include "store/ledger_index.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/cp932.h"
#include "platform/datetime.h"
#include "platform/files.h"
#include "platform/record_parts.h"
#include "platform/value_file.h"
#include "store/file_errors.h"
#include "store/history_record.h"
#include "store/ledger_calendar.h"
#include "store/ledger_record.h"
#include "store/messages.h"
#include "store/paths.h"
#include "store/record_files.h"
#include "store/records_read.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"
#include "store/text_routines.h"

namespace store {
namespace {

// Index columns as (column, ledger field); column 8 is the record number.
constexpr int kStoredColumns[] = {1, 2, 3, 4, 5, 6, 7, 9, 10, 11};
constexpr int kFieldOfColumn[] = {-1,
                                  ledgerField::machineNo,
                                  ledgerField::factoryName,
                                  ledgerField::processName,
                                  ledgerField::deviceName,
                                  ledgerField::machineName,
                                  ledgerField::jobType,
                                  ledgerField::calendarFlag,
                                  -1,
                                  ledgerField::majorClass,
                                  ledgerField::middleClass,
                                  ledgerField::minorClass};

std::string indexPath(const ProgramState& s) {
  return s.dataFolder + std::string(fileName::ledgerIndex);
}

// Rows first..last from the ledger file open under its slot.
void readRows(ProgramState& s, long long first, long long last) {
  if (!s.files.isOpen(slot::ledger)) return;
  readLedgerIndexRows(s.ledgerIndex, s.files.at(slot::ledger), first, last);
}

// Marks the rows as read from the ledger file open under its slot.
void noteRowsOf(ProgramState& s) {
  if (s.files.isOpen(slot::ledger)) s.ledgerIndexOf = s.files.at(slot::ledger).identity();
}

// The machine number record j of the ledger file open under its slot holds, as column 1 reads it.
std::string machineNoOfRecord(const ProgramState& s, long long j) {
  std::string record, text;
  s.files.at(slot::ledger).read(j, record);
  decodeMember(std::string_view(record).substr(LedgerRecord::fieldOffset(ledgerField::machineNo),
                                               LedgerRecord::kFieldWidth),
               text);
  return text;
}

// Whether rows spread over the whole index hold the machine numbers of the ledger's records at
// their numbers: an index file left from before a sort or a rebuild (a save that failed, a run
// killed) has as many rows as the ledger, but not its order. A few reads, beside the file's.
bool rowsMatchLedger(const ProgramState& s) {
  if (!s.files.isOpen(slot::ledger)) return true;
  for (const long long j : recordsSpreadOver(s.ledgerCount, 32))
    if (s.ledgerIndex.at(j, 1) != machineNoOfRecord(s, j)) return false;
  return true;
}

// Where each row of an index file's bytes starts, when each line holds exactly one row (ten
// values, the last ended by the line end), as the program writes them: the lines are gone through
// in parts side by side, each part from a line start, where a reading of the whole file is too.
// Up to count rows; `whole` rows hold every value, and a row past them (when count is larger)
// starts at the end. False when some line holds more or fewer values: the rows then do not follow
// the lines, and only a reading from the start tells where they begin.
bool rowsAtLines(std::string_view bytes, long long count, int parts, std::vector<std::size_t>& rowAt,
                 long long& whole) {
  std::vector<std::size_t> from{0};
  for (int k = 1; k < parts; ++k) {
    const std::size_t lf = bytes.find('\n', std::max(from.back(), bytes.size() * k / parts));
    from.push_back(lf == std::string_view::npos ? bytes.size() : lf + 1);
  }
  from.push_back(bytes.size());
  std::vector<std::vector<std::size_t>> starts(static_cast<std::size_t>(parts));
  std::vector<unsigned char> fits(static_cast<std::size_t>(parts), 1);
  platform::walkInParts(0, parts - 1, parts, [&](int part, long long, long long) {
    const std::size_t begin = from[static_cast<std::size_t>(part)];
    const std::size_t end = from[static_cast<std::size_t>(part) + 1];
    platform::RawValueReader in(bytes.substr(begin, end - begin));
    platform::RawValueReader::Value value;
    auto& mine = starts[static_cast<std::size_t>(part)];
    mine.reserve(static_cast<std::size_t>(count / parts) + 1);
    while (!in.atEnd()) {
      mine.push_back(begin + in.offset());
      for (std::size_t c = 1; c <= std::size(kStoredColumns); ++c) {
        const bool read = in.next(value);
        const std::size_t after = begin + in.offset();
        const bool fitting =
            read && (c < std::size(kStoredColumns)
                         ? after < end && bytes[after - 1] == ','
                         : after == end || bytes[after - 1] == '\r' || bytes[after - 1] == '\n');
        if (!fitting) {
          fits[static_cast<std::size_t>(part)] = 0;
          return;
        }
      }
    }
  });
  if (std::find(fits.begin(), fits.end(), 0) != fits.end()) return false;
  rowAt.clear();
  for (const auto& mine : starts)
    for (std::size_t at : mine)
      if (static_cast<long long>(rowAt.size()) < count) rowAt.push_back(at);
  whole = static_cast<long long>(rowAt.size());
  if (whole < count) rowAt.push_back(bytes.size());
  return true;
}

// Whether the file at path holds exactly these bytes (false when it cannot be read).
bool holdsBytes(const std::string& path, std::string_view bytes) {
  try {
    return platform::fileExists(path) &&
           platform::fileSize(path) == static_cast<std::int64_t>(bytes.size()) &&
           platform::readWholeFile(path) == bytes;
  } catch (const platform::FileError&) {
    return false;
  }
}

// The parts' lines one after the other.
std::string joined(std::vector<std::string>& parts) {
  std::size_t total = 0;
  for (const std::string& p : parts) total += p.size();
  std::string all = std::move(parts[0]);
  all.reserve(total);
  for (std::size_t p = 1; p < parts.size(); ++p) all += parts[p];
  return all;
}

}  // namespace

// Decodes only the indexed fields, straight from the block read.
void readLedgerIndexRows(LedgerIndex& index, const platform::RecordFile& file, long long first,
                         long long last, RecordsRead* read) {
  last = std::min(last, file.count());
  if (first > last) {
    if (read) *read = {std::max(last, 0LL), 0};
    return;
  }
  index.reserve(last);
  const int parts = platform::partsFor(last - first + 1);
  // A few rows (one page, the records appended since) keep the map mended row by row.
  if (parts > 1) index.makeRows(std::min<long long>(last, LedgerIndex::kLastRow));
  std::atomic<std::uint64_t> digest{0};
  platform::walkInParts(first, last, parts, [&](int, long long from, long long to) {
    std::uint64_t part = 0;
    file.forEach(from, to, [&](long long j, std::string_view record) {
      readLedgerIndexRow(index, j, record);
      if (read) part += recordDigest(record, j);
      return true;
    });
    digest += part;
  });
  if (read) *read = {last, digest};
}

void readLedgerIndexRow(LedgerIndex& index, long long j, std::string_view record) {
  makeLedgerIndexRow(index.row(j), j, record, decodeMember);
}

void makeLedgerIndexRow(LedgerIndex::Row& row, long long j, std::string_view record,
                        const LedgerFieldText& fieldText) {
  for (int c : kStoredColumns)
    fieldText(record.substr(LedgerRecord::fieldOffset(kFieldOfColumn[c]), LedgerRecord::kFieldWidth), row[c]);
  row[7] = calendarFlagOf(record);
  row[8] = rowNumberText(j);
}

void restoreLedgerIndexFromRows(const Context& cx, std::span<LedgerIndex::Row> rows) {
  ProgramState& s = cx.state;
  {
    screen::BusyPointer busy(cx.rt);
    openLedgerFileQuietly(cx);
    if (s.files.isOpen(slot::ledger)) {
      const long long made = std::min(s.ledgerCount, static_cast<long long>(rows.size()));
      if (made >= 1) {
        s.ledgerIndex.reserve(made);
        s.ledgerIndex.makeRows(std::min<long long>(made, LedgerIndex::kLastRow));
        for (long long j = 1; j <= made; ++j)
          s.ledgerIndex.row(j) = std::move(rows[static_cast<std::size_t>(j - 1)]);
      }
      readRows(s, made + 1, s.ledgerCount);
      s.ledgerIndex.rowsCovered = s.ledgerCount;
      noteRowsOf(s);
    }
    s.files.close(slot::ledger);
  }
  // Rows are written from 1 on, so the rows past the ledger that hold anything follow it.
  for (long long j = s.ledgerCount + 1; j <= LedgerIndex::kLastRow && s.ledgerIndex.filled(j); ++j)
    s.ledgerIndex.row(j) = {};
}

void buildLedgerIndex(const Context& cx) {
  ProgramState& s = cx.state;
  screen::BusyPointer busy(cx.rt);
  openLedgerFileQuietly(cx);
  readRows(s, 1, s.ledgerCount);
  if (s.files.isOpen(slot::ledger)) s.ledgerIndex.rowsCovered = s.ledgerCount;
  noteRowsOf(s);
  s.files.close(slot::ledger);
}

void rebuildLedgerIndexFlags(const Context& cx) {
  ProgramState& s = cx.state;
  screen::BusyPointer busy(cx.rt);
  openLedgerFileQuietly(cx);
  if (!s.files.isOpen(slot::ledger)) return;
  const long long covered = std::min(s.ledgerIndex.rowsCovered, s.ledgerCount);
  if (covered >= 1)
    s.files.at(slot::ledger).forEach(1, covered, [&](long long j, std::string_view record) {
      s.ledgerIndex.at(j, 7) = calendarFlagOf(record);
      return true;
    });
  if (covered < s.ledgerCount) {
    readRows(s, covered + 1, s.ledgerCount);
    s.ledgerIndex.rowsCovered = s.ledgerCount;
  }
  s.files.close(slot::ledger);
}

namespace {

template <class RowTaken>
std::vector<std::string> distinctValues(const LedgerIndex& index, long long count, int valueCol,
                                        const RowTaken& taken) {
  // One pass with a hash set over the words kept; the set views the index's own strings.
  std::unordered_set<std::string_view> seen;
  std::vector<std::string> words;
  const long long last = std::min<long long>(count, LedgerIndex::kLastRow);
  for (long long j = 1; j <= last; ++j) {
    if (!index.filled(j)) continue;
    const std::string& value = index.at(j, valueCol);
    if (value.empty() || !taken(j)) continue;
    if (seen.insert(value).second) words.push_back(value);
  }
  return words;
}

}  // namespace

std::vector<std::string> distinctIndexValues(const LedgerIndex& index, long long count, int valueCol,
                                             int keyCol, const std::string& key) {
  return distinctValues(index, count, valueCol, [&](long long j) { return index.at(j, keyCol) == key; });
}

std::vector<std::string> distinctIndexValues(const LedgerIndex& index, long long count, int valueCol) {
  return distinctValues(index, count, valueCol, [](long long) { return true; });
}

bool saveLedgerIndex(const Context& cx) {
  ProgramState& s = cx.state;
  screen::BusyPointer busy(cx.rt);
  // Counted and written under the update lock, so that two PCs saving at the same moment write
  // one after the other, each for the ledger as it stands then.
  const auto lock = lockSharedFilesQuietly(s);
  if (!lock) return false;
  openLedgerFileQuietly(cx);
  // Rows of a ledger another PC has replaced since would give its machines other pages.
  if (s.ledgerIndexOf.known() && s.files.isOpen(slot::ledger) &&
      s.files.at(slot::ledger).identity() != s.ledgerIndexOf)
    return false;
  // Read only: a save changes no row, and the map stays as it is.
  const LedgerIndex& index = s.ledgerIndex;
  // The lines are made in parts side by side and joined in row order.
  const int parts = platform::partsFor(s.ledgerCount);
  std::vector<std::string> lines(static_cast<std::size_t>(parts));
  platform::walkInParts(1, s.ledgerCount, parts, [&](int part, long long from, long long to) {
    std::string& out = lines[static_cast<std::size_t>(part)];
    for (long long j = from; j <= to; ++j) {
      const bool filled = index.filled(j);
      for (int c : kStoredColumns) {
        if (c != kStoredColumns[0]) out += ',';
        if (filled) platform::appendQuoted(index.at(j, c), out);
      }
      out += "\r\n";
    }
  });
  std::string out = joined(lines);
  s.filePath = indexPath(s);
  if (!staysInOurFolders(s, s.filePath)) return false;
  try {
    // A file that holds these bytes already stays as it is: a page saved without a change to its
    // indexed fields rewrites nothing.
    if (!holdsBytes(s.filePath, out)) platform::writeWholeFile(s.filePath, out);
  } catch (const platform::FileError&) {
    return false;
  }
  return true;
}

void removeLedgerIndexFile(const ProgramState& s) {
  const std::string path = indexPath(s);
  if (platform::fileExists(path)) platform::deleteFile(path);
}

void loadLedgerIndex(const Context& cx) {
  ProgramState& s = cx.state;
  bool loaded = false;
  {
    screen::BusyPointer busy(cx.rt);
    openLedgerFileQuietly(cx);
    s.filePath = indexPath(s);
    try {
      // In the tables' storage: large pages, a few faults instead of one each 4 KiB.
      std::vector<char, TableAllocator<char>> storage;
      const std::string_view bytes = platform::readWholeFileInto(s.filePath, [&](std::size_t n) {
        storage.resize(n);
        return storage.data();
      });
      const long long count = s.ledgerCount;
      s.ledgerIndex.reserve(count);
      // A first pass that decodes nothing finds where each row's values start and how many rows
      // the file holds whole; those rows are then decoded in parts side by side.
      std::vector<std::size_t> rowAt;
      rowAt.reserve(static_cast<std::size_t>(std::max(count, 0LL)) + 1);
      long long whole = 0;
      const int parts = platform::partsFor(count);
      if (parts == 1 || !rowsAtLines(bytes, count, parts, rowAt, whole)) {
        rowAt.clear();
        platform::RawValueReader scan(bytes);
        platform::RawValueReader::Value value;
        for (long long j = 1; j <= count; ++j) {
          rowAt.push_back(scan.offset());
          bool all = true;
          for (std::size_t c = 0; c < std::size(kStoredColumns) && all; ++c) all = scan.next(value);
          if (!all) break;
          whole = j;
        }
      }
      loaded = whole == count;
      // Row j as far as the file holds its values; whether it holds them all.
      const auto readRow = [&](long long j) {
        platform::RawValueReader in(std::string_view(bytes).substr(rowAt[static_cast<std::size_t>(j - 1)]));
        platform::RawValueReader::Value v;
        auto& row = s.ledgerIndex.row(j);
        bool all = true;
        for (int c : kStoredColumns) {
          if (!in.next(v)) {
            all = false;
            break;
          }
          platform::fromCp932(v.bytes, row[c]);
        }
        row[8] = rowNumberText(j);
        return all;
      };
      const int decodeParts = platform::partsFor(whole);
      if (decodeParts > 1) s.ledgerIndex.makeRows(whole);
      platform::walkInParts(1, whole, decodeParts, [&](int, long long from, long long to) {
        for (long long j = from; j <= to; ++j) readRow(j);
      });
      // A row cut short takes the values there are, as a reading row by row leaves it.
      if (!loaded) readRow(whole + 1);
      // One row for each record proves nothing of their order.
      loaded = loaded && rowsMatchLedger(s);
    } catch (const platform::FileError&) {
      loaded = false;
    }
  }
  if (loaded) {
    s.ledgerIndex.rowsCovered = s.ledgerCount;
    noteRowsOf(s);
    return;
  }
  // Built and saved under the lock: a register renaming a new ledger in between would otherwise
  // get this ledger's rows saved as its index.
  rebuildLedgerIndexFile(cx);
}

namespace {

// The lowest row whose column 1 is keyWord.
long long lowestRowOfKeyWord(ProgramState& s) {
  if (!s.keyWord.empty()) return s.ledgerIndex.lowestRowOf(s.keyWord);
  // A blank number also matches every row never written, which the map does not hold.
  const LedgerIndex& index = s.ledgerIndex;  // reading a row must not mark it filled
  for (long long j = 1; j <= s.ledgerCount; ++j)
    if (index.at(j, 1).empty()) return j;
  return 0;
}

}  // namespace

void findLedgerByMachineNo(const Context& cx) {
  ProgramState& s = cx.state;
  screen::BusyPointer busy(cx.rt);
  // The file is counted at the first lookup of a user event; the lookups that follow in the same
  // event (an import's or a painting's thousands) take that count, unless this program changed
  // it or the file since. The next event counts again, and sees what another PC appended.
  const std::uint64_t event = cx.rt.userEventToken();
  ledgerFilePath(s, s.filePath);
  if (event == 0 || event != s.ledgerCountedInEvent || s.ledgerCount != s.ledgerCountAsCounted ||
      !s.files.isOpen(slot::ledger) || s.files.at(slot::ledger).path() != s.filePath) {
    recountLedgerFile(cx);
    s.ledgerCountedInEvent = event;
    s.ledgerCountAsCounted = s.ledgerCount;
  }
  s.lookupStatus = 1;
  // Rows of a ledger another PC has replaced since (a sort register, a rebuild) are of another
  // order: they are read again.
  if (s.files.isOpen(slot::ledger) && s.files.at(slot::ledger).identity() != s.ledgerIndexOf) {
    loadLedgerIndex(cx);
    recountLedgerFile(cx);
  }
  if (s.ledgerCount > s.ledgerIndex.rowsCovered && s.files.isOpen(slot::ledger)) {
    readRows(s, s.ledgerIndex.rowsCovered + 1, s.ledgerCount);
    s.ledgerIndex.rowsCovered = s.ledgerCount;
  }
  long long found = lowestRowOfKeyWord(s);
  // The record found must hold the machine: nothing else proves that the rows are the ledger's
  // as it is now (an index file kept from before a sort, the same file's inode reused). Rows
  // that fail it are built again from the ledger and saved.
  if (found >= 1 && found <= s.ledgerCount && s.files.isOpen(slot::ledger) &&
      machineNoOfRecord(s, found) != s.keyWord) {
    rebuildLedgerIndexFile(cx);
    recountLedgerFile(cx);
    found = lowestRowOfKeyWord(s);
  }
  const LedgerIndex& index = s.ledgerIndex;  // reading a row must not mark it filled
  if (found < 1 || found > s.ledgerCount) {
    // A search of more rows than the table has ran off its end.
    if (s.ledgerCount > LedgerIndex::kLastRow) index.at(s.ledgerCount, 1);
    return;
  }
  s.resultText = rowNumberText(found);
  s.foundLedgerNo = found;
  s.lookupStatus = 2;
}

long long ledgerPageOfMachineNow(const Context& cx, const std::string& machineNo, long long page) {
  ProgramState& s = cx.state;
  if (machineNo.empty()) return page;  // nothing to follow it by
  s.keyWord = machineNo;
  findLedgerByMachineNo(cx);
  if (s.lookupStatus != 2) return 0;
  // A machine with two pages is found at the lower one; the page itself may hold it still.
  if (s.foundLedgerNo != page && page >= 1 && page <= s.ledgerCount && s.files.isOpen(slot::ledger) &&
      machineNoOfRecord(s, page) == machineNo)
    return page;
  return s.foundLedgerNo;
}

bool refreshLedgerIndexRow(const Context& cx, long long n) {
  ProgramState& s = cx.state;
  // The file the record was just written to is counted as it stands; the capacity notice is left
  // to the openers.
  if (!s.files.isOpen(slot::ledger)) openLedgerFileQuietly(cx);
  if (!s.files.isOpen(slot::ledger)) return false;
  try {
    const long long count = s.files.at(slot::ledger).count();
    if (n < 1 || n > count) return false;
    if (count > s.ledgerIndex.rowsCovered) {
      readRows(s, s.ledgerIndex.rowsCovered + 1, count);
      s.ledgerIndex.rowsCovered = count;
    }
    readRows(s, n, n);
  } catch (const platform::FileError&) {
    return false;
  }
  return true;
}

bool storeLedgerIndexRow(const Context& cx, long long n) {
  ProgramState& s = cx.state;
  const auto lock = lockSharedFilesQuietly(s);
  if (!lock) return false;
  // Always the file as it is now, never a table held since: the file's stamp cannot tell that no
  // other PC saved it (inode numbers are reused, and times are kept to a clock tick).
  loadLedgerIndex(cx);
  if (!refreshLedgerIndexRow(cx, n)) return false;
  return saveLedgerIndex(cx);
}

void tellLedgerIndexNotStored(const Context& cx) {
  ask(cx, msg::ledgerIndexNotStored(indexPath(cx.state)), screen::Buttons::OK, title::ledgerCheck);
}

bool rebuildLedgerIndexFile(const Context& cx) {
  const auto lock = lockSharedFilesQuietly(cx.state);
  buildLedgerIndex(cx);
  return saveLedgerIndex(cx);
}

bool rebuildLedgerIndexFlagsFile(const Context& cx) {
  const auto lock = lockSharedFilesQuietly(cx.state);
  loadLedgerIndex(cx);
  rebuildLedgerIndexFlags(cx);
  return saveLedgerIndex(cx);
}

void rebuildOrLoadLedgerIndex(const Context& cx) {
  ProgramState& s = cx.state;
  const platform::DateTime now = cx.clock.now();
  const std::string stored = cutAtNulAndTrim(s.sharedSettings[shared::lastIndexRebuildDate]);
  // Only today's date skips the rebuild: a later date (one PC's clock ahead) would otherwise stop
  // every PC's rebuild until that day.
  const std::optional<platform::DateTime> last = platform::parseDate(stored);
  if (last && platform::diffDays(*last, now) == 0) {
    loadLedgerIndex(cx);
    return;
  }
  bool built = false;
  try {
    built = rebuildLedgerIndexFile(cx);
  } catch (const platform::FileError& e) {
    s.fileErrorContext = "設備台帳インデックス作成";
    handleFileError(cx, e);
  }
  if (!built) return;
  updateSharedSettings(
      cx, [&](SharedSettings& fresh) { fresh[shared::lastIndexRebuildDate] = platform::formatDate(now); });
}

}  // namespace store
