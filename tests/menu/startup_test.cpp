// The menu's load step: first and later starts, the data folder, the indicators and the buttons.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "history/history_entry_screen.h"
#include "menu/edition.h"
#include "menu_fixture.h"
#include "platform/cp932.h"
#include "platform/fault_points.h"
#include "platform/file_lock.h"
#include "platform/file_replace.h"
#include "store/item_lists.h"
#include "store/messages.h"
#include "store/paths.h"
#include "store/sorted_files.h"
#include "support/failing_steps.h"
#include "support/read_only_folder.h"

namespace menu::testing {
namespace {

namespace client = store::client;
namespace shared = store::shared;

// Every item list a first start makes, in folder, each with its count in the shared settings: list
// 16 with its two work items, the others with their closing entry.
void expectFirstStartsLists(const std::string& folder) {
  EXPECT_EQ(platform::fromCp932(platform::readWholeFile(folder + "Mas016.dat")),
            ",\"故障修理\"\r\n,\"ちょこ停\"\r\n,\"\"\r\n");
  store::ProgramState s;
  s.dataFolder = folder;
  store::readSharedSettingsFile(s);
  for (int n = 2; n <= 29; ++n) {
    if (!store::isItemList(n)) continue;
    EXPECT_TRUE(platform::fileExists(folder + store::itemListFileName(n))) << n;
    EXPECT_EQ(s.sharedSettings[shared::itemListCount(n)], n == 16 ? "3" : "1") << n;
  }
}

TEST_F(MenuTest, FirstStartOnAnEmptyProgramFolderWritesBothFilesAndShowsTheMenu) {
  start();  // no message box: a missing shared file is created, not asked about
  MainMenu* m = menu();
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->visible);

  EXPECT_EQ(clientEntry(client::dataFolderPath), programFolder);
  EXPECT_EQ(clientEntry(client::previousDataFolder), programFolder);
  EXPECT_EQ(clientEntry(client::dataFolderIsSeparate), "0");
  EXPECT_EQ(clientEntry(client::firstStartDone), "1");

  ASSERT_TRUE(platform::fileExists(programFolder + std::string(store::fileName::sharedSettings)));
  EXPECT_EQ(sharedEntry(programFolder, shared::subjectCaption), "件 名");
  EXPECT_EQ(sharedEntry(programFolder, shared::locationLevel1Caption), "工場名");  // the save trims blanks
  EXPECT_EQ(rawSharedEntry(programFolder, shared::detailSpecCaption(1, 8)), "機器詳細仕様 8");
  EXPECT_EQ(rawSharedEntry(programFolder, shared::detailMajorItemCaption), "機器詳細大項目");
  EXPECT_EQ(sharedEntry(programFolder, shared::stopAllClients), "");
  EXPECT_EQ(sharedEntry(programFolder, shared::loginPasswordRequired), "");

  EXPECT_EQ(m->Label58.backColor, kWhite);
  EXPECT_EQ(m->Label4.backColor, 0x400000u);
  EXPECT_EQ(m->Label5.backColor, kWhite);
  EXPECT_EQ(m->Label5.caption, "2026/04/07");
  EXPECT_EQ(m->Label51.caption, "KOJO-PC01");
  EXPECT_EQ(m->Label4.caption, editionText());
  EXPECT_EQ(m->caption, "設備保全管理システム " + editionText());
  EXPECT_EQ(m->Label18.caption, programFolder);
  EXPECT_FALSE(m->Label18.visible);
  EXPECT_FALSE(m->Picture15.visible);
  EXPECT_EQ(m->width, 19080);
  // The data folder goes back to the program folder until an action reloads the settings.
  EXPECT_EQ(state().dataFolder, programFolder);
  EXPECT_EQ(state().callerMode, 0);
  EXPECT_EQ(state().loginRequired, 0);
  EXPECT_EQ(state().calendarHeaders[4], "周期(ヶ月)");
}

// The menu is wider than a 1024 x 768 screen: it starts at the screen's left edge, so that its
// date, help buttons and hidden spots stay on the screen.
TEST_F(MenuTest, OnAScreenNarrowerThanTheMenuItStartsAtTheLeftEdge) {
  app = std::make_unique<app::OrvaApp>(messages, clock, env);
  app->screens().setScreenSize(1024 * 15, 768 * 15);
  ASSERT_TRUE(app->start());
  MainMenu* m = menu();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->width, 19080);
  EXPECT_EQ(m->left, 0);
  EXPECT_EQ(m->top, (768 * 15 - m->height) / 2 - 200);
}

// A new installation keeps its data in the program folder; the first start gives it every data file,
// so the bulk load of the item lists works and list 16 holds the two work items the screens' colour
// schemes test. (Checked through the store's list loading that the main screens use.)
TEST_F(MenuTest, FirstStartCreatesTheMissingDataFilesAndTheItemListsLoad) {
  start();
  ASSERT_NE(menu(), nullptr);
  const std::string list16 = platform::readWholeFile(programFolder + "Mas016.dat");
  EXPECT_EQ(platform::fromCp932(list16), ",\"故障修理\"\r\n,\"ちょこ停\"\r\n,\"\"\r\n");
  for (int n = 2; n <= 29; ++n) {
    const std::string path = programFolder + store::itemListFileName(n);
    const bool inUse = n != 6 && n != 15;
    EXPECT_EQ(platform::fileExists(path), inUse) << path;
    if (!inUse) continue;
    EXPECT_EQ(sharedEntry(programFolder, shared::itemListCount(n)), n == 16 ? "3" : "1") << n;
    if (n != 16) {
      EXPECT_EQ(platform::readWholeFile(path), ",\"\"\r\n") << path;
    }
  }
  for (std::string_view name : {store::fileName::history, store::fileName::ledger,
                                store::fileName::ledgerIndex, store::fileName::simpleHistoryCache}) {
    const std::string path = programFolder + std::string(name);
    ASSERT_TRUE(platform::fileExists(path)) << path;
    EXPECT_EQ(platform::fileSize(path), 0) << path;
  }
  EXPECT_EQ(sharedEntry(programFolder, shared::subjectCaption), "件 名");  // the defaults stay

  // What a main screen's load then finds: every list read, list 16 with its two words.
  store::ProgramState& s = state();
  s.dataFolder = programFolder;
  store::loadAllItemLists(app->context());
  EXPECT_EQ(s.lookupStatus, 0);
  EXPECT_EQ(s.listText(16, 1), "故障修理");
  EXPECT_EQ(s.listText(16, 2), "ちょこ停");
  EXPECT_EQ(s.listText(16, 3), "");
  EXPECT_EQ(s.sharedSettings[shared::itemListCount(16)], "3");
  for (int n = 2; n <= 29; ++n) EXPECT_FALSE(s.itemListLoadFailed[n]) << n;
}

// Files already there are never changed; their counts are left as they are. A later start does not
// create what its data folder lacks: the loads report it as before.
TEST_F(MenuTest, FirstStartLeavesExistingDataFilesAndLaterStartsCreateNone) {
  const std::string words = ",\"a\"\r\n,\"\"\r\n";
  platform::writeWholeFile(programFolder + "Mas016.dat", words);
  platform::writeWholeFile(programFolder + std::string(store::fileName::ledger), std::string(100, 'x'));
  writeShared(programFolder, {{shared::itemListCount(16), "2"}, {shared::itemListCount(2), "7"}});
  platform::makeFolder(programFolder + "Mas003.dat/");  // a taken name is not replaced
  start();
  EXPECT_EQ(platform::readWholeFile(programFolder + "Mas016.dat"), words);
  EXPECT_EQ(platform::readWholeFile(programFolder + std::string(store::fileName::ledger)),
            std::string(100, 'x'));
  EXPECT_EQ(sharedEntry(programFolder, shared::itemListCount(16)), "2");
  EXPECT_EQ(sharedEntry(programFolder, shared::itemListCount(2)), "1");  // its file is new
  EXPECT_TRUE(platform::folderExists(programFolder + "Mas003.dat/"));
  EXPECT_EQ(sharedEntry(programFolder, shared::itemListCount(3)), "");

  laterStart({}, {});
  EXPECT_TRUE(platform::listFolder(dataFolder, "*.dat") ==
              std::vector<std::string>{std::string(store::fileName::sharedSettings)});
}

// A first start on a folder other PCs already use, whose derived files and item lists are missing,
// met by another PC's long step or a full disk: it waits for the lock once, tells the failure in one
// box, makes nothing more and shows the menu, also when the menu shows again in that run. The next
// start makes what is missing under one take of the lock; the start after it takes none.
TEST_F(MenuTest, AFirstStartStoppedByAFailureTellsItOnceAndTheNextStartMakesTheMissingFiles) {
  using testsupport::Failure;
  const std::string lockPath = programFolder + std::string(store::fileName::updateLock);
  const std::string history = programFolder + std::string(store::fileName::history);
  const std::string ledger = programFolder + std::string(store::fileName::ledger);
  const auto anyListMade = [&] {
    for (int n = 2; n <= 29; ++n)
      if (platform::fileExists(programFolder + store::itemListFileName(n))) return true;
    return false;
  };
  for (const Failure failure : {Failure::otherPcUpdating, Failure::diskFull}) {
    SCOPED_TRACE(testsupport::failureName(failure));
    app.reset();
    std::filesystem::remove_all(programFolder);
    platform::makeFolder(programFolder);
    writeShared(programFolder, {{shared::subjectCaption, "案件"}});
    platform::writeWholeFile(history, std::string(300, 'h'));
    platform::writeWholeFile(ledger, std::string(200, 'l'));

    if (failure == Failure::otherPcUpdating)
      messages.expect(std::string(store::title::notice), store::msg::dataFilesOwed());
    else
      for (const auto& [title, text] : testsupport::tableBox(failure, store::msg::dataFilesStep, programFolder))
        messages.expect(title, text);
    const std::size_t shownBefore = messages.shown().size();
    int waits = 0;
    {
      const testsupport::UpdateLockWait wait(300);
      std::unique_ptr<testsupport::UpdateLockHeldElsewhere> otherPc;
      if (failure == Failure::otherPcUpdating)
        otherPc = std::make_unique<testsupport::UpdateLockHeldElsewhere>(lockPath);
      if (failure == Failure::diskFull)
        platform::testing::failNth(platform::testing::FaultOp::ShortWrite, 1, ENOSPC);
      app = std::make_unique<app::OrvaApp>(messages, clock, env);
      app->screens().dispatch([&] {
        const platform::LockWaitNotice counted([&](bool waiting) { waits += waiting ? 1 : 0; });
        app->start();
        showMenuAgain();  // as after a main screen, in the same run
      });
      const platform::detail::PlannedFaults left = platform::detail::takePlannedFaults();
      EXPECT_EQ(left.countdown[static_cast<int>(platform::testing::FaultOp::ShortWrite)], 0)
          << "no write failed";
    }
    EXPECT_EQ(messages.shown().size(), shownBefore + 1);
    messages.finish();
    EXPECT_EQ(waits, failure == Failure::otherPcUpdating ? 1 : 0);
    EXPECT_FALSE(app->screens().programEnded());
    ASSERT_NE(menu(), nullptr);
    EXPECT_TRUE(menu()->visible);
    EXPECT_FALSE(anyListMade());
    EXPECT_EQ(platform::readWholeFile(history), std::string(300, 'h'));
    EXPECT_EQ(platform::readWholeFile(ledger), std::string(200, 'l'));
    EXPECT_EQ(clientEntry(client::dataFolderPath), programFolder);
    EXPECT_NE(clientEntry(client::firstStartDone), "1") << "the first start is not done";

    const long takesBefore = platform::testing::updateLockTakes();
    start();
    EXPECT_EQ(messages.shown().size(), shownBefore + 1);
    EXPECT_EQ(platform::testing::updateLockTakes() - takesBefore, 1);
    expectFirstStartsLists(programFolder);
    for (std::string_view name : {store::fileName::ledgerIndex, store::fileName::simpleHistoryCache})
      EXPECT_TRUE(platform::fileExists(programFolder + std::string(name))) << name;
    EXPECT_EQ(sharedEntry(programFolder, shared::subjectCaption), "案件");
    EXPECT_EQ(platform::readWholeFile(history), std::string(300, 'h'));
    EXPECT_EQ(platform::readWholeFile(ledger), std::string(200, 'l'));
    EXPECT_EQ(clientEntry(client::firstStartDone), "1");

    const long takesThen = platform::testing::updateLockTakes();
    start();
    EXPECT_EQ(platform::testing::updateLockTakes() - takesThen, 0)
        << "a start after the files are made takes no lock";
    EXPECT_EQ(messages.shown().size(), shownBefore + 1);
  }
}

// A first start that another PC's hold kept from making its data files, and the lists it shows
// until a later event makes them.
class OwedDataFilesTest : public MenuTest {
 protected:
  // The program started while another PC holds the update lock: the files are owed, which its one
  // box says. otherPc holds on until reset.
  void startKeptFromDataFiles() {
    messages.expect(std::string(store::title::notice), store::msg::dataFilesOwed());
    otherPc = std::make_unique<testsupport::UpdateLockHeldElsewhere>(
        programFolder + std::string(store::fileName::updateLock));
    app = std::make_unique<app::OrvaApp>(messages, clock, env);
    ASSERT_TRUE(app->start());
  }
  // A click, and what a case does around it.
  using ClickAs = std::function<void(const std::function<void()>& click)>;
  // The pick list the history screen shows for its grid's first row, closed again; each click goes
  // through clickAs where given.
  std::vector<std::string> pickList(screen::Grid history::HistoryEntryScreen::*grid,
                                    const ClickAs& clickAs = {}) {
    auto& f = app->screens().window<history::HistoryEntryScreen>(store::window::historyEntry);
    const auto click = [&](const std::function<void()>& c) { clickAs ? clickAs(c) : c(); };
    click([&] { (f.*grid).click(1, 1); });
    std::vector<std::string> shown;
    for (int i = 0; i < f.List1.listCount(); ++i) shown.push_back(f.List1.list(i));
    click([&] { f.Command3.click(); });
    return shown;
  }
  static inline const std::vector<std::string> firstWorkItems{" 1     故障修理", " 2     ちょこ停",
                                                              " 3     "};

  const testsupport::UpdateLockWait wait{300};
  std::unique_ptr<testsupport::UpdateLockHeldElsewhere> otherPc;
};

// A first start that another PC's hold kept from making the data files runs on: meanwhile the pick
// lists show the lists as a first start makes them, never empty numbered rows, and nothing waits
// for the other PC again; the first event after it lets go (here the screen's close, before the
// menu and the screen open again) makes the files with the first start's contents, quietly, in the
// same run.
TEST_F(OwedDataFilesTest, AFirstStartKeptFromItsDataFilesShowsTheFirstListsAndMakesThemOnceTheLockGoes) {
  ASSERT_NO_FATAL_FAILURE(startKeptFromDataFiles());
  messages.finish();
  ASSERT_NE(menu(), nullptr);
  ASSERT_FALSE(platform::fileExists(programFolder + "Mas016.dat"));
  std::vector<std::string> waitWords;
  app->screens().onLockWaitChanged = [&] { waitWords.push_back(app->screens().lockWaitWord()); };

  menu()->Command1.click();
  ASSERT_TRUE(app->screens().isLoaded(store::window::historyEntry));
  EXPECT_EQ(pickList(&history::HistoryEntryScreen::SF5Grid3), firstWorkItems);
  EXPECT_EQ(pickList(&history::HistoryEntryScreen::SF5Grid2), std::vector<std::string>{" 1     "});
  EXPECT_FALSE(platform::fileExists(programFolder + "Mas016.dat")) << "nothing made while the lock is held";
  EXPECT_TRUE(waitWords.empty()) << "nothing waited for the other PC again";

  otherPc.reset();
  app->screens().window<history::HistoryEntryScreen>(store::window::historyEntry).titleBarClose()->click();
  ASSERT_NE(menu(), nullptr);
  menu()->Command1.click();
  ASSERT_TRUE(app->screens().isLoaded(store::window::historyEntry));
  EXPECT_EQ(pickList(&history::HistoryEntryScreen::SF5Grid3), firstWorkItems);
  expectFirstStartsLists(programFolder);
  for (std::string_view name : {store::fileName::history, store::fileName::ledger, store::fileName::ledgerIndex,
                                store::fileName::simpleHistoryCache})
    EXPECT_TRUE(platform::fileExists(programFolder + std::string(name))) << name;
  EXPECT_TRUE(waitWords.empty());
  EXPECT_EQ(messages.shown().size(), 1u) << "made quietly";
}

// The owed files' making met by a full disk, once the other PC let go: told once by the table as
// the data files' step, however many events then find the disk still full; meanwhile the pick lists
// go on showing the lists as a first start makes them, and the first event with room makes them.
TEST_F(OwedDataFilesTest, OwedDataFilesMetByAFullDiskAreToldOnceAndTheListsShowAsAFirstStartMakesThem) {
  using testsupport::Failure;
  ASSERT_NO_FATAL_FAILURE(startKeptFromDataFiles());
  otherPc.reset();

  bool diskFull = true;
  // Each click with the disk full while diskFull: the event's making of the files meets it.
  const auto onFullDisk = [&](const std::function<void()>& click) {
    if (diskFull) platform::testing::failNth(platform::testing::FaultOp::ShortWrite, 1, ENOSPC);
    click();
    const platform::detail::PlannedFaults left = platform::detail::takePlannedFaults();
    EXPECT_EQ(left.countdown[static_cast<int>(platform::testing::FaultOp::ShortWrite)], 0) << "no write failed";
  };
  const auto workItems = [&] { return pickList(&history::HistoryEntryScreen::SF5Grid3, onFullDisk); };
  for (const auto& [title, text] : testsupport::tableBox(Failure::diskFull, store::msg::dataFilesStep, programFolder))
    messages.expect(title, text);
  ASSERT_NE(menu(), nullptr);
  onFullDisk([&] { menu()->Command1.click(); });
  ASSERT_TRUE(app->screens().isLoaded(store::window::historyEntry));
  messages.finish();
  EXPECT_EQ(messages.shown().size(), 2u);
  EXPECT_FALSE(platform::fileExists(programFolder + "Mas016.dat"));
  EXPECT_EQ(workItems(), firstWorkItems);
  EXPECT_EQ(workItems(), firstWorkItems);
  EXPECT_EQ(messages.shown().size(), 2u) << "told once";

  diskFull = false;
  EXPECT_EQ(workItems(), firstWorkItems);
  expectFirstStartsLists(programFolder);
  EXPECT_EQ(messages.shown().size(), 2u);
}

// A first start that finds another PC's step holding the lock says, while it waits, that it waits
// for it to make the data files, and makes them the moment the lock is let go: no box.
TEST_F(MenuTest, AFirstStartThatWaitsForAnotherPcSaysWhatItWaitsForAndGoesOnAsTheLockGoes) {
  writeShared(programFolder, {{shared::subjectCaption, "案件"}});
  const testsupport::UpdateLockWait wait(60'000);
  testsupport::UpdateLockHeldElsewhere otherPc(programFolder + std::string(store::fileName::updateLock));
  std::vector<std::string> words;
  std::thread releasing;
  app = std::make_unique<app::OrvaApp>(messages, clock, env);
  app->screens().onLockWaitChanged = [&] {
    words.push_back(app->screens().lockWaitWord());
    if (!releasing.joinable())
      releasing = std::thread([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        otherPc.release();
      });
  };
  app->start();
  if (releasing.joinable()) releasing.join();
  EXPECT_EQ(words, (std::vector<std::string>{std::string(store::notice::dataFilesWaitForAnotherPc), ""}));
  EXPECT_TRUE(messages.shown().empty());
  EXPECT_TRUE(platform::fileExists(programFolder + "Mas016.dat"));
  EXPECT_TRUE(app->screens().lockWaitWord().empty());
}

// A first start in a program folder this PC may only read, beside the shared file of the PCs that
// use it: the folder is told read-only once, not a box (nor a silent failure) per missing file,
// then the per-PC file that could not be saved; nothing is made. Once the folder may be written,
// the next start makes the files.
TEST_F(MenuTest, AFirstStartOnAFolderThisPcMayOnlyReadTellsItOnceAndMakesNothing) {
  writeShared(programFolder, {{shared::subjectCaption, "案件"}});
  const std::string elsewhere = root.path() + "elsewhere/";
  platform::makeFolder(elsewhere);
  testsupport::runWhereFolderIsReadOnly(programFolder, elsewhere, [&] {
    messages.expect(std::string(store::title::notice), store::msg::dataFolderReadOnly(programFolder));
    messages.expect(
        std::string(store::title::fileError),
        store::msg::clientSettingsNotSaved(programFolder + std::string(store::fileName::clientSettings)));
    start();
    EXPECT_FALSE(app->screens().programEnded());
    ASSERT_NE(menu(), nullptr);
    EXPECT_TRUE(menu()->visible);
    messages.finish();
    EXPECT_EQ(messages.shown().size(), 2u);
    app.reset();
  });
  EXPECT_TRUE(platform::listFolder(programFolder, "*.dat") ==
              std::vector<std::string>{std::string(store::fileName::sharedSettings)});

  start();
  EXPECT_TRUE(platform::fileExists(programFolder + "Mas016.dat"));
  EXPECT_TRUE(platform::fileExists(programFolder + std::string(store::fileName::history)));
  EXPECT_EQ(clientEntry(client::firstStartDone), "1");
}

TEST_F(MenuTest, TheProgramFolderAsDataFolderPaintsTheMarkerWhiteWhateverSeparatorsEndIt) {
  for (const std::string& path : {programFolder + "//", programFolder.substr(0, programFolder.size() - 1)}) {
    SCOPED_TRACE(path);
    writeShared(programFolder, {});
    laterStart({{client::dataFolderPath, path}}, {});
    EXPECT_EQ(menu()->Label58.backColor, kWhite);
  }
}

TEST_F(MenuTest, APerPcFileWithoutADataFolderStartsAsAFirstStart) {
  writeClient({{client::firstStartDone, "1"}, {client::adminRights, "1"}});
  start();
  ASSERT_NE(menu(), nullptr);
  EXPECT_EQ(menu()->Label58.backColor, kWhite);
  EXPECT_EQ(clientEntry(client::dataFolderPath), programFolder);
  EXPECT_EQ(clientEntry(client::adminRights), "1");  // the other entries stay
}

TEST_F(MenuTest, FirstStartKeepsASharedFileThatIsAlreadyThere) {
  writeShared(programFolder, {{shared::mailFunction, "1"}, {shared::subjectCaption, "案件"}});
  start();
  EXPECT_EQ(sharedEntry(programFolder, shared::subjectCaption), "案件");
  EXPECT_EQ(menu()->Label11.backColor, kSwitchOn);
}

TEST_F(MenuTest, EditionNamesTheProductAVersionAndTheBuildMonth) {
  const std::string edition = editionText();
  EXPECT_EQ(edition.rfind("ORVA Ver ", 0), 0u) << edition;
  EXPECT_EQ(edition.size(), std::string("ORVA Ver 1.0 (2026.12)").size());
}

TEST_F(MenuTest, LaterStartTakesTheDataFolderFromThePerPcSettings) {
  // Stored with extra separators: the load step normalises them to one.
  laterStart({{client::dataFolderPath, root.path() + "data///"},
              {client::importantWorkMailAddress(1), " a@k.jp "},
              {client::dailyReportMailAddress(3), "d3@k.jp"},
              {client::userLogoOffset, " 3000 "}},
             {{shared::ledgerSpecHeadingSet, "4"}, {shared::excelExtensionMode, "1"}});
  MainMenu* m = menu();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->Label18.caption, dataFolder);
  EXPECT_EQ(m->Label58.backColor, kDataFolderElsewhere);
  EXPECT_EQ(m->Label4.backColor, 0x701919u);
  EXPECT_EQ(m->Label5.backColor, 0xE1E4FFu);
  EXPECT_EQ(clientEntry(client::dataFolderIsSeparate), "");  // a later start writes nothing
  EXPECT_FALSE(platform::fileExists(programFolder + std::string(store::fileName::sharedSettings)));
  EXPECT_EQ(state().mailList[4], "a@k.jp");
  EXPECT_EQ(state().mailList[3], "d3@k.jp");
  EXPECT_EQ(m->Combo1.listCount(), 150);
  EXPECT_EQ(m->Combo1.text(), "3000");
  EXPECT_EQ(m->Picture2.left, 18000);
  EXPECT_EQ(m->Combo3.text(), " 4");
  EXPECT_EQ(state().excelExt, ".xlsx");
  EXPECT_EQ(state().excelMacroExt, ".xlsm");
  EXPECT_EQ(state().dataFolder, programFolder);
}

// A sort register stopped after keeping its backup leaves the backup as a second name of the
// ledger file: the next start makes it a copy of its own, so later writes do not reach it.
TEST_F(MenuTest, AStartSeparatesABackupThatIsASecondNameOfTheLedgerFile) {
  writeShared(dataFolder, {});
  const std::string ledger = dataFolder + std::string(store::fileName::ledger);
  platform::writeWholeFile(ledger, std::string(5205, 'x'));
  std::filesystem::create_hard_link(ledger, store::backupPathOf(ledger));
  startOnDataFolder(dataFolder, {});
  EXPECT_FALSE(platform::sameFile(ledger, store::backupPathOf(ledger)));
  EXPECT_EQ(platform::readWholeFile(store::backupPathOf(ledger)), std::string(5205, 'x'));
}

TEST_F(MenuTest, LaterStartWithoutASharedFileAsksToRetryAndNoEndsTheProgram) {
  writeClient({{client::dataFolderPath, dataFolder}, {client::firstStartDone, "1"}});
  messages.expect("登録確認", store::msg::settingsRetryQuestion(dataFolder, store::msg::SettingsAccess::Read),
                  screen::vbNo);
  start();
  EXPECT_TRUE(app->screens().programEnded());
  EXPECT_EQ(app->screens().exitStatus(), screen::exitDataFailure);
  EXPECT_FALSE(platform::fileExists(dataFolder + std::string(store::fileName::sharedSettings)));
}

TEST_F(MenuTest, ExcelExtensionsFollowTheModeEntry) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"1", ".xlsx"}, {"0", ".xls"}, {"2", ".xls"}, {"", ".xls"}};
  for (const auto& [mode, ext] : cases) {
    laterStart({}, {{shared::excelExtensionMode, mode}});
    EXPECT_EQ(state().excelExt, ext) << "mode '" << mode << "'";
    EXPECT_EQ(state().excelMacroExt, mode == "1" ? ".xlsm" : ".xls");
  }
}

// Each indicator turns pink for its own entry and for no other.
TEST_F(MenuTest, EachIndicatorIsColouredFromItsOwnEntry) {
  struct Case {
    const char* square;
    bool sharedTable;
    int entry;
  };
  const Case cases[] = {{"Label33", true, shared::inspectionSheetOutput},
                        {"Label11", true, shared::mailFunction},
                        {"Label86", true, shared::plannedWorkAltOutput},
                        {"Label21", true, shared::dailyReportFunction},
                        {"Label42", true, shared::extraHistoryListsEnabled},
                        {"Label89", true, shared::historyUrlLink},
                        {"Label61", true, shared::deviceClassListMaxEnabled},
                        {"Label56", true, shared::sameWorkMachineCount},
                        {"Label79", true, shared::reportSpecSection},
                        {"Label73", true, shared::workRequestFunction},
                        {"Label77", true, shared::personalLedgerHistoryWorkbooks},
                        {"Label97", true, shared::personalSpecWorkbook},
                        {"Label114", true, shared::swapNextPrevButtons},
                        {"Label48", true, shared::jobTypeLinkedItems},
                        {"Label31", true, shared::detailSpecRegistration},
                        {"Label65", true, shared::userSpecialNaming},
                        {"Label93", true, shared::machineNumberCheck},
                        {"Label53", true, shared::userSpecialRegistration},
                        {"Label108", true, shared::loginPasswordRequired},
                        {"Label14", true, shared::stopAllClients},
                        {"Label75", true, shared::explanationPictures},
                        {"Label32", false, client::elapsedTimeDisplay},
                        {"Label81", false, client::viewOnlyClient},
                        {"Label44", false, client::adminRights},
                        {"Label50", false, client::helpButtonsHidden},
                        {"Label70", false, client::listShrinkRange},
                        {"Label27", false, client::templateFolderOnDataSide},
                        {"Label95", false, client::imageFolderOnDataSide},
                        {"Label63", false, client::restrictedMenu},
                        {"Label83", true, shared::equipmentChoiceFromData},
                        {"Label125", true, shared::sameWorkHistoryCopy},
                        {"Label123", false, client::sameWorkBatchSelect},
                        {"Label121", true, shared::filterStartEmpty},
                        {"Label29", false, client::commonDocumentsEnabled}};
  for (const Case& on : cases) {
    std::map<int, std::string> pc, sh;
    (on.sharedTable ? sh : pc)[on.entry] = "1";
    laterStart(pc, sh);
    MainMenu* m = menu();
    ASSERT_NE(m, nullptr) << on.square;
    for (const Case& other : cases) {
      auto* square = dynamic_cast<screen::Label*>(m->findControl(other.square));
      ASSERT_NE(square, nullptr) << other.square;
      if (&other == &on) {
        EXPECT_EQ(square->backColor, kSwitchOn) << other.square << " should be on";
      } else {
        const bool white = std::string(other.square) == "Label108" ||
                           std::string(other.square) == "Label95" || std::string(other.square) == "Label27";
        EXPECT_EQ(square->backColor, white ? kWhite : screen::kButtonFace)
            << other.square << " with only " << on.square << " on";
      }
    }
  }
}

TEST_F(MenuTest, SameWorkMachineCountShowsFiveOrTen) {
  const std::vector<std::tuple<std::string, bool, std::string>> cases = {
      {"1", true, "5"}, {"2", true, "10"}, {"0", false, ""}, {"", false, ""}};
  for (const auto& [value, on, shown] : cases) {
    laterStart({}, {{shared::sameWorkMachineCount, value}});
    EXPECT_EQ(menu()->Label56.backColor == kSwitchOn, on) << value;
    EXPECT_EQ(menu()->Label116.caption, shown) << value;
  }
}

TEST_F(MenuTest, AdministratorBlockFollowsAdministratorRights) {
  laterStart({{client::adminRights, "1"}}, {});
  EXPECT_TRUE(menu()->Picture9.visible);
  laterStart({{client::adminRights, "0"}}, {});
  EXPECT_FALSE(menu()->Picture9.visible);
}

TEST_F(MenuTest, ButtonsAreLaidOutByRestrictedMenuAndCommonDocuments) {
  struct Geometry {
    bool visible;
    int left, top, width;
  };
  struct Case {
    std::string restricted, common;
    Geometry history, ledger, planned, import, settings, documents, end;
  };
  const Geometry hidden{false, 0, 0, 0};
  const Case cases[] = {
      {"1",
       "1",
       {true, 4680, 4680, 4695},
       {true, 9440, 4680, 4695},
       {true, 4680, 6680, 4695},
       hidden,
       hidden,
       {true, 9440, 6680, 2300},
       {true, 11790, 6680, 2325}},
      {"1",
       "0",
       {true, 4680, 4680, 4695},
       {true, 9440, 4680, 4695},
       {true, 4680, 6680, 4695},
       hidden,
       hidden,
       hidden,
       {true, 9440, 6680, 4695}},
      {"0",
       "1",
       {true, 4680, 4680, 2340},
       {true, 7080, 4680, 2340},
       {true, 9480, 4680, 2340},
       {true, 11880, 4680, 2340},
       {true, 4680, 6680, 4740},
       {true, 9480, 6680, 2340},
       {true, 11860, 6680, 2325}},
      {"",
       "",
       {true, 4680, 4680, 2340},
       {true, 7080, 4680, 2340},
       {true, 9480, 4680, 2340},
       {true, 11880, 4680, 2340},
       {true, 4680, 6680, 4740},
       hidden,
       {true, 9480, 6680, 4760}},
  };
  for (const Case& c : cases) {
    laterStart({{client::restrictedMenu, c.restricted}, {client::commonDocumentsEnabled, c.common}}, {});
    MainMenu* m = menu();
    const std::pair<screen::CommandButton*, Geometry> expected[] = {
        {&m->Command1, c.history}, {&m->Command7, c.ledger},   {&m->Command10, c.planned},
        {&m->Command9, c.import},  {&m->Command2, c.settings}, {&m->Command8, c.documents},
        {&m->Command6, c.end}};
    for (const auto& [button, g] : expected) {
      SCOPED_TRACE(button->name() + " restricted '" + c.restricted + "' common '" + c.common + "'");
      EXPECT_EQ(button->visible, g.visible);
      if (!g.visible) continue;
      EXPECT_EQ(button->left, g.left);
      EXPECT_EQ(button->top, g.top);
      EXPECT_EQ(button->width, g.width);
      EXPECT_EQ(button->height, 1935);
    }
  }
}

}  // namespace
}  // namespace menu::testing
