#pragma once
// How an entry screen opens the on-screen keypad: the keypad reads the edit code in callerMode
// when it loads, so the opener sets callerMode first; a preload goes into the keypad's readout
// before it shows.
#include <string>

#include "store/app_services.h"

namespace store {

void openKeypad(AppServices& app, const std::string* preload = nullptr);

}  // namespace store
