// The equipment part of the page and its link to the ledger: the machine-number panel and its
// quotes, the code labels that compose a machine number, the clears, the installed count, the
// ledger check that offers to make the machine's ledger record, and the index rebuild behind the
// link marker.
#include <optional>
#include <string>

#include "history/equipment_link_rules.h"
#include "history/equipment_link_texts.h"
#include "history/history_entry_screen.h"
#include "history/history_texts.h"
#include "platform/datetime.h"
#include "platform/file_lock.h"
#include "platform/numbers.h"
#include "store/equipment_copy.h"
#include "store/file_errors.h"
#include "store/ledger_index.h"
#include "store/messages.h"
#include "store/paths.h"
#include "store/record_files.h"
#include "store/search_window_handover.h"
#include "store/settings_entries.h"
#include "store/shared_messages.h"
#include "store/text_routines.h"

namespace history {

namespace hf = store::historyField;
namespace lf = store::ledgerField;

namespace {

constexpr int kQuoteFromLedgerList = 51;
constexpr int kQuoteFromEquipmentTable = 62;
constexpr const char* kLedgerRegistration = "設備台帳登録";

}  // namespace

std::array<screen::Label*, 5> HistoryEntryScreen::codeLabels() {
  return {&Label26, &Label27, &Label28, &Label29, &Label10};
}

void HistoryEntryScreen::Command16_Click() {
  store::ProgramState& s = state();
  s.reopenFlag = Label6.caption == text::newPage ? 1 : 0;
  s.requestedRecordNo = s.currentHistoryNo;
  resetHistoryScreen();
  if (s.callerMode != kQuoteFromLedgerList) return;
  Picture2.visible = false;
  // The screen is unloaded while the list is open; what was typed comes back with the quote.
  s.quoteKeptEntry = s.historyEntry;
  s.quoteKeptComment = s.workCommentText;
  s.quoteKeptModified = s.modifiedFlag;
  s.quoteEntryKept = true;
  app_.screens().show(store::window::lists);
  app_.screens().unload(name());
}

void HistoryEntryScreen::Command79_Click() {
  resetHistoryScreen();
  store::openSearchWindow(app_, name(), kQuoteFromEquipmentTable);
}

void HistoryEntryScreen::Command58_Click() {
  store::ProgramState& s = state();
  s.historyEntry[hf::machineNo] = std::string(text::noLedgerMachine);
  SF5grid1.setRow(1);
  SF5grid1.setCol(1);
  SF5grid1.setText(s.historyEntry[hf::machineNo]);
  Command19.backColor = colour::button;
  Command60.backColor = colour::button;
  Picture2.visible = false;
  s.modifiedFlag = 1;
}

void HistoryEntryScreen::Command29_Click() {
  CodeLabels captions;
  const auto labels = codeLabels();
  for (std::size_t i = 0; i < labels.size(); ++i) captions[i] = labels[i]->caption;
  const CodeLabels joined = hyphenateCodes(captions);
  for (std::size_t i = 0; i + 1 < labels.size(); ++i)
    if (joined[i] != store::cutAtNulAndTrim(captions[i])) labels[i]->caption = joined[i];
}

void HistoryEntryScreen::Command18_Click() {
  store::ProgramState& s = state();
  const store::Context cx = context();
  CodeLabels captions;
  const auto labels = codeLabels();
  for (std::size_t i = 0; i < labels.size(); ++i) captions[i] = labels[i]->caption;
  const std::string composed = composeMachineNo(captions);
  if (composed.empty()) {
    store::msgMachineNoMissing(cx);
  } else if (!fitsMachineNoField(composed)) {
    // The record would cut it; the labels stay so the codes can be seen and composed again.
    store::ask(
        cx,
        store::msg::lines({"　" + composed + std::string(text::machineNoTooLong1), text::machineNoTooLong2}),
        screen::Buttons::OK, store::title::confirm);
    return;
  } else {
    if (store::ask(cx, composed + std::string(text::reflectMachineNoTail), screen::Buttons::YesNo,
                   store::title::confirm) == screen::vbYes) {
      s.historyEntry[hf::machineNo] = store::cutAtNulAndTrim(composed);
      SF5grid1.setTextMatrix(1, 1, s.historyEntry[hf::machineNo]);
      s.modifiedFlag = 1;
    }
    resetHistoryScreen();
  }
  clearMachineNoPartsForm5();
}

void HistoryEntryScreen::Command26_Click() {
  clearMachineNoPartsForm5();
}

void HistoryEntryScreen::Command35_Click() {
  store::ProgramState& s = state();
  resetHistoryScreen();
  Picture2.visible = false;
  if (store::ask(context(), text::clearEquipmentQuestion, screen::Buttons::YesNo, store::title::confirm) ==
      screen::vbYes) {
    for (int r = 2; r <= 5; ++r) {
      SF5grid1.setTextMatrix(r, 1, "");
      s.historyEntry[hf::machineNo + r - 1].clear();
    }
    for (int r = 0; r <= 15; ++r) {
      SF5Grid2.setTextMatrix(r, 1, "");
      s.historyEntry[hf::jobType + r].clear();
    }
    s.modifiedFlag = 1;
  }
  MSFlexGrid11.clear();
  SF5grid1.setRow(1);
  SF5grid1.setCol(1);
  SF5grid1.focusRect = 0;
}

void HistoryEntryScreen::Command42_Click() {
  store::ProgramState& s = state();
  s.historyEntry[hf::installedCount] = store::cutAtNulAndTrim(Combo6.text());
  SF5Grid2.setTextMatrix(s.clickedRow, 1, s.historyEntry[hf::installedCount]);
  Text1.setText(SF5Grid2.textMatrix(s.clickedRow, 1));
  s.modifiedFlag = 1;
}

void HistoryEntryScreen::Command43_Click() {
  Picture25.visible = false;
}

HistoryEntryScreen::NewLedgerPage HistoryEntryScreen::appendLedgerRecordFromEntry() {
  store::ProgramState& s = state();
  const store::Context cx = context();
  // A blank buffer: nothing of the machine the buffer held last (picture, detail specification,
  // survey results, calendar) reaches the new record.
  s.ledgerRecord.clearAllButReserved();
  store::copyEntryToLedgerRecord(s);
  s.ledgerRecord.setField(lf::calendarFlag, "0");
  const std::string machineNo = store::cutAtNulAndTrim(s.ledgerRecord.field(lf::machineNo));
  s.ledgerRecord.setField(lf::machineNo, machineNo);
  store::openLedgerFileToAdd(cx);
  // Full (openLedgerFile has shown the capacity notice) or not opened (the missing-file message).
  if (!s.files.isOpen(store::slot::ledger) || s.ledgerCount >= s.recordCapacity - 1)
    return NewLedgerPage::None;
  bool foundNow = false;
  std::optional<platform::FileError> failure;
  std::optional<store::StepRefusal> refused;  // kept as its kind: a copy of the error loses its type
  std::optional<store::StepRefusal> lostAfterWrite;  // appended, told in place of the success
  const auto keep = [&](const platform::FileError& e, const char* step) {
    s.fileErrorContext = step;
    refused = store::refusalOf(s, e);
    if (!refused) failure = e;
  };
  try {
    // The lookup that found no page was made before the question: another PC may have added the
    // machine since (its own page, a rebuild taking it from the history). Looked up again from
    // the index file and the ledger as they are under the lock, and appended under it, so that
    // no machine gets two pages. Nothing is asked while the lock is held.
    const auto lock = store::lockSharedFilesForStep(s);
    try {
      store::loadLedgerIndex(cx);
      s.keyWord = machineNo;
      store::findLedgerByMachineNo(cx);
      foundNow = s.lookupStatus == 2;
      if (foundNow) s.currentLedgerNo = s.foundLedgerNo;
    } catch (const platform::FileError& e) {
      keep(e, "設備台帳読込");
    }
    if (!foundNow && !failure && !refused) {
      // Filled meanwhile: the next opening tells so.
      if (!s.files.isOpen(store::slot::ledger) || s.ledgerCount >= s.recordCapacity - 1)
        return NewLedgerPage::None;
      try {
        s.currentLedgerNo =
            store::appendedThoughHoldLost(s, [&] { return store::appendLedgerRecord(s); }, lostAfterWrite);
      } catch (const platform::FileError& e) {
        keep(e, kLedgerRegistration);
      }
    }
  } catch (const platform::FileError& e) {
    // The lock refused: another PC's step, or a folder this PC may only read.
    keep(e, kLedgerRegistration);
  }
  if (refused) {
    s.files.closeAll();
    store::tellRefusal(cx, s.fileErrorContext, *refused);
    return NewLedgerPage::None;
  }
  if (failure) {
    store::handleFileError(cx, *failure);
    return NewLedgerPage::None;
  }
  if (foundNow) {
    store::ask(
        cx,
        store::msg::lines({std::string(text::foundSinceHead) + machineNo + std::string(text::foundSinceTail),
                           text::foundSinceUsed}),
        screen::Buttons::OK, store::title::confirm);
    return NewLedgerPage::FoundSince;
  }
  // A page appended under a hold lost meanwhile is the machine's page as any other: its row and
  // marker follow, the row under a take of its own.
  if (lostAfterWrite) store::tellRefusal(cx, kLedgerRegistration, *lostAfterWrite);
  // The index file is reloaded, given this row and saved under the lock: rows other PCs wrote
  // meanwhile (a sort register renumbers them all) survive.
  s.keyWord = machineNo;
  if (!store::storeLedgerIndexRow(cx, s.currentLedgerNo)) store::tellLedgerIndexNotStored(cx);
  Label23.backColor = colour::markerSet;
  return NewLedgerPage::Appended;
}

void HistoryEntryScreen::setubidaicyoukakuninn() {
  store::ProgramState& s = state();
  const store::Context cx = context();
  const std::string machineNo = store::cutAtNulAndTrim(s.workArray[2]);
  if (machineNo == text::noLedgerMachine) return;
  s.keyWord = machineNo;
  s.specLabelBase = 0;
  // A blank number is no machine: it would match every empty index row or make a nameless record.
  if (machineNo.empty()) return;
  store::findOneMachineInLedger(cx);
  s.currentLedgerNo = s.foundLedgerNo;
  if (s.lookupStatus != 1) return;
  if (store::ask(cx, store::msg::lines({text::notInLedger, text::createLedgerWithSpec}),
                 screen::Buttons::YesNo, store::title::confirm) != screen::vbYes)
    return;
  if (appendLedgerRecordFromEntry() == NewLedgerPage::Appended) s.specLabelBase = 1;
}

void HistoryEntryScreen::Label23_Click() {
  store::ProgramState& s = state();
  const store::Context cx = context();
  resetHistoryScreen();
  if (store::ask(cx, store::msg::lines({text::rebuildIndex1, text::rebuildIndex2}), screen::Buttons::YesNo,
                 store::title::confirm) != screen::vbYes)
    return;
  const platform::DateTime started = app_.clock().now();
  try {
    store::openLedgerFile(cx);
    store::rebuildLedgerIndexFile(cx);
  } catch (const platform::FileError& e) {
    s.fileErrorContext = "設備台帳インデックス作成";
    store::handleFileError(cx, e);
    return;
  }
  if (s.clientSettings.isOn(store::client::elapsedTimeDisplay)) {
    Label58.foreColor = colour::white;
    Label58.caption =
        platform::numberText(static_cast<double>(platform::diffSeconds(started, app_.clock().now()))) + "s";
  }
}

}  // namespace history
