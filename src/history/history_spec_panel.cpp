// The machine specification panel: the eight detail-specification captions and values of the
// page's machine. Captions are shared settings, saved at once for every PC; values are kept in
// the panel's own copy of the ledger record it was opened on and written back by "登　録", which
// first checks that the record still belongs to that machine.
#include <optional>
#include <string>

#include "history/history_entry_screen.h"
#include "history/history_texts.h"
#include "platform/files.h"
#include "screen/messages.h"
#include "store/field_checks.h"
#include "store/file_errors.h"
#include "store/heading_tables.h"
#include "store/ledger_index.h"
#include "store/messages.h"
#include "store/paths.h"
#include "store/record_files.h"
#include "store/settings_entries.h"
#include "store/text_routines.h"

namespace history {

namespace sh = store::shared;
namespace hf = store::historyField;
namespace lf = store::ledgerField;

namespace {

// Runs an edit session on one ledger record: Command62_Click finds the machine, reads its record
// and copies eight fields into specPanel_ twice, as the values to edit and as asRead for
// comparison. A grid click places Text7 over a cell and notes the cell in clickedRow and
// clickedCol; Enter in Text7 and Command55_Click work on that noted cell. Values change in
// specPanel_ alone until Command63_Click writes them, while captions belong to the shared
// settings. Command54_Click ends the session, and values not written by then are lost.
constexpr int kEditorLeft[] = {160, 2160, 5160, 7160};
// Each column starts where the one before it ends: 160 + 2000 = 2160, 2160 + 3000 = 5160, 5160 +
// 2000 = 7160.
constexpr int kEditorWidth[] = {2000, 3000, 2000, 3000};
// The steps are 350, 340 and 350, so the tops are listed and not computed from the row.
constexpr int kEditorTop[] = {640, 990, 1330, 1680};

// Item k (0..7) of a cell, and whether the cell is a caption.
int itemOf(int row, int col) {
  // A caption and its value share one number: row 2 gives item 4 for columns 0 and 1, and item 5
  // for columns 2 and 3.
  return 2 * row + (col >= 2 ? 1 : 0);
}
bool isCaptionCell(int col) {
  return col == 0 || col == 2;
}

// The text as a 28-byte ledger field keeps it.
std::string asLedgerField(const std::string& text) {
  // The round trip through a record gives the text in the form a later read returns.
  // Command63_Click compares the file's fields with asRead, which takes over the values after a
  // write; a text kept longer than its field would then look like a change made elsewhere.
  store::LedgerRecord r;
  r.setField(lf::detailSpec1, text);
  return r.field(lf::detailSpec1);
}

std::string helpText() {
  return "設備詳細仕様登録画面\r"
         "①8項目の入力枠は各半角28文字・全角14文字まで、枠をクリックして入力します。\r"
         "　入力後ENTERキーで次の入力枠に移ります。\r"
         "②大項目名称は職種です。機械・電気・計装は固定で、残りの1つのみ変更できます。\r"
         "　項目名称は管理者権限で変更できます。\r"
         "③項目名称の枠をクリックすると新しい項目名称の入力モードになります。\r"
         "　変更した項目名称は全クライアントに適用されます。\r"
         "④登録データは設備仕様Excelに出力されます。\r"
         "　【登　録】釦で設備台帳に書き込まれます。\r"
         "※編集には機器番号が設備台帳に登録されていることが必要です。\r"
         "※設備編集の設定が有効であることが必要です。\r"
         "※職種の変更は設備台帳登録で設備台帳に反映されます。";
}

}  // namespace

// Every refusal returns before specPanel_ is filled, so a session starts only on a machine found
// in the ledger whose record could be read.
void HistoryEntryScreen::Command62_Click() {
  store::ProgramState& s = state();
  const store::Context cx = context();
  const std::string S = s.sharedSettings[sh::machineNumberCaption];
  if (Label6.caption == text::newPage || s.historyCount < 1) {
    store::ask(cx, std::string(text::specNeedsLedgerHead) + S + std::string(text::specNeedsLedgerTail),
               screen::Buttons::OK, store::title::historyCheck);
    return;
  }
  resetHistoryScreen();
  hideForm5Pictures();
  s.keyWord = store::cutAtNulAndTrim(s.historyEntry[hf::machineNo]);
  const std::string machineNo = s.keyWord;
  if (machineNo == "A00000") {
    store::ask(cx,
               machineNo + std::string(text::specNoMachineNo1) + S + std::string(text::specNoMachineNo2) + S +
                   std::string(text::specNoMachineNo3),
               screen::Buttons::OK, store::title::historyCheck);
    return;
  }
  if (!machineNo.empty()) store::findOneMachineInLedger(cx);
  // An empty number skips the search, so it is tested first: lookupStatus could still hold the
  // result of an earlier one.
  if (machineNo.empty() || s.lookupStatus != 2) {
    store::ask(
        cx,
        machineNo + S + std::string(text::specNoLedgerHead) + S + std::string(text::specNoLedgerTail),
        screen::Buttons::OK, store::title::historyCheck);
    return;
  }
  s.currentLedgerNo = s.foundLedgerNo;
  s.panelMode = 0;
  // Kept in a local because the file is opened between the search and the read; currentLedgerNo is
  // set from it again afterwards.
  const long long ledgerNo = s.foundLedgerNo;
  store::openLedgerFile(cx);
  s.currentLedgerNo = ledgerNo;
  s.ledgerRecord.clear();
  try {
    store::readLedgerRecord(s, ledgerNo);
  } catch (const platform::FileError& e) {
    s.fileErrorContext = "設備台帳読込";
    store::handleFileError(cx, e);
    return;
  }
  specPanel_.open = true;
  specPanel_.ledgerNo = ledgerNo;
  specPanel_.machineNo = machineNo;
  for (int k = 0; k < 8; ++k)
    specPanel_.values[static_cast<std::size_t>(k)] = s.ledgerRecord.field(lf::detailSpec1 + k);
  specPanel_.asRead = specPanel_.values;

  Picture38.visible = true;
  Picture42.visible = false;
  fillEquipmentSpecGridForm5();
  MSFlexGrid11.setRow(0);
  MSFlexGrid11.setCol(1);
  MSFlexGrid11.focusRect = 0;
}

// Fills columns 1 and 3 only, the captions stay as they are. Row r takes items 2r and 2r + 1, the
// same numbering as itemOf.
void HistoryEntryScreen::showSpecPanelValues() {
  MSFlexGrid11.redraw = false;
  for (int r = 0; r <= 3; ++r) {
    MSFlexGrid11.setTextMatrix(r, 1, specPanel_.values[static_cast<std::size_t>(2 * r)]);
    MSFlexGrid11.setTextMatrix(r, 3, specPanel_.values[static_cast<std::size_t>(2 * r + 1)]);
  }
  MSFlexGrid11.redraw = true;
}

void HistoryEntryScreen::placeSpecEditor(int row, int col) {
  Text7.move(kEditorLeft[col], kEditorTop[row], kEditorWidth[col], Text7.height);
}

void HistoryEntryScreen::MSFlexGrid11_Click() {
  store::ProgramState& s = state();
  if (Label6.caption != text::storedPage || s.currentHistoryNo > s.historyCount) {
    store::ask(context(), text::specNoEditOnNewPage, screen::Buttons::OK, store::title::ledgerCheck);
    return;
  }
  resetHistoryScreen();
  if (!specPanel_.open) return;
  // A repaint may have shown another machine's values meanwhile: the panel edits its own.
  showSpecPanelValues();
  s.keyWord = store::cutAtNulAndTrim(s.historyEntry[hf::jobType]);
  store::selectDetailSpecTemplate(context());
  const int row = MSFlexGrid11.row();
  const int col = MSFlexGrid11.col();
  if (row < 0 || row > 3 || col < 0 || col > 3) return;
  // Noted only after the range check, because the pair later indexes the editor tables and the
  // eight values.
  s.clickedCol = col;
  s.clickedRow = row;
  placeSpecEditor(row, col);
  const int item = itemOf(row, col);
  if (isCaptionCell(col)) {
    // The caption's setting is the base plus the item number, so column 2 of row 1 edits entry
    // specLabelBase + 3.
    Text7.setText(s.sharedSettings[s.specLabelBase + item]);
    Text7.visible = true;
    Text7.setSelStart(screen::charCount(store::trimBlanks(Text7.text())));
    Text7.setFocus();
  } else {
    Text7.setText(specPanel_.values[static_cast<std::size_t>(item)]);
    Text7.visible = true;
  }
}

void HistoryEntryScreen::Text7_KeyPress(int& keyAscii) {
  store::ProgramState& s = state();
  if (keyAscii != kEnterKey || !specPanel_.open || !Text7.visible) return;
  const int row = s.clickedRow;
  const int col = s.clickedCol;
  if (row < 0 || row > 3 || col < 0 || col > 3) return;
  const int item = itemOf(row, col);
  if (isCaptionCell(col)) {
    const int entry = s.specLabelBase + item;
    // The result is not needed: the cell is refilled from the setting, so it shows whatever name
    // holds after the question.
    confirmCaptionRename(entry, Text7.text(), text::renameItemQuestionTail);
    MSFlexGrid11.setRow(row);
    MSFlexGrid11.setCol(col);
    MSFlexGrid11.setText(s.sharedSettings[entry]);
    Text7.visible = false;
    return;
  }
  std::string& value = specPanel_.values[static_cast<std::size_t>(item)];
  value = asLedgerField(Text7.text());
  MSFlexGrid11.setRow(row);
  MSFlexGrid11.setCol(col);
  MSFlexGrid11.setText(value);

  // On to the next value cell, row by row, from the last back to the first.
  const int nextCol = col == 1 ? 3 : 1;
  // Column 1 leads to column 3 of the same row, column 3 to column 1 of the next; from row 3, (3 +
  // 1) % 4 = 0 returns to the top.
  const int nextRow = col == 1 ? row : (row + 1) % 4;
  MSFlexGrid11.setRow(nextRow);
  MSFlexGrid11.setCol(nextCol);
  // The noted cell moves along with the editor, so the next Enter stores into the cell now shown
  // and not into the one just left.
  s.clickedCol = nextCol;
  s.clickedRow = nextRow;
  if (nextCol == 3)
    Text7.move(7160, Text7.top, 2940, Text7.height);
  else
    Text7.left = 2160;
  Text7.top = kEditorTop[nextRow];
  Text7.setText(specPanel_.values[static_cast<std::size_t>(itemOf(nextRow, nextCol))]);
}

// Empties the noted cell, which after an Enter on a value is the one the editor has moved on to.
// An emptied value reaches the ledger only through Command63_Click.
void HistoryEntryScreen::Command55_Click() {
  store::ProgramState& s = state();
  const int row = s.clickedRow;
  const int col = s.clickedCol;
  if (row < 0 || row > 3 || col < 0 || col > 3) return;
  const int item = itemOf(row, col);
  if (isCaptionCell(col))
    s.sharedSettings[s.specLabelBase + item].clear();  // in memory only, until a reload
  else
    specPanel_.values[static_cast<std::size_t>(item)].clear();
  MSFlexGrid11.setText("");
  Text7.setText("");
}

void HistoryEntryScreen::Command54_Click() {
  Picture38.visible = false;
  Text7.visible = false;
  specPanel_.open = false;
}

// Returns true only when the values were written, which includes a write that also has a refusal
// to tell. The outcomes are tested from written down to the unexplained failure, and each shows
// its own message.
bool HistoryEntryScreen::Command63_Click() {
  store::ProgramState& s = state();
  const store::Context cx = context();
  if (!specPanel_.open || refuseViewOnlyClient()) return false;
  const std::string S = s.sharedSettings[sh::machineNumberCaption];
  const long long n = specPanel_.ledgerNo;
  const long long shownLedgerNo = s.currentLedgerNo;
  bool written = false;
  bool sameMachine = false;
  bool changedMeanwhile = false;
  std::optional<store::StepRefusal> refused;  // one of the failure table's kinds, told as that
  store::openLedgerFile(cx);
  s.currentLedgerNo = shownLedgerNo;
  // Not opened: its opening told why, and the record was never looked at.
  if (!s.files.isOpen(store::slot::ledger)) return false;
  if (n >= 1) {
    try {
      // The callback changes the record only if all eight fields still equal asRead. One differing
      // field, even one the user never edited, makes it return false, and none of the eight is
      // replaced.
      written = store::updateLedgerRecordOfMachine(s, n, specPanel_.machineNo, [&](store::LedgerRecord& record) {
        sameMachine = true;
        for (int k = 0; k < 8; ++k)
          if (record.field(lf::detailSpec1 + k) != specPanel_.asRead[static_cast<std::size_t>(k)]) {
            changedMeanwhile = true;
            return false;
          }
        for (int k = 0; k < 8; ++k)
          record.setField(lf::detailSpec1 + k, specPanel_.values[static_cast<std::size_t>(k)]);
        return true;
      });
    } catch (const platform::FileError& e) {
      sameMachine = true;  // the record was there, or no read was made: the step stopped
      refused = store::refusalOf(s, e);
      // A write that went while another PC took the hold over is in the file all the same.
      written = refused && refused->kind == store::StepFailure::HoldLostAfterWrite;
    }
  }
  if (written) {
    // The values just written become the new base of comparison; without this a second
    // registration in the same session would take its own first write for a foreign change.
    specPanel_.asRead = specPanel_.values;
    // The buffer keeps the values too when it holds this record, so a later write of the buffer
    // does not bring the old ones back.
    if (shownLedgerNo == n && s.ledgerRecord.field(lf::machineNo) == specPanel_.machineNo)
      for (int k = 0; k < 8; ++k)
        s.ledgerRecord.setField(lf::detailSpec1 + k, specPanel_.values[static_cast<std::size_t>(k)]);
    if (refused)
      store::tellRefusal(cx, text::specRegistrationStep, *refused);
    else
      store::ask(cx, specPanel_.machineNo + std::string(text::specRegisteredTail), screen::Buttons::OK,
                 store::title::confirm);
    return true;
  }
  if (changedMeanwhile) {
    store::ask(cx,
               std::string(text::specLedgerPageHead) + std::to_string(n) + std::string(text::specChangedMeanwhileTail),
               screen::Buttons::OK, store::title::ledgerCheck);
    return false;
  }
  // Also covers a ledger number below 1, for which no update is tried. A file error has set
  // sameMachine, so it is told further down and not as another machine's record.
  if (!sameMachine) {
    store::ask(cx,
               std::string(text::specLedgerPageHead) + std::to_string(n) + std::string(text::specOtherMachine1) + S +
                   " " + specPanel_.machineNo + std::string(text::specOtherMachine2),
               screen::Buttons::OK, store::title::ledgerCheck);
    return false;
  }
  if (refused) {
    store::tellRefusal(cx, text::specRegistrationStep, *refused);
    return false;
  }
  // What remains is an update that returned false without an exception although the callback had
  // agreed to the write.
  std::string path = s.dataFolder + std::string(store::fileName::ledger);
  store::ask(cx, std::string(text::specNotWrittenHead) + path + std::string(text::specNotWrittenTail),
             screen::Buttons::OK, store::title::ledgerCheck);
  return false;
}

void HistoryEntryScreen::Command59_Click() {
  store::ask(context(), helpText(), screen::Buttons::OK, store::title::confirm);
}

// The caption is read from the settings at each click, so a changed one appears in the message at
// once.
void HistoryEntryScreen::Label67_Click() {
  store::ask(context(),
             std::string(text::jobTypeListHead) + state().sharedSettings[sh::jobTypeCaption] +
                 std::string(text::jobTypeListTail),
             screen::Buttons::OK, store::title::notice);
}

}  // namespace history
