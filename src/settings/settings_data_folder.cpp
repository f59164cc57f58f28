// The data folder of this PC on the initial-settings panel: the drive, folder and file lists, the
// typed path, the reset to the program folder, the registration of a chosen folder when the
// panel closes, the explanations and the check that a folder can be the data folder.
#include <string>

#include "platform/file_lock.h"
#include "platform/files.h"
#include "screen/runtime.h"
#include "settings/initial_settings_screen.h"
#include "settings/settings_texts.h"
#include "store/data_files.h"
#include "store/file_errors.h"
#include "store/item_lists.h"
#include "store/messages.h"
#include "store/paths.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"
#include "store/text_routines.h"

namespace settings {

namespace cl = store::client;
namespace sh = store::shared;

std::string panelFolder(std::string_view folder) {
  const std::string t = store::trimBlanks(folder);
  return screen::charCount(t) < 2 ? std::string() : store::normalizedFolder(t);
}

bool holdsDataFiles(const std::string& folder) {
  // As many as the load step's count asks for: 20 ".dat" files.
  constexpr std::size_t kDataFilesToOpen = 20;
  try {
    return platform::folderExists(folder) && platform::listFolder(folder, "*.dat").size() >= kDataFilesToOpen;
  } catch (const platform::FileError&) {
    return false;
  }
}

namespace {

constexpr auto normalised = panelFolder;

// A file the check writes and deletes again; hidden from the file list by its leading dot.
constexpr std::string_view kProbeName = ".orva-write-check.tmp";

}  // namespace

std::string InitialSettingsScreen::folderProblem(const std::string& folder) const {
  // The per-PC settings keep the path: one they cannot hold would lead to another folder.
  if (std::string refusal = store::typedTextRefusal(folder, 0); !refusal.empty()) return refusal;
  std::string_view problem;
  if (folder.find_first_not_of("/ ") == std::string::npos) {
    problem = text::folderEmpty;
  } else if (platform::fileExists(folder.substr(0, folder.size() - (folder.ends_with('/') ? 1 : 0)))) {
    problem = text::folderNotFolder;
  } else if (!platform::folderExists(folder)) {
    problem = text::folderMissing;
  } else {
    const std::string probe = normalised(folder) + std::string(kProbeName);
    try {
      platform::writeWholeFile(probe, "");
      platform::deleteFile(probe);
    } catch (const platform::FileError&) {
      problem = text::folderReadOnly;
    }
  }
  if (problem.empty()) return {};
  return store::msg::lines({problem, folder, text::folderCheckTail});
}

void InitialSettingsScreen::normaliseFolderPath() {
  chosenFolder = normalised(Label18.caption);
}

void InitialSettingsScreen::syncFolderListBoxes() {
  if (!Dir2.setPath(chosenFolder)) return;
  Dir2.refresh();
  Drive2.setDrive(Drive2.roots.front());
}

void InitialSettingsScreen::listFolderFiles() {
  store::ProgramState& s = state();
  if (List1.path() == chosenFolder)
    List1.refresh();
  else
    List1.setPath(chosenFolder);
  if (!platform::folderExists(chosenFolder)) s.modifiedFlag = 0;
  s.datFileCount = static_cast<int>(List1.fileNames().size());
}

void InitialSettingsScreen::Drive2_Change() {
  closePickersAndResetColours();
  // The folder list moves only when it shows a folder of another drive.
  if (!Dir2.path().starts_with(Drive2.drive()) && !Dir2.setPath(Drive2.drive())) state().modifiedFlag = 0;
}

void InitialSettingsScreen::Dir2_Change() {
  store::ProgramState& s = state();
  closePickersAndResetColours();
  Label18.caption = Dir2.path();
  normaliseFolderPath();
  Label18.caption = chosenFolder;
  Label69.caption = s.clientSettings[cl::dataFolderPath];
  s.modifiedFlag = 0;
  listFolderFiles();
}

void InitialSettingsScreen::Label18_Click() {
  Text4.move(240, 600);
  Text4.width = 8175;
  Text4.visible = true;
  Text4.setText(Label18.caption);
  Text4.setSelStart(screen::charCount(store::trimBlanks(Label18.caption)));
  Text4.setFocus();
  Text4.imeMode = 8;
  Text4.backColor = colour::required;
}

void InitialSettingsScreen::takeSettingsOfNewDataFolder() {
  store::ProgramState& s = state();
  store::dataFolderFromSettings(s);
  if (!platform::fileExists(s.dataFolder + std::string(store::fileName::sharedSettings))) return;
  reloadShared();
  {
    screen::BusyPointer busy(app_.screens());
    store::loadAllItemLists(context());
  }
  // The lists in memory are the new folder's now; edits of the old folder's lists are gone.
  editedLists.clear();
  setListButtonCaptions();
  paintInitialSettings();
}

bool InitialSettingsScreen::readyToRegister(const std::string& folder) {
  if (holdsDataFiles(folder)) return true;
  if (ask(std::string(text::prepareFolderHead) + '\r' + folder + '\r' + joinLines(text::prepareFolderTail),
          screen::Buttons::YesNo, store::title::confirm) != screen::vbYes)
    return false;
  const std::optional<store::StepRefusal> refused = prepareDataFolder(folder);
  // The file list showing that folder shows the files just made there.
  if (normalised(List1.path()) == folder) List1.refresh();
  if (refused) {
    store::tellRefusal(context(), store::msg::dataFilesStep, *refused);
    return false;
  }
  if (holdsDataFiles(folder)) return true;
  ask(store::msg::lines({text::prepareFolderFailed, folder, text::folderCheckTail}), screen::Buttons::OK,
      store::title::confirm);
  return false;
}

std::optional<store::StepRefusal> InitialSettingsScreen::prepareDataFolder(const std::string& folder) {
  store::ProgramState& s = state();
  // The store's procedures work on the data folder and on the tables in memory: both are put
  // back afterwards, so that nothing of the new folder reaches the old one.
  struct Keep {
    store::ProgramState& s;
    std::string dataFolder = s.dataFolder;
    store::SharedSettings shared = s.sharedSettings;
    decltype(s.listCode) codes = s.listCode;
    decltype(s.listText) words = s.listText;
    decltype(s.itemListLoadFailed) loadFailed = s.itemListLoadFailed;
    int listNo = s.currentListNo;
    ~Keep() {
      s.dataFolder = dataFolder;
      s.sharedSettings = std::move(shared);
      s.listCode = std::move(codes);
      s.listText = std::move(words);
      s.itemListLoadFailed = loadFailed;
      s.currentListNo = listNo;
    }
  } keep{s};
  screen::BusyPointer busy(app_.screens());
  s.dataFolder = folder;
  // As a first start: the shared file before the lists, whose counts are stored into it. A new
  // folder gets the table in memory, as it would at its first write.
  // Another PC's hold, a full disk, ...: told as what it is, once, and the lists not tried after
  // it (each would wait for the lock again).
  if (!platform::fileExists(folder + std::string(store::fileName::sharedSettings))) {
    std::optional<store::StepRefusal> refused;
    try {
      platform::UpdateLock lock(store::updateLockPath(s));
      store::writeSharedSettingsFile(s);
    } catch (const platform::FileError& e) {
      refused = store::refusalOf(s, e);
    }
    s.ioErrorState = 0;
    if (refused) return refused;
  }
  return store::createMissingDataFiles(context());
}

void InitialSettingsScreen::Text4_KeyPress(int& keyAscii) {
  if (keyAscii != 13) return;
  store::ProgramState& s = state();
  const std::string typed = store::cutAtNulAndTrim(Text4.text());
  // A text too short to name a folder would become an empty data folder.
  const std::string problem = normalised(typed).empty()
                                  ? store::msg::lines({text::folderEmpty, typed, text::folderCheckTail})
                                  : folderProblem(normalised(typed));
  if (!problem.empty()) {
    ask(problem, screen::Buttons::OK, store::title::confirm);
    return;
  }
  if (!readyToRegister(normalised(typed))) {
    // Nothing registered: the typed folder is chosen as a pick in the lists chooses it, for the
    // transfer or a later registration.
    Text4.visible = false;
    Label18.caption = typed;
    normaliseFolderPath();
    Label18.caption = chosenFolder;
    syncFolderListBoxes();
    s.modifiedFlag = 0;
    return;
  }
  Label69.visible = Label70.visible = true;
  Label18.caption = typed;
  Label69.caption = s.clientSettings[cl::dataFolderPath];
  normaliseFolderPath();
  Label18.caption = chosenFolder;
  const std::string previous = Label69.caption;
  if (chosenFolder != normalised(previous)) {
    setClient(cl::dataFolderPath, Label18.caption);
    setClient(cl::previousDataFolder, previous);
    setClient(cl::dataFolderIsSeparate, "1");
    store::dataFolderFromSettings(s);
    chosenFolder = previous;
    listFolderFiles();
    chosenFolder = s.clientSettings[cl::dataFolderPath];
    syncFolderListBoxes();
    takeSettingsOfNewDataFolder();
    chosenFolder = previous;
    Label18.caption = s.clientSettings[cl::dataFolderPath];
    Label69.caption = previous;
    Label69.visible = Label70.visible = true;
    Label66.backColor = colour::chosen;
    Label65.backColor = colour::white;
    Label22.backColor = colour::red;
  } else {
    setClient(cl::previousDataFolder, previous);
    ask(store::msg::lines({text::sameFolderHead, s.dataFolder, previous, text::sameFolderTail}),
        screen::Buttons::OK, store::title::confirm);
  }
  Text4.visible = false;
  s.modifiedFlag = 0;
}

void InitialSettingsScreen::Label65_Click() {
  store::ProgramState& s = state();
  closePickersAndResetColours();
  const std::string question = joinLines(text::resetQuestion1) + "\r " + s.dataFolder + '\r' +
                               std::string(text::resetQuestion2) + '\r' + s.clientFolder + '\r' +
                               joinLines(text::resetQuestion3);
  if (ask(question, screen::Buttons::YesNo, store::title::confirm) != screen::vbYes) return;
  if (!readyToRegister(normalised(s.clientFolder))) return;
  registerProgramFolder();
}

void InitialSettingsScreen::registerProgramFolder() {
  store::ProgramState& s = state();
  setClient(cl::dataFolderIsSeparate, "0");
  setClient(cl::dataFolderPath, s.clientFolder);
  setClient(cl::previousDataFolder, s.clientFolder);
  store::dataFolderFromSettings(s);
  chosenFolder = s.dataFolder;
  syncFolderListBoxes();
  takeSettingsOfNewDataFolder();
  Label18.caption = s.clientSettings[cl::dataFolderPath];
  Label65.backColor = colour::chosen;
  Label66.backColor = colour::white;
  Label22.backColor = colour::red;
  s.modifiedFlag = 0;
}

void InitialSettingsScreen::Label66_Click() {
  const std::string& program = state().clientFolder;
  closePickersAndResetColours();
  ask(std::string(text::separateFolderHead) + '\r' + std::string(text::separateFolderSetup) + '\r' + program +
          '\r' + std::string(text::separateFolderPlaced) + '\r' + std::string(text::separateFolderRight) +
          '\r' + program + '\r' + joinLines(text::separateFolderTail),
      screen::Buttons::OK, store::title::confirm);
  ask(std::string(text::templateFolderHead) + '\r' + program + '\r' + joinLines(text::templateFolderTail),
      screen::Buttons::OK, store::title::confirm);
}

void InitialSettingsScreen::Label21_Click() {
  revealState = 2;
}

void InitialSettingsScreen::Label22_Click() {
  Label69.caption = state().dataFolder;
  Label69.visible = Label70.visible = true;
}

void InitialSettingsScreen::registerDataFolderChange() {
  store::ProgramState& s = state();
  if (s.clientSettings.number(cl::viewOnlyClient) != 0) return;
  normaliseFolderPath();
  // Only a folder that would be registered is asked about: the reset is the way back to the
  // program folder.
  const std::string registered = normalised(s.clientSettings[cl::dataFolderPath]);
  if (chosenFolder.empty() || chosenFolder == registered || chosenFolder == normalised(s.clientFolder))
    return;
  s.modifiedFlag = 0;
  bool yes =
      ask(text::registerChangesQuestion, screen::Buttons::YesNo, store::title::confirm) == screen::vbYes;
  if (yes) {
    const std::string problem = folderProblem(chosenFolder);
    if (!problem.empty()) {
      ask(problem, screen::Buttons::OK, store::title::confirm);
      yes = false;
    } else {
      yes = readyToRegister(chosenFolder);
    }
  }
  if (!yes) {
    Label18.caption = s.clientSettings[cl::dataFolderPath];
    normaliseFolderPath();
    syncFolderListBoxes();
    return;
  }
  registerChosenFolder(chosenFolder);
}

bool InitialSettingsScreen::registerShownFolderAlone() {
  store::ProgramState& s = state();
  normaliseFolderPath();
  const std::string folder = chosenFolder.empty() ? normalised(s.dataFolder) : chosenFolder;
  if (const std::string problem = folderProblem(folder); !problem.empty()) {
    ask(problem, screen::Buttons::OK, store::title::confirm);
    return false;
  }
  if (!readyToRegister(folder)) return false;  // its question said that No registers nothing
  if (folder != normalised(s.clientSettings[cl::dataFolderPath])) {
    if (folder == normalised(s.clientFolder))
      registerProgramFolder();
    else
      registerChosenFolder(folder);
  }
  return writeClientChanges();
}

void InitialSettingsScreen::registerChosenFolder(const std::string& chosen) {
  store::ProgramState& s = state();
  setClient(cl::previousDataFolder, s.clientSettings[cl::dataFolderPath]);
  setClient(cl::dataFolderIsSeparate, "1");
  setClient(cl::dataFolderPath, chosen);
  chosenFolder = chosen;
  syncFolderListBoxes();
  takeSettingsOfNewDataFolder();
  Label66.backColor = colour::chosen;
  Label65.backColor = colour::white;
  Label18.caption = chosen;
  Label69.caption = s.clientSettings[cl::previousDataFolder];
  Command8.caption = s.sharedSettings[sh::locationLevel1Caption];
  Command9.caption = s.sharedSettings[sh::locationLevel2Caption];
  Command10.caption = s.sharedSettings[sh::locationLevel3Caption];
  Command11.caption = s.sharedSettings[sh::locationLevel4Caption];
  Label8.backColor = Label22.backColor = colour::red;
}

void InitialSettingsScreen::Command34_Click() {
  store::ProgramState& s = state();
  registerDataFolderChange();
  resetPanelHighlights();
  store::countDataFiles(s);
  if (dataFolderOnly_) {
    // Nothing is read into or written from the screen's tables until it is opened again.
    Picture7.visible = false;
    Picture8.visible = true;
  } else if (s.datFileCount > 2) {
    Picture7.visible = false;
    Picture8.visible = true;
    // The entries changed on the panel, or the whole table for a folder without its file.
    if (!pendingShared_.empty() ||
        !platform::fileExists(s.dataFolder + std::string(store::fileName::sharedSettings)))
      writeSharedChanges();
    {
      screen::BusyPointer busy(app_.screens());
      store::loadAllItemLists(context());
    }
    reloadShared();
    setListButtonCaptions();
  } else if (ask(joinLines(text::newFolderNotReady), screen::Buttons::YesNo, store::title::confirm) ==
             screen::vbYes) {
    Picture7.visible = false;
    Picture8.visible = true;
  }
  s.modifiedFlag = 0;
}

void InitialSettingsScreen::Command54_Click() {
  Command51.visible = Command54.visible = false;
}

void InitialSettingsScreen::Command56_Click() {
  for (const std::string& box : {joinLines(text::folderHelp1), joinLines(text::folderHelp2),
                                 joinLines(text::folderHelp3), joinLines(text::folderHelp4)})
    ask(box, screen::Buttons::OK, store::title::confirm);
}

}  // namespace settings
