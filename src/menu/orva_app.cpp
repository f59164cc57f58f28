/*
 * Ties one program run together: the constructor registers a factory for each window, and start()
 * opens the first one through the dispatcher.
 */
#include "menu/orva_app.h"

#include <memory>

#include "menu/main_menu.h"
#include "menu/menu_texts.h"
#include "menu/output_info_window.h"
#include "menu/pending_screen.h"

namespace menu {

// The clock and the environment are kept by reference, so the caller must keep both alive longer
// than this object.
OrvaApp::OrvaApp(screen::MessageService& messages, const platform::Clock& clock,
                 const platform::Environment& env)
    : screens_(messages), clock_(clock), env_(env) {
  // Open files are closed by this hook when the program ends.
  screens_.addEndHook([this] { state_.files.closeAll(); });
  screens_.registerWindow(std::string(windowName::mainMenu),
                          [this] { return std::make_unique<MainMenu>(*this); });
  screens_.registerWindow(std::string(windowName::outputInfo),
                          [this] { return std::make_unique<OutputInfoWindow>(*this); });
  const std::pair<std::string_view, std::string_view> pending[] = {
      {windowName::historyEntry, text::historyEntryCaption},
      {windowName::ledger, text::ledgerCaption},
      {windowName::initialSettings, text::initialSettingsCaption},
      {windowName::plannedWork, text::plannedWorkCaption},
      {windowName::import, text::importCaption}};
  // The name and caption views are copied into the factory, because the loop variables are gone
  // when a window is built.
  for (const auto& [name, caption] : pending)
    screens_.registerWindow(std::string(name), [this, name, caption] {
      return std::make_unique<PendingScreen>(*this, name, caption);
    });
}

bool OrvaApp::start() {
  return screens_.dispatch([this] { screens_.show(windowName::mainMenu); });
}

}  // namespace menu
