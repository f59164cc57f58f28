// The one painter of the ledger screen: the page in the buffer onto the counters, the grids, the
// detail specification, the calendar and the picture, in one pass. Painting never reads or
// writes the ledger file and never marks the page modified.
#include <string>

#include "ledger/ledger_screen.h"
#include "ledger/ledger_texts.h"
#include "platform/datetime.h"
#include "platform/numbers.h"
#include "store/field_checks.h"
#include "store/paths.h"
#include "store/setting_numbers.h"
#include "store/settings_entries.h"
#include "store/text_routines.h"
#include "store/workbook_paths.h"

namespace ledger {

namespace sh = store::shared;
namespace lf = store::ledgerField;

namespace {}  // namespace

void LedgerScreen::showLedgerRecord() {
  store::ProgramState& s = state();
  const store::LedgerRecord& r = s.ledgerRecord;
  Label4.caption = std::to_string(s.ledgerCount) + std::string(text::countSuffix);
  Label5.caption = std::string(text::pagePrefix) + std::to_string(s.currentLedgerNo);
  clearMachineNoPartsForm1();

  for (screen::Grid* g : {&f1Grid1, &f1grid2, &f1Grid3, &f1grid4, &MSFlexGrid1}) g->redraw = false;
  f1Grid3.setRow(0);
  f1Grid3.setCol(0);
  for (screen::Grid* g : {&f1Grid1, &f1grid2, &f1Grid3, &f1grid4}) g->focusRect = 2;

  f1Grid3.setTextMatrix(0, 0, r.field(lf::machineNo));
  for (int row = 1; row <= 18; ++row) f1grid2.setTextMatrix(row, 1, r.field(row));
  if (s.sharedSettings.isOn(sh::userSpecialRegistration))
    f1grid2.setTextMatrix(14, 1, platform::amountFieldText(r.field(lf::serialNo)));
  for (int row = 0; row <= 2; ++row) f1grid4.setTextMatrix(row, 1, lossValueText(row));
  f1grid5.setTextMatrix(0, 1, r.field(lf::mtbfHours));
  f1grid5.setTextMatrix(1, 1, r.field(lf::mttrMinutes));
  f1grid5.setTextMatrix(
      2, 1, platform::percentText(platform::roundHalfEven(platform::val(r.field(lf::operatingRatePercent)))));
  f1grid5.setTextMatrix(3, 1, r.field(lf::workCount));
  f1grid5.setTextMatrix(4, 1, r.field(lf::failureCount));
  f1grid5.setTextMatrix(5, 1, r.field(lf::shortStopCount));

  if (s.sharedSettings.isOn(sh::detailSpecRegistration)) fillDetailSpecGridForm1();
  fillCalendarGridForm1();
  Text1.visible = false;
  for (screen::Grid* g : {&f1Grid1, &f1grid2, &f1Grid3, &f1grid4, &MSFlexGrid1}) g->redraw = true;

  s.specSourceScreen = 80;
  findSpecWorkbook();
  showLedgerPicture();
}

void LedgerScreen::fillDetailSpecGridForm1() {
  store::ProgramState& s = state();
  MSFlexGrid1.redraw = false;
  MSFlexGrid1.clear();
  Label43.caption.clear();
  s.keyWord = s.ledgerRecord.field(lf::jobType);
  store::selectDetailSpecTemplate(context());
  Label43.caption = s.keyWord;
  for (int row = 0; row <= 3; ++row)
    for (int half = 0; half <= 1; ++half) {
      const int k = 2 * row + half;  // caption k + 1 stands left of value k + 1
      MSFlexGrid1.setTextMatrix(row, 2 * half, s.sharedSettings[s.specLabelBase + k]);
      MSFlexGrid1.setRow(row);
      MSFlexGrid1.setCol(2 * half);
      MSFlexGrid1.setCellBackColor(colour::title);
      MSFlexGrid1.setTextMatrix(row, 2 * half + 1, s.ledgerRecord.field(lf::detailSpec1 + k));
    }
  MSFlexGrid1.redraw = true;
}

void LedgerScreen::clearMachineNoPartsForm1() {
  for (screen::Label* l : {&Label15, &Label16, &Label17, &Label18, &Label19}) l->caption.clear();
}

void LedgerScreen::findSpecWorkbook() {
  store::ProgramState& s = state();
  Command18.backColor = colour::button;
  f1Grid3.setRow(0);
  if (store::findSpecWorkbook(s, f1Grid3.text())) Command18.backColor = colour::title;
}

void LedgerScreen::showLedgerPicture() {
  // A picture that cannot be shown on this PC falls back to the default one, but the record
  // keeps its name: writing "T00000" over it would lose the machine's picture at the next save
  // for every PC.
  store::ProgramState& s = state();
  const std::string defaultName(text::defaultPicture);
  std::string name = s.ledgerRecord.field(lf::pictureNo);
  if (name.empty()) {
    name = defaultName;
    s.ledgerRecord.setField(lf::pictureNo, defaultName);
  }
  Combo6.setText(name);
  store::chooseImageFolder(s);
  const std::string imageFolder = s.filePath + std::string(store::fileName::imageFolder);
  const std::string ext(text::pictureExt);
  if (isPictureNumber(name) && Picture22.loadPicture(findPictureFile(imageFolder, name))) return;
  if (!Picture22.loadPicture(s.clientFolder + std::string(store::fileName::imageFolder) + defaultName + ext))
    Picture22.clearPicture();
}

}  // namespace ledger
