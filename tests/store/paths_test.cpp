/*
 * Checks how the store derives its folders and file names from the program state and client
 * settings, and what happens when the data folder is reset to the client folder. The fixture
 * supplies real temporary folders, so settings are saved and data files counted on disk. Several
 * of the functions leave their result in a shared state member such as filePath or dataFolder, so
 * each result is checked before the next call replaces it.
 */
#include "store/paths.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "store/messages.h"
#include "store/settings_files.h"
#include "store_fixture.h"

namespace store {
namespace {

using testing::StoreTest;

class PathsTest : public StoreTest {};

TEST_F(PathsTest, BuildsEveryRecordFilePathInTheDataFolder) {
  std::string p;
  EXPECT_EQ(historyFilePath(state, p), dataFolder + "Ma保全履歴.dat");
  // The path is both returned and left in the string passed in; the item list call below uses the
  // state's own filePath for that string.
  EXPECT_EQ(p, dataFolder + "Ma保全履歴.dat");
  EXPECT_EQ(historyTempFilePath(state, p), dataFolder + "Ma保全履歴仮.dat");
  EXPECT_EQ(ledgerFilePath(state, p), dataFolder + "Ma設備台帳.dat");
  EXPECT_EQ(ledgerTempFilePath(state, p), dataFolder + "Ma設備台帳仮.dat");
  state.currentListNo = 10;
  EXPECT_EQ(itemListFilePath(state, state.filePath), dataFolder + "Mas010.dat");
}

TEST(ItemListFileName, ThreeDigitsWithLeadingZeros) {
  struct Case {
    int n;
    const char* name;
  } cases[] = {{0, "Mas000.dat"},  {2, "Mas002.dat"},   {10, "Mas010.dat"},
               {29, "Mas029.dat"}, {100, "Mas100.dat"}, {999, "Mas999.dat"}};
  for (const auto& c : cases) EXPECT_EQ(itemListFileName(c.n), c.name);
}

// Surplus separators collapse into one and a missing one is added, but "d" and "" come back
// unchanged, so a caller cannot count on a separator for such short input.
TEST(NormalizedFolder, ExactlyOneTrailingSeparator) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"/srv/data", "/srv/data/"},
               {"/srv/data///", "/srv/data/"},
               {"/srv/data/", "/srv/data/"},
               {"d", "d"},
               {"", ""},
               {"//", "/"}};
  for (const auto& c : cases) EXPECT_EQ(normalizedFolder(c.in), c.out) << c.in;
}

TEST_F(PathsTest, DataFolderFromSettingsIsNormalisedEveryTime) {
  state.clientSettings[client::dataFolderPath] = "/srv/share//";
  dataFolderFromSettings(state);
  EXPECT_EQ(state.dataFolder, "/srv/share/");
  // The second setting has no separator and the first had two, so both adding and trimming are
  // seen, and the earlier folder is replaced.
  state.clientSettings[client::dataFolderPath] = "/srv/other";
  dataFolderFromSettings(state);
  EXPECT_EQ(state.dataFolder, "/srv/other/");
  // Here the folder held in the state is normalised in place, without consulting the settings.
  state.dataFolder = "/x///";
  normalizeDataFolderPath(state);
  EXPECT_EQ(state.dataFolder, "/x/");
}

TEST_F(PathsTest, TemplateAndImageBaseFollowTheirSwitches) {
  struct Case {
    const char* value;
    bool dataSide;
  } cases[] = {{"1", true}, {"", false}, {"0", false}, {"2", false}, {"abc", false}};
  // Only the exact value "1" selects the data folder; "2" and "abc" fall back to the client folder
  // like an empty setting. Both choosers write to filePath.
  for (const auto& c : cases) {
    state.clientSettings[client::templateFolderOnDataSide] = c.value;
    chooseTemplateFolder(state);
    EXPECT_EQ(state.filePath, c.dataSide ? dataFolder : clientFolder) << c.value;
    state.clientSettings[client::imageFolderOnDataSide] = c.value;
    chooseImageFolder(state);
    EXPECT_EQ(state.filePath, c.dataSide ? dataFolder : clientFolder) << c.value;
  }
}

TEST_F(PathsTest, ResetToClientYesMovesTheDataFolderAndSavesThePerPcFile) {
  state.modifiedFlag = 1;
  // The expected question and its answer are set before the call, since the reset asks while it
  // runs. The text is spelled out in full here, which pins the wording that the next test takes
  // from the message function.
  rt.expect("登録確認",
            dataFolder +
                "\r データフォルダーの位置を\r 　一旦クライアントフォルダー位置に戻しますか？\r\r"
                "　　　はい　＝データ位置をクライアント側に変更します。\r　　　いいえ＝ソフトを停止します。",
            screen::vbYes);
  // The argument differs from the current data folder, which shows that the previous-folder
  // setting is taken from the argument.
  resetDataFolderToClient(cx, "/shown/data/");
  EXPECT_EQ(state.msgAnswer, screen::vbYes);
  EXPECT_EQ(state.clientSettings[client::dataFolderIsSeparate], "0");
  EXPECT_EQ(state.clientSettings[client::dataFolderPath], clientFolder);
  EXPECT_EQ(state.clientSettings[client::previousDataFolder], "/shown/data/");
  EXPECT_EQ(state.dataFolder, clientFolder);
  EXPECT_EQ(state.modifiedFlag, 0);
  EXPECT_TRUE(dataFolderIsClientFolder(state));
  // A new state knowing only the client folder can get these values from nowhere but the saved
  // file.
  ProgramState restarted;
  restarted.clientFolder = clientFolder;
  loadClientSettings(restarted);
  EXPECT_EQ(restarted.clientSettings[client::dataFolderPath], clientFolder);
  EXPECT_EQ(restarted.clientSettings[client::previousDataFolder], "/shown/data/");
}

TEST_F(PathsTest, ResetToClientNoEndsWithoutChangingAnything) {
  rt.expect("登録確認", msg::resetDataFolderQuestion(dataFolder), screen::vbNo);
  // Answering no leaves by exception, so nothing after the question runs: settings and folder keep
  // their values and no settings file appears in the client folder.
  EXPECT_THROW(resetDataFolderToClient(cx, "/shown/"), screen::ProgramEnded);
  EXPECT_TRUE(rt.ended);
  EXPECT_EQ(rt.exitStatus, screen::exitDataFailure);  // the data folder could not be reached
  EXPECT_EQ(state.clientSettings[client::dataFolderPath], dataFolder);
  EXPECT_EQ(state.dataFolder, dataFolder);
  EXPECT_FALSE(std::filesystem::exists(clientFolder + "MbORVA基礎.dat"));
}

TEST_F(PathsTest, CountDataFilesIsOneMoreThanTheDatFilesAndAtMost28) {
  struct Case {
    int files, count;
  } cases[] = {{0, 1}, {5, 6}, {18, 19}, {19, 20}, {27, 28}, {40, 28}};
  // The count is the smaller of files + 1 and 28: 5 files give 6, 27 give 28, and 40 still give
  // 28.
  for (const auto& c : cases) {
    // Each case starts from an emptied folder, otherwise files of the case before would be counted
    // too.
    std::filesystem::remove_all(dataFolder);
    std::filesystem::create_directories(dataFolder + "sub.dat");  // a folder is not counted
    writeFile(dataFolder + "notes.txt", "x");
    // Upper and lower case extensions alternate, and both must count.
    for (int i = 0; i < c.files; ++i)
      writeFile(dataFolder + "f" + std::to_string(100 + i) + (i % 2 ? ".DAT" : ".dat"), "");
    countDataFiles(state);
    EXPECT_EQ(state.datFileCount, c.count) << c.files;
  }
  // The 28 expected below is what the last case, with 40 files, left in the state, so this step
  // depends on the order of the cases.
  state.dataFolder = root + "/missing/";
  countDataFiles(state);
  EXPECT_EQ(state.datFileCount, 28);  // an unreadable folder keeps the count
}

}  // namespace
}  // namespace store
