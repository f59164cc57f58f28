// The load step of the equipment ledger screen: it lays the screen out from both settings tables,
// brings the shared data up to date (word lists, the ledger index once a day, after the first
// paint), lists the pictures and opens the page the opener asked for through callerMode.
#include <algorithm>
#include <string>

#include "ledger/ledger_screen.h"
#include "ledger/ledger_texts.h"
#include "platform/datetime.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "store/file_errors.h"
#include "store/heading_tables.h"
#include "store/item_lists.h"
#include "store/ledger_calendar.h"
#include "store/ledger_index.h"
#include "store/messages.h"
#include "store/overwrite_notices.h"
#include "store/paths.h"
#include "store/record_files.h"
#include "store/settings_entries.h"
#include "store/text_routines.h"
#include "store/workbook_paths.h"

namespace ledger {

namespace sh = store::shared;
namespace cl = store::client;
namespace lf = store::ledgerField;

namespace {

// Open modes: what the opener stored in callerMode.
constexpr int kBackFromList = 15;
// For this mode and the two copy modes the opener also leaves the record number in
// requestedRecordNo.
constexpr int kChosenInList = 21;
// Both copy modes open an existing record as the draft of a new page. They differ in the calendar:
// the search mode asks whether to keep it, the list mode carries it over without asking.
constexpr int kCopyFromList = 83;
constexpr int kCopyFromSearch = 85;
// What the load leaves in callerMode: the keypad writes into the machine number.
constexpr int kMachineNoTarget = 14;

// Columns 0 to 4 describe the row and the months start at column 5, which leaves 245 - 5 = 240
// month columns, the last being column 244.
constexpr int kCalendarColumns = 245;
constexpr int kFirstMonthColumn = 5;
constexpr int kMonthColumnWidth = 1100;

}  // namespace

// Runs in a fixed order: grids and settings first, then the shared data, then the ledger file and
// the page. callerMode must keep the opener's value until openRequestedPage has read it.
void LedgerScreen::Form_Load() {
  store::ProgramState& s = state();
  const store::Context cx = context();

  // The layout.
  s.modifiedFlag = 0;
  height = 11040;
  store::centerForm(*this, 200);
  Picture30.move(20, 20, 18780, 10400);
  s.currentListNo = 1;
  s.lookupStatus = 0;
  s.pageTop = 0;
  s.machineNoComposedFlag = 0;
  Label44.caption.clear();
  s.timingStart = app_.clock().now();
  caption = std::string(text::caption) + s.editionText;
  // The columns must exist before layOutGrids, which colours cells and writes headings up to
  // column 244.
  f1Grid1.setCols(kCalendarColumns);
  clearMachineNoPartsForm1();
  Label58.backColor = s.clientFolder == s.dataFolder ? colour::white : colour::marker;
  store::initLedgerListColumns(s);
  layOutGrids();
  layOutFromSettings();
  fillLists();

  // The data and the page.
  {
    // Held by a block of its own so that the busy pointer ends before openRequestedPage, which may
    // put a question to the user.
    const screen::BusyPointer busy(app_.screens());
    store::readItemListsAtNeed(cx);
    store::rebuildOrLoadLedgerIndexAfterPaint(cx);
    store::tellOverwriteNoticesAfterPaint(cx, name(), store::fileName::ledger);
    if (s.clientSettings.isOn(cl::elapsedTimeDisplay)) {
      Label44.foreColor = colour::white;
      // Counts from timingStart to this point, so opening the ledger file and the page is not
      // included. Three seconds show as "3s".
      const long long seconds = platform::diffSeconds(s.timingStart, app_.clock().now());
      Label44.caption = platform::numberText(static_cast<double>(seconds)) + "s";
    }
    listEquipmentPictures();
  }
  // Must come before openRequestedPage, because readPage reads its records from the ledger slot;
  // showLedgerRecord then displays whatever record that step left in the state.
  store::openLedgerFile(cx);
  openRequestedPage();
  showLedgerRecord();

  Command22.visible = true;
  Picture21.visible = true;
  const bool sheets = s.sharedSettings.isOn(sh::inspectionSheetOutput);
  Picture23.visible = sheets;
  // With the sheet strip shown, the calendar starts at 500 to clear Picture23, which ends at 60 +
  // 420 = 480, and is narrowed so that it still ends within the panel.
  f1Grid1.left = sheets ? 500 : 120;
  f1Grid1.width = sheets ? 11605 : 12100;
  resetLedgerScreen();
  // Overwrites the open mode, so nothing after this line can tell how the screen was opened.
  s.callerMode = kMachineNoTarget;
  f1Grid3.setRow(0);
  f1Grid3.setCol(0);
  f1Grid3.focusRect = 0;
  // The user starts at the machine number: the picture number's box took the first key typed.
  f1Grid3.setFocus();
}

void LedgerScreen::layOutGrids() {
  const store::ProgramState& s = state();
  const bool userSpecial = s.sharedSettings.isOn(sh::userSpecialRegistration);

  // One heading row and 18 items: 19 rows of 330 make 6270, which fits the grid's height of 6330.
  f1grid2.setRows(19);
  f1grid2.setCols(2);
  f1grid2.setColWidth(0, 2280);
  f1grid2.setColWidth(1, 3040);
  f1Grid3.setRows(1);
  f1Grid3.setCols(1);
  f1Grid3.setFixedRows(0);
  f1Grid3.setFixedCols(0);
  f1Grid3.setColWidth(0, 3510);
  for (screen::Grid* g : {&f1grid4, &f1grid5}) {
    g->setCols(2);
    g->setFixedRows(0);
    g->setColWidth(0, 2000);
    g->setColWidth(1, 2110);
    g->setColAlignment(0, screen::flexAlignLeftCenter);
    g->setColAlignment(1, screen::flexAlignCenterCenter);
  }
  f1grid4.setRows(3);
  f1grid5.setRows(6);
  f1Grid1.setRows(7);
  // Row -1 stands for all rows, so the row counts above have to be set first.
  f1Grid1.setRowHeight(-1, 320);
  f1grid2.setRowHeight(-1, 330);
  f1Grid3.setRowHeight(-1, 340);
  f1grid4.setRowHeight(-1, 310);
  f1grid5.setRowHeight(-1, 310);

  // Colouring a cell moves the grid's current cell there. That is why the current row and column
  // are set again after the colouring is done.
  auto cellColour = [](screen::Grid& g, int r, int c, screen::Color colour) {
    g.setRow(r);
    g.setCol(c);
    g.setCellBackColor(colour);
  };
  for (int r : {1, 2}) cellColour(f1grid2, r, 1, colour::required);
  for (int r : {3, 4, 5, 17}) cellColour(f1grid2, r, 1, colour::recommended);
  if (userSpecial) cellColour(f1grid2, 6, 1, colour::required);
  for (screen::Grid* g : {&f1grid2, &f1grid4, &f1grid5}) g->backColorFixed = colour::title;
  cellColour(f1Grid3, 0, 0, colour::required);

  for (int c = 0; c <= 2; ++c) f1Grid1.setColAlignment(c, screen::flexAlignLeftCenter);
  for (int c = 3; c <= 4; ++c) f1Grid1.setColAlignment(c, screen::flexAlignCenterCenter);
  f1Grid3.setColAlignment(0, screen::flexAlignLeftCenter);
  // These widths add up to 7400, which leaves 4700 of the calendar's 12100 for months: four full
  // columns of 1100.
  const int calendarWidths[] = {300, 3500, 1200, 1200, 1200};
  for (int c = 0; c <= 4; ++c) f1Grid1.setColWidth(c, calendarWidths[c]);

  if (userSpecial) {
    // Has to follow the colouring above, since rows 4 and 5 were given the recommended colour
    // there and are masked here, title and value alike.
    for (int r : {4, 5, 9, 15, 16, 18})
      for (int c = 0; c <= 1; ++c) cellColour(f1grid2, r, c, colour::masked);
    for (int r = 0; r <= 2; ++r)
      for (int c = 0; c <= 1; ++c) cellColour(f1grid4, r, c, colour::masked);
    for (int r = 0; r <= 5; ++r)
      for (int c = 0; c <= 1; ++c) cellColour(f1grid5, r, c, colour::masked);
  } else {
    for (int r = 0; r <= 5; ++r) {
      cellColour(f1grid5, r, 0, colour::title);
      cellColour(f1grid5, r, 1, colour::result);
    }
    for (int r = 0; r <= 2; ++r) cellColour(f1grid4, r, 1, colour::recommended);
  }

  MSFlexGrid1.setCols(4);
  MSFlexGrid1.setRows(4);
  MSFlexGrid1.setFixedRows(0);
  MSFlexGrid1.setFixedCols(0);
  MSFlexGrid1.setRow(0);
  const int specWidths[] = {2000, 3000, 2000, 3000};
  for (int c = 0; c <= 3; ++c) {
    MSFlexGrid1.setColWidth(c, specWidths[c]);
    MSFlexGrid1.setColAlignment(c, screen::flexAlignLeftCenter);
  }
  MSFlexGrid1.setRowHeight(-1, 350);

  // Headings and row titles.
  f1Grid1.setTextMatrix(0, 0, text::calendarNo);
  for (int c = 1; c <= 4; ++c) f1Grid1.setTextMatrix(0, c, s.calendarHeaders[static_cast<std::size_t>(c)]);
  for (int c = 1; c < kCalendarColumns; ++c) {
    cellColour(f1Grid1, 0, c, colour::title);
    cellColour(f1Grid1, 6, c, colour::title);
  }
  layOutCalendarHeadings();
  for (int r = 1; r <= 5; ++r) cellColour(f1Grid1, r, 2, colour::required);
  for (int r = 1; r <= 6; ++r) f1Grid1.setTextMatrix(r, 0, std::to_string(r));
  f1Grid1.setRow(0);
  f1Grid1.setCol(0);

  f1grid2.setTextMatrix(0, 0, text::itemHeading);
  f1grid2.setTextMatrix(0, 1, text::contentHeading);
  // The titles are read in one run: rows 1 to 18 take entries 2 to 19 and f1grid4 takes 20 to 22.
  // Adding an item row shifts every index after it.
  for (int r = 1; r <= 18; ++r)
    f1grid2.setTextMatrix(r, 0, s.ledgerColumnTitles[static_cast<std::size_t>(r + 1)]);
  for (int r = 0; r <= 2; ++r)
    f1grid4.setTextMatrix(r, 0, s.ledgerColumnTitles[static_cast<std::size_t>(r + 20)]);
  // The survey rows have an order of their own, so the entry is looked up here: row 0 shows title
  // 25 and row 2 title 23. Entry 24 is not among them.
  const int surveyTitles[] = {25, 26, 23, 29, 27, 28};
  for (int r = 0; r <= 5; ++r)
    f1grid5.setTextMatrix(r, 0, "  " + s.ledgerColumnTitles[static_cast<std::size_t>(surveyTitles[r])]);
  f1grid5.setCol(1);

  MSFlexGrid7.setCols(2);
  MSFlexGrid7.setColWidth(0, 600);
  MSFlexGrid7.setColWidth(1, 2500);
  for (int c = 0; c <= 1; ++c) MSFlexGrid7.setColAlignment(c, screen::flexAlignLeftCenter);
}

void LedgerScreen::layOutCalendarHeadings() {
  // A start that is not a year-month would head the months "0/0月" and so on: the user is told
  // once in a run, and the headings stay blank until the setting is mended.
  store::ProgramState& s = state();
  const std::string start = s.sharedSettings[sh::calendarStartYearMonth];
  const std::vector<std::string> headings = store::calendarMonthHeadings(start, s.calendarMonths);
  // An empty list is the sign of an unusable start. The flag is set before the message opens, so a
  // further call in the same run stays silent.
  if (headings.empty() && !s.calendarStartNoticeShown) {
    s.calendarStartNoticeShown = true;
    store::ask(context(),
               store::msg::lines({std::string(text::badCalendarStart1) + store::cutAtNulAndTrim(start) +
                                      std::string(text::badCalendarStart2),
                                  text::badCalendarStart3}),
               screen::Buttons::OK, store::title::ledgerCheck);
  }
  // With 12 months this covers columns 5 to 16. A setting of more than 240 months stops at column
  // 244, the last one the grid has.
  for (int c = kFirstMonthColumn; c <= s.calendarMonths + 4 && c < kCalendarColumns; ++c) {
    f1Grid1.setColAlignment(c, screen::flexAlignCenterCenter);
    f1Grid1.setColWidth(c, kMonthColumnWidth);
    const std::size_t m = static_cast<std::size_t>(c - kFirstMonthColumn);
    // Months without a heading get an empty text rather than being skipped, so an older heading
    // does not stay behind.
    f1Grid1.setTextMatrix(0, c, m < headings.size() ? headings[m] : std::string());
  }
}

// Repeats many design positions from layOut and then applies what depends on the settings, so the
// two places must agree wherever no setting decides.
void LedgerScreen::layOutFromSettings() {
  const store::ProgramState& s = state();
  Text5.visible = false;
  Picture32.move(6240, 5640);
  Picture32.visible = false;
  Command49.visible = s.sharedSettings.isOn(sh::detailSpecRegistration);
  const std::string machineCaption = s.sharedSettings[sh::machineNumberCaption];
  machineNoTitle.caption = machineCaption;
  Command7.caption = machineCaption + std::string(text::reflect);
  Command10.caption = machineCaption + std::string(text::search);
  Label28.caption = machineCaption + std::string(text::searchTitle);
  Label48.visible = s.clientSettings.isOn(cl::dataBackupEnabled);

  f1grid2.move(120, 600);
  f1Grid3.top = 70;
  Text4.move(1950, 100);
  Text4.width = 3510;
  Text2.move(80, 7460);
  karendershoot();
  Picture1.move(12600, 800);
  Picture7.move(6240, 5640);
  Picture10.move(10920, 1320);
  Picture8.move(13440, 4440);
  Picture27.visible = false;
  Command8.left = Command11.left = 500;
  Command16.left = 2020;
  Command17.left = 3540;
  Picture9.move(5080, 3300);
  Text1.left = 5100;
  Text1.visible = false;

  // Only hides; with the setting off the buttons keep the visibility they already have.
  if (s.clientSettings.isOn(cl::helpButtonsHidden))
    for (screen::CommandButton* b :
         {&Command26, &Command23, &Command34, &Command20, &Command25, &Command46, &Command44})
      b->visible = false;

  Command5.left = 80;
  Command4.left = 1800;
  Command49.left = 3520;
  Picture3.left = 6240;
  Picture4.width = 6015;
  Command1.width = Command2.width = 2800;
  // Exchanges the positions alone. Captions and handlers stay with their buttons, so "次 項" still
  // runs Command1_Click on either side.
  const bool swapped = s.sharedSettings.isOn(sh::swapNextPrevButtons);
  Command1.left = swapped ? 3000 : 120;
  Command2.left = swapped ? 120 : 3000;
  Picture21.move(11640, 80);
  Picture21.visible = true;
  Picture22.width = s.sharedSettings.isOn(sh::wideEquipmentPicture) ? 6795 : 6560;
  Label44.visible = s.clientSettings.isOn(cl::elapsedTimeDisplay);

  Command41.visible = false;
  Command41.move(2080, 6480);  // beside "追加", over the count
  Command3.visible = false;
  Picture28.move(40, 40, 4340, 7335);
}

void LedgerScreen::fillLists() {
  const store::ProgramState& s = state();
  const platform::DateTime now = app_.clock().now();
  Combo1.clear();
  // Read saturating and bounded as the year list's own fill is: "9E99" or "-9E99" lists no
  // endless years.
  const long long firstYear =
      std::max(platform::floorToLong(platform::val(s.sharedSettings[sh::installationYearDefault])),
               now.year - 10000LL);
  // A start of 2020 in the year 2024 lists five years. A start after the current year lists none,
  // and the combo then holds just the text set below.
  for (long long y = firstYear; y <= now.year; ++y) Combo1.addItem(std::to_string(y));
  Combo2.clear();
  for (int m = 1; m <= 12; ++m) Combo2.addItem((m < 10 ? "0" : "") + std::to_string(m));
  Combo3.clear();
  for (int m = 1; m <= s.calendarMonths; ++m) Combo3.addItem(std::to_string(m));

  Option1.setValue(true);
  Option8.setValue(true);
  Combo1.setText(std::to_string(now.year));
  Combo2.setText((now.month < 10 ? "0" : "") + std::to_string(now.month));
  // The cycle list is not padded, so in March this is "3" while Combo2 shows "03".
  Combo3.setText(std::to_string(now.month));
}

void LedgerScreen::listEquipmentPictures() {
  // Any failure ends the listing quietly; the names found so far stay.
  store::ProgramState& s = state();
  // Comes before filePath is read, because the folder below is built from it.
  store::chooseImageFolder(s);
  const std::string folder = s.filePath + std::string(store::fileName::imageFolder);
  try {
    for (const std::string& name : platform::listFolder(folder, "*.jpg")) Combo6.addItem(name);
  } catch (const platform::FileError&) {
  }
}

// Page numbers run from 1 to ledgerCount, so an empty ledger refuses every number. The record is
// read into a local buffer, and on false the current page and its number are left as they were;
// the callers then open a new page.
bool LedgerScreen::readPage(long long n) {
  store::ProgramState& s = state();
  if (n < 1 || n > s.ledgerCount) return false;
  store::LedgerRecord record;
  try {
    store::readRecord(s.files.at(store::slot::ledger), n, record);
  } catch (const platform::FileError& e) {
    s.fileErrorContext = s.filePath;
    store::handleFileError(context(), e);
    return false;
  }
  takeStoredPage(n, record);
  return true;
}

void LedgerScreen::takeStoredPage(long long n, const store::LedgerRecord& record) {
  store::ProgramState& s = state();
  // Keeps the bytes as they came from the file, while s.ledgerRecord goes on to take changes.
  pageAsRead_ = record.bytes();
  s.ledgerRecord = record;
  s.currentLedgerNo = n;
  Label6.caption = std::string(text::storedPage);
}

void LedgerScreen::showNewPage() {
  store::ProgramState& s = state();
  clearLedgerPageWithDefaults();
  // A new page is numbered one past the last record: with 40 records it becomes 41. ledgerCount
  // itself does not change here.
  s.currentLedgerNo = s.ledgerCount + 1;
  Label6.caption = std::string(text::newPage);
}

void LedgerScreen::openRequestedPage() {
  store::ProgramState& s = state();
  switch (s.callerMode) {
    // Returning from the list opens the last record even when entryScreenInitialMode is on; that
    // setting counts in the default case alone.
    case kBackFromList:
      if (!readPage(s.ledgerCount)) showNewPage();
      return;
    case kChosenInList:
      // A number beyond the records would show whatever the buffer held as a page that
      // registering appends: it opens the new page instead.
      if (!readPage(s.requestedRecordNo)) showNewPage();
      return;
    case kCopyFromList:
    case kCopyFromSearch:
      if (!readPage(s.requestedRecordNo)) {
        showNewPage();
        return;
      }
      // readPage has set the number of the source record. Without this line the copy would keep
      // that number instead of standing as a page yet to be added.
      s.currentLedgerNo = s.ledgerCount + 1;
      // These figures belong to the machine copied from, so the new page starts with them blank.
      for (int f : {lf::mtbfHours, lf::mttrMinutes, lf::failureCount, lf::shortStopCount, lf::workCount})
        s.ledgerRecord.setField(f, "");
      Label6.caption = std::string(text::newPage);
      // The question comes up only when the source has a calendar, its flag reading 1. Yes keeps
      // the copied calendar, and any other answer clears it from the draft.
      if (s.callerMode == kCopyFromSearch && platform::val(s.ledgerRecord.field(lf::calendarFlag)) == 1) {
        if (store::ask(context(), store::msg::copyCalendarQuestion, screen::Buttons::YesNo,
                       store::title::confirm) == screen::vbYes)
          s.ledgerRecord.setField(lf::calendarFlag, "1");
        else
          store::clearLedgerCalendar(s.ledgerRecord);
      }
      return;
    default:
      if (s.sharedSettings.isOn(sh::entryScreenInitialMode) || s.ledgerCount == 0) {
        showNewPage();
        return;
      }
      if (!readPage(s.ledgerCount)) {
        showNewPage();
        return;
      }
      // A last record without a machine number is shown as a blank page under its own number.
      if (s.ledgerRecord.field(lf::machineNo).empty()) clearLedgerPageWithDefaults();
      return;
  }
}

}  // namespace ledger
