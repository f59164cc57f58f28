#include "store/history_value_lists.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/cp932.h"
#include "platform/digest.h"
#include "platform/files.h"
#include "store/history_record.h"
#include "store/paths.h"
#include "store/record_files.h"
#include "store/simple_history_cache.h"

namespace store {
namespace {

const DerivedKind& kCache = kHistoryCacheFile;
constexpr std::string_view kListsTag = "ORVA-LISTS-1";
// Far more than the lists of a full history hold; anything longer is no lists file.
constexpr std::int64_t kLongestListsFile = 64LL << 20;

std::string listsPath(const ProgramState& s) {
  return s.dataFolder + std::string(fileName::historyValueLists);
}

std::size_t indexOf(int cacheColumn) {
  const auto* at = std::ranges::find(kListedCacheColumns, cacheColumn);
  if (at == kListedCacheColumns.end()) throw std::out_of_range("not a listed cache column");
  return static_cast<std::size_t>(at - kListedCacheColumns.begin());
}

std::vector<std::string> inUtf8(std::vector<const HistoryValueLists::Value*> values) {
  std::vector<std::string> out;
  out.reserve(values.size());
  for (const auto* v : values) out.push_back(platform::fromCp932(v->bytes));
  return out;
}

bool nextNumber(std::string_view& rest, long long& n, char end) {
  const auto [stop, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), n);
  if (ec != std::errc() || stop == rest.data() || stop == rest.data() + rest.size() || *stop != end)
    return false;
  rest.remove_prefix(static_cast<std::size_t>(stop - rest.data()) + 1);
  return true;
}

std::string check(std::string_view checked) {
  return std::to_string(static_cast<std::int64_t>(platform::digestOf(checked, 0)));
}

}  // namespace

std::vector<HistoryValueLists::Value>& HistoryValueLists::column(int cacheColumn) {
  return columns_[indexOf(cacheColumn)];
}
const std::vector<HistoryValueLists::Value>& HistoryValueLists::column(int cacheColumn) const {
  return columns_[indexOf(cacheColumn)];
}

HistoryValueLists HistoryValueLists::of(const SimpleHistoryCache& cache, long long count) {
  HistoryValueLists lists;
  const long long last = std::min<long long>(count, SimpleHistoryCache::kLastRow);
  for (std::size_t k = 0; k < kListedCacheColumns.size(); ++k) {
    std::unordered_map<std::string_view, std::size_t> at;
    std::vector<Value>& values = lists.columns_[k];
    for (long long j = 1; j <= last; ++j) {
      if (!cache.filled(j)) continue;
      const std::string_view value = cleanedBytes(cache.bytes(j, kListedCacheColumns[k]));
      if (value.empty()) continue;
      const auto [it, added] = at.try_emplace(value, values.size());
      if (added)
        values.push_back({std::string(value), j, j});
      else
        values[it->second].last = j;
    }
  }
  return lists;
}

bool HistoryValueLists::take(long long n, const SimpleHistoryCache::CellBytes& cells) {
  for (std::size_t k = 0; k < kListedCacheColumns.size(); ++k) {
    std::vector<Value>& values = columns_[k];
    const std::string_view now = cleanedBytes(cells[static_cast<std::size_t>(kListedCacheColumns[k])]);
    // The value the row held is known only where the row is its first or last: elsewhere its
    // first and last rows stay whatever the row holds now.
    const auto held =
        std::ranges::find_if(values, [n](const Value& v) { return v.first == n || v.last == n; });
    if (held != values.end() && held->bytes != now) {
      if (held->first != held->last) return false;
      values.erase(held);
    }
    if (now.empty()) continue;
    const auto found = std::ranges::find(values, now, &Value::bytes);
    if (found == values.end()) {
      values.push_back({std::string(now), n, n});
    } else {
      found->first = std::min(found->first, n);
      found->last = std::max(found->last, n);
    }
  }
  return true;
}

std::vector<std::string> HistoryValueLists::oldestFirst(int cacheColumn) const {
  std::vector<const Value*> order;
  for (const Value& v : column(cacheColumn)) order.push_back(&v);
  std::ranges::sort(order, {}, &Value::first);
  return inUtf8(std::move(order));
}

std::vector<std::string> HistoryValueLists::newestFirst(int cacheColumn) const {
  std::vector<const Value*> order;
  for (const Value& v : column(cacheColumn)) order.push_back(&v);
  std::ranges::sort(order, std::greater<>(), &Value::last);
  return inUtf8(std::move(order));
}

// The tag, a check of the rest and its size; the stored proof's own line; then each column: its
// count, and a line a value, "first last size bytes" (a value may hold any byte).
std::string HistoryValueLists::fileText(const StoredProof& madeFor) const {
  std::string rest = storedProofText(madeFor);
  for (const std::vector<Value>& values : columns_) {
    rest += std::to_string(values.size()) + "\r\n";
    for (const Value& v : values)
      rest += std::to_string(v.first) + ' ' + std::to_string(v.last) + ' ' + std::to_string(v.bytes.size()) +
              ' ' + v.bytes + "\r\n";
  }
  return std::string(kListsTag) + ' ' + check(rest) + ' ' + std::to_string(rest.size()) + "\r\n" + rest;
}

std::optional<std::pair<StoredProof, HistoryValueLists>> HistoryValueLists::ofFileText(
    std::string_view text) {
  if (!text.starts_with(kListsTag) || text.size() <= kListsTag.size() || text[kListsTag.size()] != ' ')
    return std::nullopt;
  text.remove_prefix(kListsTag.size() + 1);
  const std::size_t checkEnd = text.find(' ');
  if (checkEnd == std::string_view::npos) return std::nullopt;
  const std::string_view checked = text.substr(0, checkEnd);
  text.remove_prefix(checkEnd + 1);
  long long size = 0;
  if (!nextNumber(text, size, '\r') || !text.starts_with('\n')) return std::nullopt;
  text.remove_prefix(1);
  if (size < 0 || static_cast<std::size_t>(size) != text.size() || check(text) != checked)
    return std::nullopt;
  const std::size_t proofEnd = text.find("\r\n");
  if (proofEnd == std::string_view::npos) return std::nullopt;
  std::optional<StoredProof> proof = storedProofOf(text.substr(0, proofEnd + 2));
  if (!proof) return std::nullopt;
  text.remove_prefix(proofEnd + 2);
  HistoryValueLists lists;
  for (std::vector<Value>& values : lists.columns_) {
    std::unordered_set<std::string_view> listed;
    long long count = 0;
    if (!nextNumber(text, count, '\r') || !text.starts_with('\n') || count < 0) return std::nullopt;
    text.remove_prefix(1);
    for (long long i = 0; i < count; ++i) {
      Value v;
      long long bytes = 0;
      if (!nextNumber(text, v.first, ' ') || !nextNumber(text, v.last, ' ') ||
          !nextNumber(text, bytes, ' ') || v.first < 1 || v.last < v.first || bytes < 1 ||
          text.size() < static_cast<std::size_t>(bytes) + 2 ||
          text.substr(static_cast<std::size_t>(bytes), 2) != "\r\n")
        return std::nullopt;
      v.bytes = text.substr(0, static_cast<std::size_t>(bytes));
      // A value listed twice is no list of distinct values.
      if (!listed.insert(text.substr(0, v.bytes.size())).second) return std::nullopt;
      text.remove_prefix(static_cast<std::size_t>(bytes) + 2);
      values.push_back(std::move(v));
    }
  }
  if (!text.empty()) return std::nullopt;
  return std::pair{std::move(*proof), std::move(lists)};
}

namespace {

void writeListsFile(const ProgramState& s, const StoredProof& madeFor, const HistoryValueLists& lists) {
  const std::string path = listsPath(s);
  if (!staysInOurFolders(s, path)) return;
  try {
    // Checked by its reader, and made again when torn: no flush, as the cache's.
    platform::WholeFileWriter out(path);
    out.append(lists.fileText(madeFor));
    out.commit(false);
  } catch (const platform::FileError&) {
  }
}

// The lists file's lists and the stored proof they were made for; nothing when there is none of
// this form.
std::optional<std::pair<StoredProof, HistoryValueLists>> readListsFile(const ProgramState& s) {
  try {
    return HistoryValueLists::ofFileText(platform::readWholeFile(listsPath(s), kLongestListsFile));
  } catch (const platform::FileError&) {
    return std::nullopt;
  }
}

// The lists made for stored proof made, brought to the stored proof now, which stands for the
// history open under its slot: the rows its last write wrote where it was carried from made, or
// else, from the same cache file, every row it names as written since that file was made (those
// made names too: a row may have been written again). False when the rows cannot tell.
bool followToNow(ProgramState& s, const StoredProof& made, const StoredProof& now, HistoryValueLists& lists) {
  const bool sameCacheFile = made.derivedSize == now.derivedSize && made.derivedDigest == now.derivedDigest &&
                             made.derivedRows == now.derivedRows;
  std::vector<long long> rows;
  if (now.previous.known() && now.previous == made.of)
    rows = now.written;
  else if (sameCacheFile)
    rows = now.pending;
  else
    return false;
  std::ranges::sort(rows);
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  // Every row appended since must be among them: a count that grew by more was not followed.
  const auto appended = std::ranges::lower_bound(rows, made.of.records.count + 1);
  if (rows.end() - appended != now.of.records.count - made.of.records.count) return false;
  const platform::RecordFile& file = s.files.at(slot::history);
  std::string record, number;
  try {
    // Written by other PCs, perhaps within the tick a share's client compares: its server's bytes.
    file.forgetClientPages();
    for (auto it = rows.begin(); it != appended; ++it) {
      file.read(*it, record);
      number = rowNumberText(*it);
      if (!lists.take(*it, simpleHistoryCellsOf(number, record))) return false;
    }
    // Those appended, in one block read.
    bool taken = true;
    if (appended != rows.end())
      file.forEach(*appended, rows.back(), [&](long long n, std::string_view bytes) {
        number = rowNumberText(n);
        taken = lists.take(n, simpleHistoryCellsOf(number, bytes));
        return taken;
      });
    return taken;
  } catch (const platform::FileError&) {
    return false;
  }
}

// Stores lists for the next reader, which then reads no record, for the cache's stored proof as it
// is under the lock while it stands for the rows the lists were made of; only while the lock is free.
void storeForNextReader(ProgramState& s, const SourceProof& madeOf, const HistoryValueLists& lists) {
  if (const auto lock = lockSharedFilesQuietly(s)) {
    const std::optional<StoredProof> stored = readStoredProof(s, kCache);
    if (stored && stored->of == madeOf) writeListsFile(s, *stored, lists);
  }
}

// The lists from the lists file, brought to the cache's stored proof as seen: nothing when that
// proof does not stand for the history, or the lists cannot be brought to it.
std::optional<HistoryValueLists> listsFromFile(const Context& cx, const DerivedWitness& seen) {
  ProgramState& s = cx.state;
  if (!seen.stored || whyStoredCacheProofFails(cx, seen)) return std::nullopt;
  const StoredProof& now = *seen.stored;
  std::optional<std::pair<StoredProof, HistoryValueLists>> file = readListsFile(s);
  if (!file) return std::nullopt;
  auto& [made, lists] = *file;
  if (made == now) return std::move(lists);
  if (!followToNow(s, made, now, lists)) return std::nullopt;
  storeForNextReader(s, now.of, lists);
  return std::move(lists);
}

}  // namespace

HistoryValueListsNow historyValueListsNow(const Context& cx, std::optional<StepRefusal>* refused) {
  ProgramState& s = cx.state;
  HistoryValueListsNow now;
  if (s.dataFolder.empty()) {
    now.whole = ensureSimpleHistoryCache(cx, refused);
    now.lists = HistoryValueLists::of(s.simpleHistoryCache, s.historyCount);
    return now;
  }
  // The steps of ensureSimpleHistoryCache, with the lists file tried before the cache file.
  std::optional<DerivedWitness> seen;
  if (heldSimpleHistoryCacheStands(cx, seen))
    return {HistoryValueLists::of(s.simpleHistoryCache, s.historyCount), true};
  if (!seen) seen = witnessNow(s, kCache);
  if (std::optional<HistoryValueLists> lists = listsFromFile(cx, *seen)) return {std::move(*lists), true};
  noteWholeRead(kCache,
                "the value lists: none made for a cache proof that stands, or the records written since "
                "cannot tell them");
  if (readSimpleHistoryCacheFile(cx, &*seen)) {
    now.lists = HistoryValueLists::of(s.simpleHistoryCache, s.historyCount);
    storeForNextReader(s, s.simpleHistoryCacheProof, now.lists);
  } else {
    // A rebuild's save stores the lists with the cache.
    now.whole = rebuildSimpleHistoryCache(cx, false, nullptr, refused);
    now.lists = HistoryValueLists::of(s.simpleHistoryCache, s.historyCount);
  }
  return now;
}

void saveHistoryValueLists(const ProgramState& s, const StoredProof& madeFor) {
  writeListsFile(s, madeFor, HistoryValueLists::of(s.simpleHistoryCache, s.historyCount));
}

}  // namespace store
