#include "store/simple_history_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "platform/file_lock.h"
#include "platform/file_replace.h"
#include "platform/files.h"
#include "platform/record_file.h"
#include "platform/record_parts.h"
#include "platform/value_file.h"
#include "store/derived_proof.h"
#include "store/file_errors.h"
#include "store/messages.h"
#include "store/paths.h"
#include "store/record_files.h"
#include "store_fixture.h"
#include "support/child_processes.h"
#include "support/derived_files.h"
#include "support/file_times.h"
#include "support/share_client.h"
#include "support/walk_faults.h"

namespace store {
namespace {

using testing::StoreTest;
namespace f = historyField;

class SimpleHistoryCacheTest : public StoreTest {
 protected:
  std::string historyPath() const { return dataFolder + "Ma保全履歴.dat"; }
  std::string cachePath() const { return dataFolder + "Ma簡易保全履歴.dat"; }

  // Every stored field k holds "v<k>", but for a few with their own content.
  static HistoryEntry entryFor(int n) {
    HistoryEntry e;
    for (int k = 2; k <= 89; ++k) e[k] = "v" + std::to_string(k);
    e[f::subject] = "件名" + std::to_string(n);
    e[f::machineNo] = "M" + std::to_string(n);
    e[f::occurrenceDate] = "2024/03/0" + std::to_string(n);
    e[f::workItem] = "故障修理";
    return e;
  }
  void appendRecord(const HistoryEntry& e, long long at = 0) {
    HistoryRecord r;
    packHistoryRecord(e, "作業コメント", r);
    platform::RecordFile file;
    file.open(historyPath(), HistoryRecord::kLength);
    file.write(at ? at : file.count() + 1, r.bytes());
  }
  // The cells of rows 1..count the cache file holds (all but columns 8 and 34, which only a
  // rebuild fills).
  std::vector<std::string> fileCellsOfRows(long long count) const {
    std::vector<std::string> cells;
    for (long long j = 1; j <= count; ++j)
      for (int c = 0; c <= SimpleHistoryCache::kLastColumn; ++c)
        if (c != 8 && c != 34) cells.emplace_back(state.simpleHistoryCache.bytes(j, c));
    return cells;
  }
  // The cache file holding bytes, with the proof a save for the history as it is would write.
  void writeFileAsSaved(const std::string& bytes) { testsupport::writeProvenHistoryCache(dataFolder, bytes); }
  // The cache file made current for the history as it is, the rows in memory forgotten, and the
  // cache ensured again: whether the file was read rather than rebuilt.
  bool cacheFileTakenAgain() {
    testsupport::setModifiedNs(cachePath(),
                               platform::fileStamp(historyPath()).modifiedNs + platform::kTickMarginNs);
    const platform::FileStamp before = platform::fileStamp(cachePath());
    state.simpleHistoryCache = {};
    state.simpleHistoryCacheProof = {};
    EXPECT_TRUE(ensureSimpleHistoryCache(cx));
    return platform::fileStamp(cachePath()) == before;
  }
  // The page being edited, which no walk may change.
  void editPage() {
    state.historyEntry[f::subject] = "編集中";
    state.workCommentText = "編集中のコメント";
    state.historyRecord.setText60(1, "編集中");
  }
  void expectPageUntouched() {
    EXPECT_EQ(state.historyEntry[f::subject], "編集中");
    EXPECT_EQ(state.workCommentText, "編集中のコメント");
    EXPECT_EQ(memberText(state.historyRecord.text60(1)), "編集中");
  }
};

TEST_F(SimpleHistoryCacheTest, CacheRowsAndTheFileLineOfARecord) {
  for (int n = 1; n <= 3; ++n) appendRecord(entryFor(n));
  editPage();
  rebuildSimpleHistoryCache(cx);
  expectPageUntouched();

  const auto& c = state.simpleHistoryCache;
  EXPECT_EQ(c.at(2, 0), " 2");
  EXPECT_EQ(c.at(2, 1), "2024/03/02") << "the key date without its trailing blanks";
  EXPECT_EQ(c.at(2, 6), "故障修理");
  EXPECT_EQ(c.at(2, 8), "v10") << "the plan kind is in the table";
  EXPECT_EQ(c.at(2, 14), "v17");
  EXPECT_EQ(c.at(2, 20), "v31");
  EXPECT_EQ(c.at(2, 30), "v56");
  EXPECT_EQ(c.at(2, 31), "v53");
  EXPECT_EQ(c.at(2, 33), "v67");
  EXPECT_EQ(c.at(2, 34), "v66");
  EXPECT_EQ(c.at(2, 35), "件名2");

  std::string expected = "\" 2\",\"2024/03/02\",\"v4\",\"v5\",\"v6\",\"v7\",\"故障修理\",\"v9\"";
  for (int k :
       {11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 22, 31, 32, 33, 34, 35, 36, 37, 38, 47, 48, 56, 53, 54, 67})
    expected += ",\"v" + std::to_string(k) + "\"";
  expected += ",\"件名2\"\r\n";
  const std::string file = readFile(cachePath());
  const auto second = file.find("\r\n") + 2;
  EXPECT_EQ(file.substr(second, file.find("\r\n", second) + 2 - second), platform::toCp932(expected));
  EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 3);
  EXPECT_EQ(rt.pointer, screen::MousePointer::Default);
}

// A rebuilt cell is its record member as cleanedBytes cuts it, wherever the NUL, the blanks and
// the bytes the file replaces lie in the member (a byte past the NUL counts for nothing, neither do
// the columns the file leaves out), and the line holds the written cells quoted, a double quote as
// the full-width one and a line break as it is. A row built again over a longer or a shorter one
// keeps none of its bytes.
TEST_F(SimpleHistoryCacheTest, RebuiltCellsAreTheCleanedMembersWhereverTheirBytesLie) {
  using namespace std::string_literals;
  const std::vector<std::string> members = {
      "",
      std::string(60, '\0'),
      "  ab  ",
      "ab\0cd"s,
      "\0ab"s,
      "ab  \0 \"x\r"s,
      "\"q\"",
      "a\rb\nc",
      std::string(28, 'x'),
      std::string(60, 's'),
      std::string(27, ' ') + "z",
      std::string(59, ' ') + "e",
      std::string(40, ' ') + "\"",
      "y",
      std::string(12, ' ') + "mid" + std::string(10, ' ') + "\0"s,
      std::string(27, 'w') + "\0"s,
      std::string(16, 'n') + "\0tail"s,
      "\x82\xa0\xff\x80 \t",
      " \t\x81\x40 ",
  };
  constexpr int kText28Column = 2, kSubjectColumn = 35;  // text28(4) and the subject
  constexpr int kLeftOut[] = {8, 34};                    // text28(10) and text28(66)
  const auto member = [](const std::string& bytes, std::size_t width) {
    return (bytes + std::string(width, ' ')).substr(0, width);
  };
  const auto n = static_cast<long long>(members.size());
  for (long long shift : {0, 5}) {
    std::string file;
    std::vector<std::string> records;
    for (long long j = 1; j <= n; ++j) {
      const auto at = [&](long long k) { return members[static_cast<std::size_t>((j + shift + k) % n)]; };
      std::string record(HistoryRecord::kLength, ' ');
      record.replace(HistoryRecord::text28Offset(4), 28, member(at(0), 28));
      record.replace(HistoryRecord::text60Offset(1), 60, member(at(1), 60));
      record.replace(HistoryRecord::text28Offset(10), 28, member(at(2), 28));
      record.replace(HistoryRecord::text28Offset(66), 28, member(at(3), 28));
      records.push_back(record);
    }
    writeFile(historyPath(), "");
    platform::RecordFile history;
    history.open(historyPath(), HistoryRecord::kLength);
    for (const std::string& record : records) history.append(record);
    history.close();
    EXPECT_TRUE(rebuildSimpleHistoryCache(cx));

    std::string expected;
    for (long long j = 1; j <= n; ++j) {
      const std::string_view record = records[static_cast<std::size_t>(j - 1)];
      SimpleHistoryCache::CellBytes cells{};
      const std::string number = " " + std::to_string(j);
      cells[0] = number;
      cells[kText28Column] = cleanedBytes(record.substr(HistoryRecord::text28Offset(4), 28));
      cells[kSubjectColumn] = cleanedBytes(record.substr(HistoryRecord::text60Offset(1), 60));
      cells[kLeftOut[0]] = cleanedBytes(record.substr(HistoryRecord::text28Offset(10), 28));
      cells[kLeftOut[1]] = cleanedBytes(record.substr(HistoryRecord::text28Offset(66), 28));
      for (int c = 0; c <= SimpleHistoryCache::kLastColumn; ++c)
        EXPECT_EQ(state.simpleHistoryCache.bytes(j, c), cells[c]) << "row " << j << " column " << c;
      for (int c = 0; c <= SimpleHistoryCache::kLastColumn; ++c) {
        if (c == kLeftOut[0] || c == kLeftOut[1]) continue;
        if (c != 0) expected += ',';
        expected += '"';
        for (const char b : cells[c])
          expected += b == '"' ? std::string_view("\xFA\x57") : std::string_view(&b, 1);
        expected += '"';
      }
      expected += "\r\n";
    }
    EXPECT_EQ(readFile(cachePath()), expected) << "shift " << shift;
  }
}

TEST_F(SimpleHistoryCacheTest, AnEmptyHistoryGivesAnEmptyFileAndLeavesBothTables) {
  state.simpleHistoryCache.set(1, 35, "前の件名");
  state.historyIndex.at(1, 3) = "前の機番";
  writeFile(historyPath(), "");
  writeFile(cachePath(), "old");
  rebuildSimpleHistoryCache(cx);
  loadHistoryIndex(cx);
  EXPECT_EQ(readFile(cachePath()), "");
  EXPECT_EQ(state.simpleHistoryCache.at(1, 35), "前の件名");
  EXPECT_EQ(state.historyIndex.at(1, 3), "前の機番");
}

// A cell set is written quoted, its double quote as the full-width one and its line break kept.
TEST_F(SimpleHistoryCacheTest, CellsChangeOneByOneAndAreWrittenQuoted) {
  appendRecord(entryFor(1));
  rebuildSimpleHistoryCache(cx);
  auto& c = state.simpleHistoryCache;
  c.set(1, 3, "長い長い工程名に変えた");
  c.set(1, 2, "");
  c.set(1, 35, "引用\"符と\r改行");
  EXPECT_EQ(c.at(1, 1), "2024/03/01");
  EXPECT_EQ(c.at(1, 2), "");
  EXPECT_EQ(c.at(1, 3), "長い長い工程名に変えた");
  EXPECT_EQ(c.at(1, 4), "v6");
  EXPECT_EQ(c.at(1, 35), "引用\"符と\r改行");
  EXPECT_EQ(c.at(7, 1), "") << "a row never written";

  saveSimpleHistoryCache(cx);
  const std::string line = platform::toCp932(",\"引用＂符と\r改行\"\r\n");
  const std::string file = readFile(cachePath());
  EXPECT_EQ(file.substr(file.size() - line.size()), line);
}

// A cell holding a CR or an LF, wherever it lies, is written as it is: the cache file read back
// gives the rows the rebuild made, line breaks and all, and no rebuild.
TEST_F(SimpleHistoryCacheTest, ACellHoldingALineBreakReadsBackFromTheFileAsTheRebuildMadeIt) {
  using namespace std::string_literals;
  // Record k's member at that offset holds the bytes, as stored: no screen would put them there.
  const struct {
    std::size_t offset;
    std::string bytes;
  } broken[] = {
      {HistoryRecord::text60Offset(1), "\r\n 2\r\n"}, {HistoryRecord::text60Offset(1), "前\r\n"},
      {HistoryRecord::text28Offset(4), "\n後"},       {HistoryRecord::text28Offset(8), "中\r\n間"},
      {HistoryRecord::text28Offset(31), "\r"},        {HistoryRecord::text28Offset(78), "a\n\nb\0c"s},
  };
  for (int n = 1; n <= static_cast<int>(std::size(broken)); ++n) appendRecord(entryFor(n));
  {
    platform::RecordFile file;
    file.open(historyPath(), HistoryRecord::kLength);
    std::string record;
    for (long long j = 1; j <= static_cast<long long>(std::size(broken)); ++j) {
      const auto& b = broken[j - 1];
      file.read(j, record);
      const std::string bytes = platform::toCp932(b.bytes);
      record.replace(b.offset, bytes.size(), bytes);
      file.write(j, record);
    }
  }
  testsupport::ageFile(historyPath());
  ASSERT_TRUE(rebuildSimpleHistoryCache(cx));
  const auto count = static_cast<long long>(std::size(broken));
  const std::vector<std::string> rebuilt = fileCellsOfRows(count);
  EXPECT_EQ(state.simpleHistoryCache.at(1, 35), "\r\n 2\r\n");
  EXPECT_EQ(state.simpleHistoryCache.at(2, 35), "前\r\n2");
  EXPECT_EQ(state.simpleHistoryCache.at(3, 2), "\n後");
  EXPECT_EQ(state.simpleHistoryCache.at(4, 6), "中\r\n間理");
  EXPECT_EQ(state.simpleHistoryCache.at(5, 20), "\r31");
  EXPECT_EQ(state.simpleHistoryCache.at(6, 33), "a\n\nb");
  struct OnePartAfterwards {
    ~OnePartAfterwards() { testsupport::setRecordsPerPart(0); }
  } onePartAfterwards;
  for (long long recordsPerPart : {0, 1, 2}) {
    SCOPED_TRACE(std::to_string(recordsPerPart) + " records a part");
    testsupport::setRecordsPerPart(recordsPerPart);
    EXPECT_TRUE(cacheFileTakenAgain()) << "read, not rebuilt";
    EXPECT_EQ(fileCellsOfRows(count), rebuilt);
  }
}

TEST_F(SimpleHistoryCacheTest, HistoryIndexColumnsAndTheFileClosedAfterwards) {
  for (int n = 1; n <= 2; ++n) appendRecord(entryFor(n));
  editPage();
  loadHistoryIndex(cx);
  expectPageUntouched();
  const std::string expected[] = {"", "2024/03/02", "件名2", "M2", "v4", "v5", "v6", "v7", "故障修理", " 2"};
  for (int c = 1; c <= 9; ++c) EXPECT_EQ(state.historyIndex.at(2, c), expected[c]) << c;
  EXPECT_FALSE(state.files.isOpen(slot::history));
}

// A reorder takes rows only from distinct rows the cache holds: any other list changes nothing,
// since a row taken twice would stand for a record the file holds once.
// The screens that read the cache's rows walk the history only when it changed since the rows in
// memory were built from it, or the cache file is gone or older.
TEST_F(SimpleHistoryCacheTest, EnsureWalksOnlyWhenTheHistoryChangedSinceTheRowsWereBuilt) {
  for (int n = 1; n <= 2; ++n) appendRecord(entryFor(n));
  testsupport::ageFile(historyPath());  // its stamp then tells a later change
  ASSERT_TRUE(ensureSimpleHistoryCache(cx)) << "no rows built in this run yet";
  EXPECT_EQ(state.simpleHistoryCache.at(2, 35), "件名2");
  const platform::FileStamp written = platform::fileStamp(cachePath());
  auto mark = [&] { state.simpleHistoryCache.setBytes(1, 35, "walk-free"); };

  mark();
  ASSERT_TRUE(ensureSimpleHistoryCache(cx));
  EXPECT_EQ(state.simpleHistoryCache.at(1, 35), "walk-free");
  EXPECT_EQ(platform::fileStamp(cachePath()), written);

  const struct {
    const char* what;
    std::function<void()> change;
  } changes[] = {
      {"another PC corrected record 1 in place", [&] { appendRecord(entryFor(5), 1); }},
      {"another PC added a record", [&] { appendRecord(entryFor(6)); }},
      {"the cache file is gone", [&] { std::filesystem::remove(cachePath()); }},
  };
  for (const auto& c : changes) {
    c.change();
    mark();
    ASSERT_TRUE(ensureSimpleHistoryCache(cx)) << c.what;
    EXPECT_EQ(state.simpleHistoryCache.at(1, 35), "件名5") << c.what;
    EXPECT_TRUE(platform::fileExists(cachePath())) << c.what;
  }
  EXPECT_EQ(state.historyCount, 3);
}

// A record corrected in place by this program within the tick of the history's last change keeps
// the file's size, and a clock that keeps seconds leaves its time: the stamp proves nothing then,
// but the writer took the proof off and put back one that names the record, so the next reader
// reads that record. Also when the file server's clock is behind this PC's: the tick is measured
// by the server's clock.
TEST_F(SimpleHistoryCacheTest, ACorrectionWithinTheTickOfTheLastChangeIsSeen) {
  testsupport::NoChangeTimes share;  // a time put back leaves the stamp as it was
  struct ClockBack {
    ~ClockBack() { platform::testing::shiftFileSystemClock(0); }
  } clockBack;
  for (const int behind : {0, 5}) {
    SCOPED_TRACE(behind ? "the server's clock 5 s behind" : "one clock");
    std::filesystem::remove(historyPath());
    std::filesystem::remove(cachePath());
    state.simpleHistoryCacheProof = {};
    platform::testing::shiftFileSystemClock(-static_cast<std::int64_t>(behind) * 1'000'000'000);
    for (int n = 1; n <= 2; ++n) appendRecord(entryFor(n));
    if (behind) testsupport::ageFile(historyPath(), behind);  // the time the server gave the write
    ASSERT_TRUE(ensureSimpleHistoryCache(cx));
    ASSERT_EQ(state.simpleHistoryCache.at(1, 35), "件名1");
    const platform::FileStamp before = platform::fileStamp(historyPath());
    openHistoryFileQuietly(cx);
    std::string shown;
    state.files.at(slot::history).read(1, shown);
    packHistoryRecord(entryFor(5), "作業コメント", state.historyRecord);
    ASSERT_EQ(correctHistoryRecord(state, 1, shown), Correction::Written);
    state.files.close(slot::history);
    testsupport::setModifiedNs(historyPath(), before.modifiedNs);
    ASSERT_EQ(platform::fileStamp(historyPath()), before);
    ASSERT_TRUE(ensureSimpleHistoryCache(cx));
    EXPECT_EQ(state.simpleHistoryCache.at(1, 35), "件名5");
  }
}

// At the start of a run the rows are read from the cache file when it holds those of the history
// as it is now, as a rebuild would give them but for the two columns the file leaves out; any
// doubt walks the history instead.
// A cache file longer than the parts it is read in: lines cut by a part's end, line breaks in
// cells among them, read back as the rebuild made them.
TEST_F(SimpleHistoryCacheTest, ACacheFileOfManyPartsReadsBackAsTheRebuildMadeIt) {
  constexpr long long kRecords = 4000;
  {
    HistoryRecord r;
    std::string bytes;
    for (int n = 1; n <= kRecords; ++n) {
      HistoryEntry e = entryFor(n);
      // A line break moving through the subject, so that parts end before, inside and after one.
      e[f::subject] = std::string(static_cast<std::size_t>(n % 9), 'x') + "\r\n" + std::to_string(n);
      packHistoryRecord(e, "", r);
      bytes += r.bytes();
    }
    writeFile(historyPath(), bytes);
  }
  testsupport::ageFile(historyPath());
  ASSERT_TRUE(rebuildSimpleHistoryCache(cx));
  ASSERT_GT(platform::fileSize(cachePath()), 3 * (256 << 10)) << "several parts";
  EXPECT_EQ(state.simpleHistoryCache.at(4000, 35), "xxxx\r\n4000");
  const std::vector<std::string> rebuilt = fileCellsOfRows(kRecords);
  EXPECT_TRUE(cacheFileTakenAgain()) << "read, not rebuilt";
  EXPECT_TRUE(fileCellsOfRows(kRecords) == rebuilt) << "the rows read differ from the rebuild's";
  // Read as the bytes come on a share, in pieces that cut lines, cells and line breaks anywhere.
  for (std::size_t piece : {13u, 997u, 4096u}) {
    SCOPED_TRACE(piece);
    const testsupport::ReadInPieces pieces(piece);
    EXPECT_TRUE(cacheFileTakenAgain()) << "read, not rebuilt";
    EXPECT_TRUE(fileCellsOfRows(kRecords) == rebuilt) << "the rows read differ from the rebuild's";
  }
}

TEST_F(SimpleHistoryCacheTest, ANewRunReadsTheCacheFileOnlyWhenItIsCurrent) {
  // The cache file of another history: the same records in another order (before a sort register,
  // a backup put back).
  for (const int n : {2, 3, 1}) {
    HistoryEntry e = entryFor(n);
    if (n == 2) e[f::subject] = "";
    appendRecord(e);
  }
  ASSERT_TRUE(rebuildSimpleHistoryCache(cx));
  const std::string otherHistorys = readFile(cachePath());
  std::filesystem::remove(historyPath());
  for (int n = 1; n <= 3; ++n) {
    HistoryEntry e = entryFor(n);
    if (n == 2) e[f::subject] = "";
    appendRecord(e);
  }
  testsupport::ageFile(historyPath());
  ASSERT_TRUE(rebuildSimpleHistoryCache(cx));
  const SimpleHistoryCache built = state.simpleHistoryCache;
  const std::string file = readFile(cachePath());
  const std::string lastLine = file.substr(file.rfind("\r\n", file.size() - 3) + 2);
  const std::int64_t history = platform::fileStamp(historyPath()).modifiedNs;
  const struct {
    const char* what;
    std::string bytes;
    std::int64_t writtenAfter;  // the cache file's time after the history's
    bool read;
  } cases[] = {
      {"a current file", file, platform::kTickMarginNs, true},
      // Its time proves nothing either way: its proof names its bytes and the history's.
      {"written within a tick of the history's last change", file, platform::kTickMarginNs - 1, true},
      {"written before the history's last change", file, -platform::kTickMarginNs, true},
      {"a line short", file.substr(0, file.size() - lastLine.size()), platform::kTickMarginNs, false},
      {"a line more", file + lastLine, platform::kTickMarginNs, false},
      {"a line of another form", file.substr(0, file.size() - 2) + ",\"\"\r\n", platform::kTickMarginNs,
       false},
      {"a double quote the file replaced",
       platform::toCp932(platform::fromCp932(file).replace(platform::fromCp932(file).find("件名3"), 0, "＂")),
       platform::kTickMarginNs, false},
      {"made from another history, its time after the history's", otherHistorys, platform::kTickMarginNs,
       false},
      {"a row changed",
       platform::toCp932(
           platform::fromCp932(file).replace(platform::fromCp932(file).find("件名3"), 7, "ファイル")),
       platform::kTickMarginNs, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile(cachePath(), c.bytes);
    testsupport::setModifiedNs(cachePath(), history + c.writtenAfter);
    const platform::FileStamp cacheBefore = platform::fileStamp(cachePath());
    state.simpleHistoryCache = {};
    state.simpleHistoryCacheProof = {};
    takeWholeReadNotes();
    ASSERT_TRUE(ensureSimpleHistoryCache(cx));
    EXPECT_EQ(state.historyCount, 3);
    EXPECT_EQ(platform::fileStamp(cachePath()) == cacheBefore, c.read) << "read, not rebuilt";
    // A rebuild tells why the file was not taken.
    const std::vector<std::string> notes = takeWholeReadNotes();
    ASSERT_EQ(notes.size(), c.read ? 0u : 1u);
    if (!c.read) {
      EXPECT_NE(notes[0].find("the cache file is not the one its proof names"), std::string::npos)
          << notes[0];
    }
    for (long long j = 1; j <= 3; ++j)
      for (int col = 0; col <= SimpleHistoryCache::kLastColumn; ++col)
        if (col != 8 && col != 34) {
          EXPECT_EQ(state.simpleHistoryCache.bytes(j, col), built.bytes(j, col)) << j << "," << col;
        }
    // Rows read stand for the history as it is now: no walk until it changes.
    state.simpleHistoryCache.setBytes(1, 35, "walk-free");
    ASSERT_TRUE(ensureSimpleHistoryCache(cx));
    EXPECT_EQ(state.simpleHistoryCache.at(1, 35), "walk-free");
  }
}

// A cache file that is not one whole line, in order, for each record counted is not taken: the
// rows are rebuilt (in one part or several), and the file with them. So is one a crash left torn,
// since its save does not wait for the disk.
TEST_F(SimpleHistoryCacheTest, ACacheFileIsTakenWholeOrNotAtAll) {
  constexpr long long kRecords = 9;
  for (int n = 1; n <= kRecords; ++n) appendRecord(entryFor(n));
  testsupport::ageFile(historyPath());
  ASSERT_TRUE(rebuildSimpleHistoryCache(cx));
  const auto cellsOfRows = [&] {
    std::vector<std::string> cells;
    for (long long j = 1; j <= kRecords; ++j)
      for (int c = 0; c <= SimpleHistoryCache::kLastColumn; ++c)
        cells.emplace_back(state.simpleHistoryCache.bytes(j, c));
    return cells;
  };
  const std::vector<std::string> rebuilt = cellsOfRows();
  const std::string file = readFile(cachePath());

  // Columns 8 and 34, which only a rebuild fills, tell a reading from a rebuild (a row the file
  // holds otherwise than its record makes is no reading).
  const std::string& marked = file;
  std::vector<std::string> read = rebuilt;
  for (long long j = 1; j <= kRecords; ++j) {
    const auto row = static_cast<std::size_t>(j - 1) * (SimpleHistoryCache::kLastColumn + 1);
    read[row + 8] = read[row + 34] = "";
  }
  ASSERT_NE(read, rebuilt);
  std::vector<std::string> lines;  // of the marked file, each with its CR LF
  for (std::size_t at = 0; at < marked.size();) {
    const std::size_t next = marked.find("\r\n", at) + 2;
    lines.push_back(marked.substr(at, next - at));
    at = next;
  }
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kRecords));
  const auto joined = [](const std::vector<std::string>& l) {
    std::string bytes;
    for (const std::string& line : l) bytes += line;
    return bytes;
  };
  const auto without = [&](std::size_t k) {
    std::vector<std::string> l = lines;
    l.erase(l.begin() + static_cast<std::ptrdiff_t>(k));
    return joined(l);
  };
  const auto withNumber = [&](std::size_t k, const std::string& number) {
    return "\"" + number + lines[k].substr(lines[k].find('"', 1));
  };
  // Line 5's subject holds a line break and, after it, what looks like line 6: a part cut there
  // would start on a line of the right number.
  std::vector<std::string> brokenCell = lines, oneMore = lines, wrongNumber = lines, reordered = lines;
  brokenCell[4] =
      lines[4].substr(0, lines[4].size() - 3) + "\r\n" + lines[5].substr(0, lines[5].size() - 2) + "\r\n";
  oneMore.push_back(withNumber(8, " 10"));
  wrongNumber[8] = withNumber(8, " 8");
  std::rotate(reordered.begin(), reordered.begin() + 5, reordered.end());

  struct Case {
    std::string what;
    std::string bytes;
    bool taken;
  };
  std::vector<Case> cases = {
      {"a whole file", marked, true},
      {"a cell holding a line break", joined(brokenCell), false},
      {"a line missing in the first part", without(1), false},
      {"a line missing in a later part", without(7), false},
      {"a line more at the end", joined(oneMore), false},
      {"a wrong row number in the last part", joined(wrongNumber), false},
      {"the lines of the last rows first", joined(reordered), false},
      {"a file a crash left empty", "", false},
      {"a file a crash cut short within a line", marked.substr(0, marked.size() / 2), false},
      {"a file whose last blocks a crash left zeros",
       marked.substr(0, marked.size() / 3) + std::string(marked.size() - marked.size() / 3, '\0'), false},
  };
  // Wherever the parts are cut, one of them ends with the line twice.
  for (std::size_t k = 0; k < lines.size(); ++k) {
    std::vector<std::string> twice = lines;
    twice.insert(twice.begin() + static_cast<std::ptrdiff_t>(k), lines[k]);
    cases.push_back({"line " + std::to_string(k + 1) + " twice", joined(twice), false});
  }

  struct OnePartAfterwards {
    ~OnePartAfterwards() { testsupport::setRecordsPerPart(0); }
  } onePartAfterwards;
  for (const Case& c : cases)
    for (long long recordsPerPart : {0, 1, 2, 3}) {
      SCOPED_TRACE(c.what + ", " + std::to_string(recordsPerPart) + " records a part");
      testsupport::setRecordsPerPart(recordsPerPart);
      // The file read in pieces that cut it anywhere, as on a share: 1, 7 and 64 bytes, and whole.
      const testsupport::ReadInPieces pieces(recordsPerPart == 0   ? 0
                                             : recordsPerPart == 1 ? 1
                                             : recordsPerPart == 2 ? 7
                                                                   : 64);
      if (recordsPerPart == 1 && platform::usableProcessors() > 1) {
        ASSERT_GT(platform::partsFor(kRecords), 1);
      }
      writeFile(cachePath(), c.bytes);
      EXPECT_EQ(cacheFileTakenAgain(), c.taken);
      EXPECT_EQ(cellsOfRows(), c.taken ? read : rebuilt);
      EXPECT_EQ(readFile(cachePath()), c.taken ? c.bytes : file);
    }
}

// Rows read from the file keep their cells in storage of the table's, shared with its copies: a
// cell set changes that cell alone, and a copy keeps its cells while the table is read again.
TEST_F(SimpleHistoryCacheTest, RowsReadFromTheFileChangeCellByCellAndCopiesKeepTheirCells) {
  for (int n = 1; n <= 4; ++n) appendRecord(entryFor(n));
  testsupport::ageFile(historyPath());
  ASSERT_TRUE(rebuildSimpleHistoryCache(cx));
  const std::string file = readFile(cachePath());
  std::string text = platform::fromCp932(file);
  for (auto at = text.find("件名"); at != std::string::npos; at = text.find("件名", at))
    text.replace(at, std::string("件名").size(), "ファイル");
  const std::string marked = platform::toCp932(text);
  const std::int64_t history = platform::fileStamp(historyPath()).modifiedNs;
  struct OnePartAfterwards {
    ~OnePartAfterwards() { testsupport::setRecordsPerPart(0); }
  } onePartAfterwards;
  testsupport::setRecordsPerPart(1);
  const auto read = [&](const std::string& bytes) {
    writeFileAsSaved(bytes);
    testsupport::setModifiedNs(cachePath(), history + platform::kTickMarginNs);
    const platform::FileStamp before = platform::fileStamp(cachePath());
    state.simpleHistoryCacheProof = {};
    ASSERT_TRUE(ensureSimpleHistoryCache(cx));
    ASSERT_EQ(platform::fileStamp(cachePath()), before) << "read, not rebuilt";
  };

  read(file);
  const SimpleHistoryCache copy = state.simpleHistoryCache;
  state.simpleHistoryCache.setBytes(2, 3, platform::toCp932("長い長い工程名に変えた"));
  EXPECT_EQ(state.simpleHistoryCache.at(2, 3), "長い長い工程名に変えた");
  for (const auto& [col, value] : {std::pair{0, " 2"}, {2, "v4"}, {4, "v6"}, {35, "件名2"}})
    EXPECT_EQ(state.simpleHistoryCache.at(2, col), value) << col;
  EXPECT_EQ(state.simpleHistoryCache.at(3, 3), "v5");
  EXPECT_EQ(copy.at(2, 3), "v5");

  // The history as the marked file stands for it (a file is read only for its own history), its
  // time put back.
  for (int n = 1; n <= 4; ++n) {
    HistoryEntry e = entryFor(n);
    e[f::subject] = "ファイル" + std::to_string(n);
    appendRecord(e, n);
  }
  testsupport::setModifiedNs(historyPath(), history);
  for (int again = 1; again <= 2; ++again) {
    read(marked);
    for (long long j = 1; j <= 4; ++j) {
      EXPECT_EQ(state.simpleHistoryCache.at(j, 35), "ファイル" + std::to_string(j)) << j;
      EXPECT_EQ(copy.at(j, 35), "件名" + std::to_string(j)) << j;
      EXPECT_EQ(copy.at(j, 3), "v5") << j;
    }
  }

  // A proven file whose reading stops at line 3, and a rebuild (in one part) with a read that
  // fails, whichever it is (the proof's, the cache file's, the history's): rows 3 and 4 still hold
  // their cells where the reading before left them, and every row reads as the history holds it.
  testsupport::setRecordsPerPart(0);
  bool refused = false;
  for (int nth = 1; nth <= 16; ++nth) {
    SCOPED_TRACE(nth);
    writeFileAsSaved(marked.substr(0, marked.find(" 3\"")) + "\r\n");
    testsupport::setModifiedNs(cachePath(), history + platform::kTickMarginNs);
    state.simpleHistoryCacheProof = {};
    platform::testing::failNth(platform::testing::FaultOp::Read, nth, EIO);
    refused = !ensureSimpleHistoryCache(cx) || refused;
    platform::testing::clearFaults();
    for (long long j = 1; j <= 4; ++j)
      EXPECT_EQ(state.simpleHistoryCache.at(j, 35), "ファイル" + std::to_string(j)) << j;
  }
  EXPECT_TRUE(refused) << "no read the rebuild needed failed";
}

// Another run's first reader takes the saved cache file reading its proof once, beside the
// history and the cache file; each in one read, its end known from its size.
TEST_F(SimpleHistoryCacheTest, AReaderTakesTheCacheFileReadingTheProofOnce) {
  for (int n = 1; n <= 3; ++n) appendRecord(entryFor(n));
  testsupport::ageFile(historyPath());
  ASSERT_TRUE(rebuildSimpleHistoryCache(cx));
  OtherRun fresh(state);
  long reads = 0;
  EXPECT_EQ(testsupport::opensBy([&] {
              reads = testsupport::readsBy([&] { EXPECT_TRUE(ensureSimpleHistoryCache(fresh.cx)); });
            }),
            3)
      << "the history, the proof, the cache file";
  EXPECT_EQ(reads, 2) << "the proof and the cache file, one read each";
  EXPECT_EQ(fresh.state.simpleHistoryCache.at(2, 35), "件名2");
}

// Another PC holding the update lock past the wait leaves a reader of the cache its rows, made in
// memory and not saved, and nothing thrown: only a step the user started is told to wait. The
// reader waits once in the user event for the lock it does not get.
TEST_F(SimpleHistoryCacheTest, ALockHeldElsewhereLeavesAReaderItsRowsUnsaved) {
  for (int n = 1; n <= 3; ++n) appendRecord(entryFor(n));
  testsupport::ageFile(historyPath());
  const testsupport::UpdateLockWait wait(200);
  int waits = 0;
  {
    const testsupport::UpdateLockHeldElsewhere otherPc(updateLockPath(state));
    beginUserEvent(state);
    const platform::LockWaitNotice counted([&](bool waiting) { waits += waiting ? 1 : 0; });
    EXPECT_NO_THROW(ensureSimpleHistoryCache(cx));
  }
  EXPECT_EQ(state.simpleHistoryCache.at(2, 35), "件名2");
  EXPECT_FALSE(platform::fileExists(cachePath())) << "nothing saved without the lock";
  EXPECT_EQ(waits, 1);
}

TEST(SimpleHistoryCacheReorder, TakesDistinctHeldRowsOrNothing) {
  struct Case {
    const char* what;
    std::vector<long long> from;
    std::vector<std::string> after;  // column 35 of rows 1..4
  } cases[] = {
      {"a sort", {3, 1, 2}, {"c", "a", "b", ""}},      {"a row left out", {3, 1}, {"c", "a", "", ""}},
      {"a row twice", {1, 1, 2}, {"a", "b", "c", ""}}, {"a row not held", {1, 2, 5}, {"a", "b", "c", ""}},
      {"row 0", {0, 1}, {"a", "b", "c", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SimpleHistoryCache cache;
    cache.set(1, 35, "a");
    cache.set(2, 35, "b");
    cache.set(3, 35, "c");
    cache.reorder(c.from);
    for (long long j = 1; j <= 4; ++j) EXPECT_EQ(cache.at(j, 35), c.after[j - 1]) << j;
    EXPECT_EQ(cache.filled(3), c.after[2] != "");
  }
}

TEST_F(SimpleHistoryCacheTest, AFullHistoryFileIsCoveredUpToItsLastRecord) {
  writeFile(historyPath(), "");
  std::filesystem::resize_file(historyPath(), HistoryRecord::kLength * 50009ULL);  // sparse
  appendRecord(entryFor(1), 50001);
  appendRecord(entryFor(9), 50009);
  loadHistoryIndex(cx);  // a walk: no capacity notice of its own
  EXPECT_EQ(state.historyIndex.at(50001, 3), "M1");
  EXPECT_EQ(state.historyIndex.at(50009, 3), "M9");
  EXPECT_EQ(state.historyIndex.at(50009, 9), " 50009");
}

// Walked in several parts, the cache rows, the history index and the file are those of one walk,
// a line with a double quote or a line end among its cells included; a read that fails in the
// middle of the walk, or a writing that fails, leaves the cache file as it was and the rows
// marked unbuilt.
TEST_F(SimpleHistoryCacheTest, AWalkInPartsGivesTheRowsAndTheFileOfOneWalk) {
  for (int n = 1; n <= 9; ++n) {
    HistoryEntry e = entryFor(n);
    if (n == 4) e[f::subject] = "引用\"符と\r改行";
    if (n == 6) e = HistoryEntry{};
    appendRecord(e);
  }
  struct Walked {
    std::string file;
    std::vector<std::string> cells, index, loaded;
  };
  const auto walk = [&](long long recordsPerPart) {
    testsupport::setRecordsPerPart(recordsPerPart);
    state.simpleHistoryCache = {};
    state.historyIndex = {};
    EXPECT_TRUE(rebuildSimpleHistoryCache(cx, true));
    Walked w{readFile(cachePath()), {}, {}, {}};
    for (long long j = 0; j <= 10; ++j) {
      for (int c = 0; c <= SimpleHistoryCache::kLastColumn; ++c)
        w.cells.emplace_back(state.simpleHistoryCache.bytes(j, c));
      for (int c = 0; c <= 9; ++c) w.index.push_back(state.historyIndex.at(j, c));
    }
    state.historyIndex = {};
    loadHistoryIndex(cx);
    testsupport::setRecordsPerPart(0);
    for (long long j = 0; j <= 10; ++j)
      for (int c = 0; c <= 9; ++c) w.loaded.push_back(state.historyIndex.at(j, c));
    return w;
  };
  const Walked one = walk(0);
  ASSERT_EQ(std::count(one.file.begin(), one.file.end(), '\n'), 9);
  for (long long perPart : {1, 2, 4}) {
    const Walked parts = walk(perPart);
    EXPECT_EQ(parts.file, one.file) << perPart << " records a part";
    EXPECT_EQ(parts.cells, one.cells) << perPart << " records a part";
    EXPECT_EQ(parts.index, one.index) << perPart << " records a part";
    EXPECT_EQ(parts.loaded, one.index) << perPart << " records a part";
  }

  appendRecord(entryFor(7));
  state.simpleHistoryCache = {};
  // A read that fails in the first part or in the last, or a writer that fails at a later block.
  using WalkFaults = testsupport::WalkFaults;
  for (const WalkFaults& faults :
       {WalkFaults{}, WalkFaults{WalkFaults::kLastPart}, WalkFaults{0, 1, ENOSPC}}) {
    testsupport::setRecordsPerPart(2);
    if (faults.consumerFailsAt < 0) platform::testing::failNth(platform::testing::FaultOp::Read, 1, EIO);
    testsupport::planWalkFaults(faults);
    EXPECT_FALSE(rebuildSimpleHistoryCache(cx));
    platform::testing::clearFaults();
    testsupport::resetWalkFaults();
    testsupport::setRecordsPerPart(0);
    EXPECT_EQ(readFile(cachePath()), one.file);
    EXPECT_FALSE(state.simpleHistoryCacheProof.known()) << "the next screen walks again";
  }
  // A writing that fails at any step leaves the file as it was too (its commit does not wait for
  // the disk, so there is no flush to fail).
  for (const auto op : {platform::testing::FaultOp::Write, platform::testing::FaultOp::Rename}) {
    testsupport::setRecordsPerPart(2);
    platform::testing::failNth(op, 1, EIO);
    EXPECT_FALSE(rebuildSimpleHistoryCache(cx)) << static_cast<int>(op);
    platform::testing::clearFaults();
    testsupport::setRecordsPerPart(0);
    EXPECT_EQ(readFile(cachePath()), one.file) << static_cast<int>(op);
    EXPECT_FALSE(state.simpleHistoryCacheProof.known()) << static_cast<int>(op);
  }
  EXPECT_TRUE(ensureSimpleHistoryCache(cx));
  EXPECT_EQ(state.simpleHistoryCache.at(10, 35), "件名7");
}

// A full disk at the cache file's write, a read error or a file gone at the history's walk: the
// caller is given the failure's kind to tell, the file stays as it was, and a write that failed
// still leaves every row built.
TEST_F(SimpleHistoryCacheTest, ARebuildThatFailsGivesItsKindAndAFailedWriteStillBuildsEveryRow) {
  // Enough records that the file's writes begin while the walk goes on.
  constexpr long long kRecords = 3000;
  std::string records;
  for (long long n = 1; n <= kRecords; ++n) {
    HistoryRecord r;
    packHistoryRecord(entryFor(static_cast<int>(n % 9) + 1), "作業コメント", r);
    records += r.bytes();
  }
  platform::writeWholeFile(historyPath(), records);
  ASSERT_TRUE(rebuildSimpleHistoryCache(cx));
  const std::string file = readFile(cachePath());
  ASSERT_GT(file.size(), 2 * platform::StagedFile::kWriteBytes);
  const std::vector<std::string> rows = fileCellsOfRows(kRecords);
  struct Case {
    const char* what;
    platform::testing::FaultOp op;
    int errnoValue;
    StepFailure kind;
    std::string subject;
    bool rowsWhole;
  };
  const Case cases[] = {
      {"a full disk", platform::testing::FaultOp::ShortWrite, ENOSPC, StepFailure::DiskFull, dataFolder, true},
      {"a read error", platform::testing::FaultOp::Read, EIO, StepFailure::ReadError, "Ma保全履歴.dat", false},
      {"a file gone", platform::testing::FaultOp::Read, ENOENT, StepFailure::FileMissing, historyPath(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    state.simpleHistoryCache = {};
    testsupport::setRecordsPerPart(500);  // the blocks after a failed write are still to be made
    platform::testing::failNth(c.op, 1, c.errnoValue);
    std::optional<StepRefusal> refused;
    RecordsRead read{-1, 0};
    EXPECT_FALSE(rebuildSimpleHistoryCache(cx, false, &read, &refused));
    platform::testing::clearFaults();
    testsupport::setRecordsPerPart(0);
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->kind, c.kind);
    EXPECT_EQ(refused->subject, c.subject);
    EXPECT_EQ(readFile(cachePath()), file);
    EXPECT_FALSE(state.simpleHistoryCacheProof.known()) << "the next screen walks again";
    if (c.rowsWhole) {
      EXPECT_TRUE(fileCellsOfRows(kRecords) == rows) << "a row left unbuilt";
      EXPECT_EQ(read.count, kRecords) << "every record was read";
    }
  }
}

}  // namespace
}  // namespace store
