#pragma once
// How a screen opens the mail, plan and search window: the window's load step chooses its face by
// the code, so one routine stores the code in callerMode, notes who opened it for what, and loads
// the window afresh when it is still loaded for another code or target.
#include <string_view>

#include "store/app_services.h"

namespace store {

// targetRow: the opener's grid row the window serves (the same-work row), 0 for none.
void openSearchWindow(AppServices& app, std::string_view openerName, int code, int targetRow = 0);

}  // namespace store
