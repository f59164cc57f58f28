// The initial-settings panel: its opening with the data-folder check, its painting from both
// settings tables, the switch boxes with their questions, the register button, the reveal of the
// transfer controls and the panel's help.
#include <span>
#include <string>

#include "platform/files.h"
#include "platform/numbers.h"
#include "screen/runtime.h"
#include "settings/initial_settings_screen.h"
#include "settings/settings_texts.h"
#include "store/item_lists.h"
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

// One switch box: its partner, the table and entry it stores into, the value and the question.
struct SwitchBox {
  // A pointer to member, not to a label, so one constant table serves whichever screen object is
  // open; switchClicked resolves it with this->*.
  screen::Label InitialSettingsScreen::*box;
  screen::Label InitialSettingsScreen::*partner;
  bool perPc;
  // An index into the client table when perPc is true and into the shared table otherwise, so the
  // two fields must be changed together.
  int entry;
  const char* value;
  std::span<const std::string_view> question;
};

// Each setting has two mirrored rows, one per box, with box and partner swapped and the opposite
// value: Label35 stores "1" and Label36 "0" in the same entry. A new pair needs both rows, since a
// box without its own row ignores clicks.
const SwitchBox kSwitches[] = {
    {&InitialSettingsScreen::Label35, &InitialSettingsScreen::Label36, false, sh::occurrenceTimeCapture, "1",
     text::qOccurrenceOn},
    {&InitialSettingsScreen::Label36, &InitialSettingsScreen::Label35, false, sh::occurrenceTimeCapture, "0",
     text::qOccurrenceOff},
    {&InitialSettingsScreen::Label74, &InitialSettingsScreen::Label75, false, sh::workTimeCapture, "1",
     text::qWorkTimeOn},
    {&InitialSettingsScreen::Label75, &InitialSettingsScreen::Label74, false, sh::workTimeCapture, "0",
     text::qWorkTimeOff},
    {&InitialSettingsScreen::Label43, &InitialSettingsScreen::Label44, false, sh::workItemRestriction, "1",
     text::qRestrictionOn},
    {&InitialSettingsScreen::Label44, &InitialSettingsScreen::Label43, false, sh::workItemRestriction, "0",
     text::qRestrictionOff},
    {&InitialSettingsScreen::Label27, &InitialSettingsScreen::Label28, false, sh::entryScreenInitialMode, "1",
     text::qNewPage},
    {&InitialSettingsScreen::Label28, &InitialSettingsScreen::Label27, false, sh::entryScreenInitialMode, "0",
     text::qLastRecord},
    {&InitialSettingsScreen::Label46, &InitialSettingsScreen::Label47, false, sh::dailyReportDateBasis, "1",
     text::qReportByOccurrence},
    {&InitialSettingsScreen::Label47, &InitialSettingsScreen::Label46, false, sh::dailyReportDateBasis, "0",
     text::qReportByWork},
    {&InitialSettingsScreen::Label40, &InitialSettingsScreen::Label41, true, cl::dataBackupEnabled, "1",
     text::qBackupOn},
    {&InitialSettingsScreen::Label41, &InitialSettingsScreen::Label40, true, cl::dataBackupEnabled, "0",
     text::qBackupOff},
    {&InitialSettingsScreen::Label83, &InitialSettingsScreen::Label84, false, sh::excelExtensionMode, "0",
     text::qXls},
    {&InitialSettingsScreen::Label84, &InitialSettingsScreen::Label83, false, sh::excelExtensionMode, "1",
     text::qXlsx},
};

// The pairs painted from the tables: the box for "1", the box for "0", the table, the entry.
struct PaintedPair {
  screen::Label InitialSettingsScreen::*on;
  screen::Label InitialSettingsScreen::*off;
  bool perPc;
  int entry;
};

}  // namespace

// Changes the table in memory and notes the entry as pending; the disk is untouched until
// writeClientChanges runs. Folder registration and the per-PC switches both store through here.
void InitialSettingsScreen::setClient(int entry, const std::string& value) {
  state().clientSettings[entry] = value;
  pendingClient_.insert(entry);
}

// The pending entries are forgotten only once the save has succeeded. After a failure they stay
// noted, and the changed values stay in memory.
bool InitialSettingsScreen::writeClientChanges() {
  if (!store::saveClientSettings(context())) return false;
  pendingClient_.clear();
  return true;
}

// Whatever was changed but not yet written is given up here, because the pending marks are cleared
// along with the reload. A caller that wants to keep such changes has to write them first, as
// Command34_Click does.
void InitialSettingsScreen::reloadShared() {
  store::loadSharedSettingsWithRetry(context());
  pendingShared_.clear();
}

void InitialSettingsScreen::Command39_Click() {
  store::ProgramState& s = state();
  closePickersAndResetColours();
  // Set before the call below, because syncFolderListBoxes takes its path from chosenFolder and
  // not from the program state.
  chosenFolder = s.dataFolder;
  syncFolderListBoxes();
  store::countDataFiles(s);
  // The limit is 20 ".dat" files: a folder with 19 goes to keepToDataFolder, one with 20 opens the
  // panel normally.
  if (!dataFolderOnly_ && !holdsDataFiles(s.dataFolder)) keepToDataFolder();
  resetPanelHighlights();
  Picture7.visible = true;
  Label69.visible = Label70.visible = false;
  Text4.visible = false;
  // In data-folder-only mode the shared table is not read again, so the painting below shows what
  // memory already holds.
  if (!dataFolderOnly_) reloadShared();
  paintInitialSettings();
  chosenFolder = s.dataFolder;
  listFolderFiles();
  syncFolderListBoxes();
  s.modifiedFlag = 0;
  Command51.visible = Command54.visible = false;
}

// Paints from the tables in memory, so changes not yet written show as well. It also resets the
// folder captions and hides Label69 and Label70; the registration methods therefore set their own
// captions, and show those labels where needed, after calling takeSettingsOfNewDataFolder, which
// ends here.
void InitialSettingsScreen::paintInitialSettings() {
  const store::ProgramState& s = state();
  auto paint = [&](const PaintedPair& p) {
    const bool on = p.perPc ? s.clientSettings.isOn(p.entry) : s.sharedSettings.isOn(p.entry);
    (this->*p.on).backColor = on ? colour::chosen : colour::white;
    (this->*p.off).backColor = on ? colour::white : colour::chosen;
  };
  using S = InitialSettingsScreen;
  for (const PaintedPair& p : {PaintedPair{&S::Label35, &S::Label36, false, sh::occurrenceTimeCapture},
                               PaintedPair{&S::Label74, &S::Label75, false, sh::workTimeCapture},
                               PaintedPair{&S::Label43, &S::Label44, false, sh::workItemRestriction}})
    paint(p);
  // This box has no partner, so "off" shows only as white.
  Label33.backColor = s.sharedSettings.isOn(sh::mtbfBasis) ? colour::chosen : colour::white;
  paint({&S::Label40, &S::Label41, true, cl::dataBackupEnabled});
  paint({&S::Label46, &S::Label47, false, sh::dailyReportDateBasis});
  // Label66 stands for a separate data folder and Label65 for the program folder, the same colours
  // that registerChosenFolder and registerProgramFolder set.
  paint({&S::Label66, &S::Label65, true, cl::dataFolderIsSeparate});
  paint({&S::Label58, &S::Label59, false, sh::historyDetailExcelLayout});
  paint({&S::Label27, &S::Label28, false, sh::entryScreenInitialMode});
  Picture11.visible = true;
  Label12.caption = store::trimBlanks(s.sharedSettings[sh::calendarStartYearMonth]);
  // Label33_Click and Command40_Click read the month back from this caption for their texts, not
  // from the table.
  Label17.caption = store::trimBlanks(s.sharedSettings[sh::mtbfStartYearMonth]);
  Combo9.setText(store::defaultInstallationYear(s.sharedSettings));
  Label85.caption = platform::amountFieldText(store::standardLabourRate(s.sharedSettings));
  Combo7.setText(s.sharedSettings[sh::detailTextRowHeight]);
  Combo8.setText(s.sharedSettings[sh::detailTextColumnWidth]);
  Command8.caption = s.sharedSettings[sh::locationLevel1Caption];
  Command9.caption = s.sharedSettings[sh::locationLevel2Caption];
  Command10.caption = s.sharedSettings[sh::locationLevel3Caption];
  Command11.caption = s.sharedSettings[sh::locationLevel4Caption];
  Command14.caption = s.sharedSettings[sh::majorClassCaption];
  Command15.caption = s.sharedSettings[sh::middleClassCaption];
  Command16.caption = s.sharedSettings[sh::minorClassCaption];
  Label86.backColor = colour::specialMarker;
  Label18.caption = s.dataFolder;
  Text4.setText(s.dataFolder);
  Label69.visible = Label70.visible = false;
  Command51.visible = Command54.visible = false;
}

// Finds the row of the clicked box, asks its question and stores its value. For example, Yes on
// Label41 puts "0" into dataBackupEnabled, colours Label41 as chosen and turns Label40 white.
void InitialSettingsScreen::switchClicked(screen::Label& box) {
  for (const SwitchBox& sw : kSwitches) {
    // Compares addresses, so the label passed in must be this screen's own member; a copy would
    // match no row.
    if (&(this->*sw.box) != &box) continue;
    closePickersAndResetColours();
    // Any answer but Yes leaves the table and both colours as they were.
    if (ask(joinLines(sw.question), screen::Buttons::YesNo, store::title::confirm) != screen::vbYes) return;
    if (sw.perPc)
      setClient(sw.entry, sw.value);
    else
      setShared(sw.entry, sw.value);
    (this->*sw.box).backColor = colour::chosen;
    (this->*sw.partner).backColor = colour::white;
    Label22.backColor = colour::red;
    state().modifiedFlag = 0;
    // Runs only after a Yes to switching backup on, when the entry already holds "1"; Label41 does
    // not start it.
    if (sw.box == &InitialSettingsScreen::Label40) buckup();
    return;
  }
}

// Here No is an answer and not a cancel: it stores "0" and turns the box white, whereas the paired
// switches keep their value on No.
void InitialSettingsScreen::Label33_Click() {
  closePickersAndResetColours();
  const std::string month = store::trimBlanks(Label17.caption);
  std::string question = std::string(text::qMtbf1) + '\r' + std::string(text::qMtbf2Head) + month +
                         std::string(text::qMtbf2Tail) + '\r' + joinLines(text::qMtbf3to5) + '\r' +
                         std::string(text::qMtbf6Head) + month + std::string(text::qMtbf6Tail) + '\r' +
                         joinLines(text::qMtbf7to8);
  const bool yes = ask(question, screen::Buttons::YesNo, store::title::confirm) == screen::vbYes;
  setShared(sh::mtbfBasis, yes ? "1" : "0");
  Label33.backColor = yes ? colour::chosen : colour::white;
  state().modifiedFlag = 0;
}

void InitialSettingsScreen::Command35_Click() {
  store::ProgramState& s = state();
  // A data folder without its data files gets nothing but this PC's choice of folder: the one
  // the panel shows, registered as a folder is registered everywhere else.
  if (dataFolderOnly_) {
    // False covers a folder problem, a No to preparing the folder and a failed save; none of them
    // gets the notice.
    if (!registerShownFolderAlone()) return;
    Label22.backColor = colour::red;
    s.modifiedFlag = 0;
    showNotice(store::notice::registered);
    return;
  }
  // Both are tried; each failure is told in its box, and only a whole registration is marked.
  const bool clientWritten = writeClientChanges();
  // The shared write stands first so that it runs even when the client write failed; with the
  // operands swapped, && would skip it.
  const bool written = writeSharedChanges() && clientWritten;
  if (written) Label22.backColor = colour::red;
  {
    screen::BusyPointer busy(app_.screens());
    // The lists are loaded again even after a failed write, since the result is looked at only
    // below.
    store::loadAllItemLists(context());
  }
  if (!written) return;
  s.modifiedFlag = 0;
  showNotice(store::notice::registered);
}

void InitialSettingsScreen::Label38_Click() {
  // Label21_Click sets the state to 2. It returns to 0 at the end, so every reveal needs a fresh
  // click there first.
  if (revealState != 2) return;
  Command51.visible = Command54.visible = true;
  Label69.caption = state().clientSettings[cl::dataFolderPath];
  Label69.visible = Label70.visible = true;
  revealState = 0;
}

void InitialSettingsScreen::Command40_Click() {
  const std::string month = store::trimBlanks(Label17.caption);
  // Built apart from the other four boxes because the month is set into two of its lines.
  const std::string box3 = joinLines(text::panelHelp3Head) + '\r' + std::string(text::panelHelp3YesHead) +
                           month + std::string(text::panelHelp3YesTail) + '\r' +
                           std::string(text::panelHelp3No) + '\r' + std::string(text::panelHelp3CompareHead) +
                           month + std::string(text::panelHelp3CompareTail) + '\r' +
                           joinLines(text::panelHelp3Tail);
  // The five texts are complete before the first box opens; the boxes then follow one another, and
  // their answers are not used.
  for (const std::string& box : {joinLines(text::panelHelp1), joinLines(text::panelHelp2), box3,
                                 joinLines(text::panelHelp4), joinLines(text::panelHelp5)})
    ask(box, screen::Buttons::OK, store::title::confirm);
}

}  // namespace settings
