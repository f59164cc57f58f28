// Registration: a new page appended at the end under the number actually written, a stored record
// rewritten in place, the required fields in their order, failed writes, the capacity, view-only
// PCs, the force-save, the unsaved-change question and the backup that follows a registration.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "history/history_registration_texts.h"
#include "lists/list_screen.h"
#include "lists/list_sort_texts.h"
#include "platform/file_lock.h"
#include "platform/files.h"
#include "registration_fixture.h"
#include "store/ledger_index.h"
#include "store/messages.h"
#include "support/failing_steps.h"
#include "support/pc_run.h"
#include "support/share_client.h"

namespace history::testing {
namespace {

using Registration = RegistrationTest;

constexpr screen::Color kDarkPink = 0xE1E4FF;
const std::string kViewOnly = "当クライアントはデータ登録・訂正は出来ません。";
const std::string kFailedTitle = "保全履歴管理確認";

TEST_F(Registration, ANewPageBecomesTheLastRecordWithANumberOfItsOwn) {
  writeShared({});
  addHistories(30);
  start();
  HistoryEntryScreen& f = open(0);
  f.Command21.click();
  fillRequired();
  run([&](HistoryEntryScreen&) { state().historyEntry[hf::reportNo] = "20260407000000"; });  // typed before
  f.Command5.click();
  EXPECT_EQ(storedCount(), 31);
  EXPECT_EQ(historyAt(31)[hf::subject], "油漏れ修理");
  EXPECT_EQ(historyAt(31)[hf::reportNo], "20260407093000")
      << "made at registration from the date and the clock";
  EXPECT_EQ(f.Label6.caption, "訂 正");
  EXPECT_EQ(f.Label5.caption, " P-31");
  EXPECT_EQ(f.Label4.caption, "31件");
  EXPECT_EQ(f.Label38.caption, "20260407093000");
  EXPECT_EQ(f.Label19.backColor, kRed);
  EXPECT_EQ(f.noticeNumber(), 1u);  // said on the window, without a box
  EXPECT_EQ(state().modifiedFlag, 0);
  EXPECT_EQ(historyAt(30)[hf::subject], "件名30");
}

// The shared labour rate goes into a new page only as a whole rate a cost can be computed with:
// anything else counts as unset, neither copied into the record nor shown as another number.
TEST_F(Registration, ANewPageTakesTheSharedLabourRateOnlyWhenItIsAWholeRate) {
  struct Case {
    const char* stored;
    const char* field;  // field 55, in the entry and the record
    const char* shown;
  } cases[] = {{"3500", "3500", "3,500"},
               {" 4200 ", "4200", "4,200"},
               {"999999999999999", "999999999999999", "999,999,999,999,999"},
               {"9E99", "", ""},
               {"-5", "", ""},
               {"1.5", "", ""},
               {"3,000", "", ""},
               {"1000000000000000", "", ""},
               {"", "", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("rate '") + c.stored + "'");
    app.reset();
    std::filesystem::remove(historyPath());
    writeShared({{sh::standardLabourRate, c.stored}});
    start();
    HistoryEntryScreen& f = open(0);
    f.Command21.click();
    EXPECT_EQ(state().historyEntry[hf::labourRatePerHour], c.field);
    EXPECT_EQ(f.sf5Grid7.textMatrix(1, 1), c.shown);
    fillRequired();
    f.Command5.click();
    ASSERT_EQ(storedCount(), 1);
    EXPECT_EQ(historyAt(1)[hf::labourRatePerHour], c.field);
  }
}

TEST_F(Registration, APageTakesTheNumberItWasWrittenUnderWhenAnotherPcAppendedMeanwhile) {
  writeShared({});
  addHistories(30);
  start();
  HistoryEntryScreen& f = open(0);
  f.Command21.click();
  ASSERT_EQ(f.Label5.caption, " P-31");
  fillRequired();
  addHistories(2);  // another PC registers records 31 and 32 meanwhile
  f.Command5.click();
  EXPECT_EQ(storedCount(), 33);
  EXPECT_EQ(historyAt(31)[hf::subject], "件名1") << "the other PC's record stays";
  EXPECT_EQ(historyAt(33)[hf::subject], "油漏れ修理");
  EXPECT_EQ(state().currentHistoryNo, 33);
  EXPECT_EQ(f.Label5.caption, " P-33");

  // A correction of it now rewrites record 33, never another PC's record.
  run([&](HistoryEntryScreen&) { state().historyEntry[hf::subject] = "油漏れ修理（再）"; });
  addHistories(1);
  f.Command5.click();
  EXPECT_EQ(historyAt(33)[hf::subject], "油漏れ修理（再）");
  EXPECT_EQ(historyAt(34)[hf::subject], "件名1");
}

// The opening and the registration of a new page read what they show of the ledger: the page's
// machine (one page of the key file beside the ledger index and the record), never the whole index,
// whose size follows the ledger. The first opening on the folder makes the key file.
TEST_F(Registration, TheOpeningAndARegistrationReadTheirMachineNotTheWholeLedgerIndex) {
  writeShared({{sh::lastIndexRebuildDate, "2026/04/07"}});
  for (int k = 1; k <= 2500; ++k) addLedger("L-" + std::to_string(k));
  addHistories(3);
  const auto registerNewPage = [&] {
    HistoryEntryScreen& f = open(0);
    f.Command21.click();
    fillRequired();
    f.Command5.click();
  };
  start();
  registerNewPage();  // its machine added to the ledger first
  ASSERT_GT(platform::fileSize(indexPath()), 100000);
  start();
  const testsupport::ReadInPieces small(256);  // the index file read whole: some 400 reads more
  const long reads = testsupport::readsBy(registerNewPage);
  EXPECT_EQ(storedCount(), 5);
  EXPECT_EQ(historyAt(5)[hf::subject], "油漏れ修理");
  EXPECT_EQ(screen().Command19.backColor, kFound) << "the machine's page found";
  EXPECT_LT(reads, 150) << "the settings, the item lists, the proof and pages of the key file";
}

struct MissingCase {
  std::vector<int> emptied;
  std::string message;
  screen::Grid HistoryEntryScreen::*grid;
  int row, col;
};

TEST_F(Registration, TheFirstMissingRequiredFieldIsToldAndNothingIsStored) {
  const MissingCase cases[] = {
      {{hf::subject}, "件名が登録されてません。", &HistoryEntryScreen::sf5grid6, 0, 0},
      {{hf::subject, hf::personInCharge}, "件名が登録されてません。", &HistoryEntryScreen::sf5grid6, 0, 0},
      {{hf::machineNo}, "機器番号が登録されてません。", &HistoryEntryScreen::SF5grid1, 1, 1},
      {{hf::workItem, hf::occurrenceDate},
       "     作業項目が登録されてません。",
       &HistoryEntryScreen::SF5Grid3,
       1,
       1},
      {{hf::occurrenceDate}, "     発生年月日が登録されてません。", &HistoryEntryScreen::sf5grid4, 0, 1},
      {{hf::personInCharge}, "     担当名が登録されてません。", &HistoryEntryScreen::SF5Grid3, 10, 1},
  };
  writeShared({});
  addHistories(3);
  start();
  for (const MissingCase& c : cases) {
    SCOPED_TRACE(c.message);
    HistoryEntryScreen& f = open(0);
    f.Command21.click();
    fillRequired();
    run([&](HistoryEntryScreen&) {
      for (int k : c.emptied)
        state().historyEntry[k] = k == hf::subject ? "   " : "";  // blanks count as empty
    });
    messages.expect("登録確認", c.message);
    f.Command5.click();
    EXPECT_EQ(storedCount(), 3);
    EXPECT_EQ(f.Label6.caption, "新 規");
    EXPECT_EQ(f.noticeNumber(), 0u);
    EXPECT_EQ(state().modifiedFlag, 1);
    EXPECT_EQ((f.*c.grid).row(), c.row);
    EXPECT_EQ((f.*c.grid).col(), c.col);
  }
}

TEST_F(Registration, ACorrectionRewritesItsRecordInPlaceAndSettlesTheCompletionState) {
  writeShared({});
  addHistories(5);
  start();
  const std::string before = platform::readWholeFile(historyPath());
  HistoryEntryScreen& f = open(81, 3);
  fillRequired("件名3 訂正");
  run([&](HistoryEntryScreen&) { state().historyEntry[hf::completionState] = "2"; });
  f.Command5.click();
  const std::string after = platform::readWholeFile(historyPath());
  ASSERT_EQ(after.size(), before.size());
  const std::size_t len = store::HistoryRecord::kLength;
  EXPECT_EQ(after.substr(0, 2 * len), before.substr(0, 2 * len));
  EXPECT_EQ(after.substr(3 * len), before.substr(3 * len));
  EXPECT_EQ(historyAt(3)[hf::subject], "件名3 訂正");
  EXPECT_EQ(historyAt(3)[hf::completionState], "0");
  EXPECT_EQ(f.Label23.backColor, kRed);
  EXPECT_EQ(f.Label19.backColor, kRed);
  EXPECT_EQ(f.Command34.backColor, kButton);
  EXPECT_EQ(f.Label5.caption, " P-3");
}

// Another PC's sort register renames a reordered file into place while the page is shown: the
// correction is refused, told where the record went, nothing is written, and the page stays as it is.
TEST_F(Registration, ACorrectionAfterAnotherPcsSortIsRefusedAndWritesNothing) {
  writeShared({});
  addHistories(5);
  start();
  HistoryEntryScreen& f = open(81, 2);
  fillRequired("件名2 訂正");
  const std::string file = platform::readWholeFile(historyPath());
  const std::size_t len = store::HistoryRecord::kLength;
  std::string reversed;
  for (std::size_t n = 5; n >= 1; --n) reversed += file.substr((n - 1) * len, len);
  platform::writeWholeFile(historyPath() + ".new", reversed);
  platform::renameFile(historyPath() + ".new", historyPath());
  messages.expect(kFailedTitle, text::jobMovedMeanwhile(4));
  f.Command5.click();
  EXPECT_EQ(platform::readWholeFile(historyPath()), reversed);
  EXPECT_EQ(f.Label6.caption, "訂 正");
  EXPECT_EQ(state().historyEntry[hf::subject], "件名2 訂正");
  EXPECT_EQ(state().modifiedFlag, 1);
}

// A correction refused after another PC's sort or delete, both registered through its list
// window, says where the job stands now, found by its report number (by its machine and
// occurrence when it has none), or that it is gone: never the page's number, which now holds
// another job. Nothing is written, and the page keeps its edit. Changed by the other PC where it
// stands, the page is told so as before.
TEST_F(Registration, ACorrectionRefusedAfterAnotherPcsWriteSaysWhereTheJobStandsNow) {
  constexpr std::string_view kFile = store::fileName::history;
  constexpr int kFromHistoryScreen = 81;
  const auto openPanel = [&](testsupport::PcRun& pc, bool deleteMode) -> lists::ListScreen& {
    app::OrvaApp& a = pc.app();
    a.screens().dispatch([&] {
      store::loadSharedSettingsWithRetry(a.context());
      a.state().callerMode = kFromHistoryScreen;
      a.screens().show(store::window::lists);
    });
    auto& l = a.screens().window<lists::ListScreen>(store::window::lists);
    pc.messages().expect(
        kConfirm,
        lists::text::upkeepWarning(
            deleteMode ? lists::text::historyDeleteFirstLine : lists::text::historySortFirstLine, kFile),
        screen::vbYes);
    (deleteMode ? l.Command34 : l.Command8).click();
    return l;
  };
  const auto sortAndRegister = [&](testsupport::PcRun& pc) {
    lists::ListScreen& l = openPanel(pc, false);
    l.Command29.click();
    pc.messages().expect(kConfirm, lists::text::registerQuestion(kFile, 5), screen::vbYes);
    pc.messages().expect(kConfirm, lists::text::registeredNotice(kFile, 5));
    l.Command28.click();
  };
  const auto deleteRow = [&](int row) {
    return [&, row](testsupport::PcRun& pc) {
      lists::ListScreen& l = openPanel(pc, true);
      l.f8Grid3.click(row, 1);
      l.Command38.click();
      pc.messages().expect(kConfirm, lists::text::registerQuestion(kFile, 4), screen::vbYes);
      pc.messages().expect(kConfirm, lists::text::registeredNotice(kFile, 4));
      l.Command40.click();
    };
  };
  const auto correctThere = [&](testsupport::PcRun&) {
    testsupport::rewriteRecord(historyPath(), store::HistoryRecord::kLength, 2, [](std::string& record) {
      record.replace(store::HistoryRecord::text60Offset(1), 5, "FIXED");
    });
  };
  const struct {
    const char* what;
    long long page;
    std::string reportNo;  // of the page's record
    std::function<void(testsupport::PcRun&)> otherPc;
    long long told;  // where the job is now, 0 gone
  } cases[] = {
      {"sorted by date", 2, "R-2", sortAndRegister, 4},
      {"sorted, the record without a report number", 2, "", sortAndRegister, 4},
      {"the row before it deleted", 2, "R-2", deleteRow(1), 1},
      {"the row before the last page deleted", 5, "R-5", deleteRow(1), 4},
      {"its own row deleted", 2, "R-2", deleteRow(2), 0},
      {"its own row deleted, without a report number", 2, "", deleteRow(2), 0},
      {"corrected on its page", 2, "R-2", correctThere, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string caseRoot = freshCaseFolder();
    writeShared({});
    // Dated from the latest down, so the sort turns the file round; page 2 goes to page 4.
    for (int k = 1; k <= 5; ++k)
      addHistory({{hf::subject, "件名" + std::to_string(k)},
                  {hf::reportNo, k == c.page ? c.reportNo : "R-" + std::to_string(k)},
                  {hf::machineNo, "M-" + std::to_string(k)},
                  {hf::occurrenceDate, "2024/05/0" + std::to_string(10 - k)}});
    start();
    HistoryEntryScreen& f = open(kFromHistoryScreen, c.page);
    testsupport::PcRun other(caseRoot, 2, dataFolder, clock);
    c.otherPc(other);
    other.expectNoMessage();

    const std::string edit = "件名" + std::to_string(c.page) + " 訂正";
    fillRequired(edit, "2024/05/0" + std::to_string(10 - c.page));
    const std::string before = platform::readWholeFile(historyPath());
    messages.expect(kFailedTitle, c.told == c.page ? store::msg::recordChangedMeanwhile(historyPath())
                                  : c.told == 0    ? text::jobGoneMeanwhile()
                                                   : text::jobMovedMeanwhile(c.told));
    f.Command5.click();
    EXPECT_EQ(platform::readWholeFile(historyPath()), before);
    EXPECT_EQ(f.Label5.caption, " P-" + std::to_string(c.page));
    EXPECT_EQ(f.Label6.caption, "訂 正");
    EXPECT_EQ(state().modifiedFlag, 1);
    EXPECT_EQ(state().historyEntry[hf::subject], edit) << "the page keeps its edit";
    if (c.told != 0) {
      EXPECT_EQ(historyAt(c.told)[hf::reportNo], c.reportNo) << "the page told holds the job";
      EXPECT_EQ(historyAt(c.told)[hf::machineNo], "M-" + std::to_string(c.page));
    }
    app.reset();
  }
}

TEST_F(Registration, AFailedWriteIsToldAndLeavesMarkersFlagAndStateAsTheyWere) {
  writeShared({});
  addHistories(5);
  start();
  for (bool newPage : {true, false}) {
    SCOPED_TRACE(newPage ? "new page" : "correction");
    HistoryEntryScreen& f = newPage ? open(0) : open(81, 2);
    if (newPage) f.Command21.click();
    fillRequired();
    run([&](HistoryEntryScreen&) { state().historyEntry[hf::completionState] = "1"; });
    const std::string before = platform::readWholeFile(historyPath());
    // Told as the full disk it is, the edits kept.
    messages.expect(kFailedTitle, store::msg::lines({store::msg::diskFull(text::registrationStep, dataFolder),
                                                     store::msg::notRegisteredEditsKept}));
    platform::testing::failNth(platform::testing::FaultOp::Write, 1, ENOSPC);
    f.Command5.click();
    platform::testing::clearFaults();
    EXPECT_EQ(platform::readWholeFile(historyPath()), before);
    EXPECT_EQ(f.Label6.caption, newPage ? "新 規" : "訂 正");
    EXPECT_EQ(state().currentHistoryNo, newPage ? 6 : 2);
    EXPECT_EQ(f.Label19.backColor, kMarker);
    EXPECT_EQ(f.Label23.backColor, kMarker);
    EXPECT_EQ(state().modifiedFlag, 1);
    EXPECT_EQ(state().historyEntry[hf::completionState], "1");
  }
}

TEST_F(Registration, AFullFileRefusesANewPageWithTheCapacityNotice) {
  writeShared({});
  addHistories(30);
  start();
  HistoryEntryScreen& f = open(0);
  f.Command21.click();
  fillRequired();
  state().recordCapacity = 31;  // 30 records fill a file of this capacity
  const std::string before = platform::readWholeFile(historyPath());
  for (int attempt = 0; attempt < 2; ++attempt) {
    messages.expect("データ容量確認", store::msg::historyCapacityMessage(30));
    f.Command5.click();
    EXPECT_EQ(platform::readWholeFile(historyPath()), before) << "no record is overwritten";
    EXPECT_EQ(f.Label6.caption, "新 規");
    EXPECT_EQ(state().currentHistoryNo, 31) << "the page never takes a stored record's number";
  }
}

TEST_F(Registration, AFullFileIsToldOncePerOpeningOfTheScreen) {
  writeShared({});
  addHistories(3);
  start();
  state().recordCapacity = 4;  // the 3 records fill the file
  messages.expect("データ容量確認", store::msg::historyCapacityMessage(3));
  HistoryEntryScreen& f = open(0);
  // Paging opens the history file again each time: no further notice.
  f.Command2.click();
  f.Command2.click();
  f.Command1.click();
  EXPECT_EQ(state().historyCount, 3);
  messages.expect("データ容量確認", store::msg::historyCapacityMessage(3));
  HistoryEntryScreen& again = open(0);
  again.Command2.click();
}

TEST_F(Registration, AViewOnlyPcCannotRegisterForceSaveOrComplete) {
  writeShared({});
  addHistories(3);
  start({{cl::viewOnlyClient, "1"}});
  const std::string before = platform::readWholeFile(historyPath());
  HistoryEntryScreen& f = open(81, 2);
  fillRequired();
  for (screen::Control* c : std::initializer_list<screen::Control*>{&f.Command5, &f.Label19, &f.Command34}) {
    SCOPED_TRACE(c->name());
    messages.expect("登録確認", kViewOnly);
    c->click();
    EXPECT_EQ(platform::readWholeFile(historyPath()), before);
    EXPECT_EQ(f.Label19.backColor, kMarker);
  }
}

TEST_F(Registration, TheForceSaveStoresAStoredPageAsItIsAndDoesNothingOnANewPage) {
  writeShared({});
  addHistory({{hf::subject, "件名"}, {hf::completionState, "1"}, {hf::reportNo, "R-1"}});
  start();
  HistoryEntryScreen& f = open(0);
  f.Command21.click();
  f.Label19.click();  // a new page: no question, nothing stored
  EXPECT_EQ(storedCount(), 1);

  open(81, 1);
  run([&](HistoryEntryScreen&) {
    state().historyEntry[hf::subject] = "";  // required fields are not checked
    state().historyEntry[hf::personInCharge] = "佐藤花子";
    state().modifiedFlag = 1;
  });
  messages.expect("登録確認", "保全履歴強制的に登録します？　　", screen::vbNo);
  screen().Label19.click();
  EXPECT_EQ(historyAt(1)[hf::personInCharge], "");
  messages.expect("登録確認", "保全履歴強制的に登録します？　　", screen::vbYes);
  screen().Label19.click();
  EXPECT_EQ(historyAt(1)[hf::personInCharge], "佐藤花子");
  EXPECT_EQ(historyAt(1)[hf::completionState], "1");
  EXPECT_EQ(historyAt(1)[hf::reportNo], "R-1");
  EXPECT_EQ(screen().Label19.backColor, kRed);
  EXPECT_EQ(state().modifiedFlag, 1);
}

struct UnsavedCase {
  int modified;
  bool viewOnly;
  int answer;  // 0: no question
  bool goesOn;
  screen::Color register_;
};

TEST_F(Registration, TheUnsavedChangeQuestionKeepsThePageOnlyWhenAnsweredYes) {
  const UnsavedCase cases[] = {
      {1, false, screen::vbYes, false, kFound},
      {1, false, screen::vbNo, true, kButton},
      {0, false, 0, true, kButton},
      {1, true, 0, true, kButton},
  };
  writeShared({});
  addHistories(2);
  for (const UnsavedCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.modified) + (c.viewOnly ? " view-only" : "") + " " +
                 std::to_string(c.answer));
    start({{cl::viewOnlyClient, c.viewOnly ? "1" : "0"}});
    open(81, 1);
    state().modifiedFlag = c.modified;
    if (c.answer)
      messages.expect(
          "登録確認",
          "データが変更されてます、変更されたデータを反映する時は\r【はい　】で登録釦を押すと反映されます。\r"
          "【いいえ】反映しないで次の操作に移行します。　",
          c.answer);
    bool goesOn = false;
    run([&](HistoryEntryScreen& f) { goesOn = f.confirmUnsavedChanges(); });
    EXPECT_EQ(goesOn, c.goesOn);
    EXPECT_EQ(state().modifiedFlag, c.goesOn ? 0 : 1);
    EXPECT_EQ(screen().Command5.backColor, c.register_);
  }
}

TEST_F(Registration, TheBackupCopiesTheHistoryFileAndAFailureIsToldWhileTheRecordStands) {
  writeShared({});
  addHistories(4);
  start({{cl::dataBackupEnabled, "1"}});
  HistoryEntryScreen& f = open(81, 2);
  fillRequired();
  f.Command5.click();
  const std::string backup = programFolder + "原本Excel/Backup/Ma保全履歴.dat";
  EXPECT_EQ(platform::readWholeFile(backup), platform::readWholeFile(historyPath()));
  EXPECT_EQ(f.Label71.backColor, kDarkPink);
  EXPECT_TRUE(platform::listFolder(programFolder + "原本Excel/Backup/", "*~*").empty())
      << "no temporary file left";

  // The backup folder cannot take the file: the registration stands, the indicator stays.
  const std::string previous = platform::readWholeFile(backup);
  platform::deleteFile(backup);
  platform::makeFolder(backup);  // a folder where the copy belongs
  run([&](HistoryEntryScreen&) { state().historyEntry[hf::subject] = "バックアップ失敗でも登録"; });
  messages.expect(kFailedTitle, "保全履歴のバックアップができませんでした。\r　" + programFolder +
                                    "原本Excel/Backup/\r　登録は完了しています。");
  f.Command5.click();
  EXPECT_EQ(historyAt(2)[hf::subject], "バックアップ失敗でも登録");
  EXPECT_EQ(f.Label6.caption, "訂 正");
  EXPECT_EQ(f.Label71.backColor, kMarker);
  EXPECT_EQ(state().modifiedFlag, 0);
}

// A backup met by a failure the failure table names is told by it, naming the backup's folder or
// file, where it was told as a backup that could not be made; the record is written all the same,
// and no backup is left half written.
TEST_F(Registration, ABackupFailureTheTableNamesIsToldByItWhileTheRecordStands) {
  const std::string folder = programFolder + "原本Excel/Backup/";
  const auto cases = testsupport::copyFailures("保全履歴をバックアップ", folder, "Ma保全履歴.dat");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    freshCaseFolder();
    writeShared({});
    addHistories(2);
    if (&c != &cases[0]) addLedger("M-100");  // fillRequired puts the machine in the first folder only
    start({{cl::dataBackupEnabled, "1"}});
    HistoryEntryScreen& f = open(0);
    f.Command21.click();
    fillRequired("バックアップ失敗でも登録");
    // The ledger index made for the machine fillRequired put in the ledger, so that the backup is
    // the first write after the record's.
    app->screens().dispatch([&] { store::loadLedgerIndex(app->context()); });
    messages.expect(kFailedTitle, store::msg::lines({c.told, "　登録は完了しています。"}));
    {
      const testsupport::FailsAfterRecordWrite fails(historyPath(), c.op, 2, c.errnoValue);
      f.Command5.click();
    }
    messages.finish();
    EXPECT_EQ(storedCount(), 3);
    EXPECT_EQ(historyAt(3)[hf::subject], "バックアップ失敗でも登録");
    EXPECT_NE(f.Label71.backColor, kDarkPink);
    EXPECT_TRUE(platform::listFolder(folder, "*").empty()) << "no backup, whole or half";
    app.reset();
  }
}

}  // namespace
}  // namespace history::testing

namespace history::testing {
namespace {

// A registered machine that the ledger does not know is offered to the ledger: Yes appends its
// record and marks the link square; No leaves the ledger alone. The record stands either way.
TEST_F(Registration, AMachineNotInTheLedgerIsOfferedToItAfterTheRecordIsStored) {
  for (const int answer : {screen::vbNo, screen::vbYes}) {  // Yes last: it adds the machine
    SCOPED_TRACE(answer == screen::vbYes ? "Yes" : "No");
    std::filesystem::remove(historyPath());
    writeShared({});
    start();
    HistoryEntryScreen& f = open(0);
    f.Command21.click();
    fillRequired();
    run([&](HistoryEntryScreen&) { state().historyEntry[hf::machineNo] = "NEW-7"; });
    const auto ledgerRecords = [&] {
      return platform::fileSize(ledgerPath()) / static_cast<long long>(store::LedgerRecord::kLength);
    };
    const long long before = ledgerRecords();
    messages.expect("登録確認",
                    "当保全履歴の機器番号は、設備台帳にない機番です。\r"
                    "  新規に設備台帳に機器番号と設備仕様を登録しますか？      ",
                    answer);
    f.Command5.click();
    EXPECT_EQ(storedCount(), 1);
    EXPECT_EQ(historyAt(1)[hf::machineNo], "NEW-7");
    EXPECT_EQ(ledgerRecords(), before + (answer == screen::vbYes ? 1 : 0));
    if (answer == screen::vbYes) {
      EXPECT_EQ(f.Label23.backColor, kRed);
    }
  }
}

}  // namespace
}  // namespace history::testing
