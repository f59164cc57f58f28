// A new user's first job, by mouse and keyboard alone: on a first start the history screen
// registers a breakdown repair (work item, subject, machine, occurrence date and time, person in
// charge, comment, "登　録"), and the record's bytes in the history file hold what was entered.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <string>

#include "gui_support.h"
#include "history/history_entry_screen.h"
#include "history/equipment_link_texts.h"
#include "platform/cp932.h"
#include "platform/files.h"
#include "platform/record_file.h"
#include "store/history_record.h"
#include "store/paths.h"
#include "support/scripted_messages_check.h"

namespace {

using guitest::clickCell;
using guitest::typeText;

namespace hf = store::historyField;

void click(QWidget* top, const char* name) {
  auto* b = top->findChild<QPushButton*>(name);
  ASSERT_NE(b, nullptr) << name;
  ASSERT_TRUE(b->isVisible()) << name;
  QTest::mouseClick(b, Qt::LeftButton);
  QApplication::processEvents();
}

// Picks a line of the open pick list by the keyboard: arrows to it, then Return.
void pickByKeyboard(QWidget* top, const QString& word) {
  auto* list = top->findChild<QListWidget*>("List1");
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->isVisible());
  int at = -1;
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->text().contains(word)) at = i;
  ASSERT_GE(at, 0) << word.toStdString() << " is in the list";
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Home);
  for (int i = 0; i < at; ++i) QTest::keyClick(list, Qt::Key_Down);
  QTest::keyClick(list, Qt::Key_Return);
  QApplication::processEvents();
}

// Chooses a combo line by typing it over the box's text.
void typeInto(QComboBox* combo, const QString& text) {
  ASSERT_NE(combo, nullptr);
  ASSERT_NE(combo->lineEdit(), nullptr);
  combo->lineEdit()->selectAll();
  typeText(combo->lineEdit(), text);
}

class BreakdownRegistrationGui : public guitest::ScriptedProgramTest {};

TEST_F(BreakdownRegistrationGui, AFirstJobIsRegisteredByMouseAndKeysAlone) {
  QWidget* top = guitest::openFromMenu(program, "Command1", "form5");
  ASSERT_NE(top, nullptr);
  top->activateWindow();
  auto& form = program.app.screens().window<history::HistoryEntryScreen>("form5");
  store::ProgramState& s = program.app.state();

  // Work item: the pick list of row 1, "故障修理" chosen with the arrows and Return.
  clickCell(top->findChild<QTableView*>("SF5Grid3"), 1, 1);
  pickByKeyboard(top, QStringLiteral("故障修理"));
  EXPECT_EQ(s.historyEntry[hf::workItem], "故障修理");

  // Subject: typed into the one-line editor; Return goes on to the comment, typed and Return.
  clickCell(top->findChild<QTableView*>("sf5grid6"), 0, 0);
  typeText(QApplication::focusWidget(), QStringLiteral("コンベア停止"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  typeText(QApplication::focusWidget(), QStringLiteral("ベルト交換で復旧"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QApplication::processEvents();

  // Machine: a first start has no ledger yet; the machine panel's "無し" says so.
  clickCell(top->findChild<QTableView*>("SF5grid1"), 1, 1);
  ASSERT_TRUE(form.Picture2.visible);
  click(top, "Command58");

  // Occurrence date and time through their panels.
  auto* dates = top->findChild<QTableView*>("sf5grid4");
  clickCell(dates, 0, 1);
  ASSERT_TRUE(form.Picture10.visible);
  typeInto(top->findChild<QComboBox*>("Combo1"), "2026");
  typeInto(top->findChild<QComboBox*>("Combo2"), "04");
  typeInto(top->findChild<QComboBox*>("Combo3"), "06");
  click(top, "Command9");
  clickCell(dates, 1, 1);
  ASSERT_TRUE(form.Picture9.visible);
  typeInto(top->findChild<QComboBox*>("Combo4"), "14");
  typeInto(top->findChild<QComboBox*>("Combo5"), "25");
  click(top, "Command13");

  // Person in charge: row 10 of the work grid, typed and Return.
  clickCell(top->findChild<QTableView*>("SF5Grid3"), 10, 1);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);  // from the list to the box
  ASSERT_EQ(QApplication::focusWidget(), top->findChild<QLineEdit*>("Text10"));
  typeText(QApplication::focusWidget(), QStringLiteral("山田"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

  click(top, "Command5");  // 登　録
  messages.finish();

  const std::string path = s.dataFolder + std::string(store::fileName::history);
  ASSERT_EQ(platform::fileSize(path), static_cast<long long>(store::HistoryRecord::kLength));
  platform::RecordFile file;
  file.open(path, store::HistoryRecord::kLength);
  std::string bytes;
  file.read(1, bytes);
  store::HistoryEntry e;
  std::string comment;
  store::unpackHistoryRecord(bytes, e, comment);
  EXPECT_EQ(e[hf::workItem], "故障修理");
  EXPECT_EQ(e[hf::subject], "コンベア停止");
  EXPECT_EQ(comment, "ベルト交換で復旧");
  EXPECT_EQ(e[hf::machineNo], std::string(history::text::noLedgerMachine));
  EXPECT_EQ(e[hf::occurrenceDate], "2026/04/06");
  EXPECT_EQ(e[hf::occurrenceTime], "14:25");
  EXPECT_EQ(e[hf::personInCharge], "山田");
  // The subject lies in the record as Shift-JIS bytes, blank-padded.
  EXPECT_NE(bytes.find(platform::toCp932("コンベア停止")), std::string::npos);
}

}  // namespace
