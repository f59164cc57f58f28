// Commands on the page as a whole: a new page, the clear with its three questions, the equipment
// list, the background clicks that close the panels, and the register button. A stored page is
// written at its number after a question; a new page is appended under the ledger's append lock,
// so the number written (another PC may have appended meanwhile) becomes the page's, and a full
// ledger refuses it. Both then refresh the page's whole index row and the index file, and make
// the backup copy on PCs that keep one. The keypad's write-back into the page is here too.
#include <optional>
#include <string>

#include "ledger/ledger_entry_rules.h"
#include "ledger/ledger_entry_texts.h"
#include "ledger/ledger_screen.h"
#include "ledger/ledger_texts.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "store/equipment_copy.h"
#include "store/file_errors.h"
#include "store/history_backup.h"
#include "store/ledger_calendar.h"
#include "store/ledger_index.h"
#include "store/messages.h"
#include "store/paths.h"
#include "store/record_files.h"
#include "store/search_window_handover.h"
#include "store/settings_entries.h"
#include "store/shared_messages.h"
#include "store/text_routines.h"

namespace ledger {

namespace sh = store::shared;
namespace cl = store::client;
namespace lf = store::ledgerField;

namespace {

constexpr screen::Color kSaved = 0x0000FF;  // red
constexpr screen::Color kBackedUp = colour::required;

}  // namespace

void LedgerScreen::showPageCounters() {
  const store::ProgramState& s = state();
  Label4.caption = std::to_string(s.ledgerCount) + std::string(text::countSuffix);
  Label5.caption = std::string(text::pagePrefix) + std::to_string(s.currentLedgerNo);
}

void LedgerScreen::Command27_Click() {
  store::ProgramState& s = state();
  if (!beginPageMove()) return;
  store::openLedgerFile(context());
  s.currentLedgerNo = s.ledgerCount + 1;
  Label6.caption = std::string(text::newPage);
  Picture32.visible = false;
  Picture7.visible = true;
  endPageMove();
  s.callerMode = editCode::machineNo;
  f1Grid3.setRow(0);
  f1Grid3.setCol(0);
  f1Grid3.focusRect = 0;
}

void LedgerScreen::Command36_Click() {
  store::ProgramState& s = state();
  const store::Context cx = context();
  resetLedgerScreen();
  auto yes = [&](std::string_view question) {
    return store::ask(cx, question, screen::Buttons::YesNo, store::title::confirm) == screen::vbYes;
  };
  if (!yes(text::clearItemsQuestion)) return;
  for (screen::Grid* g : {&f1grid2, &f1grid4, &MSFlexGrid1}) g->redraw = false;
  for (int row = 1; row <= 18; ++row) {
    f1grid2.setTextMatrix(row, 1, "");
    s.ledgerRecord.setField(row, "");
  }
  for (int row = 0; row <= 2; ++row) {
    f1grid4.setTextMatrix(row, 1, "");
    s.ledgerRecord.setField(lf::opportunityLossPerHour + row, "");
  }
  if (yes(text::clearSpecQuestion)) {
    for (int row = 0; row <= 3; ++row)
      for (int col : {1, 3}) MSFlexGrid1.setTextMatrix(row, col, "");
    for (int k = lf::detailSpec1; k <= lf::detailSpec8; ++k) s.ledgerRecord.setField(k, "");
  }
  for (screen::Grid* g : {&f1grid2, &f1grid4, &MSFlexGrid1}) g->redraw = true;
  if (yes(text::clearCalendarToo)) {
    store::clearLedgerCalendar(s.ledgerRecord);
    fillCalendarGridForm1();
  }
  s.modifiedFlag = 1;
}

void LedgerScreen::Command50_Click() {
  resetLedgerScreen();
  store::openSearchWindow(app_, name(), editCode::equipmentList);
}

void LedgerScreen::backgroundClick() {
  resetLedgerScreen();
}

void LedgerScreen::Picture7_Click() {
  resetLedgerScreen();
  karendershoot();
}

void LedgerScreen::Command5_Click() {
  store::ProgramState& s = state();
  const store::Context cx = context();
  if (s.clientSettings.number(cl::viewOnlyClient) != 0) {
    store::ask(cx, store::msg::viewOnlyRefusal, screen::Buttons::OK, store::title::confirm);
    return;
  }
  if (Label6.caption == text::newPage) {
    if (saveNewPage()) afterSave();
    return;
  }
  if (s.modifiedFlag != 1) {
    store::ask(cx, text::nothingToSave, screen::Buttons::OK, store::title::confirm);
    return;
  }
  confirmSaveEditedPage();
}

void LedgerScreen::confirmSaveEditedPage() {
  store::ProgramState& s = state();
  // A stored page past the ledger's end is no clean page: another PC's rebuild or delete took its
  // record, and the save tells so rather than dropping the edits without a word.
  if (s.modifiedFlag != 1 || Label6.caption != text::storedPage ||
      s.clientSettings.number(cl::viewOnlyClient) != 0) {
    s.modifiedFlag = 0;
    return;
  }
  if (store::ask(context(), text::saveEditedQuestion, screen::Buttons::YesNo, store::title::confirm) !=
      screen::vbYes) {
    s.modifiedFlag = 0;
    return;
  }
  if (saveStoredPage()) afterSave();
}

bool LedgerScreen::saveStoredPage() {
  store::ProgramState& s = state();
  const store::Context cx = context();
  const long long page = s.currentLedgerNo;
  store::openLedgerFile(cx);
  s.currentLedgerNo = page;  // a full ledger's notice must not move the page
  s.ledgerRecord.setField(lf::calendarFlag, calendarFlagOf(s.ledgerRecord));
  bool written = false;
  bool changed = false;
  std::optional<store::StepRefusal> lostAfterWrite;
  if (s.files.isOpen(store::slot::ledger)) {
    // A record gone since the page was read (a rebuild or delete shortened the file) is a
    // change made meanwhile too: the correction compares, and refuses, whatever the count.
    try {
      lostAfterWrite = store::writtenThoughHoldLost(s, [&] {
        changed = store::correctLedgerRecord(s, page, pageAsRead_) != store::Correction::Written;
      });
      written = !changed;
    } catch (const platform::FileError& e) {
      if (const std::optional<store::StepRefusal> refused = store::refusalOf(s, e)) {
        store::tellRegistrationRefused(cx, text::registrationStep, *refused, store::title::ledgerCheck);
        return false;
      }
    }
  }
  if (changed) {
    tellCorrectionRefused(page);  // the page stays as it is, edits and all
    return false;
  }
  if (!written) {
    std::string path;
    store::ask(cx, text::saveFailed(store::ledgerFilePath(s, path)), screen::Buttons::OK,
               store::title::ledgerCheck);
    return false;
  }
  tookWrittenPage(page, lostAfterWrite);
  return true;
}

void LedgerScreen::tookWrittenPage(long long page, const std::optional<store::StepRefusal>& lostAfterWrite) {
  const store::Context cx = context();
  // Also after a write another PC's take-over of the hold followed, the page is in the file as
  // shown: the next save compares what this PC wrote, its index row follows, and only the box
  // says where to look. The row is stored under a take of its own: the lost one writes nothing.
  takeStoredPage(page, state().ledgerRecord);
  if (lostAfterWrite) store::tellRefusal(cx, text::registrationStep, *lostAfterWrite);
  if (!storeIndexRow(page)) store::tellLedgerIndexNotStored(cx);
}

void LedgerScreen::tellCorrectionRefused(long long page) {
  store::ProgramState& s = state();
  const store::Context cx = context();
  // The machine the page was read with: another PC's sort moves it, its delete takes it away. A
  // new page for it would give the machine a second page.
  store::LedgerRecord asRead;
  asRead.assign(pageAsRead_);
  const std::string machineNo = asRead.field(lf::machineNo);
  long long now = page;
  try {
    now = store::ledgerPageOfMachineNow(cx, machineNo, page);
  } catch (const platform::FileError&) {
    // Not told where: the box says the page was changed.
  }
  s.currentLedgerNo = page;  // a full ledger's notice must not move the page
  std::string path;
  const std::string message = now == page ? store::msg::recordChangedMeanwhile(store::ledgerFilePath(s, path))
                              : now == 0  ? text::machineGoneMeanwhile(machineNo)
                                          : text::machineMovedMeanwhile(machineNo, now);
  store::ask(cx, message, screen::Buttons::OK, store::title::ledgerCheck);
}

bool LedgerScreen::storeIndexRow(long long n) {
  // Refreshed and written under the update lock, so the file written holds every record counted
  // then, whichever PC writes it last.
  try {
    return store::storeLedgerIndexRow(context(), n);
  } catch (const platform::FileError&) {
    // The page is written: only its row is not stored, and the next reader makes the index again.
    return false;
  }
}

bool LedgerScreen::saveNewPage() {
  store::ProgramState& s = state();
  const store::Context cx = context();
  if (s.ledgerRecord.field(lf::machineNo).empty()) {
    store::msgMachineNoMissing(cx);
    return false;
  }
  const long long page = s.currentLedgerNo;
  const long long limit = s.recordCapacity - 1;
  store::openLedgerFileToAdd(cx);
  s.currentLedgerNo = page;
  if (!s.files.isOpen(store::slot::ledger)) return false;  // the opener has told the user
  if (s.ledgerCount >= limit) return false;                // and shown the capacity notice
  s.ledgerRecord.setField(lf::calendarFlag, calendarFlagOf(s.ledgerRecord));
  long long written = 0;
  std::optional<store::StepRefusal> lostAfterWrite;
  bool full = false;
  bool failed = false;
  bool indexed = false;
  std::optional<store::StepRefusal> refused;
  try {
    // The count is checked, the record appended and the index written under the data folder's
    // update lock, so two PCs cannot both take the last free number.
    const auto lock = store::lockSharedFilesForStep(s);
    try {
      if (s.files.at(store::slot::ledger).count() >= limit)
        full = true;
      else
        written = store::appendedThoughHoldLost(s, [&] { return store::appendLedgerRecord(s); }, lostAfterWrite);
    } catch (const platform::FileError& e) {
      if (store::refusalOf(s, e)) throw;  // told as what it is, not as a failed write
      failed = true;
    }
    if (written > 0 && !lostAfterWrite) indexed = storeIndexRow(written);
  } catch (const platform::FileError& e) {
    refused = store::refusalOf(s, e);
    if (!refused) throw;
  }
  if (refused) {
    store::tellRegistrationRefused(cx, text::registrationStep, *refused, store::title::ledgerCheck);
    return false;
  }
  if (full) {
    store::ask(cx, store::msg::ledgerCapacityMessage(limit), screen::Buttons::OK, store::title::capacity);
    return false;
  }
  if (failed) {
    std::string path;
    store::ask(cx, text::saveFailed(store::ledgerFilePath(s, path)), screen::Buttons::OK,
               store::title::ledgerCheck);
    return false;
  }
  if (lostAfterWrite) {
    // The page went to the file, maybe over another PC's: it is that stored page now, so the next
    // save corrects it (and finds another PC's change) instead of appending it a second time.
    tookWrittenPage(written, lostAfterWrite);
  } else {
    takeStoredPage(written, s.ledgerRecord);
    if (!indexed) store::tellLedgerIndexNotStored(cx);
  }
  // The page took the last place: told once here, not by each step of the index refresh.
  if (written >= limit)
    store::ask(cx, store::msg::ledgerCapacityMessage(limit), screen::Buttons::OK, store::title::capacity);
  return true;
}

void LedgerScreen::afterSave() {
  store::ProgramState& s = state();
  Label9.backColor = kSaved;
  s.modifiedFlag = 0;
  Command5.backColor = colour::button;
  showPageCounters();
  showNotice(store::notice::registered);
  if (s.clientSettings.isOn(cl::dataBackupEnabled)) backUpLedgerFile();
  s.files.closeAll();
}

void LedgerScreen::backUpLedgerFile() {
  const store::ProgramState& s = state();
  try {
    store::backupLedgerFile(s);
    Label48.backColor = kBackedUp;  // only a completed copy turns it dark pink
  } catch (const platform::FileError& e) {
    store::ask(context(),
               store::backupFailureText(s, text::backupStep, e, text::backupFailed(store::historyBackupFolder(s))),
               screen::Buttons::OK, store::title::ledgerCheck);
  }
}

bool LedgerScreen::takeMachine(const store::MachinePick& pick) {
  if (pick.code != editCode::equipmentList) return false;
  store::ProgramState& s = state();
  takeStoredPage(pick.ledgerRecordNo, s.ledgerRecord);
  store::copyLedgerRecordToEntry(s);
  s.modifiedFlag = 1;
  app_.screens().show(name());
  showLedgerRecord();
  return true;
}

void LedgerScreen::keypadEndedWithoutValue(int editCode) {
  // A rate's cell opened with its plain digits shows its amount again.
  const int row = state().clickedRow;
  if (editCode == editCode::rate && row >= 0 && row <= 2) f1grid4.setTextMatrix(row, 1, lossValueText(row));
}

void LedgerScreen::acceptKeypadValue(std::string_view value) {
  takeKeypadValue(state().callerMode, value);
}

bool LedgerScreen::takeKeypadValue(int editCode, std::string_view value) {
  store::ProgramState& s = state();
  std::string v = store::cutAtNulAndTrim(value);
  // Amounts are stored without separators, so every reader takes the whole number.
  if (editCode == editCode::rate || editCode == editCode::budget) {
    const std::optional<std::string> digits = platform::plainAmountDigits(v);
    if (!digits) {
      store::ask(context(), text::keypadNotAnAmount, screen::Buttons::OK, store::title::confirm);
      app_.screens().unload(store::window::keypad);
      return false;
    }
    // A budget wider than its calendar member would be stored cut while the grid shows it whole.
    if (editCode == editCode::budget && digits->size() > store::LedgerRecord::kBudgetWidth) {
      store::ask(context(), store::msg::budgetRefused(v), screen::Buttons::OK, store::title::confirm);
      app_.screens().unload(store::window::keypad);
      return false;
    }
    v = *digits;
  }
  bool known = true;
  switch (editCode) {
    case editCode::itemRow:
    case editCode::typedRow: {
      const int row = s.clickedRow;
      if (row < 1 || row > 18 || !storePageField(row, v)) break;
      const bool asAmount = row == lf::serialNo && s.sharedSettings.isOn(sh::userSpecialRegistration);
      f1grid2.setTextMatrix(row, 1, asAmount ? platform::amountFieldText(v) : s.ledgerRecord.field(row));
      Text2.visible = false;
      f1grid2.focusRect = 0;
      break;
    }
    case editCode::machineNo:
      Text4.visible = false;
      // A machine number taken from the keypad marks the page even when it is the same text.
      if (acceptMachineNo(v, text::keypadLengthWrong)) s.modifiedFlag = 1;
      break;
    case editCode::rate:
      if (s.clickedRow < 0 || s.clickedRow > 2) break;
      if (!storePageField(lf::opportunityLossPerHour + s.clickedRow, v)) {
        keypadEndedWithoutValue(editCode);
        break;
      }
      f1grid4.setTextMatrix(s.clickedRow, 1, platform::amountFieldText(v));
      break;
    case editCode::searchBox:
      Text3.setText(v);
      break;
    case editCode::budget:
      if (s.clickedRow < 1 || s.clickedRow > 6) break;
      s.ledgerRecord.setCalendarBudget(s.clickedRow, v);
      f1Grid1.setTextMatrix(s.clickedRow, 3, platform::amountFieldText(v));
      s.modifiedFlag = 1;
      break;
    default:
      known = false;
      break;
  }
  app_.screens().unload(store::window::keypad);
  return known;
}

}  // namespace ledger
