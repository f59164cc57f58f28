// Clicks of the work grid: each row opens its editor (pick list, time panel, call-out panel,
// keypad or year-month panel) under the work-item rules: with the restriction switched on the
// breakdown rows take input only for a breakdown repair or a short stop, and the short-stop
// count only ever for a short stop.
#include <string>
#include <string_view>

#include "history/history_entry_screen.h"
#include "history/history_texts.h"
#include "platform/numbers.h"
#include "store/context.h"
#include "store/heading_tables.h"
#include "store/history_record.h"
#include "store/messages.h"
#include "store/settings_entries.h"
#include "store/shared_messages.h"
#include "store/text_routines.h"

namespace history {

namespace sh = store::shared;
namespace hf = store::historyField;

namespace {

// The first n or the last n characters of a UTF-8 text (all of it when shorter).
std::string firstChars(std::string_view text, int n) {
  std::size_t at = 0;
  // Each round steps over one lead byte and then over its continuation bytes (10xxxxxx), so a
  // character is never cut. With "有A" and n = 1, at stops at 3, after the three bytes of the first
  // character. An n of zero or less gives an empty text.
  for (int k = 0; k < n && at < text.size(); ++k) do
      ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80);
  return std::string(text.substr(0, at));
}
std::string lastChars(std::string_view text, int n) {
  const int total = screen::charCount(text);
  if (total <= n) return std::string(text);
  // The characters to drop are counted from the front: for "2023/04" and n = 2 the total is 7, the
  // first 5 are skipped and "04" remains. This relies on charCount counting characters the way
  // firstChars does.
  std::size_t at = firstChars(text, total - n).size();
  return std::string(text.substr(at));
}

}  // namespace

// Row 1 maps to workFieldBase itself and the following rows to the fields after it. Rows 16 and 17
// have their fields elsewhere in the record, so the sum must not be used for them.
int HistoryEntryScreen::workGridField(int row) {
  return row == 16 ? hf::extraItem1 : row == 17 ? hf::extraItem2 : row + store::workFieldBase - 1;
}

// Prepares the shared pick-list controls first and then branches by row. The helpers called from
// here take no row argument; they read clickedRow from the state, so it has to be set before any
// of them runs. The workGrid code is only the starting value: the hour and year-month inputs
// replace it with their own.
void HistoryEntryScreen::SF5Grid3_Click() {
  store::ProgramState& s = state();
  const store::Context cx = context();
  resetHistoryScreen();
  placePickListPanel(13340, 1700);
  Combo3.visible = true;
  Label16.visible = true;
  SF5Grid3.focusRect = 0;
  s.callerMode = editCode::workGrid;
  SF5Grid3.setCol(1);
  s.clickedCol = SF5Grid3.col();
  s.clickedRow = SF5Grid3.row();
  Text10.imeMode = 4;
  s.lookupStatus = 0;
  Command70.visible = true;
  Text10.visible = true;

  const std::string workItem = store::cutAtNulAndTrim(s.historyEntry[hf::workItem]);
  const int row = s.clickedRow;
  // Row 1 is the work item itself and stays open, since the other rows depend on it. For them the
  // selection goes back to row 1, and lookupStatus is left at 1 instead of 0.
  if (workItem.empty() && row >= 2) {
    s.lookupStatus = 1;
    store::ask(cx, text::workItemNotSet, screen::Buttons::OK, store::title::confirm);
    SF5Grid3.setRow(1);
    return;
  }
  // The setting has more than two meanings: 1 turns on the hour rows, 0 unlocks rows 12, 14 and
  // 15, and with another value those three rows ignore the click while 7, 8 and 10 open their
  // lists.
  const double special = s.sharedSettings.number(sh::userSpecialRegistration);
  const bool hourRows = special == 1;  // rows 7, 8 and 10 take hours, row 16 a year-month
  const bool unlocked = special == 0;
  const bool failureWork = workItem == text::breakdownRepair || workItem == text::shortStop;
  const bool restricted = s.sharedSettings[sh::workItemRestriction] == "1";
  const bool linkedItems = s.sharedSettings.isOn(sh::jobTypeLinkedItems);
  // The cell is refreshed from the record before the list is opened, because form5SF5Grid3hyouji
  // copies the cell's text into Text10. In the reverse order Text10 would receive the old cell
  // text.
  auto openList = [&](int list) {
    s.currentListNo = list;
    showSf5Grid3CellFromRecord();
    form5SF5Grid3hyouji();
  };

  switch (row) {
    case 1:
    case 2:
      if (s.sharedSettings.isOn(sh::explanationPictures)) Command75.visible = true;
      openList(row == 1 ? 16 : 17);
      return;
    case 3:
    case 4:
      openList(row == 3 ? 18 : 19);
      return;
    case 5:
    case 6:
      Command41.visible = linkedItems;
      openList(row == 5 ? 20 : 21);
      return;
    case 7:
    case 8:
    case 10:
      if (hourRows) return openWorkHourInput();
      Command41.visible = linkedItems;
      openList(row == 7 ? 22 : row == 8 ? 23 : 25);
      return;
    case 9:
      return openWorkHourInput();
    case 11:
      Text10.setText(SF5Grid3.text());
      Command41.visible = linkedItems;
      openList(26);
      return;
    case 12:
      if (!unlocked) return;
      // The call-out is answered in Picture15, whose two labels end in setCallOut. When it is
      // refused, the panel stays closed and the cell is redrawn from the record.
      if (restricted && !failureWork) {
        store::msgFieldForFailureOnly(cx);
        showSf5Grid3CellFromRecord();
        return;
      }
      Picture15.visible = true;
      showSf5Grid3CellFromRecord();
      return;
    case 13:
      Text10.setText(SF5Grid3.text());
      // List numbers do not follow the rows: row 10 opens 25, row 11 opens 26 and row 13 opens 24.
      openList(24);
      return;
    case 14:
      if (unlocked) {
        const std::string cost = store::cutAtNulAndTrim(s.historyEntry[hf::actualCost]);
        openKeypad(&cost);
      }
      return;
    case 15:
      if (!unlocked) return;
      if (workItem == text::shortStop) return openKeypad();
      store::msgFieldForShortStopOnly(cx);
      // The refusal also empties the field, so a count left from an earlier work item does not
      // stay in the entry. This happens whatever workItemRestriction says, and for a breakdown
      // repair too.
      changeField(hf::shortStops, "");
      showSf5Grid3CellFromRecord();
      return;
    case 16:
      if (hourRows) return openExtraYearMonthPanel();
      Text10.setText(SF5Grid3.text());
      // Rows 16 and 17 set the list number directly instead of using openList, so their cell is
      // not rewritten from the record first.
      s.currentListNo = 28;
      form5SF5Grid3hyouji();
      return;
    case 17:
      Text10.setText(SF5Grid3.text());
      s.currentListNo = 29;
      form5SF5Grid3hyouji();
      return;
    default:
      return;
  }
}

void HistoryEntryScreen::form5SF5Grid3hyouji() {
  store::ProgramState& s = state();
  const std::string workItem = store::cutAtNulAndTrim(s.historyEntry[hf::workItem]);
  const bool failureWork = workItem == text::breakdownRepair || workItem == text::shortStop;
  bool anyWorkRow = false;
  // These rows stay open under the restriction whatever the work item is. Of the rows that
  // SF5Grid3_Click sends here, 4 to 8 are the ones refused.
  for (int r : {1, 2, 3, 10, 11, 13, 14, 16, 17}) anyWorkRow = anyWorkRow || s.clickedRow == r;
  if (s.sharedSettings[sh::workItemRestriction] == "1" && !failureWork && !anyWorkRow) {
    store::msgFieldForFailureOnly(context());
    return;
  }
  fillPickList();
  Text10.setText(SF5Grid3.text());
  putCaretAfterPickListText();
}

void HistoryEntryScreen::showSf5Grid3CellFromRecord() {
  const store::ProgramState& s = state();
  const int row = s.clickedRow;
  SF5Grid3.setCol(1);
  SF5Grid3.setRow(row);
  // Row 14 shows the cost as a formatted amount rather than the raw field. Row 16 is written only
  // while the extra lists are enabled; otherwise its cell keeps its text.
  if (row == 14) {
    SF5Grid3.setText(platform::amountFieldText(s.historyEntry[hf::actualCost]));
  } else if (row == 16) {
    if (s.sharedSettings.isOn(sh::extraHistoryListsEnabled)) SF5Grid3.setText(s.historyEntry[hf::extraItem1]);
  } else {
    SF5Grid3.setText(s.historyEntry[workGridField(row)]);
  }
}

void HistoryEntryScreen::openWorkHourInput() {
  store::ProgramState& s = state();
  const int row = s.clickedRow;
  // The code chosen here decides which cell and field the time panel writes. Any row other than 7,
  // 8 or 9 falls through to hoursRow10, so call this only for rows 7 to 10.
  s.callerMode = row == 7   ? editCode::hoursRow7
                 : row == 8 ? editCode::hoursRow8
                 : row == 9 ? editCode::stopTime
                            : editCode::hoursRow10;
  rirekijikan(row == 7 || row == 9 ? 168 : 200);
  Picture9.move(13000, row == 7 ? 4500 : row == 8 ? 5000 : row == 9 ? 5400 : 5500);
  if (row == 10) Picture31.top = 410;
  Command84.visible = true;
  // Checked before Picture9 is made visible, so a refused stop time leaves the panel unopened.
  if (row == 9 && s.sharedSettings[sh::workItemRestriction] == "1") {
    const std::string workItem = store::cutAtNulAndTrim(s.historyEntry[hf::workItem]);
    if (workItem != text::breakdownRepair && workItem != text::shortStop) {
      store::msgFieldForFailureOnly(context());
      return;
    }
  }
  Picture9.visible = true;
  Picture1.visible = false;
  showSf5Grid3CellFromRecord();
  // Hours before ":mm", however many digits; a text of another shape presets zero rather than
  // cutting it at a place that is not there.
  const std::string stored = store::cutAtNulAndTrim(s.historyEntry[workGridField(row)]);
  const std::size_t n = stored.size();
  // The colon is looked for third from the end: "123:45" gives "123" and "45", "1:30" gives "1"
  // and "30". Requiring four characters guarantees at least one before the colon and keeps the
  // unsigned n - 3 from wrapping on short texts.
  const bool hoursAndMinutes = n >= 4 && stored[n - 3] == ':';
  Combo4.setText(hoursAndMinutes ? stored.substr(0, n - 3) : "00");
  Combo5.setText(hoursAndMinutes ? stored.substr(n - 2) : "00");
}

void HistoryEntryScreen::openExtraYearMonthPanel() {
  store::ProgramState& s = state();
  // Equal to both extraItemYearMonth and hoursRow7; here it belongs to Picture10, not to the time
  // panel.
  s.callerMode = 66;
  Picture10.move(13000, 6020);
  Picture10.visible = true;
  Command64.visible = true;
  Combo3.visible = false;
  Label16.visible = false;
  showSf5Grid3CellFromRecord();
  const std::string stored = store::cutAtNulAndTrim(s.historyEntry[hf::extraItem1]);
  // "2023/04" presets "2023" and "04". A text shorter than the wanted length is taken whole.
  Combo1.setText(stored.empty() ? "00" : firstChars(stored, 4));
  Combo2.setText(stored.empty() ? "00" : lastChars(stored, 2));
}

void HistoryEntryScreen::setCallOut(bool some) {
  Label60.backColor = some ? screen::kButtonFace : colour::switchOn;
  Label61.backColor = some ? colour::switchOn : screen::kButtonFace;
  changeField(hf::callOut, some ? "有" : "無");
  // Reads the value back from the entry, so changeField has to come first for the cell to show the
  // new answer.
  SF5Grid3.setTextMatrix(12, 1, state().historyEntry[hf::callOut]);
  Picture15.visible = false;
}

void HistoryEntryScreen::Label60_Click() {
  setCallOut(false);
}

void HistoryEntryScreen::Label61_Click() {
  setCallOut(true);
}

}  // namespace history
