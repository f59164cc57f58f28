/*
 * Shows a notice with a close button in place of a window, keeps a copy of what the opener left in
 * the program state, and on unloading shows the window named by returnTo_, if there is one.
 */
#include "app/stand_in_screen.h"

#include "store/messages.h"
#include "store/text_routines.h"

namespace app {

StandInScreen::StandInScreen(store::AppServices& app, std::string_view windowName,
                             std::string_view fixedCaption, std::string_view returnTo)
    : Form(std::string(windowName)), app_(app), fixedCaption_(fixedCaption), returnTo_(returnTo) {
  width = 9000;
  height = 4200;
  noticeLabel.move(600, 900, 7800, 900);
  noticeLabel.caption = "この画面は準備中です。";
  noticeLabel.alignment = 2;
  noticeLabel.fontSize = 14;
  closeButton.move(3300, 2400, 2400, 600);
  closeButton.caption = "終　了";
  closeButton.onClick = [this] { app_.screens().unload(name()); };
  closeControl = &closeButton;
  escapeControl = &closeButton;
  Label58.move(7800, 120, 900, 300);
  Label58.backColor = 0x400000;
  Label58.visible = false;
  Text1.visible = false;
}

void StandInScreen::Form_Load() {
  const store::ProgramState& s = app_.state();
  // Copied by value at load, so later changes to the program state do not alter what openedWith()
  // reports.
  openedWith_ = {s.callerMode, s.requestedRecordNo, s.reopenFlag, s.currentHistoryNo, s.currentLedgerNo};
  caption = fixedCaption_ + s.editionText;
  store::centerForm(*this);
}

void StandInScreen::Form_Unload() {
  // Must be set before show below, so that the history screen finds it already in the state when
  // it opens.
  if (returnTo_ == store::window::historyEntry) app_.state().callerMode = 84;  // back from a list
  if (!returnTo_.empty()) app_.screens().show(returnTo_);
}

}  // namespace app
