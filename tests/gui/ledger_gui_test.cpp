// The ledger screen on Qt's offscreen platform: the menu's ledger button opens it on a data
// folder with two records, it is drawn to a PNG, its widgets show the model, the 245-column
// calendar scrolls to its last month, and the end button goes back to the menu; a correction
// after another PC's sort is refused with a box that names the machine's new page.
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
#include <string_view>
#include <vector>

#include "gui/front_end.h"
#include "gui_support.h"
#include "ledger/ledger_entry_texts.h"
#include "ledger/ledger_screen.h"
#include "lists/list_screen.h"
#include "lists/list_sort_texts.h"
#include "platform/files.h"
#include "platform/record_file.h"
#include "store/ledger_record.h"
#include "store/paths.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"
#include "support/pc_run.h"

namespace {

namespace lf = store::ledgerField;

void prepareLedgerFolder(const std::string& programFolder, const std::string& dataFolder) {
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
  prepareLedgerFolder(program.folder.path(), program.folder.path() + "data/");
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
  prepareLedgerFolder(program.folder.path(), data);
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

// The search panel opened again holds the number last searched, selected and in the focus: the
// keys typed next replace it, whether the last search went by Enter or by "検索", typed or not.
TEST_F(LedgerSearchGui, ANumberTypedAfterASearchReplacesTheLastOne) {
  prepareLedgerFolder(program.folder.path(), data);
  QWidget* top = guitest::openFromMenu(program, "Command7", "Form1");
  ASSERT_NE(top, nullptr);
  auto* box = top->findChild<QLineEdit*>("Text3");
  ASSERT_NE(box, nullptr);
  struct Round {
    const char* typed;  // "" types nothing: the number shown is searched again
    bool enter;         // else a click on "検索"
    long long page;
  };
  const Round rounds[] = {
      {"PRS-0001", true, 1}, {"PRS-0002", false, 2}, {"", false, 2}, {"PRS-0001", true, 1}};
  QString last;
  for (const Round& r : rounds) {
    SCOPED_TRACE(std::string(r.typed) + (r.enter ? ", Enter" : ", 検索"));
    ASSERT_TRUE(guitest::clickButton(top, "Command10"));
    ASSERT_TRUE(box->isVisible());
    ASSERT_EQ(QApplication::focusWidget(), box);
    EXPECT_EQ(box->text().toStdString(), last.toStdString());
    EXPECT_EQ(box->selectedText().toStdString(), last.toStdString());
    QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(r.typed));
    if (*r.typed) last = QString::fromUtf8(r.typed);
    EXPECT_EQ(box->text().toStdString(), last.toStdString());
    if (r.enter)
      QTest::keyClick(box, Qt::Key_Return);
    else
      ASSERT_TRUE(guitest::clickButton(top, "Command30"));
    QApplication::processEvents();
    EXPECT_EQ(program.app.state().currentLedgerNo, r.page);
    EXPECT_FALSE(top->findChild<QWidget*>("Picture19")->isVisible());
  }
}

class LedgerRegistrationGui : public guitest::ScriptedProgramTest {};

// On the real widgets: the screen shows CEDD0030 on page 30 and the user types a content into row
// 3 of its calendar; meanwhile another PC sorts the ledger and registers it (CEDD0030 goes to page
// 11). "登　録" writes nothing, the box says where the machine is now, and the screen still shows
// the page with the typed content.
TEST_F(LedgerRegistrationGui, ACorrectionAfterAnotherPcsSortSaysWhereTheMachineWent) {
  guitest::prepareSettings(program.folder.path(), data, {{store::shared::calendarStartYearMonth, "2020/04"}});
  // Pages 1..19 CEDD0059..CEDD0041, 20..29 CEDD0010..CEDD0001, 30 CEDD0030.
  std::vector<std::string> machines;
  for (int k = 59; k >= 41; --k) machines.push_back("CEDD00" + std::to_string(k));
  for (int k = 10; k >= 1; --k) machines.push_back((k < 10 ? "CEDD000" : "CEDD00") + std::to_string(k));
  machines.push_back("CEDD0030");
  long long n = 0;
  for (const std::string& m : machines)
    guitest::writeLedgerRecord(data, ++n, [&](store::LedgerRecord& r) {
      r.setField(lf::machineNo, m);
      r.setField(lf::factoryName, "第一工場");
    });
  QWidget* top = guitest::openFromMenu(program, "Command7", "Form1");
  ASSERT_NE(top, nullptr);
  ASSERT_EQ(top->findChild<QLabel*>("Label5")->text(), QStringLiteral(" P-30"));

  auto* calendar = top->findChild<QTableView*>("f1Grid1");
  guitest::clickCell(calendar, 3, 1);
  ASSERT_EQ(QApplication::focusWidget(), top->findChild<QLineEdit*>("Text1"));
  guitest::typeText(QApplication::focusWidget(), QStringLiteral("油圧ユニット点検"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QApplication::processEvents();

  {
    testsupport::PcRun other(program.folder.path(), 2, data, program.clock);
    app::OrvaApp& pc2 = other.app();
    pc2.screens().dispatch([&] {
      store::loadSharedSettingsWithRetry(pc2.context());
      pc2.state().callerMode = 15;
      pc2.screens().show(store::window::lists);
    });
    auto& list = pc2.screens().window<lists::ListScreen>(store::window::lists);
    const std::string_view file = store::fileName::ledger;
    other.messages().expect("登録確認", lists::text::upkeepWarning(lists::text::ledgerFirstLine, file),
                            screen::vbYes);
    list.Command12.click();
    list.Command21.click();
    other.messages().expect("登録確認", lists::text::registerQuestion(file, 30), screen::vbYes);
    other.messages().expect("登録確認", lists::text::registeredNotice(file, 30));
    list.Command22.click();
    other.expectNoMessage();
  }
  const std::string ledger = data + std::string(store::fileName::ledger);
  const std::string sorted = platform::readWholeFile(ledger);

  messages.expect("登録確認", "訂正設備台帳を登録しますか？", screen::vbYes);
  messages.expect("設備台帳確認", ledger::text::machineMovedMeanwhile("CEDD0030", 11));
  ASSERT_TRUE(guitest::clickButton(top, "Command5"));
  messages.finish();
  EXPECT_EQ(platform::readWholeFile(ledger), sorted);
  EXPECT_EQ(top->findChild<QLabel*>("Label5")->text(), QStringLiteral(" P-30"));
  EXPECT_EQ(top->findChild<QLabel*>("Label6")->text(), QStringLiteral("訂 正"));
  EXPECT_EQ(calendar->model()->data(calendar->model()->index(2, 1)).toString(),
            QStringLiteral("油圧ユニット点検"));
  EXPECT_EQ(program.app.state().ledgerRecord.field(lf::machineNo), "CEDD0030");
  guitest::drawToPng(top, "ledger_refused_correction.png");
}

}  // namespace
