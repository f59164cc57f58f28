// The subject and the work comment: one overlay editor laid over either line. Enter stores the
// text as the record will keep it; Enter on the subject goes straight on to the work comment.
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
  if (keyAscii == kEnterKey && s.callerMode == editCode::subject) {
    // The cell shows the subject as the record will keep it (60 bytes at most).
    sf5grid6.focusRect = 2;
    sf5grid6.setTextMatrix(0, 0, storeTypedField(hf::subject, store::cutAtNulAndTrim(Text1.text())));
    Text1.setText("");
    Text1.visible = false;
    s.modifiedFlag = 1;
    resetHistoryScreen();
    openOneLineEditor(editCode::workComment);
  } else if (keyAscii == kEnterKey && s.callerMode == editCode::workComment) {
    // Field 77 mirrors the comment, as after reading a record.
    s.workCommentText = storeTypedField(hf::workComment, Text1.text());
    MSFlexGrid3.focusRect = 2;
    MSFlexGrid3.setTextMatrix(0, 0, s.workCommentText);
    Text1.setText("");
    Text1.visible = false;
    s.modifiedFlag = 1;
  }
  Picture1.visible = false;
}

}  // namespace history
