#pragma once
// Stands in for a window that is not built yet: an empty window under the window's own name and
// caption. It records what its opener handed over when it loaded, so the screens that open it can
// be tested now, and on closing it goes back the way the real window would: a main screen shows
// the main menu, a list or analysis window shows the history screen again, an auxiliary window
// just closes over its caller.
#include <string>
#include <string_view>

#include "screen/control.h"
#include "screen/form.h"
#include "store/app_services.h"

namespace app {

class StandInScreen : public screen::Form {
 public:
  // fixedCaption is the caption before the edition text ("保全履歴登録 "); returnTo is the window
  // shown when it closes ("" for none).
  StandInScreen(store::AppServices& app, std::string_view windowName, std::string_view fixedCaption,
                std::string_view returnTo);

  void Form_Load() override;
  void Form_Unload() override;

  // What the opener had stored when this window loaded.
  struct HandOver {
    int callerMode = 0;
    long long requestedRecordNo = 0;
    int reopenFlag = 0;
    long long currentHistoryNo = 0;
    long long currentLedgerNo = 0;
  };
  const HandOver& openedWith() const { return openedWith_; }

  screen::Label noticeLabel{*this, "noticeLabel"};
  screen::CommandButton closeButton{*this, "closeButton"};
  // The history screen's elapsed-time label, which the menu writes into.
  screen::Label Label58{*this, "Label58"};
  // The keypad's readout, which its openers may preload; hidden.
  screen::TextBox Text1{*this, "Text1"};

 private:
  store::AppServices& app_;
  std::string fixedCaption_;
  std::string returnTo_;
  HandOver openedWith_;
};

}  // namespace app
