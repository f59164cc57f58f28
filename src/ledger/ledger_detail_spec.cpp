// The detail-specification panel in the calendar panel's place: the eight values of the page
// beside the captions of its job type's template. A value goes into the page (the register button
// writes it); a caption goes to the shared settings at once, for every PC. The panel keeps its
// own last clicked cell, so its cancel never acts on a cell another grid's click named.
#include <string>

#include "ledger/ledger_editor_texts.h"
#include "ledger/ledger_entry_rules.h"
#include "ledger/ledger_entry_texts.h"
#include "ledger/ledger_screen.h"
#include "ledger/ledger_texts.h"
#include "platform/cp932.h"
#include "store/field_checks.h"
#include "store/messages.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"
#include "store/shared_messages.h"
#include "store/text_routines.h"

namespace ledger {

namespace sh = store::shared;
namespace lf = store::ledgerField;

namespace {

constexpr int kEnter = 13;
constexpr int kSpecRows = 4;

bool isCaptionColumn(int col) {
  return col == 0 || col == 2;
}

// The value field of a value cell (column 1 or 3).
int specField(int row, int col) {
  return lf::detailSpec1 + 2 * row + (col == 3 ? 1 : 0);
}

}  // namespace

int LedgerScreen::specCaptionEntry(int row, int col) const {
  return specBase_ + 2 * row + (col == 2 ? 1 : 0);
}

void LedgerScreen::placeSpecEditor(int row, int col) {
  static constexpr int kWidths[] = {2000, 3000, 2000, 3000};
  static constexpr int kLefts[] = {160, 2160, 5160, 7160};
  static constexpr int kTops[] = {640, 990, 1330, 1680};
  Text5.width = kWidths[col];
  Text5.left = kLefts[col];
  Text5.top = kTops[row];
}

void LedgerScreen::Command49_Click() {
  store::ProgramState& s = state();
  resetLedgerScreen();
  Picture32.visible = true;
  Picture7.visible = false;
  fillDetailSpecGridForm1();
  MSFlexGrid1.focusRect = 2;
  MSFlexGrid1.setRow(0);
  MSFlexGrid1.setCol(1);
  s.panelMode = 0;
  specRow_ = -1;
  specCol_ = -1;
}

void LedgerScreen::Command43_Click() {
  Picture32.visible = false;
  Picture7.visible = true;
}

void LedgerScreen::MSFlexGrid1_Click() {
  store::ProgramState& s = state();
  if (Label6.caption != text::storedPage || s.currentLedgerNo > s.ledgerCount) {
    store::ask(context(), text::specNewPageRefusal, screen::Buttons::OK, store::title::ledgerCheck);
    return;
  }
  const int row = MSFlexGrid1.row();
  const int col = MSFlexGrid1.col();
  resetLedgerScreen();
  s.keyWord = s.ledgerRecord.field(lf::jobType);
  store::selectDetailSpecTemplate(context());
  if (row < 0 || row >= kSpecRows || col < 0 || col > 3) return;
  s.clickedCol = col;
  s.clickedRow = row;
  specRow_ = row;
  specCol_ = col;
  specBase_ = s.specLabelBase;
  placeSpecEditor(row, col);
  Text5.setText(isCaptionColumn(col) ? s.sharedSettings[specCaptionEntry(row, col)]
                                     : s.ledgerRecord.field(specField(row, col)));
  Text5.visible = true;
  if (isCaptionColumn(col)) {
    s.keyWord = store::trimBlanks(Text5.text());
    Text5.setSelStart(screen::charCount(s.keyWord));
    Text5.setFocus();
  }
}

void LedgerScreen::Text5_Leave() {
  store::ProgramState& s = state();
  // A caption is renamed only on Enter, after its question.
  if (s.panelMode != 0 || specRow_ < 0 || isCaptionColumn(specCol_)) return;
  const int field = specField(specRow_, specCol_);
  if (storePageField(field, Text5.text())) MSFlexGrid1.setTextMatrix(specRow_, specCol_, s.ledgerRecord.field(field));
}

void LedgerScreen::Text5_KeyPress(int& keyAscii) {
  store::ProgramState& s = state();
  if (keyAscii != kEnter || s.panelMode != 0 || specRow_ < 0) return;
  const int row = specRow_;
  const int col = specCol_;
  const std::string typed = Text5.text();
  if (!platform::fitsCp932(typed)) {
    store::ask(context(), store::msg::notInCodePage(), screen::Buttons::OK, store::title::confirm);
    return;
  }
  if (isCaptionColumn(col)) {
    const int entry = specCaptionEntry(row, col);
    if (store::ask(context(), typed + std::string(text::renameCaptionQuestion), screen::Buttons::YesNo,
                   store::title::confirm) == screen::vbYes)
      store::updateSharedSettings(context(),
                                  [&](store::SharedSettings& t) { t[entry] = store::trimBlanks(typed); });
    MSFlexGrid1.setTextMatrix(row, col, s.sharedSettings[entry]);
    Text5.visible = false;
    return;
  }
  const int field = specField(row, col);
  if (!storePageField(field, typed)) return;
  MSFlexGrid1.setTextMatrix(row, col, s.ledgerRecord.field(field));
  // Column 1 goes on to column 3 of the row, column 3 to column 1 of the next row (3 to 0).
  const int nextRow = col == 1 ? row : (row + 1) % kSpecRows;
  const int nextCol = col == 1 ? 3 : 1;
  placeSpecEditor(nextRow, nextCol);
  Text5.setText(s.ledgerRecord.field(specField(nextRow, nextCol)));
  specRow_ = s.clickedRow = nextRow;
  specCol_ = s.clickedCol = nextCol;
}

void LedgerScreen::Command45_Click() {
  store::ProgramState& s = state();
  if (specRow_ < 0) return;  // no cell of the panel clicked since it was opened
  if (isCaptionColumn(specCol_)) {
    // Saved at once: every page reset reloads the shared settings, so a blank kept in memory
    // alone would come back at the next click.
    const int entry = specCaptionEntry(specRow_, specCol_);
    // Refused (told): the caption stays, on the panel too.
    if (!store::updateSharedSettings(context(), [&](store::SharedSettings& t) { t[entry].clear(); })) return;
    s.sharedSettings[entry].clear();
  } else {
    storePageField(specField(specRow_, specCol_), "");
  }
  MSFlexGrid1.setTextMatrix(specRow_, specCol_, "");
  Text5.setText("");
}

void LedgerScreen::Command44_Click() {
  store::ask(context(), text::specHelp(), screen::Buttons::OK, store::title::confirm);
}

void LedgerScreen::Label43_Click() {
  store::ask(context(),
             std::string(text::jobTypeListNote1) + state().sharedSettings[sh::jobTypeCaption] +
                 std::string(text::jobTypeListNote2),
             screen::Buttons::OK, store::title::notice);
}

}  // namespace ledger
