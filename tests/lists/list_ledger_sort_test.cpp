// The ledger's sort and machine delete panel: the sort order into the provisional file, the sort
// bar's row delete, the delete mode's table, the register steps (file bytes, every page's
// calendar, the ledger index in memory and in its file, the refusal after another PC's append)
// and the closes, which take the index back from the ledger file.
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ledger/ledger_screen.h"
#include "list_fixture.h"
#include "lists/list_sort_texts.h"
#include "platform/cp932.h"
#include "platform/file_lock.h"
#include "platform/files.h"
#include "platform/record_file.h"
#include "store/ledger_index.h"
#include "store/ledger_record.h"
#include "store/messages.h"
#include "store/record_files.h"
#include "store/sorted_files.h"
#include "support/child_processes.h"
#include "support/file_times.h"
#include "support/pc_run.h"
#include "support/walk_faults.h"

namespace lists::testing {
namespace {

const std::string kWarning =
    "【開始前の注意】 \r①他のクライアントパソコンでＯＲＶＡが操作されてない\r"
    "　事を確認の上実行してください。\r"
    "②ﾈｯﾄﾜｰｸの問題等によるデータ破損を避けるために念のために\r"
    "　【Ma設備台帳.dat】データをあらかじめバックアップ保存した上で\r"
    "　　実行してください。\r　\r　実行しますか？　　";
constexpr std::string_view kLedgerFile = "Ma設備台帳.dat";

class LedgerSort : public ListScreenTest {
 protected:
  void SetUp() override { writeShared({}); }
  std::string tempPath() const { return dataFolder + "Ma設備台帳仮.dat"; }
  void addMachines(const std::vector<std::string>& machineNos) {
    for (const std::string& m : machineNos) addLedger(m);
  }
  static std::vector<std::string> machines(const std::string& path) {
    platform::RecordFile f;
    f.open(path, store::LedgerRecord::kLength);
    std::vector<std::string> out;
    f.forEach(1, f.count(), [&](long long, std::string_view r) {
      out.push_back(store::memberText(r.substr(0, store::LedgerRecord::kFieldWidth)));
      return true;
    });
    return out;
  }
  ListScreen& openPanel(bool deleteMode) {
    ListScreen& l = open(kLedgerMode);
    messages.expect("登録確認", kWarning, screen::vbYes);
    (deleteMode ? l.Command33 : l.Command12).click();
    return l;
  }
  void sort(long long unnumbered = 0) {
    if (unnumbered) messages.expect("登録確認", text::unkeyedKept(text::noMachineNoWhat, unnumbered));
    screen().Command21.click();
  }
  void clickRow(int r) { screen().f8Grid2.click(r, 1); }
  std::vector<std::string> tableColumn1(int rows) {
    std::vector<std::string> out;
    for (int r = 1; r <= rows; ++r) out.push_back(screen().f8Grid2.textMatrix(r, 1));
    return out;
  }
};

TEST_F(LedgerSort, MachineNumbersSortAsTextAndTheUnnumberedFollow) {
  addMachines({"A9", "B1", "A10", "", "B01", "b01", "A01"});
  start();
  const std::string before = platform::readWholeFile(ledgerPath());
  ListScreen& l = openPanel(false);
  EXPECT_EQ(l.Label6.caption, "設備台帳Sort");
  EXPECT_EQ(l.Label7.caption, " 7");
  EXPECT_TRUE(l.Picture13.visible);
  EXPECT_FALSE(l.Picture7.visible);
  EXPECT_FALSE(l.Command25.visible);
  sort(1);
  EXPECT_EQ(machines(tempPath()), (std::vector<std::string>{"A01", "A10", "A9", "B01", "b01", "B1", ""}));
  EXPECT_EQ(l.Label7.caption, " 7");
  EXPECT_EQ(l.Label9.caption, "Sort完了");
  EXPECT_EQ(l.Label8.backColor, 0x8080FFu);
  EXPECT_TRUE(l.Command25.visible);
  EXPECT_EQ(tableColumn1(3), (std::vector<std::string>{"A01", "A10", "A9"}));
  EXPECT_EQ(platform::readWholeFile(ledgerPath()), before);
}

TEST_F(LedgerSort, TheSortBarsRowDeleteTakesOnlyLiveRecordsOut) {
  addMachines({"M-5", "M-4", "M-3", "M-2", "M-1"});
  testsupport::ageFile(ledgerPath());  // a stamp taken at the opening then tells a later change
  start();
  ListScreen& l = openPanel(false);
  sort();
  messages.expect("登録確認", std::string(text::chooseRowFirst));
  l.Command25.click();
  clickRow(1);
  l.Command25.click();
  EXPECT_EQ(machines(tempPath()), (std::vector<std::string>{"M-2", "M-3", "M-4", "M-5", ""}));
  EXPECT_EQ(l.Label7.caption, " 4");
  EXPECT_EQ(l.Label8.backColor, 0xC0E0FFu);
  EXPECT_EQ(l.f8Grid2.textMatrix(5, 0), " 5");
  EXPECT_EQ(l.f8Grid2.textMatrix(5, 1), "");
  clickRow(5);
  messages.expect("登録確認", std::string(text::rowHoldsNoRecord));
  l.Command25.click();
  EXPECT_EQ(l.Label7.caption, " 4");

  messages.expect("登録確認", text::registerQuestion(kLedgerFile, 4), screen::vbYes);
  messages.expect("登録確認", text::registeredNotice(kLedgerFile, 4));
  l.Command22.click();
  EXPECT_EQ(l.noticeNumber(), 1u);  // said on the window too, without a box
  EXPECT_EQ(machines(ledgerPath()), (std::vector<std::string>{"M-2", "M-3", "M-4", "M-5"}));
  EXPECT_FALSE(platform::fileExists(tempPath()));
  EXPECT_EQ(state().ledgerIndex.at(1, 1), "M-2");
  EXPECT_EQ(state().ledgerIndex.at(5, 1), "");
  const std::string index = platform::fromCp932(platform::readWholeFile(indexPath()));
  EXPECT_EQ(index.substr(0, 5), "\"M-2\"");
  EXPECT_EQ(l.Label3.caption, "総数  4");
  EXPECT_EQ(cell(1, 1), "M-2");
}

TEST_F(LedgerSort, DeleteModeRegistersTheMachinesLeftInTheTable) {
  addLedgers(5);
  testsupport::ageFile(ledgerPath());  // a stamp taken at the opening then tells a later change
  start();
  const std::string before = platform::readWholeFile(ledgerPath());
  ListScreen& l = openPanel(true);
  EXPECT_EQ(l.Label6.caption, "設備台帳機器削除");
  EXPECT_TRUE(l.Picture14.visible);
  EXPECT_FALSE(l.Picture13.visible);
  messages.expect("登録確認", std::string(text::chooseRowFirst));
  l.Command35.click();
  clickRow(2);
  l.Command35.click();
  EXPECT_EQ(tableColumn1(5), (std::vector<std::string>{"M-1", "M-3", "M-4", "M-5", ""}));
  EXPECT_EQ(l.f8Grid2.textMatrix(5, 0), " 5");
  EXPECT_EQ(l.Label7.caption, " 4");
  EXPECT_EQ(l.Label9.caption, "削除完了");
  EXPECT_EQ(platform::readWholeFile(ledgerPath()), before);

  messages.expect("登録確認", text::registerQuestion(kLedgerFile, 4), screen::vbYes);
  messages.expect("登録確認", text::registeredNotice(kLedgerFile, 4));
  l.Command37.click();
  EXPECT_EQ(machines(ledgerPath()), (std::vector<std::string>{"M-1", "M-3", "M-4", "M-5"}));
  EXPECT_EQ(platform::readWholeFile(store::backupPathOf(ledgerPath())), before);
  EXPECT_EQ(state().ledgerIndex.at(2, 1), "M-3");
  EXPECT_EQ(state().ledgerIndex.at(2, 8), " 2");
  EXPECT_FALSE(l.Picture11.visible);
}

// A register leaves the ledger index, in memory and in its file, as a walk of the new file would
// make it, though it takes it from the panel's rows: after a sort with a row deleted (the copy
// sets each calendar flag anew) and after the machine delete's register alike.
TEST_F(LedgerSort, AfterARegisterTheIndexIsWhatAWalkOfTheNewFileGives) {
  for (bool deleteMode : {false, true}) {
    SCOPED_TRACE(deleteMode ? "machine delete" : "sort bar");
    std::filesystem::remove(ledgerPath());
    addLedger("M-3", {{lf::calendarFlag, "1"}, {lf::machineName, "三号機"}});
    addLedger("M-1", {{lf::machineName, "一号機"}});
    addLedger("", {{lf::machineName, "番号なし"}});
    addLedger("M-2", {{lf::calendarFlag, "1"}});
    testsupport::ageFile(ledgerPath());  // a stamp taken at the opening then tells a later change
    start();
    ListScreen& l = openPanel(deleteMode);
    if (!deleteMode) sort(1);
    clickRow(2);
    (deleteMode ? l.Command35 : l.Command25).click();
    messages.expect("登録確認", text::registerQuestion(kLedgerFile, 3), screen::vbYes);
    messages.expect("登録確認", text::registeredNotice(kLedgerFile, 3));
    (deleteMode ? l.Command37 : l.Command22).click();

    const std::string indexBytes = platform::readWholeFile(indexPath());
    std::vector<std::vector<std::string>> rows;
    for (long long j = 1; j <= 5; ++j) {
      rows.emplace_back();
      for (int c = 0; c <= 11; ++c) rows.back().emplace_back(state().ledgerIndex.at(j, c));
    }
    EXPECT_EQ(rows[3], std::vector<std::string>(12)) << "rows past the file are empty";
    EXPECT_EQ(state().ledgerIndex.lowestRowOf(deleteMode ? "M-2" : "M-3"), deleteMode ? 3 : 2);

    app->screens().dispatch([&] {
      store::restoreLedgerIndex(app->context());
      ASSERT_TRUE(store::saveLedgerIndex(app->context()));
    });
    EXPECT_EQ(platform::readWholeFile(indexPath()), indexBytes);
    for (long long j = 1; j <= 5; ++j)
      for (int c = 0; c <= 11; ++c)
        EXPECT_EQ(rows[j - 1][c], state().ledgerIndex.at(j, c)) << "row " << j << " column " << c;
  }
}

TEST_F(LedgerSort, RegisterIsRefusedWhenAnotherPcAddedAMachine) {
  addLedgers(3);
  testsupport::ageFile(ledgerPath());  // a stamp taken at the opening then tells a later change
  start();
  ListScreen& l = openPanel(true);
  clickRow(1);
  l.Command35.click();
  addLedger("M-9");  // another PC
  const std::string appended = platform::readWholeFile(ledgerPath());
  messages.expect("登録確認", text::registerQuestion(kLedgerFile, 2), screen::vbYes);
  messages.expect("登録確認", text::fileChangedNotice(kLedgerFile));
  l.Command37.click();
  EXPECT_EQ(platform::readWholeFile(ledgerPath()), appended);
  EXPECT_TRUE(l.Picture11.visible);
}

// Another PC corrected a machine after the panel read the ledger, and its time was put back: the
// stamp is as the panel took it, yet neither register takes the file, and the correction stays.
TEST_F(LedgerSort, RegisterIsRefusedWhenAnotherPcCorrectedAMachineAndItsTimeWasPutBack) {
  testsupport::NoChangeTimes share;  // a time put back leaves the stamp as it was
  for (const bool deleteMode : {false, true}) {
    SCOPED_TRACE(deleteMode ? "machine delete" : "sort bar");
    std::filesystem::remove(ledgerPath());
    addLedgers(3);
    testsupport::ageFile(ledgerPath());
    const platform::FileStamp atOpen = platform::fileStamp(ledgerPath());
    start();
    ListScreen& l = openPanel(deleteMode);
    if (!deleteMode) l.Command21.click();
    clickRow(1);
    (deleteMode ? l.Command35 : l.Command25).click();
    {
      platform::RecordFile other;
      other.open(ledgerPath(), store::LedgerRecord::kLength);
      std::string record;
      other.read(3, record);
      record[store::LedgerRecord::fieldOffset(store::ledgerField::machineName)] = 'X';
      other.write(3, record);
    }
    testsupport::setModifiedNs(ledgerPath(), atOpen.modifiedNs);
    ASSERT_EQ(platform::fileStamp(ledgerPath()), atOpen);
    const std::string corrected = platform::readWholeFile(ledgerPath());
    messages.expect("登録確認", text::registerQuestion(kLedgerFile, 2), screen::vbYes);
    messages.expect("登録確認", text::fileChangedNotice(kLedgerFile));
    (deleteMode ? l.Command37 : l.Command22).click();
    EXPECT_EQ(platform::readWholeFile(ledgerPath()), corrected);
    EXPECT_TRUE(l.Picture11.visible);
    (deleteMode ? l.Command36 : l.Command23).click();
  }
}

// A register is refused only when the ledger differs from what the panel last read. Right after
// a write (the panel's stamp within a tick of it) the whole file is compared and taken; after
// another PC's machine the register is refused, and a sort again takes the file as that sort read
// it, so its register is taken.
TEST_F(LedgerSort, ARegisterIsRefusedOnlyWhenTheLedgerDiffersFromWhatThePanelLastRead) {
  using Machines = std::vector<std::string>;
  for (const bool deleteMode : {false, true}) {
    SCOPED_TRACE(deleteMode ? "machine delete" : "sort bar");
    std::filesystem::remove(ledgerPath());
    addMachines({"M-3", "M-1", "M-2"});  // just written
    start();
    ListScreen& l = openPanel(deleteMode);
    if (!deleteMode) sort();
    messages.expect("登録確認", text::registerQuestion(kLedgerFile, 3), screen::vbYes);
    messages.expect("登録確認", text::registeredNotice(kLedgerFile, 3));
    (deleteMode ? l.Command37 : l.Command22).click();
    EXPECT_EQ(machines(ledgerPath()),
              (deleteMode ? Machines{"M-3", "M-1", "M-2"} : Machines{"M-1", "M-2", "M-3"}));

    ListScreen& again = openPanel(deleteMode);
    if (!deleteMode) sort();
    addLedger("M-0");  // another PC
    const std::string appended = platform::readWholeFile(ledgerPath());
    messages.expect("登録確認", text::registerQuestion(kLedgerFile, 3), screen::vbYes);
    messages.expect("登録確認", text::fileChangedNotice(kLedgerFile));
    (deleteMode ? again.Command37 : again.Command22).click();
    EXPECT_EQ(platform::readWholeFile(ledgerPath()), appended);
    if (deleteMode) {
      again.Command36.click();
      continue;
    }
    sort();
    messages.expect("登録確認", text::registerQuestion(kLedgerFile, 4), screen::vbYes);
    messages.expect("登録確認", text::registeredNotice(kLedgerFile, 4));
    again.Command22.click();
    EXPECT_EQ(machines(ledgerPath()), (Machines{"M-0", "M-1", "M-2", "M-3"}));
  }
}

// Each failure of a register is told as what it was, and where the ledger was registered all
// the same, that is said too.
TEST_F(LedgerSort, ARegisterTellsEachFailureAsWhatItWas) {
  using platform::testing::FaultOp;
  const std::string kStep = std::string(kLedgerFile) + " を登録";
  const struct {
    const char* what;
    bool deleteMode;
    FaultOp op;
    int nth, error;
    std::string title, notice;
    bool registered;
  } cases[] = {
      // A failure of the failure table's kinds is told by the table, as at every other step.
      {"a full disk", true, FaultOp::Write, 1, ENOSPC, "確認", store::msg::diskFull(kStep, dataFolder), false},
      // The index file for the new order is written and flushed before the ledger is replaced.
      {"a flush of the index file that fails", false, FaultOp::Fsync, 1, EIO, "確認",
       store::msg::readFailed(kStep, "Ma機器番号.dat"), false},
      {"a flush of the sorted copy that fails", false, FaultOp::Fsync, 2, EIO, "確認",
       store::msg::readFailed(kStep, "Ma設備台帳仮.dat"), false},
      {"a read of the ledger that fails", false, FaultOp::Read, 1, EIO, "確認",
       store::msg::readFailed(kStep, kLedgerFile), false},
      {"the index file not saved", false, FaultOp::Rename, 2, ENOSPC, "登録確認",
       text::registeredIndexNotSavedNotice(kLedgerFile, 3, "Ma機器番号.dat"), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(ledgerPath());
    addMachines({"M-3", "M-1", "M-2"});
    start();
    ListScreen& l = openPanel(c.deleteMode);
    if (!c.deleteMode) sort();
    const std::string before = platform::readWholeFile(ledgerPath());
    messages.expect("登録確認", text::registerQuestion(kLedgerFile, 3), screen::vbYes);
    messages.expect(c.title, c.notice);
    platform::testing::failNth(c.op, c.nth, c.error);
    (c.deleteMode ? l.Command37 : l.Command22).click();
    platform::testing::clearFaults();
    EXPECT_EQ(platform::readWholeFile(ledgerPath()) == before, !c.registered);
    if (c.registered) {
      EXPECT_FALSE(platform::fileExists(indexPath())) << "an index file of the old order";
      EXPECT_EQ(machines(ledgerPath()), (std::vector<std::string>{"M-1", "M-2", "M-3"}));
    } else {
      (c.deleteMode ? l.Command36 : l.Command23).click();
    }
  }
}

// Two PCs on one data folder. While this PC's sort panel is open, the other PC, in a process of
// its own, types a content into row 3 of a page without a planned row on its ledger screen and
// registers it. This PC's sort and register keep it, as they keep the ★ that the calendar
// reflection leaves in row 6 of a machine first met in a breakdown and a planned row, each on its
// machine's page in the new order, its flag set from its planned rows.
TEST_F(LedgerSort, ASortAndRegisterKeepTheCalendarOfEveryPage) {
  writeShared({{sh::calendarStartYearMonth, "2020/04"}});
  const auto page = [&](const std::string& machineNo, const char* flag,
                        const std::function<void(store::LedgerRecord&)>& calendar) {
    store::LedgerRecord r;
    r.setField(lf::machineNo, machineNo);
    r.setField(lf::factoryName, "第一工場");
    r.setField(lf::calendarFlag, flag);
    calendar(r);
    addLedgerRecord(r);
  };
  page("M-3", "0", [](store::LedgerRecord&) {});
  page("M-2", "0", [](store::LedgerRecord& r) { r.setCalendarMark(6, 8, store::CalendarMark::Breakdown); });
  page("M-1", "0", [](store::LedgerRecord& r) {
    r.setCalendarWorkItem(2, "定期点検");
    r.setCalendarCycleMonths(2, "6");
    r.setCalendarMark(2, 7, store::CalendarMark::Planned);
  });
  const std::string kContent = "油圧ユニット点検";
  start();
  ListScreen& l = openPanel(false);

  testsupport::runInChildProcesses(1, [&](int) {
    testsupport::PcRun pc2(root.path(), 2, dataFolder, clock);
    app::OrvaApp& other = pc2.app();
    other.screens().dispatch([&] {
      store::loadSharedSettingsWithRetry(other.context());
      other.state().callerMode = 21;
      other.state().requestedRecordNo = 1;
      other.screens().show(store::window::ledger);
    });
    auto& f = other.screens().window<ledger::LedgerScreen>(store::window::ledger);
    f.f1Grid1.click(3, 1);
    f.Text1.userEdit(kContent);
    f.Text1.typeKey(13);
    pc2.messages().expect("登録確認", "訂正設備台帳を登録しますか？", screen::vbYes);
    f.Command5.click();
    pc2.expectNoMessage();
  });
  ASSERT_EQ(ledgerAt(1).calendarContent(3), kContent) << "the other PC's page";

  sort();
  messages.expect("登録確認", text::registerQuestion(kLedgerFile, 3), screen::vbYes);
  messages.expect("登録確認", text::registeredNotice(kLedgerFile, 3));
  l.Command22.click();
  ASSERT_EQ(machines(ledgerPath()), (std::vector<std::string>{"M-1", "M-2", "M-3"}));
  const store::LedgerRecord planned = ledgerAt(1), breakdown = ledgerAt(2), content = ledgerAt(3);
  EXPECT_EQ(planned.calendarWorkItem(2), "定期点検");
  EXPECT_EQ(planned.calendarCycleMonths(2), "6");
  EXPECT_EQ(planned.calendarMark(2, 7), store::CalendarMark::Planned);
  EXPECT_EQ(planned.field(lf::calendarFlag), "1");
  EXPECT_EQ(breakdown.calendarMark(6, 8), store::CalendarMark::Breakdown);
  EXPECT_EQ(breakdown.field(lf::calendarFlag), "0");
  EXPECT_EQ(content.calendarContent(3), kContent);
  EXPECT_EQ(content.field(lf::calendarFlag), "0");
  EXPECT_EQ(state().ledgerIndex.at(1, 7), "1");
  EXPECT_EQ(state().ledgerIndex.at(3, 7), "0");
}

TEST_F(LedgerSort, ClosingTakesTheIndexBackFromTheLedgerFile) {
  addLedgers(3);
  start();
  const std::string before = platform::readWholeFile(ledgerPath());
  for (bool deleteMode : {false, true}) {
    SCOPED_TRACE(deleteMode ? "delete bar" : "sort bar");
    ListScreen& l = openPanel(deleteMode);
    if (!deleteMode) sort();
    clickRow(1);
    (deleteMode ? l.Command35 : l.Command25).click();
    EXPECT_EQ(state().ledgerIndex.at(1, 1), "M-2");
    (deleteMode ? l.Command36 : l.Command23).click();
    EXPECT_FALSE(platform::fileExists(tempPath()));
    EXPECT_EQ(platform::readWholeFile(ledgerPath()), before);
    EXPECT_EQ(state().ledgerIndex.at(1, 1), "M-1");
    EXPECT_EQ(state().ledgerIndex.at(3, 1), "M-3");
    EXPECT_FALSE(l.Picture11.visible);
    EXPECT_TRUE(l.Picture7.visible);
    EXPECT_EQ(l.Label1.caption, " P  1");
    EXPECT_EQ(cell(1, 1), "M-1");
  }
}

// Another PC renames a machine just as a close's walk has read the ledger to take the index back:
// its write waits for the update lock the close holds from its stamp to its rows' proof, or, where
// it comes between, leaves those rows unproven. Either way this PC's next lookup finds the machine
// under its new number, never "not in the ledger" for the rest of the run.
TEST_F(LedgerSort, AMachineAnotherPcRenamesAsTheCloseTakesTheIndexBackIsFound) {
  addLedgers(3);
  start();
  for (const bool deleteMode : {false, true}) {
    SCOPED_TRACE(deleteMode ? "delete bar" : "sort bar");
    const long long n = deleteMode ? 1 : 2;
    const std::string was = "M-" + std::to_string(n), renamed = "R-" + std::to_string(n);
    ListScreen& l = openPanel(deleteMode);
    if (!deleteMode) sort();
    testsupport::PcRun other(root.path(), deleteMode ? 3 : 2, dataFolder, clock);
    other.app().screens().dispatch([&] { store::loadSharedSettingsWithRetry(other.app().context()); });
    const auto rename = [&] {
      app::OrvaApp& o = other.app();
      store::openLedgerFileQuietly(o.context());
      if (!store::updateLedgerRecord(o.state(), n,
                                     [&](store::LedgerRecord& r) {
                                       r.setField(lf::machineNo, renamed);
                                       return true;
                                     }) ||
          !store::storeLedgerIndexRow(o.context(), n))
        ADD_FAILURE() << "the other PC's page not saved";
    };
    std::thread waiting;
    testsupport::afterNextWalk([&] {
      // Another PC writes as soon as the update lock lets it.
      bool free = false;
      {
        const platform::HeldByte probe(store::updateLockPath(state()), 0);
        free = probe.taken();
      }
      if (free)
        rename();
      else
        waiting = std::thread(rename);
    });
    (deleteMode ? l.Command36 : l.Command23).click();
    if (waiting.joinable()) waiting.join();
    other.expectNoMessage();
    ASSERT_EQ(ledgerAt(n).field(lf::machineNo), renamed);

    const auto lookUp = [&](const std::string& machineNo) {
      long long found = 0;
      app->screens().dispatch([&] {
        state().keyWord = machineNo;
        store::findLedgerByMachineNo(app->context());
        found = state().lookupStatus == 2 ? state().foundLedgerNo : 0;
      });
      return found;
    };
    EXPECT_EQ(lookUp(renamed), n);
    EXPECT_EQ(lookUp(was), 0);
  }
}

TEST_F(LedgerSort, AnEmptyLedgerIsToldAndNothingIsWritten) {
  start();
  ListScreen& l = openPanel(false);
  messages.expect("保全履歴管理確認", "　　  設備台帳に機器番号データがありません。　　　　");
  l.Command21.click();
  EXPECT_EQ(l.Label7.caption, " 0");
  EXPECT_FALSE(l.Command30.visible);
  messages.expect("登録確認", std::string(text::sortBeforeRegister));
  l.Command22.click();
}

// Another PC on the share shows a page of the ledger and one of the history. A share with Windows'
// sharing rules refuses to rename a new file over a file another PC holds open; that PC holds none
// between its user's events, so this PC's register goes through.
TEST_F(LedgerSort, ARegisterGoesThroughWhileAnotherPcShowsPages) {
  writeShared({{sh::calendarStartYearMonth, "2020/04"}});  // the other PC's ledger page asks for none
  addMachines({"M-3", "M-1", "M-2"});
  addHistory({{hf::subject, "件名1"}, {hf::machineNo, "M-1"}});
  start();
  const testsupport::SharingRules rules;
  const auto other = otherPcShowingPages();
  ListScreen& l = openPanel(false);
  sort();
  messages.expect("登録確認", text::registerQuestion(kLedgerFile, 3), screen::vbYes);
  messages.expect("登録確認", text::registeredNotice(kLedgerFile, 3));
  l.Command22.click();
  EXPECT_EQ(machines(ledgerPath()), (std::vector<std::string>{"M-1", "M-2", "M-3"}));
}

// Another PC holds the ledger open while this PC registers (a program of its own, say): the share
// refuses the rename over it, and the rename is tried again. A hold let go within the retry lets
// the register through; one that lasts through it is told as the other PC's use, with the ledger,
// its backup and the provisional copy as they were and no temporary file left.
TEST_F(LedgerSort, ARenameRefusedForAnotherPcsHoldIsTriedAgainThenToldAsItsUse) {
  for (const bool lasting : {true, false}) {
    SCOPED_TRACE(lasting ? "held through the retry" : "let go within the retry");
    for (const std::string& p : {ledgerPath(), store::backupPathOf(ledgerPath())}) std::filesystem::remove(p);
    addMachines({"M-3", "M-1", "M-2"});
    platform::writeWholeFile(store::backupPathOf(ledgerPath()), "an older backup");
    start();
    ListScreen& l = openPanel(false);
    sort();
    const std::string before = platform::readWholeFile(ledgerPath());
    const std::string copy = platform::readWholeFile(tempPath());
    const testsupport::SharingRules rules(lasting ? 50 : platform::kInUseRetryMs);
    platform::RecordFile held;
    {
      const testsupport::OtherMount mount;
      held.open(ledgerPath(), store::LedgerRecord::kLength);
    }
    // Let go as soon as the share refused the rename once.
    const long refusedBefore = platform::testing::refusedWhileOpenElsewhere();
    std::atomic<bool> done{false};
    std::thread letGo([&] {
      if (lasting) return;
      while (!done && platform::testing::refusedWhileOpenElsewhere() == refusedBefore)
        std::this_thread::yield();
      held.close();
    });
    messages.expect("登録確認", text::registerQuestion(kLedgerFile, 3), screen::vbYes);
    if (lasting)
      messages.expect("確認", store::msg::fileInUseElsewhere(kLedgerFile));
    else
      messages.expect("登録確認", text::registeredNotice(kLedgerFile, 3));
    l.Command22.click();
    done = true;
    letGo.join();
    held.close();
    EXPECT_GT(platform::testing::refusedWhileOpenElsewhere(), refusedBefore)
        << "the share refused the rename";
    for (const std::string& name : platform::listFolder(dataFolder, "*"))
      EXPECT_EQ(name.find(".~"), std::string::npos) << "a temporary file left: " << name;
    EXPECT_FALSE(platform::fileExists(store::stagePathOf(ledgerPath())));
    if (lasting) {
      EXPECT_TRUE(platform::readWholeFile(ledgerPath()) == before) << "the ledger changed";
      EXPECT_TRUE(platform::readWholeFile(store::backupPathOf(ledgerPath())) == "an older backup");
      EXPECT_TRUE(platform::readWholeFile(tempPath()) == copy) << "the provisional copy changed";
      l.Command23.click();
    } else {
      EXPECT_EQ(machines(ledgerPath()), (std::vector<std::string>{"M-1", "M-2", "M-3"}));
      EXPECT_TRUE(platform::readWholeFile(store::backupPathOf(ledgerPath())) == before) << "the backup";
    }
  }
}

}  // namespace
}  // namespace lists::testing
