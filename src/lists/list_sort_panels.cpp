// What the sort and delete panels of both lists share: the warning before they open, the row a
// row delete may act on, the painter of their tables, the register step and the seconds shown.
#include <algorithm>
#include <string>
#include <utility>

#include "lists/list_screen.h"
#include "lists/list_sort_texts.h"
#include "lists/list_texts.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/record_file.h"
#include "store/file_errors.h"
#include "store/ledger_index.h"
#include "store/paths.h"
#include "store/settings_entries.h"
#include "store/simple_history_cache.h"

namespace lists {

namespace cl = store::client;

bool ListScreen::holdUpkeepPanel(store::RecordKind kind) {
  const bool history = kind == store::RecordKind::History;
  std::unique_ptr<platform::HeldByte>& held = history ? historyPanelLock : ledgerPanelLock;
  if (held) return true;
  store::PanelHold hold = store::holdUpkeepPanel(state(), kind);
  if (hold.refused) {
    store::ask(context(), text::panelBusyNotice(history ? store::fileName::history : store::fileName::ledger),
               screen::Buttons::OK, text::upkeepTitle);
    return false;
  }
  held = std::move(hold.lock);
  (history ? historyCopyWritten : ledgerCopyWritten) = {};
  return true;
}

void ListScreen::noteCopyWritten(store::RecordKind kind) {
  const bool history = kind == store::RecordKind::History;
  (history ? historyCopyWritten : ledgerCopyWritten) = platform::fileStamp(provisionalFilePath(history));
}

bool ListScreen::askUpkeepWarning(std::string_view firstLine, std::string_view fileName) {
  return store::ask(context(), text::upkeepWarning(firstLine, fileName), screen::Buttons::YesNo,
                    store::title::confirm) == screen::vbYes;
}

// A table is painted through its current cell, which then stands on its last row: a delete
// without a click since would take that row, so a click is asked for, and a row past the live
// ones (empty, or a blank slot of the provisional file) is refused: deleting it would lower the
// count and the register step would then leave out a real record.
long long ListScreen::chosenLiveRow(const screen::Grid& table, bool chosen, long long live) {
  const store::Context cx = context();
  if (!chosen) {
    store::ask(cx, text::chooseRowFirst, screen::Buttons::OK, text::upkeepTitle);
    return 0;
  }
  const long long r = table.row();
  if (r < 1 || r > live) {
    store::ask(cx, text::rowHoldsNoRecord, screen::Buttons::OK, text::upkeepTitle);
    return 0;
  }
  state().clickedRow = static_cast<int>(r);
  return r;
}

void ListScreen::paintUpkeepTable(screen::Grid& table, long long count, int lastCol,
                                  const std::function<std::string(long long, int)>& cell) {
  table.redraw = false;
  table.setRows(static_cast<int>(count + 1));
  for (long long j = 1; j <= count; ++j)
    for (int c = 0; c <= lastCol; ++c) table.setTextMatrix(static_cast<int>(j), c, cell(j, c));
  if (count >= 1) {
    table.setRow(static_cast<int>(count));
    table.setCol(lastCol);
  }
  table.redraw = true;
}

bool ListScreen::registerUpkeep(store::RecordKind kind, const platform::FileStamp& opened,
                                const std::string& sourcePath, const std::vector<long long>& numbers,
                                const std::vector<long long>& cacheOrigins) {
  const store::Context cx = context();
  const bool history = kind == store::RecordKind::History;
  bool& tablesCurrent = history ? historyTablesCurrent : ledgerTablesCurrent;
  tablesCurrent = false;
  store::TablesInHand inHand;
  if (history && historyCacheWhole) {
    inHand.cacheOrigins = cacheOrigins;
    inHand.cacheOf = historyCacheRead;
  }
  const bool rowsWhole = history ? historyRowsWhole : ledgerRowsWhole;
  const std::optional<store::RecordsRead>& read = history ? historyRead : ledgerRead;
  const std::string_view file = history ? store::fileName::history : store::fileName::ledger;
  const long long count = static_cast<long long>(numbers.size());
  if (store::ask(cx, text::registerQuestion(file, count), screen::Buttons::YesNo, text::upkeepTitle) !=
      screen::vbYes)
    return false;
  store::RegisterResult result = store::RegisterResult::Failed;
  if (!store::tellingOtherPcsHold(cx, std::string(file) + " を登録", [&] {
        result = store::registerRecordFile(cx, kind, opened, sourcePath, numbers,
                                           rowsWhole ? &inHand : nullptr, read ? &*read : nullptr);
      }))
    return false;
  if (result == store::RegisterResult::Registered) tablesCurrent = rowsWhole;
  std::string notice;
  bool registered = false;
  switch (result) {
    case store::RegisterResult::Registered:
      notice = text::registeredNotice(file, count);
      registered = true;
      break;
    case store::RegisterResult::RegisteredIndexUnread:
      notice = text::registeredIndexUnreadNotice(file, count);
      registered = true;
      break;
    case store::RegisterResult::RegisteredIndexNotSaved:
      notice = text::registeredIndexNotSavedNotice(
          file, count, history ? store::fileName::simpleHistoryCache : store::fileName::ledgerIndex);
      registered = true;
      break;
    case store::RegisterResult::FileChanged:
      notice = text::fileChangedNotice(file);
      break;
    case store::RegisterResult::BadSelection:
      notice = text::badSelectionNotice;
      break;
    case store::RegisterResult::Failed:
      notice = text::registerFailedNotice(file);
      break;
    case store::RegisterResult::ReadFailed:
      notice = text::registerReadFailedNotice(file);
      break;
    case store::RegisterResult::WriteFailed:
      notice = text::registerWriteFailedNotice(file);
      break;
    case store::RegisterResult::DiskFull:
      notice = text::registerDiskFullNotice(file);
      break;
  }
  store::ask(cx, notice, screen::Buttons::OK, text::upkeepTitle);
  return registered;
}

bool ListScreen::registerSortedCopy(store::RecordKind kind, bool sorted, long long count,
                                    const platform::FileStamp& opened) {
  if (!sorted) {
    store::ask(context(), text::sortBeforeRegister, screen::Buttons::OK, text::upkeepTitle);
    return false;
  }
  const bool history = kind == store::RecordKind::History;
  // Another PC's panel, or a row delete of this one that failed midway, may have left another
  // copy than the one this panel showed.
  const platform::FileStamp& written = history ? historyCopyWritten : ledgerCopyWritten;
  if (!written.exists || platform::fileStamp(provisionalFilePath(history)) != written) {
    store::ask(context(),
               text::copyNotOursNotice(history ? store::fileName::history : store::fileName::ledger),
               screen::Buttons::OK, text::upkeepTitle);
    return false;
  }
  std::vector<long long> numbers;
  for (long long n = 1; n <= count; ++n) numbers.push_back(n);
  return registerUpkeep(kind, opened, provisionalFilePath(history), numbers,
                        history ? historySortOrigins : std::vector<long long>{});
}

bool ListScreen::registerTableRows(store::RecordKind kind, const platform::FileStamp& opened, long long count,
                                   const std::function<std::string(long long)>& recordNoOf) {
  std::vector<long long> numbers;
  for (long long j = 1; j <= count; ++j)
    numbers.push_back(platform::floorToLong(platform::val(recordNoOf(j))));
  return registerUpkeep(kind, opened, recordFilePath(kind == store::RecordKind::History), numbers, numbers);
}

bool ListScreen::writeSortedCopy(store::RecordKind kind, store::SortPlan& plan,
                                 const std::function<void()>& putBack) {
  store::ProgramState& s = state();
  const store::Context cx = context();
  const bool history = kind == store::RecordKind::History;
  const platform::RecordFile& file = s.files.at(history ? store::slot::history : store::slot::ledger);
  store::RecordsRead read;
  // Taken before the sort reads the file: a register takes the file as this sort read it.
  const platform::FileStamp before = platform::settledStamp(recordFilePath(history));
  const bool wholeBefore = history ? historyRowsWhole : ledgerRowsWhole;
  try {
    s.files.close(history ? store::slot::historyTemp : store::slot::ledgerTemp);
    // One read and one write; the index rows become the copy's as it is written, side by side:
    // the table shows them, and after a register they are the new file's. Until the first sort
    // they are the file's as the panel's opening walk read it.
    plan =
        store::sortIndexRows(kind, s, file, history ? s.historyCount : s.ledgerCount,
                             provisionalFilePath(history), !(history ? historySorted : ledgerSorted), &read);
  } catch (const platform::FileError& e) {
    const bool reread = rereadRowsBeforeSort(kind);
    (history ? historyRowsWhole : ledgerRowsWhole) = wholeBefore && reread;
    // An empty copy left by the open before the sort would only be taken for a result.
    const std::string copy = provisionalFilePath(history);
    if (platform::fileExists(copy) && platform::fileSize(copy) == 0) {
      try {
        platform::deleteFile(copy);
      } catch (const platform::FileError&) {
      }
    }
    putBack();  // the box comes up over the panel as it stood before the step
    s.fileErrorContext = std::string(history ? text::historySortStep : text::ledgerSortStep);
    store::handleFileError(cx, e);
    return false;
  }
  (history ? historyRowsWhole : ledgerRowsWhole) = true;
  (history ? historyRead : ledgerRead) = read;
  (history ? historyStampAtOpen : ledgerStampAtOpen) = before;
  if (history) historySortOrigins = plan.order;
  // The filter's hit list is the sort's working list: it holds the sorted record numbers.
  hitCount = plan.sorted;
  std::vector<std::string>& hits = history ? historyHitList : ledgerHitList;
  hits.assign(1, "");
  for (long long k = 0; k < plan.sorted; ++k)
    hits.push_back(countText(plan.order[static_cast<std::size_t>(k)]));
  return true;
}

bool ListScreen::rereadRowsBeforeSort(store::RecordKind kind) {
  store::ProgramState& s = state();
  const bool history = kind == store::RecordKind::History;
  const bool sorted = history ? historySorted : ledgerSorted;
  // The rows were the record file's as the panel read it, or an earlier sort's copy, which a
  // refused sort leaves in place. Read quietly: the refusal is the step's one box.
  try {
    platform::RecordFile copy;
    const platform::RecordFile* from = &s.files.at(history ? store::slot::history : store::slot::ledger);
    long long count = history ? s.historyCount : s.ledgerCount;
    if (sorted) {
      const std::string path = provisionalFilePath(history);
      if (!platform::fileExists(path)) return false;  // opened, it would be made anew
      copy.open(path, history ? store::HistoryRecord::kLength : store::LedgerRecord::kLength);
      from = &copy;
      count = history ? historySortCount : counterD;
    }
    if (history)
      refreshHistoryIndexRows(*from, 1, count);
    else
      store::readLedgerIndexRows(s.ledgerIndex, *from, 1, count);
    return true;
  } catch (const platform::FileError&) {
    return false;
  }
}

void ListScreen::tellUnkeyed(std::string_view what, long long count) {
  if (count > 0)
    store::ask(context(), text::unkeyedKept(what, count), screen::Buttons::OK, text::upkeepTitle);
}

void ListScreen::showUpkeepSeconds(const platform::DateTime& from) {
  if (!state().clientSettings.isOn(cl::elapsedTimeDisplay)) return;
  Label15.foreColor = colour::white;
  const long long seconds = platform::diffSeconds(from, now());
  Label15.caption = platform::numberText(static_cast<double>(seconds)) + std::string(text::secondsSuffix);
}

std::string ListScreen::recordFilePath(bool history) {
  std::string path;
  return history ? store::historyFilePath(state(), path) : store::ledgerFilePath(state(), path);
}

std::string ListScreen::provisionalFilePath(bool history) {
  std::string path;
  return history ? store::historyTempFilePath(state(), path) : store::ledgerTempFilePath(state(), path);
}

}  // namespace lists
