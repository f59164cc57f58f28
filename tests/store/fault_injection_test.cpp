// Every whole-file writer of the store driven through each failure point of the file layer (the
// nth write, fsync or rename failing as a full or broken disk would): afterwards the file holds
// exactly its old bytes (or is still absent) or exactly the new ones, nothing else is left in the
// folder, and a writer that reports failures has reported this one.
#include <algorithm>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>

#include "platform/files.h"
#include "platform/record_file.h"
#include "platform/value_file.h"
#include "store/item_lists.h"
#include "store/ledger_index.h"
#include "store/paths.h"
#include "store/record_files.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"
#include "store/simple_history_cache.h"
#include "store_fixture.h"

namespace store {
namespace {

using platform::testing::FaultOp;

// Answers every box with No and counts them; ending the program unwinds.
class CountingRuntime : public testing::ScriptedRuntime {
 public:
  int msgBox(std::string_view, screen::Buttons, std::string_view) override {
    ++boxes;
    return screen::vbNo;
  }
  int boxes = 0;
};

class FaultInjectionTest;

struct Writer {
  const char* name;
  std::string (*path)(const FaultInjectionTest&);
  // Sets up the state whose file the writer makes (and any file it reads on the way).
  void (*prepare)(FaultInjectionTest&);
  // Runs the writer; returns whether the caller learnt of a failure.
  bool (*run)(FaultInjectionTest&);
  bool reportsFailure;  // false where a failed save is silent by design
  // false for a file its reader makes again when a crash left it torn: no flush to fail
  bool flushes = true;
};

void PrintTo(const Writer& w, std::ostream* os) {
  *os << w.name;
}

class FaultInjectionTest : public testing::StoreTest, public ::testing::WithParamInterface<Writer> {
 public:
  using StoreTest::clientFolder, StoreTest::dataFolder, StoreTest::state, StoreTest::cx;
  ~FaultInjectionTest() override { platform::testing::clearFaults(); }

  static std::string valueLines(std::initializer_list<const char*> texts) {
    platform::ValueWriter w;
    for (const char* t : texts) {
      w.text(t);
      w.endLine();
    }
    return w.bytes();
  }
  // The update lock's own files aside: the next take's folder is staged between takes.
  std::set<std::string> folderContents() const {
    std::set<std::string> names;
    for (const auto& folder : {clientFolder, dataFolder})
      for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.path().filename().string().find("Ma更新中.lock") == std::string::npos) names.insert(e.path().string());
    return names;
  }
  // The state of a fresh run, as the writer is given it.
  void freshState() {
    state.files.closeAll();
    state.ioErrorState = 0;
    state.ledgerIndex = {};
    state.simpleHistoryCache = {};
    GetParam().prepare(*this);
  }
  void putOld(const std::optional<std::string>& old) {
    std::filesystem::remove(GetParam().path(*this));
    if (old) writeFile(GetParam().path(*this), *old);
  }
  std::optional<std::string> current() const {
    const std::string path = GetParam().path(*this);
    if (!std::filesystem::exists(path)) return std::nullopt;
    return readFile(path);
  }

  CountingRuntime quiet;
  Context quietCx{state, quiet, clock, env};
};

void writeLedger(const ProgramState& s, int machines) {
  platform::RecordFile f;
  std::string path;
  f.open(ledgerFilePath(s, path), LedgerRecord::kLength);
  for (int j = 1; j <= machines; ++j) {
    LedgerRecord r;
    r.setField(ledgerField::machineNo, "M-" + std::to_string(j));
    r.setField(ledgerField::factoryName, "第二工場");
    f.write(j, r.bytes());
  }
}

void writeHistory(const ProgramState& s, int records) {
  platform::RecordFile f;
  std::string path;
  f.open(historyFilePath(s, path), HistoryRecord::kLength);
  for (int j = 1; j <= records; ++j) {
    HistoryEntry e;
    e[historyField::subject] = "油漏れ" + std::to_string(j);
    e[historyField::factoryName] = "第二工場";
    HistoryRecord r;
    packHistoryRecord(e, "パッキン交換", r);
    f.write(j, r.bytes());
  }
}

const Writer kWriters[] = {
    {"ClientSettings",
     [](const FaultInjectionTest& t) { return t.clientFolder + std::string(fileName::clientSettings); },
     [](FaultInjectionTest& t) {
       t.cx.state.clientSettings[client::dataFolderPath] = t.dataFolder;
       t.cx.state.clientSettings[7] = "新しい値";
     },
     [](FaultInjectionTest& t) {
       saveClientSettings(t.quietCx);  // a failure is told in a box
       const bool told = t.quiet.boxes > 0;
       t.quiet.boxes = 0;
       return told;
     },
     true},
    {"SharedSettings",
     [](const FaultInjectionTest& t) { return t.dataFolder + std::string(fileName::sharedSettings); },
     [](FaultInjectionTest& t) { t.cx.state.sharedSettings[12] = "新しい共有値"; },
     [](FaultInjectionTest& t) {
       writeSharedSettingsFile(t.cx.state);
       return t.cx.state.ioErrorState != 0;
     },
     true},
    {"SharedSettingsWithRetryDeclined",
     [](const FaultInjectionTest& t) { return t.dataFolder + std::string(fileName::sharedSettings); },
     [](FaultInjectionTest& t) { t.cx.state.sharedSettings[12] = "新しい共有値"; },
     [](FaultInjectionTest& t) {
       try {
         saveSharedSettingsWithRetry(t.quietCx);  // the retry question is answered No: end
       } catch (const screen::ProgramEnded&) {
       }
       const bool asked = t.quiet.boxes > 0;
       t.quiet.boxes = 0;
       return asked;
     },
     true},
    {"ItemList",
     [](const FaultInjectionTest& t) {
       std::string path;
       return itemListFilePath(t.cx.state, path);
     },
     [](FaultInjectionTest& t) {
       ProgramState& s = t.cx.state;
       s.currentListNo = 7;
       s.itemListLoadFailed = {};
       s.sharedSettings[shared::itemListCount(7)] = "3";
       s.listCode(7, 1) = ListCode::ofNumber("1");
       s.listText(7, 1) = "ポンプ";
       s.listCode(7, 2) = ListCode::ofText("B");
       s.listText(7, 2) = "減速機";
     },
     [](FaultInjectionTest& t) {
       const ListEntries table = itemListEntries(t.cx.state, 7, 3);
       const auto replace = [&](const ItemListFile&) { return ListChange{table, {}}; };
       return storeItemList(t.cx, 7, replace).result != ListStored::Stored;
     },
     true},
    {"LedgerIndex",
     [](const FaultInjectionTest& t) { return t.dataFolder + std::string(fileName::ledgerIndex); },
     [](FaultInjectionTest& t) {
       writeLedger(t.cx.state, 3);
       for (long long j = 1; j <= 3; ++j) {
         t.cx.state.ledgerIndex.row(j)[1] = "M-" + std::to_string(j);
         t.cx.state.ledgerIndex.row(j)[2] = "第二工場";
       }
       t.cx.state.ledgerIndex.rowsCovered = 3;
       proveLedgerIndexRowsByReading(t.cx.state);  // rows as made from that ledger
     },
     [](FaultInjectionTest& t) {
       saveLedgerIndex(t.cx);
       return false;
     },
     false},
    {"SimpleHistoryCache",
     [](const FaultInjectionTest& t) { return t.dataFolder + std::string(fileName::simpleHistoryCache); },
     [](FaultInjectionTest& t) { writeHistory(t.cx.state, 4); },
     [](FaultInjectionTest& t) {
       rebuildSimpleHistoryCache(t.cx);
       return false;
     },
     false,
     false},
};

TEST_P(FaultInjectionTest, EveryFailurePointLeavesOldOrNewBytesAndIsReported) {
  const Writer& w = GetParam();
  // Also a whole word list: a code and its word, then the closing entry.
  const std::string oldBytes = valueLines({"古い内容", "前回の保存", "", ""});

  // The bytes a write that succeeds leaves.
  freshState();
  putOld(oldBytes);
  w.run(*this);
  const std::optional<std::string> newBytes = current();
  ASSERT_TRUE(newBytes.has_value());
  ASSERT_NE(*newBytes, oldBytes);

  for (const std::optional<std::string>& old :
       {std::optional<std::string>(oldBytes), std::optional<std::string>()}) {
    for (FaultOp op : {FaultOp::Write, FaultOp::Fsync, FaultOp::Rename}) {
      if (op == FaultOp::Fsync && !w.flushes) continue;
      int failed = 0;
      for (int nth = 1; nth <= 10; ++nth) {
        SCOPED_TRACE(::testing::Message() << (old ? "old file" : "no old file") << ", fault "
                                          << static_cast<int>(op) << " #" << nth);
        freshState();
        putOld(old);
        const std::set<std::string> before = folderContents();
        platform::testing::failNth(op, nth, nth % 2 ? ENOSPC : EIO);
        const bool told = w.run(*this);
        platform::testing::clearFaults();
        const std::optional<std::string> after = current();
        if (after == newBytes) break;  // the writer had fewer such steps: every point was tried
        ++failed;
        EXPECT_EQ(after, old) << "a failed write left a file that is neither the old one nor the new one";
        // A derived file's proof is taken off before its writing, and may stay off.
        const std::set<std::string> left = folderContents();
        EXPECT_TRUE(std::includes(before.begin(), before.end(), left.begin(), left.end()))
            << "a failed write left something behind";
        if (w.reportsFailure) {
          EXPECT_TRUE(told) << "the failure was not reported";
        }

        // The next attempt, on a sound disk, writes the new file.
        freshState();
        w.run(*this);
        EXPECT_EQ(current(), newBytes);
      }
      EXPECT_GE(failed, 1) << "fault " << static_cast<int>(op) << " never reached the writer";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(StoreWriters, FaultInjectionTest, ::testing::ValuesIn(kWriters),
                         [](const ::testing::TestParamInfo<Writer>& info) {
                           return std::string(info.param.name);
                         });

// Record files are written record by record: a failed write of a page or of an appended
// record reaches the caller as a FileError, and the file keeps its bytes and its count.
class RecordWriteFaultTest : public testing::StoreTest {};

TEST_F(RecordWriteFaultTest, AFailedRecordWriteIsReportedAndChangesNothing) {
  struct Case {
    const char* name;
    void (*run)(ProgramState&);
  };
  const Case cases[] = {
      {"history page",
       [](ProgramState& s) {
         std::string stored;
         s.files.at(slot::history).read(2, stored);
         correctHistoryRecord(s, 2, stored);
       }},
      {"history append", [](ProgramState& s) { appendHistoryRecord(s); }},
      {"ledger page",
       [](ProgramState& s) {
         std::string stored;
         s.files.at(slot::ledger).read(2, stored);
         correctLedgerRecord(s, 2, stored);
       }},
      {"ledger append", [](ProgramState& s) { appendLedgerRecord(s); }},
  };
  writeHistory(state, 3);
  writeLedger(state, 3);
  std::string historyPath, ledgerPath;
  historyFilePath(state, historyPath);
  ledgerFilePath(state, ledgerPath);
  const std::string historyBefore = readFile(historyPath), ledgerBefore = readFile(ledgerPath);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    openHistoryFile(cx);
    openLedgerFile(cx);
    state.historyRecord.setText60(1, "上書きされてはならない");
    state.ledgerRecord.setField(ledgerField::machineNo, "X-999");
    const long long historyCount = state.historyCount, ledgerCount = state.ledgerCount;
    platform::testing::failNth(FaultOp::Write, 1, ENOSPC);
    try {
      c.run(state);
      ADD_FAILURE() << "the failed write was not reported";
    } catch (const platform::FileError& e) {
      EXPECT_EQ(e.number(), 61);  // disk full
    }
    platform::testing::clearFaults();
    EXPECT_EQ(state.historyCount, historyCount);
    EXPECT_EQ(state.ledgerCount, ledgerCount);
    EXPECT_EQ(readFile(historyPath), historyBefore);
    EXPECT_EQ(readFile(ledgerPath), ledgerBefore);
  }
}

}  // namespace
}  // namespace store
