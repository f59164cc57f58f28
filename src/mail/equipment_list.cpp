// The equipment list: every ledger machine by its index row, a filter on a clicked cell, and the
// hand-over of the chosen machine to the window the list was opened for (the history entry, its
// same-work table or the ledger screen), or a copy into a new ledger page.
#include <algorithm>
#include <string>

#include "mail/search_window.h"
#include "mail/search_window_texts.h"
#include "platform/numbers.h"
#include "platform/record_file.h"
#include "store/equipment_grid_fillers.h"
#include "store/file_errors.h"
#include "store/handovers.h"
#include "store/ledger_index.h"
#include "store/messages.h"
#include "store/record_files.h"
#include "store/settings_entries.h"
#include "store/shared_messages.h"
#include "store/text_routines.h"

namespace mail {

namespace sh = store::shared;
namespace lf = store::ledgerField;

namespace {

constexpr int kMinNameWidth = 2300;
constexpr int kWidths[] = {600, 1600, 1250, 1250, 1250, 0, 700};
constexpr int kTitleElements[] = {0, 3, 4, 5, 6, 7, 31};

std::string joined(std::string_view a, std::string_view b) {
  return std::string(a) + "\r" + std::string(b);
}

}  // namespace

void SearchWindow::writeEquipmentHeadings() {
  const store::ProgramState& s = state();
  f5Grid9.setTextMatrix(0, 0, text::numberHeading);
  for (int c = 1; c <= store::kForm11LedgerLastCol; ++c)
    f5Grid9.setTextMatrix(0, c, s.historyColumnTitles[static_cast<std::size_t>(kTitleElements[c])]);
  f5Grid9.setColAlignment(-1, screen::flexAlignLeftCenter);
}

void SearchWindow::showEquipmentCount(long long n) {
  Label73.caption = platform::numberText(static_cast<double>(n)) + std::string(text::countUnit);
}

void SearchWindow::prepareEquipmentList() {
  store::ProgramState& s = state();
  store::openLedgerFile(context());
  f5Grid9.setFixedRows(0);
  f5Grid9.setFixedCols(0);
  f5Grid9.setRows(1);
  f5Grid9.setCols(store::kForm11LedgerLastCol + 1);
  f5Grid9.setFixedRows(1);
  f5Grid9.setFixedCols(1);
  f5Grid9.setRow(0);
  for (int c = 0; c <= store::kForm11LedgerLastCol; ++c)
    if (kWidths[c] > 0) f5Grid9.setColWidth(c, kWidths[c]);
  // The machine-name column is never narrower than its names need; the entry in memory says so
  // from now on, the file keeps its own.
  if (s.sharedSettings.number(sh::machineNameColumnWidth) <= kMinNameWidth)
    s.sharedSettings[sh::machineNameColumnWidth] = std::to_string(kMinNameWidth);
  const double width = std::min(s.sharedSettings.number(sh::machineNameColumnWidth), 1.0e6);
  f5Grid9.setColWidth(5, static_cast<int>(platform::roundHalfEven(width)));
  writeEquipmentHeadings();
  store::fillForm11LedgerGrid(context(), f5Grid9);
  showEquipmentCount(f5Grid9.rows() - 1);
}

void SearchWindow::f5Grid9_Click() {
  f5Grid9.focusRect = 0;
  filterChosen_ = true;
  filterCol_ = f5Grid9.col();
  filterText_ = f5Grid9.text();
}

void SearchWindow::Command74_Click() {
  store::ProgramState& s = state();
  const store::Context cx = context();
  if (f5Grid9.rows() - 1 != s.ledgerCount) {
    store::ask(cx, joined(text::filterRunning[0], text::filterRunning[1]), screen::Buttons::OK,
               store::title::confirm);
    return;
  }
  // Nothing to filter by before a cell of this list was clicked.
  if (!filterChosen_) {
    store::msgDataNotSet(cx);
    return;
  }
  // The rows as the ledger is now, as a fresh fill shows them.
  store::ensureLedgerIndexOrTell(cx);
  f5Grid9.redraw = false;
  f5Grid9.clear();
  f5Grid9.setRow(0);
  writeEquipmentHeadings();
  long long n = 0;
  {
    screen::BusyPointer busy(app_.screens());
    const long long count = std::clamp<long long>(s.ledgerCount, 0, store::LedgerIndex::kLastRow - 1);
    if (filterCol_ >= 1 && filterCol_ <= store::kForm11LedgerLastCol) {
      for (long long j = 1; j <= count; ++j) {
        const std::string_view v = s.ledgerIndex.at(j, filterCol_);
        if (v.empty() || (v != filterText_ && filterText_.find(v) == std::string::npos)) continue;
        f5Grid9.setRow(static_cast<int>(++n));
        store::writeForm11LedgerRow(cx, f5Grid9, j);
      }
    }
    f5Grid9.setRows(static_cast<int>(n) + 2);
    showEquipmentCount(n);
  }
  f5Grid9.redraw = true;
}

void SearchWindow::Command71_Click() {
  store::fillForm11LedgerGrid(context(), f5Grid9);
  showEquipmentCount(f5Grid9.rows() - 1);
}

long long SearchWindow::currentRowRecordNo() {
  f5Grid9.setCol(0);
  const double v = platform::val(f5Grid9.textMatrix(f5Grid9.row(), 0));
  return std::clamp<long long>(platform::roundHalfEven(v), 0, store::LedgerIndex::kLastRow);
}

void SearchWindow::Command72_Click() {
  store::ProgramState& s = state();
  const store::Context cx = context();
  const int targetRow = openedFor_.row;
  const long long shownNo = currentRowRecordNo();
  if (shownNo <= 0) return;
  const std::string machineNo = f5Grid9.textMatrix(f5Grid9.row(), 1);
  // Asked before the read: the record is read into the buffer the ledger page lives in.
  if (auto* keeper = store::loadedTaker<store::PageKeeper>(app_, openedFor_.opener);
      keeper && !keeper->letPageGo())
    return;
  s.currentLedgerNo = shownNo;
  store::openLedgerFile(cx);
  if (!s.files.isOpen(store::slot::ledger)) return;
  long long n = 0;
  try {
    // The machine the row shows is handed on, wherever it stands now; its record is then in the
    // buffer.
    n = store::ledgerRecordOfShownMachine(cx, machineNo, shownNo, s.ledgerRecord);
    if (n == 0 && machineNo.empty()) {
      store::msgDataNotSet(cx);
      return;
    }
    if (n == 0) {
      store::ask(cx, store::msg::machineGoneSinceListed(machineNo), screen::Buttons::OK,
                 store::title::confirm);
      return;
    }
    s.currentLedgerNo = n;
  } catch (const platform::FileError& e) {
    s.fileErrorContext = "設備台帳読込";
    store::handleFileError(cx, e);
    return;
  }
  auto* taker = store::loadedTaker<store::MachineTaker>(app_, openedFor_.opener);
  if (!taker) {
    app_.screens().unload(name());
    return;
  }
  store::MachinePick pick{openedFor_.code, targetRow, n,
                          store::cutAtNulAndTrim(s.ledgerRecord.field(lf::machineNo))};
  if (!taker->takeMachine(pick)) return;
  app_.screens().unload(name());
}

void SearchWindow::Command4_Click() {
  store::ProgramState& s = state();
  const long long n = currentRowRecordNo();
  if (n <= 0) {
    store::msgDataNotSet(context());
    return;
  }
  // The copy opens the ledger screen afresh: a page edited there goes only after its question.
  if (auto* keeper = store::loadedTaker<store::PageKeeper>(app_, store::window::ledger);
      keeper && !keeper->letPageGo())
    return;
  {
    screen::BusyPointer busy(app_.screens());
    app_.screens().unload(store::window::ledger);
    s.callerMode = code::ledgerCopy;
    s.requestedRecordNo = n;
    app_.screens().show(store::window::ledger);
    if (screen::Form* ledger = app_.screens().loadedWindow(store::window::ledger))
      if (screen::Control* copy = ledger->findControl("Command69")) copy->visible = true;
  }
  app_.screens().unload(name());
}

void SearchWindow::Command73_Click() {
  Picture41.visible = false;
  state().callerMode = 0;
  app_.screens().unload(name());
}

}  // namespace mail
