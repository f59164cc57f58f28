// The load step of the calendar results window: the layout, the machine's ledger record in the
// grid, the reflection of the history record into its month with its questions, the sheet-label
// tints; and the window's two ends: "閉じる" and "登　録".
#include <optional>
#include <string>

#include "calendar/calendar_results_screen.h"
#include "calendar/calendar_results_texts.h"
#include "platform/cp932.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "store/file_errors.h"
#include "store/history_record.h"
#include "store/ledger_index.h"
#include "store/messages.h"
#include "store/paths.h"
#include "store/record_files.h"
#include "store/settings_entries.h"
#include "store/shared_messages.h"
#include "store/text_routines.h"
#include "store/workbook_paths.h"

namespace calendar {

namespace sh = store::shared;
namespace lf = store::ledgerField;
using Mark = store::CalendarMark;

namespace {

// Loads one machine's ledger record into the calendar grid, reflects the current history entry
// into its month, and registers the result. Edits go to record_ and to the grid side by side,
// while asRead_ keeps the state last read or stored. Registration merges the difference between
// the two into the record then in the file, under the update lock. The month columns must be
// headed before the reflection, because that step finds the month to mark. A load without a
// readable record stops early, and hasRecord_ then bars registration.
constexpr int kMonths = store::LedgerRecord::kCalendarMonths;
// Columns 0 to 4 hold the row number, content, work item, budget and cycle. Month m stands in
// column m + 4, so month 1 is column 5 and the last month is kCols - 1.
constexpr int kCols = kMonths + 5;
// Rows 1 to 5 hold planned work items; row 6 collects breakdowns and other work and has no sheet
// label.
constexpr int kBreakdownRow = 6;
constexpr int kMonthWidth = 1100;
constexpr screen::Color kLightBlue = 0xE6D8AD;
constexpr screen::Color kPink = 0xE1E4FF;
constexpr screen::Color kSheetAbsent = 0xF5F0FF;
constexpr screen::Color kSheetPresent = 0xC1B6FF;
constexpr screen::Color kMarkerAtRest = 0xC0C0FF;

// Measured in CP932, the encoding the width is meant for, and not by the string's own size. A cost
// exactly as long as the field still fits.
bool fitsBudget(std::string_view cost) {
  return platform::cp932Length(cost) <= store::LedgerRecord::kBudgetWidth;
}

}  // namespace

void CalendarResultsScreen::Form_Load() {
  store::ProgramState& s = state();
  const store::Context cx = context();
  // The window takes its position from the history window; if that is not loaded, the position
  // stays as it is.
  if (screen::Form* history = app_.screens().loadedWindow(store::window::historyEntry)) {
    top = history->top + 5400;
    left = history->left + 300;
  }
  // With the sheet labels shown, the grid starts at 450 to clear their panel, which ends at 60 +
  // 360 = 420. The width shrinks with it, so the right edge hardly moves: 18105 against 18120.
  if (s.sharedSettings.isOn(sh::inspectionSheetOutput)) {
    Picture2.visible = true;
    f3Grid1.left = 450;
    f3Grid1.width = 17655;
  } else {
    Picture2.visible = false;
    f3Grid1.left = 120;
    f3Grid1.width = 18000;
  }
  if (s.clientSettings.isOn(store::client::helpButtonsHidden)) Command1.visible = false;
  layOutGrid();

  // Emptied first, so that loading again does not list the months twice.
  Combo3.clear();
  for (int k = 1; k <= store::kMaxCalendarCycleMonths; ++k) Combo3.addItem(std::to_string(k));
  s.pageTop = 0;
  Combo3.setText(std::to_string(app_.clock().now().month));
  Option1.setValue(true);
  Label1.caption = s.calendarHeaders[2];
  Picture8.move(10680, 240);
  Picture8.visible = false;
  Picture1.move(10320, 20);
  Picture1.visible = false;
  Text1.visible = false;
  Label11.caption = store::trimBlanks(s.sharedSettings[sh::calendarStartYearMonth]);
  Label4.caption = std::to_string(s.foundLedgerNo);
  Label5.caption = std::to_string(s.currentHistoryNo);
  for (screen::Label* l : {&Label2, &Label6, &Label4, &Label5}) l->visible = false;

  // The record to edit must be in the file: the history screen appends a new machine's record
  // before it opens this window. Without one nothing here may be edited or registered.
  store::openLedgerFile(cx);
  // Set to true only after a complete read, so a number out of range, a closed file or a read
  // error all leave the window without a record.
  hasRecord_ = false;
  ledgerNo_ = s.foundLedgerNo;
  // Ledger numbers count from 1, so the count itself is still a valid number.
  if (s.files.isOpen(store::slot::ledger) && ledgerNo_ >= 1 && ledgerNo_ <= s.ledgerCount) {
    try {
      store::readRecord(s.files.at(store::slot::ledger), ledgerNo_, record_);
      // This copy is the base for the merge at registration. It must be taken before the
      // reflection below changes record_, or those changes would not be seen as edits.
      asRead_ = record_;
      hasRecord_ = true;
    } catch (const platform::FileError&) {
    }
  }
  // Sets monthIndex_, which reflectHistoryMonth needs, and heads the columns even when there is no
  // record.
  headMonthColumns();
  if (!hasRecord_) {
    store::msgNoMachineNoInLedger(cx);
    selectDoneOption();
    // layOutGrid left drawing off, so this early way out must turn it on again.
    f3Grid1.redraw = true;
    return;
  }
  fillCalendarGridForm3();
  // The fill has just turned drawing on; it goes off again while the reflection writes its cells.
  f3Grid1.redraw = false;
  // The reflection compares this with the work items of the rows, which it trims as well.
  s.keyWord = store::cutAtNulAndTrim(s.historyEntry[store::historyField::workItem]);
  // Set even if the reflection marks nothing, so closing asks about unregistered edits until a
  // registration succeeds.
  pending_ = true;
  reflectHistoryMonth();
  // Comes after the reflection, whose steps select Option1 on their way.
  selectDoneOption();
  f3Grid1.redraw = true;
}

// Leaves drawing switched off; the caller has to turn it on when the cells are filled. Row 0 is
// the heading, followed by the six calendar rows.
void CalendarResultsScreen::layOutGrid() {
  store::ProgramState& s = state();
  f3Grid1.redraw = false;
  f3Grid1.setRows(7);
  f3Grid1.setCols(kCols);
  f3Grid1.setFixedRows(1);
  f3Grid1.setFixedCols(1);
  for (int r = 0; r <= kBreakdownRow; ++r) f3Grid1.setRowHeight(r, 350);
  const int widths[] = {300, 3500, 1200, 1200, 1100};
  for (int c = 0; c <= 4; ++c) {
    f3Grid1.setColWidth(c, widths[c]);
    f3Grid1.setColAlignment(c, c <= 2 ? 1 : 4);
  }
  f3Grid1.setTextMatrix(0, 0, "No");
  for (int c = 1; c <= 4; ++c) f3Grid1.setTextMatrix(0, c, s.calendarHeaders[static_cast<std::size_t>(c)]);
  // The colour goes to the current cell, so painting moves it. fillCalendarGridForm3 puts it back
  // to row 1, column 1.
  auto paint = [&](int r, int c, screen::Color colour) {
    f3Grid1.setRow(r);
    f3Grid1.setCol(c);
    f3Grid1.setCellBackColor(colour);
  };
  for (int c = 0; c <= 4; ++c) paint(0, c, kLightBlue);
  for (int r = 1; r <= kBreakdownRow; ++r) {
    f3Grid1.setTextMatrix(r, 0, std::to_string(r));
    paint(r, 0, kLightBlue);
  }
  // Only the planned rows get this tint in the work-item column; row 6 takes the heading colour
  // along its whole length.
  for (int r = 1; r <= 5; ++r) paint(r, 2, kPink);
  for (int c = 1; c < kCols; ++c) {
    paint(0, c, kLightBlue);
    paint(kBreakdownRow, c, kLightBlue);
  }
}

// Walks year and month along the columns from the calendar's start and notes which one is the
// history entry's month. With a start of November 2023 and an entry of February 2024, the walk
// passes 11, 12, 1, 2 and monthIndex_ becomes 4, which is column 8. It stays 0 if the entry lies
// outside the calendar.
void CalendarResultsScreen::headMonthColumns() {
  store::ProgramState& s = state();
  const std::vector<std::string> headings =
      store::calendarMonthHeadings(s.sharedSettings[sh::calendarStartYearMonth], kMonths);
  monthIndex_ = 0;
  int y = s.calendarStartYear;
  int m = s.calendarStartMonth;
  for (int month = 1; month <= kMonths; ++month) {
    const int c = month + 4;
    f3Grid1.setColAlignment(c, 4);
    // Also brings back columns that scrollToHistoryMonth narrowed to nothing during an earlier
    // load.
    f3Grid1.setColWidth(c, kMonthWidth);
    // With no headings the cells stay blank, but the search for the month goes on.
    f3Grid1.setTextMatrix(0, c, headings.empty() ? "" : headings[static_cast<std::size_t>(month - 1)]);
    // The range check keeps an unset month from matching: a start month of 0 would otherwise equal
    // a history month of 0.
    if (y == s.historyYear && m == s.historyMonth && m >= 1 && m <= 12) monthIndex_ = month;
    if (m >= 12) {
      m = 0;
      ++y;
    }
    ++m;
  }
}

// Rewrites every row from record_, so whatever stands only in the grid is lost. It ends with the
// current cell at row 1, column 1 and drawing on; callers that need another state restore it
// themselves.
void CalendarResultsScreen::fillCalendarGridForm3() {
  const store::LedgerRecord& r = record_;
  f3Grid1.redraw = false;
  for (screen::Label* l : {&Label30, &Label31, &Label32, &Label33, &Label34}) l->backColor = kSheetAbsent;
  for (int row = 1; row <= kBreakdownRow; ++row) {
    f3Grid1.setTextMatrix(row, 1, r.calendarContent(row));
    f3Grid1.setTextMatrix(row, 2, r.calendarWorkItem(row));
    f3Grid1.setTextMatrix(row, 3, platform::amountFieldText(r.calendarBudget(row)));
    f3Grid1.setTextMatrix(row, 4, r.calendarCycleMonths(row));
    if (row <= 5) tintInspectionSheetLabel(row);
    repaintMarks(row, 1);
  }
  f3Grid1.setRow(1);
  f3Grid1.setCol(1);
  f3Grid1.redraw = true;
}

// Months before fromMonth keep what the grid shows; passing 1 rewrites the whole row.
void CalendarResultsScreen::repaintMarks(int row, int fromMonth) {
  // A mark shows as its stored character: "〇" and "○" stay apart.
  const store::LedgerRecord& r = record_;
  for (int m = fromMonth; m <= kMonths; ++m)
    f3Grid1.setTextMatrix(row, m + 4, store::memberText(r.calendarMarkBytes(row, m)));
}

// Gives null for any row outside 1 to 5, row 6 included, so callers must test the result.
screen::Label* CalendarResultsScreen::sheetLabel(int row) {
  screen::Label* labels[] = {&Label30, &Label31, &Label32, &Label33, &Label34};
  return row >= 1 && row <= 5 ? labels[row - 1] : nullptr;
}

// Looks the sheet up anew at each call, so it has to be called again when the row's data changes.
void CalendarResultsScreen::tintInspectionSheetLabel(int row) {
  if (screen::Label* l = sheetLabel(row))
    l->backColor = store::findInspectionSheet(state(), record_, row) ? kSheetPresent : kSheetAbsent;
}

// Changes record and cell together, because registration reads record_ and not the grid. The month
// counts from 1; a 0 would address column 4, the cycle.
void CalendarResultsScreen::writeMark(int row, int month, Mark mark) {
  record_.setCalendarMark(row, month, mark);
  f3Grid1.setTextMatrix(row, month + 4, store::calendarMarkText(mark));
  edited();
}

void CalendarResultsScreen::setBreakdownRowItem() {
  f3Grid1.setTextMatrix(kBreakdownRow, 2, text::breakdownRowItem);
  record_.setCalendarWorkItem(kBreakdownRow, text::breakdownRowItem);
}

// Looks for the row that the history entry belongs to. A breakdown goes straight to row 6; other
// work goes to the first of rows 1 to 5 with the same work item; if none has it, the user is asked
// about taking a free row. reflectedRow_ tells afterwards which row took the entry, and stays 0 if
// it was only noted as other work.
void CalendarResultsScreen::reflectHistoryMonth() {
  store::ProgramState& s = state();
  reflectedRow_ = 0;
  // A month outside the calendar is marked nowhere and asks nothing.
  if (monthIndex_ == 0) return;
  const int c = monthIndex_ + 4;
  if (s.keyWord == text::breakdownWord) {
    setBreakdownRowItem();
    writeMark(kBreakdownRow, monthIndex_, Mark::Breakdown);
    reflectedRow_ = kBreakdownRow;
    scrollToHistoryMonth();
  } else {
    // Stops at the first match, so a work item entered in two rows is reflected only into the
    // upper one.
    for (int r = 1; r <= 5 && reflectedRow_ == 0; ++r)
      if (store::trimBlanks(f3Grid1.textMatrix(r, 2)) == s.keyWord) reflectIntoRow(r);
  }
  if (reflectedRow_ != 0) {
    f3Grid1.setRow(reflectedRow_);
    f3Grid1.setCol(c);
  } else if (s.keyWord != text::breakdownWord) {
    askFreeRowQuestion();
  }
}

// Marks the month as done in the matching row, and in row 6 as other work unless a breakdown
// stands there. Then it settles content and cost with at most one yes/no question: a row with
// neither content nor budget is offered both, a budget of zero is offered the cost, and a
// different budget is offered a replacement. A budget of 5000 against a cost of 6200 asks; 5000
// against 5000 does not.
void CalendarResultsScreen::reflectIntoRow(int row) {
  store::ProgramState& s = state();
  store::LedgerRecord& r = record_;
  markOtherWorkInBreakdownRow();
  scrollToHistoryMonth();
  setBreakdownRowItem();
  writeMark(row, monthIndex_, Mark::Done);
  reflectedRow_ = row;
  const std::string content = r.calendarContent(row);
  const std::string budget = r.calendarBudget(row);
  // Despite its name, machineNoArg carries the cost of the history entry here, as text.
  const double cost = platform::val(s.machineNoArg);
  const double budgetValue = platform::val(budget);
  if (content.empty() && budget.empty()) {
    if (store::ask(context(), text::q1(), screen::Buttons::YesNo, store::title::confirm) == screen::vbYes) {
      // operatingRateText supplies the row's content text here, as it does in askFreeRowQuestion.
      r.setCalendarContent(row, s.operatingRateText);
      f3Grid1.setTextMatrix(row, 1, r.calendarContent(row));
      // The Yes just given covers the cost too, so the empty question keeps offerCost from asking
      // again.
      if (cost != 0) offerCost(row, "");
      edited();
    }
  } else if (budgetValue == 0 && cost != 0) {
    offerCost(row, text::q2(s.machineNoArg));
  } else if (cost != 0 && cost != budgetValue) {
    offerCost(row, text::q3(s.workArray[3], s.machineNoArg, budget));
  }
  edited();
}

// Takes the cost over as the row's budget. An empty question means the user has already agreed;
// otherwise anything but Yes leaves the budget as it was.
void CalendarResultsScreen::offerCost(int row, std::string_view question) {
  store::ProgramState& s = state();
  if (!question.empty() &&
      store::ask(context(), question, screen::Buttons::YesNo, store::title::confirm) != screen::vbYes)
    return;
  // A cost wider than the budget field would be stored cut: it is not taken over at all.
  if (!fitsBudget(s.machineNoArg)) {
    store::ask(context(), text::costTooLong(s.machineNoArg), screen::Buttons::OK, store::title::confirm);
    return;
  }
  record_.setCalendarBudget(row, s.machineNoArg);
  f3Grid1.setTextMatrix(row, 3, s.machineNoArg);
  edited();
}

// On Yes, the entry gets a row of its own in rows 1 to 5; on No, or if it cannot be taken over, it
// is noted in row 6 instead. Both obstacles are checked before the first write, so a refusal
// leaves the planned rows untouched.
void CalendarResultsScreen::askFreeRowQuestion() {
  store::ProgramState& s = state();
  store::LedgerRecord& r = record_;
  if (store::ask(context(), text::q4(s.workArray[3]), screen::Buttons::YesNo, store::title::confirm) !=
      screen::vbYes) {
    markOtherWorkInBreakdownRow();
    return;
  }
  int row = 0;
  // A row is free when its work item is empty, whatever its other fields hold. With items in rows
  // 1, 2 and 4, row 3 is taken.
  for (int k = 1; k <= 5 && row == 0; ++k)
    if (r.calendarWorkItem(k).empty()) row = k;
  // What cannot be taken over whole goes to row 6 as other work, as the No answer does.
  if (row == 0) {
    store::ask(context(), text::noFreeRow(), screen::Buttons::OK, store::title::confirm);
    markOtherWorkInBreakdownRow();
    return;
  }
  if (platform::cp932Length(s.keyWord) > store::LedgerRecord::kWorkItemWidth) {
    store::ask(context(), text::workItemTooLong(s.keyWord), screen::Buttons::OK, store::title::confirm);
    markOtherWorkInBreakdownRow();
    return;
  }
  r.setCalendarContent(row, s.operatingRateText);
  f3Grid1.setTextMatrix(row, 1, r.calendarContent(row));
  r.setCalendarWorkItem(row, s.keyWord);
  f3Grid1.setTextMatrix(row, 2, r.calendarWorkItem(row));
  offerCost(row, "");
  writeMark(row, monthIndex_, Mark::Done);
  f3Grid1.setRow(row);
  f3Grid1.setCol(monthIndex_ + 4);
  reflectedRow_ = row;
  scrollToHistoryMonth();
}

// Needs a monthIndex_ of at least 1, which reflectHistoryMonth ensures by returning early on 0.
void CalendarResultsScreen::markOtherWorkInBreakdownRow() {
  setBreakdownRowItem();
  f3Grid1.setRow(kBreakdownRow);
  f3Grid1.setCol(monthIndex_ + 4);
  // A breakdown found in the month stays.
  if (record_.calendarMark(kBreakdownRow, monthIndex_) != Mark::Breakdown)
    writeMark(kBreakdownRow, monthIndex_, Mark::OtherWork);
  scrollToHistoryMonth();
  edited();
  Option1.setValue(true);
}

// Hides the columns left of the history month when it lies far to the right. Month 7 gives a
// pageTop of 10 and hides nothing; month 8 gives 11, so columns 5 to 11 get width 0 and month 8,
// in column 12, comes first. Running it twice for the same month changes nothing more.
void CalendarResultsScreen::scrollToHistoryMonth() {
  store::ProgramState& s = state();
  s.pageTop = monthIndex_ + 3;
  if (s.pageTop > 10)
    for (int c = 5; c <= s.pageTop && c < kCols; ++c) f3Grid1.setColWidth(c, 0);
  edited();
  Option1.setValue(true);
}

void CalendarResultsScreen::selectPlanOption() {
  Option1.setValue(true);
}

void CalendarResultsScreen::selectDoneOption() {
  Option2.setValue(true);
}

void CalendarResultsScreen::Command11_Click() {
  // True means that the user wants to keep the edits, so the window stays open.
  if (keepsUnregisteredEdits()) return;
  store::ProgramState& s = state();
  if (screen::Form* history = app_.screens().loadedWindow(store::window::historyEntry))
    if (screen::Control* marker = history->findControl("Label23")) marker->backColor = kMarkerAtRest;
  s.callerMode = 0;
  // Unloading comes last; nothing of this window is used after it.
  app_.screens().unload(store::window::calendarResults);
}

// Runs the registration inside the wrapper that reports other PCs' holds, then turns its outcome
// into a message. If the wrapper returns false, no outcome is reported here and the edits stay
// pending.
void CalendarResultsScreen::Command10_Click() {
  store::ProgramState& s = state();
  const store::Context cx = context();
  if (refuseWithoutRecord()) return;
  const std::string machineNo = record_.field(lf::machineNo);
  Registration registration = Registration::Failed;
  std::optional<store::StepRefusal> lostAfterWrite;
  if (!store::tellingOtherPcsHold(cx, text::registrationStep,
                                  [&] { registration = registerCalendar(lostAfterWrite); }))
    return;
  switch (registration) {
    case Registration::Written:
      // Cleared only in this branch; after any other outcome the edits stay in the window and
      // closing still asks about them.
      pending_ = false;
      // The merge may have brought in other PCs' changes, so the grid is filled again from the
      // stored record.
      refillKeepingCurrentCell();
      showNotice(store::notice::registered);
      if (lostAfterWrite) store::tellRefusal(cx, text::registrationStep, *lostAfterWrite);
      // The record is stored; only the index line lags, and the next rebuild puts it right.
      if (!store::storeLedgerIndexRow(cx, ledgerNo_))
        store::ask(cx, text::indexNotWritten(s.dataFolder + std::string(store::fileName::ledgerIndex)),
                   screen::Buttons::OK, store::title::ledgerCheck);
      return;
    case Registration::MachineChanged:
      store::ask(cx, text::machineChanged(ledgerNo_, machineNo), screen::Buttons::OK,
                 store::title::ledgerCheck);
      return;
    case Registration::CalendarChanged:
      store::ask(cx, text::calendarChanged(ledgerNo_, machineNo), screen::Buttons::OK,
                 store::title::ledgerCheck);
      return;
    case Registration::LedgerShortened:
      store::ask(cx, text::ledgerShortened(ledgerNo_, machineNo), screen::Buttons::OK,
                 store::title::ledgerCheck);
      return;
    case Registration::Failed: {
      std::string path;
      store::ask(cx, text::writeFailed(store::ledgerFilePath(s, path)), screen::Buttons::OK,
                 store::title::ledgerCheck);
      return;
    }
  }
}

// Expects a loaded record, which Command10_Click checks first. Changes record_ and asRead_ only
// after a successful write, so a refused registration can be tried again with the same edits.
CalendarResultsScreen::Registration CalendarResultsScreen::registerCalendar(
    std::optional<store::StepRefusal>& lostAfterWrite) {
  store::ProgramState& s = state();
  // Read again, merged and written under the update lock: another PC's changes since this window
  // read the record stay, those to its other fields and those to calendar cells this window left
  // alone; a cell both changed refuses the whole registration.
  const auto lock = store::lockSharedFilesForStep(s);
  // The lock lives until the function returns and so covers reading, merging and writing; released
  // earlier, another PC could write in between.
  if (!lock) return Registration::Failed;
  store::openLedgerFileQuietly(context());
  if (!s.files.isOpen(store::slot::ledger) || ledgerNo_ < 1) return Registration::Failed;
  // Checked again although the load step did so, since the ledger may have become shorter while
  // the window was open.
  if (ledgerNo_ > s.ledgerCount) return Registration::LedgerShortened;
  bool calendarChanged = false;
  store::LedgerRecord written;
  const auto merge = [&](store::LedgerRecord& stored) {
    if (!store::mergeCalendarEdits(asRead_, record_, stored)) {
      // Remembers why the update was abandoned; the false returned below does not tell a changed
      // calendar from a changed machine.
      calendarChanged = true;
      return false;
    }
    // Worked out from the merged bytes, not from record_, because the merged calendar can hold
    // marks set on another PC.
    stored.setField(lf::calendarFlag, store::calendarFlagOf(stored.bytes()));
    written = stored;
    return true;
  };
  try {
    bool done = false;
    // A write another PC's take-over of the hold followed was made: the window goes on from it.
    lostAfterWrite = store::writtenThoughHoldLost(
        s, [&] { done = store::updateLedgerRecordOfMachine(s, ledgerNo_, record_.field(lf::machineNo), merge); });
    // When the hold was lost after the write, the result may never have reached done, yet the
    // record is stored.
    done = done || lostAfterWrite;
    // Tested before done, or a calendar conflict would be reported as a changed machine.
    if (calendarChanged) return Registration::CalendarChanged;
    if (!done) return Registration::MachineChanged;
  } catch (const platform::FileError& e) {
    if (store::refusalOf(s, e)) throw;  // told as what it is, not as a failed write
    return Registration::Failed;
  }
  // The window goes on from the record as stored, with what other PCs changed in it.
  record_ = written;
  // The next registration compares against this state; with the old one it would take this
  // window's own stored marks for another PC's changes.
  asRead_ = written;
  return Registration::Written;
}

// The fill moves the current cell to row 1, column 1, so the user's position is saved before it
// and set again after it.
void CalendarResultsScreen::refillKeepingCurrentCell() {
  const int row = f3Grid1.row();
  const int col = f3Grid1.col();
  fillCalendarGridForm3();
  f3Grid1.setRow(row);
  f3Grid1.setCol(col);
}

// True means stay in the window. The question appears only if there is a record with pending
// edits; otherwise the answer is false without asking.
bool CalendarResultsScreen::keepsUnregisteredEdits() {
  return pending_ && hasRecord_ &&
         store::ask(context(), text::dropEditsQuestion(), screen::Buttons::YesNo, store::title::confirm) ==
             screen::vbYes;
}

// Answers the reverse of keepsUnregisteredEdits: true lets the caller go on and the edits be
// dropped.
bool CalendarResultsScreen::mayDropUnsavedEdits() {
  if (!keepsUnregisteredEdits()) return true;
  // Kept: its panels close, since the steps that opened them read what the history screen now
  // changes; a click in the grid opens them again.
  Picture1.visible = false;
  Picture8.visible = false;
  Text1.visible = false;
  return false;
}

// Returns true, after showing the message, when the calling step must stop.
bool CalendarResultsScreen::refuseWithoutRecord() {
  if (hasRecord_) return false;
  store::msgNoMachineNoInLedger(context());
  return true;
}

}  // namespace calendar
