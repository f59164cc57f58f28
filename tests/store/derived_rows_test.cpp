// What derived rows cost after a write of this program, on this PC or another: a lookup, a page
// save and a cache opening read the records written, never a whole record file, and give the rows
// a rebuild gives. The proof file's form, a damaged one never taken, and a history written past
// what a proof may name as pending.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/digest.h"
#include "platform/file_replace.h"
#include "platform/files.h"
#include "platform/record_file.h"
#include "store/derived_proof.h"
#include "store/history_record.h"
#include "store/ledger_index.h"
#include "store/ledger_record.h"
#include "store/record_files.h"
#include "store/records_read.h"
#include "store/simple_history_cache.h"
#include "store_fixture.h"
#include "support/file_times.h"
#include "support/share_client.h"

namespace store {
namespace {

using testing::StoreTest;

class DerivedRowsTest : public StoreTest {
 protected:
  std::string ledgerPath() const { return dataFolder + "Ma設備台帳.dat"; }
  std::string historyPath() const { return dataFolder + "Ma保全履歴.dat"; }

  static std::string ledgerBytes(const std::string& machineNo, const std::string& factory = "第一工場") {
    LedgerRecord r;
    r.setField(ledgerField::machineNo, machineNo);
    r.setField(ledgerField::factoryName, factory);
    return std::string(r.bytes());
  }
  static std::string historyBytes(long long n, const std::string& subject) {
    HistoryEntry e;
    e[historyField::machineNo] = "M" + std::to_string(n % 7);
    e[historyField::occurrenceDate] = "2024/03/01";
    e[historyField::factoryName] = "工場" + std::to_string(n % 3);
    e[historyField::subject] = subject;
    HistoryRecord r;
    packHistoryRecord(e, "", r);
    return std::string(r.bytes());
  }
  static std::string machineOf(long long j) { return "KM" + std::to_string(1000 + j); }
  void writeLedger(long long count, const std::string& factory = "第一工場") {
    std::string all;
    for (long long j = 1; j <= count; ++j) all += ledgerBytes(machineOf(j), factory);
    writeFile(ledgerPath(), all);
  }
  void writeHistory(long long count, const std::string& tag = "") {
    std::string all;
    for (long long j = 1; j <= count; ++j) all += historyBytes(j, "件名" + tag + std::to_string(j));
    writeFile(historyPath(), all);
  }
  using Run = OtherRun;

  // Record bytes the process read while step ran.
  static std::uint64_t recordBytesReadBy(const std::function<void()>& step) {
    const std::uint64_t before = platform::testing::recordBytesRead();
    step();
    return platform::testing::recordBytesRead() - before;
  }
  // A ledger correction through the program as a page registers it: the record checked against
  // the page, then its index row stored.
  static void correctMachine(Context& c, const std::string& path, long long n, const std::string& machineNo) {
    openLedgerFileQuietly(c);
    const std::string shown = recordAt(path, LedgerRecord::kLength, n);
    c.state.ledgerRecord.assign(ledgerBytes(machineNo, "訂正工場"));
    ASSERT_EQ(correctLedgerRecord(c.state, n, shown), Correction::Written);
    ASSERT_TRUE(storeLedgerIndexRow(c, n));
  }
  // The cache cells a rebuild of the history as it is now gives, for the columns the file keeps
  // (8 and 34 only a rebuild fills), beside those of rows.
  void expectRowsOfARebuild(const SimpleHistoryCache& rows, long long count) {
    // Made in a folder of its own: the files of this one stay as they are.
    Run rebuilt(state);
    rebuilt.state.dataFolder = root + "/rebuilt/";
    rebuilt.state.clientSettings[client::dataFolderPath] = rebuilt.state.dataFolder;
    std::filesystem::remove_all(rebuilt.state.dataFolder);
    std::filesystem::create_directories(rebuilt.state.dataFolder);
    std::filesystem::copy_file(historyPath(), rebuilt.state.dataFolder + "Ma保全履歴.dat");
    ASSERT_TRUE(rebuildSimpleHistoryCache(rebuilt.cx));
    ASSERT_EQ(rebuilt.state.historyCount, count);
    for (long long j = 1; j <= count; ++j)
      for (int c = 0; c <= SimpleHistoryCache::kLastColumn; ++c)
        if (c != 8 && c != 34) {
          ASSERT_EQ(rows.bytes(j, c), rebuilt.state.simpleHistoryCache.bytes(j, c))
              << "row " << j << ", column " << c;
        }
  }
};

constexpr std::uint64_t kLedgerRecordBytes = LedgerRecord::kLength;
constexpr std::uint64_t kHistoryRecordBytes = HistoryRecord::kLength;

// Right after a correction through the program, by another PC or by this one, and after another
// PC's append, the next lookup finds the machine by reading a record or two, never the whole
// ledger: the proof carried over the write tells that no other writer came.
TEST_F(DerivedRowsTest, ALookupAfterAWriteOfThisProgramReadsNoWholeLedger) {
  writeLedger(200);
  ASSERT_EQ(lookUp(cx, machineOf(7)), 7);  // the index built and saved
  const auto wholeLedger = static_cast<std::uint64_t>(platform::fileSize(ledgerPath()));
  struct Case {
    const char* what;
    std::function<void(Context& other)> write;
    std::string machineNo;
    long long found;
  };
  const Case cases[] = {
      {"another PC's correction", [&](Context& other) { correctMachine(other, ledgerPath(), 16, "KX-16"); },
       "KX-16", 16},
      {"this PC's own correction", [&](Context&) { correctMachine(cx, ledgerPath(), 17, "KX-17"); }, "KX-17",
       17},
      {"another PC's update of a record",
       [&](Context& other) {
         openLedgerFileQuietly(other);
         ASSERT_TRUE(updateLedgerRecord(other.state, 18, [](LedgerRecord& r) {
           r.setField(ledgerField::machineNo, "KX-18");
           return true;
         }));
         ASSERT_TRUE(storeLedgerIndexRow(other, 18));
       },
       "KX-18", 18},
      {"another PC's new page",
       [&](Context& other) {
         openLedgerFileQuietly(other);
         other.state.ledgerRecord.assign(ledgerBytes("KX-201"));
         const long long n = appendLedgerRecord(other.state);
         ASSERT_EQ(n, 201);
         ASSERT_TRUE(storeLedgerIndexRow(other, n));
       },
       "KX-201", 201},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Run other(state);
    c.write(other.cx);
    long long found = 0;
    const std::uint64_t read = recordBytesReadBy([&] { found = lookUp(cx, c.machineNo); });
    EXPECT_EQ(found, c.found);
    EXPECT_LE(read, 2 * kLedgerRecordBytes) << "of a ledger of " << wholeLedger << " bytes";
    EXPECT_EQ(lookUp(cx, machineOf(7)), 7);
  }
}

// No clock settles a proof: on a PC whose client stamps with a clock seconds ahead, each lookup
// still reads the proof file, and so follows another PC's correction that left the ledger's
// stamp as it was (the same size, its time within the tick, no change times kept), reading the
// record corrected from the server, not the page its client kept.
TEST_F(DerivedRowsTest, AClockAheadFollowsAnotherPcsSameTickCorrection) {
  struct ClockBack {
    ~ClockBack() { platform::testing::shiftFileSystemClock(0); }
  } clockBack;
  const testsupport::PlayedShare share(false, true);
  writeLedger(200);
  ASSERT_EQ(lookUp(cx, machineOf(7)), 7);  // the index built and saved just after the write
  platform::testing::shiftFileSystemClock(6'000'000'000);
  Run ahead(state);
  ASSERT_EQ(lookUp(ahead.cx, machineOf(8)), 8);
  EXPECT_EQ(testsupport::opensBy([&] { EXPECT_EQ(lookUp(ahead.cx, machineOf(9)), 9); }), 1)
      << "the proof file";
  {
    // The record alone, its index row left to the readers that follow the write.
    const testsupport::OtherMount mount;
    Run other(state);
    openLedgerFileQuietly(other.cx);
    const std::string shown = recordAt(ledgerPath(), LedgerRecord::kLength, 9);
    other.state.ledgerRecord.assign(ledgerBytes("KX-9"));
    ASSERT_EQ(correctLedgerRecord(other.state, 9, shown), Correction::Written);
  }
  const long statusesBefore = platform::testing::fileRequests().statuses;
  EXPECT_EQ(lookUp(ahead.cx, "KX-9"), 9);
  EXPECT_EQ(platform::testing::fileRequests().statuses - statusesBefore, 1)
      << "one stamp of the ledger serves the proof's check and the follow of the write";
  EXPECT_EQ(lookUp(ahead.cx, machineOf(9)), 0);
}

// Another run's first lookup loads the saved index: what it saw of the ledger and the proof to
// tell its rows stale serves the load, so the proof file is read once, beside the index file; each
// in one read, its end known from its size.
TEST_F(DerivedRowsTest, AFirstLookupLoadsTheIndexReadingTheProofOnce) {
  writeLedger(200);
  ASSERT_EQ(lookUp(cx, machineOf(7)), 7);  // the index built and saved
  Run fresh(state);
  long reads = 0;
  EXPECT_EQ(testsupport::opensBy(
                [&] { reads = testsupport::readsBy([&] { EXPECT_EQ(lookUp(fresh.cx, machineOf(9)), 9); }); }),
            3)
      << "the ledger, the proof, the index file";
  EXPECT_EQ(reads, 2) << "the proof and the index file, one read each";
}

// A page save (the index row stored after the ledger record's write) reads at most a few
// records, whether the record's indexed columns changed or not and whoever wrote before; and it
// leaves the last write for another PC's rows to follow, which then read no index file.
TEST_F(DerivedRowsTest, APageSaveReadsNoWholeLedger) {
  writeLedger(200);
  ASSERT_EQ(lookUp(cx, machineOf(7)), 7);
  Run watcher(state);
  ASSERT_EQ(lookUp(watcher.cx, machineOf(7)), 7);
  struct Case {
    const char* what;
    long long n;
    std::function<void(LedgerRecord&)> change;
  };
  const Case cases[] = {
      {"the machine number changed", 20,
       [](LedgerRecord& r) { r.setField(ledgerField::machineNo, "KS-20"); }},
      {"no indexed column changed", 21,
       [](LedgerRecord& r) { r.setField(ledgerField::equipmentMaker, "メーカーのみ"); }},
      {"another indexed column changed", 22,
       [](LedgerRecord& r) { r.setField(ledgerField::factoryName, "第三工場"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    openLedgerFileQuietly(cx);
    ASSERT_TRUE(updateLedgerRecord(state, c.n, [&](LedgerRecord& r) {
      c.change(r);
      return true;
    }));
    bool stored = false;
    std::uint64_t read = 0;
    EXPECT_EQ(testsupport::opensBy(
                  [&] { read = recordBytesReadBy([&] { stored = storeLedgerIndexRow(cx, c.n); }); }),
              1)
        << "the proof file, never the index file";
    EXPECT_TRUE(stored);
    EXPECT_LE(read, 3 * kLedgerRecordBytes);
    EXPECT_EQ(testsupport::opensBy([&] { EXPECT_EQ(lookUp(watcher.cx, machineOf(5)), 5); }), 1)
        << "the proof file alone";
  }
  // Another PC's save after this PC's, and this PC's after another's.
  Run other(state);
  std::uint64_t read = recordBytesReadBy([&] { correctMachine(other.cx, ledgerPath(), 30, "KS-30"); });
  EXPECT_LE(read, 5 * kLedgerRecordBytes) << "another PC's write and save";
  read = recordBytesReadBy([&] { correctMachine(cx, ledgerPath(), 31, "KS-31"); });
  EXPECT_LE(read, 5 * kLedgerRecordBytes) << "this PC's write and save after another's";
  // The index as saved is the ledger's: a later start takes the file and finds every change.
  Run later(state);
  for (const auto& [machineNo, n] : {std::pair{"KS-20", 20}, {"KS-30", 30}, {"KS-31", 31}})
    EXPECT_EQ(lookUp(later.cx, machineNo), n) << machineNo;
  EXPECT_EQ(later.state.ledgerIndex.at(22, 2), "第三工場");
}

// A cache opening after another PC's history correction and append reads those records from the
// history, not the whole file, and its rows are a rebuild's; after this PC's own write the rows
// held follow the write and nothing is read.
TEST_F(DerivedRowsTest, ACacheOpeningAfterAHistoryWriteReadsOnlyTheRecordsWritten) {
  writeHistory(120);
  ASSERT_TRUE(ensureSimpleHistoryCache(cx));
  const auto wholeHistory = static_cast<std::uint64_t>(platform::fileSize(historyPath()));
  struct Case {
    const char* what;
    bool otherPc;
    std::uint64_t mostRecords;
  };
  const Case cases[] = {{"another PC's correction and append", true, 2}, {"this PC's own", false, 0}};
  long long count = 120;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Run other(state);
    Context& writer = c.otherPc ? other.cx : cx;
    openHistoryFileQuietly(writer);
    const std::string shown = recordAt(historyPath(), HistoryRecord::kLength, 5);
    writer.state.historyRecord.assign(historyBytes(5, std::string("訂正") + (c.otherPc ? "他" : "自")));
    ASSERT_EQ(correctHistoryRecord(writer.state, 5, shown), Correction::Written);
    writer.state.historyRecord.assign(historyBytes(99, "追加"));
    ASSERT_EQ(appendHistoryRecord(writer.state), ++count);
    bool ensured = false;
    const std::uint64_t read = recordBytesReadBy([&] { ensured = ensureSimpleHistoryCache(cx); });
    EXPECT_TRUE(ensured);
    EXPECT_LE(read, c.mostRecords * kHistoryRecordBytes) << "of a history of " << wholeHistory << " bytes";
    EXPECT_EQ(state.simpleHistoryCache.at(5, SimpleHistoryCache::kLastColumn),
              std::string("訂正") + (c.otherPc ? "他" : "自"));
    expectRowsOfARebuild(state.simpleHistoryCache, count);
  }
  // A later start reads the file and the records its proof names as pending.
  Run later(state);
  const std::uint64_t read = recordBytesReadBy([&] { ASSERT_TRUE(ensureSimpleHistoryCache(later.cx)); });
  EXPECT_LE(read, 4 * kHistoryRecordBytes);
  expectRowsOfARebuild(later.state.simpleHistoryCache, count);
}

// The proof file's line and back, pending rows included; a line damaged in any way is no proof.
TEST_F(DerivedRowsTest, AProofLineReadsBackAndADamagedOneIsNoProof) {
  StoredProof proof;
  // As every PC's mount gives it: no device or inode number.
  proof.of.source = {
      true, 3 * 3650, 1'700'000'000'123'456'789, 0, 0, 1'700'000'000'223'456'789, 1'700'000'005'000'000'000};
  proof.of.records = {40, 0xF00DFACE12345678ULL};
  proof.derivedSize = 12345;
  proof.derivedDigest = 0x8000000000000001ULL;  // past the signed range: stored as it wraps
  proof.derivedRows = 37;
  proof.pending = {3, 38, 39, 40};  // record 3 written again, 38..40 appended
  const std::string line = storedProofText(proof);
  ASSERT_TRUE(line.starts_with("ORVA-SOURCE-3 "));
  ASSERT_TRUE(line.ends_with(" 37 4 3 38 39 40 0 0 40\r\n")) << line;
  EXPECT_EQ(storedProofOf(line), proof);
  StoredProof none = proof;
  none.pending.clear();
  none.derivedRows = 40;
  EXPECT_EQ(storedProofOf(storedProofText(none)), none);
  // The second form, as a PC running the program from before the checked lines writes it: no
  // proof, with nothing pending too (the records' digest it names is checked against nothing).
  const auto secondForm = [](const std::string& text) {
    return "ORVA-SOURCE-2" + text.substr(text.find(' ', 14));
  };
  StoredProof followed = none;
  followed.previous = proof.of;
  followed.written = {7};
  EXPECT_EQ(storedProofOf(secondForm(storedProofText(followed))), std::nullopt);
  EXPECT_EQ(storedProofOf(secondForm(storedProofText(none))), std::nullopt);

  const auto replaced = [](std::string text, const std::string& what, const std::string& by) {
    return text.replace(text.find(what), what.size(), by);
  };
  const auto with = [&](const std::function<void(StoredProof&)>& change) {
    StoredProof p = proof;
    change(p);
    return storedProofText(p);
  };
  const struct {
    const char* what;
    std::string text;
  } damaged[] = {
      {"cut short", line.substr(0, line.size() - 4)},
      {"its last field lost", line.substr(0, line.rfind(' ')) + "\r\n"},
      {"without its line end", line.substr(0, line.size() - 2)},
      {"the first form's tag", "ORVA-SOURCE-1" + line.substr(13)},
      {"the second form, without its check", "ORVA-SOURCE-2" + line.substr(line.find(' ', 14))},
      {"a digit of a pending row changed", replaced(line, " 37 4 3 38 ", " 37 4 2 38 ")},
      {"a digit of its check changed",
       replaced(line, line.substr(13, 3), line.substr(13, 2) + (line[15] == '1' ? "2" : "1"))},
      {"a pending row past the records", with([](StoredProof& p) { p.pending.back() = 41; })},
      {"a pending row 0", with([](StoredProof& p) { p.pending.front() = 0; })},
      {"a pending row missing", replaced(line, " 38 ", " ")},
      {"an appended row not pending", with([](StoredProof& p) {
         p.pending = {3, 38, 40};
       })},
      {"pending rows out of order", with([](StoredProof& p) {
         p.pending = {38, 3, 39, 40};
       })},
      {"a pending row twice", with([](StoredProof& p) {
         p.pending = {3, 3, 38, 39, 40};
       })},
      {"the pending count one short", replaced(line, " 37 4 ", " 37 3 ")},
      {"the repeated count another", line.substr(0, line.rfind(' ')) + " 39\r\n"},
      {"more rows than records", with([](StoredProof& p) { p.derivedRows = 41; })},
      {"two lines", line + line},
  };
  for (const auto& d : damaged) EXPECT_EQ(storedProofOf(d.text), std::nullopt) << d.what << ": " << d.text;
}

// A derived file of other rows beside a proof that names its bytes but is damaged: never taken,
// the file is made again from its record file without a word. Undamaged, the same proof is taken
// (so the damage alone tells).
TEST_F(DerivedRowsTest, ADamagedProofFileMakesTheDerivedFileAgainQuietly) {
  const auto damages = std::vector<std::pair<const char*, std::function<std::string(std::string)>>>{
      {"undamaged", [](std::string t) { return t; }},
      {"cut short", [](std::string t) { return t.substr(0, t.size() / 2); }},
      {"the first form's tag", [](std::string t) { return "ORVA-SOURCE-1" + t.substr(13); }},
      {"a digit changed where the line still parses",
       [](std::string t) {
         // The stamp's time of taking, which no reader compares: "... <changed> 0 <count> ..."
         std::size_t at = 13;
         for (int field = 0; field < 5; ++field) at = t.find(' ', at + 1);
         return t.insert(at, "1");
       }},
      {"the repeated count another",
       [](std::string t) { return t.substr(0, t.rfind(' ')) + " " + std::to_string(1000) + "\r\n"; }},
      {"a pending row past the records",
       [](std::string t) {
         // "... <rows> 0 <count>" becomes "... <rows> 1 999 <count>"
         const std::size_t last = t.rfind(' '), pending = t.rfind(' ', last - 1);
         return t.substr(0, pending) + " 1 999" + t.substr(last);
       }},
  };
  for (const DerivedKind* kind : {&kLedgerIndexFile, &kHistoryCacheFile}) {
    const bool ledger = kind == &kLedgerIndexFile;
    for (const auto& [what, damage] : damages) {
      SCOPED_TRACE(std::string(ledger ? "ledger index, " : "history cache, ") + what);
      // The derived file of a record file that since holds other rows, the same count.
      std::string derived;
      {
        Run first(state);
        if (ledger) {
          writeLedger(30, "旧工場");
          buildLedgerIndex(first.cx);
          ASSERT_TRUE(saveLedgerIndex(first.cx));
          writeLedger(30, "新工場");
        } else {
          writeHistory(30, "旧");
          ASSERT_TRUE(rebuildSimpleHistoryCache(first.cx));
          writeHistory(30, "新");
        }
        derived = readFile(derivedPathOf(state, *kind));
      }
      const std::string recordPath = recordPathOf(state, *kind);
      const RecordsRead records = recordsReadFrom(recordPath, kind->recordLength);
      StoredProof proof;
      proof.of = {sourceStamp(recordPath), records};
      proof.derivedSize = static_cast<std::int64_t>(derived.size());
      proof.derivedDigest = platform::digestOf(derived, 0);
      proof.derivedRows = records.count;
      writeFile(proofPathOf(state, *kind), damage(storedProofText(proof)));

      Run reader(state);
      std::string shown;
      if (ledger) {
        loadLedgerIndex(reader.cx);
        shown = reader.state.ledgerIndex.at(12, 2);
      } else {
        ASSERT_TRUE(ensureSimpleHistoryCache(reader.cx));
        shown = reader.state.simpleHistoryCache.at(12, SimpleHistoryCache::kLastColumn);
      }
      const bool taken = std::string(what) == "undamaged";
      EXPECT_EQ(shown, taken ? (ledger ? "旧工場" : "件名旧12") : (ledger ? "新工場" : "件名新12"));
      EXPECT_EQ(readFile(derivedPathOf(state, *kind)) == derived, taken) << "the derived file made again";
      EXPECT_TRUE(readStoredProof(state, *kind)) << "and proven again";
    }
  }
}

// Writes of as many history records as a proof may name as pending keep the cache file proven
// (its reader reads them); one more drops the proof, and the next reader rebuilds. Either way the
// rows are a rebuild's.
TEST_F(DerivedRowsTest, PastTheMostPendingWritesTheCacheIsRebuilt) {
  const long long most = static_cast<long long>(kHistoryCacheFile.mostPending);
  for (const long long writes : {most, most + 1}) {
    SCOPED_TRACE(writes);
    writeHistory(20);
    removeSimpleHistoryCacheFile(state);
    {
      Run first(state);
      ASSERT_TRUE(rebuildSimpleHistoryCache(first.cx));
    }
    Run other(state);
    openHistoryFileQuietly(other.cx);
    // A record written twice is named once.
    const std::string shown = recordAt(historyPath(), HistoryRecord::kLength, 3);
    other.state.historyRecord.assign(historyBytes(3, "一度目"));
    ASSERT_EQ(correctHistoryRecord(other.state, 3, shown), Correction::Written);
    other.state.historyRecord.assign(historyBytes(3, "二度目"));
    ASSERT_EQ(correctHistoryRecord(other.state, 3, historyBytes(3, "一度目")), Correction::Written);
    for (long long k = 2; k <= writes; ++k) {
      other.state.historyRecord.assign(historyBytes(20 + k, "追加" + std::to_string(k)));
      ASSERT_EQ(appendHistoryRecord(other.state), 19 + k);
    }
    const std::optional<StoredProof> stored = readStoredProof(state, kHistoryCacheFile);
    EXPECT_EQ(stored.has_value(), writes == most);
    if (stored) {
      EXPECT_EQ(stored->pending.size(), static_cast<std::size_t>(most));
    }

    Run reader(state);
    const std::uint64_t read = recordBytesReadBy([&] { ASSERT_TRUE(ensureSimpleHistoryCache(reader.cx)); });
    const long long count = 19 + writes;
    if (writes == most)
      EXPECT_LE(read, static_cast<std::uint64_t>(most) * kHistoryRecordBytes) << "the pending records only";
    else
      EXPECT_GE(read, static_cast<std::uint64_t>(count) * kHistoryRecordBytes) << "a rebuild";
    EXPECT_EQ(reader.state.simpleHistoryCache.at(3, SimpleHistoryCache::kLastColumn), "二度目");
    expectRowsOfARebuild(reader.state.simpleHistoryCache, count);
    // The reader of many pending records saved the file from its rows: none pending now, and the
    // next reader reads no record.
    const std::optional<StoredProof> after = readStoredProof(state, kHistoryCacheFile);
    ASSERT_TRUE(after) << "proven again";
    EXPECT_TRUE(after->pending.empty());
    Run next(state);
    EXPECT_EQ(recordBytesReadBy([&] { ASSERT_TRUE(ensureSimpleHistoryCache(next.cx)); }), 0u);
    expectRowsOfARebuild(next.state.simpleHistoryCache, count);
  }
}

}  // namespace
}  // namespace store
