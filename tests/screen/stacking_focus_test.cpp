// The stacking order and focus requests the front end follows: controls stack in creation order,
// one a handler shows comes to the front of its container, an input box shown so (itself or in a
// shown panel) asks for the focus unless the handler gave it elsewhere, and every setFocus is a
// new request even for the same box.
#include <gtest/gtest.h>

#include <memory>

#include "screen/application.h"
#include "screen/grid.h"
#include "support/scripted_messages_check.h"

namespace {

class PanelWindow : public screen::Form {
 public:
  PanelWindow() : Form("Form1") {
    Panel.visible = false;
    Close.container = &Panel;
    Close.caption = "閉じる";
    Box.container = &Panel;
    Editor.visible = false;
  }
  screen::PictureBox Panel{*this, "Picture1"};  // created before the grid it pops up over
  screen::CommandButton Close{*this, "Command3"};
  screen::TextBox Box{*this, "Text10"};
  screen::Grid Table{*this, "grid"};
  screen::TextBox Editor{*this, "Text1"};
  screen::TextBox Other{*this, "Text2"};
  screen::CommandButton End{*this, "Command9"};
};

class StackingFocusTest : public ::testing::Test {
 protected:
  StackingFocusTest() {
    app.registerWindow("Form1", [] { return std::make_unique<PanelWindow>(); });
    app.dispatch([&] { app.show("Form1"); });
  }
  PanelWindow& win() { return app.window<PanelWindow>("Form1"); }

  screen::ScriptedMessages messages;
  testsupport::ScriptedMessagesCheck check{messages};
  screen::Application app{messages};
};

TEST_F(StackingFocusTest, AShownPanelComesToTheFrontAndItsBoxAsksForTheFocusEveryTime) {
  PanelWindow& w = win();
  EXPECT_LT(w.Panel.stackOrder(), w.Table.stackOrder()) << "creation order at first";
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    const auto requests = w.focusRequests();
    const auto version = w.stackingVersion();
    app.dispatch([&] { w.Panel.visible = true; });
    EXPECT_GT(w.Panel.stackOrder(), w.Table.stackOrder());
    if (round == 1) {
      EXPECT_GT(w.stackingVersion(), version);  // later rounds: in front already
    }
    EXPECT_EQ(w.focusedControl(), &w.Box);
    EXPECT_GT(w.focusRequests(), requests) << "a new request, though the same box had the focus";
    EXPECT_EQ(w.Panel.escapeControl, &w.Close) << "Escape presses the panel's 閉じる";
    app.dispatch([&] { w.Panel.visible = false; });
  }
}

// The title bar's close and Escape press the open panel's close while it is shown, whether the
// focus is in the panel or not; a face that shows the panel without its close leaves them the
// window's own close, never a button that cannot be pressed.
TEST_F(StackingFocusTest, APanelWhoseCloseIsHiddenLeavesTheWindowsCloseToTheTitleBarAndEscape) {
  PanelWindow& w = win();
  w.closeControl = w.escapeControl = &w.End;
  const struct {
    const char* what;
    bool closeShown, focusInPanel;
    screen::Control* pressed;
  } cases[] = {{"close shown", true, false, &w.Close},
               {"close shown, focus in the panel", true, true, &w.Close},
               {"close hidden", false, false, &w.End},
               {"close hidden, focus in the panel", false, true, &w.End}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    app.dispatch([&] {
      w.Close.visible = c.closeShown;
      w.Panel.visible = true;
      (c.focusInPanel ? static_cast<screen::Control&>(w.Box) : w.Other).setFocus();
    });
    EXPECT_EQ(w.titleBarClose(), c.pressed);
    EXPECT_EQ(w.escapeTarget(), c.pressed);
    app.dispatch([&] { w.Panel.visible = false; });
    EXPECT_EQ(w.titleBarClose(), &w.End);
  }
}

TEST_F(StackingFocusTest, AHandlersOwnFocusWinsAndAShownEditorTakesItOtherwise) {
  PanelWindow& w = win();
  app.dispatch([&] {
    w.Panel.visible = true;
    w.Other.setFocus();
  });
  EXPECT_EQ(w.focusedControl(), &w.Other);
  app.dispatch([&] { w.Editor.visible = true; });
  EXPECT_EQ(w.focusedControl(), &w.Editor);
  EXPECT_GT(w.Editor.stackOrder(), w.Table.stackOrder());
  const auto requests = w.focusRequests();
  app.dispatch([&] { w.Editor.setFocus(); });
  EXPECT_EQ(w.focusRequests(), requests + 1);
}

TEST_F(StackingFocusTest, NothingShownLeavesOrderAndFocusAlone) {
  PanelWindow& w = win();
  const auto version = w.stackingVersion();
  const auto requests = w.focusRequests();
  app.dispatch([&] { w.Table.setTextMatrix(1, 1, "x"); });
  EXPECT_EQ(w.stackingVersion(), version);
  EXPECT_EQ(w.focusRequests(), requests);
  w.Table.sendToBack();
  EXPECT_LT(w.Table.stackOrder(), w.Panel.stackOrder());
}

// A list with a strip of buttons, and an overview panel holding only a grid that opens over the
// list.
class OverviewWindow : public screen::Form {
 public:
  OverviewWindow() : Form("Form2") {
    List.move(0, 600, 9000, 6000);
    Strip.move(0, 0, 9000, 500);
    Switch.container = &Strip;
    Search.move(9200, 0, 1200, 360);
    Overview.move(600, 300, 8000, 6000);
    Overview.visible = false;
    Rows.container = &Overview;
    Rows.move(100, 100, 7800, 5000);
    Close.container = &Overview;
    Close.move(100, 5300, 1200, 400);
  }
  screen::Grid List{*this, "list"};
  screen::PictureBox Strip{*this, "Picture3"};
  screen::CommandButton Switch{*this, "Command62"};
  screen::TextBox Search{*this, "Text1"};
  screen::PictureBox Overview{*this, "Picture41"};
  screen::Grid Rows{*this, "rows"};
  screen::CommandButton Close{*this, "Command73"};
};

// A panel without an input box gives the focus to its grid, and gives it back as it closes: to
// what had it when that shows (again: the button that opened it went with its strip and comes
// back with it), else to what the panel lay over; a handler that gives the focus itself keeps its
// choice.
TEST(OverviewFocusTest, APanelWithAGridTakesTheFocusAndGivesItBackAsItCloses) {
  screen::ScriptedMessages messages;
  testsupport::ScriptedMessagesCheck check{messages};
  screen::Application app{messages};
  app.registerWindow("Form2", [] { return std::make_unique<OverviewWindow>(); });
  app.dispatch([&] { app.show("Form2"); });
  auto& w = app.window<OverviewWindow>("Form2");
  const struct {
    const char* what;
    screen::Control* focusBefore;  // by the user
    bool stripHides;               // the opening hides the strip with its button
    bool stripShowsAgain;          // the closing shows it again
    screen::Control* focusAfter;
    bool closingGivesItToEnd;  // the closing handler gives the focus itself
  } cases[] = {
      {"the opening button hidden, shown again", &w.Switch, true, true, &w.Switch, false},
      {"the opening button hidden, still hidden", &w.Switch, true, false, &w.List, false},
      {"a box beside the panel", &w.Search, false, true, &w.Search, false},
      {"the list under the panel", &w.List, false, true, &w.List, false},
      {"the closing handler's choice", &w.Search, false, true, &w.Switch, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    w.noteFocus(c.focusBefore);
    app.dispatch([&] {
      if (c.stripHides) w.Strip.visible = false;
      w.Overview.visible = true;
    });
    EXPECT_EQ(w.focusedControl(), &w.Rows);
    w.noteFocus(&w.Rows);
    app.dispatch([&] {
      w.Overview.visible = false;
      w.Strip.visible = c.stripShowsAgain;
      if (c.closingGivesItToEnd) w.Switch.setFocus();
    });
    EXPECT_EQ(w.focusedControl(), c.focusAfter);
  }
}

}  // namespace
