#pragma once
// The pick-list fillers: the words of item list currentListNo painted into the pick-list boxes of
// the history screen (form5), the ledger screen (Form1) and the calendar results screen (Form3).
// The screens hand over their own controls.
//
// Item j reads: a blank, j, a run of blanks, the word. The run is 5, 4, 3 or 2 blanks on the
// history and calendar screens and 4, 3, 3 or 2 on the ledger screen, for j of 1, 2, 3 and 4 or
// more digits. The count includes the closing entry, so the last item shows its number only.
// Each item keeps its entry number j as its item data: a pick reads the number there, never
// back from the text.
#include <string>

#include "screen/control.h"
#include "store/item_lists.h"
#include "store/program_state.h"

namespace store {

enum class PickListLayout { HistoryScreen, LedgerScreen };

std::string pickListItem(int j, const std::string& word, PickListLayout layout);

// The history screen's controls of its pick-list panel.
struct HistoryPickListControls {
  screen::PictureBox& Picture1;   // the pick-list panel, shown
  screen::PictureBox& Picture24;  // hidden while the list shows
  screen::ListBox& List1;
  screen::Label& Label2;   // the heading of the field the list fills
  screen::Label& Label69;  // the same heading for the location lists 2..5
  screen::Label& Label14;  // the list's count
};
void fillItemListBoxForm5(const ProgramState& s, const HistoryPickListControls& c);

// The ledger screen's controls of its pick-list panel.
struct LedgerPickListControls {
  screen::PictureBox& Picture1;
  screen::TextBox& Text2;  // hidden while the list shows
  screen::ListBox& List1;
  screen::Label& Label41;            // the list's count
  screen::Label& Label2;             // the heading
  screen::CommandButton& Command53;  // the add button, hidden for the work items (list 16)
};
// lookupStatus 2 on entry asks for the calendar form of the heading; it is 0 afterwards.
void fillItemListBoxForm1(ProgramState& s, const LedgerPickListControls& c);

void fillItemListBoxForm3(const ProgramState& s, screen::ListBox& List1);

}  // namespace store
