// The import folder: the folder the imports read, the workbooks listed, the registration for the
// next start and what browsing leaves alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "import_fixture.h"
#include "support/pc_run.h"
#include "support/stacking.h"

namespace import::testing {
namespace {

using ImportFolderTest = ImportTest;

// The folder name from folderWith already ends in a separator, so the box is handed three in a row
// here. The path is cut back to one, and both labels show the same text as importFolderPath().
TEST_F(ImportFolderTest, FolderPathEndsInExactlyOneSeparator) {
  const std::string work = folderWith("work", {});
  ImportScreen& s = openWith();
  run([&](ImportScreen& f) { f.Dir3.setPath(work + "//"); });
  EXPECT_EQ(s.importFolderPath(), work);
  EXPECT_EQ(s.Label3.caption, work);
  EXPECT_EQ(s.Label10.caption, work);
  EXPECT_EQ(s.Label3.backColor, kPathSet);
  // The root is the edge case: its one slash is the whole path and also the closing separator. It
  // may be neither stripped nor doubled, and opening "tmp" from it gives "/tmp/", not "//tmp/".
  run([&](ImportScreen& f) { f.Dir3.setPath("/"); });
  EXPECT_EQ(s.importFolderPath(), "/");
  s.Label3.click();
  s.Dir3.open("tmp");
  EXPECT_EQ(s.importFolderPath(), "/tmp/");
}

// Mode "1" lists the .xlsx files and mode "0" the .xls files; d.txt and e.xlsm appear in neither
// list. Capitals sort before small letters, so C.XLSX stands ahead of a.xlsx.
TEST_F(ImportFolderTest, WorkbookListByTheExtensionInUseWithoutRegardToCase) {
  const std::string work = folderWith("work", {"a.xlsx", "b.xls", "C.XLSX", "d.txt", "e.xlsm"});
  struct Case {
    const char* mode;
    std::vector<std::string> listed;
  };
  for (const Case& c : {Case{"1", {"C.XLSX", "a.xlsx"}}, Case{"0", {"b.xls"}}}) {
    SCOPED_TRACE(c.mode);
    ImportScreen& s = openWith({{sh::excelExtensionMode, c.mode}});
    run([&](ImportScreen& f) { f.Dir3.setPath(work); });
    EXPECT_EQ(s.List1.fileNames(), c.listed);
  }
  // After the loop the current screen is the one opened last, in mode "0", so row 0 picked below
  // is b.xls. Picking a workbook only brings up the box saying that no file needs to be chosen
  // here.
  ImportScreen& s = screen();
  s.Label3.click();
  messages.expect(
      "登録確認",
      "インポートフォルダー設定\r※注意　ここでExcelファイルを選択しクリックする必要はありません。\r"
      "　指定フォルダーに対象Excelインポートファイルの有無確認のみです。");
  s.List1.pick(0);
  // Moving to a folder without workbooks must also clear the rows of the folder shown before.
  const std::string empty = folderWith("empty", {});
  run([&](ImportScreen& f) { f.Dir3.setPath(empty); });
  EXPECT_TRUE(s.List1.fileNames().empty());
}

TEST_F(ImportFolderTest, TheFolderPanelOpensOverEveryOtherRegion) {
  ImportScreen& s = openWith();
  s.Command13.click();  // the list-item import: the organisation panel over the column grid
  s.Command36.click();
  // Both panels have to be up at once, otherwise the drawing order checked below would say nothing
  // about what the user sees.
  ASSERT_TRUE(s.Picture6.visible);
  ASSERT_TRUE(s.Picture2.visible);
  for (const screen::Control* under :
       std::initializer_list<const screen::Control*>{&s.Picture6, &s.Picture14, &s.S10Grid2, &s.f10Grid1,
                                                     &s.Picture4, &s.Label4, &s.Label11, &s.Picture11})
    EXPECT_TRUE(testsupport::drawnOver(s, s.Picture2, *under)) << under->name();
}

// The question is answered twice on the same screen. "No" leaves the stored entry and the copy in
// memory empty and the panel open, so the second click can be answered "Yes", which stores the
// folder and closes the panel.
TEST_F(ImportFolderTest, RegisterStoresTheFolderAloneAndNoStoresNothing) {
  const std::string work = folderWith("work", {});
  ImportScreen& s = openWith();
  run([&](ImportScreen& f) { f.Dir3.setPath(work); });
  // After a word-list import the path label names the workbook too.
  s.Label3.caption = work + "Mb設備台帳項目INP.xls";
  s.Label3.click();
  messages.expect("登録確認", text::registerFolderQuestion(), screen::vbNo);
  s.Command57.click();
  EXPECT_EQ(rawSharedEntry(sh::importFolder), "");
  EXPECT_EQ(state().sharedSettings[sh::importFolder], "");
  EXPECT_TRUE(s.Picture2.visible);
  messages.expect("登録確認", text::registerFolderQuestion(), screen::vbYes);
  s.Command57.click();
  EXPECT_EQ(rawSharedEntry(sh::importFolder), work);
  EXPECT_FALSE(s.Picture2.visible);
}

TEST_F(ImportFolderTest, BrowsingChangesNoSettingInMemoryOrOnDisk) {
  const std::string work = folderWith("work", {});
  // The data folder is registered and the browsing goes to another one, so a setting written on
  // the way would differ from what was there before.
  ImportScreen& s = openWith({{sh::importFolder, dataFolder}});
  // This is a copy, not a reference: compared with a reference, the settings would be held against
  // themselves and a change would go unseen.
  const store::SharedSettings before = state().sharedSettings;
  const std::string file = platform::readWholeFile(dataFolder + std::string(store::fileName::sharedSettings));
  run([&](ImportScreen& f) { f.Dir3.setPath(work); });
  s.Command9.click();
  EXPECT_EQ(state().sharedSettings[sh::importFolder], dataFolder);
  for (int k = 1; k <= 300; ++k) EXPECT_EQ(state().sharedSettings[k], before[k]) << k;
  EXPECT_EQ(platform::readWholeFile(dataFolder + std::string(store::fileName::sharedSettings)), file);
}

TEST_F(ImportFolderTest, RegisteredFolderIsUsedAtTheNextLoadAndAMissingOneFallsBack) {
  const std::string work = folderWith("work", {"Mb設備台帳項目INP.xls"});
  ImportScreen& s = openWith({{sh::importFolder, work}});
  EXPECT_EQ(s.importFolderPath(), work);
  EXPECT_EQ(s.Label3.caption, work);
  EXPECT_EQ(s.List1.fileNames(), std::vector<std::string>{"Mb設備台帳項目INP.xls"});

  // The workbook goes first because std::filesystem::remove deletes a directory only when it is
  // empty. The setting still names the folder when the screen is reopened, which is what brings
  // the data folder back.
  platform::deleteFile(work + "Mb設備台帳項目INP.xls");
  std::filesystem::remove(work);
  ImportScreen& again = reopen();
  EXPECT_EQ(again.importFolderPath(), dataFolder);
  EXPECT_EQ(again.Label3.caption, dataFolder);
}

// The opening lists each folder it shows once (the data folder, and a registered folder of its
// own), the folder box and the workbook list served by that one listing: on a share each listing
// asks for the folder's entries one by one.
TEST_F(ImportFolderTest, TheOpeningListsEachFolderItShowsOnce) {
  const std::string work = folderWith("work", {"a.xlsx", "b.txt"});
  platform::makeFolder(dataFolder + "sub/");
  platform::writeWholeFile(dataFolder + "data.xlsx", "x");
  struct Case {
    const char* registered;  // "data", "work" or none
    long listings;
    std::string folder;
    std::vector<std::string> workbooks;
  };
  // With nothing registered, or the data folder itself, one folder is shown and one listing is
  // allowed. With "work" registered there are two folders, hence two listings, and the box ends on
  // work with a.xlsx alone.
  for (const Case& c : {Case{"", 1, dataFolder, {"data.xlsx"}}, Case{"data", 1, dataFolder, {"data.xlsx"}},
                        Case{"work", 2, work, {"a.xlsx"}}}) {
    SCOPED_TRACE(c.registered);
    const std::string registered = std::string(c.registered) == "data"   ? dataFolder
                                   : std::string(c.registered) == "work" ? work
                                                                         : "";
    openWith({{sh::importFolder, registered}, {sh::excelExtensionMode, "1"}});
    // The counter runs on through the whole test, so it is read after openWith has stored the
    // settings and opened a first screen. The difference then holds the listings of the reopening
    // alone.
    const platform::testing::FileRequests before = platform::testing::fileRequests();
    ImportScreen& s = reopen();
    EXPECT_EQ(platform::testing::fileRequests().listings - before.listings, c.listings);
    EXPECT_EQ(s.importFolderPath(), c.folder);
    EXPECT_EQ(s.List1.fileNames(), c.workbooks);
    if (c.folder == dataFolder) {
      EXPECT_EQ(s.Dir3.subfolders(), std::vector<std::string>{"sub"});
    }
  }
}

// The data folder is renamed, not deleted, so it can be put back with its files. The box about it
// is expected before showAgain because it comes up while the screen is being shown.
TEST_F(ImportFolderTest, DataFolderThatCannotBeShownIsToldAndRegisterThenStoresNothing) {
  openWith();
  std::filesystem::rename(dataFolder, root.path() + "moved");
  messages.expect("登録確認", dataFolder + " \r 原本データフォルダーが不明です。\r 確認!してください。");
  ImportScreen& s = showAgain();
  EXPECT_EQ(s.importFolderPath(), "");
  EXPECT_TRUE(s.List1.fileNames().empty());
  s.Label3.click();
  // Two boxes follow one click: the question comes first, and only the answer "Yes" leads to the
  // message that no folder is set.
  messages.expect("登録確認", text::registerFolderQuestion(), screen::vbYes);
  messages.expect("登録確認", "インポート元のフォルダーが設定されてません。　");
  s.Command57.click();
  // The shared settings file lies in the data folder, so the folder must be back in place before
  // the stored entry is read.
  std::filesystem::rename(root.path() + "moved", dataFolder);
  EXPECT_EQ(rawSharedEntry(sh::importFolder), "");
}

TEST_F(ImportFolderTest, RegisterKeepsAnotherPcsNewerEntry) {
  const std::string work = folderWith("work", {});
  ImportScreen& s = openWith();
  {
    // A second run of the program on the same data folder changes a caption after this screen has
    // loaded its settings. The block ends that run before the registration starts.
    testsupport::PcRun other(root.path(), 2, dataFolder, clock);
    other.app().screens().dispatch([&] {
      store::updateSharedSettings(other.app().context(),
                                  [](store::SharedSettings& t) { t[sh::workTypeCaption] = "業務品質"; });
    });
    other.expectNoMessage();
  }
  run([&](ImportScreen& f) { f.Dir3.setPath(work); });
  s.Label3.click();
  messages.expect("登録確認", text::registerFolderQuestion(), screen::vbYes);
  s.Command57.click();
  // Registering has to change its own entry in the file as it now stands. Writing back the whole
  // table from this PC's memory would lose the caption the other PC stored.
  EXPECT_EQ(rawSharedEntry(sh::importFolder), work);
  EXPECT_EQ(rawSharedEntry(sh::workTypeCaption), "業務品質");
}

}  // namespace
}  // namespace import::testing
