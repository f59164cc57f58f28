// The calendar results window on Qt's offscreen platform: opened over the history screen as its
// calendar reflection opens it, with a breakdown reflected into month 8; it is drawn to a PNG,
// its grid shows the month headings and marks with the months before narrowed away, and
// "閉じる" closes it over the history screen after asking about the unregistered reflection.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <string>
#include <utility>

#include "calendar/calendar_results_screen.h"
#include "gui/front_end.h"
#include "gui_support.h"
#include "platform/files.h"
#include "platform/record_file.h"
#include "store/history_record.h"
#include "store/ledger_record.h"
#include "store/paths.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"

namespace {

namespace lf = store::ledgerField;
namespace hf = store::historyField;

void prepareCalendarFolder(const std::string& programFolder, const std::string& dataFolder) {
  guitest::prepareSettings(
      programFolder, dataFolder,
      {{store::shared::calendarStartYearMonth, "2020/04"}, {store::shared::inspectionSheetOutput, "1"}});
  guitest::writeHistoryRecord(dataFolder, 1,
                              {{hf::subject, "油圧ポンプ異音"},
                               {hf::machineNo, "PRS-0001"},
                               {hf::workItem, "故障修理"},
                               {hf::occurrenceDate, "2020/11/05"}});
  guitest::writeLedgerRecord(dataFolder, 1, [](store::LedgerRecord& r) {
    r.setField(lf::machineNo, "PRS-0001");
    r.setField(lf::factoryName, "第一工場");
    r.setField(lf::machineName, "200tプレス");
    r.setCalendarContent(1, "油圧ユニット点検");
    r.setCalendarWorkItem(1, "定期点検");
    r.setCalendarBudget(1, "25000");
    r.setCalendarCycleMonths(1, "6");
    for (int m = 2; m <= 240; m += 6) r.setCalendarMark(1, m, store::CalendarMark::Planned);
    r.setCalendarMark(1, 14, store::CalendarMark::Done);
  });
}

// The history screen opened from the menu, then the calendar results handed the reflection of
// the record on the page and shown over it; nothing when either did not open.
QWidget* openCalendarResultsOverHistory(guitest::ProgramOnScreen& program) {
  if (!guitest::openFromMenu(program, "Command1", "form5")) return nullptr;
  program.app.screens().dispatch([&] {
    guitest::handOverCalendarReflection(program.app.state(), "油圧ポンプ異音");
    program.app.screens().show(store::window::calendarResults);
  });
  QApplication::processEvents();
  return program.frontEnd.windowWidget(std::string(store::window::calendarResults));
}

TEST(CalendarResultsGui, TheWindowOpensOverTheHistoryScreenAndDrawsTheCalendar) {
  guitest::qtApplication();
  gui::QtMessages messages;
  guitest::ProgramOnScreen program(messages);
  prepareCalendarFolder(program.folder.path(), program.folder.path() + "data/");
  QWidget* top = openCalendarResultsOverHistory(program);
  ASSERT_NE(top, nullptr);
  auto& model = program.app.screens().window<calendar::CalendarResultsScreen>(store::window::calendarResults);
  EXPECT_TRUE(top->isVisible());
  EXPECT_EQ(top->windowTitle().toStdString(), model.caption);
  EXPECT_NE(program.frontEnd.windowWidget("form5"), nullptr) << "the history screen stays";

  guitest::drawToPng(top, "calendar_results.png");
  guitest::expectLabelsShowModel(top, model, {"Label10", "Label11", "Label3", "Label7"});
  auto* grid = top->findChild<QTableView*>("f3Grid1");
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->model()->columnCount(), 245);
  EXPECT_EQ(grid->model()->headerData(12, Qt::Horizontal).toString(), QStringLiteral("2020/11月"));
  EXPECT_EQ(grid->model()->data(grid->model()->index(0, 2)).toString(), QStringLiteral("定期点検"));
  EXPECT_EQ(grid->model()->data(grid->model()->index(0, 3)).toString(), QStringLiteral("25,000"));
  EXPECT_EQ(grid->model()->data(grid->model()->index(5, 12)).toString(), QStringLiteral("★"));
  EXPECT_EQ(grid->model()->data(grid->model()->index(0, 18)).toString(), QStringLiteral("●"));
  for (int c = 5; c <= 11; ++c) EXPECT_EQ(grid->horizontalHeader()->sectionSize(c), 0) << c;
  EXPECT_GT(grid->horizontalHeader()->sectionSize(12), 0);

  // The reflection is not registered: "閉じる" asks first, and "いいえ" closes without writing.
  QString asked;
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, poll, [&asked, poll] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    asked = box->text();
    box->button(QMessageBox::No)->click();
    poll->deleteLater();
  });
  poll->start(10);
  QTest::mouseClick(top->findChild<QPushButton*>("Command11"), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_TRUE(asked.startsWith(QStringLiteral("カレンダー実績登録の変更が登録されていません。")))
      << asked.toStdString();
  EXPECT_EQ(program.frontEnd.windowWidget(std::string(store::window::calendarResults)), nullptr);
  EXPECT_NE(program.frontEnd.windowWidget("form5"), nullptr);
}

// On the real widgets: the 予算 cell clicked shows the plain digits the keypad edits; the keypad
// closed without a value, by "閉じる", by Escape or by the title bar's close, leaves the cell
// showing its amount again.
class CalendarBudgetGui : public guitest::ScriptedProgramTest {};

TEST_F(CalendarBudgetGui, TheBudgetCellShowsItsAmountAgainOnceTheKeypadClosesWithoutAValue) {
  prepareCalendarFolder(program.folder.path(), data);
  QWidget* top = openCalendarResultsOverHistory(program);
  ASSERT_NE(top, nullptr);
  auto* grid = top->findChild<QTableView*>("f3Grid1");
  ASSERT_NE(grid, nullptr);
  const auto budgetCell = [&] {
    return grid->model()->data(grid->model()->index(0, 3)).toString().toStdString();
  };
  using Close = void (*)(QWidget*);
  const std::pair<const char*, Close> closes[] = {
      {"閉じる",
       [](QWidget* k) { QTest::mouseClick(k->findChild<QPushButton*>("Command1"), Qt::LeftButton); }},
      {"Escape", [](QWidget* k) { QTest::keyClick(k, Qt::Key_Escape); }},
      {"the title bar's close", [](QWidget* k) { k->close(); }},
  };
  for (const auto& [what, close] : closes) {
    SCOPED_TRACE(what);
    EXPECT_EQ(budgetCell(), "25,000");
    guitest::clickCell(grid, 1, 3);
    QWidget* keypad = program.frontEnd.windowWidget(std::string(store::window::keypad));
    ASSERT_NE(keypad, nullptr);
    ASSERT_TRUE(keypad->isVisible());
    EXPECT_EQ(budgetCell(), "25000");
    close(keypad);
    QApplication::processEvents();
    EXPECT_EQ(program.frontEnd.windowWidget(std::string(store::window::keypad)), nullptr);
    EXPECT_EQ(budgetCell(), "25,000");
  }
}

}  // namespace
