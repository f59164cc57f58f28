// The cell format of the history-list workbook, a per-PC choice: "G/標準" (text and numbers,
// for the user's own editing) or "文字列 ＠" (every cell as text, which the import reads back).
#include <string>

#include "lists/list_screen.h"
#include "lists/list_texts.h"
#include "store/messages.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"

namespace lists {

namespace cl = store::client;

namespace {

constexpr screen::Color kChosen = 0xC1B6FF;
constexpr int kHistoryListWorkbook = 103;  // the output window's panel of the history list

}  // namespace

void ListScreen::paintCellFormatButtons() {
  const bool general = state().clientSettings.number(cl::excelGeneralFormat) == 1;
  Command57.backColor = general ? kChosen : colour::button;
  Command58.backColor = general ? colour::button : kChosen;
}

void ListScreen::Command43_Click() {
  Picture21.visible = true;
  paintCellFormatButtons();
}

void ListScreen::Command57_Click() {
  state().clientSettings[cl::excelGeneralFormat] = "1";
  paintCellFormatButtons();
  store::saveClientSettings(context());
}

void ListScreen::Command58_Click() {
  state().clientSettings[cl::excelGeneralFormat] = "0";
  paintCellFormatButtons();
  store::saveClientSettings(context());
}

// The workbook itself is not written here: the output window explains it, as the history
// screen's own output does, and the list keeps its hand-over code.
void ListScreen::Command59_Click() {
  showOverList(store::window::outputInfo, kHistoryListWorkbook);
}

void ListScreen::Command60_Click() {
  Picture21.visible = false;
}

void ListScreen::Command61_Click() {
  store::ask(context(), text::MessageLines().add(text::cellFormatHelp).text(), screen::Buttons::OK,
             store::title::confirm);
}

}  // namespace lists
