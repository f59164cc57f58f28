// The ledger index and the simple-history cache, in their files and in memory, are used only
// while proven made from their record file as it is now: files put back by copies that keep their
// times, records exchanged between the rows a sample would compare, another file's derived file,
// a run killed between a record and its index row, a share that numbers files by their names.
#include "store/derived_proof.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_lock.h"
#include "platform/file_replace.h"
#include "platform/files.h"
#include "platform/record_file.h"
#include "store/history_record.h"
#include "store/ledger_index.h"
#include "store/ledger_record.h"
#include "store/record_files.h"
#include "store/simple_history_cache.h"
#include "store_fixture.h"
#include "support/file_times.h"

namespace store {
namespace {

using testing::StoreTest;

class DerivedFilesTest : public StoreTest {
 protected:
  std::string ledgerPath() const { return dataFolder + "Ma設備台帳.dat"; }
  std::string indexPath() const { return dataFolder + "Ma機器番号.dat"; }
  std::string indexProofPath() const { return dataFolder + "Ma機器番号.src"; }
  std::string historyPath() const { return dataFolder + "Ma保全履歴.dat"; }
  std::string cachePath() const { return dataFolder + "Ma簡易保全履歴.dat"; }

  static std::string ledgerRecord(const std::string& machineNo, const std::string& factory = "第一工場") {
    LedgerRecord r;
    r.setField(ledgerField::machineNo, machineNo);
    r.setField(ledgerField::factoryName, factory);
    return std::string(r.bytes());
  }
  static std::string historyRecord(long long n, const std::string& subject) {
    HistoryEntry e;
    e[historyField::machineNo] = "M" + std::to_string(n % 7);
    e[historyField::occurrenceDate] = "2024/03/01";
    e[historyField::subject] = subject;
    HistoryRecord r;
    packHistoryRecord(e, "", r);
    return std::string(r.bytes());
  }
  static std::string machineOf(long long j) { return "CEDD" + std::to_string(1000 + j); }

  // The ledger of machines machineOf(1..count), written whole.
  void writeLedger(long long count, const std::string& factory = "第一工場") {
    std::string all;
    for (long long j = 1; j <= count; ++j) all += ledgerRecord(machineOf(j), factory);
    writeFile(ledgerPath(), all);
  }
  void writeHistory(long long count, const std::string& tag = "") {
    std::string all;
    for (long long j = 1; j <= count; ++j) all += historyRecord(j, "件名" + tag + std::to_string(j));
    writeFile(historyPath(), all);
  }
  // Record n of the file at path replaced by bytes in place, its modification time put back as a
  // copy that keeps times would: size, time and inode as they were.
  static void writeKeepingTimes(const std::string& path, std::size_t length, long long n,
                                const std::string& bytes) {
    const platform::FileStamp before = platform::fileStamp(path);
    platform::RecordFile f;
    f.open(path, length);
    f.write(n, bytes);
    f.close();
    testsupport::setModifiedNs(path, before.modifiedNs);
    ASSERT_EQ(platform::fileStamp(path).modifiedNs, before.modifiedNs);
  }
};

// Each change leaves the history's size, modification time and inode as they were; the cache file
// and its proof, saved before the change, must not be served for it.
TEST_F(DerivedFilesTest, AHistoryChangedBehindItsCacheIsNeverServedFromIt) {
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"one record corrected, times put back",
       [this] {
         writeKeepingTimes(historyPath(), HistoryRecord::kLength, 150, historyRecord(150, "訂正後"));
       }},
      {"two records exchanged, times put back",
       [this] {
         const std::string a = recordAt(historyPath(), HistoryRecord::kLength, 101);
         const std::string b = recordAt(historyPath(), HistoryRecord::kLength, 102);
         writeKeepingTimes(historyPath(), HistoryRecord::kLength, 101, b);
         writeKeepingTimes(historyPath(), HistoryRecord::kLength, 102, a);
       }},
      {"another history's cache file and proof copied in",
       [this] {
         // The other history shares every record but those between the ones a sample compares.
         const std::string other = root + "/other/";
         std::filesystem::create_directories(other);
         std::filesystem::copy_file(historyPath(), other + "Ma保全履歴.dat");
         OtherRun run(state);
         run.state.dataFolder = other;
         run.state.clientSettings[client::dataFolderPath] = other;
         platform::RecordFile f;
         f.open(other + "Ma保全履歴.dat", HistoryRecord::kLength);
         for (long long j = 2; j < 300; ++j)
           if (j % 3 != 1) f.write(j, historyRecord(j, "別の履歴"));
         f.close();
         ASSERT_TRUE(rebuildSimpleHistoryCache(run.cx));
         for (const char* name : {"Ma簡易保全履歴.dat", "Ma簡易保全履歴.src"})
           std::filesystem::copy_file(other + name, dataFolder + name,
                                      std::filesystem::copy_options::overwrite_existing);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(dataFolder);
    std::filesystem::create_directories(dataFolder);
    writeHistory(300);
    testsupport::ageFile(historyPath());
    ASSERT_TRUE(rebuildSimpleHistoryCache(cx));
    c.change();

    // Rows held in memory by this run, and the file read by a run started later.
    ASSERT_TRUE(ensureSimpleHistoryCache(cx));
    OtherRun later(state);
    ASSERT_TRUE(ensureSimpleHistoryCache(later.cx));
    OtherRun rebuilt(state);
    std::filesystem::remove(cachePath());
    ASSERT_TRUE(rebuildSimpleHistoryCache(rebuilt.cx));
    for (long long j = 1; j <= 300; ++j)
      for (int col : {1, 2, SimpleHistoryCache::kLastColumn}) {
        ASSERT_EQ(state.simpleHistoryCache.bytes(j, col), rebuilt.state.simpleHistoryCache.bytes(j, col))
            << "rows in memory, row " << j;
        ASSERT_EQ(later.state.simpleHistoryCache.bytes(j, col),
                  rebuilt.state.simpleHistoryCache.bytes(j, col))
            << "rows read at a later start, row " << j;
      }
  }
}

// An unchanged history is read from its cache file by a later run: the proof costs no rebuild.
TEST_F(DerivedFilesTest, AnUnchangedHistoryIsReadFromItsCacheFile) {
  writeHistory(50);
  ASSERT_TRUE(rebuildSimpleHistoryCache(cx));
  const platform::FileStamp cache = platform::fileStamp(cachePath());
  OtherRun later(state);
  ASSERT_TRUE(ensureSimpleHistoryCache(later.cx));
  EXPECT_EQ(platform::fileStamp(cachePath()), cache) << "the file was read, not made again";
  EXPECT_EQ(later.state.simpleHistoryCache.bytes(50, SimpleHistoryCache::kLastColumn),
            state.simpleHistoryCache.bytes(50, SimpleHistoryCache::kLastColumn));
}

// The index file of the ledger's other order is never loaded: records exchanged between rows a
// sample compares (times put back), and a sort's backup put back over the ledger.
TEST_F(DerivedFilesTest, AnIndexOfAnotherOrderIsBuiltAgain) {
  for (const bool backupPutBack : {false, true}) {
    SCOPED_TRACE(backupPutBack ? "a sort's backup put back" : "two records exchanged");
    std::filesystem::remove_all(dataFolder);
    std::filesystem::create_directories(dataFolder);
    writeLedger(100);
    loadLedgerIndex(cx);
    ASSERT_EQ(lookUp(cx, machineOf(40)), 40);
    if (backupPutBack) {
      // The sort's register: the old file kept as the backup, the new order renamed in.
      platform::keepBackup(ledgerPath(), ledgerPath() + ".bak");
      std::string sorted;
      for (long long j = 100; j >= 1; --j) sorted += ledgerRecord(machineOf(j));
      platform::writeWholeFile(ledgerPath() + ".new", sorted);
      platform::renameFile(ledgerPath() + ".new", ledgerPath());
      loadLedgerIndex(cx);
      ASSERT_EQ(lookUp(cx, machineOf(40)), 61);
      platform::renameFile(ledgerPath() + ".bak", ledgerPath());
    } else {
      const std::string a = recordAt(ledgerPath(), LedgerRecord::kLength, 40);
      const std::string b = recordAt(ledgerPath(), LedgerRecord::kLength, 41);
      writeKeepingTimes(ledgerPath(), LedgerRecord::kLength, 40, b);
      writeKeepingTimes(ledgerPath(), LedgerRecord::kLength, 41, a);
    }
    const long long expected = backupPutBack ? 40 : 41;
    OtherRun later(state);
    loadLedgerIndex(later.cx);
    EXPECT_EQ(later.state.ledgerIndex.at(expected, 1), machineOf(40)) << "the index file was taken";
    EXPECT_EQ(lookUp(later.cx, machineOf(40)), expected);
    // This run's rows, held since before the change, follow at its next lookup.
    EXPECT_EQ(lookUp(cx, machineOf(40)), expected) << "rows held in memory";
  }
}

// A run killed between a correction's record and its index row leaves the index file proven with
// the record named as pending: every later run reads that record over its row and serves the
// record's columns, not the row's old ones.
TEST_F(DerivedFilesTest, ARunKilledBetweenARecordAndItsIndexRowLeavesNoStaleRow) {
  writeLedger(40);
  loadLedgerIndex(cx);
  ASSERT_EQ(state.ledgerIndex.at(16, 2), "第一工場");
  state.files.closeAll();
  platform::testing::stopIdleLockThread();  // a PC forked from a process of one thread
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    OtherRun child(state);
    openLedgerFileQuietly(child.cx);
    const std::string shown = recordAt(ledgerPath(), LedgerRecord::kLength, 16);
    child.state.ledgerRecord.assign(ledgerRecord(machineOf(16), "第二工場"));
    const bool written = correctLedgerRecord(child.state, 16, shown) == Correction::Written;
    _exit(written ? 0 : 1);  // killed before storeLedgerIndexRow
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const std::optional<StoredProof> left = readStoredProof(state, kLedgerIndexFile);
  ASSERT_TRUE(left);
  EXPECT_EQ(left->pending, std::vector<long long>{16});
  OtherRun later(state);
  loadLedgerIndex(later.cx);
  EXPECT_EQ(later.state.ledgerIndex.at(16, 2), "第二工場");
  EXPECT_EQ(lookUp(cx, machineOf(16)), 16);
  EXPECT_EQ(state.ledgerIndex.at(16, 2), "第二工場") << "rows held in memory";
}

// A correction whose index row is stored carries the proof over: the next run reads the index file
// (no build), and the row holds the new columns.
TEST_F(DerivedFilesTest, AStoredRowKeepsTheIndexFileProven) {
  writeLedger(40);
  loadLedgerIndex(cx);
  openLedgerFileQuietly(cx);
  const std::string shown = recordAt(ledgerPath(), LedgerRecord::kLength, 16);
  state.ledgerRecord.assign(ledgerRecord(machineOf(16), "第二工場"));
  ASSERT_EQ(correctLedgerRecord(state, 16, shown), Correction::Written);
  ASSERT_TRUE(storeLedgerIndexRow(cx, 16));
  state.ledgerRecord.assign(ledgerRecord(machineOf(41), "第三工場"));
  ASSERT_EQ(appendLedgerRecord(state), 41);
  ASSERT_TRUE(storeLedgerIndexRow(cx, 41));
  const platform::FileStamp index = platform::fileStamp(indexPath());
  OtherRun later(state);
  loadLedgerIndex(later.cx);
  EXPECT_EQ(platform::fileStamp(indexPath()), index) << "the index file was read, not made again";
  EXPECT_EQ(later.state.ledgerIndex.at(16, 2), "第二工場");
  EXPECT_EQ(lookUp(later.cx, machineOf(41)), 41);
}

// Rows held in memory follow a ledger replaced under them however its inode is numbered: a copy
// written over the file in place (the same inode, times put back), and a share that numbers files
// by their names, where the descriptor held reads the replaced file until it is opened again.
TEST_F(DerivedFilesTest, RowsInMemoryFollowALedgerReplacedUnderThem) {
  for (const bool share : {false, true}) {
    SCOPED_TRACE(share ? "a share numbering files by name" : "a backup copied over the file");
    std::filesystem::remove_all(dataFolder);
    std::filesystem::create_directories(dataFolder);
    platform::testing::numberFilesByName(share);
    writeLedger(30);
    ASSERT_EQ(lookUp(cx, machineOf(5)), 5);
    std::string reversed;
    for (long long j = 30; j >= 1; --j) reversed += ledgerRecord(machineOf(j));
    const platform::FileStamp before = platform::fileStamp(ledgerPath());
    if (share) {
      platform::writeWholeFile(ledgerPath() + ".new", reversed);
      platform::renameFile(ledgerPath() + ".new", ledgerPath());
      EXPECT_EQ(platform::fileStamp(ledgerPath()).inode, before.inode)
          << "the share's inode follows the name";
    } else {
      {
        platform::RecordFile f;
        f.open(ledgerPath(), LedgerRecord::kLength);
        for (long long j = 1; j <= 30; ++j)
          f.write(j, reversed.substr((j - 1) * LedgerRecord::kLength, LedgerRecord::kLength));
      }
      testsupport::setModifiedNs(ledgerPath(), before.modifiedNs);
    }
    EXPECT_EQ(lookUp(cx, machineOf(5)), 26);
    EXPECT_EQ(lookUp(cx, machineOf(30)), 1);
    platform::testing::numberFilesByName(false);
  }
}

// On a share numbering files by name, a page added after another PC's register reopens the file
// the descriptor no longer stands for: it lands in the new file, never refused as a folder fault.
TEST_F(DerivedFilesTest, AStaleDescriptorIsOpenedAgainAtAPageSave) {
  platform::testing::numberFilesByName(true);
  writeLedger(10);
  ASSERT_EQ(lookUp(cx, machineOf(3)), 3);
  ASSERT_TRUE(state.files.isOpen(slot::ledger));
  std::string reversed;
  for (long long j = 10; j >= 1; --j) reversed += ledgerRecord(machineOf(j));
  platform::writeWholeFile(ledgerPath() + ".new", reversed);
  platform::renameFile(ledgerPath() + ".new", ledgerPath());
  state.ledgerRecord.assign(ledgerRecord("NEW-1"));
  long long added = 0;
  EXPECT_NO_THROW(added = appendLedgerRecord(state));
  EXPECT_EQ(added, 11);
  EXPECT_EQ(recordAt(ledgerPath(), LedgerRecord::kLength, 11), ledgerRecord("NEW-1"));
  EXPECT_EQ(recordAt(ledgerPath(), LedgerRecord::kLength, 1), ledgerRecord(machineOf(10)));
  platform::testing::numberFilesByName(false);
}

// A machine number holding a double quote, which the index file stores as the full-width one, is
// found from the file's rows and from rows made from the records alike: it never gets a second page.
TEST_F(DerivedFilesTest, AMachineNumberWithADoubleQuoteIsFoundWhereverItsRowCameFrom) {
  writeLedger(5);
  {
    platform::RecordFile f;
    f.open(ledgerPath(), LedgerRecord::kLength);
    f.write(6, ledgerRecord("A\"1"));
  }
  buildLedgerIndex(cx);
  ASSERT_TRUE(saveLedgerIndex(cx));
  EXPECT_EQ(lookUp(cx, "A\"1"), 6) << "rows made from the records";
  OtherRun later(state);
  loadLedgerIndex(later.cx);
  EXPECT_EQ(lookUp(later.cx, "A\"1"), 6) << "rows read from the index file";
  EXPECT_EQ(indexedMachineNo("A\"1"), "A＂1");
}

}  // namespace
}  // namespace store
