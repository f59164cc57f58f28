// The frame of the import screen: its load step, the panel switches of the main strip, the bars'
// "閉じる", the help boxes, the imports that are not built and "終　了".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import_fixture.h"

namespace import::testing {
namespace {

using ImportFrameTest = ImportTest;

// Nothing is registered here, so both folder labels show the data folder. Label3 keeps its resting
// lavender, as kPathSet comes only with a folder chosen in the box, and the grid already has the
// 57 history columns.
TEST_F(ImportFrameTest, LoadShowsTheTitlesFoldersAndTheHistoryLayoutWithoutAPanel) {
  ImportScreen& s = openWith();
  EXPECT_EQ(s.caption, "機器台帳・保全履歴整理 " + state().editionText);
  EXPECT_EQ(s.Label2.caption, "設備台帳･保全履歴・点検整備カレンダー・項目インポート");
  EXPECT_EQ(s.Label4.caption, dataFolder);
  EXPECT_EQ(s.Label3.caption, dataFolder);  // no folder registered: the data folder
  EXPECT_EQ(s.importFolderPath(), dataFolder);
  EXPECT_EQ(s.Label3.backColor, kLavender);
  EXPECT_FALSE(s.Label15.visible);
  EXPECT_EQ(s.f10Grid1.cols(), 57);
  EXPECT_EQ(s.f10Grid1.textMatrix(0, 2), "件 名");
  EXPECT_TRUE(s.Picture4.isShown());
  for (const screen::Control* c :
       std::vector<const screen::Control*>{&s.Picture3, &s.Picture5, &s.Picture9, &s.Picture6, &s.Picture2,
                                           &s.Picture15, &s.Label9, &s.Label17})
    EXPECT_FALSE(c->visible) << c->name();
  EXPECT_EQ(s.Command55.backColor, kPaleBlue);
  EXPECT_EQ(s.Label11.backColor, kRest);
  EXPECT_EQ(s.Command12.caption, state().sharedSettings[sh::locationLevel1Caption]);
  EXPECT_EQ(s.Command4.caption, "職種");
  EXPECT_EQ(s.Command23.caption, "作業項目");
  EXPECT_EQ(s.Command45.caption, "予備品");
  // f10grid3 and f10Grid1 are two different grids, whose names also differ in the case of the "g".
  EXPECT_EQ(s.f10grid3.rows(), 50);
  EXPECT_EQ(s.f10grid3.textMatrix(0, 1), "　　項　目");
  EXPECT_EQ(s.f10grid3.colWidth(1), 3000);
  EXPECT_EQ(s.f10Grid1.backColorFixed, kChosen);
  EXPECT_FALSE(s.Label58.visible);
}

TEST_F(ImportFrameTest, FormatLabelFollowsTheWorkbookMode) {
  struct Case {
    const char* mode;
    const char* label;
  };
  // A mode that was never set counts as "0": the label then names .xls.
  for (const Case& c : {Case{"1", " Excel形式　.xlsx  or .xlsm"}, Case{"0", " Excel形式　.xls "},
                        Case{"", " Excel形式　.xls "}}) {
    SCOPED_TRACE(c.mode);
    EXPECT_EQ(openWith({{sh::excelExtensionMode, c.mode}}).Label26.caption, c.label);
  }
}

TEST_F(ImportFrameTest, HelpButtonsHiddenOnlyWhenTheSwitchIsOn) {
  struct Case {
    const char* value;
    bool shown;
  };
  // Only "1" hides the three buttons; an empty value shows them just as "0" does. The cl::
  // settings go in openWith's second argument, apart from the sh:: ones in the first.
  for (const Case& c : {Case{"1", false}, Case{"0", true}, Case{"", true}}) {
    SCOPED_TRACE(c.value);
    ImportScreen& s = openWith({}, {{cl::helpButtonsHidden, c.value}});
    EXPECT_EQ(s.Command44.visible, c.shown);
    EXPECT_EQ(s.Command46.visible, c.shown);
    EXPECT_EQ(s.Command53.visible, c.shown);
  }
}

TEST_F(ImportFrameTest, ElapsedTimeLabelShowsTheLoadsSeconds) {
  ImportScreen& s = openWith({}, {{cl::elapsedTimeDisplay, "1"}});
  EXPECT_TRUE(s.Label58.visible);
  EXPECT_EQ(s.Label58.caption, " 0s");
}

// Command54 moves with the view. Under the list-item import it sits at top 5880 and Command45 is
// shown too; after Command50, where Command45 is gone, it sits 480 higher, at 5400. With the
// switch off it is shown in neither.
TEST_F(ImportFrameTest, ExtraListButtonInBothViewsOnlyWithTheSwitch) {
  for (const char* value : {"1", "0"}) {
    SCOPED_TRACE(value);
    const bool on = std::string(value) == "1";
    ImportScreen& s = openWith({{sh::extraHistoryListsEnabled, value}});
    EXPECT_FALSE(s.Command54.visible);
    s.Command13.click();
    EXPECT_EQ(s.Command54.isShown(), on);
    EXPECT_TRUE(s.Command45.isShown());
    if (on) {
      EXPECT_EQ((std::pair{s.Command54.left, s.Command54.top}), (std::pair{2520, 5880}));
    }
    s.Command20.click();
    s.Command50.click();
    EXPECT_EQ(s.Command54.isShown(), on);
    EXPECT_FALSE(s.Command45.isShown());
    if (on) {
      EXPECT_EQ((std::pair{s.Command54.left, s.Command54.top}), (std::pair{2520, 5400}));
    }
  }
}

// What each main-strip button leaves visible: -1 for a region it leaves as it was.
struct Switch {
  const char* button;
  const char* panelTitle;  // nullptr: unchanged
  // 1 stands for visible and 0 for hidden. The columns are, in order, Picture15, Picture3,
  // Picture5, Picture9, Picture4 and Picture6.
  int picture, ledgerBar, historyBar, calendarBar, strip, organisation;
  // As 0 marks "unchanged", a row cannot expect the colour 0 itself: it would be compared with the
  // marker colour 0x123456 instead.
  screen::Color indicator;  // 0: unchanged
};

// Each row is one click on a freshly opened screen. For Command10 the row asks for Picture15 and
// Picture5 visible, the other two bars, the strip and Picture6 hidden, and Label11 still in the
// marker colour.
TEST_F(ImportFrameTest, PanelSwitchesSetTheRegionsAsTheTableSays) {
  const Switch kSwitches[] = {
      {"Command11", "設備台帳インポート", 1, 1, 0, 0, 0, 0, kRest},
      {"Command10", "保全履歴インポート", 1, 0, 1, 0, 0, 0, 0},
      {"Command33", "点検・整備ｶﾚﾝﾀﾞｰｲﾝﾎﾟｰﾄ", 1, 0, 0, 1, 0, 0, kLightPink},
      {"Command13", "リスト項目インポート", -1, 0, 0, 0, 0, 1, 0},
      {"Command50", nullptr, -1, -1, -1, -1, -1, 1, 0},
      {"Command5", nullptr, -1, -1, -1, -1, -1, 1, 0},
  };
  openWith();
  for (const Switch& w : kSwitches) {
    SCOPED_TRACE(w.button);
    // Reopening for each row keeps the regions switched by one button from deciding the result of
    // the next.
    ImportScreen& s = reopen();
    s.Label11.backColor = 0x123456;  // to see whether the button sets it
    const bool pictureBefore = s.Picture15.visible;
    // The table must name existing command buttons, because the result of the cast is used
    // directly.
    dynamic_cast<screen::CommandButton*>(s.findControl(w.button))->click();
    if (w.panelTitle) {
      EXPECT_TRUE(s.Label15.visible);
      EXPECT_EQ(s.Label15.caption, w.panelTitle);
    }
    // For Picture15 a -1 is checked against its state before the click. For the bars and the strip
    // a -1 only skips the check.
    EXPECT_EQ(s.Picture15.visible, w.picture == -1 ? pictureBefore : w.picture == 1);
    if (w.ledgerBar != -1) {
      EXPECT_EQ(s.Picture3.visible, w.ledgerBar == 1);
    }
    if (w.historyBar != -1) {
      EXPECT_EQ(s.Picture5.visible, w.historyBar == 1);
    }
    if (w.calendarBar != -1) {
      EXPECT_EQ(s.Picture9.visible, w.calendarBar == 1);
    }
    if (w.strip != -1) {
      EXPECT_EQ(s.Picture4.visible, w.strip == 1);
    }
    EXPECT_EQ(s.Picture6.visible, w.organisation == 1);
    EXPECT_EQ(s.Label11.backColor, w.indicator ? w.indicator : 0x123456);
  }
}

// The same panel serves three sources. From Command13 it starts at top 2160 and is 7695 high; from
// Command50 and Command5 it starts 2040 higher, at 120, and is 9855 high. Command20 closes each
// view before the next one opens.
TEST_F(ImportFrameTest, OrganisationPanelPlacementsAndSources) {
  ImportScreen& s = openWith();
  s.Command13.click();
  EXPECT_TRUE(s.Picture14.visible);
  EXPECT_FALSE(s.Picture11.visible);
  EXPECT_FALSE(s.f10Grid1.visible);
  EXPECT_EQ((std::pair{s.Picture6.top, s.Picture6.height}), (std::pair{2160, 7695}));
  s.Command20.click();
  EXPECT_TRUE(s.f10Grid1.visible);
  EXPECT_TRUE(s.Picture4.visible);

  s.Command50.click();
  // The flag tells the two reverse lookups apart: 0 for the history, anything else for the ledger.
  EXPECT_EQ(s.attachFlag(), 0);
  EXPECT_EQ(s.Label21.caption, "保全履歴逆引き項目登録");
  EXPECT_FALSE(s.Picture14.visible);
  EXPECT_TRUE(s.Picture11.visible);
  EXPECT_EQ((std::pair{s.Picture6.top, s.Picture6.height}), (std::pair{120, 9855}));
  for (int k = 1; k <= 23; ++k) EXPECT_TRUE(s.listButton(k).isShown()) << k;
  s.Command20.click();

  // The ledger holds fields for the location and equipment lists only.
  s.Command5.click();
  EXPECT_NE(s.attachFlag(), 0);
  EXPECT_EQ(s.Label21.caption, "設備台帳逆引き項目登録");
  EXPECT_EQ((std::pair{s.Picture6.top, s.Picture6.height}), (std::pair{120, 9855}));
  // The loop runs to 25 so that it also proves the hidden ones: buttons 1 to 12 are shown and 13
  // to 25 are not.
  for (int k = 1; k <= 25; ++k) EXPECT_EQ(s.listButton(k).isShown(), k <= 12) << k;
}

TEST_F(ImportFrameTest, BarClosesBringTheStripBackAndTheHistoryCloseResetsTheAppendChoice) {
  addHistories(2);
  ImportScreen& s = openWith();
  struct Case {
    // Pointers to members let the table name the buttons without a screen; s.*c.open picks the
    // button on the screen at hand.
    screen::CommandButton ImportScreen::*open;
    screen::CommandButton ImportScreen::*close;
    // Only the history bar's close leaves an open folder panel standing; the closes of the ledger
    // and calendar bars take it away with them.
    bool folderPanelStays;
  };
  for (const Case& c : {Case{&ImportScreen::Command11, &ImportScreen::Command38, false},
                        Case{&ImportScreen::Command10, &ImportScreen::Command39, true},
                        Case{&ImportScreen::Command33, &ImportScreen::Command41, false}}) {
    SCOPED_TRACE((s.*c.close).name());
    (s.*c.open).click();
    s.Label3.click();
    EXPECT_TRUE(s.Picture2.visible);
    EXPECT_EQ(s.Label8.backColor, 0xC0FFFFu);
    // The colour is set by hand, without choosing a folder, so that the return to lavender below
    // can only come from the close button.
    s.Label3.backColor = kPathSet;
    (s.*c.close).click();
    EXPECT_EQ(s.Picture2.visible, c.folderPanelStays);
    EXPECT_TRUE(s.Picture4.visible);
    for (const screen::Control* p :
         std::vector<const screen::Control*>{&s.Picture3, &s.Picture5, &s.Picture9, &s.Picture15, &s.Label15})
      EXPECT_FALSE(p->visible) << p->name();
    EXPECT_EQ(s.Label11.backColor, kRest);
    EXPECT_EQ(s.Label3.backColor, kLavender);
    s.Command9.click();
  }

  s.Command10.click();
  s.Command39.click();
  EXPECT_EQ(s.Command55.backColor, kPaleBlue);
}

TEST_F(ImportFrameTest, HelpBoxes) {
  ImportScreen& s = openWith();
  // One click on Command44 brings up all four boxes in a row, so they are queued in order before
  // it.
  for (int box = 1; box <= 4; ++box) messages.expect("登録確認", text::screenHelp(box));
  s.Command44.click();
  messages.expect("登録確認", text::folderHelp());
  // The other two help buttons are pressed with their own panels open: Command46 after the folder
  // panel, Command53 after the organisation panel.
  s.Label3.click();
  s.Command46.click();
  s.Command50.click();
  messages.expect(
      "登録確認",
      "逆引きリスト項目登録\r項目リスト項目を保全履歴逆引き登録及び設備台帳から逆引き登録出来ます。　\r"
      "①設備台帳からは仕様項目の逆引き登録\r②保全履歴の仕様項目・作業項目の逆引き登録\r"
      "　保全履歴逆引き項目登録を行った時に\r　保全履歴から項目を検索し、初期設定リスト項目に再整理登録できま"
      "す。\r"
      "※リスト項目の整理等にも利用できます。\r※注意：工場～機器名・職種のID番号は登録できません。");
  s.Command53.click();
}

TEST_F(ImportFrameTest, ImportsNotBuiltSayingSoAndLeaveEveryFileAsItWas) {
  // There must be history and ledger records to lose, or files left as they were would prove
  // little.
  addHistories(3);
  addLedger("M-1");
  ImportScreen& s = openWith();
  // Taken after the opening, so that files the load itself may write do not count as changes made
  // by the import buttons.
  const auto before = dataFiles();
  struct Case {
    screen::CommandButton ImportScreen::*open;
    screen::CommandButton ImportScreen::*import;
    screen::CommandButton ImportScreen::*close;
    const char* name;
  };
  for (const Case& c : {Case{&ImportScreen::Command11, &ImportScreen::Command1, &ImportScreen::Command38,
                             "設備台帳インポート"},
                        Case{&ImportScreen::Command10, &ImportScreen::Command3, &ImportScreen::Command39,
                             "保全履歴インポート"},
                        Case{&ImportScreen::Command33, &ImportScreen::Command43, &ImportScreen::Command41,
                             "カレンダーインポート"}}) {
    (s.*c.open).click();
    messages.expect(
        "確認",
        c.name + std::string(
                     "はこの版では使用できません。\r　データは読み込まず、登録済みのデータも変更しません。"));
    (s.*c.import).click();
    (s.*c.close).click();
  }
  // One comparison after all three imports is enough, since a change made by any of them would
  // still be there.
  EXPECT_EQ(dataFiles(), before);
}

TEST_F(ImportFrameTest, EndShowsTheMenuAndUnloadsTheScreen) {
  ImportScreen& s = openWith();
  // The menu is unloaded first, so finding it loaded at the end shows that Command7 brought it up.
  app->screens().dispatch([&] { app->screens().unload(store::window::mainMenu); });
  s.Command7.click();
  // The click has unloaded the screen that s refers to, so the checks ask the application's
  // screens and no longer touch s.
  EXPECT_FALSE(app->screens().isLoaded(store::window::import));
  EXPECT_TRUE(app->screens().isLoaded(store::window::mainMenu));
}

}  // namespace
}  // namespace import::testing
