#pragma once
// The calendar results window on a small data folder: a calendar start of 2020/04, ledger
// records with their calendars, and the window opened as the history screen's calendar
// reflection opens it: the hand-over values stored, then "Form3" shown inside one event.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "calendar/calendar_results_screen.h"
#include "platform/files.h"
#include "platform/record_file.h"
#include "store/history_record.h"
#include "store/ledger_record.h"
#include "store/messages.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"
#include "support/program_fixture.h"

namespace calendar::testing {

namespace sh = store::shared;
namespace lf = store::ledgerField;
namespace hf = store::historyField;
using Mark = store::CalendarMark;
using Fields = std::map<int, std::string>;
using Calendar = std::function<void(store::LedgerRecord&)>;

inline constexpr screen::Color kLightBlue = 0xE6D8AD;
inline constexpr screen::Color kPink = 0xE1E4FF;
inline constexpr screen::Color kSheetAbsent = 0xF5F0FF;
inline constexpr screen::Color kSheetPresent = 0xC1B6FF;
inline const std::string kConfirm = "登録確認";
inline const std::string kHistoryCheck = "保全履歴管理確認";
inline const std::string kNoLedgerRecord = "　　  設備台帳に機器番号データがありません。　　　　";
inline const std::string kNoWorkItem = "  作業項目が入力されてないと登録できません。　　　";
inline const std::string kPlanFill = "  次回計画を設定周期により○を登録しますか？        ";
inline const std::string kDoneOverPlan = "  既に計画○が登録されてますが、実施●変更しますか？";
inline const std::string kNoCycle = "　周期が入力されてません。　";

// What the history screen hands over for one history record.
struct HistoryHandOver {
  std::string workItem = "定期点検";
  int year = 2020, month = 10;
  std::string subject = "油圧ユニット点検";
  std::string cost = "12000";
  long long ledgerNo = 1;
  long long historyNo = 7;
};

// "〇" (81 5A) written into a month of a row as another program stores it.
inline void setOtherPlanMark(store::LedgerRecord& r, int row, int month) {
  std::string bytes(r.bytes());
  const std::size_t at = store::LedgerRecord::markOffset(row, month);
  bytes[at] = '\x81';
  bytes[at + 1] = '\x5A';
  r.assign(bytes);
}

// A message box the test expects, and the button the user answers it with.
struct Answer {
  std::string text;
  int answer = screen::vbOK;
};

class CalendarResultsTest : public testsupport::ProgramTest {
 protected:
  void writeCalendarShared(Fields entries = {}) {
    entries.emplace(sh::calendarStartYearMonth, "2020/04");
    writeShared(entries);
  }
  // Appends the ledger record of machine machineNo with its location and this calendar.
  void addMachine(const std::string& machineNo, const Calendar& calendar = {}) {
    store::LedgerRecord r;
    r.setField(lf::machineNo, machineNo);
    r.setField(lf::factoryName, "第一工場");
    r.setField(lf::processName, "プレス工程");
    r.setField(lf::deviceName, "油圧プレス");
    r.setField(lf::machineName, "200tプレス");
    if (calendar) calendar(r);
    addLedgerRecord(r);
  }
  std::string ledgerBytes() { return platform::readWholeFile(ledgerPath()); }

  // Starts the program (when not started yet) and shows the window after the hand-over, as the
  // history screen's calendar reflection does; the page's modifiedFlag is 0 before.
  CalendarResultsScreen& open(const HistoryHandOver& h = {}) {
    if (!app) start();
    return openWindow<CalendarResultsScreen>(store::window::calendarResults, [&](store::ProgramState& s) {
      store::loadSharedSettingsWithRetry(app->context());  // as the history screen has, with its data folder
      handOver(s, h);
    });
  }
  // The hand-over values the history screen stores before it shows the window.
  static void handOver(store::ProgramState& s, const HistoryHandOver& h) {
    s.modifiedFlag = 0;
    s.foundLedgerNo = h.ledgerNo;
    s.currentHistoryNo = h.historyNo;
    s.calendarStartYear = 2020;
    s.calendarStartMonth = 4;
    s.historyYear = h.year;
    s.historyMonth = h.month;
    s.operatingRateText = h.subject;
    s.machineNoArg = h.cost;
    s.workArray[1] = "M-1";
    s.workArray[3] = h.workItem;
    s.historyEntry[hf::workItem] = h.workItem;
    s.keyWord = "M-1";  // the history screen leaves the machine number there
  }
  CalendarResultsScreen& window() {
    return app->screens().window<CalendarResultsScreen>(store::window::calendarResults);
  }
  void run(const std::function<void(CalendarResultsScreen&)>& step) {
    app->screens().dispatch([&] { step(window()); });
  }
  const store::LedgerRecord& record() { return window().record(); }
  std::string markText(int row, int month) {
    return store::memberText(record().calendarMarkBytes(row, month));
  }
  std::string cell(int row, int col) { return window().f3Grid1.textMatrix(row, col); }
  // The month column's width: 0 when narrowed away.
  int monthWidth(int month) { return window().f3Grid1.colWidth(month + 4); }
};

}  // namespace calendar::testing
