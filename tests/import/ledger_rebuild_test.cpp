// The ledger rebuilt from the history: one record per machine from its first history record, a
// cleared record each, the index, and a ledger that stays whole whatever goes wrong.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "import_fixture.h"
#include "platform/record_file.h"
#include "store/ledger_index.h"
#include "store/messages.h"
#include "store/sorted_files.h"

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
  long long ledgerRecords() {
    return platform::fileSize(ledgerPath()) / static_cast<long long>(store::LedgerRecord::kLength);
  }
  // The warning answered, then the box that follows it ("" for none).
  void rebuild(int answer, const std::string& then = "") {
    messages.expect("登録確認", text::rebuildWarning(), answer);
    if (!then.empty()) messages.expect("登録確認", then);
    screen().Command47.click();
  }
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
  rebuild(screen::vbYes, text::rebuildDone(2));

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
  EXPECT_EQ(platform::readWholeFile(store::backupPathOf(ledgerPath())), oldBytes);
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
  EXPECT_FALSE(platform::fileExists(store::backupPathOf(ledgerPath())));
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
    std::filesystem::remove(store::backupPathOf(ledgerPath()));
    platform::testing::failNth(c.op, c.nth, ENOSPC);
    rebuild(screen::vbYes, text::rebuildFailed());
    platform::testing::clearFaults();
    EXPECT_EQ(platform::readWholeFile(ledgerPath()), oldBytes);
    EXPECT_FALSE(platform::fileExists(store::stagePathOf(ledgerPath())));
    EXPECT_EQ(platform::fileExists(store::backupPathOf(ledgerPath())), c.backupKept);
    if (c.backupKept) {
      EXPECT_EQ(platform::readWholeFile(store::backupPathOf(ledgerPath())), oldBytes);
    }
  }
}

}  // namespace
}  // namespace import::testing
