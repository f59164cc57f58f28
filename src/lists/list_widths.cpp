// Column widths of the list grid: one table per list, the machine-name column from the shared
// settings, the columns the user-special layout hides; shrinking and restoring; the machine-name
// width panel; the condition panel's two places; and the status indicator.
#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>

#include "lists/list_screen.h"
#include "lists/list_texts.h"
#include "platform/numbers.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"
#include "store/text_routines.h"

namespace lists {

namespace sh = store::shared;
namespace cl = store::client;

namespace {

constexpr int kMachineNameWidth = -1;  // marks the machine-name column in a table
constexpr int kMaxWidth = 30000;
// The highest column index, not a count: the history table has 58 entries (0 to 57) and the ledger
// table 39 (0 to 38).
constexpr int kLastHistoryWidth = 57;
constexpr int kLastLedgerWidth = 38;
// The width tables place the machine-name marker by these two indexes and the width panel resizes
// the same column through them, so a moved column needs changing only here.
constexpr int kHistoryMachineNameColumn = 7;
constexpr int kLedgerMachineNameColumn = 5;

struct WidthGroup {
  int width;
  std::initializer_list<int> columns;
};

// Spreads the groups into an array indexed by column. A column named in no group stays at width 0,
// one named twice takes the later group's width, and an index of N or more would write past the
// array.
template <std::size_t N>
std::array<int, N> widthTable(std::initializer_list<WidthGroup> groups) {
  std::array<int, N> widths{};
  for (const WidthGroup& g : groups)
    for (int c : g.columns) widths[static_cast<std::size_t>(c)] = g.width;
  return widths;
}

// Built on the first call and kept for the whole run. The machine-name column holds the marker
// rather than a width, because the setting can change while the table stands.
const std::array<int, kLastHistoryWidth + 1>& historyWidths() {
  static const auto table = widthTable<kLastHistoryWidth + 1>({
      {800, {0, 19}},
      {1200, {1}},
      {5500, {2, 56}},
      {2200, {3}},
      {1800, {4, 5, 9, 12, 13, 14, 15}},
      {2000, {6, 32, 33, 34, 37, 38, 39, 41, 57}},
      {kMachineNameWidth, {kHistoryMachineNameColumn}},
      {1400, {8, 10, 11, 47, 48}},
      {1000, {16, 20, 21, 22, 24, 26, 28, 30, 31, 35, 51, 52}},
      {1600, {17, 18, 36}},
      {1300, {23, 25, 27, 29, 40, 42, 49, 50}},
      {1200, {43, 44, 45, 46, 53, 54, 55}},
  });
  return table;
}

const std::array<int, kLastLedgerWidth + 1>& ledgerWidths() {
  static const auto table = widthTable<kLastLedgerWidth + 1>({
      {800, {0, 10}},
      {2200, {1}},
      {1800, {2, 3, 7, 15}},
      {2000, {4, 8, 9, 12, 13, 14}},
      {kMachineNameWidth, {kLedgerMachineNameColumn}},
      {1300, {6, 16, 19, 23, 24}},
      {1400, {11, 22}},
      {1600, {17, 20, 21, 30, 31, 32, 33, 34, 35, 36, 37, 38}},
      {1100, {18, 25, 26}},
      {1200, {27, 28, 29}},
  });
  return table;
}

// Digits only, as the width panel takes them: a whole number of twips from 1 to 20000.
bool isWidthText(const std::string& text) {
  // Length and digits are checked before the conversion, so stoi can neither throw nor overflow.
  // "02300" passes as 2300, while "00000" and "20001" fail the range test below.
  if (text.empty() || text.size() > 5) return false;
  if (!std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) return false;
  const int value = std::stoi(text);
  return value >= 1 && value <= 20000;
}

}  // namespace

// Turns the stored setting into a usable width. The clamp runs on the wide integer before the
// cast: 45000 gives 30000 and a negative value gives 0, which hides the column.
int machineNameWidthTwips(const store::SharedSettings& settings) {
  const long long w = platform::roundHalfEven(settings.number(sh::machineNameColumnWidth));
  return static_cast<int>(std::clamp<long long>(w, 0, kMaxWidth));
}

// Sets every history column anew, so it also brings back columns shrunk to 0.
void ListScreen::applyHistoryColumnWidths() {
  const store::ProgramState& s = state();
  const auto& table = historyWidths();
  for (int c = 0; c <= kLastHistoryWidth; ++c) {
    const int w = table[static_cast<std::size_t>(c)];
    f8Grid1.setColWidth(c, w == kMachineNameWidth ? machineNameWidthTwips(s.sharedSettings) : w);
  }
  // Must follow the loop, which would otherwise show the hidden columns again. Column 7 is among
  // them, so this layout overrides the machine-name setting.
  if (s.sharedSettings.isOn(sh::userSpecialRegistration)) {
    for (int c : {44, 45, 46, 47, 48, 49, 50, 7, 19, 21, 31, 35, 41, 42, 53, 54, 55})
      f8Grid1.setColWidth(c, 0);
    for (int c : {14, 15, 16, 20}) f8Grid1.setColWidth(c, 1600);
  }
}

void ListScreen::applyLedgerColumnWidths() {
  const store::ProgramState& s = state();
  const auto& table = ledgerWidths();
  // The grid's last column sets the bound here, not the table's size, so lastLedgerColumn must not
  // exceed 38.
  for (int c = 0; c <= lastLedgerColumn; ++c) {
    int w = table[static_cast<std::size_t>(c)];
    if (w == kMachineNameWidth) w = machineNameWidthTwips(s.sharedSettings);
    // Widens column 16 from 1300 to 2000; the user-special layout below still hides it.
    if (c == 16 && s.sharedSettings.number(sh::ledgerSpecHeadingSet) == 1) w = 2000;
    f8Grid1.setColWidth(c, w);
  }
  // The list names columns up to 38, so those beyond the grid's last column are skipped.
  if (s.sharedSettings.isOn(sh::userSpecialRegistration))
    for (int c : {19, 20, 21, 22, 23, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 5, 6, 10, 16, 17, 25, 26})
      if (c <= lastLedgerColumn) f8Grid1.setColWidth(c, 0);
}

// Undoes the shrinking by applying the full width table of the list on show.
void ListScreen::Picture9_Click() {
  if (historyMode_)
    applyHistoryColumnWidths();
  else
    applyLedgerColumnWidths();
}

void ListScreen::Picture10_Click() {
  store::ProgramState& s = state();
  if (hintShownFlag == 0) {
    store::ask(context(),
               std::string(text::shrinkHintHead) + s.sharedSettings[sh::locationLevel1Caption] +
                   std::string(text::shrinkHintTail),
               screen::Buttons::OK, text::shrinkHintTitle);
    hintShownFlag = 1;
  }
  const int current = f8Grid1.col();
  // With the range setting on, the columns from 3 up to the one before the current are hidden and
  // the current one stays: at column 6, columns 3, 4 and 5 go, and at column 3 or lower none do.
  // Otherwise only the current column is hidden.
  if (s.clientSettings.isOn(cl::listShrinkRange))
    for (int c = 3; c < current; ++c) f8Grid1.setColWidth(c, 0);
  else
    f8Grid1.setColWidth(current, 0);
}

// Opens the width panel with choices from 2300 to 4000 in steps of 50 and the stored width as its
// text. The panel's place depends on which list is on show.
void ListScreen::Label2_Click() {
  const store::ProgramState& s = state();
  Picture25.visible = true;
  Combo6.clear();
  for (int w = 2300; w <= 4000; w += 50) Combo6.addItem(std::to_string(w));
  Combo6.setText(store::trimBlanks(s.sharedSettings[sh::machineNameColumnWidth]));
  Picture25.move(historyMode_ ? 12120 : 6120, 1680);
}

void ListScreen::Command56_Click() {
  const store::Context cx = context();
  const std::string width = store::trimBlanks(Combo6.text());
  if (!isWidthText(width)) {
    store::ask(cx, text::widthNotNumber, screen::Buttons::OK, text::widthNotNumberTitle);
    return;
  }
  const bool saved = store::updateSharedSettings(
      cx, [&](store::SharedSettings& t) { t[sh::machineNameColumnWidth] = width; });
  // The grid changes only after a successful save, so a failed one leaves the column as it was.
  // The new width is taken from the shared settings, through the same clamp as a full layout.
  if (!saved) return;
  f8Grid1.setColWidth(historyMode_ ? kHistoryMachineNameColumn : kLedgerMachineNameColumn,
                      machineNameWidthTwips(state().sharedSettings));
}

void ListScreen::Command49_Click() {
  Picture25.visible = false;
}

void ListScreen::Picture19_Click() {
  Picture18.move(8300, 0);
}

void ListScreen::Picture23_Click() {
  Picture18.move(11800, 8880);
}

// Shares one control with the filtering indicator, so the later call replaces the other's place
// and caption. This one leaves the background colour as it stands.
void ListScreen::showPreparingIndicator() {
  Command41.move(8400, 4440);
  Command41.caption = std::string(text::preparing);
  Command41.visible = true;
}

void ListScreen::showFilteringIndicator() {
  Command41.move(16080, 60);
  Command41.backColor = colour::indicator;
  Command41.caption = std::string(text::filtering);
  Command41.visible = true;
}

}  // namespace lists
