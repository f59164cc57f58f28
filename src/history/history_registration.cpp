// Registration of the page: the register button with its required fields, the save sequence that
// appends a new page or rewrites a stored record in place, the force-save behind the
// registration square, the backup that follows a registration, and the unsaved-change question.
// Markers, the edit mark and the completion state change only once the record is written.
#include <optional>
#include <string>

#include "history/history_entry_screen.h"
#include "history/history_registration_texts.h"
#include "history/history_texts.h"
#include "platform/file_lock.h"
#include "platform/files.h"
#include "store/file_errors.h"
#include "store/history_backup.h"
#include "store/history_whereabouts.h"
#include "store/messages.h"
#include "store/paths.h"
#include "store/record_files.h"
#include "store/settings_entries.h"
#include "store/shared_messages.h"
#include "store/text_routines.h"

namespace history {

namespace cl = store::client;
namespace hf = store::historyField;

namespace {

struct RequiredField {
  int field;
  std::string_view message;
  screen::Grid HistoryEntryScreen::*grid;
  int col, row;
};

constexpr RequiredField kRequired[] = {
    {hf::subject, text::subjectMissing, &HistoryEntryScreen::sf5grid6, 0, 0},
    {hf::machineNo, text::machineNoMissing, &HistoryEntryScreen::SF5grid1, 1, 1},
    {hf::workItem, text::workItemNotRegistered, &HistoryEntryScreen::SF5Grid3, 1, 1},
    {hf::occurrenceDate, text::occurrenceDateMissing, &HistoryEntryScreen::sf5grid4, 1, 0},
    {hf::personInCharge, text::personMissing, &HistoryEntryScreen::SF5Grid3, 1, 10},
};

}  // namespace

void HistoryEntryScreen::Command5_Click() {
  store::ProgramState& s = state();
  resetHistoryScreen();
  if (s.ioErrorState == 2) return;  // the shared settings could not be read again: told, nothing done
  if (refuseViewOnlyClient()) return;
  if (const int code = missingRequiredField()) {
    checkRequiredFields(code);
    return;
  }
  // A stored record registered again is complete; an unfinished or requested state is settled
  // only in what is written, and comes back when the write fails.
  const bool correction = Label6.caption != text::newPage;
  std::string& completion = s.historyEntry[hf::completionState];
  const std::string previousCompletion = completion;
  const std::string settled = store::cutAtNulAndTrim(completion);
  if (correction && (settled == "1" || settled == "2")) completion = "0";
  if (!DISKIN()) {
    completion = previousCompletion;
    return;
  }
  if (correction) {
    Label23.backColor = colour::markerSet;
    Command34.backColor = colour::button;
  }
  Command5.backColor = colour::button;
  Command78.visible = false;
  showNotice(store::notice::registered);
}

bool HistoryEntryScreen::DISKIN() {
  store::ProgramState& s = state();
  bool stored = false;
  // A new page refused by a full file is told why, even when the screen has said so already.
  if (Label6.caption == text::newPage) state().historyCapacityTold = false;
  if (recountHistoryFile()) stored = Label6.caption == text::newPage ? storeNewPage() : storeCorrection();
  if (stored) {
    // Only a stored record offers its machine to the ledger; the answer does not undo the record.
    s.workArray[2] = store::cutAtNulAndTrim(s.historyEntry[hf::machineNo]);
    setubidaicyoukakuninn();
    const bool ledgerRecordMade = s.specLabelBase == 1;
    s.modifiedFlag = 0;
    runRegistrationBackupHook();
    Label6.caption = std::string(text::storedPage);
    Label19.backColor = colour::markerSet;
    showHistoryEntry();
    if (ledgerRecordMade) Label23.backColor = colour::markerSet;
  }
  s.files.closeAll();
  return stored;
}

bool HistoryEntryScreen::storeCorrection() {
  store::ProgramState& s = state();
  const long long n = s.currentHistoryNo;
  // A record beyond the count now (another PC's delete shortened the file) is a change made
  // meanwhile: the correction refuses it and the user is told where the job went.
  if (n < 1) {
    tellRegistrationFailed();
    return false;
  }
  const std::string previousNo = s.historyEntry[hf::reportNo];
  std::string unrenamed;
  store::Correction result = store::Correction::ChangedMeanwhile;
  bool failed = false;
  std::optional<store::StepRefusal> refused;  // one of the table's kinds, told as that
  std::optional<store::StepRefusal> lostAfterWrite;  // written, told in place of the success
  try {
    // Held while a new number is chosen and written, so no other PC chooses it meanwhile, and
    // while a refused number is given back; let go before anything is told.
    const auto lock = store::lockSharedFilesForStep(s);
    const std::optional<Renamed> renamed = renumberReportsOnDateChange(unrenamed);
    store::packHistoryRecord(s);
    try {
      lostAfterWrite =
          store::writtenThoughHoldLost(s, [&] { result = store::correctHistoryRecord(s, n, recordAsShown_); });
      if (lostAfterWrite) result = store::Correction::Written;
    } catch (const platform::FileError& e) {
      refused = store::refusalOf(s, e);
      failed = true;
    }
    if (failed || result != store::Correction::Written) {
      if (renamed) {
        try {
          platform::renameFile(renamed->to, renamed->from);
        } catch (const platform::FileError&) {
          // The workbook keeps its new name; the number on the page still names it.
        }
        if (platform::fileExists(renamed->from)) s.historyEntry[hf::reportNo] = previousNo;
      } else {
        s.historyEntry[hf::reportNo] = previousNo;
      }
    }
  } catch (const platform::UpdateLockBusy& e) {
    refused = store::refusalOf(s, e);
  } catch (const store::DataFolderReadOnly& e) {
    refused = store::refusalOf(s, e);
  }
  tellReportRenameFailed(unrenamed);
  if (refused || failed) {
    tellRegistrationFailed(refused);
    return false;
  }
  if (result != store::Correction::Written) {
    tellChangedMeanwhile(n);
    return false;
  }
  tookWrittenPage(n, lostAfterWrite);
  return true;
}

void HistoryEntryScreen::tookWrittenPage(long long n, const std::optional<store::StepRefusal>& lostAfterWrite) {
  store::ProgramState& s = state();
  // What this PC wrote is what the next press compares, also after a write another PC's take-over
  // of the hold followed: the page is in the file as shown, and only the box says where to look.
  s.currentHistoryNo = n;
  recordAsShown_ = s.historyRecord.bytes();
  if (lostAfterWrite) store::tellRefusal(context(), text::registrationStep, *lostAfterWrite);
}

bool HistoryEntryScreen::storeNewPage() {
  store::ProgramState& s = state();
  // Full: openHistoryFile has shown the capacity notice; nothing is written, the page stays new.
  if (s.historyCount >= s.recordCapacity - 1) return false;
  const std::string previousNo = s.historyEntry[hf::reportNo];
  CopyPlan plan;
  if (s.recordCopiedFlag == 1)
    plan = askCopyReports();
  else
    s.historyEntry[hf::reportNo].clear();  // a new record starts without a report number
  long long written = 0;
  std::string unrenamed;
  bool failed = false;
  std::optional<store::StepRefusal> refused;  // one of the table's kinds, told as that
  std::optional<store::StepRefusal> lostAfterWrite;  // written, told in place of the success
  try {
    const auto lock = store::lockSharedFilesForStep(s);
    if (plan.wanted) chooseCopyNumber(plan);
    renumberReportsOnDateChange(unrenamed);
    store::packHistoryRecord(s);
    try {
      // Appended under the file's lock at the count of this moment: the page takes the number
      // actually written, never a recount that may name another PC's record.
      written = store::appendedThoughHoldLost(s, [&] { return store::appendHistoryRecord(s); }, lostAfterWrite);
    } catch (const platform::FileError& e) {
      refused = store::refusalOf(s, e);
      failed = true;
    }
  } catch (const platform::UpdateLockBusy& e) {
    refused = store::refusalOf(s, e);
  } catch (const store::DataFolderReadOnly& e) {
    refused = store::refusalOf(s, e);
  }
  tellReportRenameFailed(unrenamed);
  if (refused || failed) {
    s.historyEntry[hf::reportNo] = previousNo;
    tellRegistrationFailed(refused);
    return false;
  }
  // A page written under a hold lost meanwhile is that stored page too, maybe over another PC's:
  // the next press corrects it instead of appending it a second time, and the report number it
  // names gets its workbook.
  tookWrittenPage(written, lostAfterWrite);
  if (plan.wanted) copyReportWorkbookFile(plan);
  s.recordCopiedFlag = 0;
  return true;
}

void HistoryEntryScreen::Label19_Click() {
  store::ProgramState& s = state();
  if (Label6.caption != text::storedPage) return;
  if (refuseViewOnlyClient()) return;
  if (store::ask(context(), text::forceSaveQuestion, screen::Buttons::YesNo, store::title::confirm) !=
      screen::vbYes)
    return;
  if (!recountHistoryFile()) return;
  const long long n = s.currentHistoryNo;
  bool written = false;
  bool changed = false;
  std::optional<store::StepRefusal> refused;
  std::optional<store::StepRefusal> lostAfterWrite;
  if (n >= 1) {
    store::packHistoryRecord(s);
    try {
      lostAfterWrite = store::writtenThoughHoldLost(s, [&] {
        changed = store::correctHistoryRecord(s, n, recordAsShown_) != store::Correction::Written;
      });
      written = !changed;
    } catch (const platform::FileError& e) {
      refused = store::refusalOf(s, e);
    }
  }
  if (changed) {
    tellChangedMeanwhile(n);
    return;
  }
  if (!written) {
    tellRegistrationFailed(refused);
    return;
  }
  tookWrittenPage(n, lostAfterWrite);
  Label19.backColor = colour::markerSet;
}

void HistoryEntryScreen::chousaDTIN() {
  recountHistoryFile();
  store::packHistoryRecord(state());
}

bool HistoryEntryScreen::confirmUnsavedChanges() {
  store::ProgramState& s = state();
  recountHistoryFile();
  if (s.modifiedFlag == 1 && s.clientSettings.number(cl::viewOnlyClient) == 0) {
    if (store::ask(context(), store::msg::unsavedChangesQuestion(), screen::Buttons::YesNo,
                   store::title::confirm) == screen::vbYes) {
      Command5.backColor = colour::title;  // the user registers first
      return false;
    }
  }
  s.modifiedFlag = 0;
  Command5.backColor = colour::button;
  return true;
}

int HistoryEntryScreen::missingRequiredField() const {
  const store::HistoryEntry& e = app_.state().historyEntry;
  for (std::size_t i = 0; i < std::size(kRequired); ++i)
    if (store::cutAtNulAndTrim(e[kRequired[i].field]).empty()) return static_cast<int>(i) + 1;
  return 0;
}

void HistoryEntryScreen::checkRequiredFields(int code) {
  if (code < 1 || code > static_cast<int>(std::size(kRequired))) return;
  const RequiredField& r = kRequired[code - 1];
  store::ask(context(), r.message, screen::Buttons::OK, store::title::confirm);
  screen::Grid& g = this->*r.grid;
  g.setCol(r.col);
  g.setRow(r.row);
  g.setFocus();
}

void HistoryEntryScreen::runRegistrationBackupHook() {
  const store::ProgramState& s = state();
  if (!s.clientSettings.isOn(cl::dataBackupEnabled)) return;
  try {
    store::backupHistoryFile(s);
    Label71.backColor = colour::required;  // only a completed copy turns it dark pink
  } catch (const platform::FileError& e) {
    store::ask(context(),
               store::backupFailureText(s, text::backupStep, e, text::backupFailed(store::historyBackupFolder(s))),
               screen::Buttons::OK, store::title::historyCheck);
  }
}

bool HistoryEntryScreen::refuseViewOnlyClient() {
  if (state().clientSettings.number(cl::viewOnlyClient) == 0) return false;
  store::ask(context(), store::msg::viewOnlyRefusal, screen::Buttons::OK, store::title::confirm);
  return true;
}

bool HistoryEntryScreen::recountHistoryFile() {
  store::ProgramState& s = state();
  const long long page = s.currentHistoryNo;
  store::openHistoryFile(context());
  s.currentHistoryNo = page;
  return s.files.isOpen(store::slot::history);
}

void HistoryEntryScreen::tellReportRenameFailed(const std::string& workbook) {
  if (workbook.empty()) return;
  store::ask(context(), text::reportRenameFailed(workbook), screen::Buttons::OK, store::title::historyCheck);
}

void HistoryEntryScreen::tellChangedMeanwhile(long long n) {
  store::ProgramState& s = state();
  // Found by the job, not the number: after another PC's sort page n holds another job, and
  // reopening it would put this edit over that one.
  long long now = n;
  try {
    if (s.files.isOpen(store::slot::history))
      now = store::historyPageOfJobNow(s.files.at(store::slot::history), store::historyJobKey(recordAsShown_),
                                       n);
  } catch (const platform::FileError&) {
    // Not told where: the box says the page was changed.
  }
  std::string path;
  store::historyFilePath(s, path);
  const std::string message = now == n   ? store::msg::recordChangedMeanwhile(path)
                              : now == 0 ? text::jobGoneMeanwhile()
                                         : text::jobMovedMeanwhile(now);
  store::ask(context(), message, screen::Buttons::OK, store::title::historyCheck);
}

void HistoryEntryScreen::tellRegistrationFailed(const std::optional<store::StepRefusal>& refused) {
  store::ProgramState& s = state();
  if (refused) {
    store::tellRegistrationRefused(context(), text::registrationStep, *refused, store::title::historyCheck);
    return;
  }
  std::string path;
  store::historyFilePath(s, path);
  store::ask(context(), text::registrationFailed(path), screen::Buttons::OK, store::title::historyCheck);
}

}  // namespace history
