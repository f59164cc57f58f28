// Record writes while other PCs register sorts: every write goes to the file at its path under the
// update lock, a correction writes only over the record it read, and the ledger index follows
// the ledger whichever PC saves it last.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <numeric>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_lock.h"
#include "platform/file_replace.h"
#include "platform/files.h"
#include "store/ledger_index.h"
#include "store/messages.h"
#include "store/paths.h"
#include "store/record_files.h"
#include "store/sorted_files.h"
#include "store_fixture.h"
#include "support/child_processes.h"
#include "support/file_times.h"
#include "support/share_client.h"

namespace store {
namespace {

using testing::StoreTest;
namespace hf = historyField;
namespace lf = ledgerField;

class RecordWritesTest : public StoreTest {
 protected:
  std::string historyPath() const { return dataFolder + "Ma保全履歴.dat"; }
  std::string ledgerPath() const { return dataFolder + "Ma設備台帳.dat"; }

  static void putHistory(ProgramState& s, const std::string& subject) {
    s.historyEntry = HistoryEntry{};
    s.historyEntry[hf::subject] = subject;
    s.historyEntry[hf::occurrenceDate] = "2024/04/01";
    s.workCommentText.clear();
    packHistoryRecord(s);
  }
  static std::string subjectOf(std::string_view bytes) {
    HistoryEntry e;
    std::string comment;
    unpackHistoryRecord(bytes, e, comment);
    return e[hf::subject];
  }
  std::vector<std::string> historySubjects() {
    platform::RecordFile file;
    file.open(historyPath(), HistoryRecord::kLength);
    std::vector<std::string> out;
    file.forEach(1, file.count(), [&](long long, std::string_view r) {
      out.push_back(subjectOf(r));
      return true;
    });
    return out;
  }
  // Another PC's sort register: the history in reverse order, renamed into place.
  static RegisterResult registerReversed(const Context& cx, RecordKind kind) {
    std::string path;
    if (kind == RecordKind::History)
      historyFilePath(cx.state, path);
    else
      ledgerFilePath(cx.state, path);
    testsupport::ageFile(path);  // the panel opened well after the last change
    const platform::FileStamp stamp = platform::settledStamp(path);
    const long long count =
        stamp.size / static_cast<long long>(kind == RecordKind::History ? HistoryRecord::kLength
                                                                        : LedgerRecord::kLength);
    std::vector<long long> numbers(static_cast<std::size_t>(count));
    std::iota(numbers.rbegin(), numbers.rend(), 1LL);
    return registerRecordFile(cx, kind, stamp, path, numbers);
  }
};

TEST_F(RecordWritesTest, AnAppendAfterAnotherPcsRegisterGoesIntoTheNewFile) {
  openHistoryFile(cx);
  for (const char* subject : {"一", "二"}) {
    putHistory(state, subject);
    appendHistoryRecord(state);
  }
  // The slot stays open on the old file while another PC registers a sort.
  ProgramState other;
  other.dataFolder = dataFolder;
  testing::ScriptedRuntime quiet;
  Context otherCx{other, quiet, clock, env};
  ASSERT_EQ(registerReversed(otherCx, RecordKind::History), RegisterResult::Registered);

  putHistory(state, "三");
  EXPECT_EQ(appendHistoryRecord(state), 3);
  EXPECT_EQ(historySubjects(), (std::vector<std::string>{"二", "一", "三"}));
  const std::string appended(state.historyRecord.bytes());
  putHistory(state, "訂正");
  EXPECT_EQ(correctHistoryRecord(state, 3, appended), Correction::Written);
  EXPECT_EQ(historySubjects(), (std::vector<std::string>{"二", "一", "訂正"}));
}

TEST_F(RecordWritesTest, ACorrectionWritesOnlyOverTheRecordItRead) {
  openHistoryFile(cx);
  for (const char* subject : {"一", "二", "三", "四"}) {
    putHistory(state, subject);
    appendHistoryRecord(state);
  }
  readHistoryRecord(state, 2);
  const std::string shown(state.historyRecord.bytes());

  ProgramState other;
  other.dataFolder = dataFolder;
  testing::ScriptedRuntime quiet;
  Context otherCx{other, quiet, clock, env};
  struct Case {
    const char* what;
    std::function<void()> meanwhile;
    Correction expected;
    std::vector<std::string> after;
  } cases[] = {
      {"nothing changed", [] {}, Correction::Written, {"一", "訂正", "三", "四"}},
      {"another PC corrected it",
       [&] {
         openHistoryFile(otherCx);
         readHistoryRecord(other, 2);
         const std::string read(other.historyRecord.bytes());
         putHistory(other, "他PC");
         ASSERT_EQ(correctHistoryRecord(other, 2, read), Correction::Written);
         other.files.closeAll();
       },
       Correction::ChangedMeanwhile,
       {"一", "他PC", "三", "四"}},
      {"another PC's sort renumbered the file",
       [&] { ASSERT_EQ(registerReversed(otherCx, RecordKind::History), RegisterResult::Registered); },
       Correction::ChangedMeanwhile,
       {"四", "三", "二", "一"}},
      {"another PC's row delete shortened the file",
       [&] {
         testsupport::ageFile(historyPath());
         const platform::FileStamp stamp = platform::settledStamp(historyPath());
         ASSERT_EQ(registerRecordFile(otherCx, RecordKind::History, stamp, historyPath(), {1}),
                   RegisterResult::Registered);
       },
       Correction::ChangedMeanwhile,
       {"一"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    state.files.closeAll();
    std::filesystem::remove(historyPath());
    openHistoryFile(cx);
    for (const char* subject : {"一", "二", "三", "四"}) {
      putHistory(state, subject);
      appendHistoryRecord(state);
    }
    c.meanwhile();
    putHistory(state, "訂正");
    EXPECT_EQ(correctHistoryRecord(state, 2, shown), c.expected);
    EXPECT_EQ(historySubjects(), c.after);
  }
}

TEST_F(RecordWritesTest, AFileThereButNotWritableHasItsOwnMessage) {
  std::filesystem::create_directory(historyPath());  // a folder in its place
  rt.expect("登録確認", msg::recordFileNotWritable(historyPath()));
  openHistoryFile(cx);
  EXPECT_FALSE(state.files.isOpen(slot::history));
  std::filesystem::remove(historyPath());
  std::filesystem::remove(dataFolder);
  rt.expect("登録確認", msg::missingHistoryFileMessage(historyPath()));
  openHistoryFile(cx);
}

// A link in the data folder is followed only while it leads inside the data folder or the
// program folder: one that leads elsewhere is refused, and nothing is written through it.
TEST_F(RecordWritesTest, ALinkOutOfTheDataFolderIsRefusedAndNothingIsWrittenThroughIt) {
  const std::string outside = root + "/elsewhere/";
  std::filesystem::create_directories(outside);
  writeFile(outside + "victim.dat", "someone else's");
  struct Case {
    const char* what;
    std::string target;
    bool refused;
  } cases[] = {{"outside", outside + "victim.dat", true},
               {"outside, to no file yet", outside + "new.dat", true},
               {"to itself", historyPath(), true},
               {"inside the data folder", dataFolder + "real.dat", false},
               {"inside the program folder", clientFolder + "real.dat", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    state.files.closeAll();
    std::filesystem::remove(historyPath());
    std::filesystem::create_symlink(c.target, historyPath());
    if (c.refused) rt.expect("登録確認", msg::linkLeadsOutside(historyPath()));
    openHistoryFile(cx);
    EXPECT_EQ(state.files.isOpen(slot::history), !c.refused);
    EXPECT_FALSE(std::filesystem::exists(outside + "new.dat")) << "no file made through the link";
    // The whole-file writers of the data folder refuse it too.
    std::filesystem::remove(dataFolder + "Ma機器番号.dat");
    std::filesystem::create_symlink(c.target, dataFolder + "Ma機器番号.dat");
    saveLedgerIndex(cx);
  }
  EXPECT_EQ(readFile(outside + "victim.dat"), "someone else's");

  // A plain file is checked by its open alone: no status request more on a share.
  state.files.closeAll();
  std::filesystem::remove(historyPath());
  writeFile(historyPath(), "");
  const platform::testing::FileRequests before = platform::testing::fileRequests();
  openHistoryFile(cx);
  EXPECT_TRUE(state.files.isOpen(slot::history));
  EXPECT_EQ(platform::testing::fileRequests().statuses, before.statuses);
  EXPECT_EQ(platform::testing::fileRequests().opens, before.opens + 1);
}

// Three PCs append pages while a fourth registers sorts and row deletes of the same history:
// every page acknowledged is in the file once.
TEST_F(RecordWritesTest, PagesAppendedWhileAnotherPcRegistersSortsAndDeletesAreNeverLost) {
  constexpr int kWriters = 3, kEach = 120, kRegisters = 25;
  openHistoryFile(cx);
  putHistory(state, "消す");
  appendHistoryRecord(state);
  state.files.closeAll();
  testsupport::runInChildProcesses(kWriters + 1, [&](int pc) {
    ProgramState s;
    s.dataFolder = dataFolder;
    testing::ScriptedRuntime quiet;
    Context c{s, quiet, clock, env};
    if (pc == kWriters) {
      for (int i = 0; i < kRegisters; ++i) {
        registerReversed(c, RecordKind::History);
        // A row delete: every record but the marked one, when it is still there.
        std::string path;
        historyFilePath(s, path);
        const platform::FileStamp stamp = platform::settledStamp(path);
        platform::RecordFile file;
        file.open(path, HistoryRecord::kLength);
        std::vector<long long> keep;
        file.forEach(1, file.count(), [&](long long n, std::string_view r) {
          if (subjectOf(r) != "消す") keep.push_back(n);
          return true;
        });
        file.close();
        registerRecordFile(c, RecordKind::History, stamp, path, keep);
      }
      return;
    }
    openHistoryFile(c);
    for (int i = 0; i < kEach; ++i) {
      putHistory(s, "PC" + std::to_string(pc) + "-" + std::to_string(i));
      appendHistoryRecord(s);
    }
  });
  std::map<std::string, int> seen;
  for (const std::string& subject : historySubjects()) ++seen[subject];
  for (int pc = 0; pc < kWriters; ++pc)
    for (int i = 0; i < kEach; ++i) {
      const std::string key = "PC" + std::to_string(pc) + "-" + std::to_string(i);
      EXPECT_EQ(seen[key], 1) << key;
    }
  EXPECT_EQ(std::filesystem::file_size(historyPath()) % HistoryRecord::kLength, 0u);
}

// A page named name appended by the PC of cx, to the history or the ledger.
void appendPage(const Context& cx, RecordKind kind, const std::string& name) {
  ProgramState& s = cx.state;
  if (kind == RecordKind::History) {
    openHistoryFile(cx);
    s.historyEntry = HistoryEntry{};
    s.historyEntry[hf::subject] = name;
    s.historyEntry[hf::occurrenceDate] = "2024/04/01";
    s.workCommentText.clear();
    packHistoryRecord(s);
    appendHistoryRecord(s);
  } else {
    openLedgerFile(cx);
    s.ledgerRecord.clear();
    s.ledgerRecord.setField(lf::machineNo, name);
    appendLedgerRecord(s);
  }
}

// Another PC's page, appended by a program run of its own on cx's data folder.
void appendOtherPcsPage(const Context& cx, RecordKind kind) {
  ProgramState s;
  s.dataFolder = cx.state.dataFolder;
  testing::ScriptedRuntime quiet;
  appendPage(Context{s, quiet, cx.clock, cx.env}, kind, "OTHER-PCS-PAGE");
}

std::size_t timesIn(const std::string& bytes, const std::string& name) {
  std::size_t n = 0;
  for (std::size_t at = bytes.find(name); at != std::string::npos; at = bytes.find(name, at + 1)) ++n;
  return n;
}

// A PC frozen past the stale time while it holds the update lock (asleep, paused, hung), just
// before it commits a step: another PC takes the lock over and registers a page meanwhile. Woken,
// the first writes nothing: its step fails as one to run again, it leaves no staged file, and the
// other's page is in the file.
TEST_F(RecordWritesTest, APcFrozenPastTheStaleTimeAtItsCommitWritesNothingOnceItWakes) {
  const testsupport::NoByteLocksCarried played(testsupport::kFrozenPcStaleMs);
  const struct {
    const char* what;
    RecordKind kind;
    bool sort;  // a sort register's rename, else an append's write
  } cases[] = {{"a history sort register", RecordKind::History, true},
               {"a ledger sort register", RecordKind::Ledger, true},
               {"a history page's append", RecordKind::History, false},
               {"a ledger page's append", RecordKind::Ledger, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = c.kind == RecordKind::History ? historyPath() : ledgerPath();
    for (const char* name : {"PAGE-ONE", "PAGE-TWO"}) appendPage(cx, c.kind, name);
    state.files.closeAll();
    bool lost = false;
    {
      const testsupport::OtherPcWhileFrozen other([&] { appendOtherPcsPage(cx, c.kind); },
                                                  testsupport::FrozenAt::beforeTheCheck, path);
      try {
        if (c.sort)
          registerReversed(cx, c.kind);
        else
          appendPage(cx, c.kind, "WOKEN-PCS-PAGE");
      } catch (const platform::UpdateLockBusy&) {
        lost = true;
      }
      EXPECT_TRUE(other.ran()) << "the other PC's page while this PC was frozen";
    }
    state.files.closeAll();
    EXPECT_TRUE(lost) << "the woken PC's step told as done";
    const std::string bytes = readFile(path);
    EXPECT_EQ(timesIn(bytes, "OTHER-PCS-PAGE"), 1u);
    EXPECT_EQ(timesIn(bytes, "PAGE-ONE") + timesIn(bytes, "PAGE-TWO"), 2u);
    EXPECT_EQ(timesIn(bytes, "WOKEN-PCS-PAGE"), 0u);
    for (const auto& entry : std::filesystem::directory_iterator(dataFolder)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind(".Ma更新中.lock", 0) == 0) continue;  // the lock's folders of its own
      EXPECT_TRUE(name.find(".~") == std::string::npos && !name.ends_with(".new")) << name << " left";
    }
    std::filesystem::remove(path);
  }
}

// A PC frozen past the stale time between its last check of the hold and a page's write, while
// another PC takes the lock over and appends its page at the same number: the woken PC's write
// goes (nothing can stop a write already decided), but never silently: its step tells which page
// of which file it may have written over.
TEST_F(RecordWritesTest, APcFrozenBetweenItsHoldCheckAndItsWriteTellsWhichPageItMayHaveWrittenOver) {
  const testsupport::NoByteLocksCarried played(testsupport::kFrozenPcStaleMs);
  const struct {
    const char* what;
    RecordKind kind;
  } cases[] = {{"a history page's append", RecordKind::History}, {"a ledger page's append", RecordKind::Ledger}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = c.kind == RecordKind::History ? historyPath() : ledgerPath();
    for (const char* name : {"PAGE-ONE", "PAGE-TWO"}) appendPage(cx, c.kind, name);
    state.files.closeAll();
    long long toldRecord = 0;
    std::string toldPath;
    {
      const testsupport::OtherPcWhileFrozen other([&] { appendOtherPcsPage(cx, c.kind); },
                                                  testsupport::FrozenAt::betweenCheckAndWrite, path);
      try {
        appendPage(cx, c.kind, "WOKEN-PCS-PAGE");
      } catch (const platform::UpdateLockLostAfterWrite& e) {
        toldRecord = e.record();
        toldPath = e.path();
      }
      EXPECT_TRUE(other.ran()) << "the other PC's page while this PC was frozen";
    }
    state.files.closeAll();
    EXPECT_EQ(toldRecord, 3) << "the write over the other PC's page went untold";
    EXPECT_EQ(toldPath, path);
    const std::string bytes = readFile(path);
    EXPECT_EQ(timesIn(bytes, "PAGE-ONE") + timesIn(bytes, "PAGE-TWO"), 2u);
    EXPECT_EQ(timesIn(bytes, "OTHER-PCS-PAGE") + timesIn(bytes, "WOKEN-PCS-PAGE"), 1u);
    std::filesystem::remove(path);
  }
}

// Another PC's correction of page 1, by a program run of its own on cx's data folder.
void correctOtherPcsPage(const Context& cx, RecordKind kind) {
  ProgramState s;
  s.dataFolder = cx.state.dataFolder;
  testing::ScriptedRuntime quiet;
  const Context other{s, quiet, cx.clock, cx.env};
  if (kind == RecordKind::History) {
    openHistoryFile(other);
    readHistoryRecord(s, 1);
    const std::string asRead(s.historyRecord.bytes());
    unpackHistoryRecord(s);
    s.historyEntry[hf::subject] = "OTHER-PCS-PAGE";
    packHistoryRecord(s);
    if (correctHistoryRecord(s, 1, asRead) != Correction::Written) throw std::runtime_error("not corrected");
  } else {
    openLedgerFile(other);
    readLedgerRecord(s, 1);
    const std::string asRead(s.ledgerRecord.bytes());
    s.ledgerRecord.setField(lf::machineNo, "OTHER-PCS-PAGE");
    if (correctLedgerRecord(s, 1, asRead) != Correction::Written) throw std::runtime_error("not corrected");
  }
}

// A PC frozen past the stale time under its hold, before its correction reads the page to compare:
// another PC takes the lock over and corrects that page meanwhile. Woken, the first finds the page
// changed, and is told what happened, its hold lost (nothing written, run it again), as a write
// under the lost hold is told; not that some PC changed the page since it was shown.
TEST_F(RecordWritesTest, APageChangedWhileThisPcsHoldWasTakenOverIsToldAsTheHoldLost) {
  const testsupport::NoByteLocksCarried played(testsupport::kFrozenPcStaleMs);
  const struct {
    const char* what;
    RecordKind kind;
    bool update;  // a read-change-write of the machine's page, else a correction
  } cases[] = {{"a history page's correction", RecordKind::History, false},
               {"a ledger page's correction", RecordKind::Ledger, false},
               {"a ledger page's update", RecordKind::Ledger, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = c.kind == RecordKind::History ? historyPath() : ledgerPath();
    appendPage(cx, c.kind, "PAGE-ONE");
    std::string shown;
    if (c.kind == RecordKind::History) {
      readHistoryRecord(state, 1);
      shown = state.historyRecord.bytes();
    } else {
      readLedgerRecord(state, 1);
      shown = state.ledgerRecord.bytes();
    }
    state.files.closeAll();
    // This PC stops at a write under its hold, the first request it makes once it wakes.
    const std::string stoppedAt = dataFolder + "stopped-here";
    bool lost = false;
    {
      const testsupport::OtherPcWhileFrozen other([&] { correctOtherPcsPage(cx, c.kind); },
                                                  testsupport::FrozenAt::beforeTheCheck, stoppedAt);
      const platform::UpdateLock hold(updateLockPath(state));
      EXPECT_THROW(platform::deleteFileIfThere(stoppedAt), platform::UpdateLockLost);
      EXPECT_TRUE(other.ran()) << "the other PC's correction while this PC was frozen";
      try {
        if (c.kind == RecordKind::History) {
          openHistoryFile(cx);
          correctHistoryRecord(state, 1, shown);
        } else if (!c.update) {
          openLedgerFile(cx);
          correctLedgerRecord(state, 1, shown);
        } else {
          openLedgerFile(cx);
          updateLedgerRecordOfMachine(state, 1, "PAGE-ONE", [](LedgerRecord&) { return true; });
        }
      } catch (const platform::UpdateLockLost&) {
        lost = true;
      }
    }
    state.files.closeAll();
    EXPECT_TRUE(lost) << "told as a page some PC changed, not as this PC's hold lost";
    EXPECT_EQ(timesIn(readFile(path), "OTHER-PCS-PAGE"), 1u);
    std::filesystem::remove(path);
  }
}

// Four PCs save ledger pages while a fifth registers ledger sorts: the index file ends equal to
// the ledger.
TEST_F(RecordWritesTest, TheLedgerIndexFollowsTheLedgerThroughAnotherPcsSorts) {
  constexpr int kWriters = 4, kEach = 40, kRegisters = 15;
  const testsupport::UpdateLockWait patient(testsupport::kPatientUpdateLockWaitMs);
  testsupport::runInChildProcesses(kWriters + 1, [&](int pc) {
    ProgramState s;
    s.dataFolder = dataFolder;
    testing::ScriptedRuntime quiet;
    Context c{s, quiet, clock, env};
    if (pc == kWriters) {
      for (int i = 0; i < kRegisters; ++i) registerReversed(c, RecordKind::Ledger);
      return;
    }
    loadLedgerIndex(c);
    for (int i = 0; i < kEach; ++i) {
      openLedgerFile(c);
      s.ledgerRecord.clear();
      s.ledgerRecord.setField(lf::machineNo, "M" + std::to_string(pc) + "-" + std::to_string(i));
      s.ledgerRecord.setField(lf::factoryName, "工場" + std::to_string(pc));
      const long long n = appendLedgerRecord(s);
      storeLedgerIndexRow(c, n);
    }
  });
  const std::string saved = readFile(dataFolder + "Ma機器番号.dat");
  buildLedgerIndex(cx);
  ASSERT_EQ(state.ledgerCount, kWriters * kEach);
  saveLedgerIndex(cx);
  EXPECT_EQ(saved, readFile(dataFolder + "Ma機器番号.dat"));
}

}  // namespace
}  // namespace store
