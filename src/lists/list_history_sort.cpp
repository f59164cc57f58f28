// The history's sort and row delete: the panel opened in sort or delete mode, the sort into the
// provisional history file, the row delete from that file and from the delete table, the
// register steps that make either result the history file, and the two closes.
#include <string>
#include <utility>
#include <vector>

#include "lists/list_screen.h"
#include "lists/list_sort_texts.h"
#include "lists/list_texts.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "store/file_errors.h"
#include "store/messages.h"
#include "store/paths.h"
#include "store/record_files.h"
#include "store/shared_messages.h"
#include "store/simple_history_cache.h"
#include "store/text_routines.h"

namespace lists {

namespace {

constexpr int kRecordNoColumn = 9;

// The history index walked afresh, as the panel's tables need it; a failed walk is told.
bool reloadHistoryIndex(const store::Context& cx) {
  cx.state.historyIndexProof = {};
  return store::ensureHistoryIndexOrTell(cx);
}

}  // namespace

void ListScreen::Command8_Click() {
  openHistoryUpkeepPanel(false);
}

void ListScreen::Command34_Click() {
  openHistoryUpkeepPanel(true);
}

void ListScreen::openHistoryUpkeepPanel(bool deleteMode) {
  store::ProgramState& s = state();
  const store::Context cx = context();
  Picture21.visible = false;
  Picture25.visible = false;
  Label15.caption.clear();
  if (!askUpkeepWarning(deleteMode ? text::historyDeleteFirstLine : text::historySortFirstLine,
                        store::fileName::history) ||
      !holdUpkeepPanel(store::RecordKind::History)) {
    Command41.visible = false;
    return;
  }
  showPreparingIndicator();
  {
    screen::BusyPointer busy(app_.screens());
    Picture3.visible = false;
    Picture4.visible = false;
    Picture27.visible = false;
    const platform::DateTime from = now();
    // Taken before the file is read: a record another PC adds from now on makes the register
    // step refuse, instead of dropping that record.
    historyStampAtOpen = platform::settledStamp(recordFilePath(true));
    // One walk for the cache and the index. The delete table's rows are what the register step
    // keeps: they must be the file as it is now, not the index of when the list opened. What it
    // read tells a register whether the cache rows are of the records it replaces.
    store::RecordsRead walked{-1, 0};
    historyCacheWhole = store::rebuildSimpleHistoryCache(cx, true, &walked);
    historyRead = walked.count >= 0 ? std::optional(walked) : std::nullopt;
    historyCacheRead = historyRead;
    historyRowsWhole = historyCacheWhole || reloadHistoryIndex(cx);
    historyTablesCurrent = false;
    fillForm8HistoryGrid();
    historySorted = false;
    Label10.caption.clear();
    Label12.caption = countText(s.historyCount);
    f8Grid1.focusRect = 2;
    if (!deleteMode) {
      Picture11.visible = false;
      Picture16.visible = false;
      Command26.visible = false;
      Label14.caption = std::string(text::historySortTitle);
      Picture15.visible = true;
      Picture12.visible = true;
    } else {
      historyDeleteCount = s.historyCount;
      Label14.caption = std::string(text::historyDeleteTitle);
      Label11.backColor = lamp::atRest;
      f8Grid3.focusRect = 0;
      Command34.visible = true;
      Picture15.visible = false;
      Picture12.visible = true;
      Picture16.visible = true;
    }
    showUpkeepSeconds(from);
  }
  Command41.visible = false;
}

void ListScreen::Command29_Click() {
  sortHistoryToWorkFile();
}

bool ListScreen::sortHistoryToWorkFile() {
  store::ProgramState& s = state();
  const store::Context cx = context();
  const platform::DateTime from = now();
  screen::BusyPointer busy(app_.screens());
  hitCount = 0;
  store::openHistoryFile(cx);
  if (!s.files.isOpen(store::slot::history)) return false;
  if (s.historyCount == 0) {
    store::msgNoHistoryData(cx);
    return false;
  }

  // The panel shows the sort under way only now, and stands as before it again ahead of any box
  // that refuses it: not "Sort実施中" over a blank table.
  const std::string stateLine = Label10.caption;
  const auto putBack = [&] {
    Label10.caption = stateLine;
    Command31.visible = false;
    fillForm8HistoryGrid();
  };
  Label10.caption = std::string(text::sorting);
  Command31.caption = std::string(text::sortRunning);
  Command31.visible = true;
  clearForm8HistoryGrid();
  store::SortPlan plan;
  if (!writeSortedCopy(store::RecordKind::History, plan, putBack)) return false;
  noteCopyWritten(store::RecordKind::History);
  store::openHistoryTempFile(cx);
  if (!s.files.isOpen(store::slot::historyTemp)) {
    putBack();
    return false;
  }
  // The rows were filled from the copy as it was written.
  historySortCount = s.historyTempCount;
  historySorted = true;
  fillForm8HistoryGrid();
  Label11.backColor = lamp::sorted;
  Label12.caption = countText(historySortCount);
  Label10.caption = std::string(text::sortDone);
  Command26.visible = true;
  f8Grid3.focusRect = 0;
  Command31.visible = false;
  showUpkeepSeconds(from);
  tellUnkeyed(text::noDateWhat, plan.unkeyed());
  return true;
}

// Rows first..last of the history index from the provisional file.
void ListScreen::refreshHistoryIndexRows(const platform::RecordFile& file, long long first, long long last) {
  state().historyIndexProof = {};  // the copy's rows, not the history's
  file.forEach(first, last, [&](long long j, std::string_view record) {
    store::readHistoryIndexRow(state().historyIndex, j, record);
    return true;
  });
}

void ListScreen::f8Grid3_Click() {
  Label10.caption.clear();
  historyRowChosen = true;
}

void ListScreen::Command26_Click() {
  store::ProgramState& s = state();
  const store::Context cx = context();
  const long long r = chosenLiveRow(f8Grid3, historyRowChosen, historySortCount);
  if (r == 0) return;
  const platform::DateTime from = now();
  Command31.caption = std::string(text::rowDeleting);
  Command31.visible = true;
  screen::BusyPointer busy(app_.screens());
  store::openHistoryTempFile(cx);
  if (!s.files.isOpen(store::slot::historyTemp)) {
    Command31.visible = false;
    return;
  }
  try {
    platform::RecordFile& file = s.files.at(store::slot::historyTemp);
    if (!store::removeProvisionalRecord(store::RecordKind::History, file, r, historySortCount)) {
      Command31.visible = false;
      return;
    }
    // The copy holds one record less from here on, whatever the rows read back.
    noteCopyWritten(store::RecordKind::History);
    --historySortCount;
    if (r <= static_cast<long long>(historySortOrigins.size()))
      historySortOrigins.erase(historySortOrigins.begin() + (r - 1));
    historyRowsWhole = false;
    refreshHistoryIndexRows(file, r, historySortCount + 1);
    historyRowsWhole = true;
  } catch (const platform::FileError& e) {
    Command31.visible = false;
    s.fileErrorContext = "保全履歴の行削除中";
    store::handleFileError(cx, e);
    return;
  }
  fillForm8HistoryGrid();
  Label12.caption = countText(historySortCount);
  Label10.caption = std::string(text::deleteDone);
  Label11.backColor = lamp::rowDeleted;
  Command31.visible = false;
  showUpkeepSeconds(from);
}

void ListScreen::Command38_Click() {
  state().historyIndexProof = {};  // the copy's rows from here on, not the history's
  store::HistoryIndex& index = state().historyIndex;
  const long long r = chosenLiveRow(f8Grid3, historyRowChosen, historyDeleteCount);
  if (r == 0) return;
  Command31.caption = std::string(text::rowDeleting);
  Command31.visible = true;
  screen::BusyPointer busy(app_.screens());
  Picture21.visible = false;
  Picture25.visible = false;
  const platform::DateTime from = now();
  Label11.backColor = lamp::atRest;
  // Whole rows move, so that each still describes the record its number names.
  for (long long j = r; j <= historyDeleteCount; ++j)
    index.row(j) = j == historyDeleteCount ? store::HistoryIndex::Row{} : std::move(index.row(j + 1));
  --historyDeleteCount;
  Label12.caption = countText(historyDeleteCount);
  Label11.backColor = lamp::rowDeleted;
  fillForm8HistoryGrid();
  Command31.visible = false;
  Label10.caption = std::string(text::deleteDone);
  showUpkeepSeconds(from);
}

void ListScreen::Command28_Click() {
  if (registerSortedCopy(store::RecordKind::History, historySorted, historySortCount, historyStampAtOpen)) {
    showNotice(store::notice::registered);
    Command27_Click();
  }
}

void ListScreen::Command40_Click() {
  const store::HistoryIndex& index = state().historyIndex;
  if (registerTableRows(store::RecordKind::History, historyStampAtOpen, historyDeleteCount,
                        [&](long long j) { return index.at(j, kRecordNoColumn); })) {
    showNotice(store::notice::registered);
    Command39_Click();
  }
}

void ListScreen::Command27_Click() {
  Picture27.visible = true;
  Picture3.visible = true;
  Picture4.visible = true;
  Picture2.visible = false;
  Picture12.visible = false;
  closeHistoryUpkeepPanel();
  Label11.backColor = lamp::atRest;
  Command26.visible = false;
}

void ListScreen::Command39_Click() {
  Picture16.visible = false;
  Picture12.visible = false;
  Picture3.visible = true;
  Picture4.visible = true;
  Picture27.visible = true;
  closeHistoryUpkeepPanel();
}

// Both closes throw the provisional file away and show page 1 of the history file as it is now.
void ListScreen::closeHistoryUpkeepPanel() {
  store::ProgramState& s = state();
  const store::Context cx = context();
  // Not opened first: an open makes a missing copy, and on a folder this PC may only read tells
  // it as a file that is there and cannot be written.
  try {
    store::deleteHistoryTempFile(s);
  } catch (const platform::FileError&) {
    // Nothing to throw away.
  }
  historySorted = false;
  historyPanelLock.reset();
  store::openHistoryFile(cx);
  listPageNo = 1;
  listCursor = 0;
  // After a register the index is the new file's already; otherwise it holds the panel's rows.
  if (!std::exchange(historyTablesCurrent, false)) reloadHistoryIndex(cx);
  showHistoryPage();
  showCountLabels(s.historyCount);
}

void ListScreen::fillForm8HistoryGrid() {
  const store::HistoryIndex& index = state().historyIndex;
  paintUpkeepTable(f8Grid3, state().historyCount, 3, [&](long long j, int c) {
    return c == 0 ? countText(j) : store::cutAtNulAndTrim(index.at(j, c));
  });
  historyRowChosen = false;
}

void ListScreen::clearForm8HistoryGrid() {
  paintUpkeepTable(f8Grid3, state().historyCount, 3, [](long long, int) { return std::string(); });
  historyRowChosen = false;
}

}  // namespace lists
