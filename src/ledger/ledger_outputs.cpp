// Commands that act beyond the page: the calendar output's scope (every machine, or one
// first-level location) before the output-information window, and the rebuilds of the ledger
// index and of its calendar-flag column on request. The rebuilds read every record in buffers of
// their own, so the page shown (with its unsaved edits) stays as it was, and both work the flag
// out from the records' work items.
#include <string>

#include "ledger/ledger_editor_texts.h"
#include "ledger/ledger_entry_rules.h"
#include "ledger/ledger_screen.h"
#include "ledger/ledger_texts.h"
#include "platform/files.h"
#include "store/file_errors.h"
#include "store/ledger_index.h"
#include "store/messages.h"

namespace ledger {

void LedgerScreen::Command22_Click() {
  store::ProgramState& s = state();
  resetLedgerScreen();
  Picture32.visible = false;
  Picture7.visible = true;
  s.currentListNo = 2;
  s.lookupStatus = 2;
  Picture1.visible = true;
  fillPickList();
  Command53.visible = false;
  s.callerMode = editCode::calendarOutput;
  Command3.visible = true;
  Picture1.move(12000, 2100);
}

void LedgerScreen::Command3_Click() {
  store::ProgramState& s = state();
  s.lookupStatus = 1;
  Command3.visible = false;
  Picture1.visible = false;
  s.keyWord = std::string(text::wholeScope);
  Picture27.move(7920, 1320);
  Picture27.visible = true;
  Label25.caption = std::string(text::wholeScope);
}

void LedgerScreen::Option7_Click() {
  Option7.setValue(true);
}

void LedgerScreen::Option8_Click() {
  Option8.setValue(true);
}

void LedgerScreen::Command19_Click() {
  Picture27.visible = false;
}

void LedgerScreen::runIndexWalk(const std::function<void()>& walk) {
  store::ProgramState& s = state();
  const long long page = s.currentLedgerNo;
  try {
    walk();
  } catch (const platform::FileError& e) {
    s.fileErrorContext = s.filePath;
    store::handleFileError(context(), e);
  }
  s.currentLedgerNo = page;
}

void LedgerScreen::Label1_Click() {
  const store::Context cx = context();
  if (store::ask(cx, text::indexRebuildQuestion(), screen::Buttons::YesNo, store::title::confirm) !=
      screen::vbYes)
    return;
  const platform::DateTime started = app_.clock().now();
  runIndexWalk([&] { store::rebuildLedgerIndexFile(cx); });
  showElapsedSince(started);
}

void LedgerScreen::Label10_Click() {
  const store::Context cx = context();
  if (store::ask(cx, text::flagRebuildQuestion(), screen::Buttons::YesNo, store::title::confirm) !=
      screen::vbYes)
    return;
  runIndexWalk([&] { store::rebuildLedgerIndexFlagsFile(cx); });
}

}  // namespace ledger
