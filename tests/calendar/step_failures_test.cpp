// The calendar windows' steps that write shared files, met by each failure another PC or the share
// can put in its way: the calendar results' registration and the daily report's start time, each
// told in exactly one box that names it, nothing in the data folder changed, the window still
// showing what it showed; the daily report's opening, which only repairs its start time, opens
// without a box, but for the simple-history cache it could not make, told by the table's box.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "calendar/calendar_results_texts.h"
#include "calendar/schedule_screen.h"
#include "calendar_results_fixture.h"
#include "store/messages.h"
#include "support/failing_steps.h"

namespace calendar::testing {
namespace {

using testsupport::Boxes;
using Kind = testsupport::Failure;

class CalendarStepFailures : public testsupport::FailingSteps<CalendarResultsTest> {
 public:
  using CalendarResultsTest::addHistory;
  using CalendarResultsTest::addMachine;
  using CalendarResultsTest::app;
  using CalendarResultsTest::cell;
  using CalendarResultsTest::dataFolder;
  using CalendarResultsTest::messages;
  using CalendarResultsTest::open;
  using CalendarResultsTest::openWindow;
  using CalendarResultsTest::state;
  using CalendarResultsTest::window;
  using CalendarResultsTest::writeCalendarShared;
  // The daily report as the history screen's "日報作成" opens it.
  PlannedWorkScreen& openDaily() {
    return openWindow<PlannedWorkScreen>("Form4", [this](store::ProgramState& s) {
      store::loadSharedSettingsWithRetry(app->context());
      s.callerMode = 61;
    });
  }
  PlannedWorkScreen& daily() { return app->screens().window<PlannedWorkScreen>("Form4"); }
};

struct Step {
  const char* what;
  const char* opens;  // an opening: the window it opens, shown whatever failed, with no box
  std::function<void(CalendarStepFailures&)> data;
  std::function<void(CalendarStepFailures&)> arrive;
  std::function<void(CalendarStepFailures&)> take;
  std::function<std::string(CalendarStepFailures&)> look;
  std::string_view stepName;
  // Kinds the step is not played against, and why.
  std::vector<Kind> notPlayed = {};
  // The data folder's file the step reads first, where not the shared settings.
  std::string_view firstRead = {};
  // Kinds an opening tells by the table's box: what it opens for could not be done.
  std::vector<Kind> toldAtOpening = {};
};

void machines(CalendarStepFailures& t) {
  t.writeCalendarShared({{sh::lastIndexRebuildDate, "2026/04/07"}});
  t.addMachine("M-0");
  t.addMachine("M-1", [](store::LedgerRecord& r) {
    r.setCalendarWorkItem(2, "定期点検");
    r.setCalendarCycleMonths(2, "6");
  });
}

void dailyData(CalendarStepFailures& t, const std::string& startTime) {
  t.writeCalendarShared({{sh::lastIndexRebuildDate, "2026/04/07"}, {sh::dailyReportStartTime, startTime}});
  t.addHistory({{hf::occurrenceDate, "2023/04/05"}, {hf::occurrenceTime, "10:00"}, {hf::subject, "一件"}});
}

const std::vector<Step>& steps() {
  static const std::vector<Step> all = {
      {"the calendar results registered", nullptr, machines,
       // A breakdown reflected into month 8, not yet registered.
       [](CalendarStepFailures& t) { t.open({.workItem = "故障修理", .year = 2020, .month = 11, .ledgerNo = 2}); },
       [](CalendarStepFailures& t) { t.window().Command10.click(); },
       [](CalendarStepFailures& t) {
         CalendarResultsScreen& f = t.window();
         return std::to_string(f.hasPendingEdits()) + "|" + std::to_string(f.noticeNumber()) + "|" +
                std::to_string(t.state().modifiedFlag) + "|" + t.cell(6, 12) + "|" + t.cell(6, 0);
       },
       text::registrationStep, {}, store::fileName::ledger},
      {"the daily report's start time chosen", nullptr, [](CalendarStepFailures& t) { dailyData(t, "08:00"); },
       [](CalendarStepFailures& t) {
         t.openDaily();
         t.daily().Command2.click();
       },
       [](CalendarStepFailures& t) { t.daily().Combo8.pick(30); },
       [](CalendarStepFailures& t) { return t.state().sharedSettings[sh::dailyReportStartTime]; },
       store::msg::settingsUpdateStep},
      {"the daily report's opening repairing its start time", "Form4",
       [](CalendarStepFailures& t) { dailyData(t, ""); },
       // The cache made before, so that the start time is the opening's one write.
       // The shared settings read as the history screen has them; no cache file yet, so that the
       // opening makes it before it repairs the start time.
       [](CalendarStepFailures& t) {
         t.app->screens().dispatch([&] { store::loadSharedSettingsWithRetry(t.app->context()); });
       },
       [](CalendarStepFailures& t) {
         t.openWindow<PlannedWorkScreen>("Form4", [](store::ProgramState& s) { s.callerMode = 61; });
       },
       nullptr, store::msg::cacheRebuildStep,
       // A hold taken over falls on the opening's first take, a reader's, which a lost hold leaves
       // quiet; the start time is then stored under a take of its own, rightly.
       {Kind::holdLost}, store::fileName::history,
       // The cache that could not be made is told; the start time is left to the next opening.
       {Kind::diskFull, Kind::readError, Kind::fileMissing}},
  };
  return all;
}

bool told(const Step& step, Kind kind) {
  return !step.opens || std::find(step.toldAtOpening.begin(), step.toldAtOpening.end(), kind) != step.toldAtOpening.end();
}

TEST_F(CalendarStepFailures, EachFailureIsToldOnceAsWhatItIsNothingChangesAndTheWindowStays) {
  for (const Step& step : steps()) {
    for (Kind kind : testsupport::kFailures) {
      if (std::find(step.notPlayed.begin(), step.notPlayed.end(), kind) != step.notPlayed.end()) continue;
      SCOPED_TRACE(std::string(step.what) + ", " + testsupport::failureName(kind));
      freshCaseFolder();
      step.data(*this);
      playAgainst(kind, {[&] {
                           start();
                           step.arrive(*this);
                         },
                         [&] { step.take(*this); }, [&] { return step.look ? step.look(*this) : std::string(); },
                         told(step, kind) ? testsupport::tableBox(kind, step.stepName, dataFolder, std::string(step.firstRead))
                                          : Boxes{},
                         step.opens ? step.opens : ""});
    }
  }
}

}  // namespace
}  // namespace calendar::testing
