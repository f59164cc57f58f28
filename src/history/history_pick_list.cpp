// The pick-list panel: a chosen line stores its entry's word into the field of the clicked row
// (with the code labels, the job type's specification captions, and for the work item its colour
// scheme and the clearing of the work part), Enter stores a typed word, "追加" adds the word to
// the list, and the explanation picture of the list.
#include <string>
#include <string_view>

#include "history/history_entry_screen.h"
#include "history/history_texts.h"
#include "platform/files.h"
#include "store/context.h"
#include "store/file_errors.h"
#include "store/heading_tables.h"
#include "store/history_record.h"
#include "store/item_lists.h"
#include "store/messages.h"
#include "store/paths.h"
#include "store/text_routines.h"
#include "store/time_computations.h"

namespace history {

namespace hf = store::historyField;

const std::string& HistoryEntryScreen::storeTypedField(int k, std::string_view text) {
  std::string& field = state().historyEntry[k];
  field = store::storedHistoryText(k, text);
  return field;
}

bool HistoryEntryScreen::refuseTypedText(int k, std::string_view text) {
  const std::string refusal = store::typedTextRefusal(text, store::historyFieldWidth(k));
  if (refusal.empty()) return false;
  store::ask(context(), refusal, screen::Buttons::OK, store::title::confirm);
  return true;
}

void HistoryEntryScreen::changeField(int k, const std::string& value) {
  store::ProgramState& s = state();
  if (s.historyEntry[k] == value) return;
  s.historyEntry[k] = value;
  s.modifiedFlag = 1;
}

void HistoryEntryScreen::refreshEquipmentCell() {
  const store::ProgramState& s = state();
  SF5grid1.setTextMatrix(SF5grid1.row(), 1, s.historyEntry[s.clickedRow + 2]);
}

void HistoryEntryScreen::List1_Click() {
  store::ProgramState& s = state();
  // The entry number travels with the line: " 1000  word" is entry 1000, whatever its text.
  const int line = List1.listIndex();
  const long n = line < 0 ? 0 : List1.itemData(line);
  if (n >= 1 && n <= store::ItemListTable<std::string>::kLastEntry) {
    const std::string& word = s.listText(s.currentListNo, static_cast<int>(n));
    const std::string& code = s.listCode(s.currentListNo, static_cast<int>(n)).text;
    switch (s.callerMode) {
      case editCode::equipmentGrid: {
        s.clickedRow = SF5grid1.row();
        const int row = s.clickedRow;
        if (row < 2 || row > 5) break;  // a pick never reaches the machine number
        screen::Label* codeLabels[] = {&Label26, &Label27, &Label28, &Label29};
        codeLabels[row - 2]->caption = code;
        SF5grid1.setTextMatrix(row, s.clickedCol, storeTypedField(row + 2, word));
        refreshEquipmentCell();
        Text1.setText(word);
        break;
      }
      case editCode::specGrid: {
        s.clickedRow = SF5Grid2.row();
        const int row = s.clickedRow;
        if (row < 0 || row > 7) break;
        if (row == 0) Label10.caption = code;
        Text1.setText(word);
        SF5Grid2.setText(storeTypedField(row + store::specFieldBase, word));
        if (row == 0) fillEquipmentSpecGridForm5();
        SF5Grid2.setRow(s.clickedRow);
        SF5Grid2.setCol(s.clickedCol);
        showSf5Grid2CellFromRecord();
        break;
      }
      case editCode::workGrid: {
        s.clickedRow = SF5Grid3.row();
        const int row = s.clickedRow;
        const std::string& stored = storeTypedField(workGridField(row), word);
        if (row != 16 && row != 17) SF5Grid3.setText(stored);
        Text1.setText(word);
        if (row == 1) applyWorkItemPick();
        SF5Grid3.setRow(s.clickedRow);
        SF5Grid3.setCol(s.clickedCol);
        showSf5Grid3CellFromRecord();
        break;
      }
      case editCode::spareParts: {
        sf5grid8.setCol(0);
        s.clickedRow = sf5grid8.row();
        const int row = s.clickedRow;
        if (row >= 0 && row <= 2) {
          sf5grid8.setTextMatrix(row, 0, word);
          storeTypedField(hf::sparePart1 + row, sf5grid8.textMatrix(row, 0));
        }
        s.modifiedFlag = 1;
        Text2.setText(word);
        break;
      }
      default:
        break;
    }
    if (s.callerMode == editCode::equipmentGrid || s.callerMode == editCode::specGrid ||
        s.callerMode == editCode::workGrid)
      s.modifiedFlag = 1;
    resetHistoryScreen();
    // Only a new work item changes what the times and costs are computed from.
    if (s.callerMode == editCode::workGrid && s.clickedRow == 1) recomputeAfterWorkItemPick();
  }
  Picture1.visible = false;
  Text1.visible = false;
  Text2.visible = false;
}

void HistoryEntryScreen::applyWorkItemPick() {
  store::ProgramState& s = state();
  const std::string workItem = store::cutAtNulAndTrim(s.historyEntry[hf::workItem]);
  if (workItem == text::breakdownRepair)
    applyBreakdownRepairScheme();
  else if (workItem == text::shortStop)
    applyShortStopScheme();
  else
    applyOtherWorkScheme();
  if (s.currentHistoryNo <= s.historyCount || s.recordCopiedFlag == 1) {
    if (store::ask(context(), text::eraseStoredWorkQuestion, screen::Buttons::YesNo, store::title::confirm) ==
        screen::vbYes) {
      resetHistoryScreen();
      clearWorkPartAfterWorkItemPick();
    }
    SF5Grid3.setTextMatrix(15, 1, "");
    changeField(hf::shortStops, "");
  } else {
    clearWorkPartAfterWorkItemPick();
  }
}

void HistoryEntryScreen::recomputeAfterWorkItemPick() {
  // A work time typed directly (short stops have no work dates) is kept when the user chose to
  // keep the stored data: the dates cannot give a time, so the computation would erase it.
  store::ProgramState& s = state();
  const store::Context cx = context();
  const std::string workTime = s.historyEntry[hf::workTime];
  s.timeValue = 0;
  store::calcWorkMinutes(cx, sf5Grid7);
  if (s.timeValue == 17 && !store::cutAtNulAndTrim(workTime).empty()) s.historyEntry[hf::workTime] = workTime;
  store::calcLabourCost(cx, sf5Grid7);
  s.timeValue = 0;
  store::calcStopMinutes(cx, MSFlexGrid2);
  s.timeValue = 0;
}

void HistoryEntryScreen::Command70_Click() {
  store::ProgramState& s = state();
  const store::Context cx = context();
  // The word is what the box shows now, typed or not.
  s.keyWord = store::cutAtNulAndTrim(Text10.text());
  try {
    store::addWordToItemList(cx);
  } catch (const platform::FileError& error) {
    s.fileErrorContext = "項目リスト追加";
    store::handleFileError(cx, error);
    return;
  }
  fillPickList();
}

void HistoryEntryScreen::Command3_Click() {
  Picture1.visible = false;
  Text1.visible = false;
  Text2.visible = false;
  sf5grid8.focusRect = 2;
  state().callerMode = 0;
}

void HistoryEntryScreen::Command75_Click() {
  Label69.caption = Label2.caption;
  forn5gazou();
}

void HistoryEntryScreen::Command56_Click() {
  Picture39.visible = false;
}

void HistoryEntryScreen::forn5gazou() {
  store::ProgramState& s = state();
  const std::string picturePath =
      std::string(store::fileName::imageFolder) +
      std::string(s.currentListNo == 16 ? text::workItemPicture : text::listPicture) + ".jpg";
  store::chooseImageFolder(s);
  s.filePath += picturePath;
  if (Picture40.loadPicture(s.filePath)) {
    Picture39.visible = true;
    return;
  }
  store::ask(context(),
             std::string(text::pictureMissingHead) + s.filePath + std::string(text::pictureMissingTail),
             screen::Buttons::OK, store::title::confirm);
  Picture39.visible = true;
  // Without the fallback picture either, the panel shows nothing and still closes as usual.
  if (!Picture40.loadPicture(s.clientFolder + std::string(store::fileName::imageFolder) +
                             std::string(text::fallbackPicture)))
    Picture40.clearPicture();
}

void HistoryEntryScreen::Text10_KeyPress(int& keyAscii) {
  if (keyAscii != kEnterKey) return;
  const store::ProgramState& s = state();
  if (s.callerMode != editCode::equipmentGrid && s.callerMode != editCode::specGrid &&
      s.callerMode != editCode::workGrid)
    return;
  if (storePickListText()) Picture1.visible = false;
}

void HistoryEntryScreen::Text10_Leave() {
  // Stored as Enter stores it; the list stays open for a pick or "追加".
  const store::ProgramState& s = state();
  if (s.callerMode == editCode::equipmentGrid || s.callerMode == editCode::specGrid ||
      s.callerMode == editCode::workGrid)
    storePickListText();
}

bool HistoryEntryScreen::storePickListText() {
  store::ProgramState& s = state();
  const int row = s.callerMode == editCode::equipmentGrid ? SF5grid1.row()
                  : s.callerMode == editCode::specGrid    ? SF5Grid2.row()
                                                          : SF5Grid3.row();
  const int field = s.callerMode == editCode::equipmentGrid ? row + 2
                    : s.callerMode == editCode::specGrid    ? row + store::specFieldBase
                                                            : workGridField(row);
  if (refuseTypedText(field, Text10.text())) return false;
  s.modifiedFlag = 1;
  // The cell shows the field as the record will keep it: trimmed and cut to the field's width.
  switch (s.callerMode) {
    case editCode::equipmentGrid:
      s.clickedRow = row;
      if (s.clickedRow >= 1 && s.clickedRow <= 5) SF5grid1.setText(storeTypedField(s.clickedRow + 2, Text10.text()));
      break;
    case editCode::specGrid:
      s.clickedRow = row;
      if (s.clickedRow >= 0 && s.clickedRow <= 15 && s.clickedRow != 10 && s.clickedRow != 12) {
        SF5Grid2.setText(storeTypedField(s.clickedRow + store::specFieldBase, Text10.text()));
        Text10.setText("");
      }
      break;
    default:
      s.clickedRow = row;
      if (s.clickedRow >= 1 && s.clickedRow <= 17 && s.clickedRow != 9 && s.clickedRow < SF5Grid3.rows())
        SF5Grid3.setText(storeTypedField(workGridField(s.clickedRow), Text10.text()));
      break;
  }
  return true;
}

}  // namespace history
