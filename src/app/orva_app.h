#pragma once
// The application object of one program run. It sits above the subsystems: it owns the program
// state, the windows with their message boxes, the clock and the environment (through
// store::AppServices) and registers every window by name. The windows know one another only by
// these names.
#include "platform/datetime.h"
#include "platform/environment.h"
#include "screen/messages.h"
#include "store/app_services.h"

namespace app {

class OrvaApp : public store::AppServices {
 public:
  OrvaApp(screen::MessageService& messages, const platform::Clock& clock, const platform::Environment& env);

  // Shows the main menu through the event dispatch; false when the start ended the program.
  bool start();
};

}  // namespace app
