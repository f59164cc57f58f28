// Leaving the page: the end button back to the main menu.
#include "history/history_entry_screen.h"
#include "store/messages.h"

namespace history {

void HistoryEntryScreen::Command4_Click() {
  // Nothing is asked or stored; an unsaved edit stays marked in modifiedFlag.
  app_.screens().show(store::window::mainMenu);
  app_.screens().unload(store::window::keypad);
  app_.screens().unload(store::window::searchAndMail);
  app_.screens().unload(name());
}

}  // namespace history
