// The data folder on the initial-settings panel: a pick in the lists, a typed path, the checks of
// a folder, a folder with or without its own shared settings, the reset to the program folder,
// the registration when the panel closes and the close's data-file check.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "settings/settings_texts.h"
#include "settings_fixture.h"
#include "support/failing_steps.h"

namespace settings::testing {
namespace {

// Builds folders beside the current data folder and brings them to the panel, by a typed path or a
// pick. The captions 本社 and 第二工場 tell whose shared settings are in memory.
class DataFolderTest : public SettingsTest {
 protected:
  // An injected fault is set through free functions and outlives the fixture, so it is cleared
  // here even when a test stops early.
  ~DataFolderTest() override { platform::testing::clearFaults(); }
  // A map passed in replaces the default one as a whole, so callers that add a per-PC entry repeat
  // adminRights.
  InitialSettingsScreen& openPanel(const std::map<int, std::string>& client = {{cl::adminRights, "1"}}) {
    prepare({{sh::locationLevel1Caption, "本社"}}, client);
    InitialSettingsScreen& w = open();
    w.Command39.click();
    return w;
  }
  // Follows the user's way: a click on the path opens the text box and Enter (13) takes the text.
  // A failed ASSERT leaves only this helper, and the calling test goes on.
  void typePath(InitialSettingsScreen& w, const std::string& path) {
    w.Label18.click();
    ASSERT_TRUE(w.Text4.visible);
    w.Text4.userEdit(path);
    w.Text4.typeKey(13);
  }
  // Reads the table in memory, not the file. A test that needs what was written loads a fresh
  // ProgramState.
  std::string entry(int k) { return state().clientSettings[k]; }
  // Another data folder beside this one; with settings, a set-up folder of its own; with data
  // files, one the screen opens on.
  std::string otherFolder(bool withSettings, const char* name = "other/", bool withDataFiles = true) {
    // The names end in a slash, so the result has the same form as a registered path and can be
    // compared with it directly.
    const std::string f = root.path() + name;
    platform::makeFolder(f);
    if (withSettings) {
      store::ProgramState s;
      s.dataFolder = f;
      s.sharedSettings = store::defaultSharedSettings();
      s.sharedSettings[sh::locationLevel1Caption] = "第二工場";
      // Differs on purpose from the settings of the folder in use: after the switch it shows as
      // the chosen colour of Label35, as the caption does on Command8.
      s.sharedSettings[sh::occurrenceTimeCapture] = "1";
      store::writeSharedSettingsFile(s);
    }
    // Written in every variant. Alone it is one data file, fewer than the two that closing the
    // panel asks for.
    platform::writeWholeFile(f + "a.dat", "");
    if (withDataFiles) addDataFiles(f);
    return f;
  }
  // Yes makes the empty files and registers the folder. No registers nothing, so that the current
  // data can be transferred first.
  std::string prepareQuestion(const std::string& folder) {
    return "※このフォルダーにはデータファイルがありません。\r" + folder +
           "\r　空のデータファイル（リスト項目・設備台帳・保全履歴）を作成して登録しますか？\r"
           "　※今のデータを移すときは「いいえ」を選び、【新フォルダーファイル転送】釦で\r"
           "　　転送してください。「いいえ」では登録しません。";
  }
  // Holds not even a.dat, so choosing it brings up the question above.
  std::string emptyFolder(const char* name = "empty/") {
    const std::string f = root.path() + name;
    platform::makeFolder(f);
    return f;
  }
};

// A pick alone changes what the panel shows. The data folder in use, its per-PC entry and the
// modified flag stay as they were until the panel closes.
TEST_F(DataFolderTest, APickShowsTheFolderAndItsFilesAndRegistersNothing) {
  InitialSettingsScreen& w = openPanel();
  const std::string other = otherFolder(false, "other/", false);
  platform::writeWholeFile(other + "b.txt", "");
  // The lists start in the data folder, so the way to its neighbour is one level up and then down
  // by name.
  w.Dir2.open("..");
  w.Dir2.open("other");
  EXPECT_EQ(w.Label18.caption, other);
  EXPECT_EQ(w.List1.fileNames(), (std::vector<std::string>{"a.dat", "b.txt"}));
  // The count takes in every file listed, b.txt too, not only the .dat files.
  EXPECT_EQ(state().datFileCount, 2);
  EXPECT_EQ(state().dataFolder, dataFolder);
  EXPECT_EQ(entry(cl::dataFolderPath), dataFolder);
  EXPECT_EQ(state().modifiedFlag, 0);
}

TEST_F(DataFolderTest, ATypedFolderIsRegisteredNormalisedAndItsOwnSettingsAreRead) {
  InitialSettingsScreen& w = openPanel();
  const std::string other = otherFolder(true);
  // Kept to show that registering a folder with settings of its own reads that file and does not
  // write over it.
  const std::string bytes = platform::readWholeFile(other + std::string(store::fileName::sharedSettings));
  // The path already ends in a slash, so two leading blanks and four closing slashes go in, and
  // exactly one slash must remain.
  typePath(w, "  " + other + "///");
  EXPECT_EQ(entry(cl::dataFolderPath), other);
  // The folder left behind is remembered as the previous one and shown in Label69.
  EXPECT_EQ(entry(cl::previousDataFolder), dataFolder);
  EXPECT_EQ(entry(cl::dataFolderIsSeparate), "1");
  EXPECT_EQ(state().dataFolder, other);
  EXPECT_EQ(w.Label18.caption, other);
  EXPECT_EQ(w.Label69.caption, dataFolder);
  EXPECT_EQ(w.Label66.backColor, kChosen);
  EXPECT_EQ(w.Label65.backColor, kWhite);
  EXPECT_EQ(w.Label22.backColor, kRed);
  EXPECT_FALSE(w.Text4.visible);
  // The new folder's settings, not this folder's, are in memory and on the buttons.
  EXPECT_EQ(state().sharedSettings[sh::locationLevel1Caption], "第二工場");
  EXPECT_EQ(w.Command8.caption, "第二工場");
  EXPECT_EQ(w.Label35.backColor, kChosen);
  EXPECT_EQ(platform::readWholeFile(other + std::string(store::fileName::sharedSettings)), bytes);

  // Leaving asks for the unwritten per-PC entries; Yes writes them.
  messages.expect("登録確認", "データ変更を登録しますか？", screen::vbYes);
  w.Command5.click();
  // A fresh state read from the program folder proves that the entries reached the file and not
  // only the memory.
  store::ProgramState s;
  s.clientFolder = programFolder;
  store::loadClientSettings(s);
  EXPECT_EQ(s.clientSettings[cl::dataFolderPath], other);
  EXPECT_EQ(s.clientSettings[cl::previousDataFolder], dataFolder);
}

// Such a folder is registered without a settings file being needed. The table in memory stays in
// use, and Command35 then writes it into the new folder.
TEST_F(DataFolderTest, AFolderWithoutSettingsGetsTheTableInMemoryAtTheNextWrite) {
  InitialSettingsScreen& w = openPanel();
  const std::string other = otherFolder(false);
  typePath(w, other);
  EXPECT_EQ(state().dataFolder, other);
  EXPECT_EQ(state().sharedSettings[sh::locationLevel1Caption], "本社");
  w.Command35.click();
  store::ProgramState s;
  s.dataFolder = other;
  store::readSharedSettingsFile(s);
  EXPECT_EQ(s.ioErrorState, 0);
  EXPECT_EQ(s.sharedSettings[sh::locationLevel1Caption], "本社");
}

// The paths are compared after normalising, so one slash more still counts as the same folder. The
// box names it twice, and the separate-folder entry stays empty.
TEST_F(DataFolderTest, TheSameFolderIsToldAndNothingElseChanges) {
  InitialSettingsScreen& w = openPanel();
  messages.expect("登録確認", " ※フォルダー位置が同じです。　\r" + dataFolder + "\r" + dataFolder +
                                  "\r　確認してください。");
  typePath(w, dataFolder + "/");
  EXPECT_EQ(entry(cl::dataFolderPath), dataFolder);
  EXPECT_EQ(entry(cl::previousDataFolder), dataFolder);
  EXPECT_EQ(entry(cl::dataFolderIsSeparate), "");
  EXPECT_FALSE(w.Text4.visible);
}

// Each refusal must name its reason and the normalised path, keep the old folder registered, and
// leave the text box open.
TEST_F(DataFolderTest, AFolderThatCannotBeTheDataFolderIsRefused) {
  InitialSettingsScreen& w = openPanel();
  const std::string file = root.path() + "note.txt";
  platform::writeWholeFile(file, "x");
  const std::string readOnly = otherFolder(false, "readonly/", false);
  // shown is the path as the box gives it, after normalising: "///" becomes "/", and a missing
  // folder or a plain file gets a closing slash.
  struct Case {
    std::string typed;
    std::string_view problem;
    std::string shown;
    bool failWrite;
  };
  // The texts of one character, "/" and "x", are refused with the same words as an empty path, and
  // so is "///", which shrinks to one.
  const Case cases[] = {
      {"", text::folderEmpty, "", false},
      {"/", text::folderEmpty, "/", false},
      {"///", text::folderEmpty, "/", false},
      {"x", text::folderEmpty, "x", false},
      {root.path() + "missing", text::folderMissing, root.path() + "missing/", false},
      {file, text::folderNotFolder, file + "/", false},
      {readOnly, text::folderReadOnly, readOnly, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // The folder itself could be written to. Its read-only state is played by making the first
    // write fail with EROFS.
    if (c.failWrite) platform::testing::failNth(platform::testing::FaultOp::Write, 1, EROFS);
    messages.expect("登録確認",
                    std::string(c.problem) + "\r" + c.shown + "\r　フォルダーを確認してください。");
    typePath(w, c.typed);
    // Cleared at once, so the fault cannot reach a write outside the folder check.
    platform::testing::clearFaults();
    EXPECT_EQ(entry(cl::dataFolderPath), dataFolder);
    EXPECT_EQ(state().dataFolder, dataFolder);
    EXPECT_TRUE(w.Text4.visible);  // open for a correction
  }
  // The folder still holds a.dat, so this pattern looks only for names that begin with a dot, such
  // as a trial file left by the check.
  EXPECT_TRUE(platform::listFolder(readOnly, ".*").empty());  // the write check leaves nothing
}

TEST_F(DataFolderTest, TheResetAsksItsOwnQuestionAndDoesNothingOnNo) {
  // Without data files in the program folder the reset would ask a second question, whether to
  // prepare them.
  addDataFiles(programFolder);
  for (const int answer : {screen::vbNo, screen::vbYes}) {
    InitialSettingsScreen& w = openPanel({{cl::adminRights, "1"}, {cl::dataFolderIsSeparate, "1"}});
    EXPECT_EQ(w.Label66.backColor, kChosen);
    messages.expect("登録確認",
                    "※データフォルダー配置位置変更\r　Ma保全履歴基礎・リスト項目・設備台帳・保全履歴・Excel\r"
                    "　出力フォルダーの現在の配置は\r " +
                        dataFolder + "\r　です。\r" + programFolder +
                        "\rSetup時の初期状態に戻します。\r　変更しますか？",
                    answer);
    w.Label65.click();
    EXPECT_FALSE(app->screens().programEnded());
    if (answer == screen::vbNo) {
      EXPECT_EQ(entry(cl::dataFolderPath), dataFolder);
      EXPECT_EQ(state().dataFolder, dataFolder);
      continue;
    }
    EXPECT_EQ(entry(cl::dataFolderPath), programFolder);
    // Unlike a typed folder, the reset does not remember the folder it leaves: the previous folder
    // becomes the program folder too.
    EXPECT_EQ(entry(cl::previousDataFolder), programFolder);
    EXPECT_EQ(entry(cl::dataFolderIsSeparate), "0");
    EXPECT_EQ(state().dataFolder, programFolder);
    EXPECT_EQ(w.Label18.caption, programFolder);
    EXPECT_EQ(w.Label65.backColor, kChosen);
    EXPECT_EQ(w.Label66.backColor, kWhite);
    EXPECT_EQ(w.Label22.backColor, kRed);
  }
}

// The pick is shown at once but registered only by the answer on closing. Either answer closes the
// panel, and No also puts the old path back on the label.
TEST_F(DataFolderTest, ClosingAsksAboutAPickedFolderAndRegistersOnlyTheFolder) {
  for (const int answer : {screen::vbNo, screen::vbYes}) {
    InitialSettingsScreen& w = openPanel();
    const std::string other = otherFolder(true);
    platform::writeWholeFile(other + "b.dat", "");
    w.Dir2.setPath(other);
    EXPECT_EQ(w.Label18.caption, other);
    messages.expect("登録確認", "データ変更を登録しますか？", answer);
    w.Command34.click();
    EXPECT_FALSE(w.Picture7.visible);
    if (answer == screen::vbNo) {
      EXPECT_EQ(entry(cl::dataFolderPath), dataFolder);
      EXPECT_EQ(w.Label18.caption, dataFolder);
      continue;
    }
    EXPECT_EQ(entry(cl::dataFolderPath), other);
    EXPECT_EQ(entry(cl::previousDataFolder), dataFolder);
    EXPECT_EQ(state().dataFolder, other);
    EXPECT_EQ(w.Command8.caption, "第二工場");
    EXPECT_EQ(w.Label8.backColor, kRed);
  }
}

// One data file is too few. No keeps the panel open, Yes closes it all the same, and with two
// files there is no question.
TEST_F(DataFolderTest, TheCloseAsksWhenTheDataFolderHoldsFewerThanTwoDataFiles) {
  InitialSettingsScreen& w = openPanel();
  const std::string other = otherFolder(false);
  typePath(w, other);
  // Its data files gone since (another PC, a user): one is left.
  for (const std::string& name : platform::listFolder(other, "d*.DAT")) platform::deleteFile(other + name);
  ASSERT_EQ(platform::listFolder(other, "*.dat").size(), 1u);
  const std::string question = joinLines(text::newFolderNotReady);
  messages.expect("登録確認", question, screen::vbNo);
  w.Command34.click();
  EXPECT_TRUE(w.Picture7.visible);
  messages.expect("登録確認", question, screen::vbYes);
  w.Command34.click();
  EXPECT_FALSE(w.Picture7.visible);
  EXPECT_TRUE(w.Picture8.visible);
  // Closing writes no shared settings into the new folder, even after a Yes.
  EXPECT_FALSE(platform::fileExists(other + std::string(store::fileName::sharedSettings)));

  platform::writeWholeFile(other + "b.dat", "");
  // The Yes above closed the panel, so it is shown again by hand for the last case.
  w.Picture7.visible = true;
  w.Command34.click();  // two data files: closes at once
  EXPECT_FALSE(w.Picture7.visible);
}

// Another PC's long step in the new folder: one box that says so (it was a box that the files
// could not be made, after a wait for each list), nothing registered; a later Yes makes them.
TEST_F(DataFolderTest, AFolderWhoseFilesAnotherPcsHoldStopsTellsItOnceAndRegistersNothing) {
  InitialSettingsScreen& w = openPanel();
  const std::string empty = emptyFolder();
  messages.expect("登録確認", prepareQuestion(empty), screen::vbYes);
  for (const auto& [title, text] :
       testsupport::tableBox(testsupport::Failure::otherPcUpdating, store::msg::dataFilesStep, empty))
    messages.expect(title, text);
  // Boxes still pending are counted in, so the sum after the step matches only if all the scripted
  // ones came up and no other did.
  const std::size_t shownBefore = messages.shown().size() + messages.pending();
  {
    // Shortens the wait to 300 ms for this block. The holder below goes first at the closing
    // brace, so the lock is free for the second try.
    const testsupport::UpdateLockWait wait(300);
    store::ProgramState there;
    there.dataFolder = empty;
    // The lock belongs to the new folder, not to the one in use, because the data files are to be
    // made there.
    const testsupport::UpdateLockHeldElsewhere otherPc(store::updateLockPath(there));
    typePath(w, empty);
  }
  EXPECT_EQ(messages.shown().size(), shownBefore);
  messages.finish();
  EXPECT_EQ(entry(cl::dataFolderPath), dataFolder);
  EXPECT_EQ(state().dataFolder, dataFolder);
  EXPECT_FALSE(platform::fileExists(empty + "Mas016.dat"));

  messages.expect("登録確認", prepareQuestion(empty), screen::vbYes);
  typePath(w, empty);
  EXPECT_EQ(entry(cl::dataFolderPath), empty);
  EXPECT_TRUE(holdsDataFiles(empty));
}

TEST_F(DataFolderTest, ATypedFolderWithoutDataFilesIsPreparedOnYesAndNotRegisteredOnNo) {
  InitialSettingsScreen& w = openPanel();
  const std::string empty = emptyFolder();
  // A snapshot of the old folder's contents, compared at the end to show that neither the No nor
  // the Yes touched it.
  const auto left = folderBytes(dataFolder);
  messages.expect("登録確認", prepareQuestion(empty), screen::vbNo);
  typePath(w, empty);
  EXPECT_EQ(entry(cl::dataFolderPath), dataFolder);
  EXPECT_EQ(state().dataFolder, dataFolder);
  EXPECT_TRUE(platform::listFolder(empty, "*").empty());
  EXPECT_FALSE(w.Text4.visible);
  EXPECT_EQ(w.Label18.caption, empty) << "chosen as a pick chooses it, for the transfer";
  EXPECT_EQ(state().sharedSettings[sh::locationLevel1Caption], "本社");

  // Yes: the data files of a first start, the settings in use, and the folder registered.
  messages.expect("登録確認", prepareQuestion(empty), screen::vbYes);
  typePath(w, empty);
  EXPECT_EQ(entry(cl::dataFolderPath), empty);
  EXPECT_EQ(state().dataFolder, empty);
  EXPECT_TRUE(holdsDataFiles(empty));
  for (const char* name :
       {"Ma保全履歴.dat", "Ma設備台帳.dat", "Ma保全履歴基礎.dat", "Mas002.dat", "Mas029.dat"})
    EXPECT_TRUE(platform::fileExists(empty + name)) << name;
  // Two words and the closing empty entry, each line with an empty first field and a CRLF end,
  // stored in CP932.
  EXPECT_EQ(platform::fromCp932(platform::readWholeFile(empty + "Mas016.dat")),
            ",\"故障修理\"\r\n,\"ちょこ停\"\r\n,\"\"\r\n");
  EXPECT_EQ(state().sharedSettings[sh::locationLevel1Caption], "本社");
  // The lists in memory come from the new folder too. The first word has the number 1.
  EXPECT_EQ(state().listText(16, 1), "故障修理");
  EXPECT_EQ(folderBytes(dataFolder), left) << "the folder left behind is as it was";

  // Registered and left: the next opening is a full one, and the program runs on.
  w.Command35.click();
  // Command35 writes the settings into the new folder before the screen is left, so the next
  // opening finds a complete folder.
  w.Command5.click();
  InitialSettingsScreen& again = open();
  EXPECT_FALSE(app->screens().programEnded());
  EXPECT_FALSE(again.dataFolderOnly());
  EXPECT_EQ(state().dataFolder, empty);
}

// The question about missing data files guards both other ways to a new folder: the pick
// registered on closing and the reset to the program folder.
TEST_F(DataFolderTest, AFolderWithoutDataFilesIsNeitherRegisteredOnClosingNorPutBackUnprepared) {
  // A pick registered by the closing question.
  InitialSettingsScreen& w = openPanel({{cl::adminRights, "1"}, {cl::dataFolderIsSeparate, "1"}});
  const std::string empty = emptyFolder();
  w.Dir2.setPath(empty);
  messages.expect("登録確認", "データ変更を登録しますか？", screen::vbYes);
  // Two questions in this order: Yes to registering the pick, then No to making the files, and the
  // No decides.
  messages.expect("登録確認", prepareQuestion(empty), screen::vbNo);
  w.Command34.click();
  EXPECT_EQ(entry(cl::dataFolderPath), dataFolder);
  EXPECT_EQ(w.Label18.caption, dataFolder);
  EXPECT_TRUE(platform::listFolder(empty, "*").empty());

  // The program folder put back while it holds no data files.
  w.Command39.click();
  const std::string reset =
      "※データフォルダー配置位置変更\r　Ma保全履歴基礎・リスト項目・設備台帳・保全履歴・Excel\r"
      "　出力フォルダーの現在の配置は\r " +
      dataFolder + "\r　です。\r" + programFolder + "\rSetup時の初期状態に戻します。\r　変更しますか？";
  // No has to come first. After a Yes the program folder holds data files, and the second question
  // would no longer come up.
  for (const int answer : {screen::vbNo, screen::vbYes}) {
    messages.expect("登録確認", reset, screen::vbYes);
    messages.expect("登録確認", prepareQuestion(programFolder), answer);
    w.Label65.click();
    const std::string& registered = answer == screen::vbYes ? programFolder : dataFolder;
    EXPECT_EQ(entry(cl::dataFolderPath), registered);
    EXPECT_EQ(state().dataFolder, registered);
    EXPECT_EQ(holdsDataFiles(programFolder), answer == screen::vbYes);
  }
}

// The folder picked is complete, so only the view-only entry can hold the question back. None is
// scripted, the panel closes, and the registered folder stays.
TEST_F(DataFolderTest, AViewOnlyPcIsNeverAskedToRegisterAFolder) {
  InitialSettingsScreen& w = openPanel({{cl::adminRights, "1"}, {cl::viewOnlyClient, "1"}});
  w.Dir2.setPath(otherFolder(true));
  w.Command34.click();
  EXPECT_EQ(entry(cl::dataFolderPath), dataFolder);
  EXPECT_FALSE(w.Picture7.visible);
}

}  // namespace
}  // namespace settings::testing
