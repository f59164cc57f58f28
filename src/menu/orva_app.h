#pragma once
// The application object of one program run: the program state, the window registry with its
// message boxes, and the clock and environment it was started with. It registers the main menu
// (the start window) and a stand-in for every main screen that is not built yet; a screen built
// later replaces its stand-in with registerWindow under the same name.
#include "platform/datetime.h"
#include "platform/environment.h"
#include "screen/application.h"
#include "screen/messages.h"
#include "store/context.h"
#include "store/program_state.h"

namespace menu {

class OrvaApp {
 public:
  OrvaApp(screen::MessageService& messages, const platform::Clock& clock, const platform::Environment& env);
  OrvaApp(const OrvaApp&) = delete;
  OrvaApp& operator=(const OrvaApp&) = delete;

  store::ProgramState& state() { return state_; }
  screen::Application& screens() { return screens_; }
  const platform::Clock& clock() const { return clock_; }
  const platform::Environment& environment() const { return env_; }
  store::Context context() { return store::Context{state_, screens_, clock_, env_}; }

  // Shows the main menu through the event dispatch; false when the start ended the program.
  bool start();

 private:
  store::ProgramState state_;
  screen::Application screens_;
  const platform::Clock& clock_;
  const platform::Environment& env_;
};

}  // namespace menu
