// The keypad on Qt's offscreen platform: opened over the history screen for the loss grid, drawn
// to a PNG, its keys and readout drawn from the model, a key pressed through the widget.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <string>

#include "gui/front_end.h"
#include "gui_support.h"
#include "history/history_entry_screen.h"
#include "keypad/keypad_window.h"
#include "store/keypad_handover.h"

namespace {

TEST(KeypadGui, TheKeypadOpensOverTheHistoryScreenAndTakesAKey) {
  guitest::qtApplication();
  gui::QtMessages messages;
  guitest::ProgramOnScreen program(messages);
  guitest::prepareDataFolder(program.folder.path(), program.folder.path() + "data/", {"ポンプ点検"});
  ASSERT_NE(guitest::openFromMenu(program, "Command1", "form5"), nullptr);

  // As the loss grid opens it for row 1.
  program.app.screens().dispatch([&] {
    store::ProgramState& s = program.app.state();
    s.callerMode = 22;
    s.clickedRow = 1;
    s.clickedCol = 1;
    const std::string amount = "1200";
    store::openKeypad(program.app, store::window::historyEntry, &amount);
  });
  QApplication::processEvents();
  QWidget* top = program.frontEnd.windowWidget("Form12");
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->windowTitle(), QStringLiteral("マウス電卓"));
  auto& model = program.app.screens().window<keypad::KeypadWindow>("Form12");
  auto* readout = top->findChild<QLabel*>("Readout");
  ASSERT_NE(readout, nullptr);
  EXPECT_EQ(readout->text(), QStringLiteral("1200"));
  guitest::drawToPng(top, "keypad.png");

  QPushButton* five = nullptr;
  for (QPushButton* b : top->findChildren<QPushButton*>())
    if (b->text() == QStringLiteral("5")) five = b;
  ASSERT_NE(five, nullptr);
  QTest::mouseClick(five, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(model.Readout.caption, "5");
  EXPECT_EQ(top->findChild<QLabel*>("Readout")->text(), QStringLiteral("5"));
}

}  // namespace
