// The three spare parts of the entry (sf5grid8): a click opens the spare-part word list and the
// editor Text2 over the row at once; Enter stores the typed part and moves on to the next row.
// The same editor renames the spare-parts caption when Label31 opened it.
#include <string>

#include "history/history_entry_screen.h"
#include "history/history_texts.h"
#include "store/history_record.h"
#include "store/pick_lists.h"
#include "store/settings_entries.h"
#include "store/text_routines.h"

namespace history {

namespace hf = store::historyField;

namespace {

constexpr int kSparePartList = 27;
constexpr int kSparePartPick = 55;  // the pick list's code for a spare part
constexpr int kEnter = 13;

// Text2's place in the spare-parts area: the editor over row r lies at Top 520 + 330 r, the
// renamed caption at Top 120, both at Left 120 of the area, whose origin the grid fixes.
constexpr int kAreaGridLeft = 120;
constexpr int kAreaGridTop = 520;
constexpr int kRowTops[] = {520, 850, 1180};

}  // namespace

void HistoryEntryScreen::placeSparePartsEditor(int left, int top) {
  Text2.move(sf5grid8.left - kAreaGridLeft + left, sf5grid8.top - kAreaGridTop + top);
}

void HistoryEntryScreen::sf5grid8_Click() {
  store::ProgramState& s = state();
  resetHistoryScreen();
  placePickListPanel(8400, 2100);  // tall enough for its word box under the list
  Text2.left = sf5grid8.left - kAreaGridLeft + 120;
  Text2.width = 3080;
  Text2.height = 300;
  s.clickedCol = sf5grid8.col();
  s.clickedRow = sf5grid8.row();
  Text2.setText(sf5grid8.text());
  sf5grid8.focusRect = 0;
  s.currentListNo = kSparePartList;
  s.callerMode = kSparePartPick;
  fillPickList();
  sparePartsEditor_ = SparePartsEditor::Entry;
  if (s.clickedRow >= 0 && s.clickedRow <= 2) placeSparePartsEditor(120, kRowTops[s.clickedRow]);
  s.keyWord = store::trimBlanks(Text2.text());
  s.wordAddedFlag = screen::charCount(s.keyWord);
  Text10.setText(s.keyWord);
  s.keyWord = Text10.text();
  Text2.setSelStart(s.wordAddedFlag);
  Text2.visible = true;
  Text2.setFocus();
}

void HistoryEntryScreen::Text2_KeyPress(int& keyAscii) {
  store::ProgramState& s = state();
  switch (sparePartsEditor_) {
    case SparePartsEditor::Entry: {
      s.clickedRow = sf5grid8.row();
      sf5grid8.setCol(0);
      if (keyAscii != kEnter || s.clickedRow < 0 || s.clickedRow > 2) return;
      if (refuseTypedText(hf::sparePart1 + s.clickedRow, Text2.text())) return;
      s.modifiedFlag = 1;
      std::string& field = s.historyEntry[hf::sparePart1 + s.clickedRow];
      field = store::trimBlanks(Text2.text());
      sf5grid8.setTextMatrix(s.clickedRow, 0, field);
      sf5grid8.setRow((s.clickedRow + 1) % 3);
      Text2.visible = false;
      sparePartsEditor_ = SparePartsEditor::Closed;
      return;
    }
    case SparePartsEditor::Rename: {
      sf5grid8.setRow(0);
      if (keyAscii != kEnter) return;
      if (confirmCaptionRename(store::shared::sparePartsCaption, store::trimBlanks(Text2.text()),
                               text::renameItemQuestionTail)) {
        s.historyColumnTitles[62] = s.sharedSettings[store::shared::sparePartsCaption];
        Label31.caption = s.historyColumnTitles[62];
      }
      Text2.visible = false;
      sparePartsEditor_ = SparePartsEditor::Closed;
      return;
    }
    case SparePartsEditor::Closed:
      return;
  }
}

}  // namespace history
