// The item grid f1grid2: a click opens the row's way in (pick list, keypad, year-month or
// installed-count panel); the pick list serves an item row, a calendar row's work item and the
// calendar output's scope; Enter in the item editor stores a typed word. Every stored value
// marks the page edited when it changes it.
#include <string>

#include "ledger/ledger_entry_rules.h"
#include "ledger/ledger_entry_texts.h"
#include "ledger/ledger_screen.h"
#include "ledger/ledger_texts.h"
#include "platform/cp932.h"
#include "platform/numbers.h"
#include "store/keypad_handover.h"
#include "store/ledger_calendar.h"
#include "store/messages.h"
#include "store/pick_lists.h"
#include "store/settings_entries.h"
#include "store/shared_messages.h"
#include "store/text_routines.h"

namespace ledger {

namespace sh = store::shared;

namespace {

// Edit codes in callerMode while the pick list is open.
constexpr int kEnter = 13;
constexpr int kMaxInstalled = 500;

}  // namespace

bool LedgerScreen::storePageField(int k, std::string_view text) {
  store::ProgramState& s = state();
  if (!platform::fitsCp932(text)) {
    store::ask(context(), store::msg::notInCodePage(), screen::Buttons::OK, store::title::confirm);
    return false;
  }
  const std::string refusal = store::typedTextRefusal(text, store::LedgerRecord::kFieldWidth);
  if (!refusal.empty()) {
    store::ask(context(), refusal, screen::Buttons::OK, store::title::confirm);
    return false;
  }
  const std::string before(s.ledgerRecord.fieldBytes(k));
  s.ledgerRecord.setField(k, text);
  if (s.ledgerRecord.fieldBytes(k) != before) s.modifiedFlag = 1;
  return true;
}

void LedgerScreen::showLedgerItemCell() {
  const store::ProgramState& s = state();
  f1grid2.setCol(1);
  f1grid2.setText(s.ledgerRecord.field(s.clickedRow));
}

void LedgerScreen::fillPickList() {
  store::needItemLists(context(), {state().currentListNo});
  store::fillItemListBoxForm1(state(), {Picture1, Text2, List1, Label41, Label2, Command53});
  // Its box is hidden: the arrow keys and Enter go to the list itself (a caller that shows the
  // box gives the focus to the box).
  List1.setFocus();
}

void LedgerScreen::openKeypad(const std::string* preload) {
  store::openKeypad(app_, name(), preload);
}

void LedgerScreen::f1grid2_Click() {
  store::ProgramState& s = state();
  const int row = f1grid2.row();
  resetLedgerScreen();
  karendershoot();
  f1grid2.focusRect = 0;
  Text1.visible = false;
  Command53.visible = true;
  Text2.imeMode = 4;
  Picture1.move(6000, 2200);
  Picture1.height = 8000;
  Text2.top = 7480;
  f1grid2.setCol(1);
  s.clickedCol = 1;
  s.clickedRow = row;
  s.callerMode = editCode::itemRow;

  const ItemRow way = itemRow(row);
  if (way.masked && s.sharedSettings.number(sh::userSpecialRegistration) != 0) return;
  switch (way.input) {
    case ItemInput::None:
      return;
    case ItemInput::PickList:
      s.currentListNo = way.itemList;
      if (way.lookup) Command41.visible = true;
      fillPickList();
      showLedgerItemCell();
      Text2.visible = true;
      Text2.setText(f1grid2.text());
      form1f1grid2hyouji();
      return;
    case ItemInput::KeypadText: {
      s.callerMode = editCode::typedRow;
      const std::string cell = f1grid2.text();
      openKeypad(&cell);
      return;
    }
    case ItemInput::KeypadSerial: {
      const std::string serial = s.ledgerRecord.field(store::ledgerField::serialNo);
      openKeypad(&serial);
      return;
    }
    case ItemInput::YearMonth: {
      showLedgerItemCell();
      Picture10.move(5800, 5800);
      Picture10.visible = true;
      const int thisYear = app_.clock().now().year;
      s.timeFrom =
          std::to_string(platform::floorToLong(platform::val(s.sharedSettings[sh::installationYearDefault])));
      s.timeTo = std::to_string(thisYear);
      Combo1.clear();
      f1nenseltuei();
      Combo1.setText(std::to_string(thisYear));
      const std::string value = s.ledgerRecord.field(row);
      // Only a "yyyy/mm" value is taken apart; other text leaves the current year.
      if (value.size() == 7 && value[4] == '/') {
        Combo1.setText(value.substr(0, 4));
        Combo2.setText(value.substr(5, 2));
      }
      return;
    }
    case ItemInput::InstalledCount:
      showLedgerItemCell();
      if (Combo7.listCount() != kMaxInstalled) {
        Combo7.clear();
        for (int n = 1; n <= kMaxInstalled; ++n) Combo7.addItem(std::to_string(n));
      }
      Picture25.move(5800, 5800);
      Picture25.visible = true;
      Combo7.setText("1");
      if (const std::string count = s.ledgerRecord.field(row); !count.empty()) Combo7.setText(count);
      return;
  }
}

void LedgerScreen::form1f1grid2hyouji() {
  store::ProgramState& s = state();
  s.keyWord = store::trimBlanks(Text2.text());
  Text2.setSelStart(screen::charCount(s.keyWord));
  Text2.setFocus();
}

void LedgerScreen::f1nenseltuei() {
  const store::ProgramState& s = state();
  // A year setting below 0 (or far off) would list years without end.
  const long long last = platform::floorToLong(platform::val(s.timeTo));
  const long long first =
      std::max(platform::floorToLong(platform::val(s.timeFrom)), std::max(0LL, last - 10000));
  for (long long y = first; y <= last; ++y) Combo1.addItem(std::to_string(y));
}

void LedgerScreen::List1_Click() {
  store::ProgramState& s = state();
  // The entry number travels with the line: " 1000  word" is entry 1000, whatever its text.
  const int line = List1.listIndex();
  const long entry = line < 0 ? 0 : List1.itemData(line);
  s.clickedRow = f1grid2.row();
  if (entry >= 1 && entry <= store::ItemListTable<std::string>::kLastEntry && s.currentListNo >= 0 &&
      s.currentListNo <= store::ItemListTable<std::string>::kLastList) {
    switch (s.callerMode) {
      case editCode::itemRow:
        pickForItemRow(static_cast<int>(entry));
        break;
      case editCode::typedRow:
        pickForCalendarRow(static_cast<int>(entry));
        break;
      case editCode::calendarOutput:
        pickForCalendarOutput(static_cast<int>(entry));
        break;
      default:
        break;
    }
  }
  Command3.visible = false;
  Picture1.visible = false;
  Text2.visible = false;
}

void LedgerScreen::pickForItemRow(int entry) {
  store::ProgramState& s = state();
  const int row = s.clickedRow;
  if (itemRow(row).input != ItemInput::PickList) return;
  const std::string word = store::trimBlanks(s.listText(s.currentListNo, entry));
  if (!storePageField(row, word)) return;
  f1grid2.setCol(1);
  f1grid2.setText(s.ledgerRecord.field(row));
  Text2.setText(f1grid2.text());
  screen::Label* codeLabels[] = {&Label15, &Label16, &Label17, &Label18, &Label19};
  if (row >= 1 && row <= 5) codeLabels[row - 1]->caption = s.listCode(s.currentListNo, entry).text;
  if (row == store::ledgerField::jobType) fillDetailSpecGridForm1();
}

void LedgerScreen::pickForCalendarRow(int entry) {
  store::ProgramState& s = state();
  s.clickedRow = f1Grid1.row();
  // The whole word, cut to the work item's width at a whole character when stored.
  const std::string word = store::cutAtNulAndTrim(s.listText(s.currentListNo, entry));
  if (word.empty()) return;
  if (store::refusedDuplicateCalendarItem(context(), word)) return;
  f1Grid1.setRow(s.clickedRow);
  if (store::refusedProtectedWorkItem(context(), word)) return;
  // Row 6 holds the breakdowns and other work the survey finds; only rows 1..5 are planned.
  if (s.clickedRow < 1 || s.clickedRow > 5) return;
  s.ledgerRecord.setCalendarWorkItem(s.clickedRow, word);
  s.modifiedFlag = 1;
  f1Grid1.setCol(2);
  f1Grid1.setText(s.ledgerRecord.calendarWorkItem(s.clickedRow));
}

void LedgerScreen::pickForCalendarOutput(int entry) {
  store::ProgramState& s = state();
  s.clickedRow = f1Grid1.row();
  s.keyWord = store::cutAtNulAndTrim(s.listText(s.currentListNo, entry));
  Label25.caption = s.keyWord;
  if (!s.keyWord.empty()) {
    Picture27.move(7920, 1320);
    Picture27.visible = true;
    return;
  }
  store::ask(context(),
             s.sharedSettings[sh::locationLevel1Caption] + std::string(text::scopeMiddle) + s.keyWord +
                 std::string(text::scopeTail),
             screen::Buttons::OK, store::title::ledgerCheck);
}

void LedgerScreen::Text2_KeyPress(int& keyAscii) {
  store::ProgramState& s = state();
  f1grid2.setCol(1);
  if (s.callerMode == editCode::itemRow && keyAscii == kEnter) {
    s.clickedRow = f1grid2.row();
    if (s.clickedRow >= 1 && s.clickedRow <= 16 && storePageField(s.clickedRow, Text2.text())) {
      f1grid2.setText(s.ledgerRecord.field(s.clickedRow));
      Picture1.visible = false;
    }
  }
  form1f1grid2hyouji();
}

void LedgerScreen::Text2_Leave() {
  store::ProgramState& s = state();
  const int row = f1grid2.row();
  if (s.callerMode != editCode::itemRow || row < 1 || row > 16) return;
  if (storePageField(row, Text2.text())) f1grid2.setTextMatrix(row, 1, s.ledgerRecord.field(row));
}

void LedgerScreen::pickListClose_Click() {
  Picture1.visible = false;
  Text2.visible = false;
}

void LedgerScreen::Command38_Click() {
  store::ProgramState& s = state();
  s.clickedRow = f1grid2.row();
  if (itemRow(s.clickedRow).input != ItemInput::InstalledCount) {
    Picture25.visible = false;
    return;
  }
  // Only a whole count 1..500 is a count; other typed text is refused and the panel stays open.
  const std::string count = store::trimBlanks(Combo7.text());
  const bool digits =
      !count.empty() && count.size() <= 3 && count.find_first_not_of("0123456789") == std::string::npos;
  const long long n = digits ? std::stoll(count) : 0;
  if (n < 1 || n > kMaxInstalled) {
    store::ask(context(), text::badInstalledCount(), screen::Buttons::OK, store::title::confirm);
    return;
  }
  storePageField(s.clickedRow, std::to_string(n));
  f1grid2.setCol(1);
  f1grid2.setText(s.ledgerRecord.field(s.clickedRow));
  f1grid2.focusRect = 0;
  Picture25.visible = false;
}

void LedgerScreen::Command37_Click() {
  Picture25.visible = false;
}

}  // namespace ledger
