// The list screen's explanation: five boxes, one after the other; two lines name the location
// captions as the shared settings hold them when the button is pressed.
#include <string>

#include "lists/list_screen.h"
#include "lists/list_texts.h"
#include "store/messages.h"
#include "store/settings_entries.h"

namespace lists {

namespace sh = store::shared;

void ListScreen::Command24_Click() {
  const store::SharedSettings& settings = state().sharedSettings;
  std::string locations(text::helpBox3LocationHead);
  for (int k = sh::locationLevel1Caption; k <= sh::locationLevel4Caption; ++k) locations += settings[k] + " ";
  const std::string widthLine = std::string(text::helpBox5WidthHead) + settings[sh::locationLevel4Caption] +
                                std::string(text::helpBox5WidthTail);

  const std::string boxes[] = {
      text::MessageLines().add(text::helpBox1).text(),
      text::MessageLines().add(text::helpBox2).text(),
      text::MessageLines().add(text::helpBox3Head).add(locations).add(text::helpBox3Tail).text(),
      text::MessageLines().add(text::helpBox4).text(),
      text::MessageLines().add(text::helpBox5Head).add(widthLine).add(text::helpBox5Tail).text(),
  };
  for (const std::string& box : boxes) store::ask(context(), box, screen::Buttons::OK, store::title::confirm);
}

}  // namespace lists
