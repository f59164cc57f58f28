// The values of the initial-settings panel: the two start year-months with their panel, the
// three pickers, the labour rate from the keypad and the history workbook's detail layout.
#include <string>

#include "platform/numbers.h"
#include "settings/initial_settings_screen.h"
#include "settings/settings_texts.h"
#include "store/messages.h"
#include "store/settings_entries.h"
#include "store/text_routines.h"

namespace settings {

namespace sh = store::shared;

bool InitialSettingsScreen::storeLabourRate(std::string_view value) {
  store::ProgramState& s = state();
  const std::string rate = store::cutAtNulAndTrim(value);
  // The rate is computed with everywhere: anything but digits would count as another number.
  if (rate.empty() || rate.find_first_not_of("0123456789") != std::string::npos) {
    ask(text::labourRateNotDigits, screen::Buttons::OK, store::title::confirm);
    return false;
  }
  setShared(sh::standardLabourRate, rate);
  Label85.caption = platform::amountFieldText(rate);
  writeSharedChanges();
  Label22.backColor = colour::red;
  s.modifiedFlag = 1;
  return true;
}

}  // namespace settings
