#pragma once
// The initial-settings screen on a data folder of its own: the program started on this PC's
// settings, the data files of a first start, item lists written as the store writes them, and
// the screen opened as the menu opens it.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/cp932.h"
#include "platform/files.h"
#include "settings/initial_settings_screen.h"
#include "store/data_files.h"
#include "store/item_lists.h"
#include "store/messages.h"
#include "store/paths.h"
#include "store/settings_entries.h"
#include "support/program_fixture.h"

namespace settings::testing {

namespace sh = store::shared;
namespace cl = store::client;

using Slots = std::vector<std::pair<std::string, std::string>>;  // code, word

// The colours a user sees on these screens.
inline constexpr screen::Color kWhite = 0xFFFFFF;
inline constexpr screen::Color kRed = 0x0000FF;
inline constexpr screen::Color kPink = 0xE1E4FF;
inline constexpr screen::Color kChosen = 0x8080FF;
inline constexpr screen::Color kAtRest = 0xC0C0FF;

class SettingsTest : public testsupport::ProgramTest {
 protected:
  // A set-up data folder with these shared entries, on a PC with these per-PC entries (an
  // administrator's by default).
  void prepare(const std::map<int, std::string>& shared = {},
               const std::map<int, std::string>& client = {{cl::adminRights, "1"}}) {
    for (const std::string& name : platform::listFolder(dataFolder, "*"))
      platform::deleteFile(dataFolder + name);
    writeShared(shared);
    start(client);
    store::dataFolderFromSettings(state());
    store::createMissingDataFiles(app->context());
  }
  InitialSettingsScreen& open() {
    return openWindow<InitialSettingsScreen>(store::window::initialSettings, [](store::ProgramState&) {});
  }

  // A list file as the store writes it ("code" or nothing, a comma, "word", CR LF) with its
  // closing entry; its count in the shared file follows at the next load.
  void writeList(int n, const Slots& slots, bool closing = true) {
    std::string text;
    for (const auto& [code, word] : slots)
      text += (code.empty() ? std::string() : "\"" + code + "\"") + ",\"" + word + "\"\r\n";
    if (closing) text += ",\"\"\r\n";
    platform::writeWholeFile(listPath(n), platform::toCp932(text));
  }
  // Dummy data files "d1.DAT".."dN.DAT": with 20 of them the screen opens on a folder.
  static void addDataFiles(const std::string& folder, int count = 20) {
    for (int i = 1; i <= count; ++i) platform::writeWholeFile(folder + "d" + std::to_string(i) + ".DAT", "");
  }
  // Every file of a folder with its bytes.
  static std::map<std::string, std::string> folderBytes(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const std::string& name : platform::listFolder(folder, "*"))
      files[name] = platform::readWholeFile(folder + name);
    return files;
  }
  std::string listPath(int n) const { return dataFolder + store::itemListFileName(n); }
  std::string listFileText(int n) const { return platform::fromCp932(platform::readWholeFile(listPath(n))); }

  // The list on the editor as its grid shows it: the words of rows 1..last.
  std::vector<std::string> gridWords(InitialSettingsScreen& w) {
    std::vector<std::string> words;
    for (int r = 1; r < w.sf1Grid.rows(); ++r) words.push_back(w.sf1Grid.textMatrix(r, 2));
    return words;
  }
  std::vector<std::string> tableWords(int n, int count) {
    std::vector<std::string> words;
    for (int i = 1; i <= count; ++i) words.push_back(state().listText(n, i));
    return words;
  }
  // Clicks a cell of the list grid and types into the edit box, then Enter.
  void typeInto(InitialSettingsScreen& w, int row, int col, const std::string& text) {
    w.sf1Grid.setRow(row);
    w.sf1Grid.setCol(col);
    w.Text1.userEdit(text);
    w.Text1.typeKey(13);
  }
};

}  // namespace settings::testing
