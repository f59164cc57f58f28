// The hidden click sequences, the administrator code box, the data-folder labels, the user logo
// and the two setting boxes of the menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "menu/menu_texts.h"
#include "menu/switch_texts.h"
#include "menu_fixture.h"
#include "store/messages.h"
#include "store/paths.h"

namespace menu::testing {
namespace {

namespace client = store::client;
namespace shared = store::shared;

class PanelTest : public MenuTest {
 protected:
  // The tests begin with administrator rights. One that needs other settings calls laterStart
  // again.
  void SetUp() override { laterStart({{client::adminRights, "1"}}, {}); }
  // True when the given panel is visible and the other four are hidden. With nullptr no panel
  // matches, so all five must be hidden.
  bool onlyShown(const screen::PictureBox* panel) {
    MainMenu* m = menu();
    for (const screen::PictureBox* p :
         {&m->Picture6, &m->Picture11, &m->Picture12, &m->Picture15, &m->Picture20})
      if (p->visible != (p == panel)) return false;
    return true;
  }
  // Key 13 is Enter, which submits the typed code.
  void typeAdminCode(const std::string& code) {
    menu()->Text5.typeText(code);
    menu()->Text5.typeKey(13);
  }
};

TEST_F(PanelTest, HiddenSequencesOpenOnePanelAtATime) {
  MainMenu* m = menu();
  m->Label2.click();  // without the date label first: nothing
  EXPECT_TRUE(onlyShown(nullptr));

  m->Label5.click();
  m->Label2.click();
  EXPECT_TRUE(onlyShown(&m->Picture20));
  m->Label2.click();  // the sequence was used up
  EXPECT_TRUE(onlyShown(&m->Picture20));

  // Picture20 is still open at this point, so the new sequence also has to hide it before
  // Picture11 shows alone.
  m->Label5.click();
  m->Label103.click();
  EXPECT_TRUE(onlyShown(&m->Picture11));
  m->Picture1.click();
  EXPECT_TRUE(onlyShown(nullptr));

  m->Label5.click();
  m->Label51.click();
  // Label2 opens its panel only straight after Label5. Clicked after Label51 it does nothing and
  // does not use up the sequence, so Label9 can still open Picture12.
  m->Label2.click();  // the state is 2 now
  EXPECT_TRUE(onlyShown(nullptr));
  m->Label9.click();
  EXPECT_TRUE(onlyShown(&m->Picture12));
  EXPECT_EQ(m->Picture12.left, 200);
  EXPECT_EQ(m->Picture12.top, 8400);
  EXPECT_EQ(m->Label66.caption, "管理者設定");
  EXPECT_EQ(m->panelMode, 6);
}

TEST_F(PanelTest, ARefusedButtonReloadsTheSettingsAndCancelsTheSequence) {
  // The shared file changes after the menu has started, so the refusal below can only come from
  // settings read again on the click.
  writeShared(dataFolder, {{shared::stopAllClients, "1"}});
  menu()->Label5.click();
  messages.expect("管理確認", " 管理者権限で全クライアントサーバ使用禁止中です。");
  menu()->Command7.click();
  // Label5 had armed the sequence, and without the refused click in between this would open
  // Picture20.
  menu()->Label2.click();
  EXPECT_TRUE(onlyShown(nullptr));
}

TEST_F(PanelTest, Label9WithoutTheComputerNameClickOnlyHidesThePanels) {
  MainMenu* m = menu();
  m->Label5.click();
  m->Label2.click();
  // Label51 was not clicked, so Label9 hides Picture20 and opens nothing in its place.
  m->Label9.click();
  EXPECT_TRUE(onlyShown(nullptr));
  EXPECT_EQ(m->panelMode, 0);
}

TEST_F(PanelTest, AdministratorCodeOpensTheAreaOnceAndLiftsTheLogin) {
  // Starts again with the login required, so that there is a login for the right code to lift.
  laterStart({{client::adminRights, "1"}}, {{shared::loginPasswordRequired, "1"}});
  MainMenu* m = menu();
  // A refused code closes the box, so each try opens it afresh. Label51 and Label9 are enough for
  // that, without Label5 first.
  for (const std::string wrong : {"070", "07041", "0407"}) {
    m->Label51.click();
    m->Label9.click();
    messages.expect("確認", "管理者権限パスワードが違います。。");
    typeAdminCode(wrong);
    EXPECT_FALSE(m->Picture12.visible) << wrong;  // one attempt per opening
    EXPECT_FALSE(m->Picture6.visible);
    EXPECT_EQ(state().loginRequired, 1);
  }
  openAdminArea();
  EXPECT_TRUE(onlyShown(&m->Picture6));
  EXPECT_TRUE(m->Picture9.visible);
  EXPECT_EQ(m->Text5.text(), "");
  EXPECT_EQ(state().loginRequired, 0);
  m->Command7.click();  // the login no longer stands in the way
  EXPECT_TRUE(app->screens().isLoaded("Form1"));
}

TEST_F(PanelTest, TheAdministratorAreaClosesOnAClickOnItself) {
  MainMenu* m = menu();
  openAdminArea();
  ASSERT_TRUE(m->Picture6.visible);
  m->Label64.click();
  // The click on Label64 brings out these rows. One is used before the panel is clicked, so the
  // closing is tested on an area already in use.
  for (screen::Label* row : {&m->Label6, &m->Label93, &m->Label52, &m->Label53}) EXPECT_TRUE(row->visible);
  messages.expect("登録確認", "PW  260407          ORVAPW   ");
  m->Label6.click();
  m->Picture6.click();
  EXPECT_TRUE(onlyShown(nullptr));
}

TEST_F(PanelTest, DataFolderLabelsShowAndResetTheFolder) {
  MainMenu* m = menu();
  messages.expect("登録確認", "データフォルダー位置は\r" + dataFolder + " 　");
  m->Label58.click();
  EXPECT_FALSE(m->Label24.visible);
  m->Label4.click();
  EXPECT_TRUE(m->Label24.visible);
  EXPECT_TRUE(m->Label18.visible);
  EXPECT_EQ(m->Label24.caption, "データフォルダー位置");

  // The question is answered with yes, and only then is the folder reset.
  messages.expect("登録確認", store::msg::resetDataFolderQuestion(dataFolder), screen::vbYes);
  m->Label24.click();
  EXPECT_EQ(m->Label18.caption, programFolder);
  EXPECT_EQ(m->Label58.backColor, kWhite);
  EXPECT_EQ(clientEntry(client::dataFolderPath), programFolder);
  // The reset keeps the old location as the previous folder, while the current path becomes the
  // program folder and the separate mark goes to 0.
  EXPECT_EQ(clientEntry(client::previousDataFolder), dataFolder);
  EXPECT_EQ(clientEntry(client::dataFolderIsSeparate), "0");
}

TEST_F(PanelTest, AMissingLogoIsReportedWithItsPathAndTheMenuGoesOn) {
  const std::string logo = programFolder + "設備画像/yuuza.jpg";
  // The logo is looked for during the load step, so the message must be expected before
  // laterStart. A missing picture leaves Picture2 visible with an empty path.
  messages.expect("登録確認", logo + " \r　画像が登録されてません。。");
  laterStart({{client::userLogoShown, "1"}}, {});
  ASSERT_NE(menu(), nullptr);
  EXPECT_EQ(menu()->Label45.backColor, kSwitchOn);
  EXPECT_TRUE(menu()->Picture2.visible);
  EXPECT_EQ(menu()->Picture2.picturePath(), "");

  messages.expect("登録確認", dataFolder + "設備画像/yuuza.jpg \r　画像が登録されてません。。");
  // With the image folder on the data side, the same file is looked for under the data folder, and
  // the reported path changes with it.
  laterStart({{client::userLogoShown, "1"}, {client::imageFolderOnDataSide, "1"}}, {});
  EXPECT_NE(menu(), nullptr);

  // The switch looks where the load step looked, although that step left the program folder.
  laterStart({{client::imageFolderOnDataSide, "1"}}, {});
  // userLogoShown is not set in this start, so the load step reports nothing. The message comes
  // only after the switch's question is answered with yes.
  openAdminArea();
  messages.expect("登録確認", text::switchQuestion("Label45"), screen::vbYes);
  messages.expect("登録確認", text::missingLogoMessage(dataFolder + "設備画像/yuuza.jpg"));
  menu()->Label45.click();
  EXPECT_TRUE(menu()->Picture2.visible);
}

TEST_F(PanelTest, LogoPositionIsSavedAtOnce) {
  MainMenu* m = menu();
  openAdminArea();
  // Picks the last entry, 3000. The choice alone moves the picture and writes the per-PC file,
  // with no save button.
  m->Combo1.pick(m->Combo1.listCount() - 1);
  EXPECT_EQ(m->Combo1.text(), "3000");
  EXPECT_EQ(m->Picture2.left, 18000);
  EXPECT_EQ(clientEntry(client::userLogoOffset), "3000");
}

TEST_F(PanelTest, HeadingSetIsSavedToTheSharedFileAndShownNextTime) {
  writeShared(dataFolder, {{shared::mailFunction, "1"}});  // another PC's change survives the save
  MainMenu* m = menu();
  m->Label5.click();
  m->Label103.click();
  // The index counts from 0, so 3 picks the fourth set, saved as "4" and listed as " 4" with a
  // leading blank.
  m->Combo3.pick(3);
  EXPECT_EQ(sharedEntry(dataFolder, shared::ledgerSpecHeadingSet), "4");
  EXPECT_EQ(sharedEntry(dataFolder, shared::mailFunction), "1");
  m->Command7.click();
  closeScreen("Form1");  // its end button shows the menu again
  // Read through menu() again and not through m, so the check does not rest on the window from
  // before Command7.
  EXPECT_EQ(menu()->Combo3.text(), " 4");
}

TEST_F(PanelTest, ExplanationButtonsShowTheirTexts) {
  MainMenu* m = menu();
  m->Label5.click();
  m->Label2.click();
  messages.expect("保全履歴確認", text::optionPanelExplanation());
  m->Command14.click();
  const std::string shown = messages.shown().back().text;
  // rfind from position 0 can only match at the start, so this tests the opening of the text. The
  // 11 carriage returns below divide it into 12 lines.
  EXPECT_EQ(
      shown.rfind("※ネットワーク運用の問題(サーバー運用）\r①ORVAソフトは,実践的データ運用を目的に\r", 0), 0u);
  EXPECT_EQ(std::count(shown.begin(), shown.end(), '\r'), 11);
  // Command15 is clicked with the administrator area open, which the option panel's button above
  // does not need.
  openAdminArea();
  messages.expect("保全履歴確認", text::adminAreaExplanation());
  m->Command15.click();
}

}  // namespace
}  // namespace menu::testing
