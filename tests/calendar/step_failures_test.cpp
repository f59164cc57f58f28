// The calendar results' registration, met by each failure another PC or the share can put in its
// way: told in exactly one box that names it, the ledger unchanged, and the window still showing
// its unregistered cells.
#include <gtest/gtest.h>

#include <string>

#include "calendar/calendar_results_texts.h"
#include "calendar_results_fixture.h"
#include "support/failing_steps.h"

namespace calendar::testing {
namespace {

using Kind = testsupport::Failure;

class CalendarStepFailures : public testsupport::FailingSteps<CalendarResultsTest> {
 protected:
  // What the window shows that a registration changes.
  std::string windowLook() {
    CalendarResultsScreen& f = window();
    return std::to_string(f.hasPendingEdits()) + "|" + std::to_string(f.noticeNumber()) + "|" +
           std::to_string(state().modifiedFlag) + "|" + cell(6, 12) + "|" + cell(6, 0);
  }
};

TEST_F(CalendarStepFailures, ARegistrationIsToldOnceAsWhatStoppedItWithItsCellsKept) {
  for (Kind kind : testsupport::kFailures) {
    SCOPED_TRACE(testsupport::failureName(kind));
    freshCaseFolder();
    writeCalendarShared({{sh::lastIndexRebuildDate, "2026/04/07"}});
    addMachine("M-0");
    addMachine("M-1", [](store::LedgerRecord& r) {
      r.setCalendarWorkItem(2, "定期点検");
      r.setCalendarCycleMonths(2, "6");
    });
    playAgainst(kind, {[&] {
                         start();
                         // A breakdown reflected into month 8, not yet registered.
                         open({.workItem = "故障修理", .year = 2020, .month = 11, .ledgerNo = 2});
                       },
                       [&] { window().Command10.click(); }, [&] { return windowLook(); },
                       testsupport::tableBox(kind, text::registrationStep, dataFolder), ""});
  }
}

}  // namespace
}  // namespace calendar::testing
