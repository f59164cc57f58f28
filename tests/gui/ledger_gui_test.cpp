// The ledger screen on Qt's offscreen platform: the menu's ledger button opens it on a data
// folder with two records, it is drawn to a PNG, its widgets show the model, the 245-column
// calendar scrolls to its last month, and the end button goes back to the menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <string>

#include "gui/front_end.h"
#include "gui_support.h"
#include "ledger/ledger_screen.h"
#include "platform/files.h"
#include "platform/record_file.h"
#include "store/ledger_record.h"
#include "store/paths.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"

namespace {

namespace lf = store::ledgerField;

void prepareDataFolder(const std::string& programFolder, const std::string& dataFolder) {
  guitest::prepareSettings(programFolder, dataFolder, {{store::shared::calendarStartYearMonth, "2020/04"}});
  platform::RecordFile f;
  f.open(dataFolder + std::string(store::fileName::ledger), store::LedgerRecord::kLength);
  for (const char* machineNo : {"PRS-0001", "PRS-0002"}) {
    store::LedgerRecord r;
    r.setField(lf::machineNo, machineNo);
    r.setField(lf::factoryName, "第一工場");
    r.setField(lf::machineName, "200tプレス");
    r.setField(lf::labourRatePerHour, "3500");
    r.setCalendarContent(1, "油圧ユニット点検");
    r.setCalendarWorkItem(1, "定期点検");
    r.setCalendarBudget(1, "25000");
    r.setCalendarCycleMonths(1, "6");
    for (int m = 1; m <= 240; m += 6) r.setCalendarMark(1, m, store::CalendarMark::Planned);
    r.setCalendarMark(6, 240, store::CalendarMark::Breakdown);
    f.write(f.count() + 1, r.bytes());
  }
}

TEST(LedgerGui, TheMenusLedgerButtonOpensTheScreenWithItsScrollingCalendar) {
  guitest::qtApplication();
  gui::QtMessages messages;
  guitest::ProgramOnScreen program(messages);
  prepareDataFolder(program.folder.path(), program.folder.path() + "data/");
  QWidget* top = guitest::openFromMenu(program, "Command7", "Form1");
  ASSERT_NE(top, nullptr);
  auto& model = program.app.screens().window<ledger::LedgerScreen>("Form1");
  EXPECT_TRUE(top->isVisible());
  EXPECT_EQ(top->windowTitle().toStdString(), model.caption);

  guitest::drawToPng(top, "ledger.png");
  guitest::expectLabelsShowModel(top, model, {"Label6", "Label5", "Label4"});
  EXPECT_EQ(top->findChild<QLabel*>("Label6")->text(), QStringLiteral("訂 正"));
  EXPECT_EQ(top->findChild<QLabel*>("Label5")->text(), QStringLiteral(" P-2"));

  auto* calendar = top->findChild<QTableView*>("f1Grid1");
  ASSERT_NE(calendar, nullptr);
  ASSERT_EQ(calendar->model()->columnCount(), 245);
  EXPECT_EQ(calendar->model()->headerData(5, Qt::Horizontal).toString(), QStringLiteral("2020/4月"));
  EXPECT_EQ(calendar->model()->data(calendar->model()->index(0, 2)).toString(), QStringLiteral("定期点検"));
  QScrollBar* scroll = calendar->horizontalScrollBar();
  ASSERT_GT(scroll->maximum(), 0) << "240 months do not fit: the calendar scrolls";
  calendar->scrollTo(calendar->model()->index(5, 244));
  QApplication::processEvents();
  EXPECT_GT(scroll->value(), 0);
  EXPECT_GE(calendar->horizontalHeader()->visualIndexAt(calendar->viewport()->width() - 2), 200);
  EXPECT_EQ(calendar->model()->data(calendar->model()->index(5, 244)).toString(), QStringLiteral("★"));
  guitest::drawToPng(top, "ledger_scrolled.png");

  QTest::mouseClick(top->findChild<QPushButton*>("Command2"), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(top->findChild<QLabel*>("Label5")->text(), QStringLiteral(" P-1"));

  auto* end = top->findChild<QPushButton*>("Command4");
  ASSERT_NE(end, nullptr);
  QTest::mouseClick(end, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(program.frontEnd.windowWidget("Form1"), nullptr);
  EXPECT_NE(program.frontEnd.windowWidget("ORVAmenu"), nullptr);
}

// Enter typed into the machine-number search box searches as "検索" does: a number no page holds
// is told, and the box stays to type again; a number found shows its page and closes the panel.
class LedgerSearchGui : public guitest::ScriptedProgramTest {};

TEST_F(LedgerSearchGui, EnterInTheSearchBoxSearches) {
  prepareDataFolder(program.folder.path(), data);
  QWidget* top = guitest::openFromMenu(program, "Command7", "Form1");
  ASSERT_NE(top, nullptr);
  auto& model = program.app.screens().window<ledger::LedgerScreen>("Form1");
  ASSERT_TRUE(guitest::clickButton(top, "Command10"));
  auto* box = top->findChild<QLineEdit*>("Text3");
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(box->isVisible());

  box->setFocus();
  QTest::keyClicks(box, "X-9");
  messages.expect("登録確認", "X-9 検索結果機器番号がありません。　");
  QTest::keyClick(box, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_TRUE(box->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), box);

  box->selectAll();
  QTest::keyClicks(box, "PRS-0002");
  QTest::keyClick(box, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(program.app.state().currentLedgerNo, 2);
  EXPECT_FALSE(top->findChild<QWidget*>("Picture19")->isVisible());
  auto* number = top->findChild<QTableView*>("f1Grid3");
  EXPECT_EQ(number->model()->data(number->model()->index(0, 0)).toString(), QStringLiteral("PRS-0002"));
  EXPECT_EQ(model.Text3.text(), "PRS-0002");
}

}  // namespace
