// The explanation boxes of the screen and the notice of the imports this screen does not carry
// out (the ledger, history and calendar workbooks): they read and write nothing.
#include <string>

#include "import/import_screen.h"
#include "import/import_texts.h"
#include "store/messages.h"

namespace import {

void ImportScreen::Command44_Click() {
  const store::Context cx = context();
  for (int box = 1; box <= text::kScreenHelpBoxes; ++box)
    store::ask(cx, text::screenHelp(box), screen::Buttons::OK, store::title::confirm);
}

void ImportScreen::Command46_Click() {
  store::ask(context(), text::folderHelp(), screen::Buttons::OK, store::title::confirm);
}

void ImportScreen::Command53_Click() {
  store::ask(context(), text::reverseLookupHelp(), screen::Buttons::OK, store::title::confirm);
}

void ImportScreen::importNotBuilt(std::string_view importName) {
  store::ask(context(), text::importNotBuiltNotice(importName), screen::Buttons::OK, store::title::notice);
}

}  // namespace import
