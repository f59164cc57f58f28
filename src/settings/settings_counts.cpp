// The item count and caption panel: its three grids of counts and captions, the count pickers,
// the two limits, the rename box, the default names, the registration and the close.
#include <string>

#include "platform/numbers.h"
#include "settings/initial_settings_screen.h"
#include "settings/settings_texts.h"
#include "store/heading_tables.h"
#include "store/settings_entries.h"
#include "store/text_routines.h"

namespace settings {

namespace sh = store::shared;

namespace {

constexpr int kLocationTop = -1;  // the location limit
constexpr int kClassTop = -2;     // the class limit, or 500
constexpr int kNoCount = 0;

enum class CaptionColour { Pink, Blue, BySwitch };
enum class Rename { Always, Never, Special, ExtraOnly };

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

template <std::size_t N>
void writeRows(screen::Grid& grid, const CountRow (&rows)[N], std::size_t shown, const store::SharedSettings& t) {
  const bool special = t.isOn(sh::userSpecialNaming);
  for (std::size_t i = 0; i < shown && i < N; ++i) {
    const CountRow& row = rows[i];
    const int r = static_cast<int>(i);
    grid.setTextMatrix(r, 0, t[row.captionEntry]);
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

void InitialSettingsScreen::fillCountNameGrids() {
  store::ProgramState& s = state();
  store::SharedSettings& t = s.sharedSettings;
  for (screen::Grid* g : {&MS1Grid1, &MS2Grid2, &MS2Grid3}) g->redraw = false;
  store::initLedgerListColumns(s);
  writeRows(MS1Grid1, kLocationRows, 4, t);
  if (t[sh::deviceClassListMaxEnabled] != "1") {
    Label16.visible = Combo12.visible = false;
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
  MS2Grid3.setRows(extra ? 16 : 15);
  MS2Grid3.height = extra ? 6600 : 6200;
  MS2Grid3.setRowHeight(-1, 400);
  writeRows(MS2Grid3, kWorkRows, extra ? 16 : 14, t);
  Label12.caption = store::trimBlanks(t[sh::calendarStartYearMonth]);
  Label17.caption = store::trimBlanks(t[sh::mtbfStartYearMonth]);
  for (screen::Grid* g : {&MS1Grid1, &MS2Grid2, &MS2Grid3}) g->redraw = true;
}

}  // namespace settings
