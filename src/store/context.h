#pragma once
// How store procedures are called.
//
// A procedure that the system describes as working on module-level variables takes one
// `const Context&` first: the program state plus the services it may need (message boxes, the
// windows and the end of the program, the clock, the environment). The references inside are
// mutable; the Context itself is only a bundle, cheap to build where it is needed:
//
//   store::Context cx{app.state(), app, app.clock(), app.environment()};
//   store::openHistoryFile(cx);
//
// Pure helpers (record layouts, text routines, pack and unpack of given buffers) take their
// data explicitly and need no Context. Ending the program from store code goes through
// store::endProgram(cx), which closes the file slots before the runtime unwinds.
#include "platform/datetime.h"
#include "platform/environment.h"
#include "screen/runtime.h"
#include "store/program_state.h"

namespace store {

struct Context {
  ProgramState& state;
  screen::Runtime& rt;
  const platform::Clock& clock;
  const platform::Environment& env;
};

// Closes every file and ends the program at once (never returns); the process exits with
// exitStatus (screen::exitDataFailure when the data could not be reached).
[[noreturn]] void endProgram(const Context& cx, int exitStatus = screen::exitSuccess);

// Asks a question or shows a notice and keeps the answer in msgAnswer.
int ask(const Context& cx, std::string_view text, screen::Buttons buttons, std::string_view title);

}  // namespace store
