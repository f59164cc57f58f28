// One editor at a time: the reset closes every input box and pop-up panel of the screen, restores
// what the editors change, closes the windows that may be open over the screen and re-reads the
// shared settings, so an administrator's stop of all clients takes effect at the next click. The
// calendar results window is asked first: it stays open when the user keeps its unregistered edits.
#include "history/history_entry_screen.h"
#include "history/history_texts.h"
#include "store/file_errors.h"
#include "store/handovers.h"
#include "store/messages.h"

namespace history {

bool HistoryEntryScreen::resetHistoryScreen() {
  for (screen::Grid* g :
       {&SF5grid1, &SF5Grid2, &SF5Grid3, &MSFlexGrid1, &sf5grid4, &MSFlexGrid2, &MSFlexGrid3, &MSFlexGrid4,
        &MSFlexGrid5, &MSFlexGrid6, &MSFlexGrid11, &MSFlexGrid12, &sf5grid5, &sf5grid6, &sf5Grid7, &sf5grid8})
    g->focusRect = 2;
  for (screen::TextBox* t : {&Text1, &Text2, &Text3, &Text4, &Text5, &Text6, &Text7}) t->visible = false;
  for (screen::PictureBox* p : {&Picture2, &Picture10, &Picture9, &Picture1, &Picture15, &Picture22,
                                &Picture25, &Picture29, &Picture34, &Picture8})
    p->visible = false;
  Label12.caption = std::string(text::timeInput);
  Text9.backColor = colour::recommended;
  Command48.visible = false;
  Picture39.visible = false;
  for (screen::CommandButton* b : {&Command41, &Command64, &Command47, &Command75}) b->visible = false;
  Label19.backColor = colour::marker;
  Label23.backColor = colour::marker;
  Combo7.backColor = colour::white;
  Label71.backColor = colour::marker;
  Label38.backColor = colour::namingLabel;
  Command6.backColor = colour::button;
  Text8.backColor = colour::recommended;
  Picture41.visible = false;
  Combo7.setText("1");
  Text1.width = 6600;
  auto* calendar = store::loadedTaker<store::UnsavedEditsOwner>(app_, store::window::calendarResults);
  const bool calendarKept = calendar && !calendar->mayDropUnsavedEdits();
  if (!calendarKept) app_.screens().unload(store::window::calendarResults);
  for (std::string_view w : {store::window::keypad, store::window::searchAndMail}) app_.screens().unload(w);
  store::checkAdminStop(context());
  return !calendarKept;
}

void HistoryEntryScreen::hideForm5Pictures() {
  for (screen::PictureBox* p : {&Picture20, &Picture38, &Picture42, &Picture24}) p->visible = false;
}

void HistoryEntryScreen::Picture16_Click() {
  Picture2.visible = false;
}

void HistoryEntryScreen::Picture37_Click() {
  Text7.visible = false;
}

}  // namespace history
