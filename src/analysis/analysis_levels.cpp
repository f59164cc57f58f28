// The location level chain: the names found in the registered history (one list column per
// level and one for the persons in charge), the level grid chosen from the top down, person mode,
// "全体集計", the location and period panels, and the screen's "閉じる".
#include <algorithm>
#include <string>

#include "analysis/analysis_screen.h"
#include "analysis/analysis_texts.h"
#include "platform/cp932.h"
#include "platform/numbers.h"
#include "screen/palette.h"
#include "store/messages.h"
#include "store/settings_entries.h"
#include "store/history_value_lists.h"
#include "store/text_routines.h"

namespace analysis {

namespace cl = store::client;

namespace {

constexpr int kFocusNone = 0, kFocusHeavy = 2;
constexpr int kListColumns = 5;
constexpr int kPersonColumn = 4;
constexpr int kPersonCacheColumn = 14;
constexpr int kShownWidth = 2800;
constexpr int kMinimumListRows = 20;
constexpr int kPersonTitle = 17;  // history field of the person in charge

// A value read from a damaged record: bytes that are no CP932, or control characters.
bool isDamaged(const std::string& value) {
  if (platform::holdsUnknownBytes(value)) return true;
  return std::any_of(value.begin(), value.end(),
                     [](char ch) { return static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F; });
}

}  // namespace

std::vector<std::string> locationNames(const store::HistoryValueLists& lists, int cacheColumn) {
  std::vector<std::string> names = lists.oldestFirst(cacheColumn);
  std::erase_if(names, isDamaged);
  return names;
}

void AnalysisScreen::fillLocationNameColumns(const store::HistoryValueLists& lists) {
  store::ProgramState& s = state();
  // The lists are those fillNamesLeft, its one caller, has just made stand for the history.
  {
    screen::BusyPointer busy(app_.screens());
    sf6grid3.redraw = false;
    int longest = kMinimumListRows;
    sf6grid3.setRows(longest + 2);
    for (int k = 0; k < kListColumns && s.historyCount > 0; ++k) {
      const int cacheColumn = k == kPersonColumn ? kPersonCacheColumn : k + 2;
      const std::vector<std::string> names = locationNames(lists, cacheColumn);
      longest = std::max(longest, static_cast<int>(names.size()));
      sf6grid3.setRows(longest + 2);
      for (std::size_t i = 0; i < names.size(); ++i)
        sf6grid3.setTextMatrix(static_cast<int>(i) + 1, k, names[i]);
    }
    sf6grid3.setRow(1);
    sf6grid3.setCol(1);
    sf6grid3.focusRect = kFocusHeavy;
    sf6grid3.setRowHeight(-1, 350);
    sf6grid3.redraw = true;
  }
  if (store::trimBlanks(sf6grid1.text()) == Command4.caption) {
    sf6grid1.setText("");
    forgetStaleWholeLevel();
  }
  if (s.clientSettings.isOn(cl::elapsedTimeDisplay)) {
    const platform::DateTime now = app_.clock().now();
    Label6.caption = platform::numberText(static_cast<double>(platform::diffSeconds(dateValue_, now))) + "s";
    dateValue_ = now;
  }
}

void AnalysisScreen::showOnlyListColumn(int column) {
  for (int c = 0; c < kListColumns; ++c) sf6grid3.setColWidth(c, c == column ? kShownWidth : 0);
}

void AnalysisScreen::openLocationPanel() {
  Picture10.visible = false;
  Picture9.visible = true;
}

void AnalysisScreen::sf6grid1_Click() {
  store::AnalysisConditions& a = state().analysis;
  sf6grid1.focusRect = kFocusNone;
  for (screen::Grid* g : {&sf6grid2, &sf6grid3, &MSFlexGrid1, &MSFlexGrid2}) g->focusRect = kFocusHeavy;
  const int r = sf6grid1.row();
  if (sf6grid1.col() == 0) {
    // A caption click enters person mode; in person mode it goes back to the factory level, as a
    // click on the top value does, so the top row never names a person under another caption.
    if (a.personAggregationFlag == 0)
      enterPersonMode();
    else
      returnTopLevelToFactory();
    return;
  }
  if (r == 0) {
    returnTopLevelToFactory();
    return;
  }
  if (a.personAggregationFlag != 0) {
    store::ask(context(), text::personModeSet, screen::Buttons::OK, text::conditionCheck);
    return;
  }
  showOnlyListColumn(r);
  openLocationPanel();
  Command4.visible = false;
}

void AnalysisScreen::enterPersonMode() {
  const store::ProgramState& s = state();
  showOnlyListColumn(kPersonColumn);
  sf6grid1.setTextMatrix(0, 0, s.historyColumnTitles[kPersonTitle]);
  openLocationPanel();
  Command4.visible = false;
  sf6grid1.setRow(0);
  sf6grid1.setCol(1);
  sf6grid1.setText("");
  state().analysis.personAggregationFlag = 1;
  forgetStaleWholeLevel();
}

void AnalysisScreen::returnTopLevelToFactory() {
  store::ProgramState& s = state();
  Command4.visible = true;
  showOnlyListColumn(0);
  sf6grid1.setTextMatrix(0, 0, s.ledgerColumnTitles[2]);
  sf6grid1.setRow(0);
  sf6grid1.setCol(1);
  sf6grid1.setText("");
  openLocationPanel();
  s.analysis.personAggregationFlag = 0;
  Command16.visible = true;
  forgetStaleWholeLevel();
}

void AnalysisScreen::sf6grid3_Click() {
  store::ProgramState& s = state();
  sf6grid1.focusRect = kFocusNone;
  sf6grid2.focusRect = kFocusHeavy;
  sf6grid3.focusRect = kFocusNone;
  MSFlexGrid2.focusRect = kFocusHeavy;
  if (sf6grid3.mouseRow() < sf6grid3.fixedRows()) return;  // the headings are no names
  const int c = sf6grid3.col();
  const std::string name = sf6grid3.text();
  if (c < kPersonColumn) {
    sf6grid1.setRow(c);
    sf6grid1.setCol(1);
    sf6grid1.setText(name);
    sf6grid1.setCellBackColor(screen::palette::white);
  } else {
    sf6grid1.setTextMatrix(0, 0, s.historyColumnTitles[kPersonTitle]);
    sf6grid1.setRow(0);
    sf6grid1.setCol(1);
    sf6grid1.setText(name);
    s.analysis.personAggregationFlag = 1;
    Command16.visible = false;
  }
  clearLevelsBelow();
  forgetStaleWholeLevel();
}

void AnalysisScreen::clearLevelsBelow() {
  sf6grid1.setCol(1);
  const int kept = sf6grid1.row();
  for (int r = kept + 1; r <= 3; ++r) {
    sf6grid1.setRow(r);
    sf6grid1.setText("");
    sf6grid1.setCellBackColor(screen::palette::white);
  }
  sf6grid1.setRow(kept);
}

void AnalysisScreen::selectLevelRow() {
  sf6grid1.setCol(1);
}

void AnalysisScreen::Command4_Click() {
  store::AnalysisConditions& a = state().analysis;
  selectLevelRow();
  Picture6.visible = false;
  const int r = sf6grid1.row();
  sf6grid1.setText(Command4.caption);
  a.columnIndex = r + 2;
  if (r == 0) {
    a.workArray1 = sf6grid1.textMatrix(0, 1);
    a.failureCountText = sf6grid1.textMatrix(0, 0);
  }
  clearLevelsBelow();
}

void AnalysisScreen::forgetStaleWholeLevel() {
  // The whole-aggregation level holds only while its value cell says so.
  store::AnalysisConditions& a = state().analysis;
  if (a.columnIndex >= 2 && a.columnIndex <= 5 &&
      store::trimBlanks(sf6grid1.textMatrix(a.columnIndex - 2, 1)) != Command4.caption)
    a.columnIndex = 0;
}

void AnalysisScreen::MSFlexGrid1_Click() {
  for (screen::Grid* g : {&sf6grid1, &sf6grid2, &sf6grid3, &MSFlexGrid2}) g->focusRect = kFocusHeavy;
  MSFlexGrid1.focusRect = kFocusNone;
  const int r = MSFlexGrid1.row();
  if (r == 0 || r == 1) {
    Picture10.visible = true;
    Picture9.visible = false;
  }
}

void AnalysisScreen::Command3_Click() {
  Picture9.visible = false;
}

void AnalysisScreen::Form_Unload() {
  // Without it the program would be left with no window and end.
  if (!app_.screens().isLoaded(store::window::historyEntry)) app_.screens().show(store::window::historyEntry);
}

void AnalysisScreen::Command50_Click() {
  {
    screen::BusyPointer busy(app_.screens());
    app_.screens().show(store::window::historyEntry);
  }
  app_.screens().unload(name());
}

}  // namespace analysis
