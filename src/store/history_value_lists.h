#pragma once
// The distinct values of a few columns of the simple-history cache, each with the first and the
// last row that holds it: all the analysis conditions' location and person lists and the daily
// report's date list need. They are kept in a small file beside the cache ("Ma簡易保全履歴.lst")
// that names the cache's stored proof it was made for, so that those windows read some kilobytes
// at their opening instead of the whole cache (8.5 MB at full size).
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/context.h"
#include "store/derived_proof.h"
#include "store/file_errors.h"
#include "store/lookup_tables.h"

namespace store {

// The cache columns listed: the key date, the four location levels, the person in charge.
inline constexpr std::array<int, 6> kListedCacheColumns{1, 2, 3, 4, 5, 14};

class HistoryValueLists {
 public:
  struct Value {
    std::string bytes;  // CP932, as the cache holds it
    long long first = 0, last = 0;
    bool operator==(const Value&) const = default;
  };
  // The lists of cache rows 1..count (rows never filled hold nothing).
  static HistoryValueLists of(const SimpleHistoryCache& cache, long long count);
  // Row n now holds cells. False when the lists cannot tell what follows from this row alone: it
  // was the first or last row of a value it no longer holds, and other rows still hold that value.
  bool take(long long n, const SimpleHistoryCache::CellBytes& cells);
  // The non-blank values of a listed column as UTF-8: in the order of their first row, or of
  // their last row, newest first.
  std::vector<std::string> oldestFirst(int cacheColumn) const;
  std::vector<std::string> newestFirst(int cacheColumn) const;

  // The file's bytes, for the cache's stored proof the lists stand for, and back.
  std::string fileText(const StoredProof& madeFor) const;
  static std::optional<std::pair<StoredProof, HistoryValueLists>> ofFileText(std::string_view text);
  bool operator==(const HistoryValueLists&) const = default;

 private:
  std::vector<Value>& column(int cacheColumn);
  const std::vector<Value>& column(int cacheColumn) const;
  std::array<std::vector<Value>, kListedCacheColumns.size()> columns_;
};

// The lists for the history as it is now. From the rows in memory where they stand; else from the
// lists file when it was made for the cache's stored proof, and that proof stands for the history
// (the records written since the lists were made, which the proof names, read from the history);
// else from the whole cache (ensureSimpleHistoryCache's later steps), and stored for the next
// reader. whole is false when the cache had to be rebuilt and could not be; refused as the rebuild
// sets it.
struct HistoryValueListsNow {
  HistoryValueLists lists;
  bool whole = true;
};
HistoryValueListsNow historyValueListsNow(const Context& cx, std::optional<StepRefusal>* refused = nullptr);

// Writes the lists of the rows in memory for the cache's stored proof just written (the caller
// holds the update lock), so that their reader follows the cache. Failures are silent: a lists file
// of another proof is not taken.
void saveHistoryValueLists(const ProgramState& s, const StoredProof& madeFor);

}  // namespace store
