#include "store/record_files.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "platform/file_lock.h"
#include "platform/files.h"
#include "store/messages.h"
#include "store/paths.h"
#include "store_fixture.h"
#include "support/child_processes.h"
#include "support/share_client.h"

namespace store {
namespace {

using testing::StoreTest;

class RecordFilesTest : public StoreTest {
 protected:
  std::string historyPath() const { return dataFolder + "Ma保全履歴.dat"; }
  std::string ledgerPath() const { return dataFolder + "Ma設備台帳.dat"; }
  static void sizeFile(const std::string& path, std::uintmax_t bytes) {
    writeFile(path, "");
    std::filesystem::resize_file(path, bytes);  // sparse: cheap even at capacity
  }
};

TEST_F(RecordFilesTest, OpeningCreatesAMissingFileAndCountsWholeRecords) {
  openHistoryFile(cx);
  EXPECT_TRUE(std::filesystem::exists(historyPath()));
  EXPECT_EQ(state.historyCount, 0);
  EXPECT_EQ(state.filePath, historyPath());
  EXPECT_TRUE(state.files.isOpen(slot::history));

  struct Case {
    std::uintmax_t bytes;
    long long count;
  } cases[] = {{3650 * 5, 5}, {3650 * 5 / 2, 2}, {3650 * 7 / 2, 3}, {3650 * 3 + 1, 3}, {3650 * 3 - 1, 2}};
  for (const auto& c : cases) {
    state.files.closeAll();
    sizeFile(historyPath(), c.bytes);
    openHistoryFile(cx);
    EXPECT_EQ(state.historyCount, c.count) << c.bytes;
  }
  sizeFile(ledgerPath(), 5205 * 9);
  openLedgerFile(cx);
  EXPECT_EQ(state.ledgerCount, 9);
}

TEST_F(RecordFilesTest, CapacityNoticeClampsCountAndCurrentNumber) {
  sizeFile(historyPath(), 3650ULL * 50008);
  state.currentHistoryNo = 50009;
  openHistoryFile(cx);
  EXPECT_EQ(state.historyCount, 50008);  // no notice below the limit
  EXPECT_EQ(state.currentHistoryNo, 50009);

  state.files.closeAll();
  sizeFile(historyPath(), 3650ULL * 50009);
  state.currentHistoryNo = 12;
  rt.expect("データ容量確認", "保全履歴データが 許容量件数 50009を超えました\r　確認してください。");
  openHistoryFile(cx);
  EXPECT_EQ(state.historyCount, 50009);
  EXPECT_EQ(state.currentHistoryNo, 50009);

  sizeFile(ledgerPath(), 5205ULL * 50100);
  state.currentLedgerNo = 3;
  rt.expect("データ容量確認", "設備台帳データが 許容量台数 50009を超えました\r　確認してください。");
  openLedgerFile(cx);
  EXPECT_EQ(state.ledgerCount, 50009);
  EXPECT_EQ(state.currentLedgerNo, 50009);

  // The provisional copies have no limit.
  sizeFile(dataFolder + "Ma保全履歴仮.dat", 3650ULL * 50100);
  openHistoryTempFile(cx);
  EXPECT_EQ(state.historyTempCount, 50100);
}

TEST_F(RecordFilesTest, UnreachableFolderGivesTheMissingFileMessageAndKeepsTheCount) {
  state.clientSettings[client::dataFolderPath] = root + "/offline/";
  state.dataFolder = root + "/offline/";
  state.historyCount = 7;
  state.ledgerCount = 8;
  state.historyTempCount = 9;
  state.ledgerTempCount = 10;
  const std::string h = root + "/offline/Ma保全履歴.dat";
  rt.expect(
      "登録確認",
      h + "\rデータフォルダーに  Ma保全履歴.dat ファイルがありません。\rデータの有無を確認してください。");
  openHistoryFile(cx);
  rt.expect(
      "登録確認",
      root + "/offline/Ma設備台帳.dat" +
          "\rデータフォルダーに　Ma設備台帳.dat ファイルがありません。\rデータの有無を確認してください。");
  openLedgerFile(cx);
  rt.expect("登録確認", msg::missingHistoryFileMessage(root + "/offline/Ma保全履歴仮.dat"));
  openHistoryTempFile(cx);
  rt.expect("登録確認", msg::missingLedgerFileMessage(root + "/offline/Ma設備台帳仮.dat"));
  openLedgerTempFile(cx);
  EXPECT_EQ(state.historyCount, 7);
  EXPECT_EQ(state.ledgerCount, 8);
  EXPECT_EQ(state.historyTempCount, 9);
  EXPECT_EQ(state.ledgerTempCount, 10);
  for (int n : {2, 3, 4}) EXPECT_FALSE(state.files.isOpen(n)) << n;
}

TEST_F(RecordFilesTest, NoDataFolderIsAMissingFileNotOneInTheWorkingDirectory) {
  state.dataFolder = "";
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(root);
  rt.expect("登録確認", msg::missingHistoryFileMessage("Ma保全履歴.dat"));
  openHistoryFile(cx);
  std::filesystem::current_path(cwd);
  EXPECT_FALSE(std::filesystem::exists(root + "/Ma保全履歴.dat"));
  EXPECT_FALSE(state.files.isOpen(slot::history));
}

TEST_F(RecordFilesTest, ProvisionalHistoryAndLedgerShareSlotThree) {
  openLedgerFile(cx);
  EXPECT_EQ(state.files.at(slot::ledger).path(), ledgerPath());
  openHistoryTempFile(cx);  // closes the ledger file
  EXPECT_EQ(state.files.at(3).path(), dataFolder + "Ma保全履歴仮.dat");
  EXPECT_EQ(state.files.at(3).recordLength(), 3650u);
  openLedgerFile(cx);  // and back
  EXPECT_EQ(state.files.at(3).path(), ledgerPath());
  EXPECT_EQ(state.files.at(3).recordLength(), 5205u);
  openLedgerTempFile(cx);
  openHistoryFile(cx);
  EXPECT_TRUE(state.files.isOpen(2) && state.files.isOpen(3) && state.files.isOpen(4));
}

TEST_F(RecordFilesTest, RecountingKeepsTheLedgerFileWithinAnEventAndOpensItAtItsPathInTheNext) {
  sizeFile(ledgerPath(), 5205 * 3);
  openLedgerFile(cx);
  state.filePath = "elsewhere";
  std::filesystem::resize_file(ledgerPath(), 5205 * 5);  // another PC appended two
  recountLedgerFile(cx);
  EXPECT_EQ(state.ledgerCount, 5);
  EXPECT_EQ(state.filePath, ledgerPath());

  // Another PC put a new file in its place (a sort), or deleted it: the next user event opens the
  // file at its path.
  sizeFile(ledgerPath() + ".new", 5205);
  std::filesystem::rename(ledgerPath() + ".new", ledgerPath());
  state.files.reopenAtNextUse();
  recountLedgerFile(cx);
  EXPECT_EQ(state.ledgerCount, 1);
  std::filesystem::remove(ledgerPath());
  state.files.reopenAtNextUse();
  recountLedgerFile(cx);
  EXPECT_EQ(state.ledgerCount, 0);
  EXPECT_TRUE(std::filesystem::exists(ledgerPath())) << "created, as an open does";
  sizeFile(ledgerPath(), 5205 * 2);
  recountLedgerFile(cx);
  EXPECT_EQ(state.ledgerCount, 2) << "the created file is the one kept";

  openHistoryTempFile(cx);  // slot 3 holds another file
  recountLedgerFile(cx);
  EXPECT_EQ(state.files.at(slot::ledger).path(), ledgerPath());
  EXPECT_EQ(state.files.at(slot::ledger).recordLength(), 5205u);

  // A recount runs once per machine lookup: the count is limited, but it tells nothing and
  // leaves the page's number alone (the user hears of a full ledger from the screen's opener).
  std::filesystem::resize_file(ledgerPath(), 5205ULL * 50100);
  for (int i = 0; i < 2; ++i) {
    state.currentLedgerNo = 3;
    recountLedgerFile(cx);
    EXPECT_EQ(state.ledgerCount, 50009);
    EXPECT_EQ(state.currentLedgerNo, 3);
  }

  if (geteuid() != 0) {  // root opens a read-only file all the same
    // A file that refuses writing (a share giving this PC read rights only) is read all the same,
    // and refuses every write.
    std::filesystem::permissions(ledgerPath(), std::filesystem::perms::owner_read);
    state.ledgerCount = 8;
    state.files.reopenAtNextUse();
    recountLedgerFile(cx);
    EXPECT_EQ(state.ledgerCount, 50009);
    ASSERT_TRUE(state.files.isOpen(slot::ledger));
    EXPECT_TRUE(state.files.at(slot::ledger).isReadOnly());
    EXPECT_THROW(state.files.at(slot::ledger).write(1, "x"), platform::FileError);
    std::filesystem::permissions(ledgerPath(), std::filesystem::perms::owner_all);
  }

  std::filesystem::resize_file(ledgerPath(), 5205);
  openLedgerFile(cx);
  state.dataFolder = root + "/offline/";
  rt.expect("登録確認", msg::missingLedgerFileMessage(root + "/offline/Ma設備台帳.dat"));
  recountLedgerFile(cx);
  EXPECT_FALSE(state.files.isOpen(slot::ledger));
}

// Within one user event, opening a file the slot already holds keeps it (no open request, on a
// share a round trip each); the next event opens the file at its path again, so a new file another
// PC renamed in, or a deletion, is met there, whatever a share answers for an open file: files
// numbered by their names, or the status of an open file answered by its name (where the check
// that the held file is the one at its path was always true).
TEST_F(RecordFilesTest, OpeningAgainKeepsTheHeldFileWithinAnEventAndTheNextEventOpensTheFileAtItsPath) {
  const struct {
    const char* what;
    bool byName, statusByName;
  } shares[] = {{"a local file system", false, false},
                {"files numbered by name", true, false},
                {"an open file's status answered by its name", false, true}};
  for (const auto& share : shares) {
    SCOPED_TRACE(share.what);
    platform::testing::numberFilesByName(share.byName);
    platform::testing::answerStatusByName(share.statusByName);
    state.files.closeAll();
    sizeFile(historyPath(), 3650 * 3);
    openHistoryFile(cx);
    const auto opens = [] { return platform::testing::fileRequests().opens; };
    long before = opens();
    std::filesystem::resize_file(historyPath(), 3650 * 5);  // another PC appended two
    openHistoryFile(cx);
    EXPECT_EQ(state.historyCount, 5);
    EXPECT_EQ(opens(), before) << "kept";

    sizeFile(historyPath() + ".new", 3650 * 5);
    std::filesystem::rename(historyPath() + ".new", historyPath());
    std::filesystem::resize_file(historyPath(), 3650);
    state.files.reopenAtNextUse();  // the next user event
    before = opens();
    openHistoryFile(cx);
    EXPECT_EQ(state.historyCount, 1);
    EXPECT_GT(opens(), before) << "the new file opened";
    std::string record(3650, 'x');
    state.files.at(slot::history).write(1, record);
    EXPECT_EQ(readFile(historyPath()), record) << "written to the file at the path";

    std::filesystem::remove(historyPath());
    state.files.reopenAtNextUse();
    openHistoryFile(cx);
    EXPECT_EQ(state.historyCount, 0);
    EXPECT_TRUE(std::filesystem::exists(historyPath())) << "created, as an open does";
  }
  platform::testing::numberFilesByName(false);
  platform::testing::answerStatusByName(false);
}

// The update lock's take opens a held file again at its path, from the server; a take nested in
// it (a save inside a registration) finds the file so already and opens nothing.
TEST_F(RecordFilesTest, OnlyTheOutermostLockTakeOpensTheHeldFileAgain) {
  sizeFile(historyPath(), 3650 * 3);
  openHistoryFile(cx);
  const auto takeAndRead = [&] {
    const auto lock = lockSharedFilesQuietly(state);
    state.files.at(slot::history);
  };
  EXPECT_EQ(testsupport::opensBy(takeAndRead), 1) << "the outermost take";
  const auto outer = lockSharedFilesQuietly(state);
  state.files.at(slot::history);
  EXPECT_EQ(testsupport::opensBy(takeAndRead), 0) << "a nested take";
}

TEST_F(RecordFilesTest, DeletesCloseTheirSlotAndTrapOnlyTheProvisionalLedger) {
  openLedgerTempFile(cx);
  deleteLedgerTempFile(state);
  EXPECT_FALSE(state.files.isOpen(slot::ledgerTemp));
  EXPECT_FALSE(std::filesystem::exists(dataFolder + "Ma設備台帳仮.dat"));
  EXPECT_NO_THROW(deleteLedgerTempFile(state));  // missing: ignored

  openHistoryTempFile(cx);
  deleteHistoryTempFile(state);
  EXPECT_FALSE(state.files.isOpen(slot::historyTemp));
  EXPECT_FALSE(std::filesystem::exists(dataFolder + "Ma保全履歴仮.dat"));
  EXPECT_THROW(deleteHistoryTempFile(state), platform::FileError);

  openLedgerFile(cx);
  deleteLedgerFile(state);
  EXPECT_FALSE(std::filesystem::exists(ledgerPath()));
  EXPECT_EQ(state.filePath, ledgerPath());
}

TEST_F(RecordFilesTest, RecordsAreReadAndWrittenByNumber) {
  openHistoryFile(cx);
  state.historyEntry[historyField::subject] = "ポンプ異音";
  state.historyEntry[historyField::occurrenceDate] = "2024/04/01";
  state.workCommentText = "交換済";
  packHistoryRecord(state);
  EXPECT_EQ(appendHistoryRecord(state), 1);
  EXPECT_EQ(state.historyCount, 1);
  const std::string first(state.historyRecord.bytes());
  state.historyEntry[historyField::subject] = "二件目";
  packHistoryRecord(state);
  EXPECT_EQ(appendHistoryRecord(state), 2);
  state.historyEntry[historyField::subject] = "訂正";
  packHistoryRecord(state);
  EXPECT_EQ(correctHistoryRecord(state, 1, first), Correction::Written);  // at its own number
  EXPECT_EQ(std::filesystem::file_size(historyPath()), 2u * 3650);

  state.historyEntry = HistoryEntry{};
  readHistoryRecord(state, 1);
  unpackHistoryRecord(state);
  EXPECT_EQ(state.historyEntry[historyField::subject], "訂正");
  EXPECT_EQ(state.workCommentText, "交換済");
  readHistoryRecord(state, 3);  // past the end: an empty buffer
  EXPECT_EQ(state.historyRecord.bytes(), std::string(3650, '\0'));

  openLedgerFile(cx);
  state.ledgerRecord.setField(ledgerField::machineNo, "M-1");
  state.ledgerRecord.setCalendarMark(6, 240, CalendarMark::OtherWork);
  EXPECT_EQ(appendLedgerRecord(state), 1);
  EXPECT_EQ(state.ledgerCount, 1);
  state.ledgerRecord.clear();
  readLedgerRecord(state, 1);
  EXPECT_EQ(state.ledgerRecord.field(ledgerField::machineNo), "M-1");
  EXPECT_EQ(state.ledgerRecord.calendarMark(6, 240), CalendarMark::OtherWork);
  EXPECT_EQ(readFile(ledgerPath()).substr(5199, 2), "\x81\x9F");
}

// Several processes append at once, as PCs registering at the same moment: every record lands
// whole under its own number.
TEST_F(RecordFilesTest, ConcurrentAppendsFromSeveralProcessesLoseNothing) {
  constexpr int kProcesses = 6, kEach = 40;
  openHistoryFile(cx);
  state.files.closeAll();
  std::vector<pid_t> children;
  const testsupport::UpdateLockWait patient(testsupport::kPatientUpdateLockWaitMs);  // turns, not waits, are tested
  platform::testing::stopIdleLockThread();  // PCs forked from a process of one thread
  for (int p = 0; p < kProcesses; ++p) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int rc = 0;
      try {
        ProgramState s;
        s.dataFolder = dataFolder;
        testing::ScriptedRuntime quiet;
        Context c{s, quiet, clock, env};
        openHistoryFile(c);
        for (int i = 0; i < kEach; ++i) {
          std::string id = "P" + std::to_string(p) + "-" + std::to_string(i);
          for (int k = 2; k <= 89; ++k) s.historyEntry[k] = id;  // every member tells whose it is
          s.workCommentText = id;
          packHistoryRecord(s);
          const long long n = appendHistoryRecord(s);
          if (n < 1) rc = 1;
        }
      } catch (...) {
        rc = 2;
      }
      _exit(rc);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

  openHistoryFile(cx);
  ASSERT_EQ(state.historyCount, kProcesses * kEach);
  EXPECT_EQ(std::filesystem::file_size(historyPath()), 3650u * kProcesses * kEach);
  std::set<std::string> seen;
  for (long long n = 1; n <= state.historyCount; ++n) {
    readHistoryRecord(state, n);
    unpackHistoryRecord(state);
    const std::string id = state.historyEntry[historyField::subject];
    for (int k = 3; k <= 89; ++k)
      ASSERT_EQ(state.historyEntry[k], id) << "record " << n << " torn at field " << k;
    EXPECT_TRUE(seen.insert(id).second) << id << " twice";
  }
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(kProcesses * kEach));
}

}  // namespace
}  // namespace store
