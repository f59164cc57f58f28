#pragma once
// The program on a small data folder (tests/support/program_fixture.h) with the import screen
// opened as the menu opens it: the shared settings loaded, then "Form10" shown inside one event.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>

#include "import/import_screen.h"
#include "import/import_texts.h"
#include "platform/cp932.h"
#include "platform/files.h"
#include "store/item_lists.h"
#include "store/messages.h"
#include "store/paths.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"
#include "support/program_fixture.h"

namespace import::testing {

namespace sh = store::shared;
namespace cl = store::client;
namespace hf = store::historyField;
namespace lf = store::ledgerField;

inline constexpr screen::Color kRest = 0xC0C0FF;
inline constexpr screen::Color kLightPink = 0xF5F0FF;
inline constexpr screen::Color kPaleBlue = 0xFFC0C0;
inline constexpr screen::Color kChosen = 0xE6D8AD;
inline constexpr screen::Color kLavender = 0xFAE6E6;
inline constexpr screen::Color kPathSet = 0xE1E4FF;

class ImportTest : public testsupport::ProgramTest {
 protected:
  // The shared file with these entries, this PC's entries, the program started and the screen
  // opened.
  ImportScreen& openWith(const std::map<int, std::string>& shared = {},
                         std::map<int, std::string> client = {}) {
    writeShared(shared);
    start(std::move(client));
    return reopen();
  }
  // The screen shown afresh (the menu's import button reloads the shared settings first).
  ImportScreen& reopen() {
    app->screens().dispatch([&] {
      store::loadSharedSettingsWithRetry(app->context());
      app->screens().unload(store::window::import);
      app->screens().show(store::window::import);
    });
    return screen();
  }
  // Shown afresh without the reload (a data folder the settings cannot be read from).
  ImportScreen& showAgain() {
    app->screens().dispatch([&] {
      app->screens().unload(store::window::import);
      app->screens().show(store::window::import);
    });
    return screen();
  }
  ImportScreen& screen() { return app->screens().window<ImportScreen>(store::window::import); }
  // Runs a step of the screen inside one event, as its handlers run.
  void run(const std::function<void(ImportScreen&)>& step) {
    app->screens().dispatch([&] { step(screen()); });
  }
  // A folder under the test's root holding these (empty) files.
  std::string folderWith(const std::string& name, std::initializer_list<const char*> files) {
    const std::string folder = root.path() + name + "/";
    platform::makeFolder(folder);
    for (const char* f : files) platform::writeWholeFile(folder + f, "x");
    return folder;
  }
  // The word-list workbook of the tests, as the given extension, in a folder of its own; the
  // screen's folder box pointed at it.
  std::string useWordListWorkbook(const std::string& ext) {
    const std::string folder = folderWith("import", {});
    platform::copyFile(std::string(ORVA_TEST_DATA_DIR) + "/word_list/words" + ext,
                       folder + "Mb設備台帳項目INP" + ext);
    run([&](ImportScreen& f) { f.Dir3.setPath(folder); });
    return folder;
  }
  // The list file as text (UTF-8), "" when missing.
  std::string listFile(int n) {
    const std::string path = dataFolder + store::itemListFileName(n);
    return platform::fileExists(path) ? platform::fromCp932(platform::readWholeFile(path))
                                      : std::string("(none)");
  }
  // Every file of the data folder with its bytes, to show that nothing was written.
  std::map<std::string, std::string> dataFiles() {
    std::map<std::string, std::string> files;
    for (const std::string& n : platform::listFolder(dataFolder, "*"))
      files[n] = platform::readWholeFile(dataFolder + n);
    return files;
  }
};

}  // namespace import::testing
