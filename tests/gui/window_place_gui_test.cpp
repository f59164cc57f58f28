// A window the user moved or sized keeps that place and size until it is closed: also when a
// window opens over it (the program unloads it meanwhile) and closes again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QRect>
#include <QTest>
#include <string>

#include "gui_support.h"
#include "program_windows.h"

namespace {

// Where the user puts a window: moved right and down, and made a little larger.
QRect movedByTheUser(const QRect& g) {
  return QRect(g.topLeft() + QPoint(37, 23), g.size() + QSize(20, 10));
}

std::string text(const QRect& g) {
  return std::to_string(g.x()) + "," + std::to_string(g.y()) + " " + std::to_string(g.width()) + "x" +
         std::to_string(g.height());
}

TEST(WindowPlaceGui, AWindowTheUserMovedComesBackWhereTheyPutItWhenTheWindowOverItCloses) {
  struct Case {
    const char* what;
    const char* menuButton;  // opens the window
    const char* window;
    const char* openOver;  // its button that opens the window over it
    const char* over;
  };
  const Case cases[] = {
      {"the history list over the history screen", "Command1", "form5", "Command7", "Form8"},
      {"the ledger list over the ledger screen", "Command7", "Form1", "Command9", "Form8"},
      {"the analysis over the history screen", "Command1", "form5", "Command30", "Form6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    guitest::Program p;
    ASSERT_NE(p.program.start(), nullptr);
    QWidget* top = p.openFromMenu(c.menuButton, c.window);
    ASSERT_NE(top, nullptr);
    const QRect placed = top->geometry();
    const QRect moved = movedByTheUser(placed);
    top->setGeometry(moved);
    QApplication::processEvents();

    ASSERT_TRUE(guitest::clickButton(top, c.openOver));
    QWidget* over = p.widget(c.over);
    ASSERT_NE(over, nullptr);
    ASSERT_TRUE(over->isVisible());
    over->close();  // by its title bar, as its close button
    QApplication::processEvents();
    ASSERT_EQ(p.widget(c.over), nullptr);

    QWidget* back = p.widget(c.window);
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(back->isVisible());
    EXPECT_EQ(text(back->geometry()), text(moved)) << "placed at first at " << text(placed);

    // And once more.
    ASSERT_TRUE(guitest::clickButton(back, c.openOver));
    ASSERT_NE(p.widget(c.over), nullptr);
    p.widget(c.over)->close();
    QApplication::processEvents();
    ASSERT_NE(p.widget(c.window), nullptr);
    EXPECT_EQ(text(p.widget(c.window)->geometry()), text(moved));
  }
}

// The place is the user's until the window is closed: opened again from the menu, a window stands
// where the program places it, and the window that lay over it opens at its own place.
TEST(WindowPlaceGui, AWindowClosedAndOpenedAgainStandsWhereTheProgramPlacesIt) {
  guitest::Program p;
  ASSERT_NE(p.program.start(), nullptr);
  QWidget* history = p.openFromMenu("Command1", "form5");
  ASSERT_NE(history, nullptr);
  const QRect placed = history->geometry();
  ASSERT_TRUE(guitest::clickButton(history, "Command7"));
  QWidget* list = p.widget("Form8");
  ASSERT_NE(list, nullptr);
  const QRect listPlaced = list->geometry();
  list->setGeometry(movedByTheUser(listPlaced));
  QApplication::processEvents();
  list->close();
  QApplication::processEvents();
  history = p.widget("form5");
  ASSERT_NE(history, nullptr);
  ASSERT_TRUE(guitest::clickButton(history, "Command7"));
  ASSERT_NE(p.widget("Form8"), nullptr);
  EXPECT_EQ(text(p.widget("Form8")->geometry()), text(listPlaced)) << "the list was closed";
  p.widget("Form8")->close();
  QApplication::processEvents();

  history = p.widget("form5");
  ASSERT_NE(history, nullptr);
  history->setGeometry(movedByTheUser(placed));
  QApplication::processEvents();
  history->close();  // its end button: back to the menu
  QApplication::processEvents();
  ASSERT_EQ(p.widget("form5"), nullptr);
  QWidget* again = p.openFromMenu("Command1", "form5");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(text(again->geometry()), text(placed));
}

}  // namespace
