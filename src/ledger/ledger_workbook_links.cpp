// The output buttons of the page: each stores its output code and opens the output-information
// window, which explains the workbook. The specification button and the inspection-sheet labels
// take their colour from whether the workbook exists, looked up at the click.
#include <string>

#include "ledger/ledger_entry_rules.h"
#include "ledger/ledger_entry_texts.h"
#include "ledger/ledger_screen.h"
#include "ledger/ledger_texts.h"
#include "store/messages.h"

namespace ledger {

void LedgerScreen::Command18_Click() {
  store::ProgramState& s = state();
  s.callerMode = editCode::specificationOutput;
  s.specSourceScreen = 80;
  findSpecWorkbook();
  store::ask(context(), text::specWorkbookNotice(), screen::Buttons::OK, store::title::confirm);
  app_.screens().show(store::window::outputInfo);
}

void LedgerScreen::Command6_Click() {
  Picture32.visible = false;
  Picture7.visible = true;
  state().callerMode = editCode::ledgerListOutput;
  app_.screens().show(store::window::outputInfo);
}

void LedgerScreen::Command39_Click() {
  state().callerMode = editCode::calendarOutputWorkbook;
  app_.screens().show(store::window::outputInfo);
  Picture27.visible = false;
}

void LedgerScreen::openInspectionSheet() {
  store::ProgramState& s = state();
  if (s.inspectionSheetNo >= 1 && s.inspectionSheetNo <= 5) markInspectionSheetLabel(s.inspectionSheetNo);
  store::ask(context(), text::inspectionSheetNotice(), screen::Buttons::OK, store::title::confirm);
  s.callerMode = editCode::inspectionSheetOutput;
  app_.screens().show(store::window::outputInfo);
}

void LedgerScreen::inspectionLabelClick(int row) {
  state().inspectionSheetNo = row;
  state().callerMode = editCode::inspectionLabel;
  openInspectionSheet();
}

void LedgerScreen::Label30_Click() {
  inspectionLabelClick(1);
}
void LedgerScreen::Label31_Click() {
  inspectionLabelClick(2);
}
void LedgerScreen::Label32_Click() {
  inspectionLabelClick(3);
}
void LedgerScreen::Label33_Click() {
  inspectionLabelClick(4);
}
void LedgerScreen::Label34_Click() {
  inspectionLabelClick(5);
}

}  // namespace ledger
