#pragma once
// The on-screen keypad Form12: a value keyed with the mouse or typed, for the edit code, cell and
// list its opener named (store::openKeypad). It places itself beside the window it serves, clear of
// that window's buttons where the screen has room (near the place its code names), starts from the
// target's value, and on decide hands the value to the opener through
// store::KeypadValueTaker; the opener writes it where the code says. The keypad keeps what it was
// opened for, whatever callerMode, clickedRow or clickedCol hold by the time the user decides, and
// names that target in them only while the opener takes the value.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "screen/control.h"
#include "screen/form.h"
#include "store/app_services.h"
#include "store/handovers.h"
#include "store/program_state.h"

namespace keypad {

inline constexpr int kKeys = 41;

class KeypadWindow : public screen::Form {
 public:
  explicit KeypadWindow(store::AppServices& app);

  void Form_Load() override;
  // Closed without a value stored: the opener is told, so its cell shows its format again.
  void Form_Unload() override;
  void number_Click(int index);
  void Text1_Click();
  void Text1_KeyPress(int& keyAscii);
  void CANCELENTRY_Click();  // "決 定" with the readout
  void Command2_Click();     // "決 定" with the typed text
  void CENCEL_Click();       // "取消"
  void Command1_Click();     // "閉じる"
  void Command40_Click();    // "説明"
  // Hands the readout to the opener for the code it was opened for; whether it was stored.
  bool storeKeypadValue();

  const store::OpenedFor& openedFor() const { return app_.state().keypadOpenedFor; }
  int keyCount() const { return keyCount_; }
  screen::CommandButton& key(int index) { return *number[static_cast<std::size_t>(index)]; }

  screen::PictureBox Picture1{*this, "Picture1"};
  screen::Label Readout{*this, "Readout"};
  screen::TextBox Text1{*this, "Text1"};
  std::array<std::unique_ptr<screen::CommandButton>, kKeys> number;
  screen::CommandButton CANCELENTRY{*this, "CANCELENTRY"};
  screen::CommandButton Command2{*this, "Command2"};  // after CANCELENTRY: in front of it
  screen::CommandButton CENCEL{*this, "CENCEL"};
  screen::CommandButton Command1{*this, "Command1"};
  screen::CommandButton Command40{*this, "Command40"};

 private:
  void decide();
  // Runs a step of the opener's with the target this keypad was opened for in clickedRow,
  // clickedCol and currentListNo, then gives the opener its own back.
  void withOpenedTarget(const std::function<void(store::KeypadValueTaker&, int editCode)>& step);
  void tellEndedWithoutValue();

  store::AppServices& app_;
  int keyCount_ = 0;
  bool outcomeTold_ = false;  // decided: the opener took the value or was told it has none
};

}  // namespace keypad
