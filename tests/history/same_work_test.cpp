// The same-work machines: the panel opens only on a stored record, a click picks through the
// chosen source window, the source switch is this PC's own, a removal closes the gap and
// renumbers, and the per-machine copies each get a record and a free report number of their own.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "equipment_link_fixture.h"
#include "platform/files.h"
#include "store/messages.h"
#include "store/settings_files.h"

namespace history::testing {
namespace {

// Drives the history entry screen end to end. openWith writes ledger rows, shared settings and one
// history record, starts the program and opens that record; the tests then click grid cells and
// buttons. Results are read from three places: the page's entry in state(), the grid, and the
// stored records through historyAt. The page and record 1 are checked apart, because removing and
// copying change the list on the page but leave the stored one alone. An expected message is
// queued before the click that raises it.
class SameWork : public EquipmentLinkTest {
 protected:
  // A stored record with these same-work machines, each but "M-9" in the ledger.
  HistoryEntryScreen& openWith(const std::vector<std::string>& machines, Fields more = {},
                               const std::string& count = "1", std::map<int, std::string> client = {}) {
    // The factory name is derived from the machine number, so a test can tell that a copy or a
    // grid row took its data from the ledger row of its own machine.
    for (const std::string& m : machines)
      if (m != "M-9") addLedger(m, {{lf::factoryName, "工場" + m}, {lf::importance, "A"}});
    // The time, completion, work start, MTBF and work count are filled so that a copy which leaves
    // them blank proves they were cleared, not merely absent in the source.
    Fields fields = {{hf::machineNo, "M-0"},
                     {hf::workItem, "定期点検"},
                     {hf::subject, "給油"},
                     {hf::occurrenceDate, "2026/04/07"},
                     {hf::occurrenceTime, "08:00"},
                     {hf::completionDate, "2026/04/07"},
                     {hf::workStartDate, "2026/04/07"},
                     {hf::mtbfHours, "400"},
                     {hf::workCount, "7"}};
    // The slots are consecutive fields starting at sameWorkMachineNo1, and a stored slot has a "0"
    // in front of the number: M-1 is kept as "0M-1" while the grid shows "M-1". The slots end at
    // sameWorkMachineNo10, so more than ten machines would run into other fields.
    for (std::size_t i = 0; i < machines.size(); ++i)
      fields[hf::sameWorkMachineNo1 + static_cast<int>(i)] = "0" + machines[i];
    // Applied last, so a test's own fields win over the defaults and the slots above.
    for (const auto& [k, v] : more) fields[k] = v;
    // The count is a setting of its own, not the number of machines: the tests pass "1" with up to
    // five machines and "2" with ten.
    writeShared({{sh::sameWorkMachineCount, count}, {sh::sameWorkHistoryCopy, "1"}});
    addHistory(fields);
    start(std::move(client));
    return open(81, 1);
  }
  std::string reportFolder() const { return dataFolder + "M報告書/"; }
  // The extension comes from the running program's state, so the tests call this only after
  // openWith has started it.
  std::string workbook(const std::string& kind, const std::string& number) {
    return reportFolder() + kind + number + state().excelExt;
  }
};

TEST_F(SameWork, ThePanelOpensOnlyForAStoredRecord) {
  HistoryEntryScreen& f = openWith({"M-1"});
  run([](HistoryEntryScreen& s) { s.Command50.click(); });
  EXPECT_TRUE(f.Picture42.visible);
  EXPECT_EQ(f.Label57.caption, "同一作業機器設定");
  EXPECT_EQ(state().requestedRecordNo, 1);
  EXPECT_EQ(state().callerMode, 65);
  run([](HistoryEntryScreen& s) { s.Command65.click(); });
  EXPECT_FALSE(f.Picture42.visible);

  open(81, 5);  // past the end: a new page
  messages.expect(kHistoryCheck, " 保全履歴の登録後でないと設定できません。　　　　");
  run([](HistoryEntryScreen& s) { s.Command50.click(); });
  EXPECT_FALSE(screen().Picture42.visible);
}

TEST_F(SameWork, AClickPicksThroughThisPcsSourceAndTheNumberColumnPicksNothing) {
  HistoryEntryScreen& f = openWith({"M-1"});
  run([](HistoryEntryScreen& s) {
    s.Picture42.visible = true;
    // Column 0 holds the running number. A click there only selects the row, which is how the
    // removal test marks the row to remove.
    s.MSFlexGrid12.click(2, 0);
  });
  EXPECT_FALSE(app->screens().isLoaded(store::window::lists));
  // Only slot 1 is filled, so this also shows that an empty row can be picked for.
  run([](HistoryEntryScreen& s) { s.MSFlexGrid12.click(2, 3); });
  ASSERT_TRUE(app->screens().isLoaded(store::window::lists));
  EXPECT_EQ(state().callerMode, 65) << "the list opened for same-work picking";

  // Yes switches this PC to the equipment table: its own settings file, not the shared one.
  messages.expect(
      kConfirm,
      "設備台帳リストから又は設備一覧表から機器選択方法設定\r　※クライアント毎の設定\r　はい=　設備一覧表 \r"
      "　いいえ＝設備台帳リスト",
      screen::vbYes);
  run([](HistoryEntryScreen& s) { s.Label81.click(); });
  EXPECT_EQ(f.Label81.backColor, 0xFF8080);
  EXPECT_EQ(f.Label64.caption, "設備一覧リスト");
  // Loading the client settings into a separate state proves that the choice reached the file and
  // does not live only in the running program.
  store::ProgramState fresh;
  fresh.clientFolder = programFolder;
  store::loadClientSettings(fresh);
  EXPECT_EQ(fresh.clientSettings[cl::machineSelectFromEquipmentTable], "1");
  EXPECT_EQ(fresh.clientSettings[cl::dataFolderPath], dataFolder) << "the other entries are kept";
  // The same kind of click now opens the search window instead of the list, and the window is told
  // the clicked row.
  run([](HistoryEntryScreen& s) {
    s.Picture42.visible = true;
    s.MSFlexGrid12.click(1, 1);
  });
  ASSERT_NE(searchWindow(), nullptr);
  EXPECT_EQ(searchWindow()->openedFor().code, 66);
  EXPECT_EQ(searchWindow()->openedFor().row, 1);
}

TEST_F(SameWork, RemovingARowClosesTheGapAndRenumbers) {
  const struct {
    const char* what;
    std::vector<std::string> machines;
    const char* count;
    int row;
    // Values in stored form, with the leading "0". Removing row 2 of five moves M-3, M-4 and M-5
    // up into slots 2 to 4 and empties slot 5; removing an empty row leaves the list as it was.
    std::vector<std::string> after;  // the slots 1..N afterwards
  } cases[] = {
      {"row 2 of 5", {"M-1", "M-2", "M-3", "M-4", "M-5"}, "1", 2, {"0M-1", "0M-3", "0M-4", "0M-5", ""}},
      {"the first of two", {"M-1", "M-2"}, "1", 1, {"0M-2", "", "", "", ""}},
      {"row 10 of 10",
       {"M-1", "M-2", "M-3", "M-4", "M-5", "M-6", "M-7", "M-8", "M-10", "M-11"},
       "2",
       10,
       {"0M-1", "0M-2", "0M-3", "0M-4", "0M-5", "0M-6", "0M-7", "0M-8", "0M-10", ""}},
      {"an empty row", {"M-1", "M-2"}, "1", 4, {"0M-1", "0M-2", "", "", ""}},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs a folder of its own before openWith writes into it; otherwise the record of
    // the case before would still be record 1.
    dataFolder = root.path() + "remove" + std::to_string(++n) + "/";
    platform::makeFolder(dataFolder);
    HistoryEntryScreen& f = openWith(c.machines, {}, c.count);
    run([&](HistoryEntryScreen& s) {
      s.Picture42.visible = true;
      // Command66 has no argument for the row: it removes the one selected by this click.
      s.MSFlexGrid12.click(c.row, 0);
      s.Command66.click();
    });
    int number = 0;
    for (std::size_t i = 0; i < c.after.size(); ++i) {
      const int row = static_cast<int>(i) + 1;
      SCOPED_TRACE(row);
      EXPECT_EQ(state().historyEntry[hf::sameWorkMachineNo1 + static_cast<int>(i)], c.after[i]);
      // Drops the "0" to get the number the grid shows. The empty case is split off because
      // substr(1) on an empty string throws.
      const std::string machine = c.after[i].empty() ? "" : c.after[i].substr(1);
      EXPECT_EQ(f.MSFlexGrid12.textMatrix(row, 1), machine);
      EXPECT_EQ(f.MSFlexGrid12.textMatrix(row, 2), machine.empty() ? "" : "工場" + machine);
      // The expected number has a leading space and advances only on filled rows: after row 2 of
      // five is removed, rows 1 to 4 read " 1" to " 4" and row 5 is blank.
      EXPECT_EQ(f.MSFlexGrid12.textMatrix(row, 0), machine.empty() ? "" : " " + std::to_string(++number));
    }
    EXPECT_EQ(f.MSFlexGrid12.row(), 1);
    EXPECT_EQ(f.MSFlexGrid12.col(), 0);
    // The flag is raised even in the empty-row case, where the list itself did not change.
    EXPECT_EQ(state().modifiedFlag, 1);
    EXPECT_EQ(historyAt(1)[hf::sameWorkMachineNo1], "0" + c.machines[0]) << "nothing is written here";
    app.reset();
  }
}

// The numbers are traced from the source's 20260407093000. 20260407093001 is held by a workbook of
// another kind, so M-2 gets ...3002, and M-3 then gets ...3003. M-9 is not in the ledger, so it is
// reported and passed over without stopping M-3 behind it.
TEST_F(SameWork, EachMachineGetsItsOwnRecordAndAFreeReportNumber) {
  openWith({"M-2", "M-9", "M-3"}, {{hf::reportNo, "20260407093000"}});
  platform::makeFolder(reportFolder());
  platform::writeWholeFile(workbook("保全作業報告書", "20260407093000"), "source workbook");
  // A request workbook, not a report: a number counts as taken when either kind of workbook has
  // it.
  platform::writeWholeFile(workbook("保全作業依頼書", "20260407093001"), "another record's");
  // Changed on the page only. Finding this text in the copies shows that they are made from the
  // page and not from stored record 1.
  run([&](HistoryEntryScreen&) { state().historyEntry[hf::phenomenon] = "入力中"; });
  messages.expect(kHistoryCheck, " M-9 は設備台帳にないため保全履歴を複写できません。");
  run([](HistoryEntryScreen& s) {
    s.Picture42.visible = true;
    s.Command67.click();
  });
  ASSERT_EQ(historyRecords(), 3);
  const struct {
    long long record;
    const char* machine;
    const char* reportNo;
  } copies[] = {{2, "M-2", "20260407093002"}, {3, "M-3", "20260407093003"}};
  for (const auto& c : copies) {
    SCOPED_TRACE(c.machine);
    const store::HistoryEntry e = historyAt(c.record);
    EXPECT_EQ(e[hf::machineNo], c.machine);
    // The source record has no factory name or importance here, so both must come from the ledger
    // row of the copy's machine.
    EXPECT_EQ(e[hf::factoryName], std::string("工場") + c.machine);
    EXPECT_EQ(e[hf::importance], "A");
    EXPECT_EQ(e[hf::subject], "給油");
    EXPECT_EQ(e[hf::phenomenon], "入力中") << "a copy of the page as shown";
    EXPECT_EQ(e[hf::reportNo], c.reportNo);
    // The occurrence date is the one date a copy keeps; the time and the results of the work
    // belong to the source machine and are blanked.
    EXPECT_EQ(e[hf::occurrenceDate], "2026/04/07");
    EXPECT_EQ(e[hf::occurrenceTime], "");
    EXPECT_EQ(e[hf::completionDate], "");
    EXPECT_EQ(e[hf::workStartDate], "");
    EXPECT_EQ(e[hf::mtbfHours], "");
    EXPECT_EQ(e[hf::workCount], "");
    // The copy carries no same-work list, so only the source page still names machines to copy to.
    for (int k = hf::sameWorkMachineNo1; k <= hf::sameWorkMachineNo10; ++k) EXPECT_EQ(e[k], "") << k;
    EXPECT_EQ(platform::readWholeFile(workbook("保全作業報告書", c.reportNo)), "source workbook");
  }
  // The page: the source's own number and data, the spent list but for the machine not copied.
  const store::HistoryEntry& shown = state().historyEntry;
  EXPECT_EQ(state().currentHistoryNo, 1);
  EXPECT_EQ(shown[hf::machineNo], "M-0");
  EXPECT_EQ(shown[hf::reportNo], "20260407093000");
  EXPECT_EQ(shown[hf::phenomenon], "入力中");
  // M-9 stood in slot 2 and moves up to slot 1 once M-2 and M-3 leave the list.
  EXPECT_EQ(shown[hf::sameWorkMachineNo1], "0M-9");
  EXPECT_EQ(shown[hf::sameWorkMachineNo1 + 1], "");
  EXPECT_EQ(shown[hf::sameWorkMachineNo1 + 2], "");
  EXPECT_EQ(screen().MSFlexGrid12.textMatrix(1, 1), "M-9");
  EXPECT_EQ(screen().MSFlexGrid12.textMatrix(2, 1), "");
  EXPECT_EQ(state().modifiedFlag, 1);
  EXPECT_EQ(historyAt(1)[hf::sameWorkMachineNo1], "0M-2") << "the page waits for its registration";
}

// A free number is looked for among the stored records as well as the files: 20260407093001 has no
// workbook but belongs to record 2, so the copy gets ...3002.
TEST_F(SameWork, ACopyNeverTakesTheNumberOfAnotherRecord) {
  openWith({"M-2"}, {{hf::reportNo, "20260407093000"}});
  addHistory({{hf::subject, "他のPCの記録"}, {hf::reportNo, "20260407093001"}});  // no workbook of its own
  platform::makeFolder(reportFolder());
  platform::writeWholeFile(workbook("保全作業報告書", "20260407093000"), "source workbook");
  run([](HistoryEntryScreen& s) {
    s.Picture42.visible = true;
    s.Command67.click();
  });
  // The source, the other PC's record and one copy, which is therefore record 3.
  ASSERT_EQ(historyRecords(), 3);
  EXPECT_EQ(historyAt(3)[hf::machineNo], "M-2");
  EXPECT_EQ(historyAt(3)[hf::reportNo], "20260407093002");
}

// A name that seems free may hold a link another user left (here to a file of theirs): the copy
// never writes through it and takes the next free number.
TEST_F(SameWork, ACopyTakesOnlyANameNoFileHas) {
  openWith({"M-2"}, {{hf::reportNo, "20260407093000"}});
  platform::makeFolder(reportFolder());
  platform::writeWholeFile(workbook("保全作業報告書", "20260407093000"), "source workbook");
  const std::string victim = dataFolder + "../victim.xlsx";
  // The link's target does not exist. A check that follows links would report no file and take
  // ...3001 as free, and writing to that name would then create the target.
  std::filesystem::create_symlink(victim, workbook("保全作業報告書", "20260407093001"));
  run([](HistoryEntryScreen& s) {
    s.Picture42.visible = true;
    s.Command67.click();
  });
  ASSERT_EQ(historyRecords(), 2);
  EXPECT_EQ(historyAt(2)[hf::reportNo], "20260407093002");
  EXPECT_EQ(platform::readWholeFile(workbook("保全作業報告書", "20260407093002")), "source workbook");
  // The target is still absent, so nothing was written through the link.
  EXPECT_FALSE(std::filesystem::exists(victim));
}

// A missing workbook or an unusable number does not stop the copies: both records are made, with a
// blank report number and no file.
TEST_F(SameWork, CopiesWithoutASourceWorkbookOrAPlainNumberGetNone) {
  // The last number has 14 characters, just like 20260407093000, so a check of the length alone
  // would let it through; its characters must be checked too.
  const struct {
    const char* what;
    const char* sourceNo;
    int messages;  // one per copy when a number is there but its workbook is not
  } cases[] = {{"no source workbook", "20260407093000", 2},
               {"a number of another length", "R-1", 0},
               {"a number that would leave its folder", "../../x/abcdef", 0}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dataFolder = root.path() + "nosource" + std::to_string(++n) + "/";
    platform::makeFolder(dataFolder);
    openWith({"M-2", "M-3"}, {{hf::reportNo, c.sourceNo}});
    platform::makeFolder(reportFolder());
    for (int i = 0; i < c.messages; ++i)
      messages.expect(kHistoryCheck, std::string(c.sourceNo) + "　報告書番号の複写元報告書がありません。　");
    run([](HistoryEntryScreen& s) {
      s.Picture42.visible = true;
      s.Command67.click();
    });
    ASSERT_EQ(historyRecords(), 3);
    EXPECT_EQ(historyAt(2)[hf::reportNo], "");
    EXPECT_EQ(historyAt(3)[hf::reportNo], "");
    EXPECT_TRUE(platform::listFolder(reportFolder(), "*").empty());
    app.reset();
  }
}

// A workbook copy met by a failure the failure table names stops the copies there, told once by the
// table: nothing is written for that machine or those after it, which stay listed, where a record
// went without the report its source has and nobody was told.
TEST_F(SameWork, AWorkbookCopyThatFailsIsToldByTheFailureTableAndStopsTheCopies) {
  using platform::testing::FaultOp;
  const struct {
    const char* what;
    FaultOp op;
    int errnoValue;
    // A function and not a string, because the text depends on the report folder and the
    // extension, which are settled only after openWith has run for the case.
    std::function<std::string()> told;
  } cases[] = {
      {"a full disk", FaultOp::ShortWrite, ENOSPC,
       [this] { return store::msg::diskFull("保全履歴複写", reportFolder()); }},
      {"a write error", FaultOp::Write, EIO,
       [this] { return store::msg::readFailed("保全履歴複写", "保全作業報告書20260407093001" + state().excelExt); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    freshCaseFolder();
    openWith({"M-2", "M-3"}, {{hf::reportNo, "20260407093000"}});
    platform::makeFolder(reportFolder());
    platform::writeWholeFile(workbook("保全作業報告書", "20260407093000"), "source workbook");
    messages.expect(std::string(store::title::notice), c.told());
    // Armed after the source workbook is written, because the setup's own write would otherwise
    // use up the fault.
    platform::testing::failNth(c.op, 1, c.errnoValue);  // the copy is the step's first write
    run([](HistoryEntryScreen& s) {
      s.Picture42.visible = true;
      s.Command67.click();
    });
    // Cleared before the next case, whose setup writes files again.
    platform::testing::clearFaults();
    messages.finish();
    // The workbook is copied before the record is added, so a failed copy leaves no record
    // pointing to a missing report.
    EXPECT_EQ(historyRecords(), 1);
    // Only the source is listed: the partly written ...3001 does not stay behind after the
    // failure.
    EXPECT_EQ(platform::listFolder(reportFolder(), "*"),
              std::vector<std::string>{"保全作業報告書20260407093000" + state().excelExt});
    EXPECT_EQ(state().historyEntry[hf::sameWorkMachineNo1], "0M-2");
    EXPECT_EQ(state().historyEntry[hf::sameWorkMachineNo1 + 1], "0M-3");
    app.reset();
  }
}

TEST_F(SameWork, AFullHistoryStopsTheCopiesAndKeepsTheRestListed) {
  openWith({"M-2", "M-3"});
  addHistories(2);
  // Three records are stored, so with a capacity of 5 one copy brings them to 4 and the next is
  // refused: the usable number is one less than recordCapacity, and the message names 4.
  run([&](HistoryEntryScreen&) { state().recordCapacity = 5; });  // room for one more record
  messages.expect("データ容量確認", store::msg::historyCapacityMessage(4));
  run([](HistoryEntryScreen& s) {
    s.Picture42.visible = true;
    s.Command67.click();
  });
  EXPECT_EQ(historyRecords(), 4);
  EXPECT_EQ(historyAt(4)[hf::machineNo], "M-2");
  // M-2 has its record and leaves the list while M-3 moves up, so another click would not copy M-2
  // twice.
  EXPECT_EQ(state().historyEntry[hf::sameWorkMachineNo1], "0M-3");
  EXPECT_EQ(state().historyEntry[hf::sameWorkMachineNo1 + 1], "");
  EXPECT_EQ(state().currentHistoryNo, 1);
}

TEST_F(SameWork, TheLastRecordOrANewPage) {
  openWith({"M-2"});
  addHistory({{hf::subject, "最後の件名"}});
  run([](HistoryEntryScreen& s) { s.showLastRecordOrNew(); });
  EXPECT_EQ(state().currentHistoryNo, 2);
  EXPECT_EQ(screen().Label6.caption, "訂 正");
  EXPECT_EQ(screen().sf5grid6.textMatrix(0, 0), "最後の件名");

  // With the history file gone under the running program there is no last record, and the page
  // becomes a new one numbered 1.
  std::filesystem::remove(historyPath());
  run([](HistoryEntryScreen& s) { s.showLastRecordOrNew(); });
  EXPECT_EQ(state().currentHistoryNo, 1);
  EXPECT_EQ(screen().Label6.caption, "新 規");
  EXPECT_EQ(state().historyEntry[hf::subject], "");
}

}  // namespace
}  // namespace history::testing
