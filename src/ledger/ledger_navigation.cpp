// Moving between pages: the ring of "次 項" and "前 項" over the records and the new page, the
// page clear with its defaults, the screen reset that every move and most clicks run first, the
// question about unsaved edits and the way back to the main menu.
#include <string>

#include "ledger/ledger_screen.h"
#include "ledger/ledger_texts.h"
#include "store/file_errors.h"
#include "store/ledger_calendar.h"
#include "store/messages.h"
#include "store/record_files.h"
#include "store/settings_entries.h"
#include "store/shared_messages.h"

namespace ledger {

void LedgerScreen::clearLedgerPageWithDefaults() {
  store::clearLedgerPageDefaults(state());
  f1Grid1.redraw = false;
  for (int r = 1; r <= 6; ++r)
    for (int c = 1; c <= 4; ++c) f1Grid1.setTextMatrix(r, c, "");
  f1Grid1.redraw = true;
  Label9.backColor = colour::marker;
}

void LedgerScreen::resetLedgerScreen() {
  for (screen::Grid* g : {&f1Grid1, &f1grid2, &f1Grid3, &f1grid4, &f1grid5, &MSFlexGrid1}) g->focusRect = 2;
  f1Grid3.visible = true;
  for (screen::PictureBox* p :
       {&Picture28, &Picture8, &Picture10, &Picture25, &Picture27, &Picture1, &Picture19})
    p->visible = false;
  for (screen::CommandButton* b : {&Command69, &Command47, &Command41, &Command3}) b->visible = false;
  for (screen::TextBox* t : {&Text1, &Text2, &Text3, &Text4, &Text5}) t->visible = false;
  Label9.backColor = colour::marker;
  Label48.backColor = colour::marker;
  state().jobTypeWord.clear();
  app_.screens().unload(store::window::keypad);
  store::checkAdminStop(context());
}

bool LedgerScreen::confirmUnsavedChanges() {
  // The history screen's question, so that a page is never left with its edits without a word.
  store::ProgramState& s = state();
  if (s.modifiedFlag == 1 && s.clientSettings.number(store::client::viewOnlyClient) == 0 &&
      store::ask(context(), store::msg::unsavedChangesQuestion(), screen::Buttons::YesNo,
                 store::title::confirm) == screen::vbYes) {
    Command5.backColor = colour::title;
    return false;
  }
  s.modifiedFlag = 0;
  Command5.backColor = colour::button;
  return true;
}

bool LedgerScreen::beginPageMove() {
  if (!confirmUnsavedChanges()) return false;
  resetLedgerScreen();
  Label44.caption.clear();
  clearLedgerPageWithDefaults();
  return true;
}

void LedgerScreen::endPageMove() {
  showLedgerRecord();
  state().files.closeAll();
}

void LedgerScreen::Command1_Click() {
  store::ProgramState& s = state();
  if (!beginPageMove()) return;
  ++s.currentLedgerNo;
  store::openLedgerFile(context());
  if (s.ledgerCount == 0) {
    s.currentLedgerNo = 1;
    Label6.caption = std::string(text::newPage);
  } else if (s.currentLedgerNo == s.ledgerCount + 1) {
    Label6.caption = std::string(text::newPage);
  } else {
    // Past the new page (or before the first record): round to record 1.
    if (s.currentLedgerNo > s.ledgerCount + 1 || s.currentLedgerNo < 1) s.currentLedgerNo = 1;
    if (!readPage(s.currentLedgerNo)) Label6.caption = std::string(text::storedPage);
  }
  endPageMove();
}

void LedgerScreen::Command2_Click() {
  store::ProgramState& s = state();
  if (!beginPageMove()) return;
  --s.currentLedgerNo;
  store::openLedgerFile(context());
  if (s.ledgerCount == 0) {
    s.currentLedgerNo = 1;
    Label6.caption = std::string(text::newPage);
  } else if (s.currentLedgerNo <= 0 || s.currentLedgerNo > s.ledgerCount) {
    // Before record 1 the ring goes round to the new page; a number past the records (the file
    // shrank under this screen) lands there too.
    store::openLedgerFile(context());
    s.currentLedgerNo = s.ledgerCount + 1;
    Label6.caption = std::string(text::newPage);
  } else if (!readPage(s.currentLedgerNo)) {
    Label6.caption = std::string(text::storedPage);
  }
  endPageMove();
}

void LedgerScreen::Command4_Click() {
  if (!confirmUnsavedChanges()) return;
  state().ledgerListReturnPos = 0;  // the ledger list starts again at its first page
  app_.screens().show(store::window::mainMenu);
  app_.screens().unload(store::window::keypad);
  app_.screens().unload(name());
}

}  // namespace ledger
