// The one painter of the history entry screen: the whole current entry onto the grids, labels and
// coloured buttons in one pass, with the machine's ledger link, its specification and the
// same-work machines. Painting never reads or writes a history record and asks nothing.
#include <string>

#include "history/history_entry_screen.h"
#include "history/history_texts.h"
#include "platform/datetime.h"
#include "platform/numbers.h"
#include "store/field_checks.h"
#include "store/file_errors.h"
#include "store/heading_tables.h"
#include "store/history_record.h"
#include "store/ledger_index.h"
#include "store/record_files.h"
#include "store/settings_entries.h"
#include "store/text_routines.h"
#include "store/workbook_paths.h"

namespace history {

namespace sh = store::shared;
namespace hf = store::historyField;

namespace {

// The text after its first character (UTF-8).
std::string withoutFirstCharacter(const std::string& text) {
  // The length of the first character is found by skipping UTF-8 continuation bytes, those of the
  // form 10xxxxxx. With a three-byte mark before "A1", next stops at 3 and "A1" is returned.
  std::size_t next = 1;
  while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
  // Empty text leaves next at 1, beyond the size, so the comparison also keeps substr from being
  // called with a position past the end.
  return text.size() > next ? text.substr(next) : std::string();
}

}  // namespace

// MSFlexGrid11 is not among these grids. fillEquipmentSpecGridForm5 switches its redraw itself.
template <class F>
void HistoryEntryScreen::forEachFieldGrid(F f) {
  for (screen::Grid* g :
       {&SF5grid1, &SF5Grid2, &SF5Grid3, &sf5grid4, &sf5grid5, &sf5grid6, &sf5Grid7, &sf5grid8, &MSFlexGrid1,
        &MSFlexGrid2, &MSFlexGrid3, &MSFlexGrid4, &MSFlexGrid5, &MSFlexGrid6, &MSFlexGrid7, &MSFlexGrid12})
    f(*g);
}

// Redraw is a plain flag, not a counter, so off and on pairs do not nest: the first call that
// turns it on ends the quiet period for these grids.
void HistoryEntryScreen::setForm5GridsRedrawOff() {
  forEachFieldGrid([](screen::Grid& g) { g.redraw = false; });
}

void HistoryEntryScreen::setForm5GridsRedrawOn() {
  forEachFieldGrid([](screen::Grid& g) { g.redraw = true; });
}

// Paints what the shared state holds, so the caller first sets currentHistoryNo and fills
// historyEntry and workCommentText, as moveToPage does through unpackHistoryRecord. The ledger
// lookups on the way replace keyWord, lookupStatus and, for a machine that is found, ledgerRecord;
// a caller cannot count on their old values afterwards.
void HistoryEntryScreen::showHistoryEntry() {
  store::ProgramState& s = state();
  const store::Context cx = context();
  // A reference, not a copy: the worker count put into historyEntry further down is seen through e
  // by the line that paints it.
  const store::HistoryEntry& e = s.historyEntry;
  setForm5GridsRedrawOff();

  Label5.caption = std::string(text::pagePrefix) + std::to_string(s.currentHistoryNo);
  Label4.caption = std::to_string(s.historyCount) + std::string(text::countSuffix);
  Label38.caption = store::cutAtNulAndTrim(e[hf::reportNo]);

  sf5grid6.setTextMatrix(0, 0, e[hf::subject]);
  MSFlexGrid3.setTextMatrix(0, 0, s.workCommentText);
  for (int r = 1; r <= 5; ++r) SF5grid1.setTextMatrix(r, 1, e[store::equipmentFieldBase + r - 1]);
  // Rows count from 0 here, but from 1 in the equipment and work grids. Rows 14 and 15 are shown
  // as amounts, and row 9 is painted again below from the serial number.
  for (int r = 0; r <= 15; ++r) {
    const std::string& v = e[store::specFieldBase + r];
    SF5Grid2.setTextMatrix(r, 1, r == 14 || r == 15 ? platform::amountFieldText(v) : specCellText(r, v));
  }
  SF5Grid2.setRow(1);
  SF5Grid2.setCol(1);

  const std::string workItem = store::cutAtNulAndTrim(e[hf::workItem]);
  if (workItem == text::breakdownRepair)
    applyBreakdownRepairScheme();
  else if (workItem == text::shortStop)
    applyShortStopScheme();
  else if (!workItem.empty())
    applyOtherWorkScheme();
  // Comes after the colour schemes so that the work item cell ends up in the required colour
  // whichever scheme ran.
  setCellColour(SF5Grid3, 1, 1, colour::required);
  for (int r = 1; r <= 15; ++r) {
    const std::string& v = e[store::workFieldBase + r - 1];
    // Row 14 is formatted as an amount only when its value is not zero; an empty or zero field
    // appears exactly as stored.
    SF5Grid3.setTextMatrix(r, 1, r == 14 && platform::val(v) != 0 ? platform::amountFieldText(v) : v);
  }

  // Two spellings count for each answer. Any other text, including an empty field, leaves both
  // labels in the plain button colour.
  const std::string callOut = e[hf::callOut];
  const bool none = callOut == "無" || callOut == "無し";
  const bool some = callOut == "有" || callOut == "有り";
  Label60.backColor = none ? colour::switchOn : screen::kButtonFace;
  Label61.backColor = some ? colour::switchOn : screen::kButtonFace;

  // Row 17 exists only in a grid of at least 18 rows, so the switch alone is not enough to write
  // the two extra items.
  if (s.sharedSettings.isOn(sh::extraHistoryListsEnabled) && SF5Grid3.rows() >= 18) {
    SF5Grid3.setTextMatrix(16, 1, e[hf::extraItem1]);
    SF5Grid3.setTextMatrix(17, 1, e[hf::extraItem2]);
  }
  // The counter runs on across the three grids: MSFlexGrid4 takes offsets 0 to 2, MSFlexGrid5 3 to
  // 5 and MSFlexGrid6 6 to 8. This relies on the nine detail fields being numbered consecutively.
  int detailField = hf::subjectDetail1;
  for (screen::Grid* g : {&MSFlexGrid4, &MSFlexGrid5, &MSFlexGrid6})
    for (int r = 0; r <= 2; ++r) g->setTextMatrix(r, 0, e[detailField++]);
  // Two adjacent blocks of four fields: sf5grid4 shows occurrenceDateField and the three after it,
  // MSFlexGrid1 the four just before it, from offset -4 at row 0 to -1 at row 3.
  for (int r = 0; r <= 3; ++r) {
    sf5grid4.setTextMatrix(r, 1, e[store::occurrenceDateField + r]);
    MSFlexGrid1.setTextMatrix(r, 1, e[store::occurrenceDateField - 4 + r]);
  }

  // The default goes into the entry itself, not just the cell, so later computations and a
  // registration see 1 as well. modifiedFlag is left alone, so this does not mark the page as
  // edited.
  if (platform::val(e[hf::workerCount]) == 0) s.historyEntry[hf::workerCount] = "1";
  sf5Grid7.setTextMatrix(0, 1, e[hf::workerCount]);
  sf5Grid7.setTextMatrix(1, 1, platform::amountFieldText(e[hf::labourRatePerHour]));
  sf5Grid7.setTextMatrix(2, 1, e[hf::workTime]);
  sf5Grid7.setTextMatrix(3, 1, platform::amountFieldText(e[hf::labourCost]));
  MSFlexGrid2.setTextMatrix(0, 1, e[hf::elapsedTime]);
  MSFlexGrid2.setTextMatrix(1, 1, platform::amountFieldText(e[hf::opportunityLossAmount]));
  MSFlexGrid2.setTextMatrix(2, 1, platform::amountFieldText(e[hf::actualLossAmount]));
  SF5Grid2.setTextMatrix(9, 1,
                         s.sharedSettings.isOn(sh::userSpecialRegistration)
                             ? platform::amountFieldText(e[hf::serialNo])
                             : store::cutAtNulAndTrim(e[hf::serialNo]));
  paintSurveyResults();
  for (int r = 0; r <= 2; ++r) sf5grid8.setTextMatrix(r, 0, store::cutAtNulAndTrim(e[hf::sparePart1 + r]));

  // The completion button shows the state without changing it: with the work-request function
  // off, states 2..5 are shown as unfinished but stay as stored, so a registration keeps them.
  const double completion = platform::val(e[hf::completionState]);
  // Caption and colour are reset first, since the button may still show the previous page's state.
  // With the work-request function on, states other than 1 and 2 keep this plain look.
  Command34.caption = std::string(text::unfinished);
  Command34.backColor = colour::button;
  if (s.sharedSettings.isOn(sh::workRequestFunction)) {
    if (completion == 1) Command34.backColor = colour::unfinished;
    if (completion == 2) {
      Command34.backColor = colour::workRequest;
      Command34.caption = std::string(text::workRequest);
    }
  } else if (completion >= 1 && completion <= 5) {
    Command34.backColor = colour::unfinished;
  }

  const std::string url = store::cutAtNulAndTrim(e[hf::url]);
  Text9.setText(url);
  Command77.backColor = url.empty() ? colour::button : colour::title;

  // One handler covers all ledger access below. The first failure skips the remaining ledger
  // parts, but the history fields are already painted.
  try {
    s.keyWord = store::cutAtNulAndTrim(e[hf::machineNo]);
    // One machine's row: no more of the ledger's rows are read for it.
    const std::string calendarFlag = store::findOneMachineInLedger(cx);
    if (s.lookupStatus == 2) {
      Command19.backColor = colour::title;
      Command60.backColor = platform::val(calendarFlag) == 1 ? colour::title : colour::button;
    } else {
      Command19.backColor = colour::button;
    }
    Command5.backColor = colour::button;

    // The lookup above still holds the page's machine.
    if (s.sharedSettings.isOn(sh::detailSpecRegistration)) {
      if (s.lookupStatus == 2) {
        store::openLedgerFile(cx);
        store::readLedgerRecord(s, s.foundLedgerNo);
        fillEquipmentSpecGridForm5();
        s.specSourceScreen = 81;
        findSpecWorkbook();
      }
    }

    // Must follow the specification block: filling these rows looks up other machines and
    // overwrites lookupStatus, foundLedgerNo and ledgerRecord, which that block needs for the
    // page's own machine.
    if (s.sharedSettings.number(sh::sameWorkMachineCount) >= 1) {
      s.panelMode = 0;
      MSFlexGrid12.redraw = false;
      // Slot k is the field k places after the work comment. The loop stops at the grid's last row
      // or at the tenth slot, whichever comes first.
      for (int k = 1; k < MSFlexGrid12.rows() && hf::workComment + k <= hf::sameWorkMachineNo10; ++k) {
        const std::string slot = store::cutAtNulAndTrim(e[hf::workComment + k]);
        // The row helpers work on the grid's current row and leave it at 1, so it has to be set
        // anew for each slot.
        MSFlexGrid12.setRow(k);
        MSFlexGrid12.setCol(1);
        if (slot.empty()) {
          blankSameWorkMachineRow();
          continue;
        }
        // Each slot is one mark character followed by the machine number.
        s.keyWord = withoutFirstCharacter(slot);
        MSFlexGrid12.setTextMatrix(k, 1, s.keyWord);
        setCellColour(MSFlexGrid12, k, 0, colour::title);
        MSFlexGrid12.setTextMatrix(k, 0, " " + std::to_string(k));
        // Here panelMode only notes that some slot is filled, whether or not the ledger knows the
        // machine; it decides the colour of Command50 after the loop. clearSameWorkMachineGrid
        // uses the same field as a row count.
        s.panelMode = 1;
        MSFlexGrid12.setRow(k);
        MSFlexGrid12.setCol(1);
        fillSameWorkMachineRow();
      }
      Command50.backColor = s.panelMode == 1 ? colour::title : colour::button;
      MSFlexGrid12.redraw = true;
    }
  } catch (const platform::FileError& error) {
    s.fileErrorContext = "設備台帳読込";
    store::handleFileError(cx, error);
  }

  sf5grid6.setCol(0);
  sf5grid6.setRow(0);
  for (screen::Grid* g : {&sf5grid6, &SF5grid1, &MSFlexGrid12}) g->focusRect = 2;
  // Reached after a ledger error too. It also restores MSFlexGrid12 when the error broke off the
  // loop above with its redraw off.
  setForm5GridsRedrawOn();
}

// Expects ledgerRecord to hold the machine whose values are to be shown; only the labels depend on
// the entry's job type. keyWord is replaced by that job type.
void HistoryEntryScreen::fillEquipmentSpecGridForm5() {
  store::ProgramState& s = state();
  s.keyWord = store::cutAtNulAndTrim(s.historyEntry[hf::jobType]);
  store::selectDetailSpecTemplate(context());
  MSFlexGrid11.redraw = false;
  Label67.caption = s.keyWord;
  for (int r = 0; r <= 3; ++r) {
    // Each row holds two label and value pairs: row 0 uses offsets 0 and 1, row 3 offsets 6 and 7,
    // for labels and ledger values alike.
    MSFlexGrid11.setTextMatrix(r, 0, s.sharedSettings[s.specLabelBase + 2 * r]);
    setCellColour(MSFlexGrid11, r, 0, colour::title);
    MSFlexGrid11.setTextMatrix(r, 1, s.ledgerRecord.field(store::ledgerField::detailSpec1 + 2 * r));
    MSFlexGrid11.setTextMatrix(r, 2, s.sharedSettings[s.specLabelBase + 2 * r + 1]);
    setCellColour(MSFlexGrid11, r, 2, colour::title);
    MSFlexGrid11.setTextMatrix(r, 3, s.ledgerRecord.field(store::ledgerField::detailSpec1 + 2 * r + 1));
  }
  MSFlexGrid11.redraw = true;
}

// Takes the machine number from keyWord and the target from the grid's current row. For an empty
// number or a machine not found, columns 2 to 7 stay as they are. File errors pass to the caller.
void HistoryEntryScreen::fillSameWorkMachineRow() {
  store::ProgramState& s = state();
  const store::Context cx = context();
  if (!s.keyWord.empty()) {
    store::findOneMachineInLedger(cx);
    if (s.lookupStatus == 2) {
      store::openLedgerFile(cx);
      store::readLedgerRecord(s, s.foundLedgerNo);
      MSFlexGrid12.redraw = false;
      namespace lf = store::ledgerField;
      const int row = MSFlexGrid12.row();
      int c = 2;
      for (int f : {lf::factoryName, lf::processName, lf::deviceName, lf::machineName, lf::importance,
                    lf::applicableRegulation})
        MSFlexGrid12.setTextMatrix(row, c++, s.ledgerRecord.field(f));
    }
  }
  MSFlexGrid12.redraw = true;
  MSFlexGrid12.setCol(1);
  MSFlexGrid12.setRow(1);
}

// Column 0 is emptied with the rest, so an unused slot shows no row number but keeps the title
// colour.
void HistoryEntryScreen::blankSameWorkMachineRow() {
  MSFlexGrid12.redraw = false;
  const int row = MSFlexGrid12.row();
  setCellColour(MSFlexGrid12, row, 0, colour::title);
  for (int c = 0; c <= 7; ++c) MSFlexGrid12.setTextMatrix(row, c, "");
  MSFlexGrid12.redraw = true;
  MSFlexGrid12.setCol(1);
  MSFlexGrid12.setRow(1);
}

void HistoryEntryScreen::clearSameWorkMachineGrid() {
  store::ProgramState& s = state();
  const double count = s.sharedSettings.number(sh::sameWorkMachineCount);
  if (count < 1) return;
  MSFlexGrid12.redraw = false;
  // A count of 2 gives ten rows, any other count from 1 up gives five.
  s.panelMode = count == 2 ? 10 : 5;
  // The grid keeps the rows it was built with, even when another PC changed the count since.
  for (int r = 1; r <= s.panelMode && r < MSFlexGrid12.rows(); ++r)
    for (int c = 0; c <= 7 && c < MSFlexGrid12.cols(); ++c) MSFlexGrid12.setTextMatrix(r, c, "");
  MSFlexGrid12.redraw = true;
}

void HistoryEntryScreen::findSpecWorkbook() {
  store::ProgramState& s = state();
  Command62.backColor = colour::button;
  SF5grid1.setRow(1);
  // The store:: prefix is required: inside this method the bare name means the member itself,
  // which takes no arguments.
  if (store::findSpecWorkbook(s, SF5grid1.text())) Command62.backColor = colour::title;
}

}  // namespace history
