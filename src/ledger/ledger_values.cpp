// The value area: the three rates per hour that price a stop and the work on the machine,
// entered on the keypad once the page names its machine, factory and process; the operating
// status grid, which only the survey fills; and the area's help.
#include <string>

#include "ledger/ledger_entry_rules.h"
#include "ledger/ledger_entry_texts.h"
#include "ledger/ledger_screen.h"
#include "ledger/ledger_texts.h"
#include "platform/numbers.h"
#include "store/messages.h"
#include "store/setting_numbers.h"
#include "store/shared_messages.h"

namespace ledger {

namespace lf = store::ledgerField;

void LedgerScreen::showLossValueCell() {
  const store::ProgramState& s = state();
  f1grid4.setCol(1);
  f1grid4.setText(s.ledgerRecord.field(lf::opportunityLossPerHour + s.clickedRow));
}

std::string LedgerScreen::lossValueText(int row) const {
  const store::ProgramState& s = app_.state();
  const std::string& value = s.ledgerRecord.field(lf::opportunityLossPerHour + row);
  // A labour rate never given shows the shared rate, as a new page would get it.
  if (row == 2 && s.ledgerRecord.field(lf::labourRatePerHour).empty())
    return store::standardLabourRate(s.sharedSettings);
  return platform::amountFieldText(value);
}

void LedgerScreen::f1grid4_Click() {
  store::ProgramState& s = state();
  const int row = f1grid4.row();
  Picture32.visible = false;
  Picture7.visible = true;
  const store::LedgerRecord& r = s.ledgerRecord;
  if (r.field(lf::machineNo).empty() || r.field(lf::factoryName).empty() ||
      r.field(lf::processName).empty()) {
    store::ask(context(), text::ratesNeedMachine, screen::Buttons::OK, store::title::confirm);
    return;
  }
  resetLedgerScreen();
  karendershoot();
  f1grid4.focusRect = 0;
  f1grid4.setCol(1);
  s.clickedCol = 1;
  s.clickedRow = row;
  s.callerMode = editCode::rate;
  if (row < 0 || row > 2) return;
  showLossValueCell();
  const std::string value = f1grid4.text();
  openKeypad(&value);
}

void LedgerScreen::f1grid5_Click() {
  store::msgAutoCalculatedField(context());
}

void LedgerScreen::Label38_Click() {
  for (int r = 0; r <= 4; ++r) {
    f1grid5.setRow(r);
    f1grid5.setCol(0);
    f1grid5.setCellBackColor(colour::title);
    f1grid5.setCol(1);
    f1grid5.setCellBackColor(colour::result);
  }
}

void LedgerScreen::Command23_Click() {
  store::ask(context(), text::valuesHelp1(), screen::Buttons::OK, store::title::confirm);
  store::ask(context(), text::valuesHelp2(), screen::Buttons::OK, store::title::confirm);
}

}  // namespace ledger
