// The mail address panel: this PC's important-work and daily-report recipients in two grids,
// entered a row at a time, cleared and registered into the per-PC settings.
#include <map>
#include <string>

#include "platform/mail.h"
#include "settings/initial_settings_screen.h"
#include "settings/settings_texts.h"
#include "store/messages.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"
#include "store/shared_messages.h"
#include "store/text_routines.h"

namespace settings {

namespace cl = store::client;

namespace {

// Tops of the entry box for grid rows 1 to 8, read at index row - 1. placeMailEntryBoxImportant
// tests the row against a literal 8, so the table and that test have to change together.
constexpr int kImportantTops[] = {1100, 1440, 1790, 2130, 2480, 2820, 3170, 3510};
// The three daily rows work the same way: row 2 reads index 1 and puts the box at 5520.
constexpr int kDailyTops[] = {5180, 5520, 5870};

}  // namespace

// Opens the panel. With mailEdit at None, Enter in Text3 stores nothing until a click on one of
// the grids has chosen the target.
void InitialSettingsScreen::Command4_Click() {
  const store::ProgramState& s = state();
  closePickersAndResetColours();
  mailEdit = MailEdit::None;
  Text3.visible = false;
  Picture19.visible = true;
  Label22.backColor = colour::marker;
  // Edits not registered when another panel took the screen are shown again, not replaced.
  if (!mailPanelEdited) {
    // Grid rows and address numbers both start at 1, so row k shows address k.
    for (int k = 1; k <= cl::importantWorkMailAddressCount; ++k)
      MS2Grid5.setTextMatrix(k, 1, s.clientSettings[cl::importantWorkMailAddress(k)]);
    for (int k = 1; k <= cl::dailyReportMailAddressCount; ++k)
      MS2Grid4.setTextMatrix(k, 1, s.clientSettings[cl::dailyReportMailAddress(k)]);
  }
  MS2Grid5.setCol(1);
  MS2Grid4.setCol(1);
}

// A row outside 1 to 8 leaves the top where it was, which keeps the table read in bounds.
void InitialSettingsScreen::placeMailEntryBoxImportant() {
  const int r = MS2Grid5.row();
  if (r >= 1 && r <= 8) Text3.top = kImportantTops[r - 1];
  Text3.overCell = {&MS2Grid5, r, 1};  // on screen: over the address cell it edits
}

void InitialSettingsScreen::placeMailEntryBoxDaily() {
  const int r = MS2Grid4.row();
  if (r >= 1 && r <= 3) Text3.top = kDailyTops[r - 1];
  Text3.overCell = {&MS2Grid4, r, 1};
}

// The caret goes behind the trimmed text, counted in characters, so typing continues the address
// instead of landing in front of it.
void InitialSettingsScreen::focusMailEntryBox() {
  Text3.visible = true;
  Text3.setFocus();
  Text3.setSelStart(screen::charCount(store::trimBlanks(Text3.text())));
}

// Makes the important-work grid the target that Text3_KeyPress and Command45_Click look up later.
// The highlights are reset before the box is coloured, so the box ends in the entry colour
// whatever the reset does.
void InitialSettingsScreen::MS2Grid5_Click() {
  resetPanelHighlights();
  mailEdit = MailEdit::Important;
  Text3.left = 780;
  const int r = MS2Grid5.row();
  if (r >= 1 && r <= cl::importantWorkMailAddressCount) {
    Text3.setText(store::cutAtNulAndTrim(MS2Grid5.textMatrix(r, 1)));
    placeMailEntryBoxImportant();
    focusMailEntryBox();
  }
  Text3.setFocus();
  Text3.backColor = colour::entryBox;
}

// Both grids share Text3, so mailEdit is what tells the later handlers that the text belongs to a
// daily row.
void InitialSettingsScreen::MS2Grid4_Click() {
  resetPanelHighlights();
  MS2Grid4.setCol(1);
  mailEdit = MailEdit::Daily;
  Text3.left = 780;
  const int r = MS2Grid4.row();
  if (r >= 1 && r <= cl::dailyReportMailAddressCount) {
    Text3.setText(store::cutAtNulAndTrim(MS2Grid4.textMatrix(r, 1)));
    placeMailEntryBoxDaily();
    focusMailEntryBox();
  }
  Text3.setFocus();
  Text3.backColor = colour::entryBox;
}

// 13 is the carriage return of the Enter key. The result of takeTypedMailAddress can be ignored
// here, because a refused address is left in the box to be corrected.
void InitialSettingsScreen::Text3_KeyPress(int& keyAscii) {
  if (keyAscii != 13) return;
  if (mailEdit == MailEdit::None) return focusMailEntryBox();
  takeTypedMailAddress();
}

// Callers make sure mailEdit is set, since anything but Important is handled as Daily. False means
// the address was refused; a row outside the address rows stores nothing and still returns true.
bool InitialSettingsScreen::takeTypedMailAddress() {
  const bool important = mailEdit == MailEdit::Important;
  screen::Grid& grid = important ? MS2Grid5 : MS2Grid4;
  const int rows = important ? cl::importantWorkMailAddressCount : cl::dailyReportMailAddressCount;
  const int r = grid.row();
  if (r < 1 || r > rows) {
    focusMailEntryBox();
    return true;
  }
  grid.setCol(1);
  const std::string address = store::cutAtNulAndTrim(Text3.text());
  // An address with a blank, a separator or no "@" would add recipients or headers to the mail;
  // an empty one clears the row.
  if (!address.empty() && !platform::isPlainMailAddress(address)) {
    ask(store::msg::badMailAddress, screen::Buttons::OK, store::title::confirm);
    return false;
  }
  if (refusedAsNotStorable(address)) return false;
  // Must run before setClient and only for the first edit. A later snapshot would contain edited
  // addresses, and dropMailEdits could no longer go back to the old ones.
  if (!mailPanelEdited) mailEntriesRegistered = mailEntries();
  setClient(important ? cl::importantWorkMailAddress(r) : cl::dailyReportMailAddress(r), address);
  grid.setTextMatrix(r, 1, address);
  Text3.setText(grid.textMatrix(r, 1));
  state().modifiedFlag = 1;
  mailPanelEdited = true;
  // Moves to the next row and wraps at the end: in the daily grid row 1 leads to 2, and row 3 back
  // to 1.
  grid.setRow(r < rows ? r + 1 : 1);
  grid.setCol(1);
  if (important)
    placeMailEntryBoxImportant();
  else
    placeMailEntryBoxDaily();
  Text3.setText(grid.textMatrix(grid.row(), 1));
  focusMailEntryBox();
  return true;
}

// Keyed by setting number, so dropMailEdits can write each value back without knowing which grid
// it came from.
std::map<int, std::string> InitialSettingsScreen::mailEntries() {
  std::map<int, std::string> entries;
  for (int k = 1; k <= cl::importantWorkMailAddressCount; ++k)
    entries[cl::importantWorkMailAddress(k)] = state().clientSettings[cl::importantWorkMailAddress(k)];
  for (int k = 1; k <= cl::dailyReportMailAddressCount; ++k)
    entries[cl::dailyReportMailAddress(k)] = state().clientSettings[cl::dailyReportMailAddress(k)];
  return entries;
}

bool InitialSettingsScreen::typedMailAddressPending() {
  if (!Text3.visible || mailEdit == MailEdit::None) return false;
  const screen::Grid& grid = mailEdit == MailEdit::Important ? MS2Grid5 : MS2Grid4;
  const int rows =
      mailEdit == MailEdit::Important ? cl::importantWorkMailAddressCount : cl::dailyReportMailAddressCount;
  const int r = grid.row();
  // Both sides are trimmed, so blanks around an otherwise unchanged address do not count as an
  // edit.
  return r >= 1 && r <= rows &&
         store::cutAtNulAndTrim(Text3.text()) != store::cutAtNulAndTrim(grid.textMatrix(r, 1));
}

// Empties the chosen row in the grid alone. The settings keep the old address until
// registerMailAddresses copies the grid, so a snapshot taken here still holds it.
void InitialSettingsScreen::Command45_Click() {
  Text3.visible = false;
  if (mailEdit == MailEdit::Daily) MS2Grid4.setTextMatrix(MS2Grid4.row(), 1, "");
  if (mailEdit == MailEdit::Important) MS2Grid5.setTextMatrix(MS2Grid5.row(), 1, "");
  state().modifiedFlag = 1;
  if (mailEdit == MailEdit::None) return;
  if (!mailPanelEdited) mailEntriesRegistered = mailEntries();
  mailPanelEdited = true;
}

void InitialSettingsScreen::Command44_Click() {
  registerMailAddresses();
}

bool InitialSettingsScreen::registerMailAddresses() {
  store::ProgramState& s = state();
  // The file is read again for what other windows saved; per-PC entries this screen changed and
  // has not written yet (a registered data folder) are kept, not dropped by the read.
  std::map<int, std::string> kept;
  for (int k : pendingClient_) kept[k] = s.clientSettings[k];
  store::loadClientSettings(s);
  for (const auto& [k, v] : kept) s.clientSettings[k] = v;
  // Taken after the reload and before the loops overwrite the entries, so there is something to
  // return to if the write fails.
  if (!mailPanelEdited) mailEntriesRegistered = mailEntries();
  Text3.visible = false;
  // Entries go through setClient, so a registration whose write fails leaves them pending.
  for (int r = 1; r <= cl::importantWorkMailAddressCount; ++r) {
    setClient(cl::importantWorkMailAddress(r), MS2Grid5.textMatrix(r, 1));
    // mailList holds the daily addresses first, at 1 to 3, and the important ones after them: row
    // 1 goes to 4 and row 8 to 11. The 3 is the number of daily rows.
    s.mailList[static_cast<std::size_t>(3 + r)] = store::trimBlanks(MS2Grid5.textMatrix(r, 1));
  }
  for (int r = 1; r <= cl::dailyReportMailAddressCount; ++r) {
    setClient(cl::dailyReportMailAddress(r), MS2Grid4.textMatrix(r, 1));
    s.mailList[static_cast<std::size_t>(r)] = store::trimBlanks(MS2Grid4.textMatrix(r, 1));
  }
  s.modifiedFlag = 0;
  if (!writeClientChanges()) {
    // Keeps the panel marked as edited, so closing it asks again and reopening it does not refill
    // the grids.
    mailPanelEdited = true;
    return false;
  }
  mailPanelEdited = false;
  Label30.backColor = colour::red;
  showNotice(store::notice::registered);
  return true;
}

void InitialSettingsScreen::Command42_Click() {
  const bool typed = typedMailAddressPending();
  if (mailPanelEdited || typed) {
    if (ask(store::msg::mailAddressesChanged, screen::Buttons::YesNo, store::title::confirm) ==
        screen::vbYes) {
      // A malformed typed address, or a registration that failed, keeps the panel open.
      if (typed && !takeTypedMailAddress()) return;
      // Registration reads the grids, not Text3, which is why the typed address is taken into its
      // row first.
      if (!registerMailAddresses()) return;
    } else {
      dropMailEdits();
    }
  }
  Picture8.visible = Picture2.visible = Picture3.visible = Picture4.visible = true;
  Text3.backColor = screen::kButtonFace;
  Picture19.visible = false;
  Text3.visible = false;
  closePickersAndResetColours();
}

// Without an edit the snapshot may be empty or left from an earlier round, so nothing is put back
// then. The grids are not touched here; Command4_Click refills them once the flag is false.
void InitialSettingsScreen::dropMailEdits() {
  if (!mailPanelEdited) return;
  for (const auto& [k, v] : mailEntriesRegistered) {
    state().clientSettings[k] = v;
    // A key left pending would be carried over the next reload by registerMailAddresses.
    pendingClient_.erase(k);
  }
  mailPanelEdited = false;
}

void InitialSettingsScreen::Command46_Click() {
  ask(joinLines(text::mailHelp), screen::Buttons::OK, store::title::confirm);
}

}  // namespace settings
