#include "app/orva_app.h"

#include <memory>
#include <string>
#include <string_view>

#include "analysis/analysis_screen.h"
#include "calendar/calendar_results_screen.h"
#include "calendar/schedule_screen.h"
#include "history/history_entry_screen.h"
#include "import/import_screen.h"
#include "keypad/keypad_window.h"
#include "ledger/ledger_screen.h"
#include "lists/list_screen.h"
#include "mail/search_window.h"
#include "menu/main_menu.h"
#include "menu/output_info_window.h"
#include "settings/initial_settings_screen.h"
#include "store/data_files.h"
#include "store/messages.h"
#include "store/overwrite_notices.h"
#include "store/paths.h"

namespace app {

OrvaApp::OrvaApp(screen::MessageService& messages, const platform::Clock& clock,
                 const platform::Environment& env)
    : store::AppServices(messages, clock, env) {
  screen::Application& windows = screens();
  windows.setLockWaitWord(std::string(store::notice::waitingForAnotherPc));
  windows.addEndHook([this] { state().files.closeAll(); });
  // Each user event reads the record files at their paths as the event begins.
  windows.addEventHook([this] { store::beginUserEvent(state()); });
  // Data files a start could not make for another PC's hold: made by the first event that finds
  // the lock free, before its step, which may need them.
  windows.addEventHook([this] { store::makeOwedDataFiles(context()); });
  // A notice of a page maybe written over that its step could not leave: left the same way.
  windows.addEventHook([this] { store::leaveOwedOverwriteNotices(context()); });
  // No record file stays open while no event runs or a box waits for the user: a share with
  // Windows' sharing rules would refuse every other PC's register of it meanwhile.
  windows.addWaitHook([this] { state().files.releaseDescriptors(); });
  // Opening a screen tells a full record file once more; the keypad is part of the screen it
  // serves, not a screen of its own.
  windows.addLoadHook([this](std::string_view name) {
    if (name == store::window::keypad) return;
    state().historyCapacityTold = false;
    state().ledgerCapacityTold = false;
    // An opening never waits for another PC's hold of the update lock: a window that shows
    // nothing until a PC's long step ends looks dead.
    store::beginOpening(state());
  });
  windows.registerWindow(std::string(store::window::mainMenu),
                         [this] { return std::make_unique<menu::MainMenu>(*this); });
  windows.registerWindow(std::string(store::window::outputInfo),
                         [this] { return std::make_unique<menu::OutputInfoWindow>(*this); });
  windows.registerWindow(std::string(store::window::historyEntry),
                         [this] { return std::make_unique<history::HistoryEntryScreen>(*this); });
  windows.registerWindow(std::string(store::window::ledger),
                         [this] { return std::make_unique<ledger::LedgerScreen>(*this); });
  windows.registerWindow(std::string(store::window::lists),
                         [this] { return std::make_unique<lists::ListScreen>(*this); });
  windows.registerWindow(std::string(store::window::calendarResults),
                         [this] { return std::make_unique<calendar::CalendarResultsScreen>(*this); });
  windows.registerWindow(std::string(store::window::analysis),
                         [this] { return std::make_unique<analysis::AnalysisScreen>(*this); });
  windows.registerWindow(std::string(store::window::import),
                         [this] { return std::make_unique<import::ImportScreen>(*this); });
  windows.registerWindow(std::string(store::window::plannedWork),
                         [this] { return std::make_unique<calendar::PlannedWorkScreen>(*this); });
  windows.registerWindow(std::string(store::window::initialSettings),
                         [this] { return std::make_unique<settings::InitialSettingsScreen>(*this); });
  windows.registerWindow(std::string(store::window::searchAndMail),
                         [this] { return std::make_unique<mail::SearchWindow>(*this); });
  windows.registerWindow(std::string(store::window::keypad),
                         [this] { return std::make_unique<keypad::KeypadWindow>(*this); });
}

bool OrvaApp::start() {
  return screens().dispatch([this] { screens().show(store::window::mainMenu); });
}

}  // namespace app
