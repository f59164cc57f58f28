// Paging through the history ("次 項", "前 項"), the new page, the end button, the two clears of
// the date and time groups and the background clicks. Every button that leaves the page asks the
// unsaved-change question first when the page holds unregistered edits.
#include "history/history_entry_screen.h"
#include "history/history_registration_texts.h"
#include "history/history_texts.h"
#include "platform/files.h"
#include "store/file_errors.h"
#include "store/messages.h"
#include "store/record_files.h"

namespace history {

void HistoryEntryScreen::Command1_Click() {
  store::ProgramState& s = state();
  // A page that cannot be left (the next record unreadable) keeps its edits and their mark.
  const int mark = s.modifiedFlag;
  if (!confirmUnsavedChanges()) return;
  const long long page = s.currentHistoryNo;
  if (!recountHistoryFile()) {
    s.modifiedFlag = mark;
    return;
  }
  long long n = page + 1;
  bool newPage = false;
  if (s.historyCount == 0) {
    n = 1;
    newPage = true;
  } else if (n == s.historyCount + 1) {
    newPage = true;
  } else if (n >= s.historyCount + 2 || n < 1) {
    n = 1;  // from the new page round to the first record
  }
  if (!moveToPage(n, newPage)) s.modifiedFlag = mark;
}

void HistoryEntryScreen::Command2_Click() {
  store::ProgramState& s = state();
  const int mark = s.modifiedFlag;
  if (!confirmUnsavedChanges()) return;
  const long long page = s.currentHistoryNo;
  if (!recountHistoryFile()) {
    s.modifiedFlag = mark;
    return;
  }
  long long n = page - 1;
  if (s.historyCount == 0) {
    moveToPage(1, true);
  } else if (n <= 0) {
    // From the first record round to the new page; the last record shows on the way.
    n = s.historyCount + 1;
    if (n < 2 || moveToPage(n - 1, false)) moveToPage(n, true);
    else s.modifiedFlag = mark;
  } else if (n <= s.historyCount) {
    if (!moveToPage(n, false)) s.modifiedFlag = mark;
  } else {
    // A page numbered beyond the new page (the count fell meanwhile): nothing is read, the page
    // keeps its entry and labels.
    s.currentHistoryNo = n;
  }
}

bool HistoryEntryScreen::moveToPage(long long n, bool newPage) {
  store::ProgramState& s = state();
  const store::Context cx = context();
  // The record is read before anything of the page changes: when the read fails, the page keeps
  // its number, entry, labels and edit mark, so the next registration cannot store this page's
  // content under another record's number.
  store::HistoryRecord record;
  if (!newPage) {
    try {
      store::readRecord(s.files.at(store::slot::history), n, record);
    } catch (const platform::FileError& e) {
      s.fileErrorContext = s.filePath;
      store::handleFileError(cx, e);
      return false;
    }
  }
  s.modifiedFlag = 0;
  resetHistoryScreen();
  Label58.caption.clear();
  clearMachineNoPartsForm5();
  clearSameWorkMachineGrid();
  s.currentHistoryNo = n;
  if (newPage) {
    Label6.caption = std::string(text::newPage);
    clearHistoryEntry();
  } else {
    s.historyRecord = record;
    recordAsShown_ = record.bytes();
    store::unpackHistoryRecord(s);
    Label6.caption = std::string(text::storedPage);
    showHistoryEntry();
  }
  s.recordCopiedFlag = 0;
  Command78.visible = false;
  SF5grid1.setRow(1);
  SF5grid1.setCol(1);
  return true;
}

void HistoryEntryScreen::Command21_Click() {
  store::ProgramState& s = state();
  if (!confirmUnsavedChanges()) return;
  Label6.caption = std::string(text::newPage);
  Picture42.visible = false;
  Picture38.visible = false;
  resetHistoryScreen();
  Command50.backColor = colour::button;
  s.recordCopiedFlag = 0;
  Command78.visible = false;
  // Numbered from the count known here; registration counts again and takes the number written.
  s.currentHistoryNo = s.historyCount + 1;
  clearHistoryEntry();
  Label21.caption = std::string(text::eventOccurrence);
}

void HistoryEntryScreen::Command4_Click() {
  if (!confirmUnsavedChanges()) return;
  app_.screens().show(store::window::mainMenu);
  app_.screens().unload(store::window::keypad);
  app_.screens().unload(store::window::searchAndMail);
  app_.screens().unload(name());
}

void HistoryEntryScreen::Command23_Click() {
  resetHistoryScreen();
  if (store::ask(context(), text::clearWorkTimesQuestion, screen::Buttons::YesNo, store::title::confirm) !=
      screen::vbYes)
    return;
  clearWorkTimeFields();
  showHistoryEntry();
}

void HistoryEntryScreen::Command24_Click() {
  resetHistoryScreen();
  if (store::ask(context(), text::clearOccurrenceQuestion, screen::Buttons::YesNo, store::title::confirm) !=
      screen::vbYes)
    return;
  clearOccurrenceAndAnalysisFields();
  showHistoryEntry();
}

void HistoryEntryScreen::Picture130_Click() {
  resetHistoryScreen();
}
void HistoryEntryScreen::Picture18_Click() {
  resetHistoryScreen();
}
void HistoryEntryScreen::Picture3_Click() {
  resetHistoryScreen();
}

}  // namespace history
