// The keypad on Qt's offscreen platform: opened over the history screen for the loss grid, drawn
// to a PNG, its keys and readout drawn from the model, a key pressed through the widget; opened
// on a code of the item-list editor, it follows its word through an insert.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <functional>
#include <string>

#include "gui/front_end.h"
#include "gui/widgets.h"
#include "gui_support.h"
#include "history/history_entry_screen.h"
#include "keypad/keypad_window.h"
#include "program_windows.h"
#include "screen/grid.h"
#include "screen/placement.h"
#include "settings/initial_settings_screen.h"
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

// On the item-list editor: the keypad opened on 第二工場's code still shows "F2" after "挿　入" put
// a blank slot at that row, and the code typed then lands on 第二工場, now one row down; the count
// label and the closing empty slot follow the insert.
TEST(KeypadGui, TheKeypadOnAListCodeFollowsItsWordThroughAnInsert) {
  guitest::Program p(true);
  ASSERT_NE(p.program.start(), nullptr);
  QWidget* settings = p.openFromMenu("Command2", "form2");
  ASSERT_NE(settings, nullptr);
  p.screens().dispatch([&] {
    store::ProgramState& s = p.state();
    const std::pair<const char*, const char*> entries[] = {
        {"F1", "第一工場"}, {"F2", "第二工場"}, {"F3", "第三工場"}};
    for (int i = 1; i <= 3; ++i) {
      s.listCode(2, i) = store::ListCode::ofText(entries[i - 1].first);
      s.listText(2, i) = entries[i - 1].second;
    }
    s.listCode(2, 4) = store::ListCode::absent();
    s.listText(2, 4).clear();
    s.sharedSettings[store::shared::itemListCount(2)] = "4";
  });
  ASSERT_TRUE(guitest::clickButton(settings, "Command8"));
  auto* grid = settings->findChild<QTableView*>("sf1Grid");
  ASSERT_NE(grid, nullptr);
  guitest::clickCell(grid, 2, 1);
  QWidget* keypad = p.widget("Form12");
  ASSERT_NE(keypad, nullptr);
  ASSERT_TRUE(keypad->isVisible());
  EXPECT_EQ(keypad->findChild<QLineEdit*>("Text1")->text(), QStringLiteral("F2"));

  p.messages.expect("登録確認", " このまま実行しますか？　　　", screen::vbYes);
  ASSERT_TRUE(guitest::clickButton(settings, "Command37"));
  keypad = p.widget("Form12");
  ASSERT_NE(keypad, nullptr);
  auto* typed = keypad->findChild<QLineEdit*>("Text1");
  EXPECT_EQ(typed->text(), QStringLiteral("F2"));
  const auto cell = [&](int r, int c) {
    return grid->model()->data(grid->model()->index(r - 1, c)).toString();
  };
  EXPECT_EQ(cell(2, 2), QStringLiteral("　"));
  EXPECT_EQ(cell(3, 2), QStringLiteral("第二工場"));
  EXPECT_EQ(settings->findChild<QLabel*>("Label1")->text(), QStringLiteral("5"));
  EXPECT_EQ(grid->model()->rowCount(), 5);
  EXPECT_EQ(cell(5, 2), QString());
  guitest::drawToPng(settings, "keypad_after_insert.png");

  typed->selectAll();
  QTest::keyClicks(typed, "K9");
  QTest::keyClick(typed, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_FALSE(p.screens().isLoaded("Form12"));
  EXPECT_EQ(p.state().listCode(2, 3).text, "K9");
  EXPECT_EQ(p.state().listCode(2, 2).text, "　");
  EXPECT_EQ(cell(3, 1), QStringLiteral("K9"));
}

// On a 1600x1000 screen the keypad opened on a code of the item-list editor stands beside the
// editor, inside the screen, with every button of the settings window in view.
TEST(KeypadGui, TheKeypadOpensBesideTheListEditorClearOfItsButtons) {
  guitest::Program p(true);
  p.screens().setScreenSize(1600 * 15, 1000 * 15);
  ASSERT_NE(p.program.start(), nullptr);
  QWidget* settings = p.openFromMenu("Command2", "form2");
  ASSERT_NE(settings, nullptr);
  ASSERT_TRUE(guitest::clickButton(settings, "Command8"));
  guitest::clickCell(settings->findChild<QTableView*>("sf1Grid"), 1, 1);
  QWidget* keypad = p.widget("Form12");
  ASSERT_NE(keypad, nullptr);
  ASSERT_TRUE(keypad->isVisible());
  const QRect place = keypad->geometry();
  EXPECT_TRUE(QRect(0, 0, 1600, 1000).contains(place)) << place.x() << "," << place.y();
  int buttons = 0;
  for (QPushButton* b : settings->findChildren<QPushButton*>()) {
    if (!b->isVisible()) continue;
    ++buttons;
    const QRect at(b->mapToGlobal(QPoint(0, 0)), b->size());
    EXPECT_FALSE(place.intersects(at)) << b->objectName().toStdString() << " " << b->text().toStdString();
  }
  EXPECT_GE(buttons, 6) << "the editor's buttons show";
  const QRect grid(settings->findChild<QTableView*>("sf1Grid")->mapToGlobal(QPoint(0, 0)),
                   settings->findChild<QTableView*>("sf1Grid")->size());
  EXPECT_GE(place.left(), grid.right() - 5) << "beside the list, not over it";
}

// On a 1600x1000 screen the keypad's whole frame as the window system draws it, not only its
// client area, stands clear of every shown button of the window that opened it, for each opener:
// the frame the front end told the model is where the model placed it.
TEST(KeypadGui, TheKeypadsFrameCoversNoneOfItsOpenersButtons) {
  struct Case {
    const char* what;
    bool firstStart;
    const char* menuButton;
    const char* opener;
    std::function<void(guitest::Program&, QWidget*)> open;
  };
  const auto byModel = [](const char* grid, int r, int c) {
    return [grid, r, c](guitest::Program& p, QWidget*) {
      p.screens().dispatch([&] {
        screen::Form* f = p.screens().loadedWindow(store::window::ledger);
        if (!f) f = p.screens().loadedWindow(store::window::historyEntry);
        ASSERT_NE(f, nullptr);
        dynamic_cast<screen::Grid*>(f->findControl(grid))->click(r, c);
      });
      QApplication::processEvents();
    };
  };
  const Case cases[] = {
      {"settings: labour rate", true, "Command2", "form2",
       [](guitest::Program&, QWidget* opener) {
         ASSERT_TRUE(guitest::clickButton(opener, "Command39"));
         QTest::mouseClick(opener->findChild<QLabel*>("Label85"), Qt::LeftButton);
         QApplication::processEvents();
       }},
      {"settings: list code", true, "Command2", "form2",
       [](guitest::Program&, QWidget* opener) {
         ASSERT_TRUE(guitest::clickButton(opener, "Command8"));
         guitest::clickCell(opener->findChild<QTableView*>("sf1Grid"), 1, 1);
       }},
      {"ledger: machine number", false, "Command7", "Form1", byModel("f1Grid3", 0, 0)},
      {"ledger: serial number", false, "Command7", "Form1", byModel("f1grid2", 14, 1)},
      {"ledger: calendar budget", false, "Command7", "Form1", byModel("f1Grid1", 1, 3)},
      {"history: actual cost", false, "Command1", "form5", byModel("SF5Grid3", 14, 1)},
      {"history: loss amount", false, "Command1", "form5", byModel("MSFlexGrid2", 1, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    guitest::Program p(c.firstStart);
    p.screens().setScreenSize(1600 * 15, 1000 * 15);
    ASSERT_NE(p.program.start(), nullptr);
    p.state().clientSettings[store::client::adminRights] = "1";  // the settings' 初期設定 shows
    QWidget* opener = p.openFromMenu(c.menuButton, c.opener);
    ASSERT_NE(opener, nullptr);
    c.open(p, opener);
    QWidget* keypad = p.widget("Form12");
    ASSERT_NE(keypad, nullptr);
    ASSERT_TRUE(keypad->isVisible());
    const QRect frame = keypad->frameGeometry();
    const screen::FrameMargins told = p.screens().windowFrame();
    ASSERT_GT(told.top, 0) << "the frame the window system draws is told";
    const auto& model = p.screens().window<keypad::KeypadWindow>("Form12");
    EXPECT_EQ(frame, QRect(gui::px(model.left - told.left), gui::px(model.top - told.top),
                           gui::px(model.width + told.left + told.right),
                           gui::px(model.height + told.top + told.bottom)));
    EXPECT_TRUE(QRect(0, 0, 1600, 1000).contains(frame)) << frame.x() << "," << frame.y();
    for (QPushButton* b : opener->findChildren<QPushButton*>()) {
      if (!b->isVisible()) continue;
      const QRect at(b->mapToGlobal(QPoint(0, 0)), b->size());
      EXPECT_FALSE(frame.intersects(at))
          << b->objectName().toStdString() << " " << b->text().toStdString() << " at " << at.x() << ","
          << at.y() << " under the frame at " << frame.x() << "," << frame.y();
    }
  }
}

}  // namespace
