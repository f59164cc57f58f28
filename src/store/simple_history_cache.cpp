#include "store/simple_history_cache.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <exception>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <unordered_set>
#include <utility>

#include "platform/cp932.h"
#include "platform/digest.h"
#include "platform/files.h"
#include "platform/record_parts.h"
#include "platform/value_file.h"
#include "store/derived_proof.h"
#include "store/file_errors.h"
#include "store/history_record.h"
#include "store/history_value_lists.h"
#include "store/history_whereabouts.h"
#include "store/paths.h"
#include "store/record_files.h"
#include "store/records_read.h"

namespace store {
namespace {

const DerivedKind& kCache = kHistoryCacheFile;

std::string cachePath(const ProgramState& s) {
  return derivedPathOf(s, kCache);
}
std::string historyPath(const ProgramState& s) {
  return recordPathOf(s, kCache);
}

std::string_view text28(std::string_view record, int i) {
  return record.substr(HistoryRecord::text28Offset(i), HistoryRecord::kText28Width);
}
std::string_view subjectMember(std::string_view record) {
  return record.substr(HistoryRecord::text60Offset(1), HistoryRecord::kText60Width);
}

// Cache column -> the text28 member it is taken from (every field listed in the cache is stored
// in text28[field], except extra item 1, which is text28[78]); 0 for columns filled otherwise.
constexpr int kCacheMember[36] = {0,  1,                           // 0 record number, 1 key date
                                  4,  5,  6,  7,                   // 2..5 location levels
                                  8,  9,  10, 11, 12, 13, 14, 15,  // 6..13 work item .. countermeasure
                                  17, 18, 19, 20, 21,              // 14..18 person in charge .. actual cost
                                  22,                              // 19 short stops
                                  31, 32, 33, 34, 35, 36, 37, 38,  // 20..27 job type .. equipment maker
                                  47, 48, 56, 53, 54,  // 28..32 losses, labour cost, stop and work minutes
                                  78,                  // 33 extra item 1
                                  66,                  // 34 completion state
                                  0};                  // 35 subject

// The columns a line of the cache file holds: all but 8 and 34.
constexpr bool written(int c) {
  return c != 8 && c != 34;
}
constexpr int kWrittenCells = 34;
// A line's bytes besides its cells: 34 pairs of quotes, 33 commas, CR LF.
constexpr std::size_t kLineFrame = 2 * kWrittenCells + (kWrittenCells - 1) + 2;
// A line read from the file is the room of the row it gives.
static_assert(kLineFrame > SimpleHistoryCache::kRowFrame);
// The double quote the format cannot hold inside a value, as the value writer writes it.
constexpr std::string_view kFullWidthQuote = "\xFA\x57";  // "＂"

// Cells as one line of the cache file: columns 0..7, 9..33 and 35, each quoted, then CR LF. A
// double quote in a cell becomes the full-width one, as the value writer writes it. A CR or LF
// is kept: a cell runs from its quote to the next one, so the file holds such a cell exactly,
// where a blank in its place would read back otherwise than the rebuild made it.
void appendCacheLine(const SimpleHistoryCache::CellBytes& cells, std::string& out) {
  // Sized first and written in place: a line appended a byte and a cell at a time cost more than
  // taking its cells from the record.
  std::size_t bytes = kLineFrame, quotes = 0;
  for (int c = 0; c <= SimpleHistoryCache::kLastColumn; ++c) {
    if (!written(c)) continue;
    bytes += cells[c].size();
    quotes += static_cast<std::size_t>(std::ranges::count(cells[c], '"'));
  }
  const std::size_t at = out.size();
  out.resize(at + bytes + quotes * (kFullWidthQuote.size() - 1));
  char* p = out.data() + at;
  const auto put = [&p](std::string_view b) {
    if (b.empty()) return;  // an empty cell may have no bytes at all
    std::memcpy(p, b.data(), b.size());
    p += b.size();
  };
  for (int c = 0; c <= SimpleHistoryCache::kLastColumn; ++c) {
    if (!written(c)) continue;
    if (c != 0) *p++ = ',';
    *p++ = '"';
    const std::string_view cell = cells[c];
    for (std::size_t from = 0;;) {
      const std::size_t quote = quotes == 0 ? std::string_view::npos : cell.find('"', from);
      put(cell.substr(from, quote == std::string_view::npos ? quote : quote - from));
      if (quote == std::string_view::npos) break;
      put(kFullWidthQuote);
      from = quote + 1;
    }
    *p++ = '"';
  }
  *p++ = '\r';
  *p++ = '\n';
}

// Row j of the cache from its record's bytes; returns its cells, which lie in number (the
// caller's, kept from record to record) and record.
SimpleHistoryCache::CellBytes takeRecord(SimpleHistoryCache& cache, long long j, std::string_view record,
                                         std::string& number) {
  number = rowNumberText(j);  // ASCII, the same in CP932
  const SimpleHistoryCache::CellBytes cells = simpleHistoryCellsOf(number, record);
  cache.setRowBytes(j, cells);
  return cells;
}

// Proves the cache file just committed, of the rows in memory for the history of proof of, and
// stores their value lists beside it.
void proveCacheFile(const ProgramState& s, const SourceProof& of, std::int64_t bytes, std::uint64_t digest) {
  const StoredProof stored{of, bytes, digest, s.historyCount, {}, {}, {}};
  writeStoredProof(s, kCache, stored);
  saveHistoryValueLists(s, stored);
}

}  // namespace

SimpleHistoryCache::CellBytes simpleHistoryCellsOf(std::string_view number, std::string_view record) {
  SimpleHistoryCache::CellBytes cells;
  cells[0] = number;
  for (int c = 1; c < SimpleHistoryCache::kLastColumn; ++c)
    cells[c] = cleanedBytes(text28(record, kCacheMember[c]));
  cells[SimpleHistoryCache::kLastColumn] = cleanedBytes(subjectMember(record));
  return cells;
}

void readHistoryIndexRow(HistoryIndex& index, long long j, std::string_view record) {
  auto& row = index.row(j);
  historyJobKeyInto(record, row[0]);
  decodeMember(text28(record, 1), row[1]);
  decodeMember(subjectMember(record), row[2]);
  for (int c = 3; c <= 8; ++c) decodeMember(text28(record, c), row[c]);
  row[9] = rowNumberText(j);
}

namespace {

constexpr long long kRecordsPerBlock = 4096;

// The blocks the cache's rows are made in, in slots of their own.
platform::BlockWalk cacheBlocks(long long count) {
  return platform::blocksFor(1, count, kRecordsPerBlock);
}

// A cache file being written, as a staged derived file is. A failed write (a full disk) is kept
// for the end and writes nothing more: the walk goes on, so that the rows are built whole all
// the same.
struct CacheWriter : StagedDerivedFile {
  using StagedDerivedFile::StagedDerivedFile;
  void append(std::string_view lines) {
    if (failed) return;
    try {
      StagedDerivedFile::append(lines);
    } catch (const platform::FileError&) {
      failed = std::current_exception();
    }
  }
  std::exception_ptr failed;
};

// Keeps the first failure of the table's kinds for a caller that tells it.
void noteRefusal(const ProgramState& s, const platform::FileError& e, std::optional<StepRefusal>* refused) {
  if (refused && !*refused) *refused = refusalOf(s, e);
}

// Makes the lines of rows 1..count block by block side by side, makeLines(slot, from, to, lines)
// for each block, and writes them to out (when there is one) in row order as they come, so that
// the walk and the writing overlap. A block's lines go to the string of its slot, which the blocks
// after it in that slot use again.
template <class Writer>
void writeLinesInOrder(long long count, Writer* out,
                       const std::function<void(int, long long, long long, std::string&)>& makeLines) {
  const platform::BlockWalk walk = cacheBlocks(count);
  std::vector<std::string> lines(static_cast<std::size_t>(walk.inFlight));
  platform::walkInOrder(walk,
                        [&](int slot, long long from, long long to) {
                          std::string& mine = lines[static_cast<std::size_t>(slot)];
                          mine.clear();
                          makeLines(slot, from, to, mine);
                        },
                        {[&](int slot, long long, long long) {
                          if (out) out->append(lines[static_cast<std::size_t>(slot)]);
                        }});
}

}  // namespace

bool rebuildSimpleHistoryCache(const Context& cx, bool withIndex, RecordsRead* read,
                               std::optional<StepRefusal>* refused) {
  ProgramState& s = cx.state;
  s.simpleHistoryCacheProof = {};
  screen::BusyPointer busy(cx.rt);
  // Walked and written under the update lock, one PC after the other: the file holds the rows of
  // the history as counted here. Without the lock, or outside our folders, the rows are built and nothing is
  // written.
  const auto lock = lockSharedFilesQuietly(s);
  openHistoryFileQuietly(cx);
  if (!s.files.isOpen(slot::history)) return false;
  // Taken before the walk: a change meanwhile leaves the rows unproven.
  const platform::FileStamp walked = sourceStamp(historyPath(s));
  const std::string path = cachePath(s);
  bool writing = lock && staysInOurFolders(s, path);
  bool saved = false;
  std::optional<CacheWriter> out;
  if (writing) {
    // A file that cannot be made leaves the rows to be built all the same; the save is told failed.
    try {
      // The proof goes first and comes back last: a run killed between leaves the file unproven.
      removeStoredProof(s, kCache);
      out.emplace(path);
    } catch (const platform::FileError& e) {
      writing = false;
      noteRefusal(s, e, refused);
    }
  }
  try {
    // Every row in place first: the blocks then write rows of their own only.
    s.simpleHistoryCache.makeRows(s.historyCount);
    if (withIndex) s.historyIndex.makeRows(s.historyCount);
    const platform::RecordFile& file = s.files.at(slot::history);
    RecordsDigest digest;
    writeLinesInOrder(s.historyCount, out ? &*out : nullptr,
                      [&](int, long long from, long long to, std::string& lines) {
                        std::string number;
                        RecordsDigest::Part blockDigest(digest);
                        file.forEach(from, to, [&](long long j, std::string_view record) {
                          // The line is made from the record's cells, not read back from the table.
                          const auto cells = takeRecord(s.simpleHistoryCache, j, record, number);
                          if (writing) appendCacheLine(cells, lines);
                          if (withIndex) readHistoryIndexRow(s.historyIndex, j, record);
                          blockDigest.add(record, j);
                          return true;
                        });
                      });
    const RecordsRead walk{s.historyCount, digest.value()};
    if (read) *read = walk;
    const platform::RecordFile& history = s.files.at(slot::history);
    if (history.isFileAtPath() && sourceStampOf(history.stamp()) == walked) {
      s.simpleHistoryCacheProof = {walked, walk};
      if (withIndex) s.historyIndexProof = s.simpleHistoryCacheProof;
    }
    if (out && out->failed) std::rethrow_exception(out->failed);
    if (out && s.simpleHistoryCacheProof.known()) {
      out->file.commit(kCache.durable);
      proveCacheFile(s, s.simpleHistoryCacheProof, out->bytes, out->digest.value());
      saved = true;
    }
  } catch (const platform::FileError& e) {
    saved = false;
    noteRefusal(s, e, refused);
  }
  // Rows whose file could not be written are walked again by the next screen, which tries again.
  if (writing && !saved) s.simpleHistoryCacheProof = {};
  if (withIndex) s.files.close(slot::history);
  return saved;
}

void proveSimpleHistoryCacheRowsByReading(ProgramState& s) {
  s.simpleHistoryCacheProof = proofByReading(s, kCache);
}

bool refreshSimpleHistoryCacheIfOlder(const Context& cx) {
  // A cache file newer than the history may still be of another history (a backup put back, a
  // copy keeping times), and the rows in memory of an older run of it: both are proved first.
  return ensureSimpleHistoryCache(cx);
}

namespace {

// The cells of the next line as the cache file holds it (34 quoted values: columns 0..7, 9..33
// and 35; CR LF), from at on; columns 8 and 34 empty. A cell runs to the next double quote, which
// no cell holds, so a CR or LF in it is its own. False when the line is not so.
bool nextCacheLine(std::string_view bytes, std::size_t& at, SimpleHistoryCache::CellBytes& cells) {
  const char* const begin = bytes.data();
  const char* const end = begin + bytes.size();
  const char* p = begin + at;
  for (int c = 0; c <= SimpleHistoryCache::kLastColumn; ++c) {
    cells[c] = {};
    if (!written(c)) continue;
    if (c != 0 && (p == end || *p++ != ',')) return false;
    if (p == end || *p++ != '"') return false;
    // Most cells are a few bytes: a plain scan costs less than a call a cell.
    const char* const close = std::find(p, end, '"');
    if (close == end) return false;
    cells[c] = std::string_view(p, static_cast<std::size_t>(close - p));
    p = close + 1;
  }
  if (end - p < 2 || p[0] != '\r' || p[1] != '\n') return false;
  at = static_cast<std::size_t>(p + 2 - begin);
  return true;
}

// Rows 1..count from the cache file when it is the file proof names (its size and digest) and
// holds their lines and nothing more, each with its row number; the file's bytes become the
// table's room for their cells. The lines are taken as the bytes come. False when the file is not
// so; FileError when it cannot be read.
bool readCacheLines(const ProgramState& s, const StoredProof& proof, long long count,
                    SimpleHistoryCache& cache) {
  // A line holds its cells and kLineFrame bytes besides: a shorter file cannot hold the lines.
  const std::size_t frames = kLineFrame * static_cast<std::size_t>(count);
  if (proof.derivedSize < static_cast<std::int64_t>(frames)) return false;
  std::span<char> room;
  DerivedBytes storage;
  bool made = false;
  SimpleHistoryCache::CellBytes cells;
  long long j = 1;
  std::size_t at = 0;
  return readProvenDerivedFileAsItComes(s, kCache, proof, storage, [&](std::string_view bytes, bool whole) {
    // The rows are put at the front of the file's bytes as their lines are read: a row takes no
    // more than its line, and the bytes still to come lie past the lines read.
    if (!std::exchange(made, true)) {
      room = cache.takeRoom(std::move(storage));
      cache.makeRows(count);
    }
    for (; j <= count; ++j) {
      const std::size_t from = at;
      // A line not yet whole waits for the bytes that follow.
      if (!nextCacheLine(bytes, at, cells)) return !whole;
      // A text whose double quote the file had to replace would read back otherwise than a
      // rebuild gives it.
      if (cells[0] != rowNumberText(j) ||
          bytes.substr(from, at - from).find(kFullWidthQuote) != std::string_view::npos ||
          !cache.setRowBytesIn(j, cells, room))
        return false;
    }
    return !whole || at == bytes.size();
  });
}

// The rows of the records written since the cache file was made, which its proof names as
// pending, read from the history open under its slot. False when one cannot be read.
bool readPendingRows(ProgramState& s, const StoredProof& proof) {
  const platform::RecordFile& file = s.files.at(slot::history);
  // Written by other PCs, perhaps within the tick a share's client compares: its server's bytes.
  if (!proof.pending.empty()) file.forgetClientPages();
  std::string record, number;
  try {
    for (long long n : proof.rewritten()) {
      file.read(n, record);
      takeRecord(s.simpleHistoryCache, n, record, number);
    }
    // Those appended since, in one block read.
    file.forEach(proof.derivedRows + 1, proof.of.records.count, [&](long long n, std::string_view appended) {
      takeRecord(s.simpleHistoryCache, n, appended, number);
      return true;
    });
  } catch (const platform::FileError&) {
    return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> whyStoredCacheProofFails(const Context& cx, const DerivedWitness& seen) {
  ProgramState& s = cx.state;
  const std::optional<StoredProof>& proof = seen.stored;
  if (!proof) return whyNoStoredProof(s, kCache);
  openHistoryFileQuietly(cx);
  if (!s.files.isOpen(slot::history)) return "the history could not be opened";
  if (s.historyCount > SimpleHistoryCache::kLastRow || proof->of.records.count != s.historyCount)
    return "the proof names " + std::to_string(proof->of.records.count) + " records, the history holds " +
           std::to_string(s.historyCount);
  if (!standsFor(proof->of, s, kCache, seen)) return whyNotStanding(proof->of, seen);
  return std::nullopt;
}

bool readSimpleHistoryCacheFile(const Context& cx, const DerivedWitness* seen) {
  ProgramState& s = cx.state;
  const DerivedWitness witness = seen && seen->stored ? *seen : witnessAfterWriters(s, kCache);
  const std::optional<StoredProof>& proof = witness.stored;
  const auto notSo = [&](const std::string& why) {
    noteWholeRead(kCache, why);
    return false;
  };
  if (const std::optional<std::string> why = whyStoredCacheProofFails(cx, witness)) return notSo(*why);
  screen::BusyPointer busy(cx.rt);
  try {
    if (!readCacheLines(s, *proof, proof->derivedRows, s.simpleHistoryCache))
      return notSo("the cache file is not the one its proof names (size, digest or lines)");
  } catch (const platform::FileError& e) {
    return notSo(std::string("the cache file could not be read (") + e.what() + ")");
  }
  if (!readPendingRows(s, *proof)) return notSo("a pending record could not be read");
  s.simpleHistoryCacheProof = proof->of;
  // Before the writes pending reach the most a proof names (and the next reader walks the whole
  // history), the file is saved again from the rows in hand: a write, no reading.
  if (proof->pending.size() > kCache.mostPending / 2) saveSimpleHistoryCache(cx);
  return true;
}

namespace {

// Rows that stood for the history before the last write of this program, on any PC, follow it by
// reading the records it wrote (the history opened under its slot), when the history is as that
// write left it: takeRow(n, record) for each. False otherwise.
template <typename TakeRow>
bool followLastWrite(const Context& cx, SourceProof& proof, const DerivedWitness& seen,
                     const TakeRow& takeRow) {
  ProgramState& s = cx.state;
  const std::optional<WriteToFollow> write = lastWriteSince(proof, seen);
  if (!write) return false;
  openHistoryFileQuietly(cx);
  if (!s.files.isOpen(slot::history) || write->after.records.count != s.historyCount ||
      write->after.records.count > SimpleHistoryCache::kLastRow)
    return false;
  // Appended records are among those written: a count that grew by more was not one write.
  const long long grown = write->after.records.count - proof.records.count;
  if (grown < 0 || grown > static_cast<long long>(write->written.size())) return false;
  std::string record;
  try {
    s.files.at(slot::history).forgetClientPages();  // another PC's write: its server's bytes
    for (long long n : write->written) {
      s.files.at(slot::history).read(n, record);
      takeRow(n, record);
    }
  } catch (const platform::FileError&) {
    return false;
  }
  proof = write->after;
  return true;
}

}  // namespace

bool heldSimpleHistoryCacheStands(const Context& cx, std::optional<DerivedWitness>& seen) {
  ProgramState& s = cx.state;
  const auto stand = [&] {
    // Rows in memory stand while their file does too: a file gone is made again.
    if (!s.simpleHistoryCacheProof.known() || !platform::fileExists(cachePath(s))) return false;
    seen = witnessNow(s, kCache);
    if (standsFor(s.simpleHistoryCacheProof, s, kCache, *seen)) {
      openHistoryFileQuietly(cx);
      return s.files.isOpen(slot::history) && s.historyCount == s.simpleHistoryCacheProof.records.count;
    }
    std::string number;
    return followLastWrite(cx, s.simpleHistoryCacheProof, *seen, [&](long long n, std::string_view record) {
      takeRecord(s.simpleHistoryCache, n, record, number);
    });
  };
  if (stand()) return true;
  s.simpleHistoryCacheProof = {};
  return false;
}

bool ensureSimpleHistoryCache(const Context& cx, std::optional<StepRefusal>* refused) {
  if (cx.state.dataFolder.empty()) return rebuildSimpleHistoryCache(cx, false, nullptr, refused);
  std::optional<DerivedWitness> seen;
  if (heldSimpleHistoryCacheStands(cx, seen)) return true;
  return readSimpleHistoryCacheFile(cx, seen ? &*seen : nullptr) ||
         rebuildSimpleHistoryCache(cx, false, nullptr, refused);
}

void followHistoryWrite(ProgramState& s, long long n, std::string_view record, const SourceProof& before,
                        const SourceProof& after) {
  if (n < 1 || n > SimpleHistoryCache::kLastRow) return;
  if (s.simpleHistoryCacheProof.known() && s.simpleHistoryCacheProof == before) {
    std::string number;
    takeRecord(s.simpleHistoryCache, n, record, number);
    s.simpleHistoryCacheProof = after;
  }
  if (s.historyIndexProof.known() && s.historyIndexProof == before) {
    readHistoryIndexRow(s.historyIndex, n, record);
    s.historyIndexProof = after;
  }
}

std::unique_ptr<StagedDerivedFile> stageSimpleHistoryCache(const ProgramState& s,
                                                           const std::vector<long long>& from) {
  const SimpleHistoryCache& cache = s.simpleHistoryCache;
  std::unordered_set<long long> taken;
  for (long long n : from)
    if (n < 1 || !cache.filled(n) || !taken.insert(n).second) return nullptr;
  const std::string path = cachePath(s);
  if (!staysInOurFolders(s, path)) return nullptr;
  auto out = std::make_unique<StagedDerivedFile>(path);
  const auto count = static_cast<long long>(from.size());
  writeLinesInOrder(count, out.get(), [&](int, long long first, long long last, std::string& lines) {
    std::string number;
    for (long long j = first; j <= last; ++j) {
      SimpleHistoryCache::CellBytes cells = cache.rowCells(from[static_cast<std::size_t>(j - 1)]);
      number = rowNumberText(j);  // ASCII, the same in CP932
      cells[0] = number;
      appendCacheLine(cells, lines);
    }
  });
  out->file.finish(kCache.durable);
  out->rows = count;
  return out;
}

bool saveSimpleHistoryCache(const Context& cx, StagedDerivedFile* staged) {
  ProgramState& s = cx.state;
  screen::BusyPointer busy(cx.rt);
  // Counted and written under the update lock, one PC after the other.
  const auto lock = lockSharedFilesQuietly(s);
  if (!lock) return false;
  openHistoryFileQuietly(cx);
  const std::string path = cachePath(s);
  // Only rows made from the history as it is now; the proof saved is theirs.
  const SourceProof& proof = s.simpleHistoryCacheProof;
  if (!proof.known() || proof.source != sourceStamp(historyPath(s)) || proof.records.count != s.historyCount)
    return false;
  if (!staysInOurFolders(s, path)) {
    // Nothing written; the rows still take their numbers, as after a save.
    for (long long j = 1; j <= s.historyCount; ++j) s.simpleHistoryCache.setBytes(j, 0, rowNumberText(j));
    return false;
  }
  try {
    removeStoredProof(s, kCache);
    if (staged && staged->rows == s.historyCount) {
      // The lines were written before the history was replaced, from these very rows, numbered so.
      SimpleHistoryCache& cache = s.simpleHistoryCache;
      for (long long j = 1; j <= s.historyCount; ++j)
        if (const std::string number = rowNumberText(j); cache.bytes(j, 0) != number)
          cache.setBytes(j, 0, number);
      staged->file.commit(kCache.durable);
      proveCacheFile(s, proof, staged->bytes, staged->digest.value());
      return true;
    }
    // The lines are made in parts side by side and go to the file in row order as they come.
    CacheWriter out(path);
    if (s.historyCount > 0) {
      SimpleHistoryCache& cache = s.simpleHistoryCache;
      cache.makeRows(s.historyCount);
      writeLinesInOrder(s.historyCount, &out, [&](int, long long from, long long to, std::string& lines) {
        std::string number;
        for (long long j = from; j <= to; ++j) {
          number = rowNumberText(j);  // ASCII, the same in CP932
          if (cache.bytes(j, 0) != number) cache.setBytes(j, 0, number);
          appendCacheLine(cache.rowCells(j), lines);
        }
      });
    }
    if (out.failed) std::rethrow_exception(out.failed);
    out.file.commit(kCache.durable);
    proveCacheFile(s, proof, out.bytes, out.digest.value());
  } catch (const platform::FileError&) {
    return false;
  }
  return true;
}

void removeSimpleHistoryCacheFile(const ProgramState& s) {
  removeDerivedFile(s, kCache);
}

std::vector<std::string> distinctCacheValues(const SimpleHistoryCache& cache, long long count, int valueCol,
                                             int keyCol, std::string_view key) {
  // The cache keeps CP932 bytes: compare bytes, convert only the values kept. A key CP932 cannot
  // hold matches no row.
  const std::optional<std::string> wantedKey = keyCol >= 0 ? platform::cp932IfFits(key) : std::string();
  if (!wantedKey) return {};
  const std::string& keyBytes = *wantedKey;
  std::unordered_set<std::string_view> seen;
  std::vector<std::string_view> order;
  const long long last = std::min<long long>(count, SimpleHistoryCache::kLastRow);
  for (long long j = 1; j <= last; ++j) {
    if (!cache.filled(j)) continue;
    const std::string_view value = cache.bytes(j, valueCol);
    if (value.empty() || (keyCol >= 0 && cache.bytes(j, keyCol) != keyBytes)) continue;
    if (seen.insert(value).second) order.push_back(value);
  }
  std::vector<std::string> values;
  values.reserve(order.size());
  for (std::string_view v : order) values.push_back(platform::fromCp932(v));
  return values;
}

void loadHistoryIndex(const Context& cx) {
  ProgramState& s = cx.state;
  // No writer of this program between the stamp and the walk's digest: a proof is made whole.
  const auto lock = lockSharedFilesQuietly(s);
  s.historyIndexProof = {};
  openHistoryFileQuietly(cx);
  if (!s.files.isOpen(slot::history)) return;
  const platform::FileStamp stamp = sourceStamp(historyPath(s));
  RecordsRead read;
  noteWholeRead(kCache, "the history index, which has no file of its own, made by a walk");
  if (s.historyCount != 0) {
    // Every record the file holds: the opener has already clamped the count to the capacity.
    const long long last = s.historyCount;
    s.historyIndex.reserve(last);
    const int parts = platform::partsFor(last);
    if (parts > 1) s.historyIndex.makeRows(last);
    const platform::RecordFile& file = s.files.at(slot::history);
    RecordsDigest digest;
    platform::walkInParts(1, last, parts, [&](int, long long from, long long to) {
      RecordsDigest::Part part(digest);
      file.forEach(from, to, [&](long long j, std::string_view record) {
        readHistoryIndexRow(s.historyIndex, j, record);
        part.add(record, j);
        return true;
      });
    });
    read = {last, digest.value()};
  }
  const platform::RecordFile& history = s.files.at(slot::history);
  if (history.isFileAtPath() && sourceStampOf(history.stamp()) == stamp) s.historyIndexProof = {stamp, read};
  s.files.close(slot::history);
}

void ensureHistoryIndex(const Context& cx) {
  ProgramState& s = cx.state;
  if (s.historyIndexProof.known()) {
    bool stands = false;
    const DerivedWitness seen = witnessNow(s, kCache);
    if (standsFor(s.historyIndexProof, s, kCache, seen)) {
      openHistoryFileQuietly(cx);
      stands = s.files.isOpen(slot::history) && s.historyCount == s.historyIndexProof.records.count;
    } else {
      stands = followLastWrite(cx, s.historyIndexProof, seen, [&](long long n, std::string_view record) {
        readHistoryIndexRow(s.historyIndex, n, record);
      });
    }
    s.files.close(slot::history);
    if (stands) return;
  }
  loadHistoryIndex(cx);
}

bool ensureHistoryIndexOrTell(const Context& cx) {
  return tellingFileErrors(cx, "保全履歴の索引作成中", [&] { ensureHistoryIndex(cx); });
}

}  // namespace store
