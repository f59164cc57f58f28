// The frame of the initial-settings screen: the data-folder check of its load step, what the
// settings show and hide, the help boxes, the item-list workbook notice and the close.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "settings_fixture.h"

namespace settings::testing {
namespace {

// Drives the initial-settings screen through the fixture's program and checks what the window
// shows, what the running state holds and what ends up on disk. A test lays out settings and files
// with prepare or start, opens the screen, then clicks and types. A message box is announced with
// messages.expect, along with its answer where one is needed, before the action that raises it, so
// the order of expect and click matters. Some tests open the screen a second time, to see that
// what was registered also holds for the next opening.
class FrameTest : public SettingsTest {};

// The box asked when a folder without data files is about to be registered. Yes makes empty files
// there and registers it, No leaves it alone. The wording is compared whole, with "\r" between the
// lines, so a changed word on the screen has to be changed here too.
std::string prepareQuestion(const std::string& folder) {
  return "※このフォルダーにはデータファイルがありません。\r" + folder +
         "\r　空のデータファイル（リスト項目・設備台帳・保全履歴）を作成して登録しますか？\r"
         "　※今のデータを移すときは「いいえ」を選び、【新フォルダーファイル転送】釦で\r"
         "　　転送してください。「いいえ」では登録しません。";
}

// The box shown at opening when data files are missing. It has no answer to choose: the screen
// opens anyway, limited to choosing and registering a folder. The folder is part of the text, so
// the tests also check which folder was looked at.
std::string dataFilesMissing(const std::string& folder) {
  return "※データフォルダーのデータファイルが足りません。\r" + folder +
         "\r　初期設定画面ではデータフォルダーの選択・登録だけができます。\r"
         "　データのあるフォルダーを選ぶか、選んだフォルダーにデータファイルを作成して登録し、\r"
         "　終了後に初期設定画面を開き直してください。";
}

// Tries both sides of the limit: 19 files still give the restricted screen, 20 give the full one.
// The extremes 1 and 28 show that nothing else changes further away from it.
TEST_F(FrameTest, ADataFolderOfNineteenFilesOrFewerOpensForTheDataFolderAlone) {
  struct Case {
    int files;  // ".dat" files, the shared settings file among them
    bool complete;
    // Not the same number as files: 20 files on disk are expected to be counted as 21, while 28
    // are counted as 28. The zeros of the incomplete cases are placeholders, because the count is
    // compared for complete folders alone.
    int counted;  // by the load's count
  };
  for (const Case c : {Case{1, false, 0}, Case{19, false, 0}, Case{20, true, 21}, Case{28, true, 28}}) {
    SCOPED_TRACE(c.files);
    // The folder is emptied on every round, so that files of the round before cannot push the
    // number over the limit.
    for (const std::string& name : platform::listFolder(dataFolder, "*"))
      platform::deleteFile(dataFolder + name);
    writeShared({});
    // One less than the case says, because writeShared has already put the shared settings file
    // there. For the case of 1 nothing is added, and for 20 it is 19 more.
    addDataFiles(dataFolder, c.files - 1);
    start({{cl::adminRights, "1"}});
    // Expected before the window is shown, since the box comes up during the load. A complete
    // folder announces no box.
    if (!c.complete) messages.expect("データ確認", dataFilesMissing(dataFolder));
    EXPECT_TRUE(app->screens().dispatch([&] { app->screens().show(store::window::initialSettings); }));
    // Missing files must not end the program, otherwise the user could never reach the controls
    // that choose another folder.
    EXPECT_FALSE(app->screens().programEnded());
    if (c.complete) {
      EXPECT_EQ(state().datFileCount, c.counted);
    }
    // The window is fetched by its number and cast to the concrete screen to reach its controls.
    // The ASSERT below leaves the test on null, before the first use of the pointer.
    auto* w =
        dynamic_cast<InitialSettingsScreen*>(app->screens().loadedWindow(store::window::initialSettings));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->visible);
    EXPECT_EQ(w->caption, "初期設定＆保全項目登録 " + state().editionText);
    EXPECT_EQ(state().menuLeftOnce, 1);
    EXPECT_EQ(w->dataFolderOnly(), !c.complete);
    // Without its data files the panel with the data folder is open, and only what can choose it.
    EXPECT_EQ(w->Picture7.visible, !c.complete);
    // These lead to lists, switches and values that need the data files, so their enabled state
    // has to follow c.complete in both directions.
    for (const screen::Control* off : std::initializer_list<const screen::Control*>{
             &w->Command8, &w->Command31, &w->Command52, &w->Command4, &w->Command12, &w->Label35,
             &w->Label85, &w->Combo7})
      EXPECT_EQ(off->enabled, c.complete) << off->name();
    // Needed to choose, register or leave, so they stay enabled in the complete and the incomplete
    // cases alike.
    for (const screen::Control* on : std::initializer_list<const screen::Control*>{
             &w->Label18, &w->Dir2, &w->Drive2, &w->Label65, &w->Command34, &w->Command35, &w->Command5,
             &w->Command39})
      EXPECT_TRUE(on->enabled) << on->name();
  }
}

// Runs in two halves: first clicks that must leave the folder untouched, then the way out through
// another folder that does hold its files.
TEST_F(FrameTest, AFolderWithoutItsDataFilesGetsNothingWrittenAndAnotherFolderCanBeRegistered) {
  // As a registered empty folder is left: the shared file alone.
  prepare();
  for (const std::string& name : platform::listFolder(dataFolder, "*"))
    if (name != store::fileName::sharedSettings) platform::deleteFile(dataFolder + name);
  // The contents are kept, not just the names, so a rewritten shared settings file would be
  // noticed as well as a new file.
  const auto before = folderBytes(dataFolder);
  start({{cl::adminRights, "1"}});
  messages.expect("データ確認", dataFilesMissing(dataFolder));
  InitialSettingsScreen& w = open();
  ASSERT_TRUE(w.dataFolderOnly());
  w.Command31.click();  // a list button: disabled
  EXPECT_FALSE(w.Picture6.visible);
  w.Label35.click();  // a switch: disabled
  // Answered with No, so the click on Command35 must neither create files nor raise the registered
  // notice; noticeNumber stays 0.
  messages.expect("登録確認", prepareQuestion(dataFolder), screen::vbNo);
  w.Command35.click();  // "登　録" offers to prepare the folder shown; No registers nothing
  EXPECT_EQ(w.noticeNumber(), 0u);
  w.Command34.click();
  EXPECT_TRUE(w.Picture8.visible);
  w.Command39.click();
  EXPECT_TRUE(w.Picture7.visible);
  // Covers everything since the opening: the disabled clicks, the refused registration, and
  // closing and reopening the panel.
  EXPECT_EQ(folderBytes(dataFolder), before);

  // A folder that holds its data files is registered as ever; the next opening is a full one.
  const std::string other = root.path() + "other/";
  platform::makeFolder(other);
  // Written only after the byte comparison above, which it would otherwise upset. The copy loop
  // then carries this list into the other folder, where its word proves at the end that the new
  // folder is the one being read.
  writeList(2, {{"", "本社工場"}});
  for (const std::string& name : platform::listFolder(dataFolder, "*")) {
    platform::copyFile(dataFolder + name, other + name);
  }
  addDataFiles(other);
  w.Label18.click();
  w.Text4.userEdit(other);
  // Key 13 is Enter. Editing the text alone is not enough; Enter takes the path over into
  // state().dataFolder.
  w.Text4.typeKey(13);
  EXPECT_EQ(state().dataFolder, other);
  // The new folder is in use by now but not yet registered, so leaving asks, and Yes stores it for
  // the next opening.
  messages.expect("登録確認", "データ変更を登録しますか？", screen::vbYes);
  w.Command5.click();
  EXPECT_FALSE(app->screens().programEnded());
  // No missing-files box is announced for this opening, because the registered folder now has its
  // files.
  InitialSettingsScreen& again = open();
  EXPECT_FALSE(again.dataFolderOnly());
  again.Command8.click();
  EXPECT_EQ(gridWords(again).front(), "本社工場");
}

// "登　録" without the data files registers the folder the panel shows: another folder picked in
// the lists, or the folder in use once its data files are made; it never says it registered
// what it did not.
TEST_F(FrameTest, TheRegisterButtonOfAFolderWithoutItsDataFilesRegistersTheFolderShown) {
  // Brings the program to the restricted screen from a fresh start. It returns a pointer so that w
  // can be set to the new window when the second half calls it again; a reference could not be
  // rebound.
  const auto startWithout = [&] {
    prepare();
    for (const std::string& name : platform::listFolder(dataFolder, "*"))
      if (name != store::fileName::sharedSettings) platform::deleteFile(dataFolder + name);
    start({{cl::adminRights, "1"}});
    messages.expect("データ確認", dataFilesMissing(dataFolder));
    return &open();
  };
  // Another folder picked in the lists.
  InitialSettingsScreen* w = startWithout();
  const std::string other = root.path() + "other/";
  platform::makeFolder(other);
  addDataFiles(other);
  // Picks the folder in the directory list without typing or Enter, so it is the register button
  // that has to take over the folder shown.
  w->Dir2.setPath(other);
  // No question is announced here: the chosen folder already has its data files and nothing needs
  // to be made.
  w->Command35.click();
  EXPECT_EQ(w->notice(), store::notice::registered);
  EXPECT_EQ(state().clientSettings[cl::dataFolderPath], other);
  EXPECT_EQ(state().dataFolder, other);
  // Read from the file itself, as the state in memory could be right without anything having been
  // saved. The bytes are CP932 and are decoded first, so that they can be compared with the path.
  const std::string stored = platform::fromCp932(
      platform::readWholeFile(programFolder + std::string(store::fileName::clientSettings)));
  // The quotes belong to the search: they make the whole entry match, not just the beginning of a
  // longer path.
  EXPECT_NE(stored.find("\"" + other + "\""), std::string::npos) << "stored in this PC's settings";

  // The folder in use: made ready on Yes, and registered; its file list shows the files made.
  w = startWithout();
  // Asks the file list anew on each call, so the same helper serves before and after the files are
  // made.
  const auto listed = [&](const char* name) {
    const std::vector<std::string> names = w->List1.fileNames();
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  // The first half registered another folder. The fresh start must have put the panel back on
  // dataFolder, or the checks below would look at the wrong list.
  ASSERT_EQ(w->List1.path(), dataFolder);
  // Shown to be absent first, so that finding it after the click proves the list was refreshed.
  EXPECT_FALSE(listed("Ma保全履歴.dat"));
  messages.expect("登録確認", prepareQuestion(dataFolder), screen::vbYes);
  w->Command35.click();
  EXPECT_TRUE(holdsDataFiles(dataFolder));
  for (const char* name : {"Ma保全履歴.dat", "Ma設備台帳.dat", "Mas016.dat"})
    EXPECT_TRUE(listed(name)) << name;
  EXPECT_EQ(w->notice(), store::notice::registered);
  EXPECT_EQ(state().clientSettings[cl::dataFolderPath], dataFolder);
}

// Reaches the same preparation by typing the path of the folder already in use, where the test
// above goes through the register button.
TEST_F(FrameTest, TheFolderInUseCanBePreparedFromTheDataFolderControls) {
  prepare();
  for (const std::string& name : platform::listFolder(dataFolder, "*"))
    if (name != store::fileName::sharedSettings) platform::deleteFile(dataFolder + name);
  start({{cl::adminRights, "1"}});
  messages.expect("データ確認", dataFilesMissing(dataFolder));
  InitialSettingsScreen& w = open();
  w.Label18.click();
  w.Text4.userEdit(dataFolder);
  // Two boxes are announced for the one Enter below, in the order they appear: first the offer to
  // make the files, then the remark that the place is unchanged.
  messages.expect("登録確認",
                  "※このフォルダーにはデータファイルがありません。\r" + dataFolder +
                      "\r　空のデータファイル（リスト項目・設備台帳・保全履歴）を作成して登録しますか？\r"
                      "　※今のデータを移すときは「いいえ」を選び、【新フォルダーファイル転送】釦で\r"
                      "　　転送してください。「いいえ」では登録しません。",
                  screen::vbYes);
  // The path stands there twice because the folder in use and the folder typed are the same.
  messages.expect("登録確認", " ※フォルダー位置が同じです。　\r" + dataFolder + "\r" + dataFolder +
                                  "\r　確認してください。");
  w.Text4.typeKey(13);
  EXPECT_TRUE(holdsDataFiles(dataFolder));
  messages.expect("登録確認", "データ変更を登録しますか？", screen::vbYes);
  w.Command5.click();
  // Opening in full, without the missing-files box, shows that the files made on Yes are enough to
  // pass the check.
  EXPECT_FALSE(open().dataFolderOnly());
  EXPECT_FALSE(app->screens().programEnded());
}

// Goes through the menu's own button instead of the fixture's open, so the change of windows is
// tested too: the menu must be unloaded once the settings are up.
TEST_F(FrameTest, OpensFromTheMenuOnTheDataFolderOfAFirstStart) {
  // A new installation: the data folder is the program folder, where the menu creates the files.
  start({{cl::firstStartDone, ""}, {cl::dataFolderPath, ""}, {cl::adminRights, "1"}});
  auto* menu = app->screens().loadedWindow(store::window::mainMenu);
  ASSERT_NE(menu, nullptr);
  dynamic_cast<screen::CommandButton*>(menu->findControl("Command2"))->click();
  auto* w = dynamic_cast<InitialSettingsScreen*>(app->screens().loadedWindow(store::window::initialSettings));
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(app->screens().isLoaded(store::window::mainMenu));
  // Every panel is closed; the start page shows the list buttons with their default captions.
  for (screen::PictureBox* p : {&w->Picture6, &w->Picture7, &w->Picture9, &w->Picture19, &w->Picture15})
    EXPECT_FALSE(p->visible) << p->name();
  EXPECT_EQ(w->Command8.caption, state().sharedSettings[sh::locationLevel1Caption]);
  EXPECT_EQ(w->Command31.caption, "作業項目");
  EXPECT_EQ(w->Label18.caption, state().dataFolder);
  // 1976 to 2026 with both ends included: 2026 - 1976 + 1 = 51 entries, so the last index is 50.
  EXPECT_EQ(w->Combo9.listCount(), 51);
  EXPECT_EQ(w->Combo9.list(0), "1976");
  EXPECT_EQ(w->Combo9.list(50), "2026");
  EXPECT_EQ(w->Combo7.listCount(), 10);
  EXPECT_EQ(w->Combo8.list(11), "120");
  EXPECT_EQ(w->Combo10.listCount(), 91);
  // Row numbers are padded on the left to three characters, hence two spaces before the 8.
  EXPECT_EQ(w->MS2Grid5.textMatrix(8, 0), "  8");
  EXPECT_EQ(w->sf1Grid.textMatrix(0, 2), "    項   目 ");

  // The work-item list of a first start is registered as its file was written.
  w->Command31.click();
  // The empty string at the end is the blank row below the last word, where a new entry can be
  // typed.
  EXPECT_EQ(gridWords(*w), (std::vector<std::string>{"故障修理", "ちょこ停", ""}));
  // Nothing was edited, so no question is announced and the menu comes back at once.
  w->Command5.click();
  EXPECT_NE(app->screens().loadedWindow(store::window::mainMenu), nullptr);
  EXPECT_FALSE(app->screens().isLoaded(store::window::initialSettings));
}

// Each case names only the controls its setting is meant to affect. The text in what goes into the
// trace and tells which case failed.
TEST_F(FrameTest, TheSettingsShowAndHideTheButtonsOfTheStartPage) {
  struct Case {
    const char* what;
    // Client settings come first in a case, but prepare takes the shared ones first. Both maps
    // have the same type, so the compiler would not notice if they were swapped.
    std::map<int, std::string> client, shared;
    std::map<std::string, bool> visible;
  };
  const Case cases[] = {
      {"administrator",
       {{cl::adminRights, "1"}},
       {},
       {{"Command12", true}, {"Command39", true}, {"Command33", true}}},
      {"no administrator",
       {{cl::adminRights, "0"}},
       {},
       {{"Command12", false}, {"Command39", false}, {"Command5", true}, {"Command52", true}}},
      {"help hidden",
       {{cl::helpButtonsHidden, "1"}},
       {},
       {{"Command40", false},
        {"Command41", false},
        {"Command43", false},
        {"Command46", false},
        {"Command56", false},
        {"Command60", false},
        {"Command59", true}}},
      {"help shown", {{cl::helpButtonsHidden, "0"}}, {}, {{"Command41", true}, {"Command59", true}}},
      {"mail on", {}, {{sh::mailFunction, "1"}}, {{"Command4", true}}},
      {"mail off", {}, {{sh::mailFunction, "0"}}, {{"Command4", false}}},
      {"extra lists", {}, {{sh::extraHistoryListsEnabled, "1"}}, {{"Command55", true}, {"Command58", true}}},
      {"no extra lists",
       {},
       {{sh::extraHistoryListsEnabled, " 0"}},
       {{"Command55", false}, {"Command58", false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Prepares anew for every case, so that a setting of one case does not reach the next.
    prepare(c.shared, c.client);
    InitialSettingsScreen& w = open();
    for (const auto& [name, shown] : c.visible) EXPECT_EQ(w.findControl(name)->visible, shown) << name;
    // These three stay hidden at opening whatever the case sets.
    EXPECT_FALSE(w.Combo12.visible);
    EXPECT_FALSE(w.Command57.visible);
    EXPECT_FALSE(w.Command51.visible);
  }
}

// Opens the screen twice with opposite settings and compares layout and colours. In a pair of
// boxes 0x8080FF marks the chosen one and white the other.
TEST_F(FrameTest, TheEndButtonFillsBothPlacesWithoutTheMailButtonAndTheBoxesShowTheSwitches) {
  prepare({{sh::mailFunction, "0"},
           {sh::extraHistoryListsEnabled, "1"},
           {sh::extraWorkItem1Caption, "追加1"},
           {sh::extraWorkItem2Caption, "追加2"},
           {sh::entryScreenInitialMode, "1"},
           {sh::excelExtensionMode, " 1 "},
           {sh::userSpecialRegistration, "1"}});
  InitialSettingsScreen& w = open();
  // With the mail button hidden the end button starts higher, at 720 instead of 1320, and is 1060
  // tall instead of 495.
  EXPECT_EQ(w.Command5.top, 720);
  EXPECT_EQ(w.Command5.height, 1060);
  EXPECT_EQ(w.Command55.caption, "追加1");
  EXPECT_EQ(w.Command58.caption, "追加2");
  // Two rows more than the 12 of the second opening, where the two extra lists are not switched
  // on.
  EXPECT_EQ(w.MS2Grid3.rows(), 14);
  EXPECT_EQ(w.Label27.backColor, 0x8080FFu);
  EXPECT_EQ(w.Label28.backColor, 0xFFFFFFu);
  // The entry is " 1 " with spaces around it and must still count as 1.
  EXPECT_EQ(w.Label84.backColor, 0x8080FFu);
  EXPECT_EQ(w.Label83.backColor, 0xFFFFFFu);
  EXPECT_EQ(w.Label86.backColor, 0xFFC0C0u);

  prepare({{sh::mailFunction, "1"}, {sh::entryScreenInitialMode, "2"}, {sh::excelExtensionMode, ""}});
  InitialSettingsScreen& again = open();
  EXPECT_EQ(again.Command5.top, 1320);
  EXPECT_EQ(again.Command5.height, 495);
  EXPECT_EQ(again.MS2Grid3.rows(), 12);
  // Entry mode "2" paints Label28: whatever is not 1 falls to the second box, not to neither.
  EXPECT_EQ(again.Label28.backColor, 0x8080FFu);
  EXPECT_EQ(again.Label83.backColor, 0x8080FFu);
  EXPECT_EQ(again.Label86.backColor, 0xFFFFFFu);
}

// The texts are written out in full, so a change in the help is noticed here. One click on a help
// button raises two boxes, which are announced in the order they appear.
TEST_F(FrameTest, HelpBoxesAndTheItemWorkbookNotice) {
  prepare();
  InitialSettingsScreen& w = open();
  messages.expect("登録確認",
                  "ORVAを使用開始する時の初期設定画面で　\r"
                  "　①設備台帳部の設備場所情報：故障・作業解析する\r"
                  "　場合どの設備の件数が多いのか等の解析項目として用\r"
                  "　いる為わかり易い場所を設定します。\r"
                  "　②設備台帳設備仕様を登録しますが。。。履歴分析時、\r"
                  "　どのような機器の故障が多いのかなどの基礎資料\r"
                  "　また類似故障の横展開等の調査に用います。\r"
                  "　③保全履歴作業項目情報:保全作業解析の為の\r"
                  "　情報を登録します、工場で長年故障削減・作業削減・効率化などで培ってき\r"
                  "　た項目が既に登録されています。　\r"
                  "　④初期設定：データディスクの位置、カレンダー開始年月\r"
                  "　MTBF開始年月を設定します。\r"
                  "　⑤各項目数変更：設備台帳,仕様、作業項目の登録数量を設定します。");
  messages.expect("登録確認",
                  "ORVAを使用開始する時の初期設定画面です。　\r"
                  "　①作業項目項目：故障修理・ちょこ停以外の項目は点検カレンダー\r"
                  "　に反映できます。\r"
                  "　②設備設置位置情報　工場名,工程名,装置名,機器名\r"
                  "　機器仕様情報,機器大分類,機器中分類、機器小分類\r"
                  "　保全履歴作業項目情報　原因（ハード）,原因（ソフト）,使用予備品他\r"
                  "　薄ピンク部分の名称は変更できます。\r"
                  "　ソフト内のすべての名称が変更されます。\r"
                  "　工場の名称にあった名前を登録してください。");
  w.Command59.click();

  messages.expect(
      "登録確認",
      "ORVA初期設定画面　\r①設備台帳の設備場所情報：故障・作業解析する場合,どの設備\r"
      "　の件数が多いのか等の解析項目として用いる為わかり易い場所・\r　項目を設定します。\r"
      "②設備台帳に設備仕様を登録しますが。。履歴分析時,\r"
      "　どのような機器の故障が多いのかなどの基礎資料\r　また類似故障の横展開等の調査に用います。\r"
      "③保全履歴作業項目情報:保全作業解析の為の情報を登録します。\r"
      "　エンジニアリングで長年故障削減・作業削減・効率化などで\r"
      "　培ってきた項目が既に登録されています。　\r④各項目数変更：設備台帳の仕様,保全履歴項目等\r"
      "　それぞれの個別に登録数量を設定します。  ");
  messages.expect(
      "登録確認",
      "ORVA初期設定画面　\r①作業項目：故障修理・ちょこ停項目は点検カレンダー\r"
      "　の内容登録時に基礎名称として用いる為変更できませんが\r　文字位置はどこにあっても構いません。\r"
      "②工場名,工程名,装置名,機器名のコマンド名称は\r"
      "　項目数変更の個所で変更できます。。例　工程名→ライン名等\r"
      "　工場の名称にあった名前を登録してください。\r※ORVAの解析は文字確認集約で途中文字変更も可能です。\r"
      "　項目リストは設備台帳・保全履歴入力時だけ使用します。\r"
      "　文字リストからの選択の方が入力操作が楽に行う為のリストです。\r"
      "　任意に文字入力が可能ですが多すぎると解析結果が散逸します。\r　※解析は、保全履歴の設定項目の文字を抽"
      "出し\r"
      "　その文字に対して件数・金額・時間を集約します。");
  w.Command41.click();

  // Taken right before the click, so that only files added by Command33 could make a difference.
  const std::size_t before = platform::listFolder(dataFolder, "*").size();
  messages.expect("確認", "　項目リストのExcel出力はありません。　");
  w.Command33.click();
  EXPECT_EQ(platform::listFolder(dataFolder, "*").size(), before);  // no workbook
}

// The same edit is left once with No and once with Yes. Both ways close the window; only the file
// tells them apart.
TEST_F(FrameTest, LeavingWithAnEditedListAsksAndRegistersOnYesOnly) {
  for (const int answer : {screen::vbNo, screen::vbYes}) {
    SCOPED_TRACE(answer);
    prepare();
    writeList(20, {{"", "異音"}});
    InitialSettingsScreen& w = open();
    w.Command22.click();
    // Row 2 is the blank row below the one word in the list, so this adds an entry and does not
    // replace 異音.
    typeInto(w, 2, 2, "振動");
    messages.expect("登録確認", "データ変更を登録しますか？", answer);
    w.Command5.click();
    EXPECT_FALSE(app->screens().isLoaded(store::window::initialSettings));
    // The file holds one line per row, with the word in quotes after the comma, and ends with a
    // line for the blank row. Yes gives three lines: 異音, 振動 and the empty one. No leaves the two
    // lines that were written before.
    EXPECT_EQ(listFileText(20),
              answer == screen::vbYes ? ",\"異音\"\r\n,\"振動\"\r\n,\"\"\r\n" : ",\"異音\"\r\n,\"\"\r\n");
  }
  // Nothing edited: no question.
  InitialSettingsScreen& w = open();
  w.Command22.click();
  w.Command5.click();
  EXPECT_FALSE(app->screens().isLoaded(store::window::initialSettings));
}

}  // namespace
}  // namespace settings::testing
