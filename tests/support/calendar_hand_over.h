#pragma once
// What the history screen's calendar reflection hands over before it shows the calendar results,
// for the tests that open that window as the history screen does.
#include <string>

#include "store/history_record.h"
#include "store/program_state.h"

namespace testsupport {

// For record 1 on its page: a breakdown repair of November 2020 on a calendar from April 2020.
inline void handOverCalendarReflection(store::ProgramState& s, const std::string& subject) {
  s.foundLedgerNo = 1;
  s.currentHistoryNo = 1;
  s.calendarStartYear = 2020;
  s.calendarStartMonth = 4;
  s.historyYear = 2020;
  s.historyMonth = 11;
  s.operatingRateText = subject;
  s.machineNoArg = "";
  s.workArray[3] = "故障修理";
  s.historyEntry[store::historyField::workItem] = "故障修理";
}

}  // namespace testsupport
