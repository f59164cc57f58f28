// The ledger rebuilt from the history: one record per machine from its first history record, a
// cleared record each, the index, and a ledger that stays whole whatever goes wrong.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "import_fixture.h"
#include "platform/cp932.h"
#include "platform/file_lock.h"
#include "platform/record_file.h"
#include "store/equipment_copy.h"
#include "store/history_record.h"
#include "store/ledger_calendar.h"
#include "store/ledger_index.h"
#include "store/messages.h"
#include "store/paths.h"
#include "store/sorted_files.h"
#include "support/child_processes.h"

namespace import::testing {
namespace {

class LedgerRebuild : public ImportTest {
 protected:
  void oldLedger() {
    store::LedgerRecord r;
    r.setField(lf::machineNo, "OLD-1");
    r.setField(lf::pictureNo, "P9");
    r.setCalendarWorkItem(1, "定期点検");
    r.setField(lf::calendarFlag, "1");
    addLedgerRecord(r);
    addLedger("OLD-2");
    addLedger("OLD-3");
  }
  std::string firstBackup() const { return ledgerPath() + ".rebuild1.bak"; }
  long long ledgerRecords() {
    return platform::fileSize(ledgerPath()) / static_cast<long long>(store::LedgerRecord::kLength);
  }
  // The warning answered, then the box that follows it ("" for none).
  void rebuild(int answer, const std::string& then = "", std::string_view title = "登録確認") {
    messages.expect("登録確認", text::rebuildWarning(), answer);
    if (!then.empty()) messages.expect(std::string(title), then);
    screen().Command47.click();
  }
  // A full disk and a read of the history the share failed, told by the failure table.
  std::string diskFull() const { return store::msg::diskFull(text::rebuildStep, dataFolder); }
  static std::string historyUnread() { return store::msg::readFailed(text::rebuildStep, store::fileName::history); }

  // What a rebuild leaves: the ledger, its index, and the record and entry fields it fills.
  struct Rebuilt {
    std::string ledger, index, record;
    std::vector<std::string> entry;
    bool operator==(const Rebuilt&) const = default;
  };
  // A rebuild of this many machines.
  Rebuilt rebuilt(long long machines) {
    const std::string backup = platform::fileExists(ledgerPath())
                                   ? ledgerPath() + ".rebuild" + std::to_string(++backups) + ".bak"
                                   : "";
    rebuild(screen::vbYes, text::rebuildDone(machines, backup));
    Rebuilt r{platform::readWholeFile(ledgerPath()),
              platform::readWholeFile(indexPath()),
              std::string(state().ledgerRecord.bytes()),
              {}};
    for (int k : {3, 4, 5, 6, 7, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 55})
      r.entry.push_back(state().historyEntry[k]);
    return r;
  }
  // A rebuild that fails as `fault` makes it: the user is told `told`, and the ledger, its index
  // and the backups stay as `was` left them.
  void failedRebuildLeaves(const Rebuilt& was, platform::testing::FaultOp fault, int nth, int err,
                           const std::string& told) {
    SCOPED_TRACE(std::to_string(static_cast<int>(fault)) + " #" + std::to_string(nth));
    platform::testing::failNth(fault, nth, err);
    rebuild(screen::vbYes, told, store::title::notice);
    platform::testing::clearFaults();
    EXPECT_EQ(platform::readWholeFile(ledgerPath()), was.ledger);
    EXPECT_EQ(platform::readWholeFile(indexPath()), was.index);
    EXPECT_FALSE(platform::fileExists(store::stagePathOf(ledgerPath())));
    EXPECT_FALSE(platform::fileExists(ledgerPath() + ".rebuild" + std::to_string(backups + 1) + ".bak"));
  }
  int backups = 0;
};

TEST_F(LedgerRebuild, OneRecordPerMachineFromItsFirstHistoryRecord) {
  oldLedger();
  addHistory({{hf::machineNo, "A"},
              {hf::factoryName, "第一工場"},
              {hf::jobType, "機械"},
              {hf::labourRatePerHour, "3000"}});
  addHistory({{hf::factoryName, "番号なし"}});
  addHistory({{hf::machineNo, " B "}, {hf::factoryName, "第二工場"}, {hf::majorClass, "ポンプ"}});
  addHistory({{hf::machineNo, "A"}, {hf::factoryName, "後の工場"}});
  const std::string oldBytes = platform::readWholeFile(ledgerPath());
  ImportScreen& s = openWith();
  state().ledgerRecord.setField(lf::detailSpec1, "前の機械の値");
  rebuild(screen::vbYes, text::rebuildDone(2, firstBackup()));

  ASSERT_EQ(ledgerRecords(), 2);
  const store::LedgerRecord a = ledgerAt(1), b = ledgerAt(2);
  EXPECT_EQ(a.field(lf::machineNo), "A");
  EXPECT_EQ(a.field(lf::factoryName), "第一工場");
  EXPECT_EQ(a.field(lf::jobType), "機械");
  EXPECT_EQ(a.field(lf::labourRatePerHour), "3000");
  EXPECT_EQ(b.field(lf::machineNo), "B");
  EXPECT_EQ(b.field(lf::factoryName), "第二工場");
  EXPECT_EQ(b.field(lf::majorClass), "ポンプ");
  for (const store::LedgerRecord* r : {&a, &b}) {
    EXPECT_EQ(r->field(lf::calendarFlag), "0");
    EXPECT_EQ(r->calendarWorkItem(1), "");
    EXPECT_EQ(r->field(lf::pictureNo), "");
    EXPECT_EQ(r->field(lf::detailSpec1), "");
  }
  EXPECT_EQ(b.field(lf::labourRatePerHour), "");  // not A's
  EXPECT_EQ(platform::readWholeFile(ledgerPath() + "").size(), 2 * store::LedgerRecord::kLength);
  EXPECT_EQ(platform::readWholeFile(firstBackup()), oldBytes);
  EXPECT_EQ(s.Label11.backColor, 0x0000FFu);
  EXPECT_FALSE(s.Label17.visible);

  // The index: whole rows for the new records, none for the old third one.
  EXPECT_EQ(state().ledgerIndex.row(1)[1], "A");
  EXPECT_EQ(state().ledgerIndex.row(2)[2], "第二工場");
  EXPECT_EQ(state().ledgerIndex.row(3)[1], "");
  const std::string index = platform::fromCp932(platform::readWholeFile(indexPath()));
  EXPECT_EQ(index.substr(0, 4), "\"A\",");
  EXPECT_NE(index.find("\r\n\"B\",\"第二工場\""), std::string::npos);
  EXPECT_EQ(index.find("OLD-"), std::string::npos);
}

// Each record is, to the byte, what the machine-by-machine copy through the entry makes of the
// stored members, whatever they hold (texts shared between machines too), and the entry and the
// record are left holding the last machine's equipment part as that copy leaves them.
TEST_F(LedgerRebuild, TheRecordsAreTheEntryCopyOfTheStoredBytes) {
  const std::string odd[] = {
      std::string("  \x91\xE6\x88\xEA\x8D\x48\x8F\xEA  "),  // 第一工場 between blanks
      std::string("AB\0CD"),                                // cut at the NUL
      std::string("\x81\x40\x8B\x40\x81\x40"),              // full-width blanks stay
      std::string("\xED\x40\xFA\x5C"),                      // two codes of one character
      std::string("\x85\x40X\x82"),                         // no character, a lone lead byte
      std::string("\xB1\xB2\xB3 x"),                        // half-width katakana
      std::string(28, 'W'),                                 // the whole width
  };
  const auto record = [&](const std::string& machine, int shift) {
    std::string bytes(store::HistoryRecord::kLength, ' ');
    const auto put = [&](int k, const std::string& v) {
      const std::size_t at =
          static_cast<std::size_t>(store::historyFieldMember(bytes, k).data() - bytes.data());
      bytes.replace(at, v.size(), v);
    };
    int i = shift;
    for (int k : {4, 5, 6, 7, 31, 32, 33, 34, 35, 36, 40, 45, 46, 55}) put(k, odd[i++ % std::size(odd)]);
    put(hf::machineNo, machine);
    return bytes;
  };
  const std::string histories[] = {record("A", 0), record("\x82\x60-1", 3), record("A", 5), record("C", 1)};
  {
    platform::RecordFile f;
    f.open(historyPath(), store::HistoryRecord::kLength);
    for (const std::string& h : histories) f.write(f.count() + 1, h);
  }
  openWith();
  rebuild(screen::vbYes, text::rebuildDone(3, ""));

  store::ProgramState copied;
  long long n = 0;
  for (const std::string* h : {&histories[0], &histories[1], &histories[3]}) {
    store::HistoryRecord r;
    r.assign(*h);
    std::string comment;
    store::unpackHistoryRecord(r, copied.historyEntry, comment);
    copied.ledgerRecord.clear();
    store::clearLedgerCalendar(copied.ledgerRecord);
    store::copyEntryToLedgerRecord(copied);
    copied.ledgerRecord.setField(lf::calendarFlag, "0");
    EXPECT_EQ(ledgerAt(++n).bytes(), copied.ledgerRecord.bytes()) << "record " << n;
  }
  EXPECT_EQ(state().ledgerRecord.bytes(), copied.ledgerRecord.bytes());
  for (int k : {3, 4, 5, 6, 7, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 55})
    EXPECT_EQ(state().historyEntry[k], copied.historyEntry[k]) << "field " << k;

  // The index rows made beside the records are, row and file, those read back from the new ledger.
  const std::string indexBytes = platform::readWholeFile(indexPath());
  const auto rows = [&] {
    std::vector<std::vector<std::string>> all;
    for (long long j = 1; j <= 4; ++j) {
      all.emplace_back();
      for (int c = 0; c <= 11; ++c) all.back().emplace_back(std::as_const(state().ledgerIndex).at(j, c));
    }
    return all;
  };
  const auto made = rows();
  EXPECT_EQ(state().ledgerIndex.rowsCovered, 3);
  app->screens().dispatch([&] {
    store::restoreLedgerIndex(app->context());
    ASSERT_TRUE(store::saveLedgerIndex(app->context()));
  });
  EXPECT_EQ(platform::readWholeFile(indexPath()), indexBytes);
  EXPECT_EQ(rows(), made);
  EXPECT_EQ(state().ledgerIndex.lowestRowOf(made[1][1]), 2);
}

// Each machine's record is made of its first record; a read of the history or a write of the
// ledger that fails leaves the ledger, its index and the backups as they were, and is told as what
// it was.
TEST_F(LedgerRebuild, EachMachineIsMadeOfItsFirstRecordAndAFailureLeavesTheLedger) {
  const char* machines[] = {"A", "B", "", "C", "A", "D", "B", "E", "D", "F"};
  int n = 0;
  for (const char* m : machines) {
    ++n;
    addHistory({{hf::machineNo, m},
                {hf::factoryName, "工場" + std::to_string(n)},
                {hf::labourRatePerHour, std::to_string(1000 * n)}});
  }
  openWith();
  const Rebuilt one = rebuilt(6);
  ASSERT_EQ(ledgerRecords(), 6);
  EXPECT_EQ(ledgerAt(4).field(lf::machineNo), "D");
  EXPECT_EQ(ledgerAt(4).field(lf::factoryName), "工場6");
  EXPECT_EQ(ledgerAt(6).field(lf::labourRatePerHour), "10000");

  addHistory({{hf::machineNo, "G"}});
  using platform::testing::FaultOp;
  failedRebuildLeaves(one, FaultOp::Read, 1, EIO, historyUnread());
  failedRebuildLeaves(one, FaultOp::Write, 1, ENOSPC, diskFull());
}

// A history of thousands of records, read in many blocks: machines met again in block after block,
// each with other members every time. The ledger, its index and what the entry and the record are
// left holding are made of each machine's first record; a read that fails in a later block leaves
// them as they were.
TEST_F(LedgerRebuild, MachinesMetAgainInManyBlocksKeepTheirFirstRecord) {
  constexpr int kRecords = 4000, kMachines = 900;
  const std::string odd[] = {"\xB1\xB2-", "\x82\x60", " X "};
  std::string bytes;
  for (int n = 0; n < kRecords; ++n) {
    store::HistoryEntry e;
    // Every machine first within the first 1,800 records, then again and again.
    const int m = n < 2 * kMachines ? n / 2 : (n * 7) % kMachines;
    e[hf::machineNo] =
        n % 17 == 5 ? "" : "M" + std::to_string(m) + (m % 50 == 0 ? "-" + std::to_string(m) : "");
    e[hf::factoryName] = "工場" + std::to_string(n);
    e[hf::jobType] = "種別" + std::to_string(n % 3);
    e[hf::labourRatePerHour] = std::to_string(1000 + n % 7);
    store::HistoryRecord r;
    store::packHistoryRecord(e, "", r);
    std::string record(r.bytes());
    // Bytes the entry cannot hold, in the machine number's member itself for some.
    if (m % 97 == 3) {
      const std::string& o = odd[m % 3];
      const auto at =
          static_cast<std::size_t>(store::historyFieldMember(record, hf::machineNo).data() - record.data());
      record.replace(at + 10, o.size(), o);
    }
    bytes += record;
  }
  platform::writeWholeFile(historyPath(), bytes);
  openWith();
  const long long machines = [&] {
    std::set<std::string> distinct;
    platform::RecordFile f;
    f.open(historyPath(), store::HistoryRecord::kLength);
    f.forEach(1, f.count(), [&](long long, std::string_view r) {
      const std::string_view m = store::cleanedBytes(store::historyFieldMember(r, hf::machineNo));
      if (!m.empty()) distinct.emplace(m);
      return true;
    });
    return static_cast<long long>(distinct.size());
  }();
  ASSERT_GT(machines, kMachines);
  const Rebuilt one = rebuilt(machines);
  EXPECT_EQ(ledgerAt(2).field(lf::factoryName), "工場2");  // machine 1's first record
  failedRebuildLeaves(one, platform::testing::FaultOp::Read, 20, EIO, historyUnread());
  EXPECT_TRUE(rebuilt(machines) == one);
}

TEST_F(LedgerRebuild, NoEmptyOrUnreadableHistoryLeavesTheLedgerAsItWas) {
  oldLedger();
  addHistory({{hf::machineNo, "A"}});
  ImportScreen& s = openWith();
  const auto before = dataFiles();
  rebuild(screen::vbNo);
  EXPECT_EQ(dataFiles(), before);

  platform::writeWholeFile(historyPath(), "");
  rebuild(screen::vbYes, "保全履歴データがありません。");
  EXPECT_EQ(dataFiles()[std::string(store::fileName::ledger)],
            before.at(std::string(store::fileName::ledger)));

  std::filesystem::remove(historyPath());
  platform::makeFolder(historyPath());  // a history that cannot be opened
  rebuild(screen::vbYes, store::msg::recordFileNotWritable(historyPath()));
  EXPECT_EQ(platform::readWholeFile(ledgerPath()), before.at(std::string(store::fileName::ledger)));
  EXPECT_FALSE(platform::fileExists(firstBackup()));
  EXPECT_NE(s.Label11.backColor, 0x0000FFu);
}

TEST_F(LedgerRebuild, AFailureMidwayLeavesTheOldLedgerWhole) {
  oldLedger();
  for (int i = 0; i < 3000; ++i) addHistory({{hf::machineNo, "M-" + std::to_string(i)}});
  openWith();
  const std::string oldBytes = platform::readWholeFile(ledgerPath());
  const std::string oldIndex = platform::fileExists(indexPath()) ? platform::readWholeFile(indexPath()) : "";
  struct Case {
    platform::testing::FaultOp op;
    int nth;
    bool backupKept;
  };
  for (const Case& c : {Case{platform::testing::FaultOp::Write, 2, false},
                        Case{platform::testing::FaultOp::Rename, 1, true}}) {
    SCOPED_TRACE(static_cast<int>(c.op));
    std::filesystem::remove(firstBackup());
    platform::testing::failNth(c.op, c.nth, ENOSPC);
    rebuild(screen::vbYes, diskFull(), store::title::notice);
    platform::testing::clearFaults();
    EXPECT_EQ(platform::readWholeFile(ledgerPath()), oldBytes);
    EXPECT_FALSE(platform::fileExists(store::stagePathOf(ledgerPath())));
    EXPECT_EQ(platform::fileExists(firstBackup()), c.backupKept);
    if (c.backupKept) {
      EXPECT_EQ(platform::readWholeFile(firstBackup()), oldBytes);
    }
  }
}

// The new ledger is in place but its index cannot be saved (a disk that filled meanwhile; the
// rename needed no room): the user is told, and no index file of the old ledger is left for the
// next opening to take; that opening builds it from the new ledger.
TEST_F(LedgerRebuild, AnIndexSaveThatFailsIsToldAndLeavesNoIndexOfTheOldLedger) {
  oldLedger();
  addHistory({{hf::machineNo, "A"}});
  addHistory({{hf::machineNo, "B"}});
  openWith();
  run([&](ImportScreen&) { store::rebuildLedgerIndexFile(app->context()); });
  ASSERT_NE(platform::readWholeFile(indexPath()).find("OLD-1"), std::string::npos);
  // The ledger's rename, then the index file's.
  platform::testing::failNth(platform::testing::FaultOp::Rename, 2, ENOSPC);
  messages.expect("登録確認", text::rebuildWarning(), screen::vbYes);
  messages.expect("登録確認", text::rebuildDone(2, firstBackup()));
  messages.expect("設備台帳確認", store::msg::ledgerIndexNotStored(indexPath()));
  screen().Command47.click();
  platform::testing::clearFaults();
  EXPECT_EQ(ledgerAt(1).field(lf::machineNo), "A");
  EXPECT_FALSE(platform::fileExists(indexPath()));
  run([&](ImportScreen&) {
    state().ledgerIndex = {};
    store::loadLedgerIndex(app->context());
  });
  EXPECT_EQ(state().ledgerIndex.at(2, 1), "B");
  EXPECT_EQ(platform::fromCp932(platform::readWholeFile(indexPath())).substr(0, 4), "\"A\",");
}

// The question says what the new ledger will not hold and points to nothing this version lacks;
// the completion names the file that keeps the ledger as it was.
TEST_F(LedgerRebuild, TheTextsSayWhatIsNotCarriedOverAndWhereTheOldLedgerIs) {
  const std::string question = text::rebuildWarning();
  for (const char* said : {"点検カレンダー", "機器詳細仕様", "保全履歴が1件もない設備", "バックアップ"})
    EXPECT_NE(question.find(said), std::string::npos) << said;
  const std::string done = text::rebuildDone(2, "/data/Ma設備台帳.dat.rebuild1.bak");
  EXPECT_NE(done.find("\r　　/data/Ma設備台帳.dat.rebuild1.bak"), std::string::npos);
  EXPECT_EQ(text::rebuildDone(2, "").find("元の設備台帳"), std::string::npos) << "no ledger, no backup";
  for (const std::string& t : {question, done}) {
    // This version has no calendar import and writes no workbook.
    EXPECT_EQ(t.find("インポート"), std::string::npos) << t;
    EXPECT_EQ(t.find("Excel"), std::string::npos) << t;
  }
}

// Each rebuild keeps the ledger it replaces under the next free name: neither the sort's backup
// nor an earlier rebuild's is written over.
TEST_F(LedgerRebuild, ASecondRebuildKeepsTheFirstOnesBackup) {
  oldLedger();
  const std::string first = platform::readWholeFile(ledgerPath());
  addHistory({{hf::machineNo, "A"}});
  platform::writeWholeFile(store::backupPathOf(ledgerPath()), "sort backup");
  openWith();
  rebuild(screen::vbYes, text::rebuildDone(1, firstBackup()));
  const std::string second = platform::readWholeFile(ledgerPath());
  addHistory({{hf::machineNo, "B"}});
  const std::string secondBackup = ledgerPath() + ".rebuild2.bak";
  rebuild(screen::vbYes, text::rebuildDone(2, secondBackup));
  EXPECT_EQ(platform::readWholeFile(firstBackup()), first);
  EXPECT_EQ(platform::readWholeFile(secondBackup), second);
  EXPECT_EQ(platform::readWholeFile(store::backupPathOf(ledgerPath())), "sort backup");
  EXPECT_EQ(ledgerRecords(), 2);

  std::filesystem::remove(ledgerPath());  // no ledger: nothing to keep, and no name said
  rebuild(screen::vbYes, text::rebuildDone(2, ""));
  EXPECT_FALSE(platform::fileExists(ledgerPath() + ".rebuild3.bak"));
}

// The history is counted under the update lock: a record another PC appends while this one waits
// for the lock is in the new ledger.
TEST_F(LedgerRebuild, TheHistoryIsCountedUnderTheLock) {
  addHistory({{hf::machineNo, "A"}});
  openWith();
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  // The rebuild waits out the other PC's step however slowly a loaded machine runs it.
  const testsupport::UpdateLockWait patient(testsupport::kPatientUpdateLockWaitMs);
  platform::testing::stopIdleLockThread();  // a PC forked from a process of one thread
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int status = 0;
    try {
      platform::UpdateLock held(store::updateLockPath(state()));
      (void)!write(ready[1], "x", 1);
      usleep(300 * 1000);  // time enough for a count taken before the lock
      addHistory({{hf::machineNo, "LATE"}});
    } catch (...) {
      status = 1;
    }
    _exit(status);
  }
  char byte;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  rebuild(screen::vbYes, text::rebuildDone(2, platform::fileExists(ledgerPath()) ? firstBackup() : ""));
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ::close(ready[0]);
  ::close(ready[1]);
  ASSERT_EQ(ledgerRecords(), 2);
  EXPECT_EQ(ledgerAt(2).field(lf::machineNo), "LATE");
  EXPECT_EQ(state().historyCount, 2);
}

}  // namespace
}  // namespace import::testing
