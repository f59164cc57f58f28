#include "store/keypad_handover.h"

#include "screen/control.h"
#include "store/messages.h"

namespace store {

void openKeypad(AppServices& app, const std::string* preload) {
  screen::Form& keypad = app.screens().load(window::keypad);
  if (preload)
    if (auto* readout = dynamic_cast<screen::TextBox*>(keypad.findControl("Text1")))
      readout->setText(*preload);
  app.screens().show(window::keypad);
}

}  // namespace store
