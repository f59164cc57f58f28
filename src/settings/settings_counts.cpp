// The item count and caption panel: its three grids of counts and captions, the count pickers,
// the two limits, the rename box, the default names, the registration and the close.
#include <iterator>
#include <span>
#include <string>

#include "platform/numbers.h"
#include "settings/initial_settings_screen.h"
#include "settings/settings_texts.h"
#include "store/field_checks.h"
#include "store/heading_tables.h"
#include "store/messages.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"
#include "store/text_routines.h"

namespace settings {

namespace sh = store::shared;

namespace {

// Negative, so that neither mark can be mistaken for a real top in CountRow::pickerTop;
// countGridClicked turns both into a number when it fills a picker.
constexpr int kLocationTop = -1;  // the location limit
constexpr int kClassTop = -2;     // the class limit, or 500
constexpr int kNoCount = 0;

// BySwitch is settled by userSpecialNaming when the cell is painted. The colour does not decide
// whether a caption can be renamed: the contractor row is BySwitch yet Rename::Always.
enum class CaptionColour { Pink, Blue, BySwitch };
// Special needs userSpecialNaming to be on, ExtraOnly needs extraHistoryListsEnabled;
// countGridClicked checks both at the click.
enum class Rename { Always, Never, Special, ExtraOnly };

// One grid row. Its index in the table is its row in the grid: writeRows fills row i from entry i,
// and a click on row i finds the same entry again, so moving an entry moves its row on the screen.
struct CountRow {
  int captionEntry;
  int listNo;     // kNoCount: the row has no count
  int pickerTop;  // a number, kLocationTop or kClassTop
  CaptionColour colour;
  Rename rename;
  int notice;  // the message shown before the rename box, 0 none
};

constexpr CountRow kLocationRows[] = {
    {sh::locationLevel1Caption, 2, kLocationTop, CaptionColour::Pink, Rename::Always, 0},
    {sh::locationLevel2Caption, 3, kLocationTop, CaptionColour::Pink, Rename::Always, 0},
    {sh::locationLevel3Caption, 4, kLocationTop, CaptionColour::Pink, Rename::Always, 0},
    {sh::locationLevel4Caption, 5, kLocationTop, CaptionColour::Pink, Rename::Always, 0},
};

// The three kClassTop entries must stay at rows 1 to 3, because countGridClicked tests for those
// row numbers when it shows the class limit picker.
constexpr CountRow kEquipmentRows[] = {
    {sh::jobTypeCaption, 7, 10, CaptionColour::Blue, Rename::Special, 1},
    {sh::majorClassCaption, 8, kClassTop, CaptionColour::Pink, Rename::Always, 0},
    {sh::middleClassCaption, 9, kClassTop, CaptionColour::Pink, Rename::Always, 0},
    {sh::minorClassCaption, 10, kClassTop, CaptionColour::Pink, Rename::Always, 0},
    {sh::importanceCaption, 11, 500, CaptionColour::Pink, Rename::Always, 0},
    {sh::maintenanceMethodCaption, 12, 500, CaptionColour::Pink, Rename::Always, 0},
    {sh::applicableLawCaption, 13, 500, CaptionColour::Pink, Rename::Always, 0},
    {sh::equipmentMakerCaption, 14, 500, CaptionColour::Pink, Rename::Always, 0},
    {sh::makerModelCaption, kNoCount, 0, CaptionColour::BySwitch, Rename::Special, 2},
    {sh::serialNumberCaption, kNoCount, 0, CaptionColour::BySwitch, Rename::Special, 2},
    {sh::manufactureDateCaption, kNoCount, 0, CaptionColour::BySwitch, Rename::Special, 3},
    {sh::assetNumberCaption, kNoCount, 0, CaptionColour::BySwitch, Rename::Special, 2},
    {sh::installYearCaption, kNoCount, 0, CaptionColour::BySwitch, Rename::Special, 4},
};

// Rows 14 and 15 must stay the two extra lists: without extraHistoryListsEnabled only the first 14
// entries are written and clicks from row 14 on are ignored. List numbers do not follow the row
// order (24 comes after 26), so the list is to be taken from listNo, not worked out from the row.
constexpr CountRow kWorkRows[] = {
    {sh::workItemCaption, 16, 50, CaptionColour::Blue, Rename::Never, 0},
    {sh::workTypeCaption, 17, 50, CaptionColour::BySwitch, Rename::Special, 0},
    {sh::planKindCaption, 18, 50, CaptionColour::BySwitch, Rename::Special, 0},
    {sh::stopStatusCaption, 19, 50, CaptionColour::BySwitch, Rename::Special, 0},
    {sh::phenomenonCaption, 20, 100, CaptionColour::BySwitch, Rename::Special, 0},
    {sh::causeHardCaption, 21, 100, CaptionColour::Pink, Rename::Always, 0},
    {sh::causeSoftCaption, 22, 100, CaptionColour::Pink, Rename::Always, 0},
    {sh::countermeasureCaption, 23, 500, CaptionColour::BySwitch, Rename::Special, 0},
    {sh::personInChargeCaption, 25, 100, CaptionColour::BySwitch, Rename::Special, 0},
    {sh::contractorCaption, 26, 500, CaptionColour::BySwitch, Rename::Always, 0},
    {sh::maintenanceTimingCaption, 24, 50, CaptionColour::BySwitch, Rename::Always, 0},
    {sh::sparePartsCaption, 27, 500, CaptionColour::Pink, Rename::Always, 0},
    {sh::plannedBudgetCaption, kNoCount, 0, CaptionColour::Pink, Rename::Always, 5},
    {sh::actualBudgetCaption, kNoCount, 0, CaptionColour::Pink, Rename::Always, 6},
    {sh::extraWorkItem1Caption, 28, 500, CaptionColour::Pink, Rename::ExtraOnly, 0},
    {sh::extraWorkItem2Caption, 29, 500, CaptionColour::Pink, Rename::Always, 0},
};

// The switch matters for BySwitch alone, which leaves the switch statement and is decided by the
// last line; Pink and Blue return their colour whatever special is.
screen::Color captionColour(CaptionColour c, bool special) {
  switch (c) {
    case CaptionColour::Pink:
      return colour::required;
    case CaptionColour::Blue:
      return colour::title;
    case CaptionColour::BySwitch:
      break;
  }
  return special ? colour::required : colour::title;
}

// Writes captions and counts of the first `shown` entries, with the table's own length as a second
// bound. The grid must already have that many rows, since none are added here.
template <std::size_t N>
void writeRows(screen::Grid& grid, const CountRow (&rows)[N], std::size_t shown,
               const store::SharedSettings& t) {
  const bool special = t.isOn(sh::userSpecialNaming);
  for (std::size_t i = 0; i < shown && i < N; ++i) {
    const CountRow& row = rows[i];
    const int r = static_cast<int>(i);
    grid.setTextMatrix(r, 0, t[row.captionEntry]);
    // setCellBackColor names no cell and paints the current one, so row and column are set before
    // each colouring. The grid's current cell is therefore moved by every fill.
    grid.setRow(r);
    grid.setCol(0);
    grid.setCellBackColor(captionColour(row.colour, special));
    grid.setCol(1);
    if (row.listNo == kNoCount) {
      grid.setTextMatrix(r, 1, "");
      grid.setCellBackColor(colour::title);
    } else {
      grid.setTextMatrix(r, 1, store::trimBlanks(t[sh::itemListCount(row.listNo)]));
      grid.setCellBackColor(colour::white);
    }
  }
}

}  // namespace

// Paints the whole panel from the shared table in memory, so it has to run after a reload or after
// dropPending, not before. Redrawing is held back on the three grids until all cells are in.
void InitialSettingsScreen::fillCountNameGrids() {
  store::ProgramState& s = state();
  store::SharedSettings& t = s.sharedSettings;
  for (screen::Grid* g : {&MS1Grid1, &MS2Grid2, &MS2Grid3}) g->redraw = false;
  store::initLedgerListColumns(s);
  writeRows(MS1Grid1, kLocationRows, 4, t);
  if (t[sh::deviceClassListMaxEnabled] != "1") {
    Label16.visible = Combo12.visible = false;
    // Goes straight into the table in memory and not through setShared, so opening the panel
    // leaves no pending change; Command2_Click makes the same "0" pending when the user registers.
    // With "0" the class rows offer the standard 500.
    t[sh::deviceClassListMax] = "0";
  } else {
    Label16.visible = Combo12.visible = true;
    Combo12.setText(store::trimBlanks(t[sh::deviceClassListMax]));
  }
  s.ledgerColumnTitles[7] = t[sh::majorClassCaption];
  s.ledgerColumnTitles[8] = t[sh::middleClassCaption];
  s.ledgerColumnTitles[9] = t[sh::minorClassCaption];
  s.historyColumnTitles[13] = t[sh::causeHardCaption];
  s.historyColumnTitles[14] = t[sh::causeSoftCaption];
  writeRows(MS2Grid2, kEquipmentRows, 13, t);
  store::initHistoryListColumns(s);
  const bool extra = t.isOn(sh::extraHistoryListsEnabled);
  // Without the extra lists the grid has 15 rows but only 14 are written; countGridClicked returns
  // on the last one. The row height of 400 set below is the step by which the rename box is
  // placed.
  MS2Grid3.setRows(extra ? 16 : 15);
  MS2Grid3.height = extra ? 6600 : 6200;
  MS2Grid3.setRowHeight(-1, 400);
  writeRows(MS2Grid3, kWorkRows, extra ? 16 : 14, t);
  Label12.caption = store::trimBlanks(t[sh::calendarStartYearMonth]);
  Label17.caption = store::trimBlanks(t[sh::mtbfStartYearMonth]);
  for (screen::Grid* g : {&MS1Grid1, &MS2Grid2, &MS2Grid3}) g->redraw = true;
}

}  // namespace settings

namespace settings {

namespace {

// The captions that the default names set back (restoreDefaultItemNames).
constexpr int kDefaultNamedEntries[] = {30,  31,  32,  33,  36,  46,  47,  48,  59,  60,  61,  64,  68,
                                        69,  71,  72,  73,  75,  78,  86,  88,  94,  129, 139, 140, 141,
                                        142, 143, 152, 153, 154, 155, 156, 157, 158, 159, 161, 162};

// The returned span refers to a constant table and stays valid. Every number other than 1 and 2
// gives the work rows, 0 included, which is why the handlers check pickerGrid for 0 first.
std::span<const CountRow> rowsOf(int gridNo) {
  switch (gridNo) {
    case 1:
      return kLocationRows;
    case 2:
      return kEquipmentRows;
    default:
      return kWorkRows;
  }
}

// Notice 0 means no message and would end in the default branch, so the caller tests for it
// beforehand.
std::span<const std::string_view> renameNotice(int notice) {
  switch (notice) {
    case 1:
      return text::renameM1;
    case 2:
      return text::renameM2;
    case 3:
      return text::renameM3;
    case 4:
      return text::renameM4;
    case 5:
      return text::renameM5;
    default:
      return text::renameM6;
  }
}

}  // namespace

// The entries are erased first, then the file is read over the table, then what is still pending
// is laid on top again. With A and B pending and A given up, A shows the file's value and B keeps
// the edit. The caller's own set, such as countPanelEntries, is left for the caller to clear.
void InitialSettingsScreen::dropPending(const std::set<int>& entries) {
  for (int k : entries) pendingShared_.erase(k);
  store::loadSharedSettingsWithRetry(context());
  for (const auto& [k, v] : pendingShared_) state().sharedSettings[k] = v;
}

// The shared table is read again before the grids are filled, so the panel starts from the
// registered values and with no entry of its own marked as changed.
void InitialSettingsScreen::Command12_Click() {
  closePickersAndResetColours();
  Picture9.visible = true;
  reloadShared();
  countPanelEntries.clear();
  fillCountNameGrids();
}

// Column 1 opens the count picker, the other column the rename box. Both only open here: the value
// is taken later by countPicked or Text2_KeyPress, which find the row through pickerGrid and
// pickerRow.
void InitialSettingsScreen::countGridClicked(int gridNo) {
  store::ProgramState& s = state();
  const store::SharedSettings& t = s.sharedSettings;
  screen::Grid& grid = gridNo == 1 ? MS1Grid1 : gridNo == 2 ? MS2Grid2 : MS2Grid3;
  screen::ComboBox& picker = gridNo == 1 ? Combo1 : gridNo == 2 ? Combo2 : Combo3;
  resetPanelHighlights();
  Text2.visible = false;
  picker.visible = false;
  const std::span<const CountRow> rows = rowsOf(gridNo);
  const int r = grid.row();
  const bool extra = t.isOn(sh::extraHistoryListsEnabled);
  // This check comes before pickerRow is stored, so the later handlers can index the table with it
  // unchecked.
  if (r < 0 || r >= static_cast<int>(rows.size()) || (gridNo == 3 && r >= 14 && !extra)) return;
  const CountRow& row = rows[static_cast<std::size_t>(r)];
  pickerGrid = gridNo;
  pickerRow = r;

  if (grid.col() == 1) {
    if (row.listNo == kNoCount) return;
    // A data folder that never had its location limit set offers the standard 500, as the
    // class lists do, rather than an empty picker; a limit beyond the list table offers what
    // the table holds.
    const auto limitOrStandard = [](int limit) {
      return limit > 0 ? std::min(limit, store::ItemListTable<std::string>::kLastEntry) : kStandardCountTop;
    };
    // The location limit comes from the member that Combo10_Click keeps current, the class limit
    // from the shared table. A class limit of "0" gives a top of 500, one of "80" gives 80; a
    // plain number in the row is used as it stands.
    const int top = row.pickerTop == kLocationTop ? limitOrStandard(locationCountMax)
                    : row.pickerTop == kClassTop
                        ? limitOrStandard(platform::truncateToInt(t.number(sh::deviceClassListMax)))
                        : row.pickerTop;
    picker.clear();
    // The choices start at 1, so a list cannot be set to no items here.
    for (int v = 1; v <= top; ++v) picker.addItem(std::to_string(v));
    picker.setText(grid.textMatrix(r, 1));
    picker.visible = true;
    if (gridNo == 2 && r >= 1 && r <= 3 && t[sh::deviceClassListMaxEnabled] == "1") Combo12.visible = true;
    return;
  }
  const bool special = t.isOn(sh::userSpecialNaming);
  const bool allowed = row.rename == Rename::Always || (row.rename == Rename::Special && special) ||
                       (row.rename == Rename::ExtraOnly && extra);
  if (!allowed) return;
  // The notice has only an OK button and its answer is not used: the rename box opens in any case.
  if (row.notice != 0) ask(joinLines(renameNotice(row.notice)), screen::Buttons::OK, store::title::admin);
  Text2.setText(t[row.captionEntry]);
  // Row r lies 400 * r below the grid's top, 1200 for row 3; the box is 370 high and so stays
  // within its row.
  Text2.move(grid.left, grid.top + 400 * r, grid.colWidth(0), 370);
  Text2.overCell = {&grid, r, 0};  // on screen: over the caption cell it edits
  Text2.visible = true;
  Text2.setSelStart(screen::charCount(Text2.text()));
  Text2.setFocus();
}

// Takes a picked count into the shared table as a pending change; the file is written only by
// Command2_Click. Returns without effect when nothing is picked or no row was opened.
void InitialSettingsScreen::countPicked(screen::ComboBox& picker) {
  store::ProgramState& s = state();
  if (picker.listIndex() < 0 || pickerGrid == 0) return;
  const CountRow& row = rowsOf(pickerGrid)[static_cast<std::size_t>(pickerRow)];
  if (row.listNo == kNoCount) return;
  screen::Grid& grid = pickerGrid == 1 ? MS1Grid1 : pickerGrid == 2 ? MS2Grid2 : MS2Grid3;
  const std::string value = store::trimBlanks(picker.text());
  const int count = platform::truncateToInt(platform::val(value));
  // The registration writes only the slots the count keeps: words beyond it would be lost.
  const int before = platform::truncateToInt(s.sharedSettings.number(sh::itemListCount(row.listNo)));
  int dropped = 0;
  // Counts the filled slots that the new count cuts off. Going from 30 to 20 looks at slots 21 to
  // 30; with four words among them the question names 4. A raised count never enters the loop, and
  // kLastEntry keeps a larger stored count from reading past the list table.
  for (int i = count + 1; i <= before && i <= store::ItemListTable<std::string>::kLastEntry; ++i)
    if (!store::trimBlanks(s.listText(row.listNo, i)).empty()) ++dropped;
  if (dropped > 0 && ask(std::string(text::countLoweredHead) + value + std::string(text::countLoweredMiddle) +
                             std::to_string(dropped) + std::string(text::countLoweredTail1) + '\r' +
                             std::string(text::countLoweredTail2),
                         screen::Buttons::YesNo, store::title::confirm) != screen::vbYes) {
    // The grid cell is updated only after this point, so it still holds the old count to put back.
    picker.setText(grid.textMatrix(pickerRow, 1));
    return;
  }
  setShared(sh::itemListCount(row.listNo), value);
  // Marks the entry as this panel's own, so that Command6_Click asks about it and can give it up
  // without touching what other panels have pending.
  countPanelEntries.insert(sh::itemListCount(row.listNo));
  grid.setTextMatrix(pickerRow, 1, value);
  s.modifiedFlag = 1;
}

void InitialSettingsScreen::Combo10_Click() {
  if (Combo10.listIndex() < 0) return;
  const std::string value = store::trimBlanks(Combo10.text());
  setShared(sh::locationListMax, value);
  countPanelEntries.insert(sh::locationListMax);
  // Kept in step with the table so that the next click on a location row offers the new top: after
  // picking 80 its picker runs from 1 to 80. Counts already set are not changed.
  locationCountMax = platform::truncateToInt(platform::val(value));
  state().modifiedFlag = 1;
}

void InitialSettingsScreen::Combo12_Click() {
  if (Combo12.listIndex() < 0) return;
  // No member has to follow here, unlike the location limit: countGridClicked reads this entry
  // from the shared table on each click.
  setShared(sh::deviceClassListMax, store::trimBlanks(Combo12.text()));
  countPanelEntries.insert(sh::deviceClassListMax);
  state().modifiedFlag = 1;
}

void InitialSettingsScreen::Text2_KeyPress(int& keyAscii) {
  // Only Enter takes the caption; other keys pass through to the box.
  if (keyAscii != 13 || pickerGrid == 0) return;
  const CountRow& row = rowsOf(pickerGrid)[static_cast<std::size_t>(pickerRow)];
  screen::Grid& grid = pickerGrid == 1 ? MS1Grid1 : pickerGrid == 2 ? MS2Grid2 : MS2Grid3;
  const std::string caption = store::cutAtNulAndTrim(Text2.text());
  // On a refusal the box stays open with its text, and neither the table nor the grid has changed.
  if (refusedAsNotStorable(caption)) return;
  setShared(row.captionEntry, caption);
  countPanelEntries.insert(row.captionEntry);
  grid.setTextMatrix(pickerRow, 0, caption);
  Text2.visible = false;
  state().modifiedFlag = 1;
}

// restoreDefaultItemNames leaves the user's answer in msgAnswer. On a Yes only the entries of
// kDefaultNamedEntries lose their pending edits; other changes of the panel still wait for
// registration. The grids are filled again on either answer.
void InitialSettingsScreen::Label77_Click() {
  store::restoreDefaultItemNames(context());
  if (state().msgAnswer == screen::vbYes) {
    // The defaults are in the file now; renames waiting for the registration would undo them.
    const std::set<int> renamed(std::begin(kDefaultNamedEntries), std::end(kDefaultNamedEntries));
    for (int k : renamed) countPanelEntries.erase(k);
    dropPending(renamed);
  }
  fillCountNameGrids();
  Label8.backColor = colour::red;
}

// Writes all pending shared entries, not just this panel's. countPanelEntries is cleared only
// after a successful write, because Command6_Click reads a non-empty set as a failed registration.
void InitialSettingsScreen::Command2_Click() {
  store::ProgramState& s = state();
  if (s.sharedSettings[sh::deviceClassListMaxEnabled] != "1") setShared(sh::deviceClassListMax, "0");
  if (!writeSharedChanges()) return;
  countPanelEntries.clear();
  s.modifiedFlag = 0;
  showNotice(store::notice::registered);
}

void InitialSettingsScreen::Command6_Click() {
  if (!countPanelEntries.empty()) {
    if (ask(text::registerChangesQuestion, screen::Buttons::YesNo, store::title::confirm) == screen::vbYes) {
      Command2_Click();
      if (!countPanelEntries.empty()) return;  // not written: the panel stays open
    } else {
      // dropPending needs the set to know which entries to give up, so the set is cleared after
      // it.
      dropPending(countPanelEntries);
      countPanelEntries.clear();
    }
  }
  closePickersAndResetColours();
  Label8.backColor = colour::marker;
  Picture9.visible = Picture6.visible = Picture7.visible = false;
  Picture8.visible = true;
}

void InitialSettingsScreen::Command43_Click() {
  const store::SharedSettings& t = state().sharedSettings;
  std::string locations;
  // Relies on the four location caption entries having consecutive numbers. The captions come from
  // the table in memory, so the help names them with renames not yet registered.
  for (int k = sh::locationLevel1Caption; k <= sh::locationLevel4Caption; ++k)
    locations += (locations.empty() ? "" : ",") + t[k];
  ask(joinLines(text::countHelp1) + '\r' + std::string(text::countHelp3Head) + locations +
          std::string(text::countHelp3Tail) + '\r' + std::string(text::countHelp4) + '\r' +
          std::string(text::countHelp5Head) + locations + '\r' + joinLines(text::countHelpTail),
      screen::Buttons::OK, store::title::confirm);
}

}  // namespace settings
