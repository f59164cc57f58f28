#pragma once
// Another PC on the same data folder, in its own process: a program folder of its own with its
// per-PC settings pointing at the shared data folder, its own computer name, message boxes of
// which none is expected unless planned, and its program run started.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/orva_app.h"
#include "platform/datetime.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "screen/messages.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"

namespace testsupport {

class PcRun {
 public:
  PcRun(const std::string& root, int pc, const std::string& dataFolder, const platform::Clock& clock)
      : program_(root + "pc" + std::to_string(pc) + "/"), env_("KOJO-PC0" + std::to_string(pc), program_) {
    platform::makeFolder(program_);
    store::ProgramState s;
    s.clientFolder = program_;
    s.clientSettings[store::client::dataFolderPath] = dataFolder;
    s.clientSettings[store::client::firstStartDone] = "1";
    store::writeClientSettingsFile(s);
    app_ = std::make_unique<app::OrvaApp>(quiet_, clock, env_);
    if (!app_->start()) throw std::runtime_error("no start");
  }
  app::OrvaApp& app() { return *app_; }
  // A window shown on this PC in one event as its menu opens one: the shared settings loaded
  // first (they set the data folder), then what the opener hands over stored.
  template <class Window>
  Window& openWindow(std::string_view name, const std::function<void(store::ProgramState&)>& handOver) {
    app_->screens().dispatch([&] {
      store::loadSharedSettingsWithRetry(app_->context());
      handOver(app_->state());
      app_->screens().show(name);
    });
    return app_->screens().window<Window>(name);
  }
  // A window opened afresh on this PC, as its menu opens one with nothing handed over.
  void openAfresh(std::string_view name) {
    app_->screens().dispatch([&] {
      store::loadSharedSettingsWithRetry(app_->context());
      app_->state().callerMode = 0;
      app_->screens().unload(name);
      app_->screens().show(name);
    });
  }
  // The boxes this PC's step is to show, with their answers.
  screen::ScriptedMessages& messages() { return quiet_; }
  // Throws the first box that was shown unplanned, or planned and not shown.
  void expectNoMessage() {
    quiet_.finish();
    if (!quiet_.mismatches().empty()) throw std::runtime_error(quiet_.mismatches().front());
  }

 private:
  std::string program_;
  screen::ScriptedMessages quiet_;
  platform::FixedEnvironment env_;
  std::unique_ptr<app::OrvaApp> app_;
};

}  // namespace testsupport
