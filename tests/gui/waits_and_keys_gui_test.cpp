// What a user sees while a step waits for another PC, and the keys' last slips: Return in the date
// and condition panels, a list's first row, the focus back on a bar's opener, and a name a screen
// reader speaks on every control that takes the focus.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "analysis/analysis_screen.h"
#include "calendar/calendar_results_screen.h"
#include "calendar/schedule_screen.h"
#include "gui_support.h"
#include "platform/file_lock.h"
#include "program_windows.h"
#include "screen/grid.h"
#include "store/messages.h"
#include "store/ledger_record.h"
#include "store/paths.h"
#include "store/settings_entries.h"
#include "support/child_processes.h"

namespace {

using guitest::keysAt;
using guitest::Program;

void postClick(QWidget* w) {
  const QPointF at(w->width() / 2.0, w->height() / 2.0);
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
    QCoreApplication::postEvent(
        w, new QMouseEvent(type, at, w->mapToGlobal(at), Qt::LeftButton,
                           type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier));
}

// A registration that finds another PC's step holding the lock says so on its window within half
// a second, and that what the user does meanwhile is not taken; it drops it alike, a click (the
// window's end button) and text the input method commits into the open editor, and registers the
// moment the lock is let go, its words gone.
TEST(LockWaitGui, ARegistrationThatWaitsSaysSoDropsTheInputMeanwhileAndGoesOnAsTheLockGoes) {
  Program p;
  QWidget* top = guitest::open(p, guitest::openings().at(4));  // the calendar results
  ASSERT_NE(top, nullptr);
  auto& results = p.screens().window<calendar::CalendarResultsScreen>(store::window::calendarResults);
  p.screens().dispatch([&] { results.f3Grid1.click(1, 1); });  // the content's editor, with the keys
  QApplication::processEvents();
  auto* editor = top->findChild<QLineEdit*>("Text1");
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(editor->isVisible());
  const QString editorBefore = editor->text();
  const std::string modelBefore = results.Text1.text();
  platform::testing::setUpdateLockWaitMs(60'000);
  std::thread releasing;
  {
    testsupport::UpdateLockHeldOnThread otherPc(store::updateLockPath(p.state()));
    const std::function<void()> frontEnds = p.screens().onLockWaitChanged;
    QElapsedTimer clock;
    qint64 shownAfter = -1;
    QString shownText;
    bool visible = false;
    p.screens().onLockWaitChanged = [&] {
      frontEnds();
      if (p.screens().lockWaitWord().empty() || shownAfter >= 0) return;
      shownAfter = clock.elapsed();
      if (auto* word = top->findChild<QLabel*>("orvaLockWait")) {
        visible = word->isVisible();
        shownText = word->text();
      }
      postClick(top->findChild<QPushButton*>("Command11"));  // the end button, clicked while it waits
      QInputMethodEvent* committed = new QInputMethodEvent;
      committed->setCommitString(QStringLiteral("追記"));
      QCoreApplication::postEvent(editor, committed);  // Japanese the input method commits meanwhile
      releasing = std::thread([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        otherPc.release();
      });
    };
    clock.start();
    QTest::mouseClick(top->findChild<QPushButton*>("Command10"), Qt::LeftButton);
    const qint64 registeredAfter = clock.elapsed();
    p.screens().onLockWaitChanged = frontEnds;
    if (releasing.joinable()) releasing.join();
    EXPECT_GE(shownAfter, 0) << "the registration waited";
    EXPECT_LT(shownAfter, 500);
    EXPECT_TRUE(visible);
    const QStringList shownLines = shownText.split(QLatin1Char('\n'));
    EXPECT_EQ(shownLines.value(0).toStdString(), store::notice::waitingForAnotherPc);
    EXPECT_EQ(shownLines.value(1).toStdString(), store::notice::inputNotTakenWhileWaiting)
        << "it says that what the user does meanwhile is not taken";
    EXPECT_EQ(shownLines.size(), 2);
    EXPECT_LT(registeredAfter, 30'000) << "it went on as the lock went, not at the end of its wait";
  }
  platform::testing::setUpdateLockWaitMs(-1);
  QApplication::processEvents();
  auto* word = top->findChild<QLabel*>("orvaLockWait");
  EXPECT_TRUE(!word || !word->isVisible()) << "the words go with the wait";
  EXPECT_TRUE(p.screens().lockWaitWord().empty());
  auto* notice = top->findChild<QLabel*>("orvaNotice");
  ASSERT_NE(notice, nullptr) << "registered";
  EXPECT_EQ(notice->text(), QString::fromUtf8(store::notice::registered.data()));
  EXPECT_NE(p.widget("Form3"), nullptr) << "the click made while it waited did not run after it";
  EXPECT_EQ(editor->text().toStdString(), editorBefore.toStdString())
      << "the text committed while it waited did not land";
  EXPECT_EQ(results.Text1.text(), modelBefore);
}

// Return in a drop-down box of a date or condition panel presses the panel's decide button, also
// where it reads other than "決定".
TEST(PanelKeysGui, ReturnDecidesInTheDateAndConditionPanels) {
  struct Case {
    const char* what;
    int opening;
    const char* panelButton;  // opens the panel, "" when it shows with the window
    const char* box;
    const char* window;
    std::function<screen::CommandButton&(Program&)> decide;
  };
  const auto schedule = [](Program& p) -> calendar::PlannedWorkScreen& {
    return p.screens().window<calendar::PlannedWorkScreen>("Form4");
  };
  const Case cases[] = {
      {"daily report date", 2, "Command2", "Combo3", "Form4",
       [&](Program& p) -> screen::CommandButton& { return schedule(p).Command10; }},
      {"schedule conditions", 1, "Command4", "Combo1", "Form4",
       [&](Program& p) -> screen::CommandButton& { return schedule(p).Command9; }},
      {"analysis conditions", 5, "", "Combo3", "Form6",
       [](Program& p) -> screen::CommandButton& {
         return p.screens().window<analysis::AnalysisScreen>("Form6").Command30;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Program p;
    QWidget* top = guitest::open(p, guitest::openings().at(static_cast<std::size_t>(c.opening)));
    ASSERT_NE(top, nullptr);
    if (*c.panelButton) {
      ASSERT_TRUE(guitest::clickButton(top, c.panelButton));
    }
    screen::CommandButton& decide = c.decide(p);
    int pressed = 0;
    decide.onClick = [&] { ++pressed; };
    QWidget* box = top->findChild<QWidget*>(c.box);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isVisible());
    box->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(pressed, 1) << decide.caption;
  }
}

// The schedule's area list, which has no heading row, starts on its first row as it takes the
// keys: Return picks the first factory (it picked the second).
TEST(PanelKeysGui, AListThatTakesTheKeysStartsOnItsFirstRow) {
  Program p(false, {{store::shared::equipmentChoiceFromData, "1"}});
  guitest::writeLedgerRecord(p.program.folder.path() + "data/", 2, [](store::LedgerRecord& r) {
    r.setField(store::ledgerField::machineNo, "P-200");
    r.setField(store::ledgerField::factoryName, "第二工場");
  });
  QWidget* top = guitest::open(p, guitest::openings().at(1));
  ASSERT_NE(top, nullptr);
  ASSERT_TRUE(guitest::clickButton(top, "Command4"));
  auto& schedule = p.screens().window<calendar::PlannedWorkScreen>("Form4");
  screen::Grid& list = schedule.MSFlexGrid1;
  ASSERT_GE(list.rows(), 2);
  ASSERT_EQ(list.textMatrix(0, 0), "第一工場");
  QWidget* grid = top->findChild<QWidget*>("MSFlexGrid1");
  ASSERT_NE(grid, nullptr);
  grid->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  QTest::keyClick(grid, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(schedule.Label20.caption, "第一工場");
}

// The import window's 保全履歴 bar stands in its main strip's place: closed, it gives the keys back to
// the button that opened it, not to the strip's first button.
TEST(PanelKeysGui, AClosedBarGivesTheKeysBackToItsOpener) {
  Program p;
  QWidget* top = guitest::open(p, guitest::openings().at(3));
  ASSERT_NE(top, nullptr);
  auto* opener = top->findChild<QPushButton*>("Command10");
  ASSERT_NE(opener, nullptr);
  opener->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  QTest::keyClick(opener, Qt::Key_Space);
  QApplication::processEvents();
  ASSERT_TRUE(top->findChild<QPushButton*>("Command39")->isVisible());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  QApplication::processEvents();
  ASSERT_FALSE(top->findChild<QPushButton*>("Command39")->isVisible());
  EXPECT_EQ(keysAt(), "Command10");
}

// Every control of every window that takes the focus has a name a screen reader speaks: its
// caption or the label that names it (the schedule's periods behind its conditions button).
TEST(AccessibleNamesGui, EveryControlThatTakesTheFocusHasANameToSpeak) {
  for (const guitest::Opening& c : guitest::openings()) {
    SCOPED_TRACE(std::string(c.window) + " " + c.face);
    Program p(c.firstStart);
    QWidget* top = guitest::open(p, c);
    ASSERT_NE(top, nullptr);
    std::vector<QWidget*> faces{top};
    const auto check = [&] {
      for (QWidget* w : top->findChildren<QWidget*>()) {
        if (!w->isVisible() || !(w->focusPolicy() & Qt::TabFocus) || w->objectName().startsWith("qt_")) continue;
        if (w->objectName().isEmpty()) continue;  // a part of a control (a box's own line)
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(w);
        const QString name = spoken ? spoken->text(QAccessible::Name) : QString();
        EXPECT_FALSE(name.trimmed().isEmpty()) << w->objectName().toStdString();
      }
    };
    check();
    if (std::string(c.window) == "Form4" && std::string(c.face) == "schedule") {
      ASSERT_TRUE(guitest::clickButton(top, "Command4"));
      check();
    }
  }
}

}  // namespace
