// The ledger's sort: the panel opened in sort mode, the sort into the provisional ledger file,
// the register step that makes the sorted copy the ledger file, the close, and the painter of
// the panel's table, which the machine delete shares.
#include <string>
#include <utility>
#include <vector>

#include "lists/list_screen.h"
#include "lists/list_sort_texts.h"
#include "lists/list_texts.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "store/file_errors.h"
#include "store/ledger_index.h"
#include "store/messages.h"
#include "store/paths.h"
#include "store/record_files.h"
#include "store/shared_messages.h"

namespace lists {

void ListScreen::Command12_Click() {
  store::ProgramState& s = state();
  const store::Context cx = context();
  Picture25.visible = false;
  if (askUpkeepWarning(text::ledgerFirstLine, store::fileName::ledger) &&
      holdUpkeepPanel(store::RecordKind::Ledger)) {
    showPreparingIndicator();
    const platform::DateTime from = now();
    screen::BusyPointer busy(app_.screens());
    // Taken before the file is read, so that a machine another PC adds from now on makes the
    // register step refuse.
    ledgerStampAtOpen = platform::settledStamp(recordFilePath(false));
    ledgerRowsWhole = false;  // the sort makes them the copy's
    ledgerRead.reset();
    ledgerTablesCurrent = false;
    try {
      store::buildLedgerIndex(cx);
    } catch (const platform::FileError& e) {
      s.fileErrorContext = "設備台帳インデックス作成";
      store::handleFileError(cx, e);
    }
    fillForm8LedgerGrid();
    ledgerSorted = false;
    counterD = s.ledgerCount;
    Label7.caption = countText(s.ledgerCount);
    Label9.caption.clear();
    Label6.caption = std::string(text::ledgerSortTitle);
    Label8.backColor = lamp::atRest;
    showUpkeepSeconds(from);
    Command21.visible = true;
    Command25.visible = false;
    for (screen::Control* c : {&Picture14, &Picture7, &Picture8, &Picture6, &Picture27}) c->visible = false;
    Picture13.visible = true;
    Picture11.visible = true;
  }
  Command41.visible = false;
}

void ListScreen::Command21_Click() {
  sortLedgerToWorkFile();
}

bool ListScreen::sortLedgerToWorkFile() {
  store::ProgramState& s = state();
  const store::Context cx = context();
  const platform::DateTime from = now();
  screen::BusyPointer busy(app_.screens());
  hitCount = 0;
  store::openLedgerFile(cx);
  // The copy is made by the sort: opened before it, a folder this PC may only read would be told
  // twice, once as a file that is there and cannot be written.
  s.ledgerTempCount = s.ledgerCount;
  Label7.caption = countText(s.ledgerCount);
  if (!s.files.isOpen(store::slot::ledger)) return false;
  if (s.ledgerCount == 0) {
    store::msgNoMachineNoInLedger(cx);
    return false;
  }

  // A sort refused leaves the table as it was before it, not blank, also behind its box.
  const auto putBack = [&] {
    Command30.visible = false;
    fillForm8LedgerGrid();
  };
  Command30.caption = std::string(text::sortRunning);
  Command30.visible = true;
  clearForm8LedgerGrid();
  store::SortPlan plan;
  if (!writeSortedCopy(store::RecordKind::Ledger, plan, putBack)) return false;
  noteCopyWritten(store::RecordKind::Ledger);
  s.files.close(store::slot::ledger);
  store::openLedgerTempFile(cx);
  if (!s.files.isOpen(store::slot::ledgerTemp)) {
    putBack();
    return false;
  }
  counterD = s.ledgerTempCount;  // the rows were filled from the copy as it was written
  // Rows the copy does not reach stay blank rather than show records of the ledger file.
  for (long long j = s.ledgerTempCount + 1; j <= s.ledgerCount; ++j) s.ledgerIndex.row(j) = {};
  ledgerSorted = true;
  fillForm8LedgerGrid();
  Label8.backColor = lamp::sorted;
  Label7.caption = countText(counterD);
  Label9.caption = std::string(text::sortDone);
  Command30.visible = false;
  Command25.visible = true;
  f8Grid2.focusRect = 0;
  showUpkeepSeconds(from);
  tellUnkeyed(text::noMachineNoWhat, plan.unkeyed());
  return true;
}

void ListScreen::f8Grid2_Click() {
  Label9.caption.clear();
  ledgerRowChosen = true;
}

void ListScreen::Command22_Click() {
  if (registerSortedCopy(store::RecordKind::Ledger, ledgerSorted, counterD, ledgerStampAtOpen)) {
    showNotice(store::notice::registered);
    Command23_Click();
  }
}

void ListScreen::Command23_Click() {
  Picture6.visible = true;
  Picture7.visible = true;
  Picture27.visible = true;
  Picture8.visible = false;
  Command25.visible = false;
  closeLedgerUpkeepPanel();
  Label8.backColor = lamp::closed;
}

// Both closes throw the provisional file away, show page 1 of the ledger file as it is now and
// take the index back from it: the panel left provisional or edited rows there, which the
// machine-number lookups of the other screens would otherwise find.
void ListScreen::closeLedgerUpkeepPanel() {
  store::ProgramState& s = state();
  const store::Context cx = context();
  // Not opened first: an open makes a missing copy, and on a folder this PC may only read tells
  // it as a file that is there and cannot be written.
  store::deleteLedgerTempFile(s);
  ledgerSorted = false;
  ledgerPanelLock.reset();
  store::openLedgerFile(cx);
  // After a register the index is the new file's already; otherwise it holds the panel's rows.
  if (!std::exchange(ledgerTablesCurrent, false)) {
    try {
      store::restoreLedgerIndex(cx);
    } catch (const platform::FileError& e) {
      s.fileErrorContext = "設備台帳インデックス作成";
      store::handleFileError(cx, e);
    }
  }
  listPageNo = 1;
  listCursor = 0;
  showLedgerPage();
  Picture11.visible = false;
  showCountLabels(s.ledgerCount);
}

void ListScreen::fillForm8LedgerGrid() {
  const store::LedgerIndex& index = state().ledgerIndex;
  paintUpkeepTable(f8Grid2, state().ledgerCount, 6,
                   [&](long long j, int c) { return c == 0 ? countText(j) : std::string(index.at(j, c)); });
  ledgerRowChosen = false;
}

void ListScreen::clearForm8LedgerGrid() {
  paintUpkeepTable(f8Grid2, state().ledgerCount, 6, [](long long, int) { return std::string(); });
  ledgerRowChosen = false;
}

}  // namespace lists
