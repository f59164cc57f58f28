// The windows of settings, calendar, analysis, import, mail and keypad as a user closes them: the
// title bar's close acts as the window's own end button (a main screen returns to the menu, a
// sub-window to its caller, the program runs on), Escape closes the open panel as its close button
// does, and in-cell editors lie over their cell with the keyboard focus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "calendar/calendar_results_screen.h"
#include "calendar/schedule_screen.h"
#include "gui_support.h"
#include "history/history_entry_screen.h"
#include "keypad/keypad_window.h"
#include "layout_check.h"
#include "settings/initial_settings_screen.h"
#include "store/keypad_handover.h"
#include "store/ledger_record.h"
#include "store/settings_entries.h"
#include "support/scripted_messages_check.h"

namespace {

namespace lf = store::ledgerField;
namespace hf = store::historyField;

// A later start over one history record and one ledger page with a planned calendar row; or a
// first start, whose menu makes the data files (the item lists the settings screen reads).
struct Program {
  explicit Program(bool firstStart = false) {
    if (firstStart) return;
    const std::string data = program.folder.path() + "data/";
    guitest::prepareSettings(program.folder.path(), data,
                             {{store::shared::calendarStartYearMonth, "2020/04"},
                              {store::shared::dailyReportFunction, "1"}});
    platform::RecordFile history;
    history.open(data + std::string(store::fileName::history), store::HistoryRecord::kLength);
    store::HistoryEntry e;
    e[hf::subject] = "ポンプ点検";
    e[hf::machineNo] = "P-100";
    e[hf::workItem] = "故障修理";
    e[hf::occurrenceDate] = "2020/11/05";
    store::HistoryRecord h;
    store::packHistoryRecord(e, "", h);
    history.write(1, h.bytes());
    platform::RecordFile ledger;
    ledger.open(data + std::string(store::fileName::ledger), store::LedgerRecord::kLength);
    store::LedgerRecord r;
    r.setField(lf::machineNo, "P-100");
    r.setField(lf::factoryName, "第一工場");
    r.setCalendarContent(1, "油圧ユニット点検");
    r.setCalendarWorkItem(1, "定期点検");
    r.setCalendarCycleMonths(1, "6");
    ledger.write(1, r.bytes());
  }
  screen::Application& screens() { return program.app.screens(); }
  store::ProgramState& state() { return program.app.state(); }
  QWidget* widget(const std::string& window) { return program.frontEnd.windowWidget(window); }
  QWidget* history() { return guitest::openFromMenu(program, "Command1", "form5"); }
  // Runs a handler of the history screen as its button would, and returns the window it opened.
  QWidget* fromHistory(const std::string& window, const std::function<void(history::HistoryEntryScreen&)>& press) {
    if (!history()) return nullptr;
    auto& entry = screens().window<history::HistoryEntryScreen>(store::window::historyEntry);
    screens().dispatch([&] { press(entry); });
    QApplication::processEvents();
    return widget(window);
  }
  QWidget* calendarResults() {
    return fromHistory(std::string(store::window::calendarResults), [&](history::HistoryEntryScreen&) {
      store::ProgramState& s = state();
      s.foundLedgerNo = 1;
      s.currentHistoryNo = 1;
      s.calendarStartYear = 2020;
      s.calendarStartMonth = 4;
      s.historyYear = 2020;
      s.historyMonth = 11;
      s.operatingRateText = "ポンプ点検";
      s.machineNoArg = "";
      s.workArray[3] = "故障修理";
      s.historyEntry[hf::workItem] = "故障修理";
      screens().show(store::window::calendarResults);
    });
  }

  QApplication& qt = guitest::qtApplication();
  screen::ScriptedMessages messages;
  testsupport::ScriptedMessagesCheck check{messages};
  guitest::ProgramOnScreen program{messages};
};

// Each window as its caller opens it.
struct Opening {
  bool firstStart;
  const char* window;
  const char* caller;  // shown again once the window is closed
  const char* face;
  std::function<QWidget*(Program&)> open;
};

const std::vector<Opening>& openings() {
  static const std::vector<Opening> cases = {
      {true, "form2", "ORVAmenu", "", [](Program& p) { return guitest::openFromMenu(p.program, "Command2", "form2"); }},
      {false, "Form4", "ORVAmenu", "schedule", [](Program& p) { return guitest::openFromMenu(p.program, "Command10", "Form4"); }},
      {false, "Form4", "form5", "daily report",  // back to the history screen
       [](Program& p) { return p.fromHistory("Form4", [](auto& e) { e.Command32_Click(); }); }},
      {false, "Form10", "ORVAmenu", "", [](Program& p) { return guitest::openFromMenu(p.program, "Command9", "Form10"); }},
      {false, "Form3", "form5", "", [](Program& p) { return p.calendarResults(); }},
      {false, "Form6", "form5", "", [](Program& p) { return p.fromHistory("Form6", [](auto& e) { e.Command30.click(); }); }},
      {false, "Form11", "form5", "equipment list",
       [](Program& p) { return p.fromHistory("Form11", [](auto& e) { e.Command79_Click(); }); }},
      {false, "Form11", "form5", "mail",
       [](Program& p) { return p.fromHistory("Form11", [](auto& e) { e.Command28_Click(); }); }},
      {false, "Form11", "form5", "plan",
       [](Program& p) { return p.fromHistory("Form11", [](auto& e) { e.Command49_Click(); }); }},
      {false, "Form12", "form5", "", [](Program& p) {
         return p.fromHistory("Form12", [&](auto&) {
           p.state().callerMode = 22;
           p.state().clickedRow = 1;
           p.state().clickedCol = 1;
           store::openKeypad(p.program.app, store::window::historyEntry);
         });
       }}};
  return cases;
}

TEST(WindowHooksGui, TheTitleBarsCloseActsAsTheWindowsOwnEndButton) {
  for (const Opening& c : openings()) {
    SCOPED_TRACE(std::string(c.window) + " " + c.face + " back to " + c.caller);
    Program p(c.firstStart);
    QWidget* top = c.open(p);
    ASSERT_NE(top, nullptr);
    ASSERT_TRUE(top->isVisible());
    top->close();
    QApplication::processEvents();
    EXPECT_EQ(p.widget(c.window), nullptr) << "the window closed";
    EXPECT_FALSE(p.screens().programEnded());
    QWidget* caller = p.widget(c.caller);
    ASSERT_NE(caller, nullptr);
    EXPECT_TRUE(caller->isVisible());
  }
}

// Escape closes the panel in front as its "閉じる" does, and leaves the window open.
TEST(WindowHooksGui, EscapeClosesTheOpenPanel) {
  {
    SCOPED_TRACE("form2's list editor");
    Program p(true);
    QWidget* top = guitest::openFromMenu(p.program, "Command2", "form2");
    ASSERT_NE(top, nullptr);
    auto& form = p.screens().window<settings::InitialSettingsScreen>("form2");
    QTest::mouseClick(top->findChild<QPushButton*>("Command31"), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(form.Picture6.visible);
    QTest::keyClick(top, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(form.Picture6.visible);
    EXPECT_NE(p.widget("form2"), nullptr);
  }
  {
    SCOPED_TRACE("Form4's search conditions");
    Program p;
    QWidget* top = guitest::openFromMenu(p.program, "Command10", "Form4");
    ASSERT_NE(top, nullptr);
    auto& form = p.screens().window<calendar::PlannedWorkScreen>("Form4");
    QTest::mouseClick(top->findChild<QPushButton*>("Command4"), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(form.Picture14.visible);
    QTest::keyClick(top, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(form.Picture14.visible);
    EXPECT_NE(p.widget("Form4"), nullptr);
  }
  {
    SCOPED_TRACE("the keypad");
    Program p;
    QWidget* top = p.fromHistory("Form12", [&](auto&) {
      p.state().callerMode = 22;
      store::openKeypad(p.program.app, store::window::historyEntry);
    });
    ASSERT_NE(top, nullptr);
    QTest::keyClick(top, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(p.widget("Form12"), nullptr);
    EXPECT_NE(p.widget("form5"), nullptr);
  }
}

// The calendar's content editor lies over the clicked cell and has the focus, each time.
TEST(WindowHooksGui, TheCalendarResultsEditorLiesOnItsCellWithTheFocus) {
  Program p;
  QWidget* top = p.calendarResults();
  ASSERT_NE(top, nullptr);
  top->activateWindow();
  auto& form = p.screens().window<calendar::CalendarResultsScreen>("Form3");
  auto* grid = top->findChild<QTableView*>("f3Grid1");
  ASSERT_NE(grid, nullptr);
  const int head = grid->horizontalHeader()->isVisible() ? 1 : 0;
  for (int row : {1, 3, 2}) {
    SCOPED_TRACE(row);
    const QModelIndex at = grid->model()->index(row - head, 1);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(at).center());
    QApplication::processEvents();
    ASSERT_TRUE(form.Text1.visible);
    auto* editor = top->findChild<QLineEdit*>("Text1");
    ASSERT_NE(editor, nullptr);
    const QRect cell = grid->visualRect(at);
    EXPECT_EQ(editor->mapTo(top, QPoint(0, 0)), grid->viewport()->mapTo(top, cell.topLeft()));
    EXPECT_EQ(editor->height(), cell.height());
    EXPECT_EQ(QApplication::focusWidget(), editor);
  }
}

// Each window as drawn when it opens, and with each of its pop-up panels shown: no caption,
// heading or cell is clipped, no row cut, nothing runs past its panel, and no control lies over
// another unless it is a panel shown in front.
TEST(WindowHooksGui, EveryCaptionFitsAndNothingOverlapsOnEachWindow) {
  for (const Opening& c : openings()) {
    SCOPED_TRACE(std::string(c.window) + " " + c.face);
    Program p(c.firstStart);
    QWidget* top = c.open(p);
    ASSERT_NE(top, nullptr);
    QApplication::processEvents();
    guitest::drawToPng(top, std::string("fit_") + c.window + (*c.face ? std::string("_") + c.face : "") + ".png");
    // The faces of the search and mail window, each drawn by its own case.
    const std::vector<std::string> faces =
        std::string(c.window) == "Form11" ? std::vector<std::string>{"Picture46", "Picture34", "Picture24", "Picture41", "Picture1"}
                                          : std::vector<std::string>{};
    const std::vector<std::string> faults =
        guitest::faultsWithEachPanel(p.screens(), top, *p.screens().loadedWindow(c.window), faces);
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << guitest::joined(faults);
  }
}

}  // namespace
