// The daily face of the planned-work screen: its load (the boxes and the stored start time; after
// the paint the date list and the year box), the grid set-up, the date and time panel, the column
// views, closing back to the history screen, help and the workbook button.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "calendar/schedule_screen.h"
#include "calendar/schedule_texts.h"
#include "platform/cp932.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "store/file_errors.h"
#include "store/heading_tables.h"
#include "store/history_record.h"
#include "store/messages.h"
#include "store/paths.h"
#include "store/record_files.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"
#include "store/history_value_lists.h"
#include "store/text_routines.h"

namespace calendar {

namespace sh = store::shared;

namespace {

constexpr int kDailyRowHeight = 400;
constexpr int kDailyGridRows = 50;
constexpr int kYearsOffered = 20;
constexpr std::string_view kMidnight = "00:00";
constexpr std::string_view kNoDate = "     ";
constexpr int kDateColumn = 1;  // of the simple-history cache: the record's key date

std::string twoDigits(int n) {
  return (n < 10 ? "0" : "") + std::to_string(n);
}

void fillNumbers(screen::ComboBox& box, int first, int last) {
  box.clear();
  for (int n = first; n <= last; ++n) box.addItem(twoDigits(n));
}

std::string characters(const std::string& text, std::size_t from, std::size_t count) {
  return from < text.size() ? text.substr(from, count) : std::string();
}

// A stored start time the face can use: two-digit hour 00..23 and minute 00..59.
bool isStartTime(const std::string& t) {
  if (t.size() != 5 || t[2] != ':') return false;
  for (int i : {0, 1, 3, 4})
    if (t[static_cast<std::size_t>(i)] < '0' || t[static_cast<std::size_t>(i)] > '9') return false;
  return std::stoi(t.substr(0, 2)) <= 23 && std::stoi(t.substr(3, 2)) <= 59;
}

}  // namespace

void PlannedWorkScreen::loadDailyFace() {
  store::ProgramState& s = state();
  const store::Context cx = context();
  Picture6.move(120, 240);
  caption = std::string(text::dailyCaption) + s.editionText;

  Combo6.visible = true;
  store::openHistoryFile(cx);
  Label37.caption = " 総数 " + platform::numberText(static_cast<double>(s.historyCount)) + " 件";
  Label12.caption = std::string(s.sharedSettings.isOn(sh::dailyReportDateBasis) ? text::occurrenceDateLabel
                                                                                : text::workStartDateLabel);
  store::initHistoryListColumns(s);
  Picture6.visible = true;
  Picture8.visible = true;
  Picture8.move(120, 9550);
  closeControl = &Command12;  // the title bar's close acts as this face's "閉じる"
  Command14.move(2280, 120);

  f4Grid1.fontSize = 10;
  f4Grid1.setRows(kDailyGridRows);
  f4Grid1.setCols(kDailyColumns);
  f4Grid1.setRowHeight(-1, kDailyRowHeight);
  f4Grid1.setRow(0);
  for (int c = 0; c < kDailyColumns; ++c)
    f4Grid1.setColAlignment(c, c == 2 ? screen::flexAlignCenterCenter : screen::flexAlignLeftCenter);
  setupDailyReportGrid();

  fillNumbers(Combo4, 1, 12);
  fillNumbers(Combo5, 1, 31);
  fillNumbers(Combo7, 0, 23);
  fillNumbers(Combo8, 0, 59);
  // A missing or malformed start time shows as midnight; the work after the paint stores it.
  startTimeLeft_ = !isStartTime(s.sharedSettings[sh::dailyReportStartTime]);
  if (startTimeLeft_) s.sharedSettings[sh::dailyReportStartTime] = std::string(kMidnight);
  showReportStart();

  // The date list comes from every record (the history's value lists) and the year box from the
  // first record; both show only in the date and time panel, hidden at the paint. They are read
  // after it, before any step of the user's, and the start time stored last.
  datesLeft_ = true;
  app_.screens().afterPaintOf(*this, &PlannedWorkScreen::fillDailyFaceLeft);
}

void PlannedWorkScreen::showReportStart() {
  const std::string& startTime = state().sharedSettings[sh::dailyReportStartTime];
  Combo7.setText(startTime.substr(0, 2));
  Combo8.setText(startTime.substr(3, 2));
  Label13.caption = platform::formatDate(app_.clock().now()) + " " + startTime;
  Combo3.setText(Label13.caption.substr(0, 4));
  Combo4.setText(Label13.caption.substr(5, 2));
  Combo5.setText(Label13.caption.substr(8, 2));
}

void PlannedWorkScreen::fillDailyFaceLeft() {
  if (!std::exchange(datesLeft_, false)) return;
  store::ProgramState& s = state();
  const store::Context cx = context();
  // Rows built whole whose file another PC's hold or a read-only folder kept from being saved are
  // the history's as it is: nothing failed that the user could mend. A full disk, a read error or
  // a file gone is told as that, once; the face shows what could be read.
  std::optional<store::StepRefusal> refused;
  const store::HistoryValueListsNow lists = store::historyValueListsNow(cx, &refused);
  const bool whole = lists.whole;
  const bool keptFromSaving = store::updateLockBusyInThisEvent(s) || store::dataFolderIsReadOnly(s);
  if (refused)
    store::tellRefusal(cx, store::msg::cacheRebuildStep, *refused);
  else if (!whole && !(keptFromSaving && s.simpleHistoryCacheProof.known()))
    store::ask(cx, store::msg::lines({text::cacheNotRebuilt1, text::cacheNotRebuilt2}), screen::Buttons::OK,
               store::title::historyCheck);
  fillHistoryDateList(lists.lists);

  // The year box starts at the year of the first record; without one, at this year. The date
  // list's opening of the history has just counted it.
  int firstYear = app_.clock().now().year;
  Label37.caption = " 総数 " + platform::numberText(static_cast<double>(s.historyCount)) + " 件";
  if (s.historyCount > 0 && s.files.isOpen(store::slot::history)) {
    try {
      store::HistoryRecord first;
      store::readRecord(s.files.at(store::slot::history), 1, first);
      const std::string key = store::memberText(first.text28(1));
      const int y = platform::truncateToInt(platform::val(store::firstChars(key, 4)));
      if (y >= 1 && y <= 9999 - kYearsOffered) firstYear = y;
    } catch (const platform::FileError&) {
    }
  }
  Combo3.clear();
  for (int y = firstYear; y <= firstYear + kYearsOffered; ++y) Combo3.addItem(std::to_string(y));

  // Only a default: refused, it is kept in memory and nothing is told. Behind a refusal already
  // told nothing more is written: the share that failed the cache would meet the save as well,
  // and the next opening stores the default.
  if (std::exchange(startTimeLeft_, false) && !refused) {
    store::updateSharedSettings(
        cx,
        [](store::SharedSettings& t) {
          if (!isStartTime(t[sh::dailyReportStartTime])) t[sh::dailyReportStartTime] = std::string(kMidnight);
        },
        store::SharedSettingsUpdate::Quietly);
    if (!isStartTime(s.sharedSettings[sh::dailyReportStartTime]))
      s.sharedSettings[sh::dailyReportStartTime] = std::string(kMidnight);
  }
  showReportStart();  // the stored start time, another PC's meanwhile too, and the year box's item
}

void PlannedWorkScreen::fillHistoryDateList(const store::HistoryValueLists& lists) {
  store::ProgramState& s = state();
  const store::Context cx = context();
  store::openHistoryFile(cx);
  const screen::BusyPointer busy(app_.screens());
  // The lists are those the opening, its one caller, has just made stand for the history.
  Combo6.clear();
  if (s.historyCount == 0 || !s.files.isOpen(store::slot::history)) {
    Combo6.setText(kNoDate);
    store::ask(cx, text::noHistoryForDates, screen::Buttons::OK, store::title::historyCheck);
    return;
  }
  // Every distinct occurrence date once, in the order of its latest record, newest first.
  for (const std::string& date : lists.newestFirst(kDateColumn)) Combo6.addItem(date);
  Combo6.setText(platform::formatDate(app_.clock().now()));
}

void PlannedWorkScreen::setupDailyReportGrid() {
  const store::ProgramState& s = state();
  const bool byOccurrence = s.sharedSettings.isOn(sh::dailyReportDateBasis);
  const bool special = s.sharedSettings.isOn(sh::userSpecialRegistration);
  f4Grid1.redraw = false;
  f4Grid1.clear();
  f4Grid1.setRow(0);
  struct Column {
    int width;
    int title;  // historyColumnTitles entry; 0 for "No"
  };
  const Column columns[kDailyColumns] = {{600, 0},
                                         {1400, byOccurrence ? 1 : 23},
                                         {1200, byOccurrence ? 28 : 24},
                                         {6000, 2},
                                         {1800, 3},
                                         {1800, 4},
                                         {2000, 5},
                                         {2000, 6},
                                         {special ? 0 : 2000, 7},
                                         {1800, 8},
                                         {1800, 9},
                                         {1800, special ? 18 : 17},
                                         {6000, 66}};
  for (int c = 0; c < kDailyColumns; ++c) {
    f4Grid1.setColWidth(c, columns[c].width);
    f4Grid1.setTextMatrix(0, c,
                          columns[c].title == 0
                              ? std::string("No")
                              : s.historyColumnTitles[static_cast<std::size_t>(columns[c].title)]);
  }
  reportFlag_ = 0;
  Label19.caption.clear();  // the count goes with the rows it counted
  f4Grid1.redraw = true;
}

void PlannedWorkScreen::Combo6_Click() {
  const std::string date = Combo6.text();
  Combo3.setText(characters(date, 0, 4));
  Combo4.setText(characters(date, 5, 2));
  Combo5.setText(date.size() >= 2 ? date.substr(date.size() - 2) : date);
}

void PlannedWorkScreen::Combo7_Click() {
  // Stored through a reload of the shared table, so entries other PCs saved meanwhile stay.
  const std::string startTime = store::trimBlanks(Combo7.text()) + ":" + store::trimBlanks(Combo8.text());
  store::updateSharedSettings(context(),
                              [&](store::SharedSettings& t) { t[sh::dailyReportStartTime] = startTime; });
}

void PlannedWorkScreen::Combo8_Click() {
  Combo7_Click();
}

void PlannedWorkScreen::Command2_Click() {
  Picture7.visible = true;
  Command14.visible = false;
  setupDailyReportGrid();
  reportFlag_ = 0;
}

void PlannedWorkScreen::Command11_Click() {
  Picture7.visible = false;
}

void PlannedWorkScreen::Picture12_Click() {
  for (int c : {1, 2, 5, 6, 7, 8}) f4Grid1.setColWidth(c, 1);
}

void PlannedWorkScreen::Picture13_Click() {
  const int columns[] = {1, 2, 5, 6, 7, 8};
  const int widths[] = {1400, 1200, 1800, 1800, 2000, 2000};
  for (int i = 0; i < 6; ++i) f4Grid1.setColWidth(columns[i], widths[i]);
}

void PlannedWorkScreen::Command12_Click() {
  if (reportFlag_ == 0) {
    // Back to the history screen; callerMode stays 61, which its load step takes as its default.
    const screen::BusyPointer busy(app_.screens());
    app_.screens().show(store::window::historyEntry);
    app_.screens().unload(name());
    return;
  }
  setupDailyReportGrid();
  Command14.visible = false;
  reportFlag_ = 0;
}

void PlannedWorkScreen::Command7_Click() {
  const store::Context cx = context();
  for (const std::string& help : {dailyHelp1(), dailyHelp2(), dailyHelp3()})
    store::ask(cx, help, screen::Buttons::OK, store::title::confirm);
}

void PlannedWorkScreen::Command14_Click() {
  // No daily-report workbook is written and none is mailed: the user is told so.
  store::ask(context(), store::msg::lines({text::noDailyWorkbook1, text::noDailyWorkbook2}),
             screen::Buttons::OK, store::title::notice);
}

}  // namespace calendar
