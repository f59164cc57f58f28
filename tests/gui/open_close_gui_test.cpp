// Windows opened and closed over and over from zero timers, as quick hands do: each click comes
// right after the window first painted, while its table views still have layout timers pending.
// Run under the sanitizer build this shows any widget outliving its form.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <string>

#include "gui_support.h"
#include "support/scripted_messages_check.h"

namespace {

struct WindowOpening {
  const char* menuButton;
  const char* window;
  bool byTitleBar;  // closed by the title bar's close button, else by its own end button
};

class OpenCloseGui : public guitest::ScriptedProgramTest {};

TEST_F(OpenCloseGui, EachWindowOpensAndClosesFiftyTimesFromZeroTimers) {
  const WindowOpening openings[] = {{"Command1", "form5", false},
                                    {"Command1", "form5", true},
                                    {"Command7", "Form1", false},
                                    {"Command7", "Form1", true}};
  guitest::prepareSettings(program.folder.path(), data, {{store::shared::calendarStartYearMonth, "2020/04"}});
  QWidget* menu = program.start();
  ASSERT_NE(menu, nullptr);
  for (const WindowOpening& o : openings) {
    SCOPED_TRACE(std::string(o.window) + (o.byTitleBar ? " by the title bar" : " by its end button"));
    for (int round = 0; round < 50; ++round) {
      guitest::fromZeroTimer(
          [&] { QTest::mouseClick(menu->findChild<QPushButton*>(o.menuButton), Qt::LeftButton); });
      QWidget* top = program.frontEnd.windowWidget(o.window);
      ASSERT_NE(top, nullptr) << round;
      guitest::fromZeroTimer([&] {
        if (o.byTitleBar)
          top->close();
        else
          QTest::mouseClick(top->findChild<QPushButton*>("Command4"), Qt::LeftButton);
      });
      ASSERT_EQ(program.frontEnd.windowWidget(o.window), nullptr) << round;
      menu = program.frontEnd.windowWidget("ORVAmenu");
      ASSERT_NE(menu, nullptr) << round;
    }
  }
  EXPECT_FALSE(program.app.screens().programEnded());
}

}  // namespace
