// The output-information window Form20 for every output code: its panels, messages, the detail
// panel behind its explanation button, the painting of the ledger and history screens only while
// they are loaded, and callerMode left as the opener set it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "menu/output_info_window.h"
#include "menu_fixture.h"

namespace menu::testing {
namespace {

// The controls of the ledger and history screens that the window paints.
class LedgerScreenDouble : public screen::Form {
 public:
  LedgerScreenDouble() : Form("Form1") {}
  screen::CommandButton Command18{*this, "Command18"};
  screen::Label Label30{*this, "Label30"}, Label31{*this, "Label31"}, Label32{*this, "Label32"},
      Label33{*this, "Label33"}, Label34{*this, "Label34"};
};
class HistoryScreenDouble : public screen::Form {
 public:
  HistoryScreenDouble() : Form("form5") {}
  screen::CommandButton Command6{*this, "Command6"};
};

// This start colour differs from the 0xFFC0C0 expected after a close, so the close test can tell a
// repainted button from one left alone.
constexpr screen::Color kClicked = 0xE6D8AD;

class OutputInfoTest : public MenuTest {
 protected:
  // The doubles are registered on the app once it has started. They carry the names Form1 and
  // form5, under which the tests load, look up and unload them.
  void SetUp() override {
    laterStart({}, {});
    app->screens().registerWindow("Form1", [] { return std::make_unique<LedgerScreenDouble>(); });
    app->screens().registerWindow("form5", [] { return std::make_unique<HistoryScreenDouble>(); });
  }
  // Loads a screen without showing it, which is enough for the window to paint its controls.
  void loadScreen(const char* name) {
    app->screens().dispatch([&] { app->screens().load(name); });
  }
  // callerMode has to be set before the show, because the window picks its panel from it while
  // opening. If Form20 is already open, the same window comes back with its old panel. The result
  // is null when no window of that type is loaded.
  OutputInfoWindow* open(int code) {
    state().callerMode = code;
    app->screens().dispatch([&] { app->screens().show("Form20"); });
    return dynamic_cast<OutputInfoWindow*>(app->screens().loadedWindow("Form20"));
  }
  // Goes by each control's own visible flag. The kind check comes first and makes the static_cast
  // valid.
  static std::vector<const screen::PictureBox*> shownPanels(const OutputInfoWindow& w) {
    std::vector<const screen::PictureBox*> out;
    for (const screen::Control* c : w.controls())
      if (c->kind() == screen::ControlKind::PictureBox && c->visible)
        out.push_back(static_cast<const screen::PictureBox*>(c));
    return out;
  }
};

TEST_F(OutputInfoTest, EachCodeShowsItsPanelAndMessage) {
  // A null panel means that no picture box may be visible, and a null title that no message is
  // expected. Codes 0 and 108 lie outside 100 to 107 and must give a window with neither.
  const struct {
    int code;
    const char* panel;
    int left, top;
    bool explanation;
    const char* title;
    std::string message;
  } cases[] = {{100, "Picture1", 840, 1200, true, nullptr, {}},
               {101, "Picture11", 600, 100, false, "確認", text::calendarOutputMessage()},
               {102, "Picture9", 840, 1200, false, nullptr, {}},
               {103, "Picture3", 400, 600, true, nullptr, {}},
               {104, "Picture8", 840, 1200, false, nullptr, {}},
               {105, "Picture5", 840, 300, false, nullptr, {}},
               {106, "Picture4", 840, 360, false, "登録確認", text::specificationOutputMessage()},
               {107, "Picture10", 200, 200, false, nullptr, {}},
               {0, nullptr, 0, 0, false, nullptr, {}},
               {108, nullptr, 0, 0, false, nullptr, {}}};
  // The cases take their expected message from the same function as this, so a changed text would
  // pass them unnoticed. The literal here pins the wording.
  EXPECT_EQ(text::calendarOutputMessage(),
            "設備点検整備カレンダーのExcel出力です。\r出力は\r　毎月毎20年間〇●△▲出力　\r"
            "　12ケ月毎20年間〇●△▲出力出力 　\r　点検・整備予算・実績金額集計が出力されます。");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    // The message comes up while the window opens, so it must be expected before open().
    if (c.title) messages.expect(c.title, c.message);
    OutputInfoWindow* w = open(c.code);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->caption, "出力情報");
    // The window is centred and then raised by 200. On a screen 11520 high, a window of 6000 would
    // start at 2760 - 200 = 2560.
    EXPECT_EQ(w->top, (app->screens().screenHeight() - w->height) / 2 - 200);
    const auto shown = shownPanels(*w);
    if (c.panel) {
      // Stops the test here if the count is wrong, since shown[0] is read next.
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0]->name(), c.panel);
      EXPECT_EQ(shown[0]->left, c.left);
      EXPECT_EQ(shown[0]->top, c.top);
    } else {
      EXPECT_TRUE(shown.empty());
    }
    if (c.code == 101) {
      EXPECT_EQ(w->Picture11.height, 9675);
    }
    EXPECT_TRUE(w->Command1.visible);
    EXPECT_EQ(w->Command2.visible, c.explanation);
    EXPECT_FALSE(w->Command3.visible);
    EXPECT_FALSE(w->Command5.visible);
    // Every face closes by the title bar and by Escape as by its "閉じる".
    EXPECT_EQ(w->titleBarClose(), &w->Command1);
    EXPECT_EQ(w->escapeTarget(), &w->Command1);
    // Each case has to unload the window, because one still open would keep this case's panel in
    // the next.
    w->Command1.click();
    EXPECT_FALSE(app->screens().isLoaded("Form20"));
    EXPECT_EQ(state().callerMode, c.code);
  }
}

TEST_F(OutputInfoTest, ExplanationShowsTheDetailPanelAndBackHidesIt) {
  const struct {
    int code;
    const char* main;
    const char* detail;
    int left, top;
    std::string message;
  } cases[] = {{100, "Picture1", "Picture6", 7500, 4500, text::ledgerListExplanation()},
               {103, "Picture3", "Picture7", 6000, 4000, text::historyListExplanation()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    OutputInfoWindow* w = open(c.code);
    auto* detail = dynamic_cast<screen::PictureBox*>(w->findControl(c.detail));
    // The second round proves that going back restores the buttons well enough for the explanation
    // to open again, with its message shown anew.
    for (int round = 0; round < 2; ++round) {
      messages.expect("確認", c.message);
      w->Command2.click();
      EXPECT_TRUE(detail->visible);
      EXPECT_EQ(detail->left, c.left);
      EXPECT_EQ(detail->top, c.top);
      EXPECT_TRUE(w->Command3.visible);
      EXPECT_FALSE(w->Command2.visible);
      // While the detail panel is up, the title bar and Escape lead back to the main panel instead
      // of closing the window.
      EXPECT_EQ(w->titleBarClose(), &w->Command3);
      EXPECT_EQ(w->escapeTarget(), &w->Command3);
      w->Command3.click();
      EXPECT_FALSE(detail->visible);
      EXPECT_TRUE(w->findControl(c.main)->visible);
      EXPECT_TRUE(w->Command2.visible);
      EXPECT_FALSE(w->Command3.visible);
    }
    w->Command1.click();
  }
  EXPECT_NE(text::historyListExplanation().find(
                "\r出力保全履歴Excel にも解析＆集約の為　強力なマクロ機能があります。\r"),
            std::string::npos);
}

TEST_F(OutputInfoTest, InspectionSheetPaintsTheLedgerSquareOnlyWhileTheLedgerIsLoaded) {
  loadScreen("Form1");
  auto& ledger = app->screens().window<LedgerScreenDouble>("Form1");
  // Row 3 paints Label32, the third of the five squares. Rows 0 and 6 lie just outside 1 to 5 and
  // paint none.
  for (const int row : {0, 3, 6}) {
    SCOPED_TRACE(row);
    // The ledger stays loaded through all rows, so the squares are set back to white each time.
    // Otherwise row 6 would still find the colour that row 3 left on Label32.
    for (screen::Label* l :
         {&ledger.Label30, &ledger.Label31, &ledger.Label32, &ledger.Label33, &ledger.Label34})
      l->backColor = 0xFFFFFF;
    state().inspectionSheetNo = row;
    OutputInfoWindow* w = open(102);
    EXPECT_TRUE(w->Picture9.visible);
    // Comparing the two conditions for equality checks both ways: the right square has the colour
    // and the other squares do not.
    for (const screen::Label* l :
         {&ledger.Label30, &ledger.Label31, &ledger.Label32, &ledger.Label33, &ledger.Label34})
      EXPECT_EQ(l->backColor == 0xF5F0FF, row == 3 && l == &ledger.Label32) << l->name();
    w->Command1.click();
  }
  app->screens().dispatch([&] { app->screens().unload("Form1"); });
  // Row 2 is within the range, so only the unloaded ledger keeps the square from being painted.
  // Opening the window must not load Form1 just to paint it.
  state().inspectionSheetNo = 2;
  EXPECT_TRUE(open(102)->Picture9.visible);
  EXPECT_FALSE(app->screens().isLoaded("Form1"));
}

TEST_F(OutputInfoTest, CloseRepaintsTheOpenersButtonsOfLoadedScreensOnly) {
  loadScreen("form5");
  auto& history = app->screens().window<HistoryScreenDouble>("form5");
  history.Command6.backColor = kClicked;
  // Only form5 is loaded here. Closing repaints its button and must leave Form1 unloaded.
  open(104)->Command1.click();
  EXPECT_EQ(history.Command6.backColor, 0xFFC0C0u);
  EXPECT_FALSE(app->screens().isLoaded("Form1"));
  EXPECT_EQ(state().callerMode, 104);

  loadScreen("Form1");
  auto& ledger = app->screens().window<LedgerScreenDouble>("Form1");
  ledger.Command18.backColor = kClicked;
  // Code 106 shows a message on opening, unlike 104 above, so it is expected before the window
  // opens.
  messages.expect("登録確認", text::specificationOutputMessage());
  open(106)->Command1.click();
  EXPECT_EQ(ledger.Command18.backColor, 0xFFC0C0u);
}

TEST_F(OutputInfoTest, ButtonsReadTheCodeAgainAndTheDetailPanelSwapsTheButtons) {
  OutputInfoWindow* w = open(100);
  state().callerMode = 103;  // a later opener; the open window keeps its panel
  open(103);
  EXPECT_TRUE(w->Picture1.visible);
  messages.expect("確認", text::historyListExplanation());
  // The button goes by callerMode, now 103, and not by the panel on show. Picture1 is still
  // visible from code 100, yet the history explanation and Picture7 appear.
  w->Command2.click();
  EXPECT_TRUE(w->Picture7.visible);
  EXPECT_FALSE(w->Picture6.visible);

  // Called directly here. It shows Picture5, the panel that code 105 opens with, and puts Command5
  // in place of the other three buttons.
  w->showDetailPanel();
  EXPECT_TRUE(w->Picture5.visible);
  EXPECT_TRUE(w->Command5.visible);
  EXPECT_FALSE(w->Command1.visible || w->Command2.visible || w->Command3.visible);
  EXPECT_EQ(w->titleBarClose(), &w->Command5);
  EXPECT_EQ(w->escapeTarget(), &w->Command5);
  w->Command5.click();
  EXPECT_FALSE(w->Picture5.visible);
  // Closing the detail panel shows all three buttons together. It does not return to the earlier
  // state, in which the explanation had hidden Command2.
  EXPECT_TRUE(w->Command1.visible && w->Command2.visible && w->Command3.visible);
  EXPECT_FALSE(w->Command5.visible);
}

}  // namespace
}  // namespace menu::testing
