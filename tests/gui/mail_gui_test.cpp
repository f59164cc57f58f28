// The mail, plan and search window on Qt's offscreen platform: the equipment list and the mail
// face opened from the history screen, drawn to PNGs, their widgets showing the model.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <string>

#include "gui/front_end.h"
#include "gui_support.h"
#include "history/history_entry_screen.h"
#include "mail/search_window.h"
#include "store/ledger_record.h"
#include "store/settings_entries.h"

namespace {

namespace lf = store::ledgerField;

// Takes one window name, Form11, through two faces: the equipment list is opened from the history
// screen's model, checked and closed, then the mail face is opened from the same model. Handlers
// run on the model and the checks read the Qt widgets, so each step is followed by processEvents
// before a widget is looked up.
TEST(MailGui, TheEquipmentListAndTheMailFaceOpenOverTheHistoryScreen) {
  guitest::qtApplication();
  gui::QtMessages messages;
  guitest::ProgramOnScreen program(messages);
  const std::string data = program.folder.path() + "data/";
  guitest::prepareDataFolder(program.folder.path(), data, {"ポンプ点検"});
  {
    // The block ends the life of f before a screen that lists these records is opened.
    platform::RecordFile f;
    f.open(data + std::string(store::fileName::ledger), store::LedgerRecord::kLength);
    // Record numbers start at 1, and k also makes the texts: k = 3 gives machine P-300 in factory
    // 第3工場.
    for (int k = 1; k <= 3; ++k) {
      store::LedgerRecord r;
      r.setField(lf::machineNo, "P-" + std::to_string(100 * k));
      r.setField(lf::factoryName, "第" + std::to_string(k) + "工場");
      f.write(k, r.bytes());
    }
  }
  ASSERT_NE(guitest::openFromMenu(program, "Command1", "form5"), nullptr);
  auto& entry = program.app.screens().window<history::HistoryEntryScreen>("form5");

  program.app.screens().dispatch([&] { entry.Command79_Click(); });
  QApplication::processEvents();
  QWidget* list = program.frontEnd.windowWidget("Form11");
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->isVisible());
  EXPECT_EQ(list->windowTitle(), QStringLiteral("設備台帳一覧リスト"));
  guitest::drawToPng(list, "mail_equipment_list.png");
  auto* grid = list->findChild<QTableView*>("f5Grid9");
  ASSERT_NE(grid, nullptr);
  EXPECT_TRUE(grid->isVisible());
  // Model rows count from 0 without the heading, so row 2 is the third record written, P-300.
  EXPECT_EQ(grid->model()->data(grid->model()->index(2, 1)).toString(), QStringLiteral("P-300"));
  EXPECT_EQ(list->findChild<QLabel*>("Label73")->text(), QStringLiteral(" 3台"));
  auto* decide = list->findChild<QPushButton*>("Command72");
  ASSERT_NE(decide, nullptr);
  EXPECT_EQ(decide->text(), QStringLiteral("決 定"));

  auto& window = program.app.screens().window<mail::SearchWindow>("Form11");
  window.Command73.click();
  QApplication::processEvents();
  // The null lookup shows that the first face is gone; list is not used after this, and the mail
  // face is looked up anew under the same name.
  EXPECT_EQ(program.frontEnd.windowWidget("Form11"), nullptr);

  program.app.screens().dispatch([&] { entry.Command28_Click(); });
  QApplication::processEvents();
  QWidget* mailFace = program.frontEnd.windowWidget("Form11");
  ASSERT_NE(mailFace, nullptr);
  EXPECT_EQ(mailFace->windowTitle(), QStringLiteral("送信先メール設定"));
  guitest::drawToPng(mailFace, "mail_face.png");
  for (const char* button : {"Command3", "Command2", "Command9", "Command80"}) {
    auto* b = mailFace->findChild<QPushButton*>(button);
    ASSERT_NE(b, nullptr) << button;
    EXPECT_TRUE(b->isVisible()) << button;
  }
  // Only the grid's presence is checked, not that it is visible, unlike the buttons above.
  EXPECT_NE(mailFace->findChild<QTableView*>("MSFlexGrid10"), nullptr);
}

// Writes one ledger machine with one planned mark, fills the plan from the model's buttons and
// checks that the machine comes out as the single row. The messages are scripted, so the notice at
// the end of the fill is matched against the expected text.
TEST(MailGui, ThePlanPanelShowsTheMarkedRowsAfterAFill) {
  guitest::qtApplication();
  screen::ScriptedMessages messages;
  guitest::ProgramOnScreen program(messages);
  const std::string data = program.folder.path() + "data/";
  guitest::prepareDataFolder(program.folder.path(), data, {"ポンプ点検"});
  // Sets the month that calendar mark 1 stands for; the mark number written below is counted from
  // it.
  guitest::prepareSettings(program.folder.path(), data, {{store::shared::calendarStartYearMonth, "2020/04"}});
  {
    platform::RecordFile f;
    f.open(data + std::string(store::fileName::ledger), store::LedgerRecord::kLength);
    store::LedgerRecord r;
    r.setField(lf::machineNo, "P-100");
    r.setField(lf::factoryName, "第一工場");
    r.setCalendarWorkItem(1, "定期点検");
    r.setCalendarBudget(1, "12000");
    // Mark 1 is 2020/04, so mark 73 lies 72 months, or six years, later. The first argument is the
    // calendar row, the same row 1 that holds the work item and budget above.
    r.setCalendarMark(1, 73, store::CalendarMark::Planned);  // April 2026
    f.write(1, r.bytes());
  }
  ASSERT_NE(guitest::openFromMenu(program, "Command1", "form5"), nullptr);
  auto& entry = program.app.screens().window<history::HistoryEntryScreen>("form5");
  program.app.screens().dispatch([&] { entry.Command49_Click(); });
  QApplication::processEvents();
  auto& window = program.app.screens().window<mail::SearchWindow>("Form11");
  window.Command53.click();
  // Expected before the click, because the notice comes up while Command52's click is being
  // handled.
  messages.expect("保全履歴管理確認", " 予定出力を完了しました。　");
  window.Command52.click();
  QApplication::processEvents();
  QWidget* plan = program.frontEnd.windowWidget("Form11");
  ASSERT_NE(plan, nullptr);
  EXPECT_EQ(plan->windowTitle(), QStringLiteral("今月予定表出力"));
  guitest::drawToPng(plan, "mail_plan.png");
  auto* grid = plan->findChild<QTableView*>("MSFlexGrid8");
  ASSERT_NE(grid, nullptr);
  EXPECT_TRUE(grid->isVisible());
  EXPECT_EQ(grid->model()->data(grid->model()->index(0, 1)).toString(), QStringLiteral("P-100"));
  EXPECT_EQ(plan->findChild<QLabel*>("Label61")->text(), QStringLiteral("件数 1"));
}

}  // namespace
