// Clicks of the equipment grid (machine number and location levels) and the specification grid:
// each row opens its editor (pick list, machine-number panel, keypad, year-month or
// installed-count panel) and leaves the edit code and the clicked cell for the editor that
// completes the entry.
#include <string>

#include "history/history_entry_screen.h"
#include "history/history_texts.h"
#include "platform/numbers.h"
#include "store/heading_tables.h"
#include "store/history_record.h"
#include "store/keypad_handover.h"
#include "store/messages.h"
#include "store/pick_lists.h"
#include "store/setting_numbers.h"
#include "store/settings_entries.h"
#include "store/shared_messages.h"
#include "store/text_routines.h"

namespace history {

namespace sh = store::shared;
namespace hf = store::historyField;

namespace {

// Specification rows that act only while the user-special registration is off.
bool isUserSpecialGated(int specRow) {
  // Rows 0 and 4 belong to the pick-list range 0 to 7 and the others to the switch below it, so
  // SF5Grid2_Click has to ask this before it picks either branch.
  switch (specRow) {
    case 0:
    case 4:
    case 10:
    case 11:
    case 13:
    case 14:
    case 15:
      return true;
    default:
      return false;
  }
}

// A month as the month combo offers it ("01".."12"), "" for anything else.
std::string monthText(const std::string& text) {
  // "4" gives "04" and "12" stays "12", while "13", "4.5" and text without a number give "". The
  // range is tested before the cast, so only a value between 1 and 12 is converted to int.
  const double m = platform::val(text);
  if (m < 1 || m > 12 || m != static_cast<int>(m)) return {};
  const int month = static_cast<int>(m);
  return (month < 10 ? "0" : "") + std::to_string(month);
}

}  // namespace

// Sets position and size only. The click handlers make Text10 visible themselves.
void HistoryEntryScreen::placePickListPanel(int left, int top) {
  Picture1.left = left;
  Picture1.top = top;
  Picture1.height = 8235;
  Text10.move(80, 7680);
  Text10.width = 4000;
}

// Works from currentListNo, so the caller must set that first. The list is requested before the
// box is filled from it.
void HistoryEntryScreen::fillPickList() {
  store::needItemLists(context(), {state().currentListNo});
  store::fillItemListBoxForm5(state(), {Picture1, Picture24, List1, Label2, Label69, Label14});
}

// Stores the trimmed text and its length in characters, not bytes, then uses that length as the
// caret position: "ABC" gives 3, so the caret stands after the C. Text10 must already hold the
// cell's text when this runs.
void HistoryEntryScreen::putCaretAfterPickListText() {
  store::ProgramState& s = state();
  s.keyWord = store::cutAtNulAndTrim(Text10.text());
  s.wordAddedFlag = screen::charCount(s.keyWord);
  Text10.setSelStart(s.wordAddedFlag);
  // The keys go to the list, where the pick is made; the box to add a word is a Tab away.
  if (List1.isShown())
    List1.setFocus();
  else
    Text10.setFocus();
}

void HistoryEntryScreen::form5SF5grid1hyouji() {
  putCaretAfterPickListText();
}

void HistoryEntryScreen::form5SF5Grid2hyuji() {
  putCaretAfterPickListText();
}

// A null preload means no starting text. The string stays the caller's and may be a local of the
// click handler, as for specification rows 14 and 15.
void HistoryEntryScreen::openKeypad(const std::string* preload) {
  store::openKeypad(app_, name(), preload);
}

void HistoryEntryScreen::SF5grid1_Click() {
  store::ProgramState& s = state();
  resetHistoryScreen();
  placePickListPanel(4560, 1800);
  SF5grid1.focusRect = 0;
  Combo3.visible = true;
  Label16.visible = true;
  // The cell is recorded before setCol(1) moves the selection, so clickedCol keeps the column the
  // user really clicked.
  s.clickedCol = SF5grid1.col();
  s.clickedRow = SF5grid1.row();
  s.callerMode = editCode::equipmentGrid;
  SF5grid1.setCol(1);
  Text10.visible = true;
  Text10.imeMode = 4;

  const int row = s.clickedRow;
  // The machine number has its own panel instead of a pick list, so this row leaves before any
  // list number is set.
  if (row == 1) {
    SF5grid1.setText(s.historyEntry[hf::machineNo]);
    Picture2.visible = true;
    return;
  }
  if (row < 2 || row > 5) return;
  // Row 5 acts only while the user-special registration is off, the same condition
  // isUserSpecialGated sets for the specification rows.
  if (row == 5 && s.sharedSettings.number(sh::userSpecialRegistration) != 0) return;
  // Rows 2 to 5 map to record fields 4 to 7. The text passes through the grid cell into Text10,
  // which works because column 1 was selected above.
  SF5grid1.setText(s.historyEntry[row + 2]);
  Text10.setText(SF5grid1.text());
  s.currentListNo = row;
  if (row >= 3) Command47.visible = true;
  fillPickList();
  form5SF5grid1hyouji();
}

void HistoryEntryScreen::SF5Grid2_Click() {
  store::ProgramState& s = state();
  resetHistoryScreen();
  placePickListPanel(4560, 1800);
  Text10.visible = true;
  SF5Grid2.focusRect = 0;
  // Default edit code for this grid. Rows 8, 9 and 11 replace it below; the remaining rows,
  // including the keypad rows 14 and 15, keep it.
  s.callerMode = editCode::specGrid;
  Text10.imeMode = 4;
  // Here the column is set before the cell is recorded, unlike in SF5grid1_Click, so the editor
  // gets the value column whichever column was clicked.
  SF5Grid2.setCol(1);
  s.clickedCol = SF5Grid2.col();
  s.clickedRow = SF5Grid2.row();

  const int row = s.clickedRow;
  if (isUserSpecialGated(row) && s.sharedSettings.number(sh::userSpecialRegistration) != 0) return;
  if (row >= 0 && row <= 7) {
    // Row 0 uses list 7 and row 7 uses list 14, which keeps clear of lists 2 to 5 used by the
    // equipment grid.
    s.currentListNo = 7 + row;
    if (row == 2 || row == 3) Command47.visible = true;
    fillPickList();
    // The cell is rewritten from the record first because Text10 takes its text from the cell, and
    // the caret is then placed by the length of Text10.
    showSf5Grid2CellFromRecord();
    Text10.setText(SF5Grid2.text());
    form5SF5Grid2hyuji();
    return;
  }
  switch (row) {
    case 8:
    case 11:
      s.callerMode = editCode::specKeypadPlain;
      openKeypad();
      return;
    case 9:
      s.callerMode = editCode::specKeypadSerial;
      openKeypad();
      return;
    case 10:
    case 12:
      openSpecYearMonthPanel();
      return;
    case 13:
      openInstalledCountPanel();
      return;
    case 14:
    case 15: {
      const std::string preload = store::cutAtNulAndTrim(s.historyEntry[store::specFieldBase + row]);
      openKeypad(&preload);
      return;
    }
    default:
      return;
  }
}

// Relies on clickedRow, so the click must be recorded beforehand. The field index is specFieldBase
// plus the row, the same sum that changeField gets in openSpecYearMonthPanel.
void HistoryEntryScreen::showSf5Grid2CellFromRecord() {
  const store::ProgramState& s = state();
  SF5Grid2.setCol(1);
  SF5Grid2.setText(specCellText(s.clickedRow, s.historyEntry[s.clickedRow + store::specFieldBase]));
}

// Serves rows 10 and 12, which differ in the panel's height on the screen and in Command48, shown
// for row 12 only.
void HistoryEntryScreen::openSpecYearMonthPanel() {
  store::ProgramState& s = state();
  const int row = s.clickedRow;
  Command64.visible = true;
  if (row == 12) Command48.visible = true;
  Picture10.move(4000, row == 10 ? 6500 : 7000);
  // Without a usable default year the panel opens on this year and nothing is filled in: the
  // record would otherwise get "0/04" or "/04" before the user chose anything.
  const std::string year = store::defaultInstallationYear(s.sharedSettings);
  const std::string thisYear = std::to_string(app_.clock().now().year);
  s.timeFrom =
      year.empty()
          ? store::trimBlanks(platform::numberText(s.sharedSettings.number(sh::installationYearDefault)))
          : year;
  s.timeTo = thisYear;
  Combo1.clear();
  nenseltuei();
  // Set after clear() and nenseltuei(), so neither can wipe the year shown.
  Combo1.setText(year.empty() ? thisYear : year);
  // Only an empty cell is filled in, so opening the panel on a stored year and month leaves them
  // as they are.
  if (!year.empty() && store::cutAtNulAndTrim(SF5Grid2.text()).empty()) {
    // With year "2020" and month "4" the cell becomes "2020/04". An unusable month becomes "01"
    // and is written back to Combo2, so the panel and the cell agree.
    std::string month = monthText(store::cutAtNulAndTrim(Combo2.text()));
    if (month.empty()) {
      month = "01";
      Combo2.setText(month);
    }
    const std::string yearMonth = store::cutAtNulAndTrim(Combo1.text()) + "/" + month;
    SF5Grid2.setText(yearMonth);
    // The record gets the same string as the cell, before the user has picked anything in the
    // panel.
    changeField(store::specFieldBase + row, yearMonth);
  }
  Combo3.visible = false;
  Label16.visible = false;
  Picture10.visible = true;
}

// An empty count is offered as "1", but only in the combo: the record is not changed here. A
// stored count is shown as it is, without a check against the 1 to 500 offered.
void HistoryEntryScreen::openInstalledCountPanel() {
  const std::string count = store::cutAtNulAndTrim(state().historyEntry[hf::installedCount]);
  // Without the clear, each further click would add the 500 numbers again.
  Combo6.clear();
  for (int n = 1; n <= 500; ++n) Combo6.addItem(std::to_string(n));
  Combo6.setText(count.empty() ? "1" : count);
  Picture25.move(3800, 7100);
  Picture25.visible = true;
}

void HistoryEntryScreen::Command48_Click() {
  store::msgInstallDateIsMtbfBase(context());
}

}  // namespace history
