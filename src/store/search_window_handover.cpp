#include "store/search_window_handover.h"

#include <string>

#include "store/messages.h"

namespace store {

void openSearchWindow(AppServices& app, std::string_view openerName, int code, int targetRow) {
  ProgramState& s = app.state();
  const OpenedFor wanted{std::string(openerName), code, targetRow, 0, 0};
  // Shown again while loaded, the window would keep its face and target under the new code.
  if (app.screens().isLoaded(window::searchAndMail) && !(s.searchWindowOpenedFor == wanted))
    app.screens().unload(window::searchAndMail);
  s.searchWindowOpenedFor = wanted;
  s.callerMode = code;
  app.screens().show(window::searchAndMail);
}

}  // namespace store
