// From the stored record on the page to its machine's inspection calendar: the checks, the
// record's month in the 240-month calendar, the machine's ledger record (made from the entry when
// the user agrees) and the hand-over to the calendar results window, which does the marking. And
// the monthly planned-work output.
#include <optional>
#include <string>

#include "history/equipment_link_rules.h"
#include "history/equipment_link_texts.h"
#include "history/history_entry_screen.h"
#include "history/history_texts.h"
#include "platform/numbers.h"
#include "store/ledger_index.h"
#include "store/messages.h"
#include "store/record_files.h"
#include "store/search_window_handover.h"
#include "store/settings_entries.h"
#include "store/text_routines.h"

namespace history {

namespace hf = store::historyField;
namespace sh = store::shared;

namespace {

constexpr int kMonthlyPlan = 60;

std::string num(int n) {
  return platform::numberText(n);
}

}  // namespace

void HistoryEntryScreen::Command60_Click() {
  store::ProgramState& s = state();
  const store::Context cx = context();
  // A calendar window kept open with its edits is registered or closed before another opens.
  if (!resetHistoryScreen()) return;
  if (s.ioErrorState == 2) return;  // the shared settings could not be read again: told, nothing done
  // Whichever step ends the reflection, the correction label is back at rest.
  struct RestMarker {
    screen::Label& label;
    ~RestMarker() { label.backColor = colour::marker; }
  } rest{Label19};

  store::ask(cx, joinLines(text::reflectionExplanation), screen::Buttons::OK, store::title::confirm);
  if (Label6.caption != text::storedPage) {
    store::ask(cx, store::msg::lines({text::reflectionNewPage1, text::reflectionNewPage2}),
               screen::Buttons::OK, store::title::historyCheck);
    return;
  }
  Picture1.visible = false;

  const store::HistoryEntry& e = s.historyEntry;
  const std::string calendarStart = store::cutAtNulAndTrim(s.sharedSettings[sh::calendarStartYearMonth]);
  const std::string& occurrence = e[hf::occurrenceDate];
  auto number = [](const std::string& t, std::size_t from, std::size_t count) {
    return from < t.size() ? platform::truncateToInt(platform::val(t.substr(from, count))) : 0;
  };
  s.calendarStartYear = number(calendarStart, 0, 4);
  s.calendarStartMonth = number(calendarStart, 5, 2);
  s.historyYear = number(occurrence, 0, 4);
  s.historyMonth = number(occurrence, 5, 2);
  const std::string machineNo = store::cutAtNulAndTrim(e[hf::machineNo]);
  const std::string workItem = store::cutAtNulAndTrim(e[hf::workItem]);
  s.workArray[1] = machineNo;
  s.workArray[2] = store::cutAtNulAndTrim(occurrence);
  s.workArray[3] = workItem;
  s.keyWord = machineNo;
  s.operatingRateText = firstChars(store::cutAtNulAndTrim(e[hf::subject]), 18);
  s.machineNoArg = store::cutAtNulAndTrim(e[hf::actualCost]);
  s.jobTypeWord.clear();

  if (workItem == text::shortStop) {
    store::ask(cx, text::reflectionShortStop, screen::Buttons::OK, store::title::historyCheck);
    return;
  }
  auto refuse = [&](const std::string& message) {
    store::ask(cx, message, screen::Buttons::OK, store::title::confirm);
    s.callerMode = 0;
  };
  // No month can be worked out from a start that is not a year-month.
  const std::optional<YearMonth> start = parseYearMonthSetting(calendarStart);
  if (!start) {
    refuse(store::msg::lines({text::calendarStartInvalid1, text::reflectionCalendarStartInvalid2}));
    return;
  }
  if (s.historyYear < start->year) {
    refuse(store::msg::lines({std::string(text::beforeStartYear1) + num(start->year) + "年　＞　反映" +
                                  num(s.historyYear) + "年   ",
                              text::beforeStartYear2}));
    return;
  }
  if (s.historyYear == start->year && s.historyMonth < start->month) {
    refuse(store::msg::lines({std::string(text::beforeStartMonth1) + num(start->year) + "年" +
                                  num(start->month) + "月　＞　反映" + num(s.historyYear) + "年" +
                                  num(s.historyMonth) + "月   ",
                              text::beforeStartMonth2}));
    return;
  }
  if (calendarMonthIndex(*start, s.historyYear, s.historyMonth) > store::LedgerRecord::kCalendarMonths) {
    const YearMonth last = calendarLastMonth(*start);
    refuse(store::msg::lines({num(last.year) + "年" + num(last.month) + "月  <　反映" + num(s.historyYear) +
                                  "年" + num(s.historyMonth) + "月   ",
                              text::afterLastMonth2}));
    return;
  }

  s.keyWord = machineNo;
  store::findOneMachineInLedger(cx);
  s.currentLedgerNo = s.foundLedgerNo;
  if (s.currentHistoryNo > s.historyCount) return;
  const struct {
    bool isMissing;
    std::string_view line1, line2;
  } missing[] = {
      {machineNo.empty(), text::reflectionNoMachine1, text::reflectionNoMachine2},
      {store::cutAtNulAndTrim(occurrence).empty(), text::reflectionNoDate1, text::reflectionNoDate2},
      {workItem.empty(), text::reflectionNoWorkItem1, text::reflectionNoWorkItem2}};
  for (const auto& m : missing)
    if (m.isMissing) {
      store::ask(cx, store::msg::lines({m.line1, m.line2}), screen::Buttons::OK, store::title::historyCheck);
      return;
    }

  store::openHistoryFile(cx);
  store::packHistoryRecord(s);
  Label19.backColor = colour::switchOn;

  bool newLedger = false;
  if (s.lookupStatus == 1) {
    if (store::ask(cx, store::msg::lines({text::notInLedger, text::createLedger}), screen::Buttons::YesNo,
                   store::title::confirm) != screen::vbYes)
      return;
    // The calendar window reads the record from the file, so it must be there first.
    const NewLedgerPage page = appendLedgerRecordFromEntry();
    if (page == NewLedgerPage::None) return;
    newLedger = page == NewLedgerPage::Appended;
  } else if (s.lookupStatus != 2) {
    return;
  }
  const std::string_view first = newLedger ? text::reflectionAfterNewLedger : text::reflectionLedgerFound;
  const std::string question =
      workItem == text::breakdownRepair
          ? store::msg::lines(
                {first,
                 " " + workItem + std::string(newLedger ? text::breakdownTailNew : text::breakdownTailFound)})
          : store::msg::lines({first, " " + workItem + std::string(text::workItemSuffix),
                               std::string(text::reflectYes) + (newLedger ? " " : ""), text::reflectNo});
  if (store::ask(cx, question, screen::Buttons::YesNo, store::title::confirm) != screen::vbYes) return;
  s.foundLedgerNo = s.currentLedgerNo;
  app_.screens().show(store::window::calendarResults);
}

void HistoryEntryScreen::Command49_Click() {
  store::openSearchWindow(app_, name(), kMonthlyPlan);
}

}  // namespace history
