// The planned-work screen on Qt's offscreen platform: opened from the menu's "計画予定作業", a
// six-month schedule of every machine listed through its buttons, drawn to a PNG, its grid
// showing the model's rows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <string>

#include "calendar/schedule_screen.h"
#include "gui_support.h"
#include "platform/cp932.h"
#include "store/ledger_record.h"

namespace {

namespace lf = store::ledgerField;
namespace sh = store::shared;

// Appends three ledger records through a RecordFile that goes out of scope on return. Each machine
// gets one calendar row with a budget of 12000 and a three-month cycle, and its marks start one
// month later than those of the machine before.
void writeLedger(const std::string& dataFolder) {
  platform::RecordFile f;
  f.open(dataFolder + std::string(store::fileName::ledger), store::LedgerRecord::kLength);
  const char* machines[] = {"PRS-001", "PRS-002", "WLD-010"};
  for (int k = 0; k < 3; ++k) {
    store::LedgerRecord r;
    r.setField(lf::machineNo, machines[k]);
    r.setField(lf::factoryName, k < 2 ? "第一工場" : "第二工場");
    r.setField(lf::machineName, "200tプレス");
    r.setCalendarContent(1, "油圧点検");
    r.setCalendarWorkItem(1, "定期点検");
    r.setCalendarBudget(1, "12000");
    r.setCalendarCycleMonths(1, "3");
    // The marks are written into a copy of the record's bytes, so every setField and setCalendar
    // call has to come before this line; a later change to r would not reach the file.
    std::string bytes(r.bytes());
    // Machine k is marked in months 73 + k and 76 + k: 73 and 76, 74 and 77, 75 and 78. Odd months
    // get ○ and even ones ●, so each machine has one of either kind. With 2020/04 counted as month
    // 1, month 73 is 2026/04 and month 78 is 2026/09, a span of six months.
    for (int m = 73 + k; m <= 78; m += 3)
      bytes.replace(store::LedgerRecord::markOffset(1, m), 2, platform::fixedField(m % 2 ? "○" : "●", 2));
    // Record numbers start at 1, so count() + 1 is the next free one.
    f.write(f.count() + 1, bytes);
  }
}

// Form4 opened from the menu over a ledger of planned marks, with the budgets' captions set.
QWidget* openScheduleScreen(guitest::ProgramOnScreen& program) {
  const std::string dataFolder = program.folder.path() + "data/";
  // Settings and ledger are on disk before the menu's button opens the screen that lists them.
  guitest::prepareSettings(program.folder.path(), dataFolder,
                           {{sh::calendarStartYearMonth, "2020/04"},
                            {sh::plannedBudgetCaption, "計画予算"},
                            {sh::actualBudgetCaption, "実施予算"}});
  writeLedger(dataFolder);
  return guitest::openFromMenu(program, "Command10", "Form4");
}

TEST(ScheduleGui, ThePlannedWorkScreenOpensFromTheMenuAndListsASchedule) {
  // Qt needs its application object before the first widget exists. The messages object is
  // declared ahead of the program that takes it, and so is destroyed after it.
  guitest::qtApplication();
  gui::QtMessages messages;
  guitest::ProgramOnScreen program(messages);
  QWidget* top = openScheduleScreen(program);
  ASSERT_NE(top, nullptr);
  auto& model = program.app.screens().window<calendar::PlannedWorkScreen>("Form4");
  EXPECT_TRUE(top->isVisible());
  EXPECT_EQ(top->windowTitle().toStdString(), model.caption);

  // The order matters: Command3 brings up the conditions on which Command9 lies, and Command9
  // lists the schedule.
  for (const char* button : {"Command4", "Command3", "Command9"}) {
    auto* b = top->findChild<QPushButton*>(button);
    ASSERT_NE(b, nullptr) << button;
    QTest::mouseClick(b, Qt::LeftButton);
    QApplication::processEvents();
    // The conditions are drawn here because the next click runs the output.
    if (std::string(button) == "Command3") {
      ASSERT_TRUE(top->findChild<QPushButton*>("Command9")->isVisible());
      guitest::drawToPng(top, "schedule_conditions.png");
    }
  }
  ASSERT_EQ(model.f4Grid1.rows(), 6);
  guitest::drawToPng(top, "schedule.png");
  guitest::expectLabelsShowModel(top, model, {"Label2", "Label3", "Label10"});
  // Each of the three machines has a single ○ and a single ● in the six months, so one kind of
  // mark adds up to 3 x 12,000 = 36,000.
  EXPECT_EQ(model.Label10.caption, "36,000");

  auto* grid = top->findChild<QTableView*>("f4Grid1");
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->model()->data(grid->model()->index(1, 9)).toString(), QStringLiteral("定期点検"));
  // Column 12 is the first month of the run, and the first machine's ○ in month 73 falls there.
  EXPECT_EQ(grid->model()->data(grid->model()->index(0, 12)).toString(), QStringLiteral("○"));
  EXPECT_TRUE(top->findChild<QPushButton*>("Command5")->isVisible());
}

// A month typed into the box stays as typed, Return included: "1" is January, never the "10"
// the list holds first, and the run starts there.
TEST(ScheduleGui, AMonthTypedIntoTheMonthBoxIsKeptAsTypedAndRunAsThatMonth) {
  guitest::qtApplication();
  gui::QtMessages messages;
  guitest::ProgramOnScreen program(messages);
  QWidget* top = openScheduleScreen(program);
  ASSERT_NE(top, nullptr);
  top->activateWindow();
  auto& model = program.app.screens().window<calendar::PlannedWorkScreen>("Form4");
  ASSERT_TRUE(guitest::clickButton(top, "Command4"));
  ASSERT_TRUE(guitest::clickButton(top, "Command3"));
  auto* month = top->findChild<QComboBox*>("Combo2");
  ASSERT_NE(month, nullptr);
  ASSERT_NE(month->lineEdit(), nullptr);
  // Makes sure the list does hold a longer entry beginning with "1"; without it, completion could
  // not change the typed text and the test would prove nothing.
  ASSERT_EQ(month->itemText(9), QStringLiteral("10"));
  month->lineEdit()->setFocus();
  // With the old text selected, the typed "1" replaces it instead of being added to it.
  month->lineEdit()->selectAll();
  QTest::keyClicks(month->lineEdit(), "1");
  QApplication::processEvents();
  EXPECT_EQ(month->currentText(), QStringLiteral("1"));
  EXPECT_EQ(model.Combo2.text(), "1");
  // Return decides, as the conditions' "予定出力開始" does, with the month as typed.
  QTest::keyClick(month->lineEdit(), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(month->currentText(), QStringLiteral("1"));
  EXPECT_EQ(model.Combo2.text(), "1");
  EXPECT_FALSE(model.Picture14.visible) << "the conditions went with the output";
  // The label pads the month to two digits, while the column heading checked below does not:
  // 2026/01 against 2026/1月.
  EXPECT_EQ(top->findChild<QLabel*>("Label2")->text(), QStringLiteral("2026/01"));
  auto* grid = top->findChild<QTableView*>("f4Grid1");
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->model()->headerData(12, Qt::Horizontal).toString(), QStringLiteral("2026/1月"));
}

namespace hf = store::historyField;

// Form4 also serves as the daily report when the history screen's Command32 opens it. The test
// writes three records of one day, opens the report from there and compares the grid with them.
TEST(ScheduleGui, TheDailyReportOpensFromTheHistoryScreenAndListsARecord) {
  guitest::qtApplication();
  gui::QtMessages messages;
  guitest::ProgramOnScreen program(messages);
  const std::string dataFolder = program.folder.path() + "data/";
  guitest::prepareSettings(program.folder.path(), dataFolder,
                           {{sh::dailyReportDateBasis, "1"}, {sh::dailyReportFunction, "1"}});
  {
    // The enclosing block destroys f before the program starts to use the history file.
    platform::RecordFile f;
    f.open(dataFolder + std::string(store::fileName::history), store::HistoryRecord::kLength);
    const char* subjects[] = {"ポンプ異音", "コンベア停止", "モーター過熱"};
    for (int k = 0; k < 3; ++k) {
      store::HistoryEntry e;
      e[hf::subject] = subjects[k];
      e[hf::machineNo] = "P-100";
      e[hf::workItem] = "故障修理";
      e[hf::reportNo] = "R-000" + std::to_string(k + 1);
      e[hf::occurrenceDate] = "2026/04/07";
      // Gives 07:30, 08:30 and 09:30. The leading "0" fits one-digit hours only, so a fourth
      // record would get "010:30".
      e[hf::occurrenceTime] = "0" + std::to_string(k + 7) + ":30";
      store::HistoryRecord r;
      store::packHistoryRecord(e, "点検後に再発なし", r);
      f.write(f.count() + 1, r.bytes());
    }
  }
  QWidget* history = guitest::openFromMenu(program, "Command1", "form5");
  ASSERT_NE(history, nullptr);
  QTest::mouseClick(history->findChild<QPushButton*>("Command32"), Qt::LeftButton);
  QApplication::processEvents();
  QWidget* top = program.frontEnd.windowWidget("Form4");
  ASSERT_NE(top, nullptr);
  auto& model = program.app.screens().window<calendar::PlannedWorkScreen>("Form4");
  EXPECT_EQ(top->windowTitle().toStdString(), model.caption);

  QTest::mouseClick(top->findChild<QPushButton*>("Command2"), Qt::LeftButton);
  QApplication::processEvents();
  QTest::mouseClick(top->findChild<QPushButton*>("Command10"), Qt::LeftButton);
  QApplication::processEvents();
  // The model's row count includes the heading: 3 records + 1 = 4.
  ASSERT_EQ(model.f4Grid1.rows(), 4);
  guitest::drawToPng(top, "daily_report.png");
  guitest::expectLabelsShowModel(top, model, {"Label13", "Label19", "Label37"});
  auto* grid = top->findChild<QTableView*>("f4Grid1");
  ASSERT_NE(grid, nullptr);
  // The Qt model leaves the heading row out, so row 0 is the first record and row 1 the second,
  // コンベア停止.
  EXPECT_EQ(grid->model()->data(grid->model()->index(1, 3)).toString(), QStringLiteral("コンベア停止"));
  EXPECT_TRUE(top->findChild<QPushButton*>("Command14")->isVisible());
}

}  // namespace
