// The history's value lists (the dates, location levels and persons some windows list) as the
// whole simple-history cache gives them, after every kind of write of another PC, read from the
// small lists file and the records written since, never from the whole cache but where the lists
// cannot tell.
#include "store/history_value_lists.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/cp932.h"
#include "platform/files.h"
#include "store/derived_proof.h"
#include "store/history_record.h"
#include "store/paths.h"
#include "store/record_files.h"
#include "store/simple_history_cache.h"
#include "store_fixture.h"

namespace store {
namespace {

using testing::StoreTest;
namespace hf = historyField;

// Enough jobs that their cache file is many times a few records.
constexpr long long kJobs = 2000;

class HistoryValueListsTest : public StoreTest {
 public:  // the table's writes call them
  std::string historyPath() const { return dataFolder + std::string(fileName::history); }
  std::string listsPath() const { return dataFolder + std::string(fileName::historyValueLists); }

  // Job n: ten dates in turn, three factories, four buildings, five persons; job 17's person is
  // its own, and job 40 the only one of its date. Job 1 is the first, kJobs - 1 the last of its date.
  static std::string job(long long n, const std::string& date = {}, const std::string& person = {}) {
    HistoryEntry e;
    e[hf::occurrenceDate] = !date.empty() ? date : n == 40 ? "2024/04/30" : "2024/03/" + std::to_string(10 + n % 10);
    e[hf::factoryName] = "工場" + std::to_string(n % 3);
    e[hf::processName] = "棟" + std::to_string(n % 4);
    e[hf::personInCharge] = !person.empty() ? person : n == 17 ? "一人だけ" : "担当" + std::to_string(n % 5);
    e[hf::subject] = "件名" + std::to_string(n);
    HistoryRecord r;
    packHistoryRecord(e, "", r);
    return std::string(r.bytes());
  }
  // Another PC's correction of record n, as a page registers it.
  void correct(long long n, const std::string& bytes) {
    OtherRun other(state);
    openHistoryFileQuietly(other.cx);
    const std::string shown = recordAt(historyPath(), HistoryRecord::kLength, n);
    other.state.historyRecord.assign(bytes);
    ASSERT_EQ(correctHistoryRecord(other.state, n, shown), Correction::Written);
  }
  // Another PC's rebuild of the cache, whose lists file a run stopped short of writing.
  void remakeCacheLeavingItsLists() {
    const std::string lists = readFile(listsPath());
    OtherRun other(state);
    ASSERT_TRUE(rebuildSimpleHistoryCache(other.cx));
    writeFile(listsPath(), lists);
  }
  void append(const std::string& bytes) {
    OtherRun other(state);
    openHistoryFileQuietly(other.cx);
    other.state.historyRecord.assign(bytes);
    ASSERT_GT(appendHistoryRecord(other.state), 0);
  }

  // Every listed column in both orders, as the whole cache of a run of its own gives them.
  std::vector<std::vector<std::string>> wholeCacheLists() {
    OtherRun whole(state);
    EXPECT_TRUE(ensureSimpleHistoryCache(whole.cx));
    const SimpleHistoryCache& rows = whole.state.simpleHistoryCache;
    std::vector<std::vector<std::string>> lists;
    for (int c : kListedCacheColumns) {
      lists.push_back(distinctCacheValues(rows, whole.state.historyCount, c));
      std::vector<std::string> newest;
      std::unordered_set<std::string> seen;
      for (long long j = whole.state.historyCount; j >= 1; --j)
        if (const std::string v(cleanedBytes(rows.bytes(j, c))); !v.empty() && seen.insert(v).second)
          newest.push_back(platform::fromCp932(v));
      lists.push_back(newest);
    }
    return lists;
  }
  static std::vector<std::vector<std::string>> shown(const HistoryValueLists& lists) {
    std::vector<std::vector<std::string>> out;
    for (int c : kListedCacheColumns) {
      out.push_back(lists.oldestFirst(c));
      out.push_back(lists.newestFirst(c));
    }
    return out;
  }
  // The lists a fresh run reads, and the bytes it read for them.
  HistoryValueLists readInFreshRun(long long& bytesRead) {
    OtherRun reader(state);
    const long long before = platform::testing::fileRequests().bytes;
    HistoryValueListsNow now = historyValueListsNow(reader.cx);
    bytesRead = platform::testing::fileRequests().bytes - before;
    EXPECT_TRUE(now.whole);
    return std::move(now.lists);
  }
};

TEST_F(HistoryValueListsTest, ListsAreTheWholeCachesAfterEveryWriteOfAnotherPc) {
  const struct {
    const char* what;
    std::function<void(HistoryValueListsTest&)> write;
    bool wholeCacheRead;  // the lists cannot tell what follows from the rows written
  } cases[] = {
      {"nothing written", [](HistoryValueListsTest&) {}, false},
      {"one record appended",
       [](HistoryValueListsTest& t) { t.append(job(kJobs + 1, "2024/05/01", "新担当")); }, false},
      {"records appended and corrected",
       [](HistoryValueListsTest& t) {
         t.append(job(kJobs + 1, "2024/03/12"));
         t.correct(25, job(25, "2024/05/02", "新担当"));
         t.append(job(kJobs + 2, "2024/03/10", "担当1"));
       },
       false},
      {"the only record of a person corrected to another",
       [](HistoryValueListsTest& t) { t.correct(17, job(17, {}, "担当2")); }, false},
      {"the only record of a date corrected", [](HistoryValueListsTest& t) { t.correct(40, job(40, "2024/03/11")); },
       false},
      {"a record between a date's first and last corrected",
       [](HistoryValueListsTest& t) { t.correct(20, job(20, "2024/01/01")); }, false},
      {"a record corrected as it was", [](HistoryValueListsTest& t) { t.correct(39, job(39)); }, false},
      {"the first record of a value others hold corrected",
       [](HistoryValueListsTest& t) { t.correct(1, job(1, "2024/05/03", "担当0")); }, true},
      {"the last record of a date others hold corrected",
       [](HistoryValueListsTest& t) { t.correct(kJobs - 1, job(kJobs - 1, "2024/05/04")); }, true},
      {"the lists file damaged",
       [](HistoryValueListsTest& t) {
         std::string bytes = readFile(t.listsPath());
         bytes[bytes.size() / 2] ^= 1;
         writeFile(t.listsPath(), bytes);
       },
       true},
      {"the lists file gone", [](HistoryValueListsTest& t) { platform::deleteFile(t.listsPath()); }, true},
      {"the cache made again after a correction, its lists left from before",
       [](HistoryValueListsTest& t) {
         t.correct(17, job(17, {}, "担当2"));
         t.remakeCacheLeavingItsLists();
       },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string all;
    for (long long n = 1; n <= kJobs; ++n) all += job(n);
    writeFile(historyPath(), all);
    removeSimpleHistoryCacheFile(state);
    {
      OtherRun first(state);
      ASSERT_TRUE(rebuildSimpleHistoryCache(first.cx));
    }
    ASSERT_TRUE(platform::fileExists(listsPath())) << "stored with the cache";
    const std::int64_t cacheBytes = platform::fileSize(dataFolder + std::string(fileName::simpleHistoryCache));
    c.write(*this);

    long long read = 0;
    const HistoryValueLists lists = readInFreshRun(read);
    EXPECT_EQ(shown(lists), wholeCacheLists());
    if (c.wholeCacheRead)
      EXPECT_GE(read, cacheBytes);
    else
      EXPECT_LT(read, cacheBytes / 10) << "the lists file and the records written only";
    // Stored for the cache's proof as it is: the next reader reads the lists file alone.
    const long long listsBytes = platform::fileSize(listsPath());
    EXPECT_EQ(shown(readInFreshRun(read)), shown(lists));
    EXPECT_LE(read, listsBytes + 4096);
  }
}

// A run that holds the cache's rows follows another PC's write by the records it wrote, with no
// lists file to help it, and lists what the whole cache gives.
TEST_F(HistoryValueListsTest, RowsHeldInMemoryFollowAnotherPcsWrite) {
  std::string all;
  for (long long n = 1; n <= kJobs; ++n) all += job(n);
  writeFile(historyPath(), all);
  OtherRun holder(state);
  ASSERT_TRUE(rebuildSimpleHistoryCache(holder.cx));
  const std::int64_t cacheBytes = platform::fileSize(dataFolder + std::string(fileName::simpleHistoryCache));
  platform::deleteFile(listsPath());
  correct(17, job(17, "2024/05/01", "担当2"));  // the only record of its person

  const long long before = platform::testing::fileRequests().bytes;
  const HistoryValueListsNow now = historyValueListsNow(holder.cx);
  EXPECT_LT(platform::testing::fileRequests().bytes - before, cacheBytes / 10) << "the records written only";
  EXPECT_TRUE(now.whole);
  EXPECT_EQ(shown(now.lists), wholeCacheLists());
}

// The file holds every value byte for byte (a line break in a damaged record's cell too) and is
// taken only whole and unchanged.
TEST_F(HistoryValueListsTest, TheFileGivesBackItsListsAndRefusesAnyChange) {
  SimpleHistoryCache rows;
  rows.makeRows(3);
  SimpleHistoryCache::CellBytes cells{};
  const std::string odd = platform::toCp932("壊れ\r\n値");
  for (long long j = 1; j <= 3; ++j) {
    const std::string number = rowNumberText(j);
    cells[0] = number;
    cells[1] = j == 2 ? std::string_view(odd) : "2024/03/01";
    cells[14] = j == 3 ? "" : "担当";
    rows.setRowBytes(j, cells);
  }
  const HistoryValueLists lists = HistoryValueLists::of(rows, 3);
  StoredProof proof;
  proof.of.source.exists = true;
  proof.of.records.count = 3;
  proof.derivedRows = 3;
  proof.pending = {};
  const std::string text = lists.fileText(proof);
  const auto back = HistoryValueLists::ofFileText(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->first, proof);
  EXPECT_EQ(back->second, lists);
  EXPECT_EQ(lists.newestFirst(1), (std::vector<std::string>{"2024/03/01", "壊れ\r\n値"}));
  for (std::size_t at = 0; at < text.size(); at += 7) {
    std::string changed = text;
    changed[at] ^= 0x20;
    EXPECT_FALSE(HistoryValueLists::ofFileText(changed)) << "byte " << at;
  }
  EXPECT_FALSE(HistoryValueLists::ofFileText(text.substr(0, text.size() - 1)));
  EXPECT_FALSE(HistoryValueLists::ofFileText(text + "x"));
}

}  // namespace
}  // namespace store
