// Small steps that serve the item entry: adding the typed word to the open pick list, leaving
// for the ledger list, opening the machine-number search panel, and the year-month panel.
#include <string>

#include "ledger/ledger_entry_rules.h"
#include "ledger/ledger_entry_texts.h"
#include "ledger/ledger_screen.h"
#include "ledger/ledger_texts.h"
#include "platform/files.h"
#include "store/file_errors.h"
#include "store/item_lists.h"
#include "store/messages.h"
#include "store/record_files.h"
#include "store/text_routines.h"

namespace ledger {

void LedgerScreen::Command53_Click() {
  store::ProgramState& s = state();
  s.keyWord = store::trimBlanks(Text2.text());
  try {
    store::addWordToItemList(context());
  } catch (const platform::FileError& e) {
    s.fileErrorContext = s.filePath;
    store::handleFileError(context(), e);
  }
  fillPickList();
  // The refilled list hides its box: it comes back with the focus, for the next word.
  Text2.visible = true;
  form1f1grid2hyouji();
}

void LedgerScreen::Command9_Click() {
  store::ProgramState& s = state();
  s.reopenFlag = 0;
  store::openLedgerFile(context());
  if (s.ledgerCount == 0) {
    store::ask(context(), text::noLedgerData, screen::Buttons::OK, store::title::confirm);
    return;
  }
  // The page's edits would go with the window: the user is asked first, as for paging.
  if (!confirmUnsavedChanges()) return;
  if (Label6.caption == text::newPage) s.reopenFlag = 1;
  resetLedgerScreen();
  s.requestedRecordNo = s.currentLedgerNo;
  s.callerMode = editCode::toLedgerList;
  s.files.closeAll();
  app_.screens().show(store::window::lists);
  app_.screens().unload(name());
}

void LedgerScreen::Command10_Click() {
  state().callerMode = editCode::searchBox;
  resetLedgerScreen();
  Picture32.visible = false;
  Picture7.visible = true;
  Picture19.visible = true;
  Text3.visible = true;
  // The last number searched stays in the box, selected: a new number typed replaces it.
  Text3.selectAll();
}

void LedgerScreen::Command13_Click() {
  store::ProgramState& s = state();
  if (s.callerMode == editCode::itemRow) {
    s.clickedRow = f1grid2.row();
    if (itemRow(s.clickedRow).input == ItemInput::YearMonth &&
        storePageField(s.clickedRow, yearMonthValue(Combo1.text(), Combo2.text()))) {
      f1grid2.setTextMatrix(s.clickedRow, 1, s.ledgerRecord.field(s.clickedRow));
      f1grid2.focusRect = 0;
    }
  }
  Picture10.visible = false;
}

void LedgerScreen::Command48_Click() {
  store::ProgramState& s = state();
  if (s.callerMode == editCode::itemRow) {
    s.clickedRow = f1grid2.row();
    if (itemRow(s.clickedRow).input == ItemInput::YearMonth && storePageField(s.clickedRow, "")) {
      f1grid2.setTextMatrix(s.clickedRow, 1, "");
      f1grid2.focusRect = 0;
    }
  }
  Picture10.visible = false;
}

void LedgerScreen::Command12_Click() {
  Picture10.visible = false;
}

}  // namespace ledger
