// The six- and twelve-month schedule ("予定出力開始"): the machines that match the search, each
// calendar row with a work item, its marks over the chosen months and the planned and actual
// budget totals per row, per month and in total. What both runs share lives here too.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "calendar/schedule_rows.h"
#include "calendar/schedule_screen.h"
#include "calendar/schedule_texts.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "store/file_errors.h"
#include "store/ledger_calendar.h"
#include "store/messages.h"
#include "store/record_files.h"
#include "store/settings_entries.h"
#include "store/text_routines.h"

namespace calendar {

namespace sh = store::shared;
namespace cl = store::client;

namespace {

constexpr int kMonthWindowSpan = 5;  // the window test: s + 5 must lie in the calendar

}  // namespace

bool PlannedWorkScreen::readSearchYearMonth(int& year, int& month) {
  // Boxes typed over with no real year and month would count a month index from nonsense.
  const auto ym = store::parseCalendarStart(Label2.caption);
  if (!ym) {
    store::ask(context(),
               store::msg::lines(
                   {std::string(text::badYearMonth1) + Label2.caption + std::string(text::badYearMonth2),
                    text::badYearMonth3}),
               screen::Buttons::OK, store::title::notice);
    return false;
  }
  year = ym->year;
  month = ym->month;
  // A month typed as "1" is month 1, shown as the month list writes it.
  if (month < 10 && Label2.caption.size() == 6) Label2.caption.insert(5, "0");
  return true;
}

long long PlannedWorkScreen::openLedgerForRun() {
  store::ProgramState& s = state();
  store::openLedgerFile(context());
  // A file that could not be opened has been reported by the store; its count is not this file's.
  if (!s.files.isOpen(store::slot::ledger)) return -1;
  return s.ledgerCount;
}

ScheduleSearch PlannedWorkScreen::currentSearch(const std::string& value) const {
  ScheduleSearch search;
  search.field = scheduleSearchField_;
  search.value = store::cutAtNulAndTrim(value);
  search.everyMachine = value == app_.state().ledgerColumnTitles[60];
  return search;
}

bool PlannedWorkScreen::collectRows(ScheduleListing& listing, const ScheduleSearch& search,
                                    long long startMonth, int months, SchedulePeriods periods) {
  // A ledger that cannot be read to its end goes to the common file-error handler; nothing is
  // listed from a part of it.
  store::ProgramState& s = state();
  // The start of the run emptied the rows of the schedule shown before: the grid lets go of
  // them, and the walk fills their memory again.
  f4Grid1.setRowSource(1, 0, nullptr);
  ScheduleListing spare;
  if (shownRows_ && shownRows_.use_count() == 1) spare = shownRows_->takeListing();
  shownRows_.reset();
  try {
    listing = collectScheduleRows(s.files.at(store::slot::ledger), s.ledgerCount, search, startMonth, months,
                                  s.calendarMonths, periods, std::move(spare));
    return true;
  } catch (const platform::FileError& e) {
    s.fileErrorContext = std::string(text::scheduleCaption);
    store::handleFileError(context(), e);
    return false;
  }
}

void PlannedWorkScreen::paintBand(screen::Grid& g, int lastRow, int lastCol) {
  // Rows 2, 4, 6 ... in columns 1..lastCol; column 0 and the odd rows keep their colour. The
  // current cell ends on the last band, as when the band is painted row by row.
  if (lastRow < 2 || lastCol < 1) return;
  g.setStripeBackColor(2, lastRow, 2, 1, lastCol, colour::band);
  const int last = lastRow - lastRow % 2;
  g.setRow(last);
  g.setCol(1);
  g.setRowSel(last);
  g.setColSel(lastCol);
}

void PlannedWorkScreen::writeTotalsCaptions(int planRow) {
  const store::ProgramState& s = state();
  f4Grid1.setTextMatrix(planRow, 11, s.sharedSettings[sh::plannedBudgetCaption]);
  f4Grid1.setTextMatrix(planRow + 1, 11, s.sharedSettings[sh::actualBudgetCaption]);
}

void PlannedWorkScreen::Command9_Click() {
  store::ProgramState& s = state();
  f4Grid1.redraw = false;
  f4Grid1.setCols(1);
  const platform::DateTime started = app_.clock().now();
  Label30.caption.clear();
  setupScheduleHeaders();
  const screen::BusyPointer busy(app_.screens());

  Label2.caption = store::trimBlanks(Combo1.text()) + "/" + store::trimBlanks(Combo2.text());
  f4Grid1.setRow(0);
  clearScheduleGrid();
  Label23.visible = false;
  Label24.visible = false;
  Command5.visible = false;
  const std::string& start = s.sharedSettings[sh::calendarStartYearMonth];
  const long long startYear = platform::truncateToInt(platform::val(store::firstChars(start, 4)));
  const long long startMonth =
      platform::truncateToInt(platform::val(start.size() > 5 ? start.substr(5, 2) : ""));
  Label10.caption.clear();
  Label1.caption = std::string(text::calendarCheck);
  const std::string value = store::cutAtNulAndTrim(Label20.caption);

  const long long count = openLedgerForRun();
  int year = 0, month = 0;
  if (count == 0) {
    store::ask(context(), text::noLedger, screen::Buttons::OK, store::title::historyCheck);
  } else if (count > 0 && value.empty()) {
    store::ask(context(), text::noSearchValue, screen::Buttons::OK, store::title::notice);
  } else if (count > 0 && readSearchYearMonth(year, month)) {
    Picture14.visible = false;
    f4Grid1.redraw = false;
    const long long first = (12LL * year + month) - (12 * startYear + startMonth) + 1;
    listScheduleByMonths(first, year, month, value);
    f4Grid1.redraw = true;
  }
  f4Grid1.redraw = true;
  if (s.clientSettings.isOn(cl::elapsedTimeDisplay)) showElapsedSeconds(Label30, started);
}

void PlannedWorkScreen::listScheduleByMonths(long long startMonth, int year, int month,
                                             const std::string& value) {
  store::ProgramState& s = state();
  const int months = s.sharedSettings.number(sh::schedulePeriod) == 0 ? 6 : 12;
  auto finish = [&] {
    s.files.closeAll();
    f4Grid1.redraw = true;
    f4Grid1.setRow(1);
    scheduleMode_ = 1;
  };
  if (startMonth + kMonthWindowSpan > s.calendarMonths) {
    f4Grid1.setRows(2);
    f4Grid1.setRow(1);
    store::ask(context(), store::msg::lines({text::monthWindow1, text::monthWindow2}), screen::Buttons::OK,
               text::monthWindowTitle);
    finish();
    return;
  }

  // Month headings: year and month without leading zeros, one month a column.
  for (int m = 1, y = year, mo = month; m <= months; ++m) {
    f4Grid1.setColAlignment(11 + m, screen::flexAlignCenterCenter);
    f4Grid1.setTextMatrix(0, 11 + m, std::to_string(y) + "/" + std::to_string(mo) + "月");
    if (++mo == 13) mo = 1, ++y;
  }

  // Months before the calendar start (startMonth below 1) or past its end stay empty.
  ScheduleListing listing;
  if (!collectRows(listing, currentSearch(value), startMonth, months, {1, months})) {
    finish();
    return;
  }

  // Month and grand totals kept apart, 64-bit; the grid is sized from the rows listed and its
  // rows' texts and totals are made when they are shown.
  auto texts = std::make_shared<ScheduleRowTexts>(std::move(listing), ScheduleRowTexts::Layout::Months, month,
                                                  s.sharedSettings.isOn(sh::plannedWorkAltOutput));
  const ScheduleListing& listed = texts->listing();
  const std::size_t items = listed.rowCount();
  const ScheduleTotals& totals = listed.totals();
  f4Grid1.setRows(static_cast<int>(items) + 3);
  f4Grid1.setRowHeight(-1, 350);
  f4Grid1.setRowSource(1, static_cast<int>(items), texts);
  shownRows_ = texts;
  paintBand(f4Grid1, static_cast<int>(items) + 2, 13 + months);

  const int planRow = static_cast<int>(items) + 1;
  writeTotalsCaptions(planRow);
  for (int m = 0; m < months; ++m) {
    f4Grid1.setTextMatrix(planRow, 12 + m,
                          platform::amountText(totals.periodPlanned[static_cast<std::size_t>(m)]));
    f4Grid1.setTextMatrix(planRow + 1, 12 + m,
                          platform::amountText(totals.periodActual[static_cast<std::size_t>(m)]));
  }
  const long long grandPlanned = totals.rowsPlanned, grandActual = totals.rowsActual;
  f4Grid1.setTextMatrix(planRow, 12 + months, platform::amountText(grandPlanned));
  f4Grid1.setTextMatrix(planRow + 1, 13 + months, platform::amountText(grandActual));
  Label10.caption = platform::amountText(grandPlanned);
  Command5.visible = true;
  f4Grid1.setRow(1);
  f4Grid1.setCol(1);
  finish();
}

}  // namespace calendar
