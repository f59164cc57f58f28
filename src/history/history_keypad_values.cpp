// The keypad's decided values for the history entry's edit codes: the field the code names, its
// cell, and the follow-ups (machine-number check, loss question, labour cost). A value is stored
// as a reader will get it back (cut at the last whole character of its field) and shown so;
// text outside the code page, a bad machine number and text for an amount are refused with a
// message and change nothing. Amounts are stored without separators ("1,500" keyed is 1500).
#include <optional>
#include <string>

#include "history/history_entry_screen.h"
#include "history/history_texts.h"
#include "platform/cp932.h"
#include "platform/numbers.h"
#include "store/field_checks.h"
#include "store/heading_tables.h"
#include "store/history_record.h"
#include "store/messages.h"
#include "store/settings_entries.h"
#include "store/shared_messages.h"
#include "store/text_routines.h"
#include "store/time_computations.h"

namespace history {

namespace hf = store::historyField;
namespace sh = store::shared;

namespace {

// 52, 520 and 521 all write to SF5Grid2 and differ in whether the value must be an amount and how
// it is shown. 53 belongs to SF5Grid3, 22 to MSFlexGrid2, 60 and 61 to sf5Grid7.
constexpr int kMachineNo = 51, kSpecLoss = 52, kSpecSerial = 520, kSpecPlain = 521, kWorkGrid = 53,
              kLossAmount = 22, kLabourRate = 60, kLabourCost = 61;
// Counted with the heading as row 0, so its field is workFieldBase + 13.
constexpr int kActualCostRow = 14;
constexpr std::string_view kNotAnAmount = "金額・数値は半角数字で入力してください。";

}  // namespace

// Returns true once the value is in the entry and on the screen, and false when nothing was taken.
// The target cell is not a parameter: it comes from clickedRow and clickedCol, which must still
// hold the cell the keypad was opened for.
bool HistoryEntryScreen::takeKeypadValue(int editCode, std::string_view value) {
  store::ProgramState& s = state();
  const store::Context cx = context();
  std::string v = store::trimBlanks(value);
  // Returns false so that each check can show its message and leave in one statement.
  auto refuse = [&](std::string_view message, std::string_view title = store::title::confirm) {
    store::ask(cx, message, screen::Buttons::OK, title);
    return false;
  };
  if (!platform::fitsCp932(v)) return refuse(store::msg::notInCodePage());
  // In the work grid only the actual-cost row must be a number; the other rows take text.
  const bool amount = editCode == kSpecLoss || editCode == kLossAmount || editCode == kLabourRate ||
                      editCode == kLabourCost || (editCode == kWorkGrid && s.clickedRow == kActualCostRow);
  if (amount) {
    const std::optional<std::string> digits = platform::plainAmountDigits(v);
    if (!digits) return refuse(kNotAnAmount);
    v = *digits;
  }
  // Copied before the switch, so the cell stays the same whatever the calls below do to the shared
  // state.
  const int row = s.clickedRow, col = s.clickedCol;

  switch (editCode) {
    case kMachineNo: {
      // Closed before the checks, so a refused number also leaves the panel and the editor closed.
      Picture2.visible = false;
      Text1.visible = false;
      // checkMachineNoFormat is given only the context, so the number has to be in the shared
      // state before the call.
      s.keyWord = v;
      if (s.sharedSettings.isOn(sh::machineNumberCheck)) {
        if (screen::charCount(v) != 8)
          return refuse(s.sharedSettings[sh::machineNumberCaption] + " の桁(８桁）数が違います。",
                        store::title::notice);
        store::checkMachineNoFormat(cx);
        // The verdict of the format check comes back through lookupStatus; anything but 0 stops
        // before the entry is touched.
        if (s.lookupStatus != 0) return false;
      }
      SF5grid1.setRow(1);
      s.historyEntry[store::equipmentFieldBase] = store::storedHistoryText(store::equipmentFieldBase, v);
      SF5grid1.setText(s.historyEntry[store::equipmentFieldBase]);
      SF5grid1.focusRect = 0;
      s.modifiedFlag = 1;
      return true;
    }
    case kSpecLoss:
    case kSpecSerial:
    case kSpecPlain: {
      // The position comes from shared state, so it is checked before it forms a field number. Row
      // 0 is refused although the grid has no fixed heading row.
      if (row < 1 || row >= SF5Grid2.rows() || col < 0 || col >= SF5Grid2.cols()) return false;
      const int field = store::specFieldBase + row;
      s.historyEntry[field] = store::storedHistoryText(field, v);
      const bool asAmount = editCode == kSpecLoss ||
                            (editCode == kSpecSerial && s.sharedSettings.isOn(sh::userSpecialRegistration));
      // The entry keeps the stored text; only the cell gets the amount format.
      SF5Grid2.setTextMatrix(
          row, col, asAmount ? platform::amountFieldText(s.historyEntry[field]) : s.historyEntry[field]);
      SF5Grid2.setCol(col);
      SF5Grid2.setRow(row);
      s.modifiedFlag = 1;
      if (editCode == kSpecLoss) {
        const store::HistoryEntry& e = s.historyEntry;
        const bool amounts =
            platform::val(e[hf::opportunityLossAmount]) != 0 || platform::val(e[hf::actualLossAmount]) != 0;
        const bool rates =
            platform::val(e[hf::opportunityLossPerHour]) != 0 || platform::val(e[hf::actualLossPerHour]) != 0;
        // Asked only when there are amounts to replace and a rate to compute with. The new value
        // is stored already, so answering no keeps it and leaves the loss amounts alone.
        if (amounts && rates &&
            store::ask(cx, text::recomputeLossQuestionAfterStop, screen::Buttons::YesNo, store::title::confirm) == screen::vbYes)
          store::calcLossAmounts(cx, MSFlexGrid2);
      }
      SF5Grid2.setFocus();
      Text1.visible = false;
      SF5Grid2.focusRect = 0;
      return true;
    }
    case kWorkGrid: {
      // Row 0 is the heading, so row 1 maps to workFieldBase itself. The range check follows
      // before the number is used.
      const int field = store::workFieldBase + row - 1;
      if (row < 1 || row >= SF5Grid3.rows() || col < 0 || col >= SF5Grid3.cols()) return false;
      s.historyEntry[field] = store::storedHistoryText(field, v);
      const std::string& stored = s.historyEntry[field];
      // An actual cost of zero or blank is shown as stored, without the amount format.
      SF5Grid3.setTextMatrix(
          row, col,
          row == kActualCostRow && platform::val(stored) != 0 ? platform::amountFieldText(stored) : stored);
      SF5Grid3.setCol(col);
      SF5Grid3.setRow(row);
      SF5Grid3.setFocus();
      Text1.visible = false;
      SF5Grid3.focusRect = 0;
      s.modifiedFlag = 1;
      return true;
    }
    case kLabourRate:
    case kLabourCost: {
      if (row < 0 || row >= sf5Grid7.rows() || col < 0 || col >= sf5Grid7.cols()) return false;
      // Both routines may refuse the value; the cell and focus steps below are then skipped.
      const bool stored = editCode == kLabourRate ? store::storeLabourRate(cx, v, sf5Grid7)
                                                  : store::storeLabourCost(cx, v, sf5Grid7);
      if (!stored) return false;
      // The cost always shows in its own cell; a cell clicked elsewhere keeps the value as keyed.
      if (editCode == kLabourCost && (row != 3 || col != 1)) sf5Grid7.setTextMatrix(row, col, v);
      sf5Grid7.setFocus();
      Text1.visible = false;
      sf5Grid7.focusRect = 0;
      return true;
    }
    case kLossAmount: {
      if (row != 1 && row != 2) return false;
      // Relies on the actual loss amount following directly after the opportunity loss amount: row
      // 1 gives the first field, row 2 the second.
      const int field = hf::opportunityLossAmount + row - 1;
      s.historyEntry[field] = store::storedHistoryText(field, v);
      MSFlexGrid2.setTextMatrix(row, 1, platform::amountFieldText(s.historyEntry[field]));
      s.modifiedFlag = 1;
      return true;
    }
    default:
      return false;
  }
}

}  // namespace history
