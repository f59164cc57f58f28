// The five-year schedule ("5年間出力"): the same machines and calendar rows as the month runs,
// over 60 months from the chosen one folded into five year columns whose texts list each mark
// after its month number, with planned and actual totals per row, per year and in total.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "calendar/schedule_rows.h"
#include "calendar/schedule_screen.h"
#include "calendar/schedule_texts.h"
#include "platform/numbers.h"
#include "store/budget_totals.h"
#include "store/ledger_calendar.h"
#include "store/messages.h"
#include "store/record_files.h"
#include "store/settings_entries.h"
#include "store/text_routines.h"

namespace calendar {

namespace sh = store::shared;
namespace cl = store::client;

namespace {

constexpr int kYears = 5;
constexpr int kWindowMonths = 12 * kYears;
constexpr int kPlannedColumn = 17, kActualColumn = 18;

}  // namespace

void PlannedWorkScreen::Command16_Click() {
  store::ProgramState& s = state();
  f4Grid1.redraw = false;
  f4Grid1.setCols(1);
  const screen::BusyPointer busy(app_.screens());
  Label24.visible = true;
  const platform::DateTime started = app_.clock().now();
  Label30.caption.clear();

  const std::string& start = s.sharedSettings[sh::calendarStartYearMonth];
  const long long startYear = platform::truncateToInt(platform::val(store::firstChars(start, 4)));
  const long long startMonth =
      platform::truncateToInt(platform::val(start.size() > 5 ? start.substr(5, 2) : ""));
  Label2.caption = store::trimBlanks(Combo1.text()) + "/" + store::trimBlanks(Combo2.text());
  const auto chosen = store::parseCalendarStart(Label2.caption);
  // Taken as it stands for the comparison; a value of blanks only counts as none.
  const std::string value = Label20.caption;
  Label24.caption = value;

  f4Grid1.setRow(0);
  headingYear_ = chosen ? chosen->year : platform::truncateToInt(platform::val(Combo1.text()));
  setupScheduleHeaders();
  Command5.visible = false;
  clearScheduleGrid();
  Label10.caption.clear();
  Label1.caption = std::string(text::calendarCheck);

  const long long count = openLedgerForRun();
  int year = 0, month = 0;
  if (count == 0) {
    store::ask(context(), text::noLedger, screen::Buttons::OK, store::title::notice);
  } else if (count > 0 && store::cutAtNulAndTrim(value).empty()) {
    store::ask(context(), text::noSearchValue, screen::Buttons::OK, store::title::notice);
  } else if (count > 0 && readSearchYearMonth(year, month)) {
    Picture14.visible = false;
    f4Grid1.redraw = false;
    const long long first = (12LL * year + month) - (12 * startYear + startMonth) + 1;
    listScheduleFiveYears(first, month, value);
  }
  f4Grid1.redraw = true;
  if (s.clientSettings.isOn(cl::elapsedTimeDisplay)) showElapsedSeconds(Label30, started);
}

void PlannedWorkScreen::listScheduleFiveYears(long long startMonth, int month, const std::string& value) {
  store::ProgramState& s = state();
  f4Grid1.redraw = false;

  ScheduleSearch search = currentSearch(value);
  search.value = value;  // no trimming on this run: the text is compared as it stands
  // Months before the calendar start (startMonth below 1) or past its end stay empty.
  ScheduleListing listing;
  if (!collectRows(listing, search, startMonth, kWindowMonths, {12, kYears})) {
    f4Grid1.redraw = true;
    return;
  }
  auto texts = std::make_shared<ScheduleRowTexts>(std::move(listing), ScheduleRowTexts::Layout::Years, month,
                                                  s.sharedSettings.isOn(sh::plannedWorkAltOutput));
  const ScheduleListing& listed = texts->listing();
  const std::size_t items = listed.rowCount();
  f4Grid1.setRows(static_cast<int>(items) + 3);
  f4Grid1.setRowHeight(-1, 350);

  // A year column is left-aligned once one of its months lies in the calendar.
  for (int y = 0; y < kYears; ++y) {
    const long long firstOfYear = startMonth + 12 * y;
    if (firstOfYear + 11 >= 1 && firstOfYear <= s.calendarMonths)
      f4Grid1.setColAlignment(12 + y, screen::flexAlignLeftCenter);
  }

  // Year and grand totals kept apart, 64-bit; the rows' texts and totals are made when they are
  // shown.
  const ScheduleTotals& totals = listed.totals();
  const std::vector<long long>& yearPlanned = totals.periodPlanned;
  const std::vector<long long>& yearActual = totals.periodActual;
  f4Grid1.setRowSource(1, static_cast<int>(items), texts);
  shownRows_ = texts;
  paintBand(f4Grid1, static_cast<int>(items) + 2, kActualColumn);

  const bool everyMachine = value == s.ledgerColumnTitles[60];
  Label23.caption = value;
  Label23.visible = true;
  Label24.caption = Label21.caption;
  Label24.visible = !everyMachine;

  const int planRow = static_cast<int>(items) + 1;
  writeTotalsCaptions(planRow);
  long long grandPlanned = 0, grandActual = 0;
  for (int y = 0; y < kYears; ++y) {
    f4Grid1.setTextMatrix(planRow, 12 + y, platform::amountText(yearPlanned[static_cast<std::size_t>(y)]));
    f4Grid1.setTextMatrix(planRow + 1, 12 + y, platform::amountText(yearActual[static_cast<std::size_t>(y)]));
    grandPlanned = store::addTotals(grandPlanned, yearPlanned[static_cast<std::size_t>(y)]);
    grandActual = store::addTotals(grandActual, yearActual[static_cast<std::size_t>(y)]);
  }
  f4Grid1.setTextMatrix(planRow, kPlannedColumn, platform::amountText(grandPlanned));
  f4Grid1.setTextMatrix(planRow + 1, kActualColumn, platform::amountText(grandActual));
  Label10.caption = platform::amountText(grandPlanned);

  Command5.visible = true;
  for (screen::Label* l : {&Label31, &Label32, &Label33, &Label34}) l->visible = true;
  scheduleMode_ = 1;
  s.files.closeAll();
  f4Grid1.redraw = true;
}

}  // namespace calendar
