// Making, proving and storing the ledger index: its rows from the ledger, the index file with its
// proof, its load, and the rows kept up to the ledger as records are written. The lookups are in
// ledger_index_lookup.cpp, the day's upkeep in ledger_index_upkeep.cpp.
#include "store/ledger_index.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/cp932.h"
#include "platform/datetime.h"
#include "platform/digest.h"
#include "platform/file_lock.h"
#include "platform/files.h"
#include "platform/record_parts.h"
#include "platform/value_file.h"
#include "store/derived_proof.h"
#include "store/file_errors.h"
#include "store/history_record.h"
#include "store/ledger_calendar.h"
#include "store/ledger_keys.h"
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

const DerivedKind& kIndex = kLedgerIndexFile;

std::string indexPath(const ProgramState& s) {
  return derivedPathOf(s, kIndex);
}
std::string ledgerPath(const ProgramState& s) {
  return recordPathOf(s, kIndex);
}

// The double quote, and the full-width one the index file stores for it.
constexpr std::string_view kQuote = "\"";
constexpr std::string_view kFullWidthQuote = "＂";

void foldQuotes(std::string& text) {
  for (std::size_t at = 0; (at = text.find(kQuote, at)) != std::string::npos; at += kFullWidthQuote.size())
    text.replace(at, kQuote.size(), kFullWidthQuote);
}

// Rows first..last from the ledger file open under its slot.
void readRows(ProgramState& s, long long first, long long last) {
  if (!s.files.isOpen(slot::ledger)) return;
  readLedgerIndexRows(s.ledgerIndex, s.files.at(slot::ledger), first, last);
}

// The proof of rows just made from every record of the ledger file open under its slot, which
// read: stamp was taken before the walk, and the file must still be the one at the path, as it was.
void noteRowsMadeFrom(ProgramState& s, const platform::FileStamp& stamp, const RecordsRead& read) {
  const bool same = s.files.isOpen(slot::ledger) && s.files.at(slot::ledger).isFileAtPath() &&
                    sourceStampOf(s.files.at(slot::ledger).stamp()) == stamp;
  s.ledgerIndexProof = same ? SourceProof{stamp, read} : SourceProof{};
}

// The key file's bytes, where a lookup wants them made, from rows 1..id.rows in memory: those of
// the index file id names, just read or written.
void makeWantedKeys(ProgramState& s, const IndexFileId& id) {
  if (s.ledgerKeysWanted) *s.ledgerKeysWanted = {id, ledgerKeyFileBytes(s.ledgerIndex, id)};
}

}  // namespace

void proveLedgerIndexRowsByReading(ProgramState& s) {
  s.ledgerIndexProof = proofByReading(s, kIndex);
}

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
  RecordsDigest digest;
  platform::walkInParts(first, last, parts, [&](int, long long from, long long to) {
    RecordsDigest::Part part(digest);
    file.forEach(from, to, [&](long long j, std::string_view record) {
      readLedgerIndexRow(index, j, record);
      if (read) part.add(record, j);
      return true;
    });
  });
  if (read) *read = {last, digest.value()};
}

void readLedgerIndexRow(LedgerIndex& index, long long j, std::string_view record) {
  makeLedgerIndexRow(index.row(j), j, record, decodeMember);
}

void makeLedgerIndexRow(LedgerIndex::Row& row, long long j, std::string_view record,
                        const LedgerFieldText& fieldText) {
  for (int c : kStoredColumns) {
    std::string& text = row[c];
    fieldText(record.substr(LedgerRecord::fieldOffset(kFieldOfColumn[c]), LedgerRecord::kFieldWidth), text);
    // As the index file gives it back: a row made here and one read from the file are one form.
    if (text.find(kQuote) != std::string::npos) foldQuotes(text);
  }
  row[7] = calendarFlagOf(record);
  row[8] = rowNumberText(j);
}

bool sameIndexRow(std::string_view a, std::string_view b, long long j) {
  LedgerIndex::Row x, y;
  makeLedgerIndexRow(x, j, a, decodeMember);
  makeLedgerIndexRow(y, j, b, decodeMember);
  return x == y;
}

std::string indexedMachineNo(std::string_view machineNo) {
  std::string text(machineNo);
  foldQuotes(text);
  return text;
}

void restoreLedgerIndexFromRows(const Context& cx, std::span<LedgerIndex::Row> rows) {
  ProgramState& s = cx.state;
  {
    screen::BusyPointer busy(cx.rt);
    // The stamp, the rows and their digest under the update lock, the stamp first: rows read
    // before another PC's write must not be proven by a stamp taken after it.
    const auto lock = lockSharedFilesQuietly(s);
    s.ledgerIndexProof = {};
    openLedgerFileQuietly(cx);
    if (s.files.isOpen(slot::ledger)) {
      const long long made = std::min(s.ledgerCount, static_cast<long long>(rows.size()));
      const platform::FileStamp stamp = sourceStamp(ledgerPath(s));
      if (made >= 1) {
        s.ledgerIndex.reserve(made);
        s.ledgerIndex.makeRows(std::min<long long>(made, LedgerIndex::kLastRow));
        for (long long j = 1; j <= made; ++j)
          s.ledgerIndex.row(j) = std::move(rows[static_cast<std::size_t>(j - 1)]);
        readRows(s, made + 1, s.ledgerCount);
        s.ledgerIndex.rowsCovered = s.ledgerCount;
        // Rows a writer made as it wrote: the file is read for their digest alone.
        const SourceProof read = proofByReading(s, kIndex);
        if (read.source == stamp) s.ledgerIndexProof = read;
      } else {
        RecordsRead read;
        readLedgerIndexRows(s.ledgerIndex, s.files.at(slot::ledger), 1, s.ledgerCount, &read);
        s.ledgerIndex.rowsCovered = s.ledgerCount;
        noteRowsMadeFrom(s, stamp, read);
      }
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
  // No writer of this program between the stamp and the walk's digest: a proof is made whole.
  const auto lock = lockSharedFilesQuietly(s);
  openLedgerFileQuietly(cx);
  s.ledgerIndexProof = {};
  if (s.files.isOpen(slot::ledger)) {
    // Taken before the walk: a change meanwhile leaves the rows unproven.
    const platform::FileStamp stamp = sourceStamp(ledgerPath(s));
    RecordsRead read;
    readLedgerIndexRows(s.ledgerIndex, s.files.at(slot::ledger), 1, s.ledgerCount, &read);
    s.ledgerIndex.rowsCovered = s.ledgerCount;
    noteRowsMadeFrom(s, stamp, read);
  }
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
      s.ledgerIndex.row(j)[7] = calendarFlagOf(record);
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
    const std::string_view value = index.at(j, valueCol);
    if (value.empty() || !taken(j)) continue;
    if (seen.insert(value).second) words.emplace_back(value);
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

namespace {

// The index file written from rows 1..ledgerCount, with its proof: the proof goes first and comes
// back last, so a run killed between leaves the file unproven. fileIs, where known, is the proof
// of the file as it is: a file that holds the bytes to be written already stays as it is.
// The index file's bytes for rows 1..count. Read only: a save changes no row, and the map stays as
// it is.
std::string indexFileBytes(const LedgerIndex& index, long long count) {
  std::string out;
  for (long long j = 1; j <= count; ++j) {
    const bool filled = index.filled(j);
    for (int c : kStoredColumns) {
      if (c != kStoredColumns[0]) out += ',';
      if (filled) platform::appendQuoted(index.at(j, c), out);
    }
    out += "\r\n";
  }
  return out;
}

bool writeIndexFile(const Context& cx, const std::optional<StoredProof>& fileIs,
                    const SourceProof& previous = {}, std::vector<long long> written = {},
                    StagedDerivedFile* staged = nullptr) {
  ProgramState& s = cx.state;
  const SourceProof& proof = s.ledgerIndexProof;
  const std::string out = indexFileBytes(s.ledgerIndex, s.ledgerCount);
  s.filePath = indexPath(s);
  if (!staysInOurFolders(s, s.filePath)) return false;
  try {
    const std::uint64_t digest = platform::digestOf(out, 0);
    const auto size = static_cast<std::int64_t>(out.size());
    removeStoredProof(s, kIndex);
    // A page saved without a change to its indexed fields rewrites nothing; the file's proof names
    // its bytes, so none is read to tell.
    const bool holds = fileIs && fileIs->derivedSize == size && fileIs->derivedDigest == digest && [&] {
      const platform::FileStamp there = platform::fileStamp(s.filePath);
      return there.exists && there.size == size;
    }();
    // Bytes staged before the ledger was replaced are renamed in when they are these.
    if (staged && staged->rows == s.ledgerCount && staged->bytes == size && staged->digest.value() == digest)
      staged->file.commit();
    else if (!holds)
      platform::writeWholeFile(s.filePath, out);
    makeWantedKeys(s, {size, digest, s.ledgerCount});
    writeStoredProof(s, kIndex, {proof, size, digest, s.ledgerCount, {}, previous, std::move(written)});
  } catch (const platform::FileError&) {
    return false;
  }
  return true;
}

// Whether the rows in memory may be saved: made from the ledger as it is now. Rows of another
// file or order would give its machines other pages. The proof saved is theirs, so a reader that
// finds the ledger other than the proof says makes the index again.
bool rowsOfLedgerNow(const Context& cx) {
  ProgramState& s = cx.state;
  openLedgerFileQuietly(cx);
  const SourceProof& proof = s.ledgerIndexProof;
  return s.files.isOpen(slot::ledger) && proof.known() && proof.source == sourceStamp(ledgerPath(s)) &&
         proof.records.count == s.ledgerCount && s.ledgerIndex.rowsCovered == s.ledgerCount;
}

}  // namespace

bool saveLedgerIndex(const Context& cx, StagedDerivedFile* staged) {
  ProgramState& s = cx.state;
  screen::BusyPointer busy(cx.rt);
  // Counted and written under the update lock, so that two PCs saving at the same moment write
  // one after the other, each for the ledger as it stands then.
  const auto lock = lockSharedFilesQuietly(s);
  if (!lock || !rowsOfLedgerNow(cx)) return false;
  return writeIndexFile(cx, readStoredProof(s, kIndex), {}, {}, staged);
}

std::unique_ptr<StagedDerivedFile> stageLedgerIndexFile(const ProgramState& s, long long count) {
  const std::string path = indexPath(s);
  if (!staysInOurFolders(s, path)) return nullptr;
  auto out = std::make_unique<StagedDerivedFile>(path);
  out->append(indexFileBytes(s.ledgerIndex, count));
  out->file.finish();
  out->rows = count;
  return out;
}

void removeLedgerIndexFile(const ProgramState& s) {
  removeDerivedFile(s, kIndex);
}

namespace {

// The length of the line rest starts with when it is one the index file's writer puts down: ten
// quoted values, no quote or line end inside one, separated by commas and ended by CR LF; their
// bytes in values. 0 for any other: the general reader reads it as it reads every line of this
// form, so the rows are the same either way.
std::size_t writtenIndexLine(std::string_view rest,
                             std::array<std::string_view, std::size(kStoredColumns)>& values) {
  std::size_t at = 0;
  for (std::size_t k = 0; k < values.size(); ++k) {
    if (at >= rest.size() || rest[at] != '"') return 0;
    // Values are a few bytes: a plain loop, which also finds a line end, outruns memchr here.
    std::size_t close = at + 1;
    for (; close < rest.size() && rest[close] != '"'; ++close)
      if (rest[close] == '\r' || rest[close] == '\n') return 0;
    if (close == rest.size()) return 0;
    values[k] = rest.substr(at + 1, close - at - 1);
    at = close + 1;
    if (at >= rest.size() || rest[at] != (k + 1 < values.size() ? ',' : '\r')) return 0;
    ++at;
  }
  return at < rest.size() && rest[at] == '\n' ? at + 1 : 0;
}

// Rows 1..the count proof names from the index file at path into rows (made by roomForRows), when
// it is the file proof names (its size and digest) and holds exactly the rows it names, of ten
// values each; false otherwise. FileError when the file cannot be read.
bool readIndexRows(const std::string& path, const StoredProof& proof, LedgerIndex::PackedRows& rows,
                   DerivedBytes& storage) {
  std::size_t column = 0;  // of kStoredColumns, in the row being filled
  std::size_t taken = 0;   // bytes whose values are in the rows: whole lines
  const bool read =
      readProvenDerivedFileAsItComes(path, proof, storage, [&](std::string_view bytes, bool whole) {
        // Whole lines as they come: a value never runs over a line's end, so the lines so far read
        // as they do in the whole file.
        const std::size_t lineEnd = bytes.rfind('\n');
        const std::size_t end = whole ? bytes.size() : lineEnd == std::string_view::npos ? 0 : lineEnd + 1;
        if (end <= taken) return true;
        std::string_view rest = bytes.substr(taken, end - taken);
        std::array<std::string_view, std::size(kStoredColumns)> line;
        platform::RawValueReader::Value v;
        while (rows.rowsDone() < proof.derivedRows && !rest.empty()) {
          // A line as the index's writer puts it down is taken whole; any other a value at a time.
          if (const std::size_t length = column == 0 ? writtenIndexLine(rest, line) : 0) {
            if (!rows.addCp932Row(kStoredColumns, line, 8, rows.rowsDone() + 1)) return false;
            rest.remove_prefix(length);
            continue;
          }
          platform::RawValueReader in(rest);
          if (!in.next(v)) break;
          const int c = kStoredColumns[column];
          if (!rows.addCp932(c, v.bytes) || (c == 7 && !rows.addText(8, rowNumberText(rows.rowsDone() + 1))))
            return false;
          if (++column == std::size(kStoredColumns)) {
            rows.endRow();
            column = 0;
          }
          rest.remove_prefix(in.offset());
        }
        taken = end;
        return true;
      });
  return read && rows.rowsDone() >= proof.derivedRows;
}

LedgerIndex::PackedRows roomForRows(const StoredProof& proof) {
  return LedgerIndex::PackedRows(proof.derivedRows,
                                 static_cast<std::size_t>(std::max<std::int64_t>(proof.derivedSize, 0)));
}

// Rows 1..the count proof names from the index file (readIndexRows); the rows of the records
// written since it was made, which the proof names as pending, from the ledger file open under its
// slot. False otherwise, or when either cannot be read; the rows then hold what they hold.
bool readIndexFile(ProgramState& s, const StoredProof& proof) {
  s.filePath = indexPath(s);
  const long long count = proof.of.records.count;
  if (!s.files.isOpen(slot::ledger)) return false;
  try {
    // Every row whole, or the file is not taken: the caller then makes the rows again.
    LedgerIndex::PackedRows rows = roomForRows(proof);
    DerivedBytes storage;
    if (!readIndexRows(s.filePath, proof, rows, storage)) return false;
    s.ledgerIndex.takeRows(std::move(rows));
    makeWantedKeys(s, {proof.derivedSize, proof.derivedDigest, proof.derivedRows});
    // Written by other PCs, perhaps within the tick a share's client compares: its server's bytes.
    if (!proof.pending.empty()) s.files.at(slot::ledger).forgetClientPages();
    for (long long n : proof.rewritten()) readRows(s, n, n);
    readRows(s, proof.derivedRows + 1, count);
    return true;
  } catch (const platform::FileError&) {
    return false;
  }
}

}  // namespace

void loadLedgerIndex(const Context& cx, const DerivedWitness* seen) {
  ProgramState& s = cx.state;
  {
    screen::BusyPointer busy(cx.rt);
    openLedgerFileQuietly(cx);
    // What the caller saw of the files a moment ago serves, unless it found no proof: a writer may
    // be midway, and is waited for.
    const DerivedWitness witness = seen && seen->stored ? *seen : witnessAfterWriters(s, kIndex);
    const std::optional<StoredProof>& proof = witness.stored;
    if (!s.files.isOpen(slot::ledger)) {
      noteWholeRead(kIndex, "the ledger could not be opened");
    } else if (!proof) {
      noteWholeRead(kIndex, whyNoStoredProof(s, kIndex));
    } else if (proof->of.records.count != s.ledgerCount) {
      noteWholeRead(kIndex, "the proof names " + std::to_string(proof->of.records.count) +
                                " records, the ledger holds " + std::to_string(s.ledgerCount));
    } else if (!standsFor(proof->of, s, kIndex, witness)) {
      noteWholeRead(kIndex, whyNotStanding(proof->of, witness));
    } else {
      if (readIndexFile(s, *proof)) {
        s.ledgerIndex.rowsCovered = s.ledgerCount;
        s.ledgerIndexProof = proof->of;
        return;
      }
      noteWholeRead(kIndex, "the index file is not the one its proof names (size, digest or rows)");
      // The file is not the one its proof names (torn, put back, written by hand): the proof goes,
      // so that the save that follows does not take the file for the bytes it names.
      const auto lock = lockSharedFilesQuietly(s);
      try {
        if (lock && readStoredProof(s, kIndex) == proof) removeStoredProof(s, kIndex);
      } catch (const platform::FileError&) {
      }
    }
  }
  // Built and saved under the lock: a register renaming a new ledger in between would otherwise
  // get this ledger's rows saved as its index. Another PC's step holding it leaves them unsaved.
  rebuildLedgerIndexForReader(cx);
}

namespace {

// Rows that stood for the ledger before the last write of this program, on any PC, follow it by
// reading the records it wrote, when the ledger is as that write left it. False otherwise.
bool followLastWrite(ProgramState& s, const DerivedWitness& seen) {
  const SourceProof& proof = s.ledgerIndexProof;
  if (!proof.known() || s.ledgerIndex.rowsCovered != proof.records.count) return false;
  const std::optional<WriteToFollow> write = lastWriteSince(proof, seen);
  if (!write || write->after.records.count < proof.records.count ||
      write->after.records.count > s.files.at(slot::ledger).count())
    return false;
  try {
    s.files.at(slot::ledger).forgetClientPages();  // another PC's write: its server's bytes
    for (long long n : write->written)
      if (n <= proof.records.count) readRows(s, n, n);
    readRows(s, proof.records.count + 1, write->after.records.count);
  } catch (const platform::FileError&) {
    return false;
  }
  s.ledgerIndex.rowsCovered = write->after.records.count;
  s.ledgerIndexProof = write->after;
  return true;
}

}  // namespace

void ensureLedgerIndex(const Context& cx) {
  ProgramState& s = cx.state;
  // The file is counted at the first ask of a user event; the lookups that follow in the same
  // event (an import's or a painting's thousands) take that count, unless this program changed
  // it or the file since. The next event counts again, and sees what another PC wrote.
  const std::uint64_t event = cx.rt.userEventToken();
  ledgerFilePath(s, s.filePath);
  if (event == 0 || event != s.ledgerCountedInEvent || s.ledgerCount != s.ledgerCountAsCounted ||
      !s.files.isOpen(slot::ledger) || s.files.at(slot::ledger).path() != s.filePath) {
    recountLedgerFile(cx);
    // Rows that do not stand for the ledger as it is now (another PC wrote, sorted or rebuilt it,
    // or a backup was put back) are read again: once for each change, not at every lookup.
    // One stamp and one proof read serve both checks.
    const DerivedWitness seen = s.files.isOpen(slot::ledger) ? witnessNow(s, kIndex) : DerivedWitness{};
    if (s.files.isOpen(slot::ledger) &&
        (s.ledgerIndex.rowsCovered != s.ledgerCount || !standsFor(s.ledgerIndexProof, s, kIndex, seen)) &&
        !followLastWrite(s, seen)) {
      loadLedgerIndex(cx, &seen);
      recountLedgerFile(cx);
    }
    s.ledgerCountedInEvent = event;
    s.ledgerCountAsCounted = s.ledgerCount;
  }
  if (s.ledgerCount > s.ledgerIndex.rowsCovered && s.files.isOpen(slot::ledger)) {
    readRows(s, s.ledgerIndex.rowsCovered + 1, s.ledgerCount);
    s.ledgerIndex.rowsCovered = s.ledgerCount;
  }
}

bool ensureLedgerIndexOrTell(const Context& cx) {
  return tellingFileErrors(cx, "設備台帳インデックス作成", [&] { ensureLedgerIndex(cx); });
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
    const long long covered = s.ledgerIndex.rowsCovered;
    if (count > covered) {
      readRows(s, covered + 1, count);
      s.ledgerIndex.rowsCovered = count;
    }
    if (n <= covered) readRows(s, n, n);
  } catch (const platform::FileError&) {
    return false;
  }
  return true;
}

bool storeLedgerIndexRow(const Context& cx, long long n) {
  ProgramState& s = cx.state;
  const auto lock = lockSharedFilesQuietly(s);
  const ProgramState::LedgerIndexCarry carry = std::exchange(s.ledgerIndexCarry, {});
  if (!lock) return false;
  // A page saved with its indexed columns as they were: the index file stands as the proof the
  // write put back names it, with the last write for other PCs to follow. Nothing to read or write.
  if (carry.held && carry.row == n && carry.rowUnchanged && readStoredProof(s, kIndex) == carry.proof)
    return true;
  // Always the file as it is now, never a table held since. The proof this run's write of record
  // n carried over stands while the ledger is as that write left it: the rows in memory, when they
  // were the index file's, else the index file it names, and rows n and those appended follow
  // the records.
  openLedgerFileQuietly(cx);
  const bool carried = carry.held && carry.row == n && s.files.isOpen(slot::ledger) &&
                       sourceStamp(ledgerPath(s)) == carry.proof.of.source;
  if (carried && s.ledgerIndexProof == carry.before &&
      s.ledgerIndex.rowsCovered >= carry.before.records.count) {
    s.ledgerIndex.rowsCovered = carry.before.records.count;
    s.ledgerIndexProof = carry.proof.of;
    if (!refreshLedgerIndexRow(cx, n)) return false;
  } else if (carried && readIndexFile(s, carry.proof)) {
    // Record n was pending: read with the file.
    s.ledgerIndex.rowsCovered = carry.proof.of.records.count;
    s.ledgerIndexProof = carry.proof.of;
  } else {
    loadLedgerIndex(cx);
    if (!refreshLedgerIndexRow(cx, n)) return false;
  }
  if (!rowsOfLedgerNow(cx)) return false;
  // Rows that stood before the write follow it still by reading record n alone.
  if (carried) return writeIndexFile(cx, carry.proof, carry.before, {n});
  return writeIndexFile(cx, readStoredProof(s, kIndex));
}

void tellLedgerIndexNotStored(const Context& cx) {
  ask(cx, msg::ledgerIndexNotStored(indexPath(cx.state)), screen::Buttons::OK, title::ledgerCheck);
}

namespace {

// Under the lock the caller took, or none: then the rows are made and not saved.
bool buildAndSaveLedgerIndex(const Context& cx) {
  buildLedgerIndex(cx);
  return saveLedgerIndex(cx);
}

}  // namespace

bool rebuildLedgerIndexFile(const Context& cx) {
  const auto lock = lockSharedFilesForStep(cx.state);
  return buildAndSaveLedgerIndex(cx);
}

bool rebuildLedgerIndexForReader(const Context& cx) {
  const auto lock = lockSharedFilesQuietly(cx.state);
  return buildAndSaveLedgerIndex(cx);
}

bool rebuildLedgerIndexFlagsFile(const Context& cx) {
  const auto lock = lockSharedFilesForStep(cx.state);
  loadLedgerIndex(cx);
  rebuildLedgerIndexFlags(cx);
  return saveLedgerIndex(cx);
}

}  // namespace store
