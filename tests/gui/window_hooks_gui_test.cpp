// The windows of settings, calendar, analysis, import, mail and keypad as a user closes them: the
// title bar's close acts as the window's own end button (a main screen returns to the menu, a
// sub-window to its caller, the program runs on), Escape closes the open panel as its close button
// does, and in-cell editors lie over their cell with the keyboard focus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <string>
#include <vector>

#include "calendar/calendar_results_screen.h"
#include "calendar/schedule_screen.h"
#include "gui_support.h"
#include "history/history_entry_screen.h"
#include "keypad/keypad_window.h"
#include "layout_check.h"
#include "mail/search_window.h"
#include "mail/search_window_texts.h"
#include "program_windows.h"
#include "settings/initial_settings_screen.h"
#include "store/keypad_handover.h"
#include "store/ledger_record.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"
#include "support/scripted_messages_check.h"

namespace {

using guitest::open;
using guitest::Opening;
using guitest::openings;
using guitest::Program;
using guitest::reopen;

TEST(WindowHooksGui, TheTitleBarsCloseActsAsTheWindowsOwnEndButton) {
  for (const Opening& c : openings()) {
    SCOPED_TRACE(std::string(c.window) + " " + c.face + " back to " + c.caller);
    Program p(c.firstStart);
    QWidget* top = open(p, c);
    ASSERT_NE(top, nullptr);
    ASSERT_TRUE(top->isVisible());
    p.expectEndQuestionOf(c.window, "Command11");
    top->close();
    QApplication::processEvents();
    EXPECT_EQ(p.widget(c.window), nullptr) << "the window closed";
    EXPECT_FALSE(p.screens().programEnded());
    QWidget* caller = p.widget(c.caller);
    ASSERT_NE(caller, nullptr);
    EXPECT_TRUE(caller->isVisible());
  }
}

// Escape closes the panel in front as its "閉じる" does, and leaves the window open.
TEST(WindowHooksGui, EscapeClosesTheOpenPanel) {
  {
    SCOPED_TRACE("form2's list editor");
    Program p(true);
    QWidget* top = open(p, openings()[0]);
    ASSERT_NE(top, nullptr);
    auto& form = p.screens().window<settings::InitialSettingsScreen>("form2");
    QTest::mouseClick(top->findChild<QPushButton*>("Command31"), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(form.Picture6.visible);
    QTest::keyClick(top, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(form.Picture6.visible);
    EXPECT_NE(p.widget("form2"), nullptr);
  }
  {
    SCOPED_TRACE("Form4's search conditions");
    Program p;
    QWidget* top = open(p, openings()[1]);
    ASSERT_NE(top, nullptr);
    auto& form = p.screens().window<calendar::PlannedWorkScreen>("Form4");
    QTest::mouseClick(top->findChild<QPushButton*>("Command4"), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(form.Picture14.visible);
    QTest::keyClick(top, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(form.Picture14.visible);
    EXPECT_NE(p.widget("Form4"), nullptr);
  }
  {
    SCOPED_TRACE("the keypad");
    Program p;
    QWidget* top = open(p, openings().back());
    ASSERT_NE(top, nullptr);
    QTest::keyClick(top, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(p.widget("Form12"), nullptr);
    EXPECT_NE(p.widget("form5"), nullptr);
  }
}

// Clicks cell (r, c) of a grid (r counts the heading row) and expects the editor the handler
// shows to lie over that cell with the keyboard focus.
void expectEditorOnClickedCell(QWidget* top, QTableView* grid, const char* editorName, int r, int c) {
  ASSERT_NE(grid, nullptr);
  const int head = grid->horizontalHeader()->isVisible() ? 1 : 0;
  const QModelIndex at = grid->model()->index(r - head, c);
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(at).center());
  QApplication::processEvents();
  auto* editor = top->findChild<QLineEdit*>(editorName);
  ASSERT_NE(editor, nullptr);

  ASSERT_TRUE(editor->isVisible());
  const QRect cell = grid->visualRect(at);
  EXPECT_EQ(editor->mapTo(top, QPoint(0, 0)), grid->viewport()->mapTo(top, cell.topLeft()));
  EXPECT_EQ(editor->height(), cell.height());
  EXPECT_EQ(QApplication::focusWidget(), editor);
}

// The calendar's content editor and the settings' address editor lie over the clicked cell and
// have the focus, each time.
TEST(WindowHooksGui, InCellEditorsLieOnTheirCellWithTheFocus) {
  {
    SCOPED_TRACE("Form3's content editor");
    Program p;
    QWidget* top = open(p, openings()[4]);
    ASSERT_NE(top, nullptr);
    top->activateWindow();
    for (int row : {1, 3, 2}) {
      SCOPED_TRACE(row);
      expectEditorOnClickedCell(top, top->findChild<QTableView*>("f3Grid1"), "Text1", row, 1);
    }
  }
  {
    SCOPED_TRACE("form2's mail addresses");
    Program p(true);
    ASSERT_NE(p.program.start(), nullptr);
    p.state().sharedSettings[store::shared::mailFunction] = "1";  // the mail button shows
    store::writeSharedSettingsFile(p.state());
    QWidget* top = reopen(p, openings()[0]);
    ASSERT_NE(top, nullptr);
    top->activateWindow();
    QTest::mouseClick(top->findChild<QPushButton*>("Command4"), Qt::LeftButton);
    QApplication::processEvents();
    for (int row : {1, 4, 2}) {
      SCOPED_TRACE(row);
      expectEditorOnClickedCell(top, top->findChild<QTableView*>("MS2Grid5"), "Text3", row, 1);
    }
    expectEditorOnClickedCell(top, top->findChild<QTableView*>("MS2Grid4"), "Text3", 2, 1);
  }
}

// The mail face's address editor lies on the clicked cell with the focus; while it is open the
// title bar's close leaves the edit as its "閉じる" does, and then closes the window.
TEST(WindowHooksGui, TheMailFacesEditorLiesOnItsCellAndTheCloseLeavesTheEditFirst) {
  Program p;
  QWidget* top = open(p, openings()[7]);
  ASSERT_NE(top, nullptr);
  top->activateWindow();
  auto& form = p.screens().window<mail::SearchWindow>("Form11");
  for (int row : {2, 5}) {
    SCOPED_TRACE(row);
    p.messages.expect(std::string(store::title::confirm), std::string(mail::text::editQuestion),
                      screen::vbYes);
    expectEditorOnClickedCell(top, top->findChild<QTableView*>("MSFlexGrid10"), "Text3", row, 1);
  }
  ASSERT_TRUE(form.Picture7.visible);
  top->close();
  QApplication::processEvents();
  EXPECT_FALSE(form.Picture7.visible) << "the edit strip closed";
  ASSERT_NE(p.widget("Form11"), nullptr);
  top->close();
  QApplication::processEvents();
  EXPECT_EQ(p.widget("Form11"), nullptr);
  EXPECT_NE(p.widget("form5"), nullptr);
}

// The input box of each list the settings screen opens has the keyboard focus, the second and
// third time too; the keypad's entry box has it when the keypad opens.
TEST(WindowHooksGui, BoxesAHandlerShowsHaveTheKeyboardFocus) {
  {
    SCOPED_TRACE("form2's list editor");
    Program p(true);
    QWidget* top = open(p, openings()[0]);
    ASSERT_NE(top, nullptr);
    top->activateWindow();
    for (const char* list : {"Command31", "Command8", "Command13", "Command31"}) {
      SCOPED_TRACE(list);
      QTest::mouseClick(top->findChild<QPushButton*>(list), Qt::LeftButton);
      QApplication::processEvents();
      auto* box = top->findChild<QLineEdit*>("Text1");
      ASSERT_NE(box, nullptr);
      ASSERT_TRUE(box->isVisible());
      EXPECT_EQ(QApplication::focusWidget(), box);
    }
  }
  {
    SCOPED_TRACE("the keypad");
    Program p;
    QWidget* top = open(p, openings().back());
    ASSERT_NE(top, nullptr);
    top->activateWindow();
    QApplication::processEvents();
    auto* box = top->findChild<QLineEdit*>("Text1");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), box);
  }
}

// Each window as drawn when it opens, and with each of its pop-up panels shown: no caption,
// heading or cell is clipped, no row cut, nothing runs past its panel, and no control lies over
// another unless it is a panel shown in front.
TEST(WindowHooksGui, EveryCaptionFitsAndNothingOverlapsOnEachWindow) {
  for (const Opening& c : openings()) {
    SCOPED_TRACE(std::string(c.window) + " " + c.face);
    Program p(c.firstStart);
    QWidget* top = open(p, c);
    ASSERT_NE(top, nullptr);
    QApplication::processEvents();
    guitest::drawToPng(top,
                       std::string("fit_") + c.window + (*c.face ? std::string("_") + c.face : "") + ".png");
    // The faces of the search and mail window, each drawn by its own case.
    const std::vector<std::string> faces =
        std::string(c.window) == "Form11"
            ? std::vector<std::string>{"Picture46", "Picture34", "Picture24", "Picture41", "Picture1"}
            : std::vector<std::string>{};
    const std::vector<std::string> faults =
        guitest::faultsWithEachPanel(p.screens(), top, *p.screens().loadedWindow(c.window), faces);
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << guitest::joined(faults);
  }
}

// Quick hands: each open and each close comes from a zero timer right after the window first
// painted. Run under the sanitizer build this shows any widget outliving its form.
TEST(WindowHooksGui, EachWindowOpensAndClosesFiftyTimesFromZeroTimers) {
  for (const Opening& c : openings()) {
    SCOPED_TRACE(std::string(c.window) + " " + c.face);
    Program p(c.firstStart);
    ASSERT_NE(open(p, c), nullptr);
    for (int round = 0; round < 50; ++round) {
      QWidget* top = p.widget(c.window);
      ASSERT_NE(top, nullptr) << round;
      p.expectEndQuestionOf(c.window, "Command11");
      guitest::fromZeroTimer([&] { top->close(); });
      ASSERT_EQ(p.widget(c.window), nullptr) << round;
      ASSERT_NE(p.widget(c.caller), nullptr) << round;
      guitest::fromZeroTimer([&] { reopen(p, c); });
    }
    EXPECT_FALSE(p.screens().programEnded());
  }
}

}  // namespace
