// The load step of the import and organisation screen, the buttons of the main strip that switch
// between its panels, the bars' "閉じる" and "終　了", which is the only way back to the menu.
#include <initializer_list>
#include <string>

#include "import/import_screen.h"
#include "import/import_texts.h"
#include "platform/datetime.h"
#include "platform/numbers.h"
#include "screen/palette.h"
#include "store/heading_tables.h"
#include "store/messages.h"
#include "store/settings_entries.h"
#include "store/text_routines.h"

namespace import {

namespace sh = store::shared;
namespace cl = store::client;

namespace {
// The load step also gives Label8 this same marker colour, so the two indicators match until
// Command33_Click turns Label11 to kCalendarOpen.
constexpr screen::Color kRest = screen::palette::marker;               // the indicator at rest
constexpr screen::Color kCalendarOpen = screen::palette::recommended;  // while the calendar panel is open

// Takes pointers to the common base so that picture boxes and labels can stand in one list.
void hide(std::initializer_list<screen::Control*> controls) {
  for (screen::Control* c : controls) c->visible = false;
}
}  // namespace

void ImportScreen::Form_Load() {
  store::ProgramState& s = state();
  // Taken before any other work, so that the elapsed time shown at the end covers the whole load
  // step.
  const platform::DateTime started = app_.clock().now();
  store::centerForm(*this, 200);
  caption = std::string(text::caption) + s.editionText;
  Label4.caption = s.dataFolder;
  // Both labels show the entry exactly as stored; only the copy used to point the folder box is
  // trimmed.
  const std::string& registered = s.sharedSettings[sh::importFolder];
  Label3.caption = registered;
  Label10.caption = registered;

  // The folder the imports read: the registered one while it exists, else the data folder, which
  // the folder box shows already (listed once; one it could not list is not listed again).
  showDataFolderInBrowser();
  // An empty or all-blank entry leaves the box on the data folder. The result of pointFolderBoxAt
  // is not looked at, so a registered folder that cannot be shown does not stop the load.
  const std::string trimmed = store::trimBlanks(registered);
  if (!trimmed.empty() && !Dir3.shows(trimmed)) pointFolderBoxAt(trimmed);

  Label1.caption.clear();
  Label9.visible = false;
  Label17.visible = false;
  Label2.caption = std::string(text::title);
  hozennrirekigamen();
  Label15.caption.clear();
  Label15.visible = false;
  store::initLedgerListColumns(s);

  // The load step starts with the main strip alone; the bars, the organisation panel and the
  // folder panel wait for their buttons.
  Picture4.visible = true;
  for (screen::PictureBox* p : {&Picture3, &Picture5, &Picture9, &Picture6, &Picture2, &Picture15})
    p->visible = false;
  Command55.backColor = screen::palette::button;
  Command45.visible = true;
  Command54.visible = false;
  Label3.backColor = screen::palette::panel;
  // Set this early because the end of the method tests Label58.visible, not the setting, to decide
  // whether to work out the time.
  Label58.visible = s.clientSettings.isOn(cl::elapsedTimeDisplay);
  Label26.caption =
      std::string(s.sharedSettings.isOn(sh::excelExtensionMode) ? text::formatNew : text::formatOld);

  store::initHistoryListColumns(s);
  for (int k = 1; k <= kListButtons; ++k) {
    const ListButtonSpec& b = listButtonSpec(k);
    std::string name;
    // Buttons 1 to 4 take four consecutive shared settings, so k = 3 reads locationLevel1Caption +
    // 2. The order of those entries must therefore stay as it is. The later buttons follow their
    // row in the button table.
    if (k <= 4)
      name = s.sharedSettings[sh::locationLevel1Caption + k - 1];
    else if (b.ledgerTitle)
      name = s.ledgerColumnTitles.at(static_cast<std::size_t>(b.titleIndex));
    else
      name = s.historyColumnTitles.at(static_cast<std::size_t>(b.titleIndex));
    listButton(k).caption = name;
  }

  Picture2.move(10080, 1560);
  Picture1.move(120, 120);
  Picture1.height = 10160;
  // The main strip and the three import bars share one place, which is why each switch between
  // them has to hide the one it leaves.
  for (screen::PictureBox* p : {&Picture3, &Picture5, &Picture9, &Picture4}) p->move(250, 8520);
  // Repeated in openOrganisationPanel(false), because a reverse lookup moves and stretches this
  // panel; change both places together.
  Picture6.move(240, 2160);
  Picture6.height = 7695;
  Picture14.move(5400, 80);
  Picture15.move(6960, 2800);
  Picture11.move(5400, 120);

  // The setting says hidden, so it is inverted for visible: when it is on, all three help buttons
  // disappear.
  const bool helpHidden = s.clientSettings.isOn(cl::helpButtonsHidden);
  for (screen::CommandButton* b : {&Command44, &Command53, &Command46}) b->visible = !helpHidden;

  f10grid3.setCols(2);
  // A starting size only: searchItemsInRecords resizes the grid to the number of words found plus
  // two, for the heading and an empty last row.
  f10grid3.setRows(50);
  f10grid3.setRowHeight(-1, 350);
  f10grid3.setColWidth(0, 600);
  f10grid3.setColWidth(1, 3000);
  f10grid3.setColAlignment(0, screen::flexAlignLeftCenter);
  f10grid3.setColAlignment(1, screen::flexAlignLeftCenter);
  f10grid3.setTextMatrix(0, 0, text::wordGridNo);
  f10grid3.setTextMatrix(0, 1, text::resultGridWord);
  for (screen::Grid* g : {&f10Grid1, &S10Grid2, &f10grid3}) g->backColorFixed = screen::palette::title;

  Label11.backColor = kRest;
  Label8.backColor = screen::palette::marker;
  if (Label58.visible) {
    // Counted in seconds, so a load that took two shows "2s".
    const long long seconds = platform::diffSeconds(started, app_.clock().now());
    Label58.caption = platform::numberText(static_cast<double>(seconds)) + "s";
  }
}

// ---- The main strip -------------------------------------------------------------------------------

void ImportScreen::Command11_Click() {
  // Lays out the grid first, then swaps the main strip for the bar Picture3 and puts the indicator
  // back to rest, in case the calendar coloured it.
  kikidaichougamen();
  Picture15.visible = true;
  Picture3.visible = true;
  Picture5.visible = false;
  Picture9.visible = false;
  Picture4.visible = false;
  Picture6.visible = false;
  Label11.backColor = kRest;
}

// Works like Command11_Click, with another grid layout and Picture5 as the bar shown.
void ImportScreen::Command10_Click() {
  hozennrirekigamen();
  Picture15.visible = true;
  Picture3.visible = false;
  Picture5.visible = true;
  Picture9.visible = false;
  Picture4.visible = false;
  Picture6.visible = false;
}

void ImportScreen::Command33_Click() {
  Label15.caption = std::string(text::calendarPanel);
  Label15.visible = true;
  // Only the data rows go: the headings of the layout shown before stay.
  f10Grid1.redraw = false;
  // The size must be set before the clearing loop, whose last row index, 20, exists only once the
  // grid has 21 rows.
  f10Grid1.setCols(57);
  f10Grid1.setRows(21);
  // Row 0 holds the headings and is skipped. The loop makes 20 x 52 = 1040 writes, which is why
  // redraw is off around it.
  for (int r = 1; r <= 20; ++r)
    for (int c = 1; c <= 52; ++c) f10Grid1.setTextMatrix(r, c, "");
  f10Grid1.redraw = true;
  Picture15.visible = true;
  Picture3.visible = false;
  Picture5.visible = false;
  Picture9.visible = true;
  Picture4.visible = false;
  Picture6.visible = false;
  Label11.backColor = kCalendarOpen;
}

// Opens the organisation panel in its workbook-import form. The main grid is hidden here, unlike
// in the three import switches.
void ImportScreen::Command13_Click() {
  koumokugamen();
  Label15.visible = true;
  Picture3.visible = false;
  Picture5.visible = false;
  Picture9.visible = false;
  Picture4.visible = false;
  f10Grid1.visible = false;
  openOrganisationPanel(false);
}

void ImportScreen::Command50_Click() {
  // Must be set before the panel opens, which reads it to choose the buttons. The later search
  // reads it again: 0 takes the words from the history file.
  attachFlag_ = 0;
  Label21.caption = std::string(text::historyLookupTitle);
  openOrganisationPanel(true);
}

void ImportScreen::Command5_Click() {
  // Any value but 0 makes the search read the ledger file and leaves the buttons from 13 up out of
  // the choice.
  attachFlag_ = 1;
  Label21.caption = std::string(text::ledgerLookupTitle);
  openOrganisationPanel(true);
}

// Puts the one panel into either of two forms: the workbook list (Picture14) or the reverse lookup
// (Picture11). Both share the list buttons, so each form has to set again the visibility, place
// and height the other may have changed.
void ImportScreen::openOrganisationPanel(bool reverseLookup) {
  const bool extraLists = state().sharedSettings.isOn(sh::extraHistoryListsEnabled);
  Picture6.visible = true;
  if (!reverseLookup) {
    Picture14.visible = true;
    Picture11.visible = false;
    Label1.caption.clear();
    // A ledger lookup hides buttons 13 to 23, so they are brought back here.
    for (int k = 13; k <= 24; ++k) listButton(k).visible = true;
    Picture6.move(240, 2160);
    Picture6.height = 7695;
    Command54.visible = extraLists;
    if (extraLists) Command54.move(2520, 5880);
    return;
  }
  Label20.caption.clear();
  Picture14.visible = false;
  // The ledger records have fields for the location and equipment lists (buttons 1..12) only.
  const bool history = attachFlag_ == 0;
  for (int k = 13; k <= 23; ++k) listButton(k).visible = history;
  Command45.visible = false;
  Command54.visible = history && extraLists;
  // The button stands 480 higher in this form than in the workbook form (5400 against 5880).
  if (Command54.visible) Command54.move(2520, 5400);
  Picture11.visible = true;
  // Moved up by 2040 and made 2160 taller, so the lower edge goes from 2160 + 7695 = 9855 to 120 +
  // 9855 = 9975.
  Picture6.move(240, 120);
  Picture6.height = 9855;
  f10grid3.setRowHeight(-1, 350);
  // A swap confirmed earlier but not finished would otherwise take the next click on a word row as
  // its target.
  cancelPendingSwap();
  resetListButtonColours();
}

// ---- The bars' "閉じる" and the end --------------------------------------------------------------

void ImportScreen::Command38_Click() {
  // Closes the bar that Command11_Click opened, together with the folder panel, and brings the
  // main strip back.
  hide({&Picture2, &Picture3, &Picture15, &Label15});
  Picture4.visible = true;
  Label11.backColor = kRest;
  Label3.backColor = screen::palette::panel;
}

// Closes the bar Picture5. It also returns Command55, which no other close touches, to its plain
// button colour.
void ImportScreen::Command39_Click() {
  Picture5.visible = false;
  Picture15.visible = false;
  Label15.visible = false;
  Picture4.visible = true;
  Label11.backColor = kRest;
  Label3.backColor = screen::palette::panel;
  Command55.backColor = screen::palette::button;
}

// Closes the calendar bar; the indicator has to go back to rest here, since Command33_Click
// coloured it.
void ImportScreen::Command41_Click() {
  hide({&Picture2, &Picture3, &Picture9, &Picture15, &Label15});
  Picture4.visible = true;
  Label11.backColor = kRest;
  Label3.backColor = screen::palette::panel;
}

void ImportScreen::Command7_Click() {
  // The menu is shown before this screen is unloaded, and the unload comes last so that nothing
  // here uses the form after it.
  app_.screens().show(store::window::mainMenu);
  app_.screens().unload(name());
}

}  // namespace import
