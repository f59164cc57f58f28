// Every state a window can show (a panel, an import bar, the plan's result view, a pick list,
// the explanation of an output), as a user reaches it: the title bar's close and Escape press the
// close of that state, and the program runs on; the window is drawn without clipped or covered
// captions in each state, and with a message shown over it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gui_support.h"
#include "layout_check.h"
#include "program_windows.h"
#include "window_states.h"

namespace {

using guitest::Program;
namespace ws = guitest::states;

// Counts the presses of a button while it keeps doing what it does.
int* countPresses(screen::Form& form, const char* button) {
  screen::Control* b = form.findControl(button);
  if (!b) return nullptr;
  auto presses = std::make_shared<int>(0);
  b->onClick = [presses, original = b->onClick] {
    ++*presses;
    if (original) original();
  };
  static std::vector<std::shared_ptr<int>> kept;
  kept.push_back(presses);
  return presses.get();
}

enum class Gesture { TitleBarClose, Escape };

void closeAndCount(const ws::State& c, Gesture gesture) {
  Program p(c.firstStart, c.shared);
  QWidget* top = c.open(p);
  ASSERT_NE(top, nullptr);
  ASSERT_TRUE(top->isVisible());
  top->activateWindow();
  QApplication::processEvents();
  int* presses = countPresses(*p.screens().loadedWindow(c.window), c.closeButton);
  ASSERT_NE(presses, nullptr) << c.closeButton;
  screen::Form& form = *p.screens().loadedWindow(c.window);
  if (gesture == Gesture::Escape && form.focusedControl() && form.focusedControl()->overCell.grid) {
    // Escape in an editor over a cell closes the editor alone; the next one closes the panel.
    screen::Control* editor = form.focusedControl();
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : top, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(editor->isShown()) << editor->name() << " closed";
    EXPECT_EQ(*presses, 0) << c.closeButton << " not pressed with the editor";
  }
  if (gesture == Gesture::TitleBarClose || c.escapes) p.expectEndQuestionOf(c.window, c.closeButton);
  if (gesture == Gesture::TitleBarClose)
    top->close();
  else
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : top, Qt::Key_Escape);
  QApplication::processEvents();
  const int expected = gesture == Gesture::TitleBarClose || c.escapes ? 1 : 0;
  EXPECT_EQ(*presses, expected) << c.closeButton;
  EXPECT_FALSE(p.screens().programEnded());
  EXPECT_FALSE(p.screens().loadedWindows().empty());
}

TEST(WindowStatesGui, TheTitleBarsCloseDoesWhatTheStatesCloseButtonDoes) {
  for (const ws::State& c : ws::states()) {
    SCOPED_TRACE(c.name);
    closeAndCount(c, Gesture::TitleBarClose);
  }
}

TEST(WindowStatesGui, EscapeClosesTheOpenPanelListOrWindowAsItsCloseButtonDoes) {
  for (const ws::State& c : ws::states()) {
    SCOPED_TRACE(c.name);
    closeAndCount(c, Gesture::Escape);
  }
}

// Each window in each of its states, drawn: no caption is clipped, nothing is cut or covered
// half, no picture button is a blank box; and the count panel offers its standard top.
TEST(WindowStatesGui, EveryStateOfEveryWindowIsDrawnWhole) {
  for (const ws::State& c : ws::states()) {
    SCOPED_TRACE(c.name);
    Program p(c.firstStart, c.shared);
    QWidget* top = c.open(p);
    ASSERT_NE(top, nullptr);
    QApplication::processEvents();
    std::string png = std::string("state_") + c.name + ".png";
    std::replace(png.begin(), png.end(), ' ', '_');
    guitest::drawToPng(top, png);
    std::vector<std::string> faults = guitest::layoutFaults(top);
    for (const std::string& f : guitest::blankPictureButtons(*p.screens().loadedWindow(c.window)))
      faults.push_back(f);
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << guitest::joined(faults);
  }
  {
    SCOPED_TRACE("the import window's workbook format");
    Program p(false, {{store::shared::excelExtensionMode, "1"}});
    QWidget* top = ws::importPressing(p, {});
    ASSERT_NE(top, nullptr);
    auto* format = top->findChild<QLabel*>("Label26");
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->text(), QStringLiteral(" Excel形式　.xlsx  or .xlsm")) << "on one line, whole";
  }
  {
    SCOPED_TRACE("the count panel on a new installation");
    Program p(true);
    QWidget* top = ws::settingsPressing(p, "Command12");
    ASSERT_NE(top, nullptr);
    auto* box = top->findChild<QComboBox*>("Combo10");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->currentText(), QStringLiteral("500"));
  }
}

}  // namespace
