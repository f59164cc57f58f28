// Every large window on the small screens new users meet, under a window manager whose frame has a
// title bar: the whole frame, title bar and close included, lies on the screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QRect>
#include <functional>
#include <string>

#include "gui/widgets.h"
#include "gui_support.h"
#include "program_windows.h"
#include "screen/placement.h"

namespace {

// A window manager's frame as the front end sees it once it framed a window: a title bar and thin
// borders (the offscreen platform's own margins are 2 px all round).
constexpr screen::FrameMargins kTitleBarFrame{4 * 15, 24 * 15, 4 * 15, 4 * 15};

struct LargeWindow {
  const char* window;
  bool firstStart;
  std::function<void(guitest::Program&)> open;
};

const auto menuPress = [](const char* button) { return [button](guitest::Program& p) { p.pressOnMenu(button); }; };
// Opened as the history screen opens it, over that screen.
const auto overHistoryScreen = [](std::function<void(guitest::Program&)> press) {
  return [press](guitest::Program& p) {
    p.pressOnMenu("Command1");
    QApplication::processEvents();
    p.screens().dispatch([&] { press(p); });
  };
};

TEST(ScreenFitGui, EveryLargeWindowOpensWithItsWholeFrameOnTheScreen) {
  const LargeWindow windows[] = {
      {"Form1", false, menuPress("Command7")},
      {"form5", false, menuPress("Command1")},
      {"Form4", false, menuPress("Command10")},
      {"Form10", false, menuPress("Command9")},
      {"form2", true, menuPress("Command2")},
      {"Form8", false, overHistoryScreen([](guitest::Program& p) {
         p.state().callerMode = 81;
         p.state().requestedRecordNo = p.state().currentHistoryNo;
         p.screens().show(store::window::lists);
         p.screens().unload(store::window::historyEntry);
       })},
      {"Form20", false, overHistoryScreen([](guitest::Program& p) { p.screens().show(store::window::outputInfo); })},
      {"Form6", false, overHistoryScreen([](guitest::Program& p) { p.history().Command30_Click(); })},
      {"Form11", false, overHistoryScreen([](guitest::Program& p) { p.history().Command79_Click(); })},
  };
  for (const QSize screenSize : {QSize(1366, 768), QSize(1600, 1000)}) {
    for (const LargeWindow& w : windows) {
      SCOPED_TRACE(std::string(w.window) + " on " + std::to_string(screenSize.width()) + "x" +
                   std::to_string(screenSize.height()));
      guitest::Program p(w.firstStart);
      p.screens().setScreenSize(screenSize.width() * 15, screenSize.height() * 15);
      p.screens().askWindowFrame = [] { return kTitleBarFrame; };
      ASSERT_NE(p.program.start(), nullptr);
      w.open(p);
      QApplication::processEvents();
      QWidget* top = p.widget(w.window);
      ASSERT_NE(top, nullptr);
      ASSERT_TRUE(top->isVisible());
      const screen::Form& model = *p.screens().loadedWindow(w.window);
      const QRect client = top->geometry();
      EXPECT_EQ(client, QRect(gui::px(model.left), gui::px(model.top), gui::px(model.width), gui::px(model.height)))
          << "drawn where the model placed it";
      const QRect frame = client.adjusted(-gui::px(kTitleBarFrame.left), -gui::px(kTitleBarFrame.top),
                                          gui::px(kTitleBarFrame.right), gui::px(kTitleBarFrame.bottom));
      EXPECT_TRUE(QRect(QPoint(0, 0), screenSize).contains(frame))
          << "frame at " << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    }
  }
}

// A window taller than the screen keeps its title bar on the screen, its close in reach.
TEST(ScreenFitGui, AWindowTallerThanTheScreenKeepsItsTitleBarOnIt) {
  guitest::Program p;
  p.screens().setScreenSize(1024 * 15, 600 * 15);
  p.screens().askWindowFrame = [] { return kTitleBarFrame; };
  ASSERT_NE(p.program.start(), nullptr);
  p.pressOnMenu("Command7");
  QApplication::processEvents();
  QWidget* top = p.widget("Form1");
  ASSERT_NE(top, nullptr);
  ASSERT_GT(top->height(), 600);
  EXPECT_EQ(top->geometry().top(), gui::px(kTitleBarFrame.top));
  EXPECT_EQ(top->geometry().left(), gui::px(kTitleBarFrame.left));
}

}  // namespace
