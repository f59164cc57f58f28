// The completion button: a page stored as unfinished, or as a work request when that function is
// on. It stores the page through the same required fields, renumbering and save sequence as the
// register button, so a page marked unfinished is never a half-checked record.
#include <string>

#include "history/history_entry_screen.h"
#include "history/history_registration_texts.h"
#include "store/messages.h"
#include "store/settings_entries.h"

namespace history {

namespace hf = store::historyField;

void HistoryEntryScreen::Command34_Click() {
  store::ProgramState& s = state();
  const store::Context cx = context();
  s.panelMode = 0;
  resetHistoryScreen();
  if (refuseViewOnlyClient()) return;
  if (const int code = missingRequiredField()) {
    checkRequiredFields(code);
    return;
  }
  std::string& completion = s.historyEntry[hf::completionState];
  const std::string previous = completion;
  completion = "1";
  if (s.sharedSettings.isOn(store::shared::workRequestFunction) &&
      store::ask(cx, text::workRequestQuestion(), screen::Buttons::YesNo, store::title::confirm) ==
          screen::vbYes)
    completion = "2";
  // The save sequence repaints the button from the state once the record is written.
  if (!DISKIN()) {
    completion = previous;
    return;
  }
  store::ask(cx, text::unfinishedUsage(), screen::Buttons::OK, store::title::historyCheck);
  store::ask(cx, text::unfinishedCancelHint(), screen::Buttons::OK, store::title::confirm);
  Command78.visible = false;
}

}  // namespace history
