#include "store/context.h"

namespace store {

void endProgram(const Context& cx, int exitStatus) {
  cx.state.files.closeAll();
  cx.rt.endProgram(exitStatus);
  throw screen::ProgramEnded{};  // a runtime that failed to unwind must not return here
}

int ask(const Context& cx, std::string_view text, screen::Buttons buttons, std::string_view title) {
  cx.state.msgAnswer = cx.rt.msgBox(text, buttons, title);
  return cx.state.msgAnswer;
}

}  // namespace store
