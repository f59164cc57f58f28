// The windows as a user meets them, driven through the real Qt widgets on the offscreen platform:
// panels a handler shows lie in front of what they overlap, the input box of every pick list has
// the keyboard focus, typed text is what the handlers read, leaving an editor keeps its text,
// Escape closes the open panel, in-cell editors lie on their cell, grids open at their first
// column, and the title bar's close button acts as the window's end button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <string>
#include <vector>

#include "gui_support.h"
#include "history/history_entry_screen.h"
#include "history/history_texts.h"
#include "ledger/ledger_screen.h"
#include "lists/list_screen.h"
#include "screen/grid.h"
#include "store/ledger_record.h"
#include "store/shared_messages.h"
#include "support/scripted_messages_check.h"

namespace {

using guitest::clickCell;
using guitest::typeText;

namespace hf = store::historyField;

// A first start of the program whose boxes follow a script.
struct ScriptedProgram {
  QWidget* open(const char* menuButton, const std::string& window) {
    return guitest::openFromMenu(program, menuButton, window);
  }
  screen::Application& screens() { return program.app.screens(); }
  store::ProgramState& state() { return program.app.state(); }

  QApplication& qt = guitest::qtApplication();
  screen::ScriptedMessages messages;
  testsupport::ScriptedMessagesCheck check{messages};
  guitest::ProgramOnScreen program{messages};
};

// The widget the user reaches at point p of widget w.
QWidget* widgetAt(QWidget* top, QWidget* w, QPoint p) {
  return top->childAt(w->mapTo(top, p));
}

bool belongsTo(QWidget* hit, QWidget* panel) {
  return hit == panel || (hit && panel->isAncestorOf(hit));
}

// The centre of the panel and of each of its visible buttons and boxes reach the panel.
void expectInFront(QWidget* top, QWidget* panel, const std::string& what) {
  ASSERT_NE(panel, nullptr) << what;
  ASSERT_TRUE(panel->isVisible()) << what;
  QWidget* hit = widgetAt(top, panel, panel->rect().center());
  EXPECT_TRUE(belongsTo(hit, panel)) << what << ": the centre reaches " << (hit ? hit->objectName().toStdString() : "nothing");
  for (QWidget* child : panel->findChildren<QWidget*>()) {
    const bool control = qobject_cast<QPushButton*>(child) || qobject_cast<QLineEdit*>(child) ||
                         qobject_cast<QListWidget*>(child) || qobject_cast<QComboBox*>(child);
    if (!control || !child->isVisible() || child->parentWidget() != panel) continue;
    QWidget* reached = widgetAt(top, child, child->rect().center());
    EXPECT_TRUE(belongsTo(reached, child) || reached == child)
        << what << ": " << child->objectName().toStdString() << " is covered by "
        << (reached ? reached->objectName().toStdString() : "nothing");
  }
}

// Every panel hidden in the design state, shown as a handler shows it, lies in front of what it
// overlaps, with its buttons reachable.
void expectEveryPanelInFront(ScriptedProgram& p, QWidget* top, screen::Form& form) {
  for (screen::Control* c : form.controls()) {
    if (c->kind() != screen::ControlKind::PictureBox || c->visible || (c->container && !c->container->isShown()))
      continue;
    p.screens().dispatch([&] { c->visible = true; });
    QApplication::processEvents();
    expectInFront(top, top->findChild<QWidget*>(QString::fromStdString(c->name())), form.name() + " " + c->name());
    p.screens().dispatch([&] { c->visible = false; });
  }
}

TEST(RealWindowGui, HistoryPanelsLieInFrontAndThePickListHasTheFocusEveryTime) {
  ScriptedProgram p;
  QWidget* top = p.open("Command1", "form5");
  ASSERT_NE(top, nullptr);
  auto& form = p.screens().window<history::HistoryEntryScreen>("form5");
  top->activateWindow();
  // Every caption of a first start has its text: the labour grid's work-time row too.
  auto* labour = top->findChild<QTableView*>("sf5Grid7");
  ASSERT_NE(labour, nullptr);
  EXPECT_EQ(labour->model()->data(labour->model()->index(2, 0)).toString(), QStringLiteral("作業時間"));

  auto* work = top->findChild<QTableView*>("SF5Grid3");
  auto* box = top->findChild<QLineEdit*>("Text10");
  ASSERT_NE(box, nullptr);
  QWidget* list = top->findChild<QWidget*>("List1");
  ASSERT_NE(list, nullptr);

  // The first pick list: work item (row 1).
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE("pick list " + std::to_string(round));
    clickCell(work, 1, 1);
    ASSERT_TRUE(form.Picture1.visible);
    expectInFront(top, top->findChild<QWidget*>("Picture1"), "pick list");
    EXPECT_EQ(QApplication::focusWidget(), list);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(form.Picture1.visible) << "Escape closes the pick list as 閉じる does";
  }

  // Typed into the box, a Tab from the list, the word is in the model at once; "追加" adds it.
  clickCell(work, 1, 1);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), box);
  typeText(box, QStringLiteral("配管修理"));
  EXPECT_EQ(form.Text10.text(), "配管修理");
  p.messages.expect("登録確認",
                    "項目リストに 配管修理 を追加しますか？\r※リスト最下部に追加され\r"
                    "　登録確認は入力枠再クリックで確認できます。",
                    screen::vbNo);
  QTest::mouseClick(top->findChild<QPushButton*>("Command70"), Qt::LeftButton);
  EXPECT_EQ(p.messages.pending(), 0u);
  QTest::keyClick(box, Qt::Key_Escape);

  expectEveryPanelInFront(p, top, form);
}

TEST(RealWindowGui, LeavingTheSubjectEditorByTabKeepsTheSubject) {
  ScriptedProgram p;
  QWidget* top = p.open("Command1", "form5");
  ASSERT_NE(top, nullptr);
  top->activateWindow();
  auto& form = p.screens().window<history::HistoryEntryScreen>("form5");
  clickCell(top->findChild<QTableView*>("sf5grid6"), 0, 0);
  auto* editor = top->findChild<QLineEdit*>("Text1");
  ASSERT_TRUE(form.Text1.visible);
  ASSERT_EQ(QApplication::focusWidget(), editor);
  typeText(editor, QStringLiteral("ポンプ異音"));
  QTest::keyClick(editor, Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_EQ(p.state().historyEntry[hf::subject], "ポンプ異音");
  EXPECT_EQ(form.sf5grid6.textMatrix(0, 0), "ポンプ異音");
  EXPECT_EQ(p.state().callerMode, history::editCode::subject) << "Tab stores without moving on to the comment";
  EXPECT_EQ(p.state().modifiedFlag, 1);

  // Too long a subject is refused with a message naming the limit.
  clickCell(top->findChild<QTableView*>("sf5grid6"), 0, 0);
  ASSERT_EQ(QApplication::focusWidget(), editor);
  editor->selectAll();
  QTest::keyClicks(editor, QString(70, QChar('x')));
  p.messages.expect("登録確認", store::msg::typedTextTooLong(60));
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_EQ(p.state().historyEntry[hf::subject], "ポンプ異音");
}

TEST(RealWindowGui, TheHistoryCloseButtonAsksAndNoReturnsToTheMenu) {
  ScriptedProgram p;
  QWidget* top = p.open("Command1", "form5");
  ASSERT_NE(top, nullptr);
  p.screens().dispatch([&] {
    p.state().historyEntry[hf::subject] = "書きかけ";
    p.state().modifiedFlag = 1;
  });
  p.messages.expect("登録確認", store::msg::unsavedChangesQuestion(), screen::vbYes);
  top->close();
  QApplication::processEvents();
  EXPECT_NE(p.program.frontEnd.windowWidget("form5"), nullptr) << "はい stays to register";

  p.messages.expect("登録確認", store::msg::unsavedChangesQuestion(), screen::vbNo);
  top->close();
  QApplication::processEvents();
  EXPECT_EQ(p.program.frontEnd.windowWidget("form5"), nullptr);
  EXPECT_FALSE(p.program.app.screens().programEnded());
  QWidget* menu = p.program.frontEnd.windowWidget("ORVAmenu");
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->isVisible());
}

TEST(RealWindowGui, AnHourOf25TypedIntoTheTimePanelIsRefused) {
  ScriptedProgram p;
  QWidget* top = p.open("Command1", "form5");
  ASSERT_NE(top, nullptr);
  auto& form = p.screens().window<history::HistoryEntryScreen>("form5");
  clickCell(top->findChild<QTableView*>("sf5grid4"), 1, 1);
  ASSERT_TRUE(form.Picture9.visible);
  expectInFront(top, top->findChild<QWidget*>("Picture9"), "time panel");
  auto* hours = top->findChild<QComboBox*>("Combo4");
  ASSERT_NE(hours, nullptr);
  ASSERT_NE(hours->lineEdit(), nullptr);
  hours->lineEdit()->selectAll();
  QTest::keyClicks(hours->lineEdit(), QStringLiteral("25"));
  EXPECT_EQ(form.Combo4.text(), "25");
  p.messages.expect(std::string(store::title::historyCheck), "時は0～23、分は0～59の数字で入力してください。");
  QTest::mouseClick(top->findChild<QPushButton*>("Command13"), Qt::LeftButton);
  EXPECT_TRUE(form.Picture9.visible);
  EXPECT_EQ(p.state().historyEntry[hf::occurrenceTime], "");
}

TEST(RealWindowGui, LedgerCalendarOpensAtItsFirstColumnAndItsEditorLiesOnItsCell) {
  ScriptedProgram p;
  guitest::prepareSettings(p.program.folder.path(), p.program.folder.path() + "data/",
                           {{store::shared::calendarStartYearMonth, "2020/04"}});
  QWidget* top = p.open("Command7", "Form1");
  ASSERT_NE(top, nullptr);
  auto& form = p.screens().window<ledger::LedgerScreen>("Form1");
  // A new page without a default installation year shows an empty 設置年, not "/01".
  auto* items = top->findChild<QTableView*>("f1grid2");
  ASSERT_NE(items, nullptr);
  for (int r = 0; r < items->model()->rowCount(); ++r)
    EXPECT_NE(items->model()->data(items->model()->index(r, 1)).toString(), QStringLiteral("/01")) << r;
  EXPECT_EQ(p.state().ledgerRecord.field(store::ledgerField::installYearMonth), "");

  auto* calendar = top->findChild<QTableView*>("f1Grid1");
  ASSERT_NE(calendar, nullptr);
  EXPECT_EQ(calendar->horizontalScrollBar()->value(), 0) << "the calendar opens at its first column";
  EXPECT_GE(calendar->columnViewportPosition(0), 0);

  for (int row : {1, 3}) {
    SCOPED_TRACE(row);
    clickCell(calendar, row, 1);
    ASSERT_TRUE(form.Text1.visible);
    auto* editor = top->findChild<QLineEdit*>("Text1");
    const QRect cell = calendar->visualRect(calendar->model()->index(row - 1, 1));
    const QRect onTop(calendar->viewport()->mapTo(top, cell.topLeft()), cell.size());
    const QRect edited(editor->mapTo(top, QPoint(0, 0)), editor->size());
    EXPECT_EQ(edited.topLeft(), onTop.topLeft());
    EXPECT_EQ(edited.height(), onTop.height());
    EXPECT_EQ(QApplication::focusWidget(), editor);
    EXPECT_EQ(calendar->horizontalScrollBar()->value(), 0);
  }

  // Scrolled to the later months, a click that brings a message box leaves the calendar there.
  QScrollBar* scroll = calendar->horizontalScrollBar();
  scroll->setValue(scroll->maximum() / 2);
  QApplication::processEvents();
  const int scrolled = scroll->value();
  ASSERT_GT(scrolled, 0);
  const int month = calendar->horizontalHeader()->logicalIndexAt(calendar->viewport()->width() / 2);
  ASSERT_GE(month, 5);
  p.messages.expect(std::string(store::title::historyCheck), store::msg::workItemRequired());
  QTest::mouseClick(calendar->viewport(), Qt::LeftButton, {},
                    calendar->visualRect(calendar->model()->index(1, month)).center());
  QApplication::processEvents();
  EXPECT_EQ(scroll->value(), scrolled) << "no jump back after the box";
  expectEveryPanelInFront(p, top, form);
}

}  // namespace

namespace {

// The login box has the keyboard focus when the menu opens with it.
TEST(RealWindowGui, TheLoginBoxHasTheFocusWhenTheMenuOpens) {
  ScriptedProgram p;
  guitest::prepareSettings(p.program.folder.path(), p.program.folder.path() + "data/",
                           {{store::shared::loginPasswordRequired, "1"}});
  QWidget* menu = p.program.start();
  ASSERT_NE(menu, nullptr);
  menu->activateWindow();
  QApplication::processEvents();
  auto* login = menu->findChild<QLineEdit*>("Text7");
  ASSERT_NE(login, nullptr);
  ASSERT_TRUE(login->isVisible());
  EXPECT_EQ(menu->focusWidget(), login);
}

}  // namespace

namespace {

// The list's condition cells: each click puts the editor over the clicked cell with the focus,
// the second and third time too, and typing reaches the model.
TEST(RealWindowGui, TheListsConditionEditorLiesOnItsCellWithTheFocusEveryTime) {
  ScriptedProgram p;
  guitest::prepareDataFolder(p.program.folder.path(), p.program.folder.path() + "data/",
                             {"ポンプ点検", "コンベア異音", "モーター過熱"});
  ASSERT_NE(p.open("Command1", "form5"), nullptr);
  p.screens().dispatch([&] {
    p.state().callerMode = 81;
    p.state().requestedRecordNo = p.state().currentHistoryNo;
    p.state().reopenFlag = 0;
    p.screens().show(store::window::lists);
    p.screens().unload(store::window::historyEntry);
  });
  QApplication::processEvents();
  QWidget* top = p.program.frontEnd.windowWidget("Form8");
  ASSERT_NE(top, nullptr);
  top->activateWindow();
  QTest::mouseClick(top->findChild<QPushButton*>("Command5"), Qt::LeftButton);  // 絞　込
  QApplication::processEvents();
  auto* conditions = top->findChild<QTableView*>("MSFlexGrid1");
  ASSERT_NE(conditions, nullptr);
  ASSERT_TRUE(conditions->isVisible());
  auto* editor = top->findChild<QLineEdit*>("Text1");
  const int head = conditions->horizontalHeader()->isVisible() ? 1 : 0;
  for (int r : {0, 1, 2}) {
    SCOPED_TRACE(r);
    if (r < head) continue;
    clickCell(conditions, r, 2);
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), editor);
    const QRect cell = conditions->visualRect(conditions->model()->index(r - head, 2));
    EXPECT_EQ(editor->mapTo(top, QPoint(0, 0)), conditions->viewport()->mapTo(top, cell.topLeft()));
  }
  typeText(editor, QStringLiteral("P-100"));
  auto& list = p.screens().window<lists::ListScreen>("Form8");
  EXPECT_EQ(list.Text1.text(), "P-100");
}

}  // namespace
