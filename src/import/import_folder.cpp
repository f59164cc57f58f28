// The import-folder panel: the drive and folder boxes, the workbooks of the chosen folder, the
// folder the imports read (importFolderPath) and its registration for the next start. Browsing
// changes nothing but this window: the registered folder is written only by "登　録".
#include <string>

#include "import/import_screen.h"
#include "import/import_texts.h"
#include "screen/palette.h"
#include "store/messages.h"
#include "store/paths.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"
#include "store/text_routines.h"

namespace import {

namespace {
constexpr screen::Color kPanelOpened = 0xC0FFFF;
}  // namespace

void ImportScreen::showDataFolderInBrowser() {
  const store::ProgramState& s = state();
  if (!Dir3.setPath(s.dataFolder)) {
    Dir3.refresh();  // the folder box stays at the root, shown as it is
    store::ask(context(), text::dataFolderUnknown(s.dataFolder), screen::Buttons::OK, store::title::confirm);
    return;
  }
  Drive3.setDrive("/");
}

bool ImportScreen::pointFolderBoxAt(const std::string& folder) {
  const std::string before = Dir3.path();
  if (!Dir3.setPath(folder)) return false;
  // The same folder raises no change of the box, but the imports still need its path.
  if (Dir3.path() == before) Dir3_Change();
  return true;
}

void ImportScreen::openFolderPanel() {
  Picture2.visible = true;
  Label8.backColor = kPanelOpened;
}

void ImportScreen::Label3_Click() {
  openFolderPanel();
}

void ImportScreen::Drive3_Change() {
  // A drive that cannot be read leaves the folder box as it was, silently.
  const std::string& drive = Drive3.drive();
  if (Dir3.path().rfind(drive, 0) != 0) Dir3.setPath(drive);
}

void ImportScreen::Dir3_Change() {
  const store::ProgramState& s = state();
  Label10.caption = Dir3.path();
  const std::string folder = store::trimBlanks(Dir3.path());
  if (!folder.empty()) importFolderPath_ = store::normalizedFolder(folder);
  Label10.caption = importFolderPath_;
  Label3.caption = importFolderPath_;
  Label3.backColor = screen::palette::required;
  // The folder box's listing, just read by its change, serves the workbook list too: each listing
  // of a folder on a share asks for its entries one by one.
  List1.showFiles(folder, "*" + s.excelExt, Dir3.files());
  Label4.caption = s.dataFolder;
}

void ImportScreen::List1_Click() {
  store::ask(context(), text::workbookListNotice(), screen::Buttons::OK, store::title::confirm);
}

void ImportScreen::Command57_Click() {
  const store::Context cx = context();
  if (store::ask(cx, text::registerFolderQuestion(), screen::Buttons::YesNo, store::title::confirm) !=
      screen::vbYes)
    return;
  // The folder alone: the path label may also name the workbook of the last import.
  const std::string folder = store::trimBlanks(importFolderPath_);
  if (folder.empty()) {
    store::ask(cx, text::noImportFolder, screen::Buttons::OK, store::title::confirm);
    return;
  }
  if (store::updateSharedSettings(cx,
                                  [&](store::SharedSettings& t) { t[store::shared::importFolder] = folder; }))
    Picture2.visible = false;
}

void ImportScreen::Command9_Click() {
  Label11.backColor = screen::palette::marker;
  Picture2.visible = false;
  Picture15.visible = false;
}

}  // namespace import
