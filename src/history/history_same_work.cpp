// The same-work machines of a stored record (fields 78..87, the panel Picture42 with its grid):
// opening the panel, choosing machines through the ledger list or the equipment table, removing
// one, the help boxes, and the per-machine history copies that give every listed machine a
// record (and a report workbook) of its own. And the page that shows the last record.
#include <algorithm>
#include <cctype>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "history/equipment_link_rules.h"
#include "history/equipment_link_texts.h"
#include "history/history_entry_screen.h"
#include "history/history_texts.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "store/equipment_copy.h"
#include "store/file_errors.h"
#include "store/ledger_index.h"
#include "store/messages.h"
#include "store/record_files.h"
#include "store/report_workbooks.h"
#include "store/search_window_handover.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"
#include "store/text_routines.h"

namespace history {

namespace hf = store::historyField;
namespace cl = store::client;

namespace {

constexpr int kPickFromLedgerList = 65;
constexpr int kPickFromEquipmentTable = 66;
constexpr screen::Color kCopiedRow = 0xC0C0FF;
constexpr std::size_t kReportNoLength = 14;
constexpr std::string_view kCopyStep = "保全履歴複写";

// The machine number of a same-work slot: the text after its mark character, trimmed.
std::string machineOfSlot(const std::string& slot) {
  const std::string t = store::cutAtNulAndTrim(slot);
  std::size_t next = 1;
  while (next < t.size() && (static_cast<unsigned char>(t[next]) & 0xC0) == 0x80) ++next;
  return t.size() > next ? store::cutAtNulAndTrim(t.substr(next)) : std::string();
}

// A report number that may name a file: letters and digits only.
bool isPlainReportNo(std::string_view number) {
  return !number.empty() && std::all_of(number.begin(), number.end(),
                                        [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

}  // namespace

int HistoryEntryScreen::sameWorkRows() const {
  return std::clamp(MSFlexGrid12.rows() - 1, 0, hf::sameWorkMachineNo10 - hf::workComment);
}

void HistoryEntryScreen::Command50_Click() {
  store::ProgramState& s = state();
  s.callerMode = kPickFromLedgerList;
  resetHistoryScreen();
  hideForm5Pictures();
  store::openHistoryFile(context());
  if (Label6.caption != text::newPage && s.historyCount >= 1) {
    s.requestedRecordNo = s.currentHistoryNo;
    Label57.caption = std::string(text::sameWorkTitle);
    Picture38.visible = false;
    Picture42.visible = true;
    MSFlexGrid12.focusRect = 2;
    return;
  }
  store::ask(context(), text::sameWorkNotStored, screen::Buttons::OK, store::title::historyCheck);
}

void HistoryEntryScreen::Command65_Click() {
  Picture42.visible = false;
}

void HistoryEntryScreen::MSFlexGrid12_Click() {
  store::ProgramState& s = state();
  // The number column chooses the row for removal.
  if (MSFlexGrid12.col() < 1) return;
  if (s.clientSettings.number(cl::machineSelectFromEquipmentTable) == 0) {
    s.callerMode = kPickFromLedgerList;
    resetHistoryScreen();
    MSFlexGrid12.focusRect = 0;
    if (MSFlexGrid12.col() >= 1) app_.screens().show(store::window::lists);
    return;
  }
  store::openSearchWindow(app_, name(), kPickFromEquipmentTable, MSFlexGrid12.row());
}

void HistoryEntryScreen::Label81_Click() {
  store::ProgramState& s = state();
  const store::Context cx = context();
  const bool table = store::ask(cx, joinLines(text::sourceQuestion), screen::Buttons::YesNo,
                                store::title::confirm) == screen::vbYes;
  store::loadClientSettings(s);
  s.clientSettings[cl::machineSelectFromEquipmentTable] = table ? "1" : "0";
  store::saveClientSettings(cx);
  Label81.backColor = table ? colour::equipmentTable : colour::white;
  Label64.caption = std::string(table ? text::equipmentTableList : text::ledgerList);
}

void HistoryEntryScreen::Command66_Click() {
  store::ProgramState& s = state();
  const int n = sameWorkRows();
  const int r = MSFlexGrid12.row();
  if (r < 1 || r > n) return;  // the heading row holds no machine
  MSFlexGrid12.focusRect = 0;
  MSFlexGrid12.redraw = false;
  for (int row = r; row < n; ++row) {
    for (int c = 0; c <= 7; ++c) MSFlexGrid12.setTextMatrix(row, c, MSFlexGrid12.textMatrix(row + 1, c));
    s.historyEntry[hf::workComment + row] = s.historyEntry[hf::workComment + row + 1];
  }
  s.historyEntry[hf::workComment + n].clear();
  for (int c = 0; c <= 7; ++c) MSFlexGrid12.setTextMatrix(n, c, "");
  int count = 0;
  for (int row = 1; row <= n; ++row)
    if (!store::cutAtNulAndTrim(MSFlexGrid12.textMatrix(row, 1)).empty())
      MSFlexGrid12.setTextMatrix(row, 0, platform::numberText(++count));
  MSFlexGrid12.redraw = true;
  MSFlexGrid12.focusRect = 2;
  MSFlexGrid12.setRow(1);
  MSFlexGrid12.setCol(0);
  s.modifiedFlag = 1;
}

void HistoryEntryScreen::Command68_Click() {
  for (std::span<const std::string_view> box : {std::span<const std::string_view>(text::sameWorkHelp1),
                                                std::span<const std::string_view>(text::sameWorkHelp2),
                                                std::span<const std::string_view>(text::sameWorkHelp3),
                                                std::span<const std::string_view>(text::sameWorkHelp4)})
    store::ask(context(), joinLines(box), screen::Buttons::OK, store::title::historyCheck);
}

void HistoryEntryScreen::Command67_Click() {
  store::ProgramState& s = state();
  const store::Context cx = context();
  store::openHistoryFile(cx);
  if (Label6.caption != text::storedPage || s.currentHistoryNo > s.historyCount) {
    store::ask(cx, text::sameWorkNotStored, screen::Buttons::OK, store::title::historyCheck);
    return;
  }
  const long long shownNo = s.currentHistoryNo;
  s.workCountText = store::cutAtNulAndTrim(s.historyEntry[hf::reportNo]);
  std::vector<std::string> taken{s.workCountText};
  std::vector<std::string> kept;  // slots whose machine got no copy stay in the list
  bool stopped = false;
  for (int r = 1; r <= sameWorkRows(); ++r) {
    const std::string slot = s.historyEntry[hf::workComment + r];
    const std::string machineNo = machineOfSlot(slot);
    if (machineNo.empty()) continue;
    const CopyResult result = stopped ? CopyResult::Refused : appendPerMachineCopy(machineNo, r, taken);
    if (result == CopyResult::Made) continue;
    kept.push_back(slot);
    if (result == CopyResult::NoLedgerRecord)
      store::ask(cx, " " + machineNo + std::string(text::copyMachineNotInLedger), screen::Buttons::OK,
                 store::title::historyCheck);
    if (result == CopyResult::Refused) stopped = true;
  }
  s.currentHistoryNo = shownNo;
  for (int r = 1; r <= sameWorkRows(); ++r)
    s.historyEntry[hf::workComment + r] =
        r <= static_cast<int>(kept.size()) ? kept[static_cast<std::size_t>(r - 1)] : "";
  s.recordCopiedFlag = 0;
  s.modifiedFlag = 1;
  showHistoryEntry();
}

HistoryEntryScreen::CopyResult HistoryEntryScreen::appendPerMachineCopy(const std::string& machineNo, int row,
                                                                        std::vector<std::string>& taken) {
  store::ProgramState& s = state();
  const store::Context cx = context();
  s.keyWord = machineNo;
  store::findOneMachineInLedger(cx);
  if (s.lookupStatus != 2) return CopyResult::NoLedgerRecord;
  store::openHistoryFileToAdd(cx);
  // Full (openHistoryFile has shown the capacity notice) or not opened: no copy and no workbook.
  if (!s.files.isOpen(store::slot::history) || s.historyCount >= s.recordCapacity - 1)
    return CopyResult::Refused;

  const store::HistoryEntry shown = s.historyEntry;
  const std::string shownComment = s.workCommentText;
  CopyResult result = CopyResult::Refused;
  std::string workbook;
  std::optional<store::StepRefusal> lostAfterWrite;
  try {
    store::openLedgerFile(cx);
    store::readLedgerRecord(s, s.foundLedgerNo);
    store::HistoryEntry& e = s.historyEntry;
    store::copyLedgerRecordToEntry(s);
    for (int f : {hf::opportunityLossAmount, hf::actualLossAmount, hf::operatingRatePercent, hf::mtbfHours,
                  hf::mttrMinutes, hf::failureCount})
      e[f] = "  ";
    for (int f : {hf::shortStopCount, hf::workCount}) e[f].clear();
    // The copy keeps the occurrence date; the other dates and times, and what is worked out from
    // them, are the copied machine's own business.
    for (int f : {hf::workStartDate, hf::workStartTime, hf::workEndDate, hf::workEndTime, hf::occurrenceTime,
                  hf::completionDate, hf::completionTime, hf::elapsedTime, hf::workTime, hf::workMinutes,
                  hf::labourCost})
      e[f].clear();
    for (int f = hf::sameWorkMachineNo1; f <= hf::sameWorkMachineNo10; ++f) e[f].clear();
    // A copy never shares its source's report number: that number names the source's workbook.
    e[hf::reportNo].clear();
    if (s.workCountText.size() == kReportNoLength) {
      s.recordCopiedFlag = 1;
      createPerMachineHistoryCopies(row, taken);
      if (!store::cutAtNulAndTrim(e[hf::reportNo]).empty()) workbook = s.filePath;
    }
    store::packHistoryRecord(s);
    // A copy written under a hold lost meanwhile is in the file, naming its workbook: both stay,
    // and its machine is done as after any copy.
    lostAfterWrite = store::writtenThoughHoldLost(s, [&] { store::appendHistoryRecord(s); });
    result = CopyResult::Made;
  } catch (const platform::FileError& err) {
    if (!workbook.empty()) {
      try {
        platform::deleteFile(workbook);  // its record was not written
      } catch (const platform::FileError&) {
      }
    }
    s.fileErrorContext = kCopyStep;
    s.historyEntry = shown;
    s.workCommentText = shownComment;
    store::handleFileError(cx, err);
    return CopyResult::Refused;
  }
  s.historyEntry = shown;
  s.workCommentText = shownComment;
  if (lostAfterWrite) store::tellRefusal(cx, kCopyStep, *lostAfterWrite);
  return result;
}

void HistoryEntryScreen::createPerMachineHistoryCopies(int row, std::vector<std::string>& taken) {
  store::ProgramState& s = state();
  store::HistoryEntry& e = s.historyEntry;
  s.filePath.clear();
  if (s.workCountText.size() != kReportNoLength) return;
  s.keyWord = store::cutAtNulAndTrim(e[hf::occurrenceDate]);
  if (!isPlainReportNo(s.workCountText) || !makeUniqueReportNumber(taken)) {
    e[hf::reportNo].clear();
    return;
  }
  const std::string source = store::existingReportForCopy(s, s.workCountText);
  if (!source.empty()) {
    // The copy takes only a name no file has: another PC that took the number in the same second
    // keeps its workbook, and this copy takes the next free number.
    for (int attempt = 0;; ++attempt) {
      const std::string number = store::cutAtNulAndTrim(e[hf::reportNo]);
      const std::string target = store::reportWorkbookPath(s, store::reportKindOfEntry(e), number);
      if (copyPerMachineReportFile(source, target, row)) {
        taken.push_back(number);
        s.filePath = target;
        return;
      }
      taken.push_back(number);
      if (e[hf::reportNo].empty() || attempt == 10 || !makeUniqueReportNumber(taken)) break;
    }
    e[hf::reportNo].clear();
    return;
  }
  store::ask(context(), s.workCountText + std::string(text::noSourceWorkbook), screen::Buttons::OK,
             store::title::historyCheck);
  e[hf::reportNo].clear();
}

bool HistoryEntryScreen::makeUniqueReportNumber(const std::vector<std::string>& taken) {
  store::ProgramState& s = state();
  // Copies made within one second would share the clock's number: each takes the first second
  // from now that no record, no copy of this batch and no workbook of any kind uses.
  std::set<std::string> used = reportNumbersInUse(store::reportDatePart(s.keyWord));
  used.insert(taken.begin(), taken.end());
  const auto number = store::freeReportNumber(s, s.keyWord, app_.clock().now(), used);
  s.historyEntry[hf::reportNo] = number.value_or("");
  return number.has_value();
}

bool HistoryEntryScreen::copyPerMachineReportFile(const std::string& from, const std::string& to, int row) {
  store::ProgramState& s = state();
  s.recordCopiedFlag = 0;
  try {
    platform::copyWithoutReplacing(from, to);
  } catch (const platform::FileError& e) {
    // A failure the failure table names (a full disk, the share's error, the source gone) stops the
    // copies, told by it: a record without the report its source has would not be told at all.
    if (store::refusalOf(s, e)) throw;
    // Only a name another PC took in the meantime is worth a second number.
    if (!platform::isNameTaken(e)) s.historyEntry[hf::reportNo].clear();
    return false;
  }
  MSFlexGrid12.setRow(row);
  MSFlexGrid12.setCol(0);
  MSFlexGrid12.setCellBackColor(kCopiedRow);
  return true;
}

void HistoryEntryScreen::showLastRecordOrNew() {
  store::ProgramState& s = state();
  const store::Context cx = context();
  store::openHistoryFile(cx);
  if (s.historyCount != 0) {
    try {
      store::readHistoryRecord(s, s.historyCount);
    } catch (const platform::FileError& e) {
      s.fileErrorContext = "保全履歴読込";
      store::handleFileError(cx, e);
      return;
    }
    store::unpackHistoryRecord(s);
    s.currentHistoryNo = s.historyCount;
    Label6.caption = std::string(text::storedPage);
  } else {
    s.currentHistoryNo = 1;
    Label6.caption = std::string(text::newPage);
    clearHistoryEntry();
  }
  showHistoryEntry();
}

}  // namespace history
