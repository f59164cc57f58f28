#pragma once
// The program on screen as the window tests start it, and each window opened as its caller
// opens it (the menu or the history screen).
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "calendar/calendar_results_texts.h"
#include "gui_support.h"
#include "history/history_entry_screen.h"
#include "store/keypad_handover.h"
#include "store/ledger_record.h"
#include "store/messages.h"
#include "store/settings_entries.h"
#include "support/scripted_messages_check.h"

namespace guitest {

// The name of the control that has the keys: the focus widget or the control widget it lies in
// (an editable drop-down list's own line).
inline std::string keysAt() {
  for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
    if (!w->objectName().isEmpty() && !w->objectName().startsWith(QStringLiteral("qt_")))
      return w->objectName().toStdString();
  return "nothing";
}

// A later start over one history record and one ledger page with a planned calendar row; or a
// first start, whose menu makes the data files (the item lists the settings screen reads).
struct Program {
  explicit Program(bool firstStart = false, std::map<int, std::string> shared = {}) {
    if (firstStart) return;
    const std::string data = program.folder.path() + "data/";
    shared.insert(
        {{store::shared::calendarStartYearMonth, "2020/04"}, {store::shared::dailyReportFunction, "1"}});
    guitest::prepareSettings(program.folder.path(), data, shared);
    guitest::writeHistoryRecord(data, 1,
                                {{store::historyField::subject, "ポンプ点検"},
                                 {store::historyField::machineNo, "P-100"},
                                 {store::historyField::workItem, "故障修理"},
                                 {store::historyField::occurrenceDate, "2020/11/05"}});
    guitest::writeLedgerRecord(data, 1, [](store::LedgerRecord& r) {
      r.setField(store::ledgerField::machineNo, "P-100");
      r.setField(store::ledgerField::factoryName, "第一工場");
      r.setCalendarContent(1, "油圧ユニット点検");
      r.setCalendarWorkItem(1, "定期点検");
      r.setCalendarCycleMonths(1, "6");
    });
  }
  // Records 2..count beside the first in each file, enough for more than a screenful of rows.
  void addRecords(int count) {
    const std::string data = program.folder.path() + "data/";
    for (int n = 2; n <= count; ++n) {
      const std::string no = std::to_string(n);
      guitest::writeHistoryRecord(data, n,
                                  {{store::historyField::subject, "点検" + no},
                                   {store::historyField::machineNo, "P-100"},
                                   {store::historyField::workItem, "故障修理"},
                                   {store::historyField::occurrenceDate, "2020/11/05"}});
      guitest::writeLedgerRecord(data, n, [&](store::LedgerRecord& r) {
        r.setField(store::ledgerField::machineNo, "M-" + std::string(n < 10 ? "0" : "") + no);
        r.setField(store::ledgerField::factoryName, "第一工場");
      });
    }
  }
  screen::Application& screens() { return program.app.screens(); }
  store::ProgramState& state() { return program.app.state(); }
  QWidget* widget(const std::string& window) { return program.frontEnd.windowWidget(window); }
  // Presses a button of the menu, which shows.
  void pressOnMenu(const char* button) {
    QTest::mouseClick(widget("ORVAmenu")->findChild<QPushButton*>(button), Qt::LeftButton);
  }
  // The window a button of the shown menu opens, drawn; null when it did not open.
  QWidget* openFromMenu(const char* button, const char* window) {
    return guitest::openFromStartedMenu(program, button, window);
  }
  history::HistoryEntryScreen& history() {
    return screens().window<history::HistoryEntryScreen>(store::window::historyEntry);
  }
  // The hand-over of the history screen's calendar reflection for the record on its page.
  void showCalendarResults() {
    guitest::handOverCalendarReflection(state(), "ポンプ点検");
    screens().show(store::window::calendarResults);
  }
  // The calendar results shown by a hand-over hold its reflection unregistered: their end button
  // asks first, and the answer "いいえ" closes them without writing.
  void expectEndQuestionOf(std::string_view window, std::string_view endButton) {
    if (window == store::window::calendarResults && endButton == "Command11")
      messages.expect(std::string(store::title::confirm), calendar::text::dropEditsQuestion(), screen::vbNo);
  }
  void showKeypad() {
    state().callerMode = 22;
    state().clickedRow = 1;
    state().clickedCol = 1;
    store::openKeypad(program.app, store::window::historyEntry);
  }

  QApplication& qt = guitest::qtApplication();
  screen::ScriptedMessages messages;
  testsupport::ScriptedMessagesCheck check{messages};
  guitest::ProgramOnScreen program{messages};
};

// Each window as its caller opens it: the menu or the history screen.
struct Opening {
  bool firstStart;
  const char* window;
  const char* caller;  // shown again once the window is closed
  const char* face;
  std::function<void(Program&)> press;  // what the user does on the caller, run through the dispatch
};

inline const std::vector<Opening>& openings() {
  static const std::vector<Opening> cases = {
      {true, "form2", "ORVAmenu", "", [](Program& p) { p.pressOnMenu("Command2"); }},
      {false, "Form4", "ORVAmenu", "schedule", [](Program& p) { p.pressOnMenu("Command10"); }},
      {false, "Form4", "form5", "daily report", [](Program& p) { p.history().Command32_Click(); }},
      {false, "Form10", "ORVAmenu", "", [](Program& p) { p.pressOnMenu("Command9"); }},
      {false, "Form3", "form5", "", [](Program& p) { p.showCalendarResults(); }},
      {false, "Form6", "form5", "", [](Program& p) { p.history().Command30_Click(); }},
      {false, "Form11", "form5", "equipment list", [](Program& p) { p.history().Command79_Click(); }},
      {false, "Form11", "form5", "mail", [](Program& p) { p.history().Command28_Click(); }},
      {false, "Form11", "form5", "plan", [](Program& p) { p.history().Command49_Click(); }},
      {false, "Form12", "form5", "", [](Program& p) { p.showKeypad(); }}};
  return cases;
}

// Opens the window from its caller, which shows; nullptr when it did not show.
inline QWidget* reopen(Program& p, const Opening& c) {
  if (std::string(c.caller) == "ORVAmenu")
    c.press(p);
  else
    p.screens().dispatch([&] { c.press(p); });
  QApplication::processEvents();
  return p.widget(c.window);
}

// Starts the program, opens the caller and then the window.
inline QWidget* open(Program& p, const Opening& c) {
  QWidget* menu = p.program.start();
  if (!menu) return nullptr;
  if (std::string(c.caller) == "form5") {
    QTest::mouseClick(menu->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    QApplication::processEvents();
    if (!p.widget("form5")) return nullptr;
  }
  return reopen(p, c);
}

}  // namespace guitest
