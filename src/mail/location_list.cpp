// The location list: the names of eight equipment items, one item shown at a time, from the
// registered data (ledger index or simple-history cache) or from the item lists; a picked name
// becomes the next filter condition of the list screen underneath, which takes it through
// store::FilterConditionTaker.
#include <algorithm>
#include <array>
#include <string>
#include <unordered_set>
#include <vector>

#include "mail/search_window.h"
#include "mail/search_window_texts.h"
#include "platform/numbers.h"
#include "store/handovers.h"
#include "store/item_lists.h"
#include "store/ledger_index.h"
#include "store/messages.h"
#include "store/pick_lists.h"
#include "store/record_files.h"
#include "store/settings_entries.h"
#include "store/simple_history_cache.h"

namespace mail {

namespace sh = store::shared;
namespace cl = store::client;

namespace {

// Size of the item table, number of grid columns and number of the last step.
constexpr int kItems = 8;
// Rows the grid has while it is filled, and the most distinct names an item collects from the
// registered data.
constexpr int kMaxNames = 2500;
constexpr int kRowHeight = 350;
constexpr int kPageRows = 11;

// Where one item is found in each source and target. The numbers differ between them, so a code
// from one member must not be used for another.
struct Item {
  int captionEntry;
  int historyCode;  // history entry field and history-list column
  int ledgerCode;   // ledger-list column
  int indexColumn;
  int cacheColumn;
  int itemList;
};
// The position in this table is also the grid column, and step n shows entry n - 1. Step 5, the
// job type, is column 31 of the history list, column 6 of the ledger list and index, cache column
// 20 and item list 7.
constexpr std::array<Item, kItems> kItemTable = {{{sh::locationLevel1Caption, 4, 2, 2, 2, 2},
                                                  {sh::locationLevel2Caption, 5, 3, 3, 3, 3},
                                                  {sh::locationLevel3Caption, 6, 4, 4, 4, 4},
                                                  {sh::locationLevel4Caption, 7, 5, 5, 5, 5},
                                                  {sh::jobTypeCaption, 31, 6, 6, 20, 7},
                                                  {sh::majorClassCaption, 32, 7, 9, 21, 8},
                                                  {sh::middleClassCaption, 33, 8, 10, 22, 9},
                                                  {sh::minorClassCaption, 34, 9, 11, 23, 10}}};

}  // namespace

void SearchWindow::prepareLocationList() {
  store::ProgramState& s = state();
  const store::Context cx = context();
  MSFlexGrid1.redraw = false;
  MSFlexGrid1.setFixedRows(0);
  MSFlexGrid1.setFixedCols(0);
  MSFlexGrid1.clear();
  MSFlexGrid1.setCols(kItems);
  // Full height before the fill, so that names can be written to any row; the fillers cut the grid
  // down afterwards.
  MSFlexGrid1.setRows(kMaxNames);
  MSFlexGrid1.setRow(0);
  MSFlexGrid1.setCol(0);
  Label8.caption = s.sharedSettings[kItemTable[0].captionEntry];
  MSFlexGrid1.setColWidth(0, 2000);
  MSFlexGrid1.focusRect = 2;
  const platform::DateTime start = app_.clock().now();
  shownStep_ = 1;
  pageTop_ = pageCount_ = 0;
  {
    screen::BusyPointer busy(app_.screens());
    // The list screen's kind decides which record file is opened, even when the names then come
    // from the item lists.
    if (historyListConditions())
      store::openHistoryFile(cx);
    else
      store::openLedgerFile(cx);
    if (s.sharedSettings.number(sh::equipmentChoiceFromData) == 1)
      fillLocationDataGrid();
    else
      fillLocationItemGrid();
    // Row 1 is made current, or row 0 when the grid was cut to a single row.
    MSFlexGrid1.setRow(std::min(1, MSFlexGrid1.rows() - 1));
    MSFlexGrid1.focusRect = 2;
    MSFlexGrid1.setRowHeight(-1, kRowHeight);
    MSFlexGrid1.setColWidth(0, 2200);
    MSFlexGrid1.setColAlignment(-1, screen::flexAlignLeftCenter);
    // All eight columns are filled at once and the unshown ones have width 0, so changing the step
    // needs no new read.
    for (int c = 1; c < kItems; ++c) MSFlexGrid1.setColWidth(c, 0);
    if (s.clientSettings.isOn(cl::elapsedTimeDisplay))
      Label10.caption =
          platform::numberText(static_cast<double>(platform::diffSeconds(start, app_.clock().now()))) + "s";
  }
  MSFlexGrid1.redraw = true;
}

void SearchWindow::fillLocationDataGrid() {
  store::ProgramState& s = state();
  const store::Context cx = context();
  const bool history = historyListConditions();
  // The rows as the record file is now: another PC may have written since they were made.
  if (history)
    store::ensureSimpleHistoryCache(cx);
  else
    store::ensureLedgerIndexOrTell(cx);
  // Read after the cache or index has been brought up to date. The clamp turns a negative count
  // into 0 and keeps j within the rows of the ledger index.
  const long long count =
      std::clamp<long long>(history ? s.historyCount : s.ledgerCount, 0, store::LedgerIndex::kLastRow - 1);
  if (count == 0) {
    // The caller's busy pointer is still in force here, so it is reset before the message waits
    // for an answer.
    app_.screens().setMousePointer(screen::MousePointer::Default);
    store::ask(cx, history ? text::noHistoryData : text::noLedgerData, screen::Buttons::OK,
               store::title::ledgerCheck);
    return;
  }
  // One pass over the source; each item collects its distinct names in the order met.
  std::array<std::unordered_set<std::string>, kItems> seen;
  std::array<std::vector<std::string>, kItems> names;
  std::array<bool, kItems> overflowed{};
  for (long long j = 1; j <= count; ++j) {
    for (int c = 0; c < kItems; ++c) {
      if (overflowed[c]) continue;
      const Item& item = kItemTable[c];
      std::string v =
          history ? s.simpleHistoryCache.at(j, item.cacheColumn) : std::string(s.ledgerIndex.at(j, item.indexColumn));
      if (v.empty() || seen[c].count(v)) continue;
      // Duplicates were passed over above, so only a 2501st different name sets the flag; exactly
      // 2500 names fit without a message. The other items go on collecting.
      if (static_cast<int>(names[c].size()) == kMaxNames) {
        overflowed[c] = true;
        continue;
      }
      // The set takes its copy first, because the move on the next line gives the string away.
      seen[c].insert(v);
      names[c].push_back(std::move(v));
    }
  }
  std::size_t most = 0;
  for (int c = 0; c < kItems; ++c) {
    // Told once per item after the pass; the first 2500 names are still listed.
    if (overflowed[c]) {
      const std::string caption = s.sharedSettings[kItemTable[c].captionEntry];
      store::ask(cx, caption + std::string(history ? text::historyNamesOver : text::ledgerNamesOver),
                 screen::Buttons::OK, history ? text::historyTitleCheck : store::title::ledgerCheck);
    }
    for (std::size_t k = 0; k < names[c].size(); ++k)
      MSFlexGrid1.setTextMatrix(static_cast<int>(k), c, names[c][k]);
    most = std::max(most, names[c].size());
  }
  // One blank row follows the longest column while there is room: 40 names give 41 rows, 2500
  // names give 2500.
  MSFlexGrid1.setRows(static_cast<int>(std::min<std::size_t>(most + 1, kMaxNames)));
  Label9.caption = std::string(history ? text::historySearch : text::ledgerSearch);
  Label9.foreColor = 0x00FFFF;
  Label9.backColor = 0x800000;
}

void SearchWindow::fillLocationItemGrid() {
  store::ProgramState& s = state();
  store::readItemListsAtNeed(context());
  // These numbers must stay in step with the itemList members of the table; list 6 is not among
  // them.
  store::needItemLists(context(), {2, 3, 4, 5, 7, 8, 9, 10});  // kItemTable's lists
  MSFlexGrid1.setRows(kMaxNames);
  using Table = decltype(s.listText);
  int most = 0;
  for (int c = 0; c < kItems; ++c) {
    const int n = kItemTable[c].itemList;
    // The count entry comes from a shared file: never past the grid or the list table.
    const int count = std::min(store::itemListCount(s, n), std::min(kMaxNames - 1, Table::kLastEntry - 1));
    // The loop includes count itself: a count of 3 writes entries 1 to 4 into rows 0 to 3, and the
    // grid is later cut to 3 + 1 = 4 rows.
    for (int k = 0; k <= count; ++k) MSFlexGrid1.setTextMatrix(k, c, s.listText(n, k + 1));
    most = std::max(most, count);
  }
  MSFlexGrid1.setRows(most + 1);
  Label9.caption = std::string(text::itemLists);
  Label9.foreColor = 0xFFFFFF;
  Label9.backColor = 0x400040;
}

void SearchWindow::setLocationGridColumns() {
  for (int c = 0; c < kItems; ++c) MSFlexGrid1.setColWidth(c, 0);
}

// Expects a step from 1 to 8 and does not check it; the two arrow handlers wrap round at the ends.
// Folded rows and the page position stay as they were, since the columns share their rows.
void SearchWindow::showLocationStep(int step) {
  shownStep_ = step;
  setLocationGridColumns();
  MSFlexGrid1.setColWidth(step - 1, 2270);
  Label8.caption = state().sharedSettings[kItemTable[static_cast<std::size_t>(step - 1)].captionEntry];
}

void SearchWindow::Picture3_Click() {
  showLocationStep(shownStep_ == 1 ? kItems : shownStep_ - 1);
}

void SearchWindow::Picture4_Click() {
  showLocationStep(shownStep_ == kItems ? 1 : shownStep_ + 1);
}

// Pages down by folding the rows above to height 1 instead of scrolling. With last = 59, four
// clicks move pageTop_ to 11, 22, 33 and 44; at the fifth, 59 is not above 44 + 18 = 62, so the
// list returns to its top.
void SearchWindow::Picture28_Click() {
  const int last = MSFlexGrid1.rows() - 1;
  MSFlexGrid1.redraw = false;
  if (last > pageTop_ + 18) {
    // pageTop_ equals 11 times pageCount_ as these handlers set them, so the two must be changed
    // together.
    if (pageTop_ == kPageRows * pageCount_ && last >= kPageRows * pageCount_ + kPageRows)
      pageTop_ = kPageRows * pageCount_ + kPageRows;
    ++pageCount_;
    MSFlexGrid1.setRowHeight(-1, kRowHeight);
    for (int r = 0; r <= std::min(pageTop_, last); ++r) MSFlexGrid1.setRowHeight(r, 1);
  } else {
    pageTop_ = pageCount_ = 0;
    MSFlexGrid1.setRowHeight(-1, kRowHeight);
  }
  MSFlexGrid1.redraw = true;
}

// Straight back to the top: all rows unfold and both counters restart together.
void SearchWindow::Picture27_Click() {
  MSFlexGrid1.redraw = false;
  MSFlexGrid1.setRowHeight(-1, kRowHeight);
  pageTop_ = pageCount_ = 0;
  MSFlexGrid1.redraw = true;
}

void SearchWindow::MSFlexGrid1_Click() {
  MSFlexGrid1.focusRect = 0;
  const Item& item = kItemTable[static_cast<std::size_t>(shownStep_ - 1)];
  // The same item has a different column number in each list screen, so the code follows the kind
  // of list this window was opened for.
  const int column = historyListConditions() ? item.historyCode : item.ledgerCode;
  const std::string caption = state().sharedSettings[item.captionEntry];
  // Without a loaded opener that takes conditions the click has no effect. The window stays open
  // after a pick, so several conditions can be handed over in turn.
  if (auto* list = store::loadedTaker<store::FilterConditionTaker>(app_, openedFor_.opener))
    list->takeFilterCondition(column, caption, MSFlexGrid1.text());
}

void SearchWindow::Command5_Click() {
  app_.screens().unload(name());
}

}  // namespace mail
