// The load step of the analysis conditions screen: captions, the year list from the handed-over
// year, the saved start, the extra-item buttons, the help and elapsed-time switches, the grids and
// the options; "取り消し"; the help boxes; "解析開始" and "閉じる".
#include <gtest/gtest.h>

#include <string>

#include "analysis/analysis_texts.h"
#include "analysis_fixture.h"
#include "menu/output_info_window.h"
#include "platform/file_replace.h"
#include "platform/files.h"
#include "store/paths.h"
#include "support/file_times.h"

namespace analysis::testing {
namespace {

class Load : public AnalysisScreenTest {};

// A new program run finds the cache file current (written a tick after the history's last change,
// a line for each record) and takes the location names from it: no walk, and the shared file keeps
// its bytes and its time.
TEST_F(Load, ANewRunTakesTheNamesFromACurrentCacheFileAndLeavesItAsItWas) {
  addHistory({{hf::occurrenceDate, "2015/04/01"}, {hf::factoryName, "第一工場"}});
  addHistory({{hf::occurrenceDate, "2016/04/01"}, {hf::factoryName, "第二工場"}});
  writeShared({});
  // Ageing the history file keeps its last change apart from the cache written at opening, since
  // the two times are compared to decide whether the cache is still current.
  testsupport::ageFile(historyPath());
  start();
  open();
  const std::string cache = dataFolder + std::string(store::fileName::simpleHistoryCache);
  const std::string bytes = platform::readWholeFile(cache);
  const platform::FileStamp written = platform::fileStamp(cache);

  // A second start() stands for the new run, whose names cannot come from the first one's memory.
  // An unchanged stamp shows that the file was not written again, not even with the same bytes.
  start();
  AnalysisScreen& f = open();
  EXPECT_EQ(platform::fileStamp(cache), written);
  EXPECT_EQ(platform::readWholeFile(cache), bytes);
  EXPECT_EQ(f.sf6grid3.textMatrix(1, 0), "第一工場");
  EXPECT_EQ(f.sf6grid3.textMatrix(2, 0), "第二工場");
}

TEST_F(Load, AFirstRecordOf2015GivesTheYears2015To2025AndEmptyBoxesWithoutASavedStart) {
  addHistory({{hf::occurrenceDate, "2015/04/01"}});
  addHistory({{hf::occurrenceDate, "2024/11/20"}});
  writeShared({});
  start();
  AnalysisScreen& f = open("2015", "04");

  EXPECT_EQ(f.caption, "保全履歴解析 " + state().editionText);
  ASSERT_EQ(f.Combo1.listCount(), 11);
  EXPECT_EQ(f.Combo1.list(0), "2015");
  EXPECT_EQ(f.Combo1.list(10), "2025");  // today is 2026: no later year
  EXPECT_EQ(f.Combo1.text(), "");
  EXPECT_EQ(f.Combo2.text(), "");
  ASSERT_EQ(f.Combo2.listCount(), 12);
  EXPECT_EQ(f.Combo2.list(0), "01");
  EXPECT_EQ(f.Combo2.list(11), "12");
  ASSERT_EQ(f.Combo3.listCount(), 16);
  EXPECT_EQ(f.Combo3.list(0), "5");
  EXPECT_EQ(f.Combo3.text(), "20");
  EXPECT_EQ(f.Label10.caption, " 2");

  // Panels, grids and captions.
  EXPECT_FALSE(f.Picture9.visible);
  EXPECT_FALSE(f.Picture10.visible);
  EXPECT_FALSE(f.Picture6.visible);
  EXPECT_FALSE(f.Label6.visible);
  EXPECT_EQ(f.Picture9.left, 13080);
  EXPECT_EQ(f.Picture10.top, 3120);
  EXPECT_EQ(f.MSFlexGrid1.textMatrix(0, 0), "集計年度");
  EXPECT_EQ(f.MSFlexGrid1.textMatrix(1, 0), "集計月度");
  EXPECT_EQ(f.MSFlexGrid1.cellBackColorAt(1, 0), 0xFFFFC0u);
  EXPECT_EQ(f.sf6grid2.textMatrix(0, 0), "集計項目①");
  EXPECT_EQ(f.sf6grid2.cellBackColorAt(0, 0), 0xFFC0C0u);
  EXPECT_EQ(f.MSFlexGrid2.textMatrix(0, 0), "集計項目②");
  EXPECT_EQ(f.MSFlexGrid2.cellBackColorAt(0, 0), 0xFFCC99u);
  EXPECT_EQ(f.MSFlexGrid1.colWidth(0), 1700);
  EXPECT_EQ(f.sf6grid1.colWidth(1), 2000);
  EXPECT_EQ(f.sf6grid1.rowHeight(3), 400);
  EXPECT_EQ(f.sf6grid1.colAlignment(1), screen::flexAlignLeftCenter);
  // No level caption is passed to writeShared in this test, so these are the ones shown by
  // default. The same four head the rows of the level grid and the first four columns of the name
  // list, whose fifth column is for persons.
  const char* levels[] = {"工場名", "工程名", "装置名", "機器名"};
  for (int r = 0; r < 4; ++r) EXPECT_EQ(f.sf6grid1.textMatrix(r, 0), levels[r]) << r;
  for (int c = 0; c < 4; ++c) EXPECT_EQ(f.sf6grid3.textMatrix(0, c), levels[c]) << c;
  EXPECT_EQ(f.sf6grid3.textMatrix(0, 4), "担当");
  EXPECT_EQ(f.sf6grid3.colWidth(4), 1850);
  EXPECT_EQ(f.Command7.caption, "作業項目");
  EXPECT_EQ(f.Command6.caption, "重要度");
  EXPECT_EQ(f.Command26.caption, "作業件数");
  EXPECT_EQ(f.Command32.caption, "故障修理");
  EXPECT_EQ(f.Command23.caption, "停止時間分");
  EXPECT_EQ(f.Command2.caption, "作業工賃");
  EXPECT_EQ(f.Command4.caption, "全体集計");
  EXPECT_EQ(f.sf6grid1.focusRect, kFocusHeavy);
  EXPECT_EQ(f.sf6grid2.focusRect, kFocusHeavy);

  // Options from their defaults and the per-PC choice; the cache was rebuilt.
  EXPECT_EQ(f.Label23.backColor, kLit);
  EXPECT_EQ(f.Label24.backColor, kWhite);
  EXPECT_EQ(f.Label20.backColor, kLit);
  EXPECT_EQ(f.Label27.backColor, kLit);
  // hintShownFlag 0 belongs to the lit Label20 and timeValue 0 to the lit Label27; the boxes and
  // the conditions have to agree from the start.
  EXPECT_EQ(conditions().hintShownFlag, 0);
  EXPECT_EQ(conditions().timeValue, 0);
  EXPECT_TRUE(platform::fileExists(dataFolder + std::string(store::fileName::simpleHistoryCache)));
  EXPECT_EQ(app->screens().mousePointer(), screen::MousePointer::Default);
}

TEST_F(Load, TheYearListFollowsTheHandedOverYearOrThisYearWhenItIsNoNumber) {
  struct Case {
    const char* year;
    const char* first;
    const char* last;
  };
  // "20a5" shows that the whole text has to be a number: reading only its leading digits would
  // begin the list at 20. The texts that are no number fall back to the clock's 2026, so their
  // lists end at 2036.
  const Case cases[] = {
      {"1999", "1999", "2009"}, {"abcd", "2026", "2036"}, {"", "2026", "2036"}, {"20a5", "2026", "2036"}};
  addHistory({{hf::occurrenceDate, "1999/01/01"}});
  writeShared({});
  start();
  // One run serves all the cases, because open() unloads the screen first and so makes the load
  // step run again for each year.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    AnalysisScreen& f = open(c.year, "01");
    ASSERT_EQ(f.Combo1.listCount(), 11);
    EXPECT_EQ(f.Combo1.list(0), c.first);
    EXPECT_EQ(f.Combo1.list(10), c.last);
  }
}

TEST_F(Load, TheExtraItemButtonsShowOnlyWithExtraListsOnAndUserRegistrationOff) {
  struct Case {
    const char* extraLists;
    const char* userSpecial;
    bool shown;
  };
  // Only the pair "1" and "0" is expected to show the buttons. A "2" for the extra lists does not
  // count as on, and user registration "1" hides the buttons even with the lists on.
  const Case cases[] = {
      {"1", "0", true}, {"1", "1", false}, {"0", "0", false}, {"", "", false}, {"2", "0", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.extraLists) + "/" + c.userSpecial);
    writeShared({{sh::extraHistoryListsEnabled, c.extraLists},
                 {sh::userSpecialRegistration, c.userSpecial},
                 {sh::extraWorkItem1Caption, "追加項目1"},
                 {sh::extraWorkItem2Caption, "追加項目2"}});
    start();
    AnalysisScreen& f = open();
    EXPECT_EQ(f.Command5.visible, c.shown);
    EXPECT_EQ(f.Command36.visible, c.shown);
    // The captions are filled in even while the buttons are hidden, so they are checked for every
    // case.
    EXPECT_EQ(f.Command5.caption, "追加項目1");
    EXPECT_EQ(f.Command36.caption, "追加項目2");
    if (c.shown) {
      // Command36 has to be clicked before Command5: the cell is still blank then, so a caption
      // put there by mistake would be seen.
      f.Command36.click();  // no key of its own
      EXPECT_EQ(f.sf6grid2.textMatrix(0, 1), "");
      f.Command5.click();
      EXPECT_EQ(f.sf6grid2.textMatrix(0, 1), "追加項目1");
      EXPECT_EQ(conditions().panelMode, 13);
    }
  }
}

TEST_F(Load, AStoredAnalysisButtonsHiddenStillShowsBothButtonsAndTheNextSaveStoresZero) {
  writeShared({});
  start({{cl::analysisButtonsHidden, "1"}});
  AnalysisScreen& f = open();
  EXPECT_TRUE(f.Command19.visible);
  EXPECT_TRUE(f.Command2.visible);
  // The load turns the stored "1" into "0" in memory, and the file keeps "1" until something saves
  // the settings; here the click on Label24 does.
  EXPECT_EQ(state().clientSettings[cl::analysisButtonsHidden], "0");
  // clientEntry reads the settings file into a ProgramState of its own, so it shows what was saved
  // and not what the running program holds.
  EXPECT_EQ(clientEntry(cl::analysisButtonsHidden), "1");  // in memory only at load
  f.Label24.click();
  EXPECT_EQ(clientEntry(cl::analysisButtonsHidden), "0");
}

TEST_F(Load, HelpButtonsAndTheElapsedTimeFollowTheirPerPcSwitches) {
  writeShared({});
  start({{cl::helpButtonsHidden, "1"}, {cl::elapsedTimeDisplay, "1"}});
  AnalysisScreen& hidden = open();
  EXPECT_FALSE(hidden.Command24.visible);
  EXPECT_FALSE(hidden.Command27.visible);
  EXPECT_TRUE(hidden.Label6.visible);
  EXPECT_EQ(hidden.Label6.caption, " 0s");

  // The second run is given no helpButtonsHidden entry, so the help buttons are back. "2" leaves
  // the elapsed time hidden, so this switch is not on for every non-zero value.
  start({{cl::elapsedTimeDisplay, "2"}});
  AnalysisScreen& shown = open();
  EXPECT_TRUE(shown.Command24.visible);
  EXPECT_TRUE(shown.Command27.visible);
  EXPECT_FALSE(shown.Label6.visible);
}

TEST_F(Load, TheUnfinishedChoiceComesFromThePerPcEntry) {
  // "3" excludes unfinished work just as "1" does, unlike the elapsed-time switch, while "0", an
  // empty entry and a text that is no number leave it included.
  const std::pair<const char*, bool> cases[] = {
      {"1", true}, {"3", true}, {"0", false}, {"", false}, {"x", false}};
  writeShared({});
  for (const auto& [stored, excluded] : cases) {
    SCOPED_TRACE(stored);
    start({{cl::analysisExcludeUnfinished, stored}});
    AnalysisScreen& f = open();
    EXPECT_EQ(f.Label24.backColor, excluded ? kLit : kWhite);
    EXPECT_EQ(f.Label23.backColor, excluded ? kWhite : kLit);
  }
}

TEST_F(Load, ResetEmptiesTheChoicesButKeepsCaptionsRecordedKeysAndPeriod) {
  addPlaces({{"第一工場", "プレス", "", "", "田中"}});
  writeShared({});
  start();
  AnalysisScreen& f = open();
  f.Command7.click();
  f.Command21.click();
  f.sf6grid1.click(0, 1);
  f.sf6grid3.click(1, 0);
  f.MSFlexGrid1.click(1, 1);
  f.Combo1.userEdit("2024");
  f.Combo2.userEdit("11");
  f.Command28.click();
  // Command4 shows with the list opened on the top level, so that cell is clicked once more. Whole
  // aggregation then sets columnIndex to 2, and the ASSERT makes sure of it, because a 0 after the
  // reset would otherwise prove nothing.
  f.sf6grid1.click(0, 1);
  f.Command4.click();
  ASSERT_EQ(conditions().columnIndex, 2);

  f.Command31.click();
  const char* levels[] = {"工場名", "工程名", "装置名", "機器名"};
  for (int r = 0; r < 4; ++r) {
    EXPECT_EQ(f.sf6grid1.textMatrix(r, 0), levels[r]);
    EXPECT_EQ(f.sf6grid1.textMatrix(r, 1), "");
    EXPECT_EQ(f.sf6grid1.cellBackColorAt(r, 1), kWhite);
  }
  EXPECT_EQ(f.sf6grid2.textMatrix(0, 1), "");
  EXPECT_EQ(f.MSFlexGrid2.textMatrix(0, 1), "");
  EXPECT_EQ(f.MSFlexGrid1.row(), 0);
  EXPECT_EQ(f.sf6grid1.row(), 0);
  EXPECT_EQ(f.MSFlexGrid2.focusRect, kFocusHeavy);
  EXPECT_EQ(f.sf6grid1.focusRect, kFocusNone);
  EXPECT_EQ(conditions().analysisItemKey2, 0);
  EXPECT_EQ(conditions().columnIndex, 0);
  // What the reset leaves.
  EXPECT_EQ(conditions().panelMode, 1);
  // The recorded keys stay, 1 from Command7 and 51 from Command21, while analysisItemKey2 at 0
  // shows that item ② is no longer chosen.
  EXPECT_EQ(conditions().specLabelBase, 51);
  EXPECT_EQ(conditions().monthKeys[1], "2024/11");
  EXPECT_EQ(f.MSFlexGrid1.textMatrix(0, 1), "2024");
  // Command21 has scope 1 and the reset does not go back to the default scope, so Label21 stays
  // lit.
  EXPECT_EQ(f.Label21.backColor, kLit);
  EXPECT_EQ(listColumn(0), std::vector<std::string>{"第一工場"});
}

TEST_F(Load, TheHelpBoxesInsertTheLevelCaptionsOfTheSharedSettings) {
  writeShared({{sh::locationLevel1Caption, "工場"},
               {sh::locationLevel2Caption, "ライン"},
               {sh::locationLevel3Caption, "設備"},
               {sh::locationLevel4Caption, "機器"}});
  start();
  AnalysisScreen& f = open();
  f.sf6grid1.click(0, 1);  // the location panel holds its own help
  messages.expect("登録確認",
                  "履歴解析集計\r※設備情報は登録されている全保全履歴を検索\r"
                  "　名称を抽出表示しています。(※項目リスト名称ではありません。）\r"
                  "　設置場所選択は 工場 ライン 設備 機器を\r"
                  "　上から順次AND条件で設定（例 ２枠設定あとの空白はOK）　隙間はNG");
  f.Command27.click();

  messages.expect("登録確認", text::analysisHelp1("工場 ライン 設備 機器"));
  messages.expect("登録確認", text::analysisHelp2("工場 ライン 設備 機器"));
  messages.expect("登録確認", text::analysisHelp3("工場"));
  f.Command24.click();
  // The four messages are one from Command27 and three from Command24, so the help boxes have the
  // indexes 1 to 3. The literal lines looked for below show where the captions end up, which the
  // comparison with the text functions alone would not.
  ASSERT_EQ(messages.shown().size(), 4u);
  EXPECT_NE(
      messages.shown()[1].text.find("\rStep 2 設置場所 工場 ライン 設備 機器を上位から集計設置場所位置\r"),
      std::string::npos);
  EXPECT_NE(messages.shown()[2].text.find("\r　※個別集計とは 工場 ライン 設備 機器 選択された場所\r"),
            std::string::npos);
  EXPECT_NE(messages.shown()[3].text.find("\r1）全体集計とは上位工場  から順次設定していき\r"),
            std::string::npos);
}

// The output information opened so closes by its title bar and by Escape as by its "閉じる",
// though its picture is the one whose detail has a "戻る" of its own, hidden here.
TEST_F(Load, AnalysisStartOpensTheOutputInformationForTheAnalysisResults) {
  writeShared({});
  start();
  AnalysisScreen& f = open();
  for (const bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "Escape" : "the title bar's close");
    messages.expect("保全履歴管理確認", std::string(text::startExplanation));
    f.Command30.click();
    EXPECT_EQ(state().callerMode, 105);
    ASSERT_TRUE(app->screens().isLoaded("Form20"));
    auto& info = app->screens().window<menu::OutputInfoWindow>("Form20");
    EXPECT_TRUE(info.Picture5.visible);
    EXPECT_TRUE(app->screens().isLoaded("Form6"));  // the conditions stay for another run
    screen::Control* pressed = escape ? info.escapeTarget() : info.titleBarClose();
    // The ASSERT stops the test before the click if the target is null or another button, such as
    // the hidden "戻る" of the picture's detail.
    ASSERT_EQ(pressed, &info.Command1);
    pressed->click();
    EXPECT_FALSE(app->screens().isLoaded("Form20"));
    EXPECT_TRUE(app->screens().isLoaded("Form6"));
  }
}

TEST_F(Load, CloseShowsTheHistoryScreenAndUnloadsTheAnalysis) {
  addHistory({{hf::subject, "ポンプ点検"}, {hf::occurrenceDate, "2015/04/01"}});
  writeShared({});
  start();
  AnalysisScreen& f = open();
  // Label28 moves an option away from its default; without this click the check after reopening
  // would pass even if the option were kept.
  f.Label28.click();
  f.Command50.click();
  EXPECT_FALSE(app->screens().isLoaded("Form6"));
  ASSERT_TRUE(app->screens().isLoaded("form5"));
  EXPECT_EQ(state().historyEntry[hf::subject], "ポンプ点検");  // its usual opening: the last record
  EXPECT_EQ(app->screens().mousePointer(), screen::MousePointer::Default);

  // Opened again, the options start from their defaults.
  AnalysisScreen& again = open();
  EXPECT_EQ(again.Label27.backColor, kLit);
  EXPECT_EQ(conditions().timeValue, 0);

  // Closed by its title bar, it goes back the same way instead of leaving no window.
  ASSERT_FALSE(app->screens().isLoaded("form5"));
  // open() had unloaded form5, so its return can only come from unloading Form6 itself, not from
  // the handler of Command50.
  app->screens().dispatch([&] { app->screens().unload("Form6"); });
  EXPECT_FALSE(app->screens().isLoaded("Form6"));
  EXPECT_TRUE(app->screens().isLoaded("form5"));
}

}  // namespace
}  // namespace analysis::testing
