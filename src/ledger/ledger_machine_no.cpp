// The machine number of the page: typed over its cell or entered on the keypad, with the length
// and format checks when the shared switch asks for them; composed from the item codes of the
// chosen words, with hyphens on request; and the search panel that shows the page holding a
// number.
#include <array>
#include <string>

#include "ledger/ledger_entry_rules.h"
#include "ledger/ledger_entry_texts.h"
#include "ledger/ledger_screen.h"
#include "ledger/ledger_texts.h"
#include "store/field_checks.h"
#include "store/ledger_index.h"
#include "store/messages.h"
#include "store/record_files.h"
#include "store/settings_entries.h"
#include "store/shared_messages.h"
#include "store/text_routines.h"

namespace ledger {

namespace sh = store::shared;
namespace lf = store::ledgerField;

namespace {

constexpr int kEnter = 13;
constexpr int kMachineNoLength = 8;

}  // namespace

bool LedgerScreen::acceptMachineNo(const std::string& number, std::string_view lengthMessage) {
  store::ProgramState& s = state();
  s.keyWord = number;
  if (s.sharedSettings.isOn(sh::machineNumberCheck)) {
    if (screen::charCount(number) != kMachineNoLength) {
      store::ask(context(), s.sharedSettings[sh::machineNumberCaption] + std::string(lengthMessage),
                 screen::Buttons::OK, store::title::notice);
      return false;
    }
    store::checkMachineNoFormat(context());
    if (s.lookupStatus != 0) return false;
  }
  if (!storePageField(lf::machineNo, number)) return false;
  f1Grid3.setRow(0);
  f1Grid3.setCol(0);
  f1Grid3.setText(s.ledgerRecord.field(lf::machineNo));
  Text4.setText(s.ledgerRecord.field(lf::machineNo));
  f1Grid3.focusRect = 0;
  Text4.visible = false;
  return true;
}

void LedgerScreen::f1Grid3_Click() {
  store::ProgramState& s = state();
  resetLedgerScreen();
  Picture32.visible = false;
  Picture7.visible = true;
  karendershoot();
  f1Grid3.focusRect = 0;
  const std::string number = s.ledgerRecord.field(lf::machineNo);
  Text4.setText(number);
  Text4.visible = true;
  Text4.backColor = colour::recommended;
  Text4.imeMode = 8;
  Text4.setSelStart(screen::charCount(number));
  Text4.setFocus();
  s.callerMode = editCode::machineNo;
  openKeypad(&number);
}

void LedgerScreen::Text4_KeyPress(int& keyAscii) {
  if (keyAscii != kEnter) return;
  const std::string number = store::trimBlanks(Text4.text());
  if (!acceptMachineNo(number, text::typedLengthWrong)) return;
  f1grid2.setRow(1);
  f1grid2.setCol(1);
}

void LedgerScreen::Command32_Click() {
  store::ProgramState& s = state();
  if (s.machineNoComposedFlag != 0) return;
  std::array<screen::Label*, 5> labels = {&Label15, &Label16, &Label17, &Label18, &Label19};
  std::array<std::string, 5> codes;
  for (std::size_t i = 0; i < labels.size(); ++i) codes[i] = store::trimBlanks(labels[i]->caption);
  const std::array<bool, 5> hyphen = hyphenatedCodes(codes);
  for (std::size_t i = 0; i < labels.size(); ++i)
    if (hyphen[i]) labels[i]->caption += "-";
  s.machineNoComposedFlag = 1;
}

void LedgerScreen::Command7_Click() {
  store::ProgramState& s = state();
  resetLedgerScreen();
  std::string composed;
  for (const screen::Label* l : {&Label15, &Label16, &Label17, &Label18, &Label19})
    composed += store::trimBlanks(l->caption);
  if (composed.empty()) {
    store::msgMachineNoMissing(context());
    return;
  }
  if (store::ask(context(), composed + std::string(text::reflectQuestion), screen::Buttons::YesNo,
                 store::title::confirm) == screen::vbYes &&
      storePageField(lf::machineNo, store::trimBlanks(composed))) {
    f1Grid3.setRow(0);
    f1Grid3.setCol(0);
    f1Grid3.setText(s.ledgerRecord.field(lf::machineNo));
    f1Grid3.focusRect = 0;
  }
  clearMachineNoPartsForm1();
  s.machineNoComposedFlag = 0;
}

void LedgerScreen::Command28_Click() {
  clearMachineNoPartsForm1();
  state().machineNoComposedFlag = 0;
}

void LedgerScreen::Text3_Click() {
  Text3.imeMode = 8;
}

void LedgerScreen::Text3_KeyPress(int& keyAscii) {
  // Enter searches as "検索" does; the search box is not part of the page, which stays unmarked.
  if (keyAscii != kEnter) return;
  Text3_Leave();
  Command30_Click();
  if (Text3.isShown()) Text3.setFocus();  // nothing found: the box is there to type again
}

void LedgerScreen::Text3_Leave() {
  // Leaving the box only tidies it: a click on "検索" or "閉じる" does the rest.
  Text3.setText(store::trimBlanks(Text3.text()));
}

void LedgerScreen::Command31_Click() {
  openKeypad(nullptr);
}

void LedgerScreen::Command30_Click() {
  store::ProgramState& s = state();
  const store::Context cx = context();
  s.keyWord = store::trimBlanks(Text3.text());
  const std::string searched = s.keyWord;
  store::findLedgerByMachineNo(cx);
  if (s.lookupStatus != 2) {
    s.lookupStatus = 0;
    store::ask(cx, searched + std::string(text::notFound), screen::Buttons::OK, store::title::confirm);
    return;
  }
  const long long found = s.foundLedgerNo;
  if (!confirmUnsavedChanges()) return;
  store::openLedgerFile(cx);
  if (!readPage(found)) return;
  s.callerMode = editCode::machineNo;
  Text1.visible = false;
  showLedgerRecord();
  s.modifiedFlag = 0;
  Picture19.visible = false;
  s.files.closeAll();
}

void LedgerScreen::Command29_Click() {
  Picture19.visible = false;
  Text3.setText("");
}

}  // namespace ledger
