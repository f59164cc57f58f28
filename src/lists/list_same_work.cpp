// Same-work machines picked in the ledger list for the history entry under it: one machine per
// visit straight into the clicked row of the history screen's same-work grid, or, with batch
// selection, one row of the selection table per decide and the whole table on "設定完了". Each
// pick writes its slot of the history entry at once ("0" and the machine number) and marks the
// entry changed, so leaving the history page without registering asks first.
#include <algorithm>
#include <optional>
#include <span>
#include <string>

#include "lists/list_screen.h"
#include "lists/list_texts.h"
#include "platform/cp932.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "store/field_checks.h"
#include "store/file_errors.h"
#include "store/messages.h"
#include "store/record_files.h"
#include "store/same_work_slots.h"
#include "store/settings_entries.h"
#include "store/shared_messages.h"
#include "store/text_routines.h"

namespace lists {

namespace hf = store::historyField;
namespace lf = store::ledgerField;
namespace cl = store::client;

namespace {

constexpr int kLastSlot = store::kSameWorkSlots;  // slot r is field 77 + r
constexpr int kLastMachineCol = 7;

// Column 0 counts the rows that hold a machine; a row without one keeps its number cell.
void renumberSameWorkRows(screen::Grid& grid) {
  int n = 0;
  for (int r = 1; r < grid.rows(); ++r)
    if (!grid.textMatrix(r, 1).empty()) grid.setTextMatrix(r, 0, platform::numberText(++n));
}

std::string joined(std::span<const std::string_view> lines) {
  text::MessageLines m;
  m.add(lines);
  return m.text();
}

}  // namespace

void ListScreen::pickSameWorkMachine(long long n) {
  store::ProgramState& s = state();
  const store::Context cx = context();
  screen::Form* entryScreen = app_.screens().loadedWindow(store::window::historyEntry);
  auto* sameWorkGrid =
      entryScreen ? dynamic_cast<screen::Grid*>(entryScreen->findControl("MSFlexGrid12")) : nullptr;

  s.currentLedgerNo = n;
  const std::string machineNo = listLedgerRecord.field(lf::machineNo);
  const int slotRows = sameWorkGrid ? sameWorkGrid->rows() - 1 : MSFlexGrid2.rows() - 1;
  s.distinctCount = store::isMachineInSameWorkSlots(s.historyEntry, machineNo, slotRows) ? 1 : 0;
  if (s.distinctCount == 1) {
    store::ask(cx, joined(text::sameWorkDuplicate), screen::Buttons::OK, store::title::historyCheck);
    return;
  }
  const std::optional<std::string> slot = store::sameWorkSlotText(machineNo);
  if (!slot) {
    store::ask(cx, joined(text::sameWorkTooLong), screen::Buttons::OK, store::title::historyCheck);
    return;
  }
  const std::string& slotText = *slot;

  if (s.clientSettings.number(cl::sameWorkBatchSelect) == 0) {
    // One machine per visit: into the row clicked on the history screen, which stays as shown.
    if (!sameWorkGrid) return;
    const int r = sameWorkGrid->row();
    if (r < 1 || r > std::min(kLastSlot, slotRows)) return;  // the heading row holds no slot
    {
      screen::BusyPointer busy(app_.screens());
      sameWorkGrid->setTextMatrix(r, 0, platform::numberText(r));
      s.historyEntry[hf::workComment + r] = slotText;
      s.modifiedFlag = 1;
      store::writeSameWorkMachineRow(*sameWorkGrid, r, listLedgerRecord);
      sameWorkGrid->setRow(r);
      sameWorkGrid->setCol(1);
      sameWorkGrid->focusRect = 0;
      if (screen::Control* chosen = entryScreen->findControl("Command50"))
        chosen->backColor = colour::sameWorkChosen;
      s.ledgerListReturnPos = static_cast<int>(pageStartOf(n));
    }
    app_.screens().unload(name());
    return;
  }

  // Selection table: the pick goes into the target row, the next row becomes the target.
  const int r = MSFlexGrid2.row();
  const int lastRow = MSFlexGrid2.rows() - 1;
  if (r >= 1 && r <= std::min(kLastSlot, lastRow)) {
    Picture18.visible = false;
    Command47.visible = false;
    MSFlexGrid2.focusRect = 2;
    s.historyEntry[hf::workComment + r] = slotText;
    s.modifiedFlag = 1;
    store::writeSameWorkMachineRow(MSFlexGrid2, r, listLedgerRecord);
    renumberSameWorkRows(MSFlexGrid2);
    MSFlexGrid2.setRow(r + 1 > lastRow ? 1 : r + 1);
    MSFlexGrid2.setCol(1);
    f8Grid1.setCol(1);
  }
  MSFlexGrid2.focusRect = 0;
  Picture20.visible = true;
}

void ListScreen::Command54_Click() {
  screen::Form* entryScreen = app_.screens().loadedWindow(store::window::historyEntry);
  if (auto* sameWorkGrid =
          entryScreen ? dynamic_cast<screen::Grid*>(entryScreen->findControl("MSFlexGrid12")) : nullptr) {
    sameWorkGrid->redraw = false;
    const int lastRow = std::min(sameWorkGrid->rows(), MSFlexGrid2.rows()) - 1;
    const int lastCol = std::min({kLastMachineCol, sameWorkGrid->cols() - 1, MSFlexGrid2.cols() - 1});
    for (int r = 1; r <= lastRow; ++r)
      for (int c = 1; c <= lastCol; ++c) sameWorkGrid->setTextMatrix(r, c, MSFlexGrid2.textMatrix(r, c));
    renumberSameWorkRows(*sameWorkGrid);
    sameWorkGrid->redraw = true;
    if (sameWorkGrid->rows() > 1 && sameWorkGrid->cols() > 1) {
      sameWorkGrid->setRow(1);
      sameWorkGrid->setCol(1);
    }
    if (screen::Control* chosen = entryScreen->findControl("Command50"))
      chosen->backColor = colour::sameWorkChosen;
  }
  app_.screens().setMousePointer(screen::MousePointer::Default);
  app_.screens().unload(store::window::searchAndMail);
  app_.screens().unload(name());
}

void ListScreen::Command52_Click() {
  Picture20.visible = false;
}

void ListScreen::MSFlexGrid2_Click() {
  MSFlexGrid2.focusRect = 0;
}

}  // namespace lists
