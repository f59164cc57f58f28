#include "store/sorted_files.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <numeric>
#include <optional>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/cp932.h"
#include "platform/files.h"
#include "platform/record_parts.h"
#include "store/derived_proof.h"
#include "store/file_errors.h"
#include "store/history_record.h"
#include "store/ledger_calendar.h"
#include "store/ledger_index.h"
#include "store/ledger_record.h"
#include "store/lookup_tables.h"
#include "store/paths.h"
#include "store/record_files.h"
#include "store/simple_history_cache.h"

namespace store {
namespace {

// ---- Folding ----

// Half-width katakana U+FF61..U+FF9F in full width.
constexpr char16_t kHalfKana[] = {
    0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30E3, 0x30E5,
    0x30E7, 0x30C3, 0x30FC, 0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA, 0x30AB, 0x30AD, 0x30AF, 0x30B1, 0x30B3,
    0x30B5, 0x30B7, 0x30B9, 0x30BB, 0x30BD, 0x30BF, 0x30C1, 0x30C4, 0x30C6, 0x30C8, 0x30CA, 0x30CB, 0x30CC,
    0x30CD, 0x30CE, 0x30CF, 0x30D2, 0x30D5, 0x30D8, 0x30DB, 0x30DE, 0x30DF, 0x30E0, 0x30E1, 0x30E2, 0x30E4,
    0x30E6, 0x30E8, 0x30E9, 0x30EA, 0x30EB, 0x30EC, 0x30ED, 0x30EF, 0x30F3, 0x309B, 0x309C};

bool takesVoicedMark(char32_t k) {
  return (k >= 0x30AB && k <= 0x30C8 && k != 0x30C3 && (k <= 0x30C1 ? k % 2 == 1 : k % 2 == 0)) ||
         (k >= 0x30CF && k <= 0x30DB && (k - 0x30CF) % 3 == 0);
}
bool takesSemiVoicedMark(char32_t k) {
  return k >= 0x30CF && k <= 0x30DB && (k - 0x30CF) % 3 == 0;
}

// The code points of a UTF-8 text; a broken sequence counts as its lead byte.
std::u32string codePoints(std::string_view s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    const int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    if (i + static_cast<std::size_t>(extra) >= s.size() && extra != 0) {
      out += b;
      ++i;
      continue;
    }
    for (int k = 1; k <= extra; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out += c;
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

// ---- Records ----

void putBlankPadded(char* out, std::size_t offset, std::size_t width, std::string_view text) {
  std::memset(out + offset, ' ', width);
  std::memcpy(out + offset, text.data(), std::min(width, text.size()));
}

// record as length bytes at out: cut, or padded with NULs as a short read leaves it.
void putWholeRecord(std::string_view record, std::size_t length, char* out) {
  const std::size_t kept = std::min(record.size(), length);
  std::memcpy(out, record.data(), kept);
  std::memset(out + kept, '\0', length - kept);
}

void fillBlanks(char* out, std::size_t offset, std::size_t width) {
  std::memset(out + offset, ' ', width);
}

// The member a sort orders by: the occurrence date of a history record, the machine number of a
// ledger record.
struct KeyMember {
  std::size_t offset, width;
};
KeyMember keyMemberOf(RecordKind kind) {
  if (kind == RecordKind::History) return {HistoryRecord::text28Offset(1), HistoryRecord::kText28Width};
  return {LedgerRecord::fieldOffset(ledgerField::machineNo), LedgerRecord::kFieldWidth};
}

std::size_t recordLength(RecordKind kind) {
  return kind == RecordKind::History ? HistoryRecord::kLength : LedgerRecord::kLength;
}

// Puts a whole record read from the file into its provisional form where it lies.
void makeProvisionalInPlace(RecordKind kind, char* record) {
  if (kind == RecordKind::History)
    makeHistoryRecordProvisional(record);
  else
    makeLedgerRecordProvisional(record);
}

// The sort's block: large enough to be written without another copy, small enough that the
// blocks in flight stay in the processor's shared cache.
constexpr std::size_t kSortBlockBytes = std::size_t{2} << 20;

// Reads records order[from..to] of the file into into, each straight into its place: one read
// for each run of records that follow one another in the file as in the order.
void readInOrder(const platform::RecordFile& source, const std::vector<long long>& order, long long from,
                 long long to, std::size_t length, char* into) {
  const auto at = [&](long long i) { return order[static_cast<std::size_t>(i)]; };
  for (long long i = from; i <= to;) {
    long long run = 1;
    while (i + run <= to && at(i + run) == at(i) + run) ++run;
    source.readRun(at(i), run, into + static_cast<std::size_t>(i - from) * length);
    i += run;
  }
}

// The keys of records 1..count side by side: the cleaned key members as the file holds them, or
// the decoded texts a caller knew.
struct KeyMembers {
  std::string bytes;
  std::vector<std::uint32_t> starts;  // of each key, in bytes
  std::vector<std::uint32_t> sizes;   // of each key; 0 for a record without a key
  bool decoded = false;               // texts as decoded, not CP932 bytes

  std::string_view cleaned(std::size_t i) const {
    return std::string_view(bytes).substr(starts[i], sizes[i]);
  }

  // Whether record i + 1, whose key member was read as member, holds key i (decoded texts only).
  // scratch is the caller's, so that checking many records asks for memory only while it grows.
  bool heldBy(std::size_t i, std::string_view member, std::string& scratch) const {
    const std::string_view read = cleanedBytes(member), known = cleaned(i);
    if (read.empty() || known.empty()) return read.empty() && known.empty();
    // The usual case: ASCII bytes, which decode to themselves.
    if (read == known && platform::cp932AsciiIsItself() &&
        std::all_of(known.begin(), known.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
      return true;
    platform::fromCp932(read, scratch);
    return scratch == known;
  }
};

// A known key that the record read does not hold: the sort starts again from the file.
struct KnownKeyDiffers {};

// Writes records order[0..] of the file, each made into its provisional form, to out, and hands
// each to written(position, record); with expected, each record must hold its key there. Returns
// the digest of the records as read (before their provisional form). The file is read through
// read calls, never a mapping: on a virtual machine the first touch of a mapped page of the file
// cache costs more than the kernel's copy of it. Blocks are read, made and handed over side by
// side while the blocks before them are written.
std::uint64_t gatherInOrder(RecordKind kind, const platform::RecordFile& source,
                            const std::vector<long long>& order, platform::StagedFile& out,
                            const std::function<void(long long, std::string_view)>& written,
                            const KeyMembers* expected) {
  const std::size_t length = recordLength(kind);
  const KeyMember key = keyMemberOf(kind);
  const platform::BlockWalk walk = platform::blocksFor(0, static_cast<long long>(order.size()) - 1,
                                                       static_cast<long long>(kSortBlockBytes / length));
  const std::size_t blockBytes = static_cast<std::size_t>(walk.recordsPerBlock) * length;
  std::vector<char, TableAllocator<char>> blocks(blockBytes * static_cast<std::size_t>(walk.inFlight));
  const auto blockOf = [&](int slot) { return blocks.data() + static_cast<std::size_t>(slot) * blockBytes; };
  RecordsDigest digest;
  const auto gather = [&](int slot, long long from, long long to) {
    char* into = blockOf(slot);
    readInOrder(source, order, from, to, length, into);
    std::string scratch;
    RecordsDigest::Part blockDigest(digest);
    for (long long j = from; j <= to; ++j) {
      char* record = into + static_cast<std::size_t>(j - from) * length;
      const long long n = order[static_cast<std::size_t>(j)];
      if (expected && !expected->heldBy(static_cast<std::size_t>(n - 1),
                                        std::string_view(record + key.offset, key.width), scratch))
        throw KnownKeyDiffers{};
      blockDigest.add(std::string_view(record, length), n);
      makeProvisionalInPlace(kind, record);
      if (written) written(j + 1, std::string_view(record, length));
    }
  };
  platform::walkInOrder(walk, gather, {[&](int slot, long long from, long long to) {
                          out.append({blockOf(slot), static_cast<std::size_t>(to - from + 1) * length});
                        }});
  return digest.value();
}

KeyMembers keyMembersOf(RecordKind kind, const platform::RecordFile& file, long long count) {
  const KeyMember key = keyMemberOf(kind);
  const auto n = static_cast<std::size_t>(std::max(count, 0LL));
  KeyMembers m;
  m.bytes.assign(n * key.width, '\0');
  m.starts.resize(n);
  m.sizes.resize(n);
  platform::walkInParts(1, count, platform::partsFor(count), [&](int, long long from, long long to) {
    file.forEach(from, to, [&](long long r, std::string_view record) {
      const auto i = static_cast<std::size_t>(r - 1);
      char* member = m.bytes.data() + i * key.width;
      std::memcpy(member, record.data() + key.offset, key.width);
      const std::string_view cleaned = cleanedBytes(std::string_view(member, key.width));
      m.starts[i] = static_cast<std::uint32_t>(cleaned.data() - m.bytes.data());
      m.sizes[i] = static_cast<std::uint32_t>(cleaned.size());
      return true;
    });
  });
  return m;
}

// The keys of records 1..count as the caller knows them.
KeyMembers keyTextsOf(const KnownKeys& known, long long count) {
  const auto n = static_cast<std::size_t>(std::max(count, 0LL));
  KeyMembers m;
  m.decoded = true;
  m.bytes.reserve(n * 16);
  m.starts.resize(n);
  m.sizes.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::string_view text = known(static_cast<long long>(i) + 1);
    m.starts[i] = static_cast<std::uint32_t>(m.bytes.size());
    m.sizes[i] = static_cast<std::uint32_t>(text.size());
    m.bytes += text;
  }
  return m;
}

}  // namespace

std::u32string foldedSortKey(std::string_view utf8) {
  // Folded where it lies: a character never folds to more than one.
  std::u32string s = codePoints(utf8);
  std::size_t kept = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    if (c >= 0xFF01 && c <= 0xFF5E)
      c -= 0xFEE0;
    else if (c == 0x3000)
      c = U' ';
    else if (c >= 0x3041 && c <= 0x3096)
      c += 0x60;
    else if (c == 0x309D || c == 0x309E)
      c += 0x60;
    else if (c >= 0xFF61 && c <= 0xFF9F) {
      c = kHalfKana[c - 0xFF61];
      const char32_t next = i + 1 < s.size() ? s[i + 1] : 0;
      if (next == 0xFF9E && (takesVoicedMark(c) || c == 0x30A6)) {
        c = c == 0x30A6 ? 0x30F4 : c + 1;
        ++i;
      } else if (next == 0xFF9F && takesSemiVoicedMark(c)) {
        c += 2;
        ++i;
      }
    }
    if (c >= U'A' && c <= U'Z') c += U'a' - U'A';
    s[kept++] = c;
  }
  s.resize(kept);
  return s;
}

std::vector<std::size_t> sortedKeyOrder(const std::vector<std::string>& keys) {
  std::vector<std::u32string> folded;
  folded.reserve(keys.size());
  for (const std::string& k : keys) folded.push_back(foldedSortKey(k));
  std::vector<std::size_t> order(keys.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return folded[a] < folded[b]; });
  return order;
}

namespace {

// Equal dates are told apart by their running number in record order, appended as text.
void numberEqualDates(std::vector<std::string>& keys) {
  std::unordered_map<std::string, std::uint32_t> seen;
  for (std::string& key : keys) key += std::to_string(++seen[key]);
}

// The plan from the keys of records 1..count: the records with a key are sorted, the others
// follow.
SortPlan planOf(RecordKind kind, const KeyMembers& m, long long count) {
  std::vector<long long> keyed, unkeyed;
  keyed.reserve(static_cast<std::size_t>(count));
  for (long long n = 1; n <= count; ++n)
    (m.sizes[static_cast<std::size_t>(n - 1)] ? keyed : unkeyed).push_back(n);
  std::vector<std::string> keys(keyed.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const std::string_view key = m.cleaned(static_cast<std::size_t>(keyed[i] - 1));
    if (m.decoded)
      keys[i] = key;
    else
      platform::fromCp932(key, keys[i]);
  }
  if (kind == RecordKind::History) numberEqualDates(keys);
  SortPlan p;
  p.order.reserve(keyed.size() + unkeyed.size());
  for (std::size_t i : sortedKeyOrder(keys)) p.order.push_back(keyed[i]);
  p.sorted = static_cast<long long>(p.order.size());
  p.order.insert(p.order.end(), unkeyed.begin(), unkeyed.end());
  return p;
}

SortPlan planOfFile(RecordKind kind, const platform::RecordFile& file, long long count) {
  count = std::max(0LL, std::min(count, file.count()));
  return planOf(kind, keyMembersOf(kind, file, count), count);
}

}  // namespace

SortPlan planHistorySort(const platform::RecordFile& history, long long count) {
  return planOfFile(RecordKind::History, history, count);
}

SortPlan planLedgerSort(const platform::RecordFile& ledger, long long count) {
  return planOfFile(RecordKind::Ledger, ledger, count);
}

SortPlan sortIntoProvisionalCopy(RecordKind kind, const platform::RecordFile& source, long long count,
                                 const std::string& path,
                                 const std::function<void(long long, std::string_view)>& written,
                                 const KnownKeys& knownKeys, RecordsRead* read) {
  count = std::max(0LL, std::min(count, source.count()));
  const auto sortBy = [&](const SortPlan& p, const KeyMembers* expected) {
    platform::StagedFile out(stagePathOf(path));
    const std::uint64_t digest = gatherInOrder(kind, source, p.order, out, written, expected);
    if (read) *read = {count, digest};
    // A provisional copy needs no flush to disk: a crash only loses what the next sort rewrites.
    out.finish(false);
    out.commitOver(path);
    return p;
  };
  if (knownKeys) {
    const KeyMembers known = keyTextsOf(knownKeys, count);
    try {
      return sortBy(planOf(kind, known, count), &known);
    } catch (const KnownKeyDiffers&) {
      // Another PC changed the file since the keys were known, or they were never its own.
    }
  }
  return sortBy(planOfFile(kind, source, count), nullptr);
}

SortPlan sortIndexRows(RecordKind kind, ProgramState& s, const platform::RecordFile& source, long long count,
                       const std::string& path, bool rowsAsOpened, RecordsRead* read) {
  const bool history = kind == RecordKind::History;
  const long long rows = std::min<long long>(std::max(count, 0LL), HistoryIndex::kLastRow);
  // The rows become the sorted copy's: no longer proven to be the record file's.
  (history ? s.historyIndexProof : s.ledgerIndexProof) = {};
  if (history)
    s.historyIndex.makeRows(rows);
  else
    s.ledgerIndex.makeRows(rows);
  KnownKeys keys;
  if (rowsAsOpened && count <= rows)
    keys = [&](long long r) -> std::string_view {
      return history ? std::as_const(s.historyIndex).at(r, 1) : std::as_const(s.ledgerIndex).at(r, 1);
    };
  return sortIntoProvisionalCopy(
      kind, source, count, path,
      [&](long long j, std::string_view record) {
        if (history)
          readHistoryIndexRow(s.historyIndex, j, record);
        else
          readLedgerIndexRow(s.ledgerIndex, j, record);
      },
      keys, read);
}

void makeHistoryRecordProvisional(char* record) {
  using H = HistoryRecord;
  // Members this program never reads are carried as they are: a sort must not change what
  // another tool or an older version may keep there.
  for (int i : {1, 2}) {
    char* field = record + H::text60Offset(i);
    const std::string_view cleaned = cleanedBytes(std::string_view(field, H::kText60Width));
    const std::size_t kept = cleaned.size();
    std::memmove(field, cleaned.data(), kept);
    std::memset(field + kept, ' ', H::kText60Width - kept);
  }
}

void makeProvisionalHistoryRecord(std::string_view record, char* out) {
  putWholeRecord(record, HistoryRecord::kLength, out);
  makeHistoryRecordProvisional(out);
}

void makeProvisionalHistoryRecord(std::string_view record, std::string& out) {
  out.resize(HistoryRecord::kLength);
  makeProvisionalHistoryRecord(record, out.data());
}

void makeLedgerRecordProvisional(char* record) {
  using L = LedgerRecord;
  putBlankPadded(record, L::fieldOffset(ledgerField::calendarFlag), L::kFieldWidth,
                 calendarFlagOf(std::string_view(record, L::kLength)));
  // Rows 1..6 of each member lie side by side (row 0 unused); of the marks, within each month.
  // They are kept on every page, with a planned work item or not: a page may hold only a content
  // text, or only the breakdown marks of row 6 that the calendar reflection writes.
  const auto clear = [&](std::size_t from, std::size_t to) { std::memset(record + from, '\0', to - from); };
  clear(L::tagOffset(0), L::tagOffset(1));
  clear(L::contentOffset(0), L::contentOffset(1));
  clear(L::workItemOffset(0), L::workItemOffset(1));
  clear(L::budgetOffset(0), L::budgetOffset(1));
  clear(L::cycleOffset(0), L::cycleOffset(1));
  clear(L::markOffset(0, 0), L::markOffset(1, 1));
  for (int m = 2; m <= L::kCalendarMonths; ++m) clear(L::markOffset(0, m), L::markOffset(1, m));
  clear(L::markOffset(6, L::kCalendarMonths) + L::kMarkWidth, L::kLength);
}

void makeProvisionalLedgerRecord(std::string_view record, char* out) {
  putWholeRecord(record, LedgerRecord::kLength, out);
  makeLedgerRecordProvisional(out);
}

void makeProvisionalLedgerRecord(std::string_view record, std::string& out) {
  out.resize(LedgerRecord::kLength);
  makeProvisionalLedgerRecord(record, out.data());
}

std::string blankProvisionalHistoryRecord() {
  using H = HistoryRecord;
  std::string out(H::kLength, '\0');
  for (int i : {1, 2}) fillBlanks(out.data(), H::text60Offset(i), H::kText60Width);
  for (int i = 1; i <= 80; ++i) fillBlanks(out.data(), H::text28Offset(i), H::kText28Width);
  for (int j = 0; j < H::kText120Count; ++j) fillBlanks(out.data(), H::text120Offset(j), H::kText120Width);
  return out;
}

std::string blankProvisionalLedgerRecord() {
  std::string out(LedgerRecord::kLength, '\0');
  fillBlanks(out.data(), 0, LedgerRecord::fieldOffset(LedgerRecord::kFieldCount));
  return out;
}

bool removeProvisionalRecord(RecordKind kind, platform::RecordFile& file, long long r, long long live) {
  if (r < 1 || r > live || live > file.count()) return false;
  std::string record;
  for (long long s = r; s < live; ++s) {
    file.read(s + 1, record);
    file.write(s, record);
  }
  file.write(live,
             kind == RecordKind::History ? blankProvisionalHistoryRecord() : blankProvisionalLedgerRecord());
  return true;
}

namespace {

// The history's tables after a register of count records, rebuilt by a walk of the new file:
// whether the walk read every record tells a read error from a cache file not saved.
RegisterResult historyRebuiltAfterRegister(const Context& cx) {
  ProgramState& s = cx.state;
  const long long before = s.historyIndex.rowsHeld();
  RecordsRead walked{-1, 0};
  const bool whole = rebuildSimpleHistoryCache(cx, true, &walked);
  for (long long j = s.historyCount + 1; j < before; ++j) s.historyIndex.row(j) = {};
  if (whole) return RegisterResult::Registered;
  return walked.count >= 0 ? RegisterResult::RegisteredIndexNotSaved : RegisterResult::RegisteredIndexUnread;
}

// Whether the cache rows in hand are reordered to follow a register of count records: only when
// they were built from the very records the register found in the file (a stamp cannot tell that:
// a correction within a tick of the file's last change).
bool cacheFollows(long long count, const TablesInHand& inHand, const RecordsRead* read) {
  return read && inHand.cacheOf == *read && static_cast<long long>(inHand.cacheOrigins.size()) == count;
}

// The tables after a register of count records, from what the panel holds: no walk of the file
// unless the cache is not known whole.
RegisterResult tablesFollowRegister(const Context& cx, RecordKind kind, long long count,
                                    const TablesInHand& inHand, const RecordsRead* read,
                                    StagedDerivedFile* staged) {
  ProgramState& s = cx.state;
  if (kind == RecordKind::Ledger) {
    s.ledgerIndex.renumber(count);
    s.ledgerIndex.rowsCovered = count;
    proveLedgerIndexRowsByReading(s);
    return saveLedgerIndex(cx, staged) ? RegisterResult::Registered : RegisterResult::RegisteredIndexNotSaved;
  }
  s.historyIndex.renumber(9, count);
  s.historyIndexProof = {};
  s.simpleHistoryCacheProof = {};
  if (cacheFollows(count, inHand, read) && s.simpleHistoryCache.reorder(inHand.cacheOrigins)) {
    proveSimpleHistoryCacheRowsByReading(s);
    if (!saveSimpleHistoryCache(cx, staged)) return RegisterResult::RegisteredIndexNotSaved;
    return RegisterResult::Registered;
  }
  return historyRebuiltAfterRegister(cx);
}

// The derived file of the tables in hand for the file registered, written before the record file
// is replaced: a full disk then refuses the register with nothing changed. Nothing where the
// tables are made again by a walk of the new file after it.
std::unique_ptr<StagedDerivedFile> stageTablesInHand(const ProgramState& s, RecordKind kind, long long count,
                                                     const TablesInHand& inHand, const RecordsRead* read) {
  try {
    if (kind == RecordKind::Ledger) return stageLedgerIndexFile(s, count);
    if (!cacheFollows(count, inHand, read)) return nullptr;
    return stageSimpleHistoryCache(s, inHand.cacheOrigins);
  } catch (const platform::FileError& e) {
    // Told naming the file a user knows, not the temporary name it was written under.
    if (typeid(e) != typeid(platform::FileError)) throw;
    throw platform::FileError(
        e.number(), e.what(),
        derivedPathOf(s, kind == RecordKind::Ledger ? kLedgerIndexFile : kHistoryCacheFile));
  }
}

// The tables after a register, from the new file.
RegisterResult tablesRebuiltAfterRegister(const Context& cx, RecordKind kind) {
  if (kind == RecordKind::History) return historyRebuiltAfterRegister(cx);
  try {
    restoreLedgerIndex(cx);
  } catch (const platform::FileError&) {
    return RegisterResult::RegisteredIndexUnread;
  }
  return saveLedgerIndex(cx) ? RegisterResult::Registered : RegisterResult::RegisteredIndexNotSaved;
}

// A failure of the register before the file was replaced, told as what it was.
RegisterResult failureOf(const platform::FileError& e, bool reading) {
  if (e.number() == 61) return RegisterResult::DiskFull;
  if (reading) return RegisterResult::ReadFailed;
  return e.number() == 70 ? RegisterResult::Failed : RegisterResult::WriteFailed;
}

// Whether the record file at target still holds what the panel last read, as the server holds it
// (a share's client may keep a status and pages from before another PC's append). A changed stamp
// refuses at once; an equal one proves nothing (inode numbers are reused, times are kept to a
// tick), so the whole file is read again and compared with what the panel's sort or opening walk
// read. With nothing read to compare, only a stamp taken a tick after the file's last change
// stands. FileError when the file cannot be read.
bool stillAsRead(const std::string& target, std::size_t length, const platform::FileStamp& opened,
                 const RecordsRead* read) {
  if (platform::fileStampFromServer(target) != opened) return false;
  if (!read) return opened.settled();
  return recordsReadFrom(target, length) == *read;
}

// The derived file that stands for the record file (the ledger index, the simple-history cache),
// removed before the new record file takes its place: a save after it that fails, or a run
// killed before it, then leaves no file to be taken for the new file's.
void removeDerivedFile(const ProgramState& s, RecordKind kind) {
  if (kind == RecordKind::Ledger)
    removeLedgerIndexFile(s);
  else
    removeSimpleHistoryCacheFile(s);
}

// Where the register's steps stand, for telling a failure as what it is.
struct RegisterStep {
  bool reading = true;
};

// The backup of a record file a register replaces: the old backup set aside under a temporary name
// while the new one is kept and the file replaced. A replacement that fails (another PC held the
// file open past the retry, a flush failed) puts it back, so the file and its backup stay as they
// were; once the file is replaced, the old backup is let go beside the work that follows.
class BackupAside {
 public:
  explicit BackupAside(const std::string& target)
      : backup_(backupPathOf(target)), aside_(platform::temporaryNameFor(backup_)) {
    // Made plainly, as the backup's identity is asked: where it fails (none there, or held), the
    // backup's replacement that follows fails or tells it.
    if (std::rename(backup_.c_str(), aside_.c_str()) != 0) aside_.clear();
  }
  ~BackupAside() {
    if (replaced_) return;
    try {
      if (aside_.empty())
        platform::deleteFileIfThere(backup_);
      else
        platform::renameFile(aside_, backup_);
    } catch (const platform::FileError&) {
      // Left under the temporary name, which the next start's tidying takes away.
    }
  }
  BackupAside(const BackupAside&) = delete;
  BackupAside& operator=(const BackupAside&) = delete;
  // The file is replaced: the old backup goes, its storage freed in freed's time.
  void replaced(std::optional<platform::FreedAside>& freed) {
    replaced_ = true;
    if (aside_.empty()) return;
    freed.emplace(aside_);
    if (!freed->freed()) platform::deleteFileIfThere(aside_);
  }

 private:
  std::string backup_, aside_;
  bool replaced_ = false;
};

// What the register writes new besides the record file (the derived file for it, stageDerived),
// then the record file replaced by commitRecords, its old file kept as the backup. Whatever has no
// room fails before the backup, the derived files or the record file is touched.
RegisterResult replaceRecordFile(const ProgramState& s, RecordKind kind, const std::string& target,
                                 const std::function<void()>& stageDerived,
                                 const std::function<void()>& commitRecords,
                                 std::optional<platform::FreedAside>& freed) {
  stageDerived();
  // A PC frozen here while another took its lock over touches neither the backup nor the derived
  // files; the rename that follows is refused by the server then.
  platform::confirmUpdateLocksHeld(backupPathOf(target));
  BackupAside previousBackup(target);
  platform::keepBackup(target, backupPathOf(target));
  removeDerivedFile(s, kind);
  commitRecords();
  previousBackup.replaced(freed);
  return RegisterResult::Registered;
}

// A provisional copy registered whole, in its own order (a sort, and its row deletes): it becomes
// the file itself, cut to the records kept, without being read or copied.
RegisterResult promoteCopy(const ProgramState& s, RecordKind kind, const platform::FileStamp& opened,
                           const std::string& sourcePath, const std::string& target, long long records,
                           const RecordsRead* read, RegisterStep& step, const std::function<void()>& stageDerived,
                           std::optional<platform::FreedAside>& freed) {
  const std::size_t length = recordLength(kind);
  if (!stillAsRead(target, length, opened, read)) return RegisterResult::FileChanged;
  step.reading = false;
  return replaceRecordFile(
      s, kind, target, stageDerived,
      [&] {
        platform::promoteFile(sourcePath,
                              static_cast<std::int64_t>(records) * static_cast<std::int64_t>(length), target);
      },
      freed);
}

// Records `numbers` of source written in that order beside target, then renamed over it.
RegisterResult writeSelection(const ProgramState& s, RecordKind kind, const platform::FileStamp& opened,
                              platform::RecordFile& source, const std::vector<long long>& numbers,
                              const std::string& target, const RecordsRead* read, RegisterStep& step,
                              const std::function<void()>& stageDerived,
                              std::optional<platform::FreedAside>& freed) {
  step.reading = false;
  platform::StagedFile out(stagePathOf(target));
  std::string record;
  for (long long n : numbers) {
    step.reading = true;
    source.read(n, record);
    step.reading = false;
    out.append(record);
  }
  source.close();
  out.finish();
  // Another PC may have written while the result was.
  step.reading = true;
  if (!stillAsRead(target, recordLength(kind), opened, read)) return RegisterResult::FileChanged;
  step.reading = false;
  return replaceRecordFile(s, kind, target, stageDerived, [&] { out.commitOver(target); }, freed);
}

}  // namespace

PanelHold holdUpkeepPanel(const ProgramState& s, RecordKind kind) {
  // Byte 0 is the update lock's; each record file's panels have a byte of their own.
  const off_t byte = kind == RecordKind::History ? 1 : 2;
  PanelHold hold;
  if (s.dataFolder.empty()) return hold;
  try {
    hold.lock = std::make_unique<platform::HeldByte>(updateLockPath(s), byte);
  } catch (const platform::FileError&) {
    return hold;
  }
  if (!hold.lock->taken()) {
    hold.lock.reset();
    hold.refused = true;
  }
  return hold;
}

std::string backupPathOf(const std::string& recordFilePath) {
  return recordFilePath + ".bak";
}

std::string stagePathOf(const std::string& recordFilePath) {
  return recordFilePath + ".new";
}

void separateRecordFileBackups(const ProgramState& s) {
  std::string paths[2];
  historyFilePath(s, paths[0]);
  ledgerFilePath(s, paths[1]);
  // Most starts find no such backup: the lock is taken only for one, and under it each backup is
  // looked at again.
  if (!platform::sameFile(paths[0], backupPathOf(paths[0])) &&
      !platform::sameFile(paths[1], backupPathOf(paths[1])))
    return;
  const auto lock = lockSharedFilesQuietly(s);
  if (!lock) return;
  for (const std::string& path : paths) {
    try {
      platform::separateBackup(path, backupPathOf(path));
    } catch (const platform::FileError&) {
    }
  }
}

RegisterResult registerRecordFile(const Context& cx, RecordKind kind, const platform::FileStamp& opened,
                                  const std::string& sourcePath, const std::vector<long long>& numbers,
                                  const TablesInHand* inHand, const RecordsRead* read) {
  ProgramState& s = cx.state;
  screen::BusyPointer busy(cx.rt);
  // The backup the register replaced, let go while the tables follow; waited for before it returns.
  std::optional<platform::FreedAside> previousBackup;
  for (int n : {slot::history, slot::ledger, slot::ledgerTemp}) s.files.close(n);
  std::string target;
  if (kind == RecordKind::History)
    historyFilePath(s, target);
  else
    ledgerFilePath(s, target);
  const std::size_t length = recordLength(kind);

  const auto lock = lockSharedFilesForStep(s);
  if (!lock) return RegisterResult::Failed;
  // A changed stamp refuses at once, before anything is read.
  if (platform::fileStampFromServer(target) != opened) return RegisterResult::FileChanged;
  // Records past the capacity were never counted, so no panel has seen them.
  if (opened.size / static_cast<std::int64_t>(length) > s.recordCapacity - 1 ||
      static_cast<long long>(numbers.size()) >= s.recordCapacity)
    return RegisterResult::BadSelection;
  RegisterStep step;
  const auto count = static_cast<long long>(numbers.size());
  std::unique_ptr<StagedDerivedFile> staged;
  const auto stageDerived = [&] {
    if (inHand) staged = stageTablesInHand(s, kind, count, *inHand, read);
  };
  try {
    platform::RecordFile source;
    source.open(sourcePath, length);
    const long long available = source.count();
    std::unordered_set<long long> taken;
    for (long long n : numbers)
      if (n < 1 || n > available || (sourcePath == target && !taken.insert(n).second))
        return RegisterResult::BadSelection;
    bool whole = sourcePath != target;
    for (std::size_t i = 0; i < numbers.size() && whole; ++i)
      whole = numbers[i] == static_cast<long long>(i) + 1;
    RegisterResult done;
    if (whole) {
      source.close();
      done = promoteCopy(s, kind, opened, sourcePath, target, count, read, step, stageDerived, previousBackup);
    } else {
      done = writeSelection(s, kind, opened, source, numbers, target, read, step, stageDerived, previousBackup);
    }
    if (done != RegisterResult::Registered) return done;
  } catch (const platform::FileError& e) {
    // Another PC's hold, a lock taken over while this PC was frozen, a full disk, a read error or
    // a missing file is told by the caller as at every other step.
    if (refusalOf(s, e)) throw;
    return failureOf(e, step.reading);
  }
  // The file is registered; a failure of what follows is told as such and undoes nothing.
  if (inHand) return tablesFollowRegister(cx, kind, count, *inHand, read, staged.get());
  return tablesRebuiltAfterRegister(cx, kind);
}

void restoreLedgerIndex(const Context& cx) {
  restoreLedgerIndexFromRows(cx, {});
}

}  // namespace store
