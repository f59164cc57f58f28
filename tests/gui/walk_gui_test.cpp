// Faults a user met on a real screen and that only show while a message box is up: the front end
// draws every window before the box, so a window must not leave a half-way state behind it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <functional>
#include <string>

#include "gui/front_end.h"
#include "gui_support.h"
#include "history/history_entry_screen.h"
#include "mail/search_window.h"
#include "platform/record_file.h"
#include "store/ledger_record.h"
#include "store/settings_entries.h"

namespace {

namespace lf = store::ledgerField;

// Scripted answers, with the front end brought up to date before each box as the real boxes do.
class DrawnBeforeEachBox : public screen::MessageService {
 public:
  int show(std::string_view text, screen::Buttons buttons, std::string_view title) override {
    if (frontEnd) {
      frontEnd->sync();
      QApplication::processEvents();
    }
    return script.show(text, buttons, title);
  }
  screen::ScriptedMessages script;
  gui::FrontEnd* frontEnd = nullptr;
};

TEST(WalkGui, ThePlanListOpensAtItsLeftEdge) {
  guitest::qtApplication();
  DrawnBeforeEachBox messages;
  guitest::ProgramOnScreen program(messages);
  messages.frontEnd = &program.frontEnd;
  const std::string data = program.folder.path() + "data/";
  guitest::prepareDataFolder(program.folder.path(), data, {"ポンプ点検"});
  guitest::prepareSettings(program.folder.path(), data, {{store::shared::calendarStartYearMonth, "2020/04"}});
  {
    platform::RecordFile f;
    f.open(data + std::string(store::fileName::ledger), store::LedgerRecord::kLength);
    for (int k = 1; k <= 3; ++k) {
      store::LedgerRecord r;
      r.setField(lf::machineNo, "P-10" + std::to_string(k));
      r.setField(lf::factoryName, "第一工場");
      r.setCalendarWorkItem(1, "定期点検");
      r.setCalendarBudget(1, "12000");
      r.setCalendarMark(1, 73, store::CalendarMark::Planned);  // April 2026
      f.write(k, r.bytes());
    }
  }
  ASSERT_NE(guitest::openFromMenu(program, "Command1", "form5"), nullptr);
  auto& entry = program.app.screens().window<history::HistoryEntryScreen>("form5");
  program.app.screens().dispatch([&] { entry.Command49_Click(); });
  QApplication::processEvents();
  auto& window = program.app.screens().window<mail::SearchWindow>("Form11");
  window.Command53.click();
  messages.script.expect("保全履歴管理確認", " 予定出力を完了しました。　");
  window.Command52.click();
  program.frontEnd.sync();
  QApplication::processEvents();
  EXPECT_EQ(messages.script.pending(), 0u);

  QWidget* plan = program.frontEnd.windowWidget("Form11");
  ASSERT_NE(plan, nullptr);
  auto* grid = plan->findChild<QTableView*>("MSFlexGrid8");
  ASSERT_NE(grid, nullptr);
  ASSERT_GT(grid->horizontalScrollBar()->maximum(), 0) << "the list is wider than its grid";
  EXPECT_EQ(grid->horizontalScrollBar()->value(), 0) << "machine number and location in view";
}

}  // namespace
