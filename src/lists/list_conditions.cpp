// The condition panel of both lists: a condition row from a list click, a typed text or the
// search window; clearing a row or its text; moving the panel; and the ordering that hands the
// three conditions to the filters. Also what both lists' filter passes share.
#include <algorithm>
#include <string>
#include <utility>

#include "lists/list_filters.h"
#include "lists/list_screen.h"
#include "lists/list_texts.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "store/file_errors.h"
#include "store/messages.h"
#include "store/record_files.h"
#include "store/search_window_handover.h"
#include "store/settings_entries.h"
#include "store/text_routines.h"

namespace lists {

namespace cl = store::client;
namespace sh = store::shared;

namespace {

constexpr int kNoColumn = 99;  // sort key of a row without a column: behind every real one
// Tied to the three-element arrays in list_filters.h, to the three box positions in kTextTops and
// to the three shared text fields that sortFilterConditionRows fills, so it cannot be raised on
// its own.
constexpr int kConditionRows = 3;
constexpr int kSearchFromHistory = 64;
constexpr int kSearchFromLedger = 15;

// A column number as the grid holds it, as a whole number; 0 for none.
int columnNumber(std::string_view text) {
  // Clamping before the cast keeps the result in the 16-bit range whatever the cell holds: 40000
  // becomes 32767.
  const double v = platform::val(text);
  return static_cast<int>(std::clamp<long long>(platform::roundHalfEven(v), -32768, 32767));
}

// Wraps round the panel: after rows 0, 1, 2 comes row 0 again, so a fourth entry replaces the
// first.
int nextConditionRow(int r) {
  return (r + 1) % kConditionRows;
}

// Text1 over column 2 of a condition row.
constexpr int kTextTops[kConditionRows] = {90, 430, 780};

}  // namespace

// ---- Plain functions -------------------------------------------------------------------------

bool anyApplicable(const FilterConditions& conditions) {
  return std::any_of(conditions.begin(), conditions.end(), isApplicable);
}

// Sorts small column/source-row pairs instead of the rows themselves, then builds the output from
// the source rows. With columns 7, none and 3 the keys are 7, 99 and 3; sorted they give 3 (source
// row 2), 7 (source row 0) and 99, so the first two output rows are filled and the third stays
// blank. The titles array is not reordered: titles[0] still belongs to column 7.
OrderedConditions orderConditionRows(const ConditionRows& rows) {
  struct Entry {
    int column;
    int source;
  };
  OrderedConditions out;
  std::array<Entry, kConditionRows> entries{};
  for (int k = 0; k < kConditionRows; ++k) {
    const ConditionRow& row = rows[static_cast<std::size_t>(k)];
    entries[static_cast<std::size_t>(k)] = {row.column.empty() ? kNoColumn : columnNumber(row.column), k};
    if (!row.column.empty()) {
      out.titles[static_cast<std::size_t>(k)] = store::trimBlanks(row.title);
    }
  }
  // The exchange sort the rows have always been ordered by (equal columns keep no promise).
  for (std::size_t i = 0; i + 1 < entries.size(); ++i)
    for (std::size_t j = i + 1; j < entries.size(); ++j)
      if (entries[i].column > entries[j].column) std::swap(entries[i], entries[j]);

  for (std::size_t p = 0; p < entries.size(); ++p) {
    const Entry& e = entries[p];
    // A key of 0 sorts ahead of the positive columns, so its blank position comes before them,
    // whereas 99 goes behind them. Readers of the result must therefore test each position and not
    // stop at the first empty one.
    if (e.column == kNoColumn || e.column == 0) continue;  // row and condition stay empty
    const ConditionRow& source = rows[static_cast<std::size_t>(e.source)];
    const std::string text = store::trimBlanks(source.text);
    out.rows[p] = {platform::numberText(e.column), out.titles[static_cast<std::size_t>(e.source)], text};
    out.conditions[p] = {e.column, text};
  }
  return out;
}

// Only positions at or beyond a limit are moved: x = 0 gives 500, but x = 200 stays 200. For y the
// two cases differ between 8040 and 8640: y = 8200 becomes 8040 on a drop and stays 8200 on a
// press or release, while 8700 becomes 8040 in both.
PanelPlace clampConditionPanel(int x, int y, bool drop) {
  constexpr int kMinLeft = 500, kMaxLeft = 14160, kLowTop = 8040, kPressLimit = 8640;
  PanelPlace place{x, y};
  if (x <= 0) place.left = kMinLeft;
  if (x >= kMaxLeft) place.left = kMaxLeft;
  if (y <= 0) place.top = 0;
  if (y >= (drop ? kLowTop : kPressLimit)) place.top = kLowTop;
  return place;
}

// Empty conditions add their full-width blank too, so the first line holds three blanks however
// many conditions were filled.
std::string notFoundMessage(const FilterConditions& conditions, std::string_view sentence) {
  std::string message;
  for (const FilterCondition& c : conditions) message += c.text + "　";
  message += "\r";
  message += sentence;
  return message;
}

// An empty text is found in every value, so a caller has to leave out conditions without a text
// first, which is what isApplicable is for.
bool valueContains(std::string_view value, std::string_view text) {
  return value.find(text) != std::string_view::npos;
}

std::vector<long long> scanRecords(const platform::RecordFile& file, long long first, long long last,
                                   const RecordTest& passes) {
  std::vector<long long> found;
  // The callback returns true for failing records as well; whether a record passed shows only in
  // found.
  file.forEach(first, last, [&](long long n, std::string_view record) {
    if (passes(record)) found.push_back(n);
    return true;
  });
  return found;
}

std::vector<long long> rescanRecords(const platform::RecordFile& file, const std::vector<long long>& hits,
                                     const RecordTest& passes) {
  std::vector<long long> kept;
  std::string record;
  for (long long n : hits) {
    // Record numbers start at 1, so a hit of 0 or less names no record and is dropped before the
    // read.
    if (n <= 0) continue;
    // One buffer serves all the reads. A FileError leaves from here with kept discarded, and the
    // caller's list has not been touched yet.
    file.read(n, record);
    if (passes(record)) kept.push_back(n);
  }
  return kept;
}

// ---- The panel ---------------------------------------------------------------------------------

void ListScreen::f8Grid1_Click() {
  // Text typed in the box reaches the grid only through Return, so hiding it here drops an
  // unconfirmed entry before the row is rewritten.
  Text1.visible = false;
  const int r = f8Grid1.row(), c = f8Grid1.col();
  const int target = MSFlexGrid1.row();
  MSFlexGrid1.setTextMatrix(target, 0, std::to_string(c));
  // Row 0 of the list grid holds the column headings, which serve as the condition titles.
  MSFlexGrid1.setTextMatrix(target, 1, f8Grid1.textMatrix(0, c));
  MSFlexGrid1.setTextMatrix(target, 2, f8Grid1.textMatrix(r, c));
  f8Grid1.setRow(r);
  MSFlexGrid1.setRow(nextConditionRow(target));
  MSFlexGrid1.setCol(2);
  f8Grid1.focusRect = 0;
  MSFlexGrid1.focusRect = 0;
}

// Takes one condition at a time, with lookupStatus as the count of those taken so far (0 to 2); at
// any other value no condition is written. The grid row and the count can differ: starting on row
// 1, the first call fills row 1 with count 0, the second fills row 2, and reaching the last row
// resets both to 0. The column stored under the count is provisional, since
// sortFilterConditionRows rebuilds conditionColumns from the grid.
void ListScreen::takeFilterCondition(int listColumn, std::string_view caption, std::string_view value) {
  store::ProgramState& s = state();
  s.clickedCol = MSFlexGrid1.col();
  s.clickedRow = MSFlexGrid1.row();
  if (s.lookupStatus >= 0 && s.lookupStatus < kConditionRows) {
    const int r = std::clamp(MSFlexGrid1.row(), 0, kConditionRows - 1);
    conditionColumns[static_cast<std::size_t>(s.lookupStatus) + 1] = listColumn;
    MSFlexGrid1.setTextMatrix(r, 0, std::to_string(listColumn));
    MSFlexGrid1.setTextMatrix(r, 1, caption);
    MSFlexGrid1.setTextMatrix(r, 2, value);
    ++s.lookupStatus;
    if (s.lookupStatus == kConditionRows || r == kConditionRows - 1) {
      MSFlexGrid1.setRow(0);
      s.lookupStatus = 0;
    } else {
      MSFlexGrid1.setRow(r + 1);
    }
    MSFlexGrid1.setCol(2);
  }
  Text1.visible = false;
  MSFlexGrid1.focusRect = 0;
}

void ListScreen::MSFlexGrid1_Click() {
  // The row indexes kTextTops below, so it has to be brought into 0..2 first.
  const int r = std::clamp(MSFlexGrid1.row(), 0, kConditionRows - 1);
  MSFlexGrid1.setRow(r);
  MSFlexGrid1.setCol(2);
  Text1.move(2040, kTextTops[r], 3100, 330);
  Text1.overCell = {&MSFlexGrid1, r, 2};  // on screen: over the condition cell it edits
  Text1.visible = true;
  Text1.setText(MSFlexGrid1.textMatrix(r, 2));
  Text1.setFocus();  // every time: the box may have been open already for another row
  MSFlexGrid1.focusRect = 0;
}

void ListScreen::Text1_KeyPress(int& keyAscii) {
  if (keyAscii != 13) return;
  const int r = MSFlexGrid1.row();
  // Without a column the text could not be used, as orderConditionRows blanks such a row. The box
  // stays open with the typed text, so that a column can still be chosen.
  if (MSFlexGrid1.textMatrix(r, 0).empty()) {
    store::ask(context(), text::noSearchColumn, screen::Buttons::OK, store::title::confirm);
    return;
  }
  Text1.visible = false;
  MSFlexGrid1.setTextMatrix(r, 2, store::trimBlanks(Text1.text()));
  MSFlexGrid1.setRow(nextConditionRow(r));
}

void ListScreen::Command48_Click() {
  Text1.visible = false;
  Text1.setText("");
  for (int c = 0; c <= 2; ++c) MSFlexGrid1.setTextMatrix(MSFlexGrid1.row(), c, "");
}

// The column and title stay. With its text empty the condition is not applicable, so the filter
// passes over it until a new text is given.
void ListScreen::Command50_Click() {
  Text1.visible = false;
  MSFlexGrid1.setTextMatrix(MSFlexGrid1.row(), 2, "");
}

void ListScreen::Command55_Click() {
  Text1.visible = false;
  store::ProgramState& s = state();
  // The list's own hand-over code is kept across the opening of the search window and put back
  // afterwards.
  const int own = s.callerMode;
  store::openSearchWindow(app_, name(), historyMode_ ? kSearchFromHistory : kSearchFromLedger);
  s.callerMode = own;
}

void ListScreen::Command51_Click() {
  Command46.visible = false;
  Command47.visible = false;
  Picture18.visible = false;
}

void ListScreen::Picture18_MouseDown(int, int, int x, int y) {
  const PanelPlace p = clampConditionPanel(x, y, false);
  Picture18.move(p.left, p.top);
}

void ListScreen::Picture18_MouseUp(int, int, int x, int y) {
  const PanelPlace p = clampConditionPanel(x, y, false);
  Picture18.move(p.left, p.top);
}

void ListScreen::Picture18_DragDrop(screen::Control&, int x, int y) {
  const PanelPlace p = clampConditionPanel(x, y, true);
  Picture18.move(p.left, p.top);
}

// Reads all three rows before writing any, because the ordered rows go back into the same grid.
// Columns go to conditionColumns 1..3 and texts to keyWord, resultText and failureCountText, where
// resolvedConditions picks them up. Those are shared program fields that the equipment survey also
// uses for its results, so the conditions have to be resolved before other work overwrites them.
void ListScreen::sortFilterConditionRows() {
  store::ProgramState& s = state();
  ConditionRows rows;
  for (int r = 0; r < kConditionRows; ++r) {
    ConditionRow& row = rows[static_cast<std::size_t>(r)];
    row = {MSFlexGrid1.textMatrix(r, 0), MSFlexGrid1.textMatrix(r, 1), MSFlexGrid1.textMatrix(r, 2)};
  }
  const OrderedConditions ordered = orderConditionRows(rows);
  for (int r = 0; r < kConditionRows; ++r) {
    const auto i = static_cast<std::size_t>(r);
    MSFlexGrid1.setTextMatrix(r, 0, ordered.rows[i].column);
    MSFlexGrid1.setTextMatrix(r, 1, ordered.rows[i].title);
    MSFlexGrid1.setTextMatrix(r, 2, ordered.rows[i].text);
    conditionColumns[i + 1] = ordered.conditions[i].column;
    // These titles follow the rows as they stood before sorting, unlike the columns and texts
    // beside them.
    s.workArray[i + 1] = ordered.titles[i];
  }
  s.keyWord = ordered.conditions[0].text;
  s.resultText = ordered.conditions[1].text;
  s.failureCountText = ordered.conditions[2].text;
  Text1.visible = false;
  f8Grid1.focusRect = 2;
  // An unrefined pass starts at listCursor + 1, so 0 makes it begin with record 1.
  listCursor = 0;
  listPageNo = 0;
}

// ---- What both filters share -------------------------------------------------------------------

FilterConditions ListScreen::resolvedConditions() const {
  const store::ProgramState& s = app_.state();
  return {{{conditionColumns[1], s.keyWord},
           {conditionColumns[2], s.resultText},
           {conditionColumns[3], s.failureCountText}}};
}

// A file that cannot be opened has told the user so and finds nothing. A record that cannot be
// read stops the pass with the file-error message, and the hits stay as they were.
bool ListScreen::runFilterPass(bool history, bool refilter, const RecordTest& passes) {
  store::ProgramState& s = state();
  const store::Context cx = context();
  // Taken before the file is opened, so the elapsed time shown later includes the opening.
  filterStarted_ = app_.clock().now();
  if (history)
    store::openHistoryFile(cx);
  else
    store::openLedgerFile(cx);
  screen::BusyPointer busy(app_.screens());

  const int slotNo = history ? store::slot::history : store::slot::ledger;
  std::vector<std::string>& list = history ? historyHitList : ledgerHitList;
  std::vector<long long> found;
  // With the file not open, found stays empty and the pass still ends with hitCount 0 and true.
  // The return value means that no read failed, not that anything was found.
  if (s.files.isOpen(slotNo)) {
    try {
      const platform::RecordFile& file = s.files.at(slotNo);
      if (refilter) {
        std::vector<long long> hits;
        // hitCount is the real end of the hits, since entries behind it may be left from a wider
        // pass; the size test guards the index as well.
        for (long long p = 1; p <= hitCount && p < static_cast<long long>(list.size()); ++p)
          hits.push_back(platform::floorToLong(platform::val(list[static_cast<std::size_t>(p)])));
        found = rescanRecords(file, hits, passes);
      } else {
        found = scanRecords(file, listCursor + 1, history ? s.historyCount : s.ledgerCount, passes);
      }
    } catch (const platform::FileError& e) {
      s.fileErrorContext = std::string(history ? text::historyFilterContext : text::ledgerFilterContext);
      store::handleFileError(cx, e);
      // Leaves before list and hitCount are changed, which is what keeps the previous hits.
      return false;
    }
  }
  // Position 0 is never used; a re-filter compacts in place and leaves what lies behind.
  if (!refilter) list.assign(1, "");
  // Only ever grows the list here. When a re-filter cuts 5 hits to 2, positions 1 and 2 are
  // rewritten, 3 to 5 keep their old numbers, and hitCount 2 marks the end.
  if (list.size() < found.size() + 1) list.resize(found.size() + 1);
  for (std::size_t i = 0; i < found.size(); ++i)
    list[i + 1] = platform::numberText(static_cast<double>(found[i]));
  hitCount = static_cast<long long>(found.size());
  return true;
}

// Fills condition row 0 from the clicked cell. The value is taken over only for columns other than
// 1 and when filterStartEmpty is 0; the panel then moves on to row 1. Otherwise only column and
// title are written and row 0 stays selected for its text.
int ListScreen::seedConditionFromClickedColumn() {
  const int c = f8Grid1.col();
  MSFlexGrid1.setTextMatrix(0, 0, std::to_string(c));
  MSFlexGrid1.setTextMatrix(0, 1, f8Grid1.textMatrix(0, c));
  if (c != 1 && state().sharedSettings.number(sh::filterStartEmpty) == 0) {
    MSFlexGrid1.setTextMatrix(0, 2, f8Grid1.textMatrix(f8Grid1.row(), c));
    MSFlexGrid1.setRow(1);
  } else {
    MSFlexGrid1.setRow(0);
  }
  // Must come after the value has been read, because the read above uses the clicked row.
  f8Grid1.setRow(0);
  return c;
}

// The order matters: the rows are read in for the chosen list, sorting then publishes their
// columns and texts, and resolving collects what the sort has just stored.
FilterConditions ListScreen::prepareFilterConditions(bool history) {
  f8Grid1.focusRect = 2;
  MSFlexGrid1.focusRect = 2;
  if (history)
    readHistoryFilterConditions();
  else
    readLedgerFilterConditions();
  sortFilterConditionRows();
  return resolvedConditions();
}

void ListScreen::showFirstPageOfHits(bool history) {
  if (history)
    showFilteredHistoryPage();
  else
    showFilteredLedgerPage();
  listPageNo = 1;
  showPageLabel();
  showCountLabels(hitCount);
  // Row 0 is the heading row, so the first hit is in row 1.
  f8Grid1.setRow(1);
  f8Grid1.setCol(1);
  // The keys go to the hits: left to Qt, they moved on from "絞込開始", hidden, to "絞込解除" beside
  // it, where the next Return undid the filter.
  f8Grid1.setFocus();
  showFilterElapsedTime();
}

void ListScreen::showFilterElapsedTime() {
  if (!state().clientSettings.isOn(cl::elapsedTimeDisplay)) return;
  Label15.foreColor = colour::white;
  const long long seconds = platform::diffSeconds(filterStarted_, app_.clock().now());
  Label15.caption = platform::numberText(static_cast<double>(seconds)) + "s";
}

// The code is in callerMode only while show() runs, so the opened window has to take it during
// that call; the list's own code is back straight afterwards.
void ListScreen::showOverList(std::string_view window, int code) {
  store::ProgramState& s = state();
  const int own = s.callerMode;
  s.callerMode = code;
  app_.screens().show(window);
  s.callerMode = own;
}

}  // namespace lists
