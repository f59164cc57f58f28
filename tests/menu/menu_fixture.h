#pragma once
// A program run on a temporary program folder (and a data folder beside it), with a fixed clock,
// a fixed computer name and scripted message boxes; the menu is driven as a user would. A second
// PC is one more Pc with its own program folder on the same data folder.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "app/orva_app.h"
#include "menu/main_menu.h"
#include "menu/menu_texts.h"
#include "platform/datetime.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/value_file.h"
#include "screen/messages.h"
#include "store/data_files.h"
#include "store/messages.h"
#include "store/paths.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"
#include "support/scripted_messages_check.h"
#include "support/temp_folder.h"

namespace menu::testing {

// One PC: its program folder, its message boxes and its run of the program.
struct Pc {
  Pc(std::string folder, std::string computerName, const platform::Clock& clock)
      : programFolder(std::move(folder)), env{std::move(computerName), programFolder}, clock_(clock) {
    platform::makeFolder(programFolder);
  }

  // Starts the program: the menu's first showing.
  void start() {
    app = std::make_unique<app::OrvaApp>(messages, clock_, env);
    app->start();
  }
  // Starts on a PC whose per-PC file names dataFolder and holds the given entries.
  void startOnDataFolder(const std::string& dataFolder, std::map<int, std::string> entries) {
    entries.emplace(store::client::dataFolderPath, dataFolder);
    entries.emplace(store::client::firstStartDone, "1");
    writeClient(entries);
    start();
  }
  MainMenu* menu() { return dynamic_cast<MainMenu*>(app->screens().loadedWindow(store::window::mainMenu)); }
  store::ProgramState& state() { return app->state(); }

  void writeClient(const std::map<int, std::string>& entries) {
    store::ProgramState s;
    s.clientFolder = programFolder;
    for (const auto& [k, v] : entries) s.clientSettings[k] = v;
    store::writeClientSettingsFile(s);
  }
  std::string clientEntry(int k) {
    store::ProgramState s;
    s.clientFolder = programFolder;
    store::loadClientSettings(s);
    return s.clientSettings[k];
  }
  // This PC's file changed behind the menu's back (another window of this program, or a hand edit).
  void changeClientFile(int k, const std::string& value) {
    store::ProgramState s;
    s.clientFolder = programFolder;
    store::loadClientSettings(s);
    s.clientSettings[k] = value;
    store::writeClientSettingsFile(s);
  }

  // The hidden ways into the panels, as a user takes them.
  void openOptionPanel() {
    menu()->Label5.click();
    menu()->Label2.click();
  }
  void openSpecialPanel() {
    menu()->Label5.click();
    menu()->Label103.click();
  }
  void openAdminArea() {
    menu()->Label51.click();
    menu()->Label9.click();
    menu()->Text5.typeText("0704");  // the administrator code on the fixed clock's date
    menu()->Text5.typeKey(13);
  }

  // The screen's end button, which brings the menu back (a stand-in's is "closeButton"); closing
  // a screen by its frame unloads it the same way. Command4 is a list button on the import screen
  // and opens the mail panel of the initial settings, so a screen whose end button is another
  // names it here.
  static std::string endButtonOf(std::string_view window) {
    static const std::pair<std::string_view, std::string_view> kEndButtons[] = {
        {store::window::import, "Command7"},
        {store::window::plannedWork, "Command1"},
        {store::window::initialSettings, "Command5"},
    };
    for (const auto& [name, button] : kEndButtons)
      if (name == window) return std::string(button);
    return "Command4";
  }
  void closeScreen(const char* window) {
    screen::Form* screen = app->screens().loadedWindow(window);
    ASSERT_NE(screen, nullptr) << window;
    auto* end = dynamic_cast<screen::CommandButton*>(screen->findControl("closeButton"));
    if (!end) end = dynamic_cast<screen::CommandButton*>(screen->findControl(endButtonOf(window)));
    ASSERT_NE(end, nullptr);
    end->click();
  }
  // The menu's next showing, as after a main screen: unloaded and shown again.
  void showMenuAgain() {
    app->screens().dispatch([&] {
      app->screens().unload(store::window::mainMenu);
      app->screens().show(store::window::mainMenu);
    });
  }

  std::string programFolder;
  screen::ScriptedMessages messages;
  testsupport::ScriptedMessagesCheck check{messages};
  platform::FixedEnvironment env;
  std::unique_ptr<app::OrvaApp> app;

 private:
  const platform::Clock& clock_;
};

// What the PCs of one test share; made before the first PC.
struct SharedGround {
  testsupport::TempFolder root;
  std::string dataFolder = root.path() + "data/";
  platform::FixedClock clock{platform::DateTime{2026, 4, 7, 9, 30, 0}};
};

class MenuTest : public ::testing::Test, protected SharedGround, public Pc {
 protected:
  MenuTest() : Pc(root.path() + "program/", "KOJO-PC01", clock) { platform::makeFolder(dataFolder); }

  void writeShared(const std::string& folder, const std::map<int, std::string>& entries) {
    store::ProgramState s;
    s.dataFolder = folder;
    // A data folder in use has its calendar start; the ledger screen would point out a missing one.
    s.sharedSettings[store::shared::calendarStartYearMonth] = "2026/04";
    for (const auto& [k, v] : entries) s.sharedSettings[k] = v;
    store::writeSharedSettingsFile(s);
    ASSERT_EQ(s.ioErrorState, 0);
  }
  std::string sharedEntry(const std::string& folder, int k) {
    store::ProgramState s;
    s.dataFolder = folder;
    store::readSharedSettingsFile(s);
    return s.sharedSettings[k];
  }
  // An entry as the shared file holds it, without the captions a read fills in.
  std::string rawSharedEntry(const std::string& folder, int k) {
    const std::string bytes = platform::readWholeFile(folder + std::string(store::fileName::sharedSettings));
    platform::ValueReader reader(bytes);
    std::string value;
    for (int i = 1; i <= k; ++i)
      if (!reader.next(value)) return "(missing)";
    return value;
  }
  // A PC whose data folder lies elsewhere, with the given entries in both files.
  void laterStart(const std::map<int, std::string>& client, const std::map<int, std::string>& shared) {
    writeShared(dataFolder, shared);
    startOnDataFolder(dataFolder, client);
  }
  // The data files a set-up data folder holds, which the initial-settings screen checks for.
  void createDataFiles() {
    store::dataFolderFromSettings(state());
    store::createMissingDataFiles(app->context());
  }
};

// A second PC: its own program folder and message boxes, the same data folder and clock.
struct OtherPc : Pc {
  OtherPc(const SharedGround& ground, const std::map<int, std::string>& entries)
      : Pc(ground.root.path() + "program-b/", "KOJO-PC02", ground.clock) {
    startOnDataFolder(ground.dataFolder, entries);
  }
};

}  // namespace menu::testing
