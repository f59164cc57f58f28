// Commands on the whole page: the new page, the clear with its three questions, the equipment
// list, and the register button: a stored page written at its number with its whole index row,
// a new page appended under the lock (also while another PC appends), the capacity refusal, the
// backup copy, what a page with nothing to save or a view-only PC is told, and a correction
// another PC's write refused, told where the page's machine stands now.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

#include "ledger/ledger_entry_rules.h"
#include "ledger/ledger_entry_texts.h"
#include "ledger_entry_fixture.h"
#include "lists/list_screen.h"
#include "lists/list_sort_texts.h"
#include "platform/cp932.h"
#include "platform/file_lock.h"
#include "platform/file_replace.h"
#include "platform/files.h"
#include "platform/record_file.h"
#include "store/history_backup.h"
#include "store/ledger_index.h"
#include "store/messages.h"
#include "support/failing_steps.h"
#include "store/paths.h"
#include "store/record_files.h"
#include "store/settings_files.h"
#include "store/shared_messages.h"
#include "support/child_processes.h"
#include "support/pc_run.h"
#include "support/share_client.h"

namespace ledger::testing {
namespace {

using PageCommands = LedgerEntryTest;

std::string indexLines(const std::string& bytes, int line) {
  std::size_t from = 0;
  for (int i = 1; i < line; ++i) from = bytes.find("\r\n", from) + 2;
  return platform::fromCp932(bytes.substr(from, bytes.find("\r\n", from) - from));
}

TEST_F(PageCommands, ANewPageTakesTheNumberAfterTheLastRecordWithItsDefaults) {
  writeLedgerShared({{sh::installationYearDefault, "2012"}, {sh::standardLabourRate, "2500"}});
  addLedgers(120);
  start();
  LedgerScreen& f = open(21, 7);
  f.Command27.click();
  EXPECT_EQ(state().currentLedgerNo, 121);
  EXPECT_EQ(f.Label6.caption, "新 規");
  EXPECT_EQ(f.Label5.caption, " P-121");
  EXPECT_EQ(f.f1Grid3.textMatrix(0, 0), "");
  EXPECT_EQ(f.f1grid2.textMatrix(17, 1), "2012/01");
  EXPECT_EQ(f.f1grid4.textMatrix(2, 1), "2,500");
  EXPECT_EQ(state().callerMode, 14);
  EXPECT_EQ(f.f1Grid3.focusRect, 0);
  EXPECT_EQ(state().modifiedFlag, 0);
}

TEST_F(PageCommands, TheClearEmptiesWhatEachYesAllows) {
  struct Case {
    const char* what;
    int items, spec, calendar;  // answers; 0 for a question not reached
    bool itemsCleared, specCleared, calendarCleared;
  };
  const Case cases[] = {
      {"no", screen::vbNo, 0, 0, false, false, false},
      {"yes, no, yes", screen::vbYes, screen::vbNo, screen::vbYes, true, false, true},
      {"yes, yes, no", screen::vbYes, screen::vbYes, screen::vbNo, true, true, false},
  };
  writeLedgerShared({{sh::detailSpecRegistration, "1"}});
  addLedger({{lf::machineNo, "C-1"},
             {lf::factoryName, "工場"},
             {lf::installedCount, "3"},
             {lf::actualLossPerHour, "9000"},
             {lf::mtbfHours, "55"},
             {lf::pictureNo, "P01"},
             {lf::detailSpec1, "出力 5kW"},
             {lf::detailSpec8, "重量 2t"},
             {lf::calendarFlag, "1"}},
            [](store::LedgerRecord& r) {
              r.setCalendarWorkItem(1, "定期点検");
              r.setCalendarMark(1, 2, store::CalendarMark::Planned);
            });
  start();
  LedgerScreen& f = open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    run([&](LedgerScreen&) { store::openLedgerFile(app->context()); });
    run([&](LedgerScreen& s) {
      store::readLedgerRecord(state(), 1);
      s.showLedgerRecord();
    });
    state().modifiedFlag = 0;
    messages.expect("登録確認", "設備台帳の仕様部の全データーを消去しますか？", c.items);
    if (c.spec) messages.expect("登録確認", "設備台帳の機器仕様部のデータも消去しますか？", c.spec);
    if (c.calendar) messages.expect("登録確認", "設備台帳のカレンダーデータも消去しますか？", c.calendar);
    f.Command36.click();
    const store::LedgerRecord& r = state().ledgerRecord;
    EXPECT_EQ(r.field(lf::factoryName), c.itemsCleared ? "" : "工場");
    EXPECT_EQ(r.field(lf::installedCount), c.itemsCleared ? "" : "3");
    EXPECT_EQ(r.field(lf::actualLossPerHour), c.itemsCleared ? "" : "9000");
    EXPECT_EQ(f.f1grid2.textMatrix(1, 1), c.itemsCleared ? "" : "工場");
    EXPECT_EQ(f.f1grid4.textMatrix(1, 1), c.itemsCleared ? "" : "9,000");
    EXPECT_EQ(r.field(lf::detailSpec1), c.specCleared ? "" : "出力 5kW");
    EXPECT_EQ(r.field(lf::detailSpec8), c.specCleared ? "" : "重量 2t");
    EXPECT_EQ(f.MSFlexGrid1.textMatrix(0, 1), c.specCleared ? "" : "出力 5kW");
    EXPECT_EQ(r.calendarWorkItem(1), c.calendarCleared ? "" : "定期点検");
    EXPECT_EQ(r.field(lf::calendarFlag), c.calendarCleared ? "0" : "1");
    EXPECT_EQ(f.f1Grid1.textMatrix(1, 2), c.calendarCleared ? "" : "定期点検");
    // The machine number, the survey results and the picture always stay.
    EXPECT_EQ(r.field(lf::machineNo), "C-1");
    EXPECT_EQ(r.field(lf::mtbfHours), "55");
    EXPECT_EQ(r.field(lf::pictureNo), "P01");
    EXPECT_EQ(state().modifiedFlag, c.itemsCleared ? 1 : 0);
  }
}

// Another PC corrected the record since the page was read, or its ledger rebuild took the record
// away (also once this PC has counted the shorter file): the save is refused with the message that
// another PC changed the page, or took its machine out of the ledger, and writes neither the
// record nor the index.
TEST_F(PageCommands, ASaveOverARecordAnotherPcChangedIsRefused) {
  const struct {
    const char* what;
    bool removed, counted;
  } cases[] = {{"corrected", false, false},
               {"removed by a rebuild", true, false},
               {"removed and counted", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    freshCaseFolder();
    writeLedgerShared();
    addLedgers(3);
    start();
    LedgerScreen& f = open(21, 2);
    setLedgerLists();
    f.f1grid2.click(1, 1);
    f.List1.pick(0);
    state().modifiedFlag = 1;
    if (c.removed) {
      platform::writeWholeFile(ledgerPath(), ledgerRecordBytes(1));  // the rebuild kept one machine
    } else {
      platform::RecordFile other;
      other.open(ledgerPath(), store::LedgerRecord::kLength);
      store::LedgerRecord changed = ledgerAt(2);
      changed.setField(lf::factoryName, "他PC");
      other.write(2, changed.bytes());
    }
    if (c.counted) run([&](LedgerScreen&) { store::openLedgerFile(app->context()); });
    const std::string before = platform::readWholeFile(ledgerPath());
    const std::string indexBefore = platform::readWholeFile(indexPath());
    messages.expect("登録確認", "訂正設備台帳を登録しますか？", screen::vbYes);
    messages.expect("設備台帳確認", c.removed ? text::machineGoneMeanwhile("M-2")
                                              : store::msg::recordChangedMeanwhile(ledgerPath()));
    f.Command5.click();
    EXPECT_EQ(platform::readWholeFile(ledgerPath()), before);
    // The lookup that tells where the machine went may make the index again for the ledger as the
    // other PC left it; the refused page's edit never reaches it.
    const std::string indexAfter = platform::readWholeFile(indexPath());
    EXPECT_EQ(indexAfter.find(platform::toCp932("W2-1")), std::string::npos);
    if (indexAfter != indexBefore) {
      EXPECT_EQ(indexAfter.find(platform::toCp932("工場2")), std::string::npos) << "rows of the ledger as it was";
    }
    EXPECT_EQ(f.Label6.caption, "訂 正");
    EXPECT_EQ(f.noticeNumber(), 0u);
    EXPECT_EQ(state().ledgerRecord.field(lf::factoryName), "W2-1") << "the page keeps its edits";
    app.reset();
  }
}

// Another PC holds the update lock past the wait: a correction and a new page each say the other
// PC kept them from registering, write nothing, and keep the page's edit.
TEST_F(PageCommands, ASaveKeptWaitingByAnotherPcPastTheWaitIsToldWithTheEditKept) {
  const testsupport::UpdateLockWait wait(200);
  for (bool newPage : {false, true}) {
    SCOPED_TRACE(newPage ? "new page" : "correction");
    freshCaseFolder();
    writeLedgerShared();
    addLedgers(3);
    start();
    LedgerScreen& f = newPage ? open() : open(21, 2);
    if (newPage) {
      f.Command27.click();
      f.f1Grid3.click(0, 0);
      typeAndEnter(f.Text4, "N-NEW");
    } else {
      setLedgerLists();
      f.f1grid2.click(1, 1);
      f.List1.pick(0);
      state().modifiedFlag = 1;
      messages.expect("登録確認", "訂正設備台帳を登録しますか？", screen::vbYes);
    }
    const std::string before = platform::readWholeFile(ledgerPath());
    {
      const testsupport::UpdateLockHeldElsewhere otherPc(store::updateLockPath(state()));
      // Both true, and said as the history screen's registration says them.
      messages.expect("設備台帳確認",
                      store::msg::lines({store::msg::updateLockBusy("設備台帳を登録"), store::msg::notRegisteredEditsKept}));
      f.Command5.click();
    }
    EXPECT_EQ(platform::readWholeFile(ledgerPath()), before);
    EXPECT_EQ(f.Label6.caption, newPage ? "新 規" : "訂 正");
    EXPECT_EQ(f.noticeNumber(), 0u);
    EXPECT_EQ(state().ledgerRecord.field(newPage ? lf::machineNo : lf::factoryName),
              newPage ? "N-NEW" : "W2-1")
        << "the page keeps its edits";
    app.reset();
  }
}

// PC1 shows machine CEDD0030 on page 30 and edits it; meanwhile the other PC, a program run of its
// own, sorts the ledger and registers it (CEDD0030 goes to page 11), takes the machine out with
// the machine delete, or corrects the page. PC1's register writes nothing, says where the machine
// stands now (never a new page for it) and keeps the edit on the screen. After the sort, the page
// the box names is found by the search and takes the edit, and the machine keeps one page.
TEST_F(PageCommands, ARefusedCorrectionSaysWhereAnotherPcsWriteLeftTheMachine) {
  constexpr std::string_view kFile = store::fileName::ledger;
  const std::string kMachine = "CEDD0030", kEdit = "油圧ユニット点検";
  using OtherPc = std::function<void(testsupport::PcRun&)>;
  const auto showWindow = [](testsupport::PcRun& pc, std::string_view name, int callerMode, long long n) {
    app::OrvaApp& a = pc.app();
    a.screens().dispatch([&] {
      store::loadSharedSettingsWithRetry(a.context());
      a.state().callerMode = callerMode;
      a.state().requestedRecordNo = n;
      a.state().reopenFlag = 0;
      a.screens().show(name);
    });
  };
  const auto list = [&](testsupport::PcRun& pc, bool deleteMode) -> lists::ListScreen& {
    showWindow(pc, store::window::lists, 15, 0);
    auto& l = pc.app().screens().window<lists::ListScreen>(store::window::lists);
    pc.messages().expect("登録確認", lists::text::upkeepWarning(lists::text::ledgerFirstLine, kFile),
                         screen::vbYes);
    (deleteMode ? l.Command33 : l.Command12).click();
    return l;
  };
  const struct {
    const char* what;
    OtherPc otherPc;
    std::string told;
  } cases[] = {
      {"sorted and registered",
       [&](testsupport::PcRun& pc) {
         lists::ListScreen& l = list(pc, false);
         l.Command21.click();
         pc.messages().expect("登録確認", lists::text::registerQuestion(kFile, 30), screen::vbYes);
         pc.messages().expect("登録確認", lists::text::registeredNotice(kFile, 30));
         l.Command22.click();
       },
       text::machineMovedMeanwhile(kMachine, 11)},
      {"the machine deleted",
       [&](testsupport::PcRun& pc) {
         lists::ListScreen& l = list(pc, true);
         l.f8Grid2.click(30, 1);
         l.Command35.click();
         pc.messages().expect("登録確認", lists::text::registerQuestion(kFile, 29), screen::vbYes);
         pc.messages().expect("登録確認", lists::text::registeredNotice(kFile, 29));
         l.Command37.click();
       },
       text::machineGoneMeanwhile(kMachine)},
      {"the page corrected",
       [&](testsupport::PcRun& pc) {
         showWindow(pc, store::window::ledger, 21, 30);
         auto& f = pc.app().screens().window<LedgerScreen>(store::window::ledger);
         f.f1Grid1.click(2, 1);
         typeAndEnter(f.Text1, "他PCの内容");
         pc.messages().expect("登録確認", std::string(text::saveEditedQuestion), screen::vbYes);
         f.Command5.click();
       },
       ""},
  };
  // On a share whose client answers for an open file by its name, the check that the file held
  // is the one at its path is always true: the save must still reach the file at the path. Where
  // the client also keeps pages and the other PC's write leaves the times as they were, the check
  // read must still come from the server.
  const struct {
    const char* what;
    bool statusByName, pagesKept;
  } shares[] = {{"a local file system", false, false},
                {"an open file's status answered by its name", true, false},
                {"pages kept, the write within the tick", true, true}};
  for (const auto& share : shares)
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(share.what) + ", " + c.what);
    const testsupport::PlayedShare played(share.statusByName, share.pagesKept);
    const bool first = &c == &cases[0];
    const std::string caseRoot = freshCaseFolder();
    writeLedgerShared();
    // Pages 1..19 CEDD0059..CEDD0041, 20..29 CEDD0010..CEDD0001, 30 CEDD0030: sorted, CEDD0030
    // comes eleventh.
    for (int k = 59; k >= 41; --k) addLedger({{lf::machineNo, "CEDD00" + std::to_string(k)}});
    for (int k = 10; k >= 1; --k)
      addLedger({{lf::machineNo, "CEDD00" + std::string(k < 10 ? "0" : "") + std::to_string(k)}});
    addLedger({{lf::machineNo, kMachine}, {lf::factoryName, "第一工場"}});
    start();
    LedgerScreen& f = open(21, 30);
    ASSERT_EQ(f.Label5.caption, " P-30");
    {
      const testsupport::OtherMount mount;
      testsupport::PcRun other(caseRoot, 2, dataFolder, clock);
      c.otherPc(other);
      other.expectNoMessage();
    }

    f.f1Grid1.click(3, 1);
    typeAndEnter(f.Text1, kEdit);
    const std::string before = platform::readWholeFile(ledgerPath());
    const std::string indexBefore = platform::readWholeFile(indexPath());
    messages.expect("登録確認", std::string(text::saveEditedQuestion), screen::vbYes);
    messages.expect("設備台帳確認",
                    c.told.empty() ? store::msg::recordChangedMeanwhile(ledgerPath()) : c.told);
    f.Command5.click();
    EXPECT_EQ(platform::readWholeFile(ledgerPath()), before);
    EXPECT_EQ(platform::readWholeFile(indexPath()), indexBefore);
    EXPECT_EQ(f.Label5.caption, " P-30");
    EXPECT_EQ(f.Label6.caption, "訂 正");
    EXPECT_EQ(f.noticeNumber(), 0u);
    EXPECT_EQ(state().modifiedFlag, 1);
    EXPECT_EQ(state().ledgerRecord.field(lf::machineNo), kMachine) << "the page keeps its edits";
    EXPECT_EQ(state().ledgerRecord.calendarContent(3), kEdit);
    EXPECT_EQ(f.f1Grid1.textMatrix(3, 1), kEdit);

    if (first) {
      // The page the box named, opened by the search, the edit given up there; the edit again
      // is registered on it.
      f.Command10.click();
      f.Text3.setText(kMachine);
      messages.expect("登録確認", store::msg::unsavedChangesQuestion(), screen::vbNo);
      f.Command30.click();
      EXPECT_EQ(f.Label5.caption, " P-11");
      f.f1Grid1.click(3, 1);
      typeAndEnter(f.Text1, kEdit);
      messages.expect("登録確認", std::string(text::saveEditedQuestion), screen::vbYes);
      f.Command5.click();
      EXPECT_EQ(ledgerAt(11).field(lf::machineNo), kMachine);
      EXPECT_EQ(ledgerAt(11).calendarContent(3), kEdit);
      EXPECT_EQ(ledgerBytes(), 30 * static_cast<long long>(store::LedgerRecord::kLength)) << "no second page";
    }
    app.reset();
  }
}

// The record is registered but the index file cannot be replaced: the user is told, and the page
// counts as registered.
TEST_F(PageCommands, AnIndexThatCannotBeStoredAfterARegistrationIsTold) {
  writeLedgerShared();
  addLedgers(2);
  start();
  LedgerScreen& f = open(21, 2);
  const std::string told = store::msg::ledgerIndexNotStored(indexPath());
  // A folder where the index file belongs: it can be neither read nor replaced.
  std::filesystem::remove(indexPath());
  std::filesystem::create_directory(indexPath());
  for (bool newPage : {true, false}) {
    SCOPED_TRACE(newPage ? "a new page" : "a stored page");
    if (newPage) {
      f.Command27.click();
      state().ledgerRecord.setField(lf::machineNo, "N-1");
    } else {
      state().ledgerRecord.setField(lf::factoryName, "訂正後");
      state().modifiedFlag = 1;
      messages.expect("登録確認", "訂正設備台帳を登録しますか？", screen::vbYes);
    }
    messages.expect("設備台帳確認", told);
    f.Command5.click();
    EXPECT_EQ(f.Label6.caption, "訂 正");
    EXPECT_EQ(state().modifiedFlag, 0);
    EXPECT_EQ(ledgerAt(3).field(lf::machineNo), "N-1");
    if (!newPage) {
      EXPECT_EQ(ledgerAt(3).field(lf::factoryName), "訂正後");
    }
  }
}

// A calendar budget has ten places: a wider amount decided on the keypad is refused with a
// message, and neither the record nor the grid changes.
TEST_F(PageCommands, ABudgetWiderThanItsTenPlacesIsRefused) {
  writeLedgerShared();
  addLedgers(1);
  start();
  LedgerScreen& f = open(21, 1);
  const struct {
    const char* keyed;
    const char* stored;  // nullptr: refused
  } cases[] = {{"1,234,567,890", "1234567890"}, {"12345678901", nullptr}, {"12,345,678,901", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keyed);
    state().modifiedFlag = 0;
    state().clickedRow = 2;
    const std::string budget = state().ledgerRecord.calendarBudget(2), cell = f.f1Grid1.textMatrix(2, 3);
    if (!c.stored)
      messages.expect("登録確認",
                      "予算 " + std::string(c.keyed) +
                          " は数字（10桁以内）で入力してください。\r　入力された予算は登録されません。");
    run([&](LedgerScreen& s) { s.takeKeypadValue(editCode::budget, c.keyed); });
    EXPECT_EQ(state().ledgerRecord.calendarBudget(2), c.stored ? c.stored : budget);
    EXPECT_EQ(f.f1Grid1.textMatrix(2, 3), c.stored ? "1,234,567,890" : cell);
    EXPECT_EQ(state().modifiedFlag, c.stored ? 1 : 0);
  }
}

TEST_F(PageCommands, ASavedStoredPageIsWrittenAtItsNumberWithItsWholeIndexRow) {
  writeLedgerShared();
  addLedgers(3);
  start();
  LedgerScreen& f = open(21, 2);
  setLedgerLists();
  const std::string before = platform::readWholeFile(ledgerPath());

  // Nothing edited yet: the user is told, nothing is written.
  messages.expect("登録確認", "訂正された項目がありません。登録するデータはありません。");
  f.Command5.click();

  // Levels, job type and classes change; the calendar gains a work item.
  for (const auto& [row, line] : {std::pair{1, 0}, {3, 1}, {5, 2}, {6, 0}, {7, 1}, {8, 2}}) {
    f.f1grid2.click(row, 1);
    f.List1.pick(line);
  }
  state().ledgerRecord.setCalendarWorkItem(4, "給油");
  messages.expect("登録確認", "訂正設備台帳を登録しますか？", screen::vbNo);
  f.Command5.click();
  EXPECT_EQ(platform::readWholeFile(ledgerPath()), before) << "No writes nothing";
  EXPECT_EQ(state().modifiedFlag, 0);

  f.f1grid2.click(1, 1);
  f.List1.pick(0);
  state().modifiedFlag = 1;
  messages.expect("登録確認", "訂正設備台帳を登録しますか？", screen::vbYes);
  f.Command5.click();
  EXPECT_EQ(state().currentLedgerNo, 2);
  EXPECT_EQ(state().ledgerRecord.field(lf::calendarFlag), "1");
  const store::LedgerRecord saved = ledgerAt(2);
  EXPECT_EQ(saved.bytes(), state().ledgerRecord.bytes());
  EXPECT_EQ(ledgerAt(1).field(lf::machineNo), "M-1") << "its neighbours stay";
  EXPECT_EQ(ledgerAt(3).field(lf::machineNo), "M-3");
  EXPECT_EQ(ledgerBytes(), 3 * static_cast<long long>(store::LedgerRecord::kLength));
  const std::string index = platform::readWholeFile(indexPath());
  EXPECT_EQ(indexLines(index, 2), R"("M-2","W2-1","","W4-2","","W7-3","1","W8-1","W9-2","W10-3")");
  EXPECT_EQ(indexLines(index, 3), R"("M-3","工場3","","","","","0","","","")")
      << "the index's flag comes from the work items, never blank";
  EXPECT_EQ(f.Label9.backColor, 0x0000FFu);
  EXPECT_EQ(state().modifiedFlag, 0);

  // A calendar emptied again stores the flag 0 in the record and in the index.
  messages.expect("登録確認", "点検・整備カレンダーのデータを全削除してもいいですか？", screen::vbYes);
  f.Command17.click();
  messages.expect("登録確認", "訂正設備台帳を登録しますか？", screen::vbYes);
  f.Command5.click();
  EXPECT_EQ(ledgerAt(2).field(lf::calendarFlag), "0");
  EXPECT_EQ(indexLines(platform::readWholeFile(indexPath()), 2),
            R"("M-2","W2-1","","W4-2","","W7-3","0","W8-1","W9-2","W10-3")");
}

// A page save reads the index file again only when it is not the file this program last loaded
// or wrote: another PC's rows are taken in, never written over, and a save over its own file
// writes the bytes a reading of it would have given.
TEST_F(PageCommands, APageSaveTakesInAnotherPcsIndexAndOverItsOwnWritesAsAfterAReading) {
  writeLedgerShared();
  addLedgers(3);
  start();
  const auto renumber = [&](long long n, const std::string& machineNo) {
    store::LedgerRecord r = ledgerAt(n);
    r.setField(lf::machineNo, machineNo);
    platform::RecordFile f;
    f.open(ledgerPath(), store::LedgerRecord::kLength);
    f.write(n, r.bytes());
  };
  testsupport::PcRun other(root.path(), 2, dataFolder, clock);
  for (app::OrvaApp* pc : {app.get(), &other.app()}) store::loadSharedSettingsWithRetry(pc->context());
  ASSERT_TRUE(store::rebuildLedgerIndexFile(app->context()));

  renumber(3, "M-3B");  // the other PC's page, its index row stored
  ASSERT_TRUE(store::storeLedgerIndexRow(other.app().context(), 3));
  renumber(2, "M-2B");
  ASSERT_TRUE(store::storeLedgerIndexRow(app->context(), 2));
  std::string index = platform::readWholeFile(indexPath());
  EXPECT_EQ(indexLines(index, 2).substr(0, 7), R"("M-2B",)");
  EXPECT_EQ(indexLines(index, 3).substr(0, 7), R"("M-3B",)") << "the other PC's row kept";

  addLedger({{lf::machineNo, "M-4"}});  // the other PC's new page
  ASSERT_TRUE(store::storeLedgerIndexRow(other.app().context(), 4));
  renumber(1, "M-1B");
  ASSERT_TRUE(store::storeLedgerIndexRow(app->context(), 1));
  index = platform::readWholeFile(indexPath());
  EXPECT_EQ(indexLines(index, 1).substr(0, 7), R"("M-1B",)");
  EXPECT_EQ(indexLines(index, 4).substr(0, 6), R"("M-4",)");

  // The other PC's save of the same row, after a reading,
  // finds the very bytes and leaves the file as it is.
  renumber(2, "M-2C");
  ASSERT_TRUE(store::storeLedgerIndexRow(app->context(), 2));
  index = platform::readWholeFile(indexPath());
  EXPECT_EQ(indexLines(index, 2).substr(0, 7), R"("M-2C",)");
  const platform::FileStamp ours = platform::fileStamp(indexPath());
  ASSERT_TRUE(store::storeLedgerIndexRow(other.app().context(), 2));
  EXPECT_EQ(platform::readWholeFile(indexPath()), index);
  EXPECT_EQ(platform::fileStamp(indexPath()), ours);
  other.expectNoMessage();
}

TEST_F(PageCommands, AViewOnlyPcIsNeverAskedAndWritesNothing) {
  writeLedgerShared();
  addLedgers(2);
  start({{cl::viewOnlyClient, "1"}});
  LedgerScreen& f = open(21, 1);
  const std::string before = platform::readWholeFile(ledgerPath());
  state().modifiedFlag = 1;
  messages.expect("登録確認", "当クライアントはデータ登録・訂正は出来ません。");
  f.Command5.click();
  run([](LedgerScreen& s) { s.confirmSaveEditedPage(); });
  EXPECT_EQ(state().modifiedFlag, 0);
  EXPECT_EQ(platform::readWholeFile(ledgerPath()), before);
}

TEST_F(PageCommands, ANewPageIsAppendedKeepsTheNumberWrittenAndGetsItsIndexRowAndBackup) {
  writeLedgerShared();
  addLedgers(2);
  start({{cl::dataBackupEnabled, "1"}});
  LedgerScreen& f = open();
  f.Command27.click();
  EXPECT_EQ(state().currentLedgerNo, 3);

  // Without a machine number there is nothing to register.
  messages.expect("登録確認", "　機器番号が登録されてません確認してください。　　　　　　　　　　　");
  f.Command5.click();
  EXPECT_EQ(ledgerBytes(), 2 * static_cast<long long>(store::LedgerRecord::kLength));
  EXPECT_EQ(f.noticeNumber(), 0u);

  f.f1Grid3.click(0, 0);
  typeAndEnter(f.Text4, "N-NEW");
  // Another PC registers a machine in between: this page is written after it, not over it.
  addLedger({{lf::machineNo, "OTHER-PC"}});
  f.Command5.click();
  EXPECT_EQ(state().currentLedgerNo, 4);
  EXPECT_EQ(f.noticeNumber(), 1u);  // said on the window, without a box
  EXPECT_EQ(f.Label6.caption, "訂 正");
  EXPECT_EQ(f.Label5.caption, " P-4");
  EXPECT_EQ(f.Label4.caption, "4台");
  EXPECT_EQ(ledgerAt(3).field(lf::machineNo), "OTHER-PC");
  EXPECT_EQ(ledgerAt(4).field(lf::machineNo), "N-NEW");
  EXPECT_EQ(ledgerAt(4).field(lf::calendarFlag), "0");
  const std::string index = platform::readWholeFile(indexPath());
  EXPECT_EQ(indexLines(index, 3).substr(0, 11), R"("OTHER-PC",)");
  EXPECT_EQ(indexLines(index, 4).substr(0, 8), R"("N-NEW",)");
  EXPECT_EQ(state().ledgerIndex.at(4, 1), "N-NEW");
  // The backup is a whole copy of the ledger file as saved.
  EXPECT_EQ(platform::readWholeFile(store::historyBackupFolder(state()) + "Ma設備台帳.dat"),
            platform::readWholeFile(ledgerPath()));
  EXPECT_EQ(f.Label48.backColor, 0xE1E4FFu);
  EXPECT_EQ(f.Label9.backColor, 0x0000FFu);

  // The saved page is found by the search at once.
  f.Command10.click();
  f.Text3.setText("N-NEW");
  f.Command30.click();
  EXPECT_EQ(state().currentLedgerNo, 4);
}

TEST_F(PageCommands, AFailedBackupIsToldAndTheSaveStands) {
  writeLedgerShared();
  addLedgers(1);
  start({{cl::dataBackupEnabled, "1"}});
  // A file where the backup folder belongs: the copy cannot be made.
  writeFile(programFolder + "原本Excel/Backup", "not a folder");
  LedgerScreen& f = open(21, 1);
  state().modifiedFlag = 1;
  messages.expect("登録確認", "訂正設備台帳を登録しますか？", screen::vbYes);
  messages.expect("設備台帳確認", "設備台帳のバックアップができませんでした。\r　" +
                                      store::historyBackupFolder(state()) + "\r　登録は完了しています。");
  f.Command5.click();
  EXPECT_EQ(f.Label9.backColor, 0x0000FFu);
  EXPECT_EQ(f.Label48.backColor, 0xC0C0FFu);
}

// A backup met by a failure the failure table names is told by it, naming the backup's folder or
// file, where it was told as a backup that could not be made; the save stands, and no backup is
// left half written.
TEST_F(PageCommands, ABackupFailureTheTableNamesIsToldByItWhileTheSaveStands) {
  const std::string folder = programFolder + "原本Excel/Backup/";
  for (const auto& c : testsupport::copyFailures("設備台帳をバックアップ", folder, "Ma設備台帳.dat")) {
    SCOPED_TRACE(c.what);
    freshCaseFolder();
    writeLedgerShared();
    addLedgers(1);
    start({{cl::dataBackupEnabled, "1"}});
    LedgerScreen& f = open(21, 1);
    state().modifiedFlag = 1;
    messages.expect("登録確認", "訂正設備台帳を登録しますか？", screen::vbYes);
    messages.expect("設備台帳確認", store::msg::lines({c.told, "　登録は完了しています。"}));
    {
      // After the record's write and the index row's save.
      const testsupport::FailsAfterRecordWrite fails(ledgerPath(), c.op, 3, c.errnoValue);
      f.Command5.click();
    }
    messages.finish();
    EXPECT_EQ(f.Label9.backColor, 0x0000FFu);
    EXPECT_EQ(f.Label48.backColor, 0xC0C0FFu);
    EXPECT_TRUE(platform::listFolder(folder, "*").empty()) << "no backup, whole or half";
    app.reset();
  }
}

TEST_F(PageCommands, AFullLedgerRefusesTheNewPageWithTheCapacityMessage) {
  writeLedgerShared();
  addLedgers(3);
  start();
  LedgerScreen& f = open();
  state().recordCapacity = 5;  // room for 4 records
  f.Command27.click();
  f.f1Grid3.click(0, 0);
  typeAndEnter(f.Text4, "LAST");
  // The page that takes the last place is saved; the ledger then tells once that it is full.
  const std::string full = "設備台帳データが 許容量台数 4を超えました\r　確認してください。";
  messages.expect("データ容量確認", full);
  f.Command5.click();
  EXPECT_EQ(state().currentLedgerNo, 4);
  EXPECT_EQ(f.Label6.caption, "訂 正");

  messages.expect("データ容量確認", full);
  f.Command27.click();  // the count is at the limit: the opener says so
  f.f1Grid3.click(0, 0);
  typeAndEnter(f.Text4, "ONE-MORE");
  messages.expect("データ容量確認", full);
  f.Command5.click();
  EXPECT_EQ(ledgerBytes(), 4 * static_cast<long long>(store::LedgerRecord::kLength));
  EXPECT_EQ(f.Label6.caption, "新 規") << "the page stays new";
  EXPECT_EQ(state().ledgerRecord.field(lf::machineNo), "ONE-MORE");
}

TEST_F(PageCommands, AFullLedgerIsToldOncePerOpeningOfTheScreen) {
  writeLedgerShared();
  addLedgers(3);
  start();
  state().recordCapacity = 4;  // the 3 records fill the ledger
  const std::string full = "設備台帳データが 許容量台数 3を超えました\r　確認してください。";
  messages.expect("データ容量確認", full);
  LedgerScreen& f = open(0, 1);
  // Paging forward and back opens the ledger file again each time: no further notice.
  f.Command1.click();
  f.Command2.click();
  f.Command2.click();
  EXPECT_EQ(state().ledgerCount, 3);
  // Opening the screen again tells it again, once.
  messages.expect("データ容量確認", full);
  open(0, 1);
  screen().Command1.click();
  EXPECT_EQ(state().ledgerCount, 3);
}

TEST_F(PageCommands, TwoPcsSavingNewPagesAtOnceEachKeepTheirOwnNumbers) {
  constexpr int kPcs = 2, kEach = 60;
  writeLedgerShared();
  addLedgers(1);
  start();
  const testsupport::UpdateLockWait patient(testsupport::kPatientUpdateLockWaitMs);
  testsupport::runInChildProcesses(kPcs, [&](int pc) {
    testsupport::PcRun run(root.path(), pc, dataFolder, clock);
    app::OrvaApp& pcApp = run.app();
    pcApp.screens().dispatch([&] { pcApp.screens().show("Form1"); });
    auto& f = pcApp.screens().window<LedgerScreen>("Form1");
    for (int i = 0; i < kEach; ++i) {
      const std::string number = "PC" + std::to_string(pc) + "-" + std::to_string(i);
      pcApp.screens().dispatch([&] {
        f.Command27_Click();
        pcApp.state().ledgerRecord.setField(lf::machineNo, number);
        f.Command5_Click();
      });
      const long long page = pcApp.state().currentLedgerNo;
      if (f.Label6.caption != "訂 正" || ledgerAt(page).field(lf::machineNo) != number)
        throw std::runtime_error(number + " not at its page");
    }
    run.expectNoMessage();
  });
  const long long count = ledgerBytes() / static_cast<long long>(store::LedgerRecord::kLength);
  ASSERT_EQ(count, 1 + kPcs * kEach);
  std::set<std::string> numbers;
  const std::string index = platform::readWholeFile(indexPath());
  for (long long n = 2; n <= count; ++n) {
    const std::string number = ledgerAt(n).field(lf::machineNo);
    numbers.insert(number);
    EXPECT_EQ(indexLines(index, static_cast<int>(n)).substr(0, number.size() + 3), "\"" + number + "\",")
        << "index row " << n;
  }
  EXPECT_EQ(numbers.size(), static_cast<std::size_t>(kPcs * kEach)) << "no page written over another";
}

}  // namespace
}  // namespace ledger::testing
