// What both lists share of their pages: the page steps of the next and previous buttons, and the
// page fill, which reads only the 24 records it shows, by number, into the list's own buffers.
#include <string>

#include "lists/list_screen.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "store/history_whereabouts.h"
#include "store/ledger_index.h"
#include "store/record_files.h"

namespace lists {

namespace {

long long lastPage(long long count) {
  return count / kPageRows + 1;
}

// The record number a filter hit names (" 123"); 0 for none.
long long hitRecordNo(const std::vector<std::string>& hits, long long position) {
  if (position < 0 || position >= static_cast<long long>(hits.size())) return 0;
  return platform::floorToLong(platform::val(hits[static_cast<std::size_t>(position)]));
}

}  // namespace

PageStep nextPage(long long pageNo, long long count) {
  const long long p = pageNo + 1;
  if ((p - 1) * kPageRows > count) return {1, 0};
  return {p, (p - 1) * kPageRows};
}

// Both lists step back alike: from page 1 to the last page when there is more than one page.
PageStep previousPage(long long pageNo, long long count) {
  long long p = pageNo - 1;
  if (p <= 0) p = count > kPageRows ? lastPage(count) : 1;
  return {p, (p - 1) * kPageRows};
}

bool ListScreen::readListRecord(bool history, long long n) {
  store::ProgramState& s = state();
  try {
    if (history) {
      store::readRecord(s.files.at(store::slot::history), n, listHistoryRecord);
      store::unpackHistoryRecord(listHistoryRecord, listEntry, listWorkComment);
    } else {
      store::readRecord(s.files.at(store::slot::ledger), n, listLedgerRecord);
    }
    return true;
  } catch (const platform::FileError&) {
    // A record that cannot be read shows as a blank row; the page goes on.
    return false;
  }
}

void ListScreen::fillPage(bool history, bool filtered) {
  store::ProgramState& s = state();
  const store::Context cx = context();
  pageRow = 0;
  if (history)
    store::openHistoryFile(cx);
  else
    store::openLedgerFile(cx);
  screen::BusyPointer busy(app_.screens());

  const int slotNo = history ? store::slot::history : store::slot::ledger;
  const bool open = s.files.isOpen(slotNo);
  const long long count = filtered ? hitCount : history ? s.historyCount : s.ledgerCount;
  int* returnPos = filtered ? nullptr : history ? &s.listReturnPos : &s.ledgerListReturnPos;
  const std::vector<std::string>& hits = history ? historyHitList : ledgerHitList;
  const long long lastPosition = static_cast<long long>(rowRecordNos.size()) - 1;

  while (pageRow < kPageRows) {
    ++listCursor;
    if (returnPos && *returnPos != 0) {
      listCursor = *returnPos;
      listPageNo = listCursor / kPageRows + 1;
      *returnPos = 0;
    }
    long long recordNo = 0;
    if (open && listCursor >= 1 && listCursor <= count && listCursor <= lastPosition)
      recordNo = filtered ? hitRecordNo(hits, listCursor) : listCursor;
    ++pageRow;
    std::string& shown = pageRowsShown[static_cast<std::size_t>(pageRow)];
    if (recordNo > 0 && readListRecord(history, recordNo)) {
      rowRecordNos[static_cast<std::size_t>(listCursor)] = recordNo;
      if (history) {
        renderHistoryRow();
        store::historyJobKeyInto(listHistoryRecord.bytes(), shown);
      } else {
        renderLedgerRow();
        shown = store::indexedMachineNo(listLedgerRecord.field(store::ledgerField::machineNo));
      }
    } else {
      shown.clear();
      if (history)
        blankHistoryRow();
      else
        blankLedgerRow();
    }
  }
  s.files.closeAll();

  showPageLabel();
  f8Grid1.setRow(1);
  f8Grid1.setCol(1);
  f8Grid1.focusRect = 2;
}

void ListScreen::turnPage(const PageStep& step, bool history, bool filtered) {
  if (!filtered) {
    Picture21.visible = false;
    Picture25.visible = false;
  }
  listPageNo = step.pageNo;
  listCursor = step.cursor;
  fillPage(history, filtered);
  if (!history && !filtered) showCountLabels(state().ledgerCount);
}

void ListScreen::turnToEdgePage(bool last) {
  const bool history = historyMode_;
  const bool filtered = (history ? Picture2 : Picture8).isShown();
  if (!filtered && !(history ? Picture4 : Picture6).isShown()) return;  // a face without pages
  const store::ProgramState& s = state();
  const long long count = filtered ? hitCount : history ? s.historyCount : s.ledgerCount;
  // The last page that holds a row: the page buttons' last page is an empty one when the count
  // fills its pages exactly.
  const long long p = last && count > kPageRows ? (count - 1) / kPageRows + 1 : 1;
  turnPage({p, (p - 1) * kPageRows}, history, filtered);
  int row = 1;
  if (last)
    for (int r = 1; r <= kPageRows; ++r)
      if (!pageRowsShown[static_cast<std::size_t>(r)].empty()) row = r;
  f8Grid1.setRow(row);
}

}  // namespace lists
