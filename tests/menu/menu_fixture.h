#pragma once
// A program run on a temporary program folder (and a data folder beside it), with a fixed clock,
// a fixed computer name and scripted message boxes; the menu is driven as a user would.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "menu/main_menu.h"
#include "menu/orva_app.h"
#include "platform/datetime.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/value_file.h"
#include "screen/messages.h"
#include "store/paths.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"
#include "support/scripted_messages_check.h"
#include "support/temp_folder.h"

namespace menu::testing {

class MenuTest : public ::testing::Test {
 protected:
  MenuTest() {
    platform::makeFolder(programFolder);
    platform::makeFolder(dataFolder);
  }

  // Starts the program: the menu's first showing.
  void start() {
    app = std::make_unique<OrvaApp>(messages, clock, env);
    app->start();
  }
  MainMenu* menu() { return dynamic_cast<MainMenu*>(app->screens().loadedWindow("ORVAmenu")); }
  store::ProgramState& state() { return app->state(); }

  void writeClient(const std::map<int, std::string>& entries) {
    store::ProgramState s;
    s.clientFolder = programFolder;
    for (const auto& [k, v] : entries) s.clientSettings[k] = v;
    store::writeClientSettingsFile(s);
  }
  void writeShared(const std::string& folder, const std::map<int, std::string>& entries) {
    store::ProgramState s;
    s.dataFolder = folder;
    for (const auto& [k, v] : entries) s.sharedSettings[k] = v;
    store::writeSharedSettingsFile(s);
    ASSERT_EQ(s.ioErrorState, 0);
  }
  std::string clientEntry(int k) {
    store::ProgramState s;
    s.clientFolder = programFolder;
    store::loadClientSettings(s);
    return s.clientSettings[k];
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
  void laterStart(std::map<int, std::string> client, const std::map<int, std::string>& shared) {
    client.emplace(store::client::dataFolderPath, dataFolder);
    client.emplace(store::client::firstStartDone, "1");
    writeClient(client);
    writeShared(dataFolder, shared);
    start();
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

  testsupport::TempFolder root;
  std::string programFolder = root.path() + "program/";
  std::string dataFolder = root.path() + "data/";
  screen::ScriptedMessages messages;
  testsupport::ScriptedMessagesCheck check{messages};
  platform::FixedClock clock{platform::DateTime{2026, 4, 7, 9, 30, 0}};
  platform::FixedEnvironment env{"KOJO-PC01", programFolder};
  std::unique_ptr<OrvaApp> app;
};

}  // namespace menu::testing
