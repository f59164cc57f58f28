// The ledger's machine delete: the panel opened in delete mode, the row delete from its table, the
// register step that writes the ledger without the removed machines, and the close; and the sort
// bar's row delete, which takes a record out of the provisional ledger file.
#include <algorithm>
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

namespace lists {

namespace {

constexpr int kRecordNoColumn = 8;

}  // namespace

void ListScreen::Command33_Click() {
  store::ProgramState& s = state();
  const store::Context cx = context();
  Picture25.visible = false;
  if (askUpkeepWarning(text::ledgerFirstLine, store::fileName::ledger) &&
      holdUpkeepPanel(store::RecordKind::Ledger)) {
    showPreparingIndicator();
    const platform::DateTime from = now();
    for (screen::Control* c : {&Picture27, &Picture7, &Picture8, &Picture6, &Picture13}) c->visible = false;
    Command21.visible = false;
    Label6.caption = std::string(text::ledgerDeleteTitle);
    Label9.caption.clear();
    Label8.backColor = lamp::atRest;
    f8Grid1.focusRect = 2;
    // Taken before the file is read: the register step keeps the records read now.
    ledgerStampAtOpen = platform::settledStamp(recordFilePath(false));
    // The delete table registers rows of the ledger file itself: no provisional copy is made,
    // whose making on a folder this PC may only read was told as a missing ledger file.
    store::openLedgerFile(cx);
    counterD = s.ledgerCount;
    Label7.caption = countText(s.ledgerCount);
    {
      screen::BusyPointer busy(app_.screens());
      ledgerRowsWhole = false;
      ledgerTablesCurrent = false;
      ledgerRead.reset();
      if (s.files.isOpen(store::slot::ledger)) {
        try {
          // The panel's rows from here on: no longer proven to be the ledger's.
          s.ledgerIndexProof = {};
          store::RecordsRead walked;
          store::readLedgerIndexRows(s.ledgerIndex, s.files.at(store::slot::ledger), 1, s.ledgerCount,
                                     &walked);
          ledgerRead = walked;
          ledgerRowsWhole = true;
        } catch (const platform::FileError& e) {
          s.fileErrorContext = "設備台帳インデックス作成";
          store::handleFileError(cx, e);
        }
      }
      s.ledgerTempCount = s.ledgerCount;
      fillForm8LedgerGrid();
    }
    Picture14.visible = true;
    Picture11.visible = true;
    f8Grid2.focusRect = 0;
    showUpkeepSeconds(from);
  }
  Command41.visible = false;
}

void ListScreen::Command35_Click() {
  store::LedgerIndex& index = state().ledgerIndex;
  const long long r = chosenLiveRow(f8Grid2, ledgerRowChosen, counterD);
  if (r == 0) return;
  const platform::DateTime from = now();
  Label8.backColor = lamp::atRest;
  Command30.visible = true;
  screen::BusyPointer busy(app_.screens());
  Command30.caption = std::string(text::machineDeleting);
  // Whole rows move, the classes too, so that every row still describes one machine.
  for (long long j = r; j <= counterD; ++j)
    index.row(j) = j == counterD ? store::LedgerIndex::Row{} : std::move(index.row(j + 1));
  --counterD;
  Label7.caption = countText(counterD);
  fillForm8LedgerGrid();
  Command30.visible = false;
  Label9.caption = std::string(text::deleteDone);
  showUpkeepSeconds(from);
}

void ListScreen::Command36_Click() {
  Picture14.visible = false;
  Picture6.visible = true;
  Picture7.visible = true;
  Picture27.visible = true;
  closeLedgerUpkeepPanel();
}

void ListScreen::Command37_Click() {
  const store::LedgerIndex& index = state().ledgerIndex;
  if (registerTableRows(store::RecordKind::Ledger, ledgerStampAtOpen, counterD,
                        [&](long long j) { return std::string(index.at(j, kRecordNoColumn)); })) {
    showNotice(store::notice::registered);
    Command36_Click();
  }
}

void ListScreen::Command25_Click() {
  store::ProgramState& s = state();
  const store::Context cx = context();
  // Only the provisional file's live records can be taken out: past them are the blank slots of
  // earlier deletes, and past ledgerTempCount nothing at all.
  const long long live = std::min(counterD, s.ledgerTempCount);
  const long long r = chosenLiveRow(f8Grid2, ledgerRowChosen, live);
  if (r == 0) return;
  const platform::DateTime from = now();
  Command30.caption = std::string(text::rowDeleting);
  Command30.visible = true;
  store::openLedgerTempFile(cx);
  screen::BusyPointer busy(app_.screens());
  if (!s.files.isOpen(store::slot::ledgerTemp)) {
    Command30.visible = false;
    return;
  }
  try {
    platform::RecordFile& file = s.files.at(store::slot::ledgerTemp);
    if (!store::removeProvisionalRecord(store::RecordKind::Ledger, file, r, live)) {
      Command30.visible = false;
      return;
    }
    // The copy holds one record less from here on, whatever the rows read back.
    noteCopyWritten(store::RecordKind::Ledger);
    counterD = live - 1;
    ledgerRowsWhole = false;
    s.ledgerIndexProof = {};
    store::readLedgerIndexRows(s.ledgerIndex, file, r, live);
    ledgerRowsWhole = true;
  } catch (const platform::FileError& e) {
    Command30.visible = false;
    s.fileErrorContext = "設備台帳の行削除中";
    store::handleFileError(cx, e);
    return;
  }
  Label7.caption = countText(counterD);
  fillForm8LedgerGrid();
  Label8.backColor = lamp::rowDeleted;
  Command30.visible = false;
  Label9.caption = std::string(text::deleteDone);
  showUpkeepSeconds(from);
}

}  // namespace lists
