// What the search window's equipment list hands to the history entry: the chosen machine as the
// entry's equipment (62), or as a same-work machine in the grid row that opened the list (66).
// The record is in ledgerRecord, read by the list.
#include <string>

#include "history/history_entry_screen.h"
#include "history/history_texts.h"
#include "platform/numbers.h"
#include "store/equipment_copy.h"
#include "store/field_checks.h"
#include "store/messages.h"
#include "store/same_work_slots.h"
#include "store/settings_entries.h"

namespace history {

namespace hf = store::historyField;
namespace sh = store::shared;

namespace {

constexpr int kQuoteIntoEntry = 62;
constexpr int kSameWorkMachine = 66;
constexpr screen::Color kSameWorkChosen = 0xE6D8AD;

}  // namespace

bool HistoryEntryScreen::takeMachine(const store::MachinePick& pick) {
  store::ProgramState& s = state();
  const store::Context cx = context();
  if (pick.code == kQuoteIntoEntry) {
    store::copyLedgerRecordToEntry(s);
    s.modifiedFlag = 1;
    showHistoryEntry();
    return true;
  }
  if (pick.code != kSameWorkMachine) return false;

  store::isLedgerMachineInSameWorkList(cx, MSFlexGrid12);
  if (s.distinctCount == 1) {
    store::ask(
        cx,
        std::string(text::sameWorkDoubledHead) + s.sharedSettings[sh::machineNumberCaption] +
            std::string(text::sameWorkDoubledTail),
        screen::Buttons::OK, store::title::historyCheck);
    return false;
  }
  // Only the rows of the ten slots take a machine: row 0 is the heading.
  const int r = pick.targetRow;
  if (r < 1 || r > store::kSameWorkSlots || r >= MSFlexGrid12.rows()) return true;
  const std::optional<std::string> slot = store::sameWorkSlotText(pick.machineNo);
  if (!slot) {
    store::ask(cx, text::sameWorkMachineNoTooLong, screen::Buttons::OK, store::title::historyCheck);
    return false;
  }
  screen::BusyPointer busy(app_.screens());
  MSFlexGrid12.setTextMatrix(r, 0, platform::numberText(r));
  s.historyEntry[hf::workComment + r] = *slot;
  s.modifiedFlag = 1;
  store::writeSameWorkMachineRow(MSFlexGrid12, r, s.ledgerRecord);
  MSFlexGrid12.setCol(0);
  MSFlexGrid12.setRow(r);
  MSFlexGrid12.setCol(1);
  MSFlexGrid12.focusRect = 0;
  Command50.backColor = kSameWorkChosen;
  return true;
}

}  // namespace history
