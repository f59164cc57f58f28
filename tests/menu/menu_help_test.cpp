// The menu's help frame with its picture panels, and the explanation buttons' message series.
#include <gtest/gtest.h>

#include <string>

#include "menu/switch_texts.h"
#include "menu_fixture.h"

namespace menu::testing {
namespace {

namespace client = store::client;

// Starts each test on a PC with common documents enabled and help buttons hidden. Command8 brings
// up an explanation box as well as its picture, so its presses go through pressCommonDocuments,
// which queues that box first.
class HelpTest : public MenuTest {
 protected:
  void SetUp() override {
    laterStart({{client::commonDocumentsEnabled, "1"}, {client::helpButtonsHidden, "1"}}, {});
  }
  void pressCommonDocuments() {
    messages.expect("説明", text::commonDocumentsExplanation());
    menu()->Command8.click();
  }
};

// The frame stays open from one case to the next, so each button also has to hide the picture of
// the button before it. The size limits follow from the row: Picture16 at 500, 500 in a frame 8500
// wide with the close button at 8000 may be at most 8000 wide and 7500 high.
TEST_F(HelpTest, EachPictureButtonFillsAndSizesTheFrame) {
  const struct {
    const char* button;
    const char* picture;
    int left, top, frameWidth, frameHeight, closeTop;
  } cases[] = {{"Command8", "Picture16", 500, 500, 8500, 8775, 8000},
               {"Command11", "Picture22", 100, 100, 9400, 8800, 8240},
               {"Command12", "Picture21", 500, 500, 7000, 7600, 6800}};
  MainMenu* m = menu();
  openSpecialPanel();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    if (std::string(c.button) == "Command8")
      pressCommonDocuments();
    else
      dynamic_cast<screen::CommandButton*>(m->findControl(c.button))->click();
    EXPECT_TRUE(m->Picture13.visible);
    EXPECT_EQ(m->Picture13.left, 4500);
    EXPECT_EQ(m->Picture13.top, 1000);
    EXPECT_EQ(m->Picture13.width, c.frameWidth);
    EXPECT_EQ(m->Picture13.height, c.frameHeight);
    EXPECT_EQ(m->Command18.top, c.closeTop);
    EXPECT_FALSE(m->Picture11.visible);
    for (const screen::PictureBox* p : {&m->Picture16, &m->Picture21, &m->Picture22})
      EXPECT_EQ(p->visible, p->name() == c.picture) << p->name();
    const auto* p = dynamic_cast<screen::PictureBox*>(m->findControl(c.picture));
    EXPECT_EQ(p->left, c.left);
    EXPECT_EQ(p->top, c.top);
    // Our drawing stays inside the frame, above its close button.
    EXPECT_LE(p->top + p->height, c.closeTop);
    EXPECT_LE(p->left + p->width, c.frameWidth);
  }
}

TEST_F(HelpTest, CloseHidesTheFrameAndHidingThePanelsLeavesItOpen) {
  MainMenu* m = menu();
  m->Command12.click();
  m->Picture1.click();  // hides the menu panels: the frame stays, its ways-of-use picture goes
  EXPECT_TRUE(m->Picture13.visible);
  EXPECT_FALSE(m->Picture21.visible);
  m->Command11.click();
  // Command18 hides just the frame, Picture13; the picture inside keeps its own visible flag.
  m->Command18.click();
  EXPECT_FALSE(m->Picture13.visible);
  EXPECT_TRUE(m->Picture22.visible);  // until the next reset of the frame
}

TEST_F(HelpTest, MessageSeriesLeaveAnOpenFrameAsItIs) {
  MainMenu* m = menu();
  pressCommonDocuments();
  // One click runs through a whole series, so its boxes are queued in order beforehand. The
  // expected texts come from the text functions themselves, so this part checks number and order,
  // and the literals further down check the wording.
  for (const auto& box : text::specialFunctionsHelp()) messages.expect(std::string(box.title), box.text);
  m->Command19.click();
  for (const auto& box : text::systemHelp()) messages.expect(std::string(box.title), box.text);
  m->Command30.click();
  EXPECT_TRUE(m->Picture13.visible);
  EXPECT_TRUE(m->Picture16.visible);

  const auto special = text::specialFunctionsHelp();
  const auto system = text::systemHelp();
  // ASSERT ends the test here if a series has another length, since the checks below index
  // special[1] and up to system[4].
  ASSERT_EQ(special.size(), 2u);
  ASSERT_EQ(system.size(), 5u);
  for (const auto& box : special) EXPECT_EQ(box.title, "登録確認");
  for (const auto& box : system) EXPECT_EQ(box.title, "登録確認");
  // rfind limited to position 0 is a starts-with test: the result is 0 just when the text begins
  // with this line.
  EXPECT_EQ(special[1].text.rfind("保全履歴登録画面　保全作業枠２項目追加\r", 0), 0u);
  EXPECT_NE(special[1].text.find("\r　ユーザ独自の保全作業項目を管理したい等に対応"), std::string::npos);
  for (const char* line :
       {"\r　登録枠着色理由：①濃いピンク（入力必須)"
        "、②薄いピンク（入力推奨）、\r　③無色（その他）、④薄青（入力不要）着色した理由\r",
        "\r　①濃いピンク（入力必須)項目は登録釦時空欄では登録できません\r　（最低限の保全履歴解析の為）"})
    EXPECT_NE(system[1].text.find(line), std::string::npos) << line;
  EXPECT_NE(system[3].text.find("\rStep6　ランダムに登録された設備台帳を整理（ソート機能）を行います。\r"
                                "※設備台帳を履歴登録時追加作成していく事が可能です。"),
            std::string::npos);
  EXPECT_NE(system[4].text.find("\r　※Windows11動作確認済\r　　Excel2016～Excel2024 Excel365 確認済\r"
                                "　　同時アクセス60クライアント運用実績あり"),
            std::string::npos);
}

// SetUp has set helpButtonsHidden to 1, yet these four buttons must show: that setting does not
// reach them.
TEST_F(HelpTest, ExplanationButtonsShowWhateverHelpButtonsHiddenHolds) {
  MainMenu* m = menu();
  for (const screen::CommandButton* b : {&m->Command30, &m->Command12, &m->Command11, &m->Command19})
    EXPECT_TRUE(b->isShown()) << b->name();
  EXPECT_FALSE(m->Picture13.visible);
}

}  // namespace
}  // namespace menu::testing
