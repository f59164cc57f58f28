#pragma once
// The planned-work screen on a small data folder: ledger records with calendar rows written as
// stored bytes (any mark, also "〇" and "⇒"), the screen opened as the menu opens it, and the
// conditions panel driven as a user does.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "calendar/schedule_screen.h"
#include "calendar/schedule_texts.h"
#include "platform/cp932.h"
#include "store/ledger_record.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"
#include "support/program_fixture.h"

namespace calendar::testing {

namespace sh = store::shared;
namespace lf = store::ledgerField;

// One planned calendar row of a machine.
struct CalendarRow {
  int row = 1;
  std::string content, workItem, budget, cycle;
  std::map<int, std::string> marks;  // calendar month -> mark
};

class ScheduleTest : public testsupport::ProgramTest {
 protected:
  // The settings every schedule test starts from: calendar from 2020/04, six months.
  std::map<int, std::string> scheduleSettings(std::map<int, std::string> more = {}) {
    more.emplace(sh::calendarStartYearMonth, "2020/04");
    more.emplace(sh::plannedBudgetCaption, "計画予算");
    more.emplace(sh::actualBudgetCaption, "実施予算");
    return more;
  }

  static store::LedgerRecord machine(const std::string& machineNo, const std::string& factory,
                                     const std::vector<CalendarRow>& rows,
                                     const std::string& process = "工程A") {
    store::LedgerRecord r;
    r.setField(lf::machineNo, machineNo);
    r.setField(lf::factoryName, factory);
    r.setField(lf::processName, process);
    r.setField(lf::deviceName, "装置A");
    r.setField(lf::machineName, "機器A");
    r.setField(lf::jobType, "機械");
    r.setField(lf::majorClass, "ポンプ");
    std::string bytes(r.bytes());
    for (const CalendarRow& c : rows) {
      r.assign(bytes);
      r.setCalendarContent(c.row, c.content);
      r.setCalendarWorkItem(c.row, c.workItem);
      r.setCalendarBudget(c.row, c.budget);
      r.setCalendarCycleMonths(c.row, c.cycle);
      bytes = std::string(r.bytes());
      for (const auto& [month, mark] : c.marks)
        bytes.replace(store::LedgerRecord::markOffset(c.row, month), 2, platform::fixedField(mark, 2));
    }
    r.assign(bytes);
    return r;
  }

  void addMachine(const std::string& machineNo, const std::string& factory,
                  const std::vector<CalendarRow>& rows, const std::string& process = "工程A") {
    addLedgerRecord(machine(machineNo, factory, rows, process));
  }

  // The screen as the menu's planned-work button opens it: the shared settings reloaded (which
  // also settles the data folder), callerMode 0.
  PlannedWorkScreen& openSchedule() {
    return openWindow<PlannedWorkScreen>("Form4", [this](store::ProgramState& s) {
      store::loadSharedSettingsWithRetry(app->context());
      s.callerMode = 0;
    });
  }

  // Conditions chosen on the panel: year, month and a search value, then "予定出力開始".
  void choose(PlannedWorkScreen& f, const std::string& year, const std::string& month,
              const std::string& value) {
    if (!f.Picture14.visible) f.Command4.click();
    f.Combo1.setText(year);
    f.Combo2.setText(month);
    f.Label20.caption = value;
  }

  static std::vector<std::string> rowTexts(const screen::Grid& g, int r) {
    std::vector<std::string> out;
    for (int c = 0; c < g.cols(); ++c) out.push_back(g.textMatrix(r, c));
    return out;
  }
};

}  // namespace calendar::testing
