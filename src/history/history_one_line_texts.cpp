// The subject and the work comment: one overlay editor laid over either line. Enter stores the
// text as the record will keep it (a text too long for its field, or with a character the files
// cannot hold, is refused with a message); Enter on the subject goes straight on to the work
// comment, leaving the editor only stores.
#include <string>

#include "history/history_entry_screen.h"
#include "history/history_texts.h"
#include "store/history_record.h"
#include "store/text_routines.h"

namespace history {

namespace hf = store::historyField;

void HistoryEntryScreen::openOneLineEditor(int code) {
  store::ProgramState& s = state();
  screen::Grid& line = code == editCode::subject ? sf5grid6 : MSFlexGrid3;
  s.callerMode = code;
  Text1.move(code == editCode::subject ? 6000 : 12240, 2075, 6195, 320);
  Text1.visible = true;
  Text1.setText(line.text());
  s.wordAddedFlag = screen::charCount(store::trimBlanks(Text1.text()));
  Text1.setSelStart(s.wordAddedFlag);
  Text1.setFocus();
  Text1.imeMode = 4;
}

void HistoryEntryScreen::sf5grid6_Click() {
  resetHistoryScreen();
  openOneLineEditor(editCode::subject);
}

void HistoryEntryScreen::MSFlexGrid3_Click() {
  resetHistoryScreen();
  openOneLineEditor(editCode::workComment);
}

void HistoryEntryScreen::Text1_KeyPress(int& keyAscii) {
  store::ProgramState& s = state();
  if (keyAscii == kEnterKey && (s.callerMode == editCode::subject || s.callerMode == editCode::workComment)) {
    const bool subject = s.callerMode == editCode::subject;
    if (!storeOneLineText()) return;  // refused: the editor stays open with the text
    if (subject) {
      resetHistoryScreen();
      openOneLineEditor(editCode::workComment);
    }
  }
  Picture1.visible = false;
}

bool HistoryEntryScreen::storeOneLineText() {
  store::ProgramState& s = state();
  if (!Text1.visible) return false;
  if (s.callerMode == editCode::subject) {
    if (refuseTypedText(hf::subject, store::cutAtNulAndTrim(Text1.text()))) return false;
    // The cell shows the subject as the record will keep it.
    sf5grid6.focusRect = 2;
    sf5grid6.setTextMatrix(0, 0, storeTypedField(hf::subject, store::cutAtNulAndTrim(Text1.text())));
  } else if (s.callerMode == editCode::workComment) {
    if (refuseTypedText(hf::workComment, Text1.text())) return false;
    // Field 77 mirrors the comment, as after reading a record.
    s.workCommentText = storeTypedField(hf::workComment, Text1.text());
    MSFlexGrid3.focusRect = 2;
    MSFlexGrid3.setTextMatrix(0, 0, s.workCommentText);
  } else {
    return false;
  }
  Text1.setText("");
  Text1.visible = false;
  s.modifiedFlag = 1;
  return true;
}

}  // namespace history
