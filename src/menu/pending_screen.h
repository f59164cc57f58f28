#pragma once
// Stands in for a main screen that is not built yet: an empty window under the screen's own name
// and caption that, like the real screens, shows the main menu again when it closes.
#include <string>
#include <string_view>

#include "screen/control.h"
#include "screen/form.h"

namespace menu {

class OrvaApp;

class PendingScreen : public screen::Form {
 public:
  // fixedCaption is the screen's caption before the edition text ("保全履歴登録 ").
  PendingScreen(OrvaApp& app, std::string_view windowName, std::string_view fixedCaption);

  void Form_Load() override;
  void Form_Unload() override;

  screen::Label noticeLabel{*this, "noticeLabel"};
  screen::CommandButton closeButton{*this, "closeButton"};
  // The history screen's elapsed-time label, which the menu writes into.
  screen::Label Label58{*this, "Label58"};

 private:
  OrvaApp& app_;
  std::string fixedCaption_;
};

}  // namespace menu
