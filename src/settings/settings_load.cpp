// The load step of the initial-settings screen, its data-folder check, the two reset steps that
// nearly every handler runs first, the screen's help, the close back to the menu, and the one
// way the screen writes the shared table.
#include <string>

#include "platform/file_lock.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "screen/runtime.h"
#include "settings/initial_settings_screen.h"
#include "settings/settings_texts.h"
#include "store/item_lists.h"
#include "store/keypad_handover.h"
#include "store/messages.h"
#include "store/paths.h"
#include "store/setting_numbers.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"
#include "store/text_routines.h"

namespace settings {

namespace sh = store::shared;
namespace cl = store::client;

namespace {

// Both ends are included when the step lands on the top: 10 to 120 by 10 gives 12 entries. The
// step must be above 0, or the loop would not end.
void fillNumbers(screen::ComboBox& box, int from, int to, int step) {
  box.clear();
  for (int v = from; v <= to; v += step) box.addItem(std::to_string(v));
}

// Pads values below 10 with one zero: 3 gives "03", 12 stays "12".
std::string twoDigits(int v) {
  return (v < 10 ? "0" : "") + std::to_string(v);
}

}  // namespace

// The order matters: item lists and the data folder come first, then the grids and pick lists,
// then the shared settings are reloaded, and the steps that depend on their switches follow.
// Limiting the screen to the data folder comes last.
void InitialSettingsScreen::Form_Load() {
  store::ProgramState& s = state();
  store::centerForm(*this, 200);
  s.modifiedFlag = 0;
  s.currentListNo = 1;
  s.menuLeftOnce = 1;
  revealState = 0;
  caption = std::string(text::caption) + s.editionText;
  Label18.caption = s.dataFolder;

  {
    screen::BusyPointer busy(app_.screens());
    store::loadAllItemLists(context());
  }
  store::dataFolderFromSettings(s);
  // Tested once, after the folder has been taken from the settings. The result decides both
  // whether the shared settings are reloaded and whether the screen is cut down at the end.
  const bool folderReady = holdsDataFiles(s.dataFolder);
  sf1Grid.setCols(3);
  sf1Grid.setRows(20);
  setListButtonCaptions();
  // Row -1 means all the rows the grid has now. fillListGrid() sets the heights again for each
  // list it shows.
  sf1Grid.setRowHeight(-1, 350);
  sf1Grid.setColWidth(0, 600);
  sf1Grid.setColWidth(1, 1200);
  sf1Grid.setColWidth(2, 3000);

  Label12.backColor = Label17.backColor = colour::valueBox;
  // Paired by position with the boxes below: Combo1 shows entry 2, Combo2 entry 12, Combo3 entry
  // 21. The two arrays must stay in step.
  const int countEntries[] = {2, 12, 21};
  screen::ComboBox* counts[] = {&Combo1, &Combo2, &Combo3};
  for (int i = 0; i < 3; ++i) {
    counts[i]->visible = false;
    counts[i]->setText(s.sharedSettings[countEntries[i]]);
  }
  sf1Grid.setColAlignment(1, screen::flexAlignLeftCenter);
  sf1Grid.setColAlignment(2, screen::flexAlignLeftCenter);

  for (screen::Grid* g : {&sf1Grid, &MS1Grid1, &MS2Grid2, &MS2Grid3, &MS2Grid4, &MS2Grid5})
    g->backColorFixed = colour::title;
  // Holds the grid by reference, so the loop below changes the screen's own controls.
  struct CountGrid {
    screen::Grid& grid;
    int rows, height, captionWidth, countWidth;
  };
  for (const CountGrid& g :
       {CountGrid{MS1Grid1, 4, 1740, 2500, 1200}, CountGrid{MS2Grid2, 13, 5325, 2500, 1200},
        CountGrid{MS2Grid3, 12, 5380, 2500, 1000}}) {
    // With no fixed row or column, row 0 is an ordinary row here, unlike in the two mail grids,
    // whose row 0 holds the headings.
    g.grid.setFixedRows(0);
    g.grid.setFixedCols(0);
    g.grid.setCols(2);
    g.grid.setRows(g.rows);
    g.grid.height = g.height;
    g.grid.setColWidth(0, g.captionWidth);
    g.grid.setColWidth(1, g.countWidth);
    g.grid.setRowHeight(-1, 400);
    g.grid.setColAlignment(-1, screen::flexAlignCenterCenter);
  }
  for (screen::Grid* g : {&MS2Grid4, &MS2Grid5}) {
    g->setCols(2);
    g->setColWidth(0, 500);
    g->setColWidth(1, 4700);
    g->setRowHeight(-1, 350);
    g->setColAlignment(-1, screen::flexAlignLeftCenter);
  }
  // One heading row plus three addresses; MS2Grid5 below has one plus eight.
  MS2Grid4.setRows(4);
  MS2Grid4.height = 1500;
  MS2Grid5.setRows(9);
  MS2Grid5.height = 3240;
  Text2.move(300, Text2.top, 2470, 370);

  MS2Grid4.setTextMatrix(0, 0, "No");
  MS2Grid4.setTextMatrix(0, 1, " 保全日報配信メールアドレス");
  MS2Grid5.setTextMatrix(0, 0, "No");
  MS2Grid5.setTextMatrix(0, 1, " 重要保全作業配信メールアドレス");
  for (int j = 1; j <= 3; ++j) {
    MS2Grid4.setTextMatrix(j, 0, "  " + std::to_string(j));
    MS2Grid4.setTextMatrix(j, 1, s.mailList[j]);
  }
  // Both grids share one mailList: slots 1 to 3 went to MS2Grid4, so row 1 here takes slot 4 and
  // row 8 takes slot 11.
  for (int j = 1; j <= 8; ++j) {
    MS2Grid5.setTextMatrix(j, 0, "  " + std::to_string(j));
    MS2Grid5.setTextMatrix(j, 1, s.mailList[j + 3]);
  }
  Text4.setText("");
  Text4.backColor = colour::entryBox;

  sf1Grid.setTextMatrix(0, 0, text::gridHeadNo);
  sf1Grid.setTextMatrix(0, 1, text::gridHeadCode);
  sf1Grid.setTextMatrix(0, 2, text::gridHeadWord);

  // Must run before the texts below are set, because filling a box clears it first.
  fillPickLists();
  Combo7.setText(s.sharedSettings[sh::detailTextRowHeight]);
  Combo8.setText(s.sharedSettings[sh::detailTextColumnWidth]);
  Combo9.setText(store::defaultInstallationYear(s.sharedSettings));
  Label85.caption = store::standardLabourRate(s.sharedSettings);
  Label22.backColor = colour::marker;

  for (screen::PictureBox* p : {&Picture6, &Picture7, &Picture9, &Picture19, &Picture23, &Picture15})
    p->visible = false;
  Picture2.move(3720, 120);
  Picture7.move(360, 120);
  Picture13.move(80, 600);
  Picture14.move(80, 4120);
  Picture16.move(5580, 600);
  Picture15.move(5640, 3200);
  Picture9.move(360, 120);
  Picture6.move(7320, 120);
  Picture19.move(7320, 120);
  Text2.visible = false;

  // A folder without its data files is only read from, and only what is there.
  if (folderReady) store::loadSharedSettingsWithRetry(context());
  fillCountNameGrids();

  // Read only after the reload above, so the switch is the one in the shared file when the folder
  // has its files.
  const bool extraLists = s.sharedSettings.isOn(sh::extraHistoryListsEnabled);
  Command55.visible = Command58.visible = extraLists;
  if (extraLists) {
    Command55.caption = s.historyColumnTitles[67];
    Command58.caption = s.historyColumnTitles[71];
  }
  MS2Grid3.setRows(extraLists ? 14 : 12);
  // The extra lists add two rows, 12 becoming 14, and the earlier height setting reached only the
  // rows that existed then.
  MS2Grid3.setRowHeight(-1, 400);

  applyVisibility();

  store::countDataFiles(s);
  Command51.visible = Command54.visible = false;
  if (!folderReady) {
    keepToDataFolder();
    Command39_Click();
  }
}

void InitialSettingsScreen::fillPickLists() {
  const int thisYear = app_.clock().now().year;
  // Offers 51 years, the current one included: in 2020 the list runs from 1970 to 2020.
  fillNumbers(Combo9, thisYear - 50, thisYear, 1);
  Combo4.clear();
  for (int m = 1; m <= 12; ++m) Combo4.addItem(twoDigits(m));
  fillNumbers(Combo7, 10, 100, 10);
  fillNumbers(Combo8, 10, 120, 10);
  fillNumbers(Combo10, 100, 1000, 10);
  const std::string locationMax = state().sharedSettings[sh::locationListMax];
  // Unset on a new installation: the box shows the top the pickers then use.
  Combo10.setText(platform::val(locationMax) > 0 ? store::trimBlanks(locationMax)
                                                 : std::to_string(kStandardCountTop));
  // Keeps the number as stored, so an unset entry leaves 0 here although the box shows
  // kStandardCountTop.
  locationCountMax = platform::truncateToInt(platform::val(locationMax));
  fillNumbers(Combo12, 50, 1000, 10);
}

// Works only from the settings in memory, so it has to run after they are loaded. It hides the
// editor and count panels as well, whatever was open.
void InitialSettingsScreen::applyVisibility() {
  const store::ProgramState& s = state();
  if (s.clientSettings.isOn(cl::helpButtonsHidden))
    for (screen::CommandButton* b : {&Command46, &Command40, &Command41, &Command43, &Command56, &Command60})
      b->visible = false;
  Command52.visible = true;
  Picture6.visible = Picture9.visible = false;
  Command57.visible = false;
  Command33.visible = true;
  const bool admin = s.clientSettings.isOn(cl::adminRights);
  Command12.visible = Command39.visible = admin;
  const bool newPage = s.sharedSettings.isOn(sh::entryScreenInitialMode);
  // The two labels act as a pair: exactly one of them carries the chosen colour. Label84 and
  // Label83 below work the same way.
  Label27.backColor = newPage ? colour::chosen : colour::white;
  Label28.backColor = newPage ? colour::white : colour::chosen;
  Label86.backColor =
      s.sharedSettings.isOn(sh::userSpecialRegistration) ? colour::specialMarker : colour::white;
  const bool xlsx = s.sharedSettings.isOn(sh::excelExtensionMode);
  Label84.backColor = xlsx ? colour::chosen : colour::white;
  Label83.backColor = xlsx ? colour::white : colour::chosen;
  // Command5 gives way to Command4: with both shown it runs from 1320 to 1815, alone it starts at
  // 720 and ends at 1780.
  if (s.sharedSettings.isOn(sh::mailFunction)) {
    Command4.visible = true;
    Command5.move(Command5.left, 1320, Command5.width, 495);
  } else {
    Command4.visible = false;
    Command5.move(Command5.left, 720, Command5.width, 1060);
  }
  Combo12.visible = false;
}

// Sets dataFolderOnly_, which makes Command5_Click() skip the shared settings and the mail
// addresses, then explains the state to the user and disables the controls.
void InitialSettingsScreen::keepToDataFolder() {
  dataFolderOnly_ = true;
  ask(std::string(text::dataFilesMissingHead) + '\r' + state().dataFolder + '\r' +
          joinLines(text::dataFilesMissingTail),
      screen::Buttons::OK, text::dataFailureTitle);
  // Climbs the chain of containers, so a control nested several frames deep still counts as
  // inside. The panel itself does not.
  const auto inside = [](const screen::Control* c, const screen::PictureBox& panel) {
    for (const screen::PictureBox* p = c->container; p; p = p->container)
      if (p == &panel) return true;
    return false;
  };
  // The list buttons, the switches and values, the count and mail panels: everything that would
  // write a list or a setting. The data-folder frame, the panel's register and close, the end
  // and the explanations stay.
  for (screen::Control* c : controls()) {
    if (c == &Command34 || c == &Command35) continue;
    // Controls are disabled one by one instead of through their panel, so that the two buttons
    // skipped above can stay usable.
    for (const screen::PictureBox* panel : {&Picture3, &Picture4, &Picture2, &Picture13, &Picture14})
      if (inside(c, *panel)) c->enabled = false;
  }
  Command4.enabled = Command12.enabled = false;
}

// Does all that resetPanelHighlights() does and also closes the open panels and boxes. List edits
// stay in editedLists, so leaving the screen still asks about them.
void InitialSettingsScreen::closePickersAndResetColours() {
  Label12.backColor = Label17.backColor = colour::valueBox;
  Label7.backColor = Label22.backColor = Label30.backColor = colour::marker;
  Picture15.visible = false;
  for (screen::Control* c :
       std::initializer_list<screen::Control*>{&Combo1, &Combo2, &Combo3, &Text2, &Text4, &Label69, &Label70,
                                               &Picture9, &Picture19, &Picture6, &Picture23, &Picture15})
    c->visible = false;
  // A swap armed in the editor, and a keypad opened for one of its codes, do not outlive it.
  armedSwapRow = 0;
  store::closeKeypadOpenedBy(app_, name(), kKeypadListCode);
}

// The lighter reset: colours and Text2 only. Open panels and an armed swap are left as they are.
void InitialSettingsScreen::resetPanelHighlights() {
  Label12.backColor = Label17.backColor = colour::valueBox;
  Label7.backColor = Label22.backColor = Label30.backColor = colour::marker;
  Text2.visible = false;
}

void InitialSettingsScreen::Command59_Click() {
  ask(joinLines(text::screenHelp1), screen::Buttons::OK, store::title::confirm);
  ask(joinLines(text::screenHelp2), screen::Buttons::OK, store::title::confirm);
}

void InitialSettingsScreen::Command33_Click() {
  resetPanelHighlights();
  ask(text::noItemWorkbook, screen::Buttons::OK, store::title::notice);
}

// Covers the four kinds of edits: lists, shared entries, client entries and mail addresses.
// Whether this client may write at all is for the caller to check.
bool InitialSettingsScreen::hasUnwrittenChanges() const {
  return !editedLists.empty() || !pendingShared_.empty() || !pendingClient_.empty() || mailPanelEdited;
}

// Changes the table in memory at once and notes the entry for the next write. An entry set in the
// table directly would not be merged into an existing shared file by writeSharedChanges(). Setting
// the same entry twice keeps the last value.
void InitialSettingsScreen::setShared(int entry, const std::string& value) {
  state().sharedSettings[entry] = value;
  pendingShared_[entry] = value;
}

// Returns true only when the table was written, and only then forgets the pending entries, so a
// failed write can be tried again.
bool InitialSettingsScreen::writeSharedChanges() {
  store::ProgramState& s = state();
  store::dataFolderFromSettings(s);
  // A data folder without its shared file (a new one) has nothing to merge with: it gets the
  // table in memory, which the update's reload could never read.
  if (!platform::fileExists(s.dataFolder + std::string(store::fileName::sharedSettings))) {
    s.ioErrorState = 0;
    try {
      // The lock is held only within the try block, so it is released, after an exception too,
      // before the retry below puts its question.
      platform::UpdateLock lock(store::updateLockPath(s));
      store::writeSharedSettingsFile(s);
    } catch (const platform::FileError&) {
      s.ioErrorState = 1;
    }
    if (s.ioErrorState == 0) {
      pendingShared_.clear();
      return true;
    }
    // Cleared so that the test after the retry sees the retry's own result; a state of 2 there
    // counts as not written.
    s.ioErrorState = 0;
    store::saveSharedSettingsWithRetry(context());  // asks to try again
    const bool written = s.ioErrorState != 2;
    if (written) pendingShared_.clear();
    return written;
  }
  const std::map<int, std::string> pending = pendingShared_;
  // Only the changed entries go onto the table handed in: if entry 12 alone was edited, the other
  // entries keep the values that table brings.
  const bool written = store::updateSharedSettings(context(), [&](store::SharedSettings& table) {
    for (const auto& [k, v] : pending) table[k] = v;
  });
  if (written) {
    pendingShared_.clear();
    return true;
  }
  // A save refused at its write puts the table back to the file's: the screen still holds its edits.
  for (const auto& [k, v] : pending) s.sharedSettings[k] = v;
  return false;
}

void InitialSettingsScreen::Form_Unload() {
  store::closeKeypadOpenedBy(app_, name());
}

// Writes in a fixed order: lists, shared settings, mail addresses, client settings. The first
// failure returns with the screen still open; what was written before it stays written. A
// view-only client is not asked and simply leaves.
void InitialSettingsScreen::Command5_Click() {
  if (hasUnwrittenChanges() && state().clientSettings.number(cl::viewOnlyClient) == 0) {
    if (ask(text::registerChangesQuestion, screen::Buttons::YesNo, store::title::confirm) == screen::vbYes) {
      // A list that could not be registered keeps the screen open, so nothing is lost unseen.
      const std::set<int> lists = editedLists;
      // Goes over the copy because registerList() erases each stored list from editedLists, which
      // would break a loop over the set itself.
      for (int n : lists)
        if (!registerList(n)) return;
      // Often nothing is left to do here: registerList() writes the pending shared entries along
      // with the list and clears them.
      if (!dataFolderOnly_ && !pendingShared_.empty() && !writeSharedChanges()) return;
      if (!dataFolderOnly_ && mailPanelEdited && !registerMailAddresses()) return;
      if (!pendingClient_.empty() && !writeClientChanges()) return;
    }
  }
  dttensou();
  app_.screens().show(store::window::mainMenu);
  app_.screens().unload(store::window::initialSettings);
}

}  // namespace settings
