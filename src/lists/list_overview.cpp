// The history overview over the paged list: every record of the history index on one row, an
// exact-match filter on the value of a clicked cell, and decide and copy as on the history list,
// of the job the row showed. Beyond 38,000 records the overview drops the machine-name and
// work-item columns.
#include <algorithm>
#include <string>

#include "lists/list_screen.h"
#include "lists/list_texts.h"
#include "platform/datetime.h"
#include "platform/numbers.h"
#include "store/equipment_grid_fillers.h"
#include "store/file_errors.h"
#include "store/history_whereabouts.h"
#include "store/messages.h"
#include "store/record_files.h"
#include "store/settings_entries.h"
#include "store/shared_messages.h"
#include "store/simple_history_cache.h"

namespace lists {

namespace cl = store::client;

namespace {

constexpr long long kWideLayoutLimit = 38000;

struct OverviewLayout {
  int lastCol;
  int panelWidth;
  int gridWidth;
};
constexpr OverviewLayout kWide{8, 16545, 16200};
constexpr OverviewLayout kNarrow{6, 13700, 13250};
constexpr int kColumnWidths[] = {600, 1200, 4500, 1600, 1600, 1600, 1600, 1800, 1200};
constexpr int kRowHeight = 360;

const OverviewLayout& layoutFor(long long count) {
  return count <= kWideLayoutLimit ? kWide : kNarrow;
}

// The overview's rows are at most the index's, whatever count a damaged file gives.
int overviewCount(long long historyCount) {
  return static_cast<int>(std::clamp<long long>(historyCount, 0, store::HistoryIndex::kLastRow - 1));
}

std::string totalText(long long count) {
  return std::string(text::countPrefix) + platform::numberText(static_cast<double>(count));
}

}  // namespace

void ListScreen::Command62_Click() {
  store::ProgramState& s = state();
  const store::Context cx = context();
  Picture3.visible = false;
  Picture4.visible = false;
  Picture27.visible = false;

  const platform::DateTime started = now();
  store::refreshSimpleHistoryCacheIfOlder(cx);
  // The rows for the history as it is now: the list's opening leaves the index to this panel.
  store::ensureHistoryIndexOrTell(cx);

  const OverviewLayout& layout = layoutFor(s.historyCount);
  // The wide panel would run past the window's right edge at its usual place: it moves left.
  Picture41.move(std::min(2040, width - layout.panelWidth - 240), 60);
  Picture41.width = layout.panelWidth;
  f5Grid9.width = layout.gridWidth;
  f5Grid9.setCols(layout.lastCol + 1);
  for (int c = 0; c <= layout.lastCol; ++c) f5Grid9.setColWidth(c, kColumnWidths[c]);
  f5Grid9.setTextMatrix(0, 0, "No");
  for (int c = 1; c <= layout.lastCol; ++c)
    f5Grid9.setTextMatrix(0, c, s.historyColumnTitles[static_cast<std::size_t>(c)]);
  Label73.caption = totalText(s.historyCount);

  // A cell kept from before the switch belongs to a grid that is no longer shown.
  overviewFilterCol = 0;
  overviewFilterText.clear();
  fillHistoryOverviewGrid();

  if (s.clientSettings.isOn(cl::elapsedTimeDisplay)) {
    Label16.visible = true;
    Label16.foreColor = colour::white;
    Label16.caption = platform::numberText(static_cast<double>(platform::diffSeconds(started, now()))) + "s";
  } else {
    Label16.visible = false;
  }
  Picture41.visible = true;
}

void ListScreen::fillHistoryOverviewGrid() {
  const store::ProgramState& s = state();
  screen::BusyPointer busy(app_.screens());
  f5Grid9.redraw = false;
  const int count = overviewCount(s.historyCount);
  // The layout the switch chose: the grid's columns stop at the last index column shown.
  const int lastCol = std::min(overviewLastCol(), layoutFor(s.historyCount).lastCol);
  f5Grid9.setRows(count + 1);
  overviewJobs.assign(static_cast<std::size_t>(count) + 1, {});
  for (int j = 1; j <= count; ++j) {
    f5Grid9.setRow(j);
    store::writeIndexRow(f5Grid9, j, s.historyIndex, j, lastCol);
    overviewJobs[static_cast<std::size_t>(j)] = s.historyIndex.at(j, 0);
    shadeHistoryOverviewRow();
  }
  f5Grid9.setRowHeight(-1, kRowHeight);
  f5Grid9.redraw = true;
}

void ListScreen::shadeHistoryOverviewRow() {
  const int r = f5Grid9.row();
  if (r % 2 != 0 || r == 0) return;
  f5Grid9.setCol(1);
  f5Grid9.setColSel(overviewLastCol());
  f5Grid9.fillStyle = screen::flexFillRepeat;
  f5Grid9.setCellBackColor(colour::overviewBand);
  f5Grid9.fillStyle = screen::flexFillSingle;
}

void ListScreen::writeHistoryOverviewRow(long long loopJ) {
  const int r = f5Grid9.row();
  store::writeIndexRow(f5Grid9, r, state().historyIndex, loopJ, overviewLastCol());
  if (static_cast<std::size_t>(r) >= overviewJobs.size())
    overviewJobs.resize(static_cast<std::size_t>(r) + 1);
  overviewJobs[static_cast<std::size_t>(r)] = state().historyIndex.at(loopJ, 0);
}

void ListScreen::f5Grid9_Click() {
  f5Grid9.focusRect = 0;
  // Only a value cell can be matched: a click on the number column or the headings leaves the
  // current cell where it was, and neither is a value.
  if (f5Grid9.mouseRow() < 1 || f5Grid9.mouseCol() < 1) {
    overviewFilterCol = 0;
    overviewFilterText.clear();
    return;
  }
  overviewFilterCol = f5Grid9.col();
  overviewFilterText = f5Grid9.text();
}

void ListScreen::Command74_Click() {
  const store::ProgramState& s = state();
  const store::Context cx = context();
  if (f5Grid9.rows() != overviewCount(s.historyCount) + 1) {
    text::MessageLines m;
    store::ask(cx, m.add(text::overviewFiltering).text(), screen::Buttons::OK, store::title::confirm);
    return;
  }
  if (overviewFilterCol < 1 || overviewFilterCol > overviewLastCol()) {
    text::MessageLines m;
    store::ask(cx, m.add(text::overviewNoCell).text(), screen::Buttons::OK, store::title::confirm);
    return;
  }
  // The refusals above judge the rows as painted; the filter runs over the history as it is now,
  // another PC's writes and sorts since the painting included.
  if (!store::ensureHistoryIndexOrTell(cx)) return;
  const int count = overviewCount(s.historyCount);
  // A copy: the kept text must not change while rows are rewritten.
  const int c = overviewFilterCol;
  const std::string wanted = overviewFilterText;
  f5Grid9.setCol(c);
  f5Grid9.redraw = false;
  screen::BusyPointer busy(app_.screens());
  // Jobs another PC registered since the painting may give more hits than rows painted.
  if (const int painted = f5Grid9.rows(); painted < count + 1) {
    f5Grid9.setRows(count + 1);
    for (int r = painted; r <= count; ++r) {
      f5Grid9.setRow(r);
      shadeHistoryOverviewRow();
    }
    f5Grid9.setCol(c);
  }
  int hits = 0;
  for (int j = 1; j <= count; ++j) {
    const std::string& v = s.historyIndex.at(j, c);
    if (v.empty() || v != wanted) continue;
    f5Grid9.setRow(++hits);
    writeHistoryOverviewRow(j);
  }
  f5Grid9.setRows(hits + 1);
  overviewJobs.resize(static_cast<std::size_t>(hits) + 1);
  Label73.caption = platform::numberText(hits) + std::string(text::overviewHits);
  f5Grid9.redraw = true;
}

void ListScreen::Command71_Click() {
  // All rows as the history is now, not as the switch found it.
  if (!store::ensureHistoryIndexOrTell(context())) return;
  fillHistoryOverviewGrid();
  Label73.caption = totalText(state().historyCount);
}

void ListScreen::handOverOverviewJob(bool asCopy) {
  if (const long long n = chosenRecordNow(f5Grid9, overviewJobs, true)) handOverHistoryRecord(n, asCopy);
}

void ListScreen::Command72_Click() {
  handOverOverviewJob(false);
}

void ListScreen::Command63_Click() {
  handOverOverviewJob(true);
}

void ListScreen::Command73_Click() {
  Picture41.visible = false;
  Picture3.visible = true;
  Picture4.visible = true;
  Picture27.visible = true;
}

}  // namespace lists
