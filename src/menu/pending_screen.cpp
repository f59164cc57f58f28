/*
 * Shows a notice and a close button under the window name and caption it is given, and brings the
 * main menu back on unload.
 */
#include "menu/pending_screen.h"

#include "menu/menu_texts.h"
#include "menu/orva_app.h"
#include "store/text_routines.h"

namespace menu {

PendingScreen::PendingScreen(OrvaApp& app, std::string_view windowName, std::string_view fixedCaption)
    : Form(std::string(windowName)), app_(app), fixedCaption_(fixedCaption) {
  width = 9000;
  height = 4200;
  noticeLabel.move(600, 900, 7800, 900);
  noticeLabel.caption = "この画面は準備中です。";
  noticeLabel.alignment = 2;
  noticeLabel.fontSize = 14;
  closeButton.move(3300, 2400, 2400, 600);
  closeButton.caption = "終　了";
  closeButton.onClick = [this] { app_.screens().unload(name()); };
  Label58.move(7800, 120, 900, 300);
  Label58.backColor = 0x400000;
  // Every instance has this label, but it shows only under the history entry name.
  Label58.visible = name() == windowName::historyEntry;
}

void PendingScreen::Form_Load() {
  // Joined at load rather than in the constructor, so the edition text is the one current then.
  caption = fixedCaption_ + app_.state().editionText;
  store::centerForm(*this);
}

void PendingScreen::Form_Unload() {
  app_.screens().show(windowName::mainMenu);
}

}  // namespace menu
