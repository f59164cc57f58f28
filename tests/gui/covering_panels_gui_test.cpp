// Panels that open over a window's controls, on the real widgets: Escape closes the panel (not the
// one behind it, not the window), and what it lay over takes clicks again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "gui_support.h"
#include "program_windows.h"
#include "screen/grid.h"
#include "store/history_record.h"

namespace {

struct CoveringPanel {
  const char* what;
  const char* window;
  std::function<QWidget*(guitest::Program&)> openWindow;
  std::vector<const char*> opening;  // the buttons pressed in turn to open the panel
  const char* panel;
  const char* behind;                // a panel that stays open behind it, or ""
  std::vector<const char*> covered;  // what the panel lies over while open
};

QWidget* historyListOver(guitest::Program& p) {
  if (!p.openFromMenu("Command1", "form5")) return nullptr;
  guitest::openHistoryList(p.program);
  return p.widget("Form8");
}

// Whether a click anywhere on the widget reaches it (or a part of it, as a grid's viewport): at its
// middle and near each corner.
bool takesClicks(QWidget* top, QWidget* w) {
  const QRect r = w->rect().adjusted(8, 8, -8, -8);
  for (const QPoint at : {r.center(), r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()}) {
    QWidget* hit = top->childAt(w->mapTo(top, at));
    if (!hit || (hit != w && !w->isAncestorOf(hit))) return false;
  }
  return true;
}

TEST(CoveringPanelsGui, EscapeClosesThePanelInFrontAndWhatItLayOverTakesClicksAgain) {
  const CoveringPanel cases[] = {
      {"history overview", "Form8", historyListOver, {"Command62"}, "Picture41", "", {"f8Grid1", "Command1"}},
      {"import folder over the list-item area",
       "Form10",
       [](guitest::Program& p) { return p.openFromMenu("Command9", "Form10"); },
       {"Command13", "Command36"},
       "Picture2",
       "Picture6",
       {"S10Grid2", "Command36", "Command22"}},
  };
  for (const CoveringPanel& c : cases) {
    SCOPED_TRACE(c.what);
    guitest::Program p;
    ASSERT_NE(p.program.start(), nullptr);
    QWidget* top = c.openWindow(p);
    ASSERT_NE(top, nullptr);
    top->activateWindow();
    for (const char* button : c.opening) ASSERT_TRUE(guitest::clickButton(top, button));
    auto* panel = top->findChild<QWidget*>(c.panel);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->isVisible());
    for (const char* name : c.covered) {
      QWidget* w = top->findChild<QWidget*>(name);
      ASSERT_NE(w, nullptr) << name;
      EXPECT_FALSE(takesClicks(top, w)) << name << " lies under the panel while it is open";
    }

    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : top, Qt::Key_Escape);
    QApplication::processEvents();
    ASSERT_EQ(p.widget(c.window), top) << "the window stays open";
    EXPECT_FALSE(panel->isVisible()) << "Escape closes the panel";
    if (*c.behind) {
      EXPECT_TRUE(top->findChild<QWidget*>(c.behind)->isVisible()) << "the panel behind stays";
    }
    for (const char* name : c.covered) EXPECT_TRUE(takesClicks(top, top->findChild<QWidget*>(name))) << name;
  }
}

// The history overview opened over the list takes the keys: its grid has the focus, End and Down
// move its current cell (not the list's behind it), and Escape gives the focus back to the button
// that opened it, which the overview hid.
TEST(CoveringPanelsGui, TheHistoryOverviewTakesTheKeysAndGivesThemBackToItsButton) {
  guitest::Program p;
  const std::string data = p.program.folder.path() + "data/";
  for (long long n = 2; n <= 40; ++n)
    guitest::writeHistoryRecord(data, n,
                                {{store::historyField::subject, "点検" + std::to_string(n)},
                                 {store::historyField::machineNo, "P-100"},
                                 {store::historyField::occurrenceDate, "2020/11/05"}});
  ASSERT_NE(p.program.start(), nullptr);
  QWidget* top = historyListOver(p);
  ASSERT_NE(top, nullptr);
  top->activateWindow();
  QApplication::processEvents();
  auto& form = *p.screens().loadedWindow("Form8");
  auto& list = dynamic_cast<screen::Grid&>(*form.findControl("f8Grid1"));
  auto& overview = dynamic_cast<screen::Grid&>(*form.findControl("f5Grid9"));
  auto* listTable = top->findChild<QTableView*>("f8Grid1");
  auto* overviewTable = top->findChild<QTableView*>("f5Grid9");
  ASSERT_NE(listTable, nullptr);
  ASSERT_NE(overviewTable, nullptr);
  listTable->setFocus();
  QApplication::processEvents();
  const int listRow = list.row(), listCol = list.col();
  const int listScroll = listTable->horizontalScrollBar()->value();

  ASSERT_TRUE(guitest::clickButton(top, "Command62"));
  ASSERT_TRUE(overviewTable->isVisible());
  ASSERT_EQ(overview.rows(), 41);
  EXPECT_EQ(QApplication::focusWidget(), overviewTable);
  EXPECT_EQ(form.focusedControl(), &overview)
      << (form.focusedControl() ? form.focusedControl()->name() : "none");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home, Qt::ControlModifier);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
  QApplication::processEvents();
  EXPECT_EQ(overview.row(), 2) << "Control+Home, then Down moves the overview's current row";
  EXPECT_EQ(overview.col(), overview.cols() - 1) << "End moves to the overview's last column";
  EXPECT_EQ(list.row(), listRow);
  EXPECT_EQ(list.col(), listCol);
  EXPECT_EQ(listTable->horizontalScrollBar()->value(), listScroll) << "the list behind does not scroll";

  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_FALSE(overviewTable->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), top->findChild<QWidget*>("Command62"))
      << "the focus is back on the button that opened the overview";
  EXPECT_EQ(form.focusedControl(), form.findControl("Command62"));
  guitest::drawToPng(top, "overview_closed_focus.png");
}

}  // namespace
