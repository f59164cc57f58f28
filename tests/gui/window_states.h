#pragma once
// Every state a window can show (a panel, an import bar, the plan's result view, a pick list,
// the explanation of an output), each reached as a user reaches it, for the tests that walk them.
#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "analysis/analysis_screen.h"
#include "analysis/analysis_texts.h"
#include "calendar/calendar_results_screen.h"
#include "gui_support.h"
#include "import/import_screen.h"
#include "ledger/ledger_screen.h"
#include "lists/list_screen.h"
#include "mail/search_window.h"
#include "mail/search_window_texts.h"
#include "menu/output_info_window.h"
#include "program_windows.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"

namespace guitest::states {

namespace sh = store::shared;
namespace cl = store::client;

// Runs a user's step on the models and lets the front end draw it.
inline void step(Program& p, const std::function<void()>& action) {
  p.screens().dispatch(action);
  QApplication::processEvents();
}

inline QWidget* fromMenu(Program& p, const char* button, const char* window) {
  QWidget* menu = p.program.start();
  if (!menu) return nullptr;
  return p.openFromMenu(button, window);
}

inline QWidget* opened(Program& p, std::size_t opening) {
  return guitest::open(p, guitest::openings().at(opening));
}

template <class W>
inline W& model(Program& p, const char* window) {
  return p.screens().window<W>(window);
}

// The settings screen of a first start with the administrator's buttons and the mail button.
inline QWidget* settingsAsAdministrator(Program& p) {
  if (!p.program.start()) return nullptr;
  p.state().clientSettings[cl::adminRights] = "1";
  store::writeClientSettingsFile(p.state());
  p.state().sharedSettings[sh::mailFunction] = "1";
  store::writeSharedSettingsFile(p.state());
  return p.openFromMenu("Command2", "form2");
}

inline QWidget* settingsPressing(Program& p, const char* button) {
  QWidget* top = settingsAsAdministrator(p);
  if (!top) return nullptr;
  QTest::mouseClick(top->findChild<QPushButton*>(button), Qt::LeftButton);
  QApplication::processEvents();
  return top;
}

inline QWidget* importPressing(Program& p, std::initializer_list<const char*> buttons) {
  QWidget* top = fromMenu(p, "Command9", "Form10");
  if (!top) return nullptr;
  for (const char* b : buttons) {
    QTest::mouseClick(top->findChild<QPushButton*>(b), Qt::LeftButton);
    QApplication::processEvents();
  }
  return top;
}

inline QWidget* importFolder(Program& p) {
  QWidget* top = importPressing(p, {"Command11"});
  if (!top) return nullptr;
  step(p, [&] { p.screens().loadedWindow("Form10")->findControl("Label3")->click(); });
  return top;
}

// A pick list opens by a click on its cell, which gives the cell's grid the keys first, as a
// user's click does: the list picks for that cell.
inline QWidget* historyPickList(Program& p) {
  QWidget* top = fromMenu(p, "Command1", "form5");
  if (!top) return nullptr;
  clickCell(top->findChild<QTableView*>("SF5grid1"), 3, 1);  // location level 2: with "設備台帳紐付"
  return top;
}

// The spare parts' pick list, with the editor over the grid's first row.
inline QWidget* sparePartPickList(Program& p) {
  QWidget* top = fromMenu(p, "Command1", "form5");
  if (!top) return nullptr;
  clickCell(top->findChild<QTableView*>("sf5grid8"), 0, 0);
  return top;
}

// The ledger's pick list on an item row: row 1 the location's first level ("工場名"), row 2 its
// second.
inline QWidget* ledgerPickList(Program& p, int row) {
  QWidget* top = fromMenu(p, "Command7", "Form1");
  if (!top) return nullptr;
  clickCell(top->findChild<QTableView*>("f1grid2"), row, 1);
  return top;
}

inline QWidget* calendarPickList(Program& p) {
  QWidget* top = opened(p, 4);
  if (!top) return nullptr;
  clickCell(top->findChild<QTableView*>("f3Grid1"), 1, 2);
  return top;
}

inline QWidget* planResultView(Program& p) {
  QWidget* top = opened(p, 8);
  if (!top) return nullptr;
  auto& w = model<mail::SearchWindow>(p, "Form11");
  step(p, [&] { w.Command53.click(); });
  p.messages.expect("保全履歴管理確認", " 予定出力を完了しました。　");
  step(p, [&] { w.Command52.click(); });
  return top;
}

inline QWidget* historyListFromStart(Program& p) {
  if (!fromMenu(p, "Command1", "form5")) return nullptr;
  guitest::openHistoryList(p.program);
  return p.widget("Form8");
}

inline QWidget* locationList(Program& p) {
  if (!historyListFromStart(p)) return nullptr;
  step(p, [&] { model<lists::ListScreen>(p, "Form8").Command55_Click(); });
  return p.widget("Form11");
}

inline QWidget* mailAddressEdit(Program& p) {
  QWidget* top = opened(p, 7);
  if (!top) return nullptr;
  p.messages.expect(std::string(store::title::confirm), std::string(mail::text::editQuestion), screen::vbYes);
  step(p, [&] { model<mail::SearchWindow>(p, "Form11").MSFlexGrid10.click(2, 1); });
  return top;
}

// The explanation of the ledger list's workbook, as that list's output shows it; with its
// explanation panel open.
inline QWidget* outputInformation(Program& p, bool explained) {
  if (!p.program.start()) return nullptr;
  p.state().callerMode = menu::outputCode::ledgerList;
  step(p, [&] { p.screens().show(store::window::outputInfo); });
  QWidget* top = p.widget("Form20");
  if (!top || !explained) return top;
  p.messages.expect(std::string(store::title::notice), menu::text::ledgerListExplanation());
  step(p, [&] { model<menu::OutputInfoWindow>(p, "Form20").Command2.click(); });
  return top;
}

// The explanation of the analysis workbook, as Form6's "解析開始" shows it: its picture's "戻る" is
// hidden, the picture shown; with detail, the detail view that shows that "戻る" instead of "閉じる".
inline QWidget* analysisOutputInformation(Program& p, bool detail) {
  if (!opened(p, 5)) return nullptr;
  p.messages.expect(std::string(store::title::historyCheck), std::string(analysis::text::startExplanation));
  step(p, [&] { model<analysis::AnalysisScreen>(p, "Form6").Command30.click(); });
  QWidget* top = p.widget("Form20");
  if (top && detail) step(p, [&] { model<menu::OutputInfoWindow>(p, "Form20").showDetailPanel(); });
  return top;
}

struct State {
  const char* name;
  const char* window;
  std::function<QWidget*(Program&)> open;  // starts the program and reaches the state
  const char* closeButton;                 // what closes this state on screen
  bool escapes;                            // Escape presses it too
  bool firstStart = false;
  std::map<int, std::string> shared = {};
};

inline const std::vector<State>& states() {
  static const std::vector<State> cases = {
      {"history", "form5", [](Program& p) { return fromMenu(p, "Command1", "form5"); }, "Command4", false},
      {"history pick list", "form5", historyPickList, "Command3", true},
      {"history spare-part pick list", "form5", sparePartPickList, "Command3", true},
      {"ledger", "Form1", [](Program& p) { return fromMenu(p, "Command7", "Form1"); }, "Command4", false},
      {"ledger pick list", "Form1", [](Program& p) { return ledgerPickList(p, 2); }, "pickListClose", true},
      {"ledger factory pick list", "Form1", [](Program& p) { return ledgerPickList(p, 1); }, "pickListClose",
       true},
      {"output information", "Form20", [](Program& p) { return outputInformation(p, false); }, "Command1",
       true},
      {"output explanation", "Form20", [](Program& p) { return outputInformation(p, true); }, "Command3",
       true},
      {"analysis output information", "Form20",
       [](Program& p) { return analysisOutputInformation(p, false); }, "Command1", true},
      {"analysis output detail", "Form20", [](Program& p) { return analysisOutputInformation(p, true); },
       "Command5", true},
      {"calendar results", "Form3", [](Program& p) { return opened(p, 4); }, "Command11", false},
      {"calendar work-item list", "Form3", calendarPickList, "pickListClose", true},
      {"plan", "Form11", [](Program& p) { return opened(p, 8); }, "Command51", true},
      {"plan result view", "Form11", planResultView, "Command48", true},
      {"location list", "Form11", locationList, "Command5", true},
      {"mail", "Form11", [](Program& p) { return opened(p, 7); }, "Command9", true},
      {"mail address edit", "Form11", mailAddressEdit, "Command8", true},
      {"equipment list", "Form11", [](Program& p) { return opened(p, 6); }, "Command73", true},
      {"import", "Form10", [](Program& p) { return importPressing(p, {}); }, "Command7", false},
      {"import ledger bar", "Form10", [](Program& p) { return importPressing(p, {"Command11"}); },
       "Command38", true},
      {"import history bar", "Form10", [](Program& p) { return importPressing(p, {"Command10"}); },
       "Command39", true},
      {"import calendar bar", "Form10", [](Program& p) { return importPressing(p, {"Command33"}); },
       "Command41", true},
      {"import folder", "Form10", importFolder, "Command9", true},
      {"import list items", "Form10", [](Program& p) { return importPressing(p, {"Command13"}); },
       "Command20", true},
      {"import reverse lookup", "Form10", [](Program& p) { return importPressing(p, {"Command50"}); },
       "Command20", true},
      {"import new format",
       "Form10",
       [](Program& p) { return importPressing(p, {}); },
       "Command7",
       false,
       false,
       {{sh::excelExtensionMode, "1"}}},
      {"settings", "form2", settingsAsAdministrator, "Command5", false, true},
      {"settings list editor", "form2", [](Program& p) { return settingsPressing(p, "Command31"); },
       "Command7", true, true},
      {"settings initial panel", "form2", [](Program& p) { return settingsPressing(p, "Command39"); },
       "Command34", true, true},
      {"settings counts", "form2", [](Program& p) { return settingsPressing(p, "Command12"); }, "Command6",
       true, true},
      {"settings mail addresses", "form2", [](Program& p) { return settingsPressing(p, "Command4"); },
       "Command42", true, true},
      {"history list", "Form8", historyListFromStart, "Command6", true},
      {"schedule", "Form4", [](Program& p) { return opened(p, 1); }, "Command1", false},
      {"analysis", "Form6", [](Program& p) { return opened(p, 5); }, "Command50", false},
      {"keypad", "Form12", [](Program& p) { return opened(p, 9); }, "Command1", true},
  };
  return cases;
}

}  // namespace guitest::states
