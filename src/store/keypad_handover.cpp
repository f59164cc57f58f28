/*
 * Ties the keypad form to the target it was opened for. That target, held in keypadOpenedFor as
 * opener, code, cell and list, is written on opening, rewritten when rows move and checked before
 * a close, so that one screen does not unload a keypad serving another.
 */
#include "store/keypad_handover.h"

#include "screen/control.h"
#include "store/messages.h"

namespace store {

std::string_view keypadOpenerOf(int editCode) {
  switch (editCode) {
    case 51:
    case 52:
    case 520:
    case 521:
    case 53:
    case 22:
    case 60:
    case 61:
      return window::historyEntry;
    case 13:
    case 14:
    case 17:
    case 18:
    case 19:
    case 101:
      return window::ledger;
    case 20:
    case 302:
      return window::initialSettings;
    case 301:
      return window::calendarResults;
    default:
      return {};
  }
}

void openKeypad(AppServices& app, std::string_view openerName, const std::string* preload) {
  ProgramState& s = app.state();
  const OpenedFor wanted{std::string(openerName), s.callerMode, s.clickedRow, s.clickedCol, s.currentListNo};
  screen::Application& windows = app.screens();
  if (windows.isLoaded(window::keypad) && !(s.keypadOpenedFor == wanted)) windows.unload(window::keypad);
  const bool fresh = !windows.isLoaded(window::keypad);
  // Preload and target are both in the state before load creates the form; a keypad kept for the
  // same target leaves the earlier preload alone.
  if (fresh) s.keypadPreload = preload ? *preload : std::string();
  s.keypadOpenedFor = wanted;
  screen::Form& keypad = windows.load(window::keypad);
  if (fresh && preload)
    if (auto* readout = dynamic_cast<screen::TextBox*>(keypad.findControl("Text1"))) {
      readout->setText(*preload);
      readout->selectAll();  // typing replaces it
    }
  windows.show(window::keypad);
}

void closeKeypadOpenedBy(AppServices& app, std::string_view openerName, int editCode) {
  const OpenedFor& served = app.state().keypadOpenedFor;
  if (served.opener != openerName || (editCode != 0 && served.code != editCode)) return;
  app.screens().unload(window::keypad);
}

void moveKeypadRow(AppServices& app, std::string_view openerName, int editCode, int listNo,
                   const std::function<int(int row)>& rowAfter) {
  OpenedFor& served = app.state().keypadOpenedFor;
  // Closing leaves keypadOpenedFor set, so a matching target alone does not prove that a keypad is
  // open.
  if (!app.screens().isLoaded(window::keypad) || served.opener != openerName || served.code != editCode ||
      served.listNo != listNo)
    return;
  // After a delete of row 3, a rowAfter that shifts later rows up turns 5 into 4 and 3 into 0.
  const int row = rowAfter(served.row);
  if (row == 0)
    app.screens().unload(window::keypad);
  else
    served.row = row;
}

}  // namespace store
