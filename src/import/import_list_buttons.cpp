// The 25 list buttons of the organisation panel: which item list, title, record field and
// workbook columns each stands for, the colour of the chosen one, and the panel's "閉じる".
#include <stdexcept>
#include <string>

#include "import/import_screen.h"
#include "import/import_texts.h"
#include "screen/palette.h"
#include "store/history_record.h"
#include "store/ledger_record.h"
#include "store/program_state.h"

namespace import {

namespace {

namespace hf = store::historyField;
namespace lf = store::ledgerField;

constexpr screen::Color kChosen = screen::palette::title;

// k, button, list n, title from the ledger titles?, title index, history field, ledger field,
// code column, word column.
constexpr ListButtonSpec kSpecs[kListButtons] = {
    {1, "Command12", 2, true, 2, hf::factoryName, lf::factoryName, 2, 3},
    {2, "Command14", 3, true, 3, hf::processName, lf::processName, 4, 5},
    {3, "Command15", 4, true, 4, hf::deviceName, lf::deviceName, 6, 7},
    {4, "Command16", 5, true, 5, hf::machineName, lf::machineName, 8, 9},
    {5, "Command4", 7, true, 6, hf::jobType, lf::jobType, 10, 11},
    {6, "Command17", 8, true, 7, hf::majorClass, lf::majorClass, 0, 12},
    {7, "Command18", 9, true, 8, hf::middleClass, lf::middleClass, 0, 13},
    {8, "Command19", 10, true, 9, hf::minorClass, lf::minorClass, 0, 14},
    {9, "Command21", 11, true, 10, hf::importance, lf::importance, 0, 15},
    {10, "Command40", 12, true, 11, hf::maintenanceMethod, lf::maintenanceMethod, 0, 16},
    {11, "Command34", 13, true, 12, hf::applicableRegulation, lf::applicableRegulation, 0, 17},
    {12, "Command35", 14, true, 13, hf::equipmentMaker, lf::equipmentMaker, 0, 18},
    {13, "Command23", 16, false, 8, hf::workItem, -1, 0, 19},
    {14, "Command24", 17, false, 9, hf::workKind, -1, 0, 20},
    {15, "Command25", 18, false, 10, hf::planKind, -1, 0, 21},
    {16, "Command2", 19, false, 11, hf::stopStatus, -1, 0, 22},
    {17, "Command26", 20, false, 12, hf::phenomenon, -1, 0, 23},
    {18, "Command27", 21, false, 13, hf::causeHard, -1, 0, 24},
    {19, "Command28", 22, false, 14, hf::causeSoft, -1, 0, 25},
    {20, "Command29", 23, false, 15, hf::countermeasure, -1, 0, 26},
    {21, "Command30", 24, false, 20, hf::maintenanceTiming, -1, 0, 27},
    {22, "Command31", 25, false, 17, hf::personInCharge, -1, 0, 28},
    {23, "Command32", 26, false, 18, hf::contractor, -1, 0, 29},
    {24, "Command45", 27, false, 62, 0, -1, 0, 30},
    {25, "Command54", 28, false, 67, hf::extraItem1, -1, 0, 31},
};

}  // namespace

// Numbers start at 1 and the row is found by position, so the rows of kSpecs must stay in the
// order of their first column. Numbers outside 1 to 25 throw.
const ListButtonSpec& listButtonSpec(int k) {
  if (k < 1 || k > kListButtons) throw std::out_of_range("list button");
  return kSpecs[k - 1];
}

// The pointers must stand in the same order as the rows of kSpecs: number 5, for example, is
// Command4 in both. A button moved in one table has to move in the other, or a click would act on
// the wrong list.
screen::CommandButton& ImportScreen::listButton(int k) {
  screen::CommandButton* const buttons[kListButtons] = {
      &Command12, &Command14, &Command15, &Command16, &Command4,  &Command17, &Command18,
      &Command19, &Command21, &Command40, &Command34, &Command35, &Command23, &Command24,
      &Command25, &Command2,  &Command26, &Command27, &Command28, &Command29, &Command30,
      &Command31, &Command32, &Command45, &Command54};
  if (k < 1 || k > kListButtons) throw std::out_of_range("list button");
  return *buttons[k - 1];
}

void ImportScreen::resetListButtonColours() {
  for (int k = 1; k <= kListButtons; ++k) listButton(k).backColor = screen::palette::button;
}

// Makes list k the current one: shows its title on both item panels, drops a pending swap, empties
// the grids and marks the button. It does not fill the grids with items.
void ImportScreen::listButton_Click(int k) {
  const store::ProgramState& s = state();
  // Fetched before currentListNo_ changes, so a number out of range throws while the former choice
  // still stands.
  const ListButtonSpec& b = listButtonSpec(k);
  currentListNo_ = k;
  // titleIndex has a meaning only together with ledgerTitle: buttons 7 and 13 both carry index 8,
  // but 7 reads the ledger titles and 13 the history titles.
  const std::string& title = b.ledgerTitle ? s.ledgerColumnTitles.at(static_cast<std::size_t>(b.titleIndex))
                                           : s.historyColumnTitles.at(static_cast<std::size_t>(b.titleIndex));
  Label1.caption = title;
  Label20.caption = title;
  cancelPendingSwap();
  koumokuhyouji00();
  // The colours are reset first; done after the next line, this would wipe out the mark of the
  // chosen button.
  resetListButtonColours();
  listButton(k).backColor = kChosen;
}

// Sets the code and word columns back to the widths that koumokugamen gives them, and colours the
// import folder as required before the grids are emptied.
void ImportScreen::koumokuhyouji00() {
  S10Grid2.setColWidth(1, 1000);
  S10Grid2.setColWidth(2, 3000);
  Label3.backColor = screen::palette::required;
  koumokugridcler();
}

// Empties both item grids and forgets the held entries. The headings of S10Grid2 are written again
// because clearing removes them, and the markers lose the colour an earlier step gave them.
void ImportScreen::koumokugridcler() {
  Label8.backColor = screen::palette::marker;
  Label23.backColor = screen::palette::marker;
  Label13.caption.clear();
  S10Grid2.clear();
  f10grid3.clear();
  S10Grid2.setTextMatrix(0, 0, text::wordGridNo);
  S10Grid2.setTextMatrix(0, 1, text::wordGridCode);
  S10Grid2.setTextMatrix(0, 2, text::wordGridWord);
  heldCount_ = 0;
}

// Returns from the organisation panel to the main strip and the large grid, closing the folder
// panel as well if it is open.
void ImportScreen::Command20_Click() {
  store::ProgramState& s = state();
  Picture2.visible = false;
  Picture6.visible = false;
  Label15.visible = false;
  Picture15.visible = false;
  Picture4.visible = true;
  f10Grid1.visible = true;
  Label19.caption.clear();
  Label3.backColor = screen::palette::panel;
  // Must be read before heldCount_ is set to 0 below. With a count of 0 or 1 the wipe is skipped.
  if (heldCount_ > 1) {
    // Starts at 1 to keep the heading row. Each row is emptied in the grid and, under the same
    // number, in the list of importListNo_ held in the program state.
    for (int r = 1; r < f10grid3.rows(); ++r) {
      f10grid3.setTextMatrix(r, 0, "");
      f10grid3.setTextMatrix(r, 1, "");
      // The grid may have more rows than the list has entries; rows beyond the last entry are
      // emptied in the grid alone, so the list is not indexed past its end.
      if (r <= store::ItemListTable<std::string>::kLastEntry) {
        s.listCode(importListNo_, r) = {};
        s.listText(importListNo_, r).clear();
      }
    }
    f10grid3.setRow(1);
  }
  heldCount_ = 0;
  cancelPendingSwap();
}

}  // namespace import
