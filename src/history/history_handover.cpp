// The buttons that open the windows working on this page's record (history list, analysis, daily
// report, mail, keypad), the loss grid's keypad, the automatic loss computation and the record's
// URL link. The opened window reads what is handed over in its load step, in the same event.
#include <string>

#include "history/history_entry_screen.h"
#include "history/history_texts.h"
#include "platform/cp932.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "store/history_record.h"
#include "store/messages.h"
#include "store/record_files.h"
#include "store/search_window_handover.h"
#include "store/text_routines.h"
#include "store/time_computations.h"

namespace history {

namespace hf = store::historyField;

namespace {

// Codes left in callerMode, or passed to openSearchWindow, to tell the opened window who called.
// The daily report and mail share 61 but travel by these two different ways.
constexpr int kHistoryListMode = 81;
constexpr int kDailyReportMode = 61;
constexpr int kMailMode = 61;
// The two keypad codes equal kMachineNo and kLossAmount in history_keypad_values.cpp, where
// takeKeypadValue switches on them; they must change together.
constexpr int kKeypadMachineNo = 51;
constexpr int kKeypadLossAmount = 22;

// The public AI chat service whose address gets a word of introduction before it opens.
constexpr std::string_view kChatServiceUrl = "https://chat.openai.com/";

constexpr std::string_view kNoHistoryYet = "保全履歴が登録されてません。     ";

// std::string::substr throws when the start lies beyond the end, so a text that is too short gives
// an empty string here. A count that runs past the end is simply cut.
std::string characters(const std::string& text, std::size_t from, std::size_t count) {
  return from < text.size() ? text.substr(from, count) : std::string();
}

bool nonZero(const std::string& field) {
  return platform::val(field) != 0;
}

}  // namespace

// Everything the list window needs is written to the state before show(), because that window
// reads it while loading. This screen is unloaded last, after its label has been read.
void HistoryEntryScreen::Command7_Click() {
  store::ProgramState& s = state();
  if (!confirmUnsavedChanges()) return;
  if (s.historyCount == 0) {
    store::ask(context(), text::noHistoryToList, screen::Buttons::OK,
               store::title::confirm);
    return;
  }
  // Label6 serves as data here: its caption tells whether the page is a new one, so the caption
  // text must stay the shared constant.
  s.reopenFlag = Label6.caption == text::newPage ? 1 : 0;
  s.callerMode = kHistoryListMode;
  s.requestedRecordNo = s.currentHistoryNo;
  app_.screens().show(store::window::lists);
  app_.screens().unload(store::window::searchAndMail);
  app_.screens().unload(name());
}

// Gives the record's occurrence date, or an empty string when the number is out of range, the
// history file is not open or the read fails. The caller treats all of these as a missing date.
std::string HistoryEntryScreen::occurrenceKeyOf(long long n) {
  store::ProgramState& s = state();
  if (n < 1 || n > s.historyCount || !s.files.isOpen(store::slot::history)) return {};
  // A buffer of its own: the page may still be registered when the button refuses.
  store::HistoryRecord record;
  try {
    store::readRecord(s.files.at(store::slot::history), n, record);
  } catch (const platform::FileError&) {
    return {};
  }
  return store::memberText(record.text28(hf::occurrenceDateKey));
}

// Opens the analysis on the month of the first record that has a date. The inner block ends the
// busy pointer before this screen is unloaded, and the early returns inside it end the pointer
// too.
void HistoryEntryScreen::Command30_Click() {
  store::ProgramState& s = state();
  const store::Context cx = context();
  const bool goOn = confirmUnsavedChanges();
  s.listReturnPos = 0;
  if (!goOn) return;
  {
    screen::BusyPointer busy(app_.screens());
    app_.screens().unload(store::window::searchAndMail);
    s.requestedRecordNo = s.currentHistoryNo;
    // Brings historyCount up to date before it is tested; occurrenceKeyOf also uses it as its
    // upper limit.
    recountHistoryFile();
    if (s.historyCount == 0) {
      store::ask(cx, kNoHistoryYet, screen::Buttons::OK, store::title::confirm);
      return;
    }
    std::string date = occurrenceKeyOf(1);
    // The second record is tried only when the first gives no date; with a single record the range
    // check makes this empty as well.
    if (date.empty()) date = occurrenceKeyOf(2);
    if (date.empty()) {
      store::ask(cx, text::analysisDatesWrong, screen::Buttons::OK, store::title::confirm);
      return;
    }
    // Here the pair carries a year and a month, not two years as in fillCombos: "2031/04/09" gives
    // "2031" and "04". Position 4, the separator, is skipped.
    s.timeFrom = characters(date, 0, 4);
    s.timeTo = characters(date, 5, 2);
    app_.screens().show(store::window::analysis);
    app_.screens().unload(store::window::searchAndMail);
  }
  app_.screens().unload(name());
}

void HistoryEntryScreen::Command32_Click() {
  store::ProgramState& s = state();
  s.callerMode = kDailyReportMode;
  app_.screens().unload(store::window::searchAndMail);
  s.requestedRecordNo = s.currentHistoryNo;
  recountHistoryFile();
  if (s.historyCount == 0) {
    store::ask(context(), kNoHistoryYet, screen::Buttons::OK, store::title::confirm);
    return;
  }
  // No question: edits of the page are left behind.
  app_.screens().show(store::window::plannedWork);
  app_.screens().unload(name());
}

// Takes its texts from the entry in memory, so edits not yet registered go into the mail too. The
// subject travels in operatingRateText, the other items in workArray.
void HistoryEntryScreen::Command28_Click() {
  store::ProgramState& s = state();
  const store::HistoryEntry& e = s.historyEntry;
  s.operatingRateText = store::cutAtNulAndTrim(e[hf::subject]);
  const int items[] = {hf::machineNo,       hf::occurrenceDate, hf::workItem,   hf::personInCharge,
                       hf::completionState, hf::workItem,       hf::processName};
  // Slot 0 of workArray is left alone: the seven items go to slots 1 to 7, and the work item fills
  // both 3 and 6.
  for (std::size_t i = 0; i < std::size(items); ++i) s.workArray[i + 1] = store::cutAtNulAndTrim(e[items[i]]);
  store::openSearchWindow(app_, name(), kMailMode);
}

void HistoryEntryScreen::Command17_Click() {
  resetHistoryScreen();
  state().callerMode = kKeypadMachineNo;
  openKeypad();
}

void HistoryEntryScreen::MSFlexGrid2_Click() {
  store::ProgramState& s = state();
  resetHistoryScreen();
  // Saved before the current cell is moved below. takeKeypadValue later reads clickedRow to choose
  // between the two loss amounts.
  s.clickedCol = MSFlexGrid2.col();
  s.clickedRow = MSFlexGrid2.row();
  if (s.clickedRow == 0) {
    // The elapsed time is computed from the completion time.
    sf5grid4.setCol(1);
    sf5grid4.setRow(3);
    return;
  }
  if (s.clickedRow != 1 && s.clickedRow != 2) return;
  s.callerMode = kKeypadLossAmount;
  MSFlexGrid2.setCol(1);
  MSFlexGrid2.setRow(s.clickedRow);
  const std::string amount = store::cutAtNulAndTrim(
      s.historyEntry[s.clickedRow == 1 ? hf::opportunityLossAmount : hf::actualLossAmount]);
  openKeypad(&amount);
}

// Needs at least one loss rate per hour. If an amount already exists, the user is asked before it
// is replaced; only a first computation checks here for a stop time, and "00:00" counts as none.
void HistoryEntryScreen::Command33_Click() {
  store::ProgramState& s = state();
  const store::Context cx = context();
  const store::HistoryEntry& e = s.historyEntry;
  const bool rates = nonZero(e[hf::opportunityLossPerHour]) || nonZero(e[hf::actualLossPerHour]);
  constexpr std::string_view noRates = " 設備台帳仕様に損失金額/Hrが登録されてません。";
  if (!rates) {
    store::ask(cx, noRates, screen::Buttons::OK, store::title::confirm);
    return;
  }
  if (nonZero(e[hf::opportunityLossAmount]) || nonZero(e[hf::actualLossAmount])) {
    if (store::ask(cx, text::recomputeLossQuestion, screen::Buttons::YesNo, store::title::confirm) == screen::vbYes)
      recomputeLossAmounts();
    return;
  }
  const std::string stop = store::cutAtNulAndTrim(e[hf::stopTime]);
  if (stop.empty() || stop == "00:00") {
    store::ask(cx, text::noStopTime, screen::Buttons::OK, store::title::confirm);
    return;
  }
  recomputeLossAmounts();
}

void HistoryEntryScreen::recomputeLossAmounts() {
  store::ProgramState& s = state();
  // The comma keeps the two amounts apart: without it "1" and "23" would compare equal to "12" and
  // "3". The page is marked as modified only when the joined text differs after the computation.
  const std::string before =
      s.historyEntry[hf::opportunityLossAmount] + "," + s.historyEntry[hf::actualLossAmount];
  store::calcLossAmounts(context(), MSFlexGrid2);
  if (s.historyEntry[hf::opportunityLossAmount] + "," + s.historyEntry[hf::actualLossAmount] != before)
    s.modifiedFlag = 1;
}

void HistoryEntryScreen::Command77_Click() {
  resetHistoryScreen();
  hideForm5Pictures();
  Text9.setText(store::cutAtNulAndTrim(state().historyEntry[hf::url]));
  Picture24.visible = true;
  store::ask(context(), text::oneUrlPerSubject, screen::Buttons::OK, store::title::confirm);
}

// Enter alone takes the address, and only into the entry in memory. A refused address stays in the
// box and the entry keeps its old one.
void HistoryEntryScreen::Text9_KeyPress(int& keyAscii) {
  store::ProgramState& s = state();
  if (keyAscii != kEnterKey) return;
  const std::string address = store::cutAtNulAndTrim(Text9.text());
  // The record keeps 120 bytes: a longer address would be stored cut and open elsewhere.
  if (platform::cp932Length(address) > store::historyFieldWidth(hf::url)) {
    store::ask(context(),
               std::string(text::urlTooLongHead) + std::to_string(store::historyFieldWidth(hf::url)) +
                   std::string(text::urlTooLongTail),
               screen::Buttons::OK, store::title::confirm);
    return;
  }
  s.historyEntry[hf::url] = address;
  Text9.backColor = colour::required;
  s.modifiedFlag = 1;
}

void HistoryEntryScreen::Command69_Click() {
  store::ProgramState& s = state();
  s.historyEntry[hf::url].clear();
  Text9.setText("");
  Text9.backColor = colour::required;
  s.modifiedFlag = 1;
}

// Opens the address held in the entry; text typed into Text9 without Enter is not used. The shared
// keyWord is overwritten on the way.
void HistoryEntryScreen::Command84_Click() {
  store::ProgramState& s = state();
  const store::Context cx = context();
  s.keyWord = store::cutAtNulAndTrim(s.historyEntry[hf::url]);
  // Only an exact match brings the notice; the same address with a path after it opens without
  // one.
  if (s.keyWord == kChatServiceUrl)
    store::ask(cx, text::chatServiceNotice, screen::Buttons::OK, store::title::confirm);
  // The opener takes only web addresses and existing files, and never through a shell.
  if (!app_.urlOpener().open(s.keyWord).ok)
    store::ask(cx, text::urlNotOpened, screen::Buttons::OK, store::title::confirm);
}

void HistoryEntryScreen::Command76_Click() {
  resetHistoryScreen();
  hideForm5Pictures();
}

void HistoryEntryScreen::Command25_Click() {}

}  // namespace history
