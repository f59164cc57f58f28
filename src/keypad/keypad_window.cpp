// The keypad: design state, placement beside the window it serves, preload by the edit code, keys, typed
// entry and the hand-over of the decided value.
#include "keypad/keypad_window.h"

#include <string_view>

#include "keypad/keypad_texts.h"
#include "screen/application.h"
#include "screen/placement.h"
#include "store/handovers.h"
#include "store/keypad_handover.h"
#include "store/ledger_record.h"
#include "store/messages.h"
#include "store/setting_numbers.h"
#include "store/settings_entries.h"
#include "store/text_routines.h"

namespace keypad {

namespace {

constexpr screen::Color kPink = 0xF5F0FF;
constexpr int kHalfWidthAlphanumeric = 8;
static_assert(std::size(text::keys) == kKeys);

enum class Preload { None, OpenerValue, SerialNo, LabourRate };

struct Placement {
  int code;
  std::string_view reference;
  int topOffset, leftOffset;
  Preload preload;
};
constexpr Placement kPlacements[] = {
    {51, store::window::historyEntry, 3800, 4500, Preload::OpenerValue},
    {52, store::window::historyEntry, 4800, 4500, Preload::OpenerValue},
    {520, store::window::historyEntry, 4800, 4500, Preload::None},
    {521, store::window::historyEntry, 4800, 4500, Preload::OpenerValue},
    {53, store::window::historyEntry, 6400, 12000, Preload::OpenerValue},
    {22, store::window::historyEntry, 6400, 6000, Preload::OpenerValue},
    {60, store::window::historyEntry, 6500, 12000, Preload::None},
    {61, store::window::historyEntry, 6500, 12000, Preload::OpenerValue},
    {13, store::window::ledger, 6000, 6000, Preload::SerialNo},
    {17, store::window::ledger, 6000, 6000, Preload::OpenerValue},
    {14, store::window::ledger, 2800, 6500, Preload::OpenerValue},
    {18, store::window::ledger, 3000, 11000, Preload::OpenerValue},
    {20, store::window::initialSettings, 5500, 11000, Preload::None},
    {101, store::window::ledger, 2000, 11000, Preload::OpenerValue},
    {19, store::window::ledger, 4000, 4000, Preload::None},
    // The calendar results window lies over the history screen that opened it, and hands over
    // the budget of its own record.
    {301, store::window::historyEntry, 2200, 11000, Preload::OpenerValue},
    {302, store::window::initialSettings, 6000, 4500, Preload::LabourRate},
};

}  // namespace

KeypadWindow::KeypadWindow(store::AppServices& app) : Form(std::string(store::window::keypad)), app_(app) {
  caption = std::string(text::caption);
  width = 6600;
  height = 3600;
  Readout.move(960, 120, 4800, 375);
  Readout.backColor = kPink;
  Readout.borderStyle = 1;
  Readout.alignment = 1;
  Text1.move(960, 120, 4800, 375);
  Text1.backColor = kPink;
  Picture1.move(120, 120, 735, 375);
  for (int i = 0; i < kKeys; ++i) {
    auto b = std::make_unique<screen::CommandButton>(*this, "number", i);
    b->caption = std::string(text::keys[i]);
    for (const auto& [mark, spoken] : text::spokenMarks)
      if (mark == text::keys[i]) b->spokenAs = std::string(spoken);
    if (i <= 8) {
      b->move(120 + 480 * i, 600, 495, 480);
    } else if (i == 9) {
      b->move(4440, 600, 975, 480);
    } else if (i == 10) {
      b->move(5400, 600, 975, 480);
    } else if (i <= 23) {
      b->move(120 + 480 * (i - 11), 1080, 495, 480);
    } else if (i <= 36) {
      b->move(120 + 480 * (i - 24), 1560, 495, 480);
    } else {
      constexpr int lefts[] = {3240, 3960, 4690, 5520}, widths[] = {735, 735, 855, 855};
      b->move(lefts[i - 37], 2040, widths[i - 37], 480);
    }
    b->onClick = [this, i] { number_Click(i); };
    number[static_cast<std::size_t>(i)] = std::move(b);
  }
  CANCELENTRY.caption = std::string(text::enter);
  CANCELENTRY.move(120, 2040, 3135, 975);
  Command2.caption = std::string(text::enter);
  Command2.move(120, 2040, 3135, 975);
  Command2.visible = false;
  CENCEL.caption = std::string(text::cancel);
  CENCEL.move(3240, 2580, 1000, 435);
  Command1.caption = std::string(text::close);
  Command1.move(4300, 2580, 1000, 435);
  Command40.caption = std::string(text::help);
  Command40.move(5360, 2580, 1000, 435);

  Text1.onClick = [this] { Text1_Click(); };
  Text1.onKeyPress = [this](int& key) { Text1_KeyPress(key); };
  CANCELENTRY.onClick = [this] { CANCELENTRY_Click(); };
  Command2.onClick = [this] { Command2_Click(); };
  CENCEL.onClick = [this] { CENCEL_Click(); };
  Command1.onClick = [this] { Command1_Click(); };
  closeControl = &Command1;  // the title bar's close and Escape close as "閉じる" does
  escapeControl = &Command1;
  Command40.onClick = [this] { Command40_Click(); };
}

void KeypadWindow::Form_Load() {
  store::ProgramState& s = app_.state();
  if (s.keypadOpenedFor.code != s.callerMode)  // shown without the opening routine
    s.keypadOpenedFor = {std::string(store::keypadOpenerOf(s.callerMode)), s.callerMode, s.clickedRow,
                         s.clickedCol, s.currentListNo};
  const store::OpenedFor& openedFor = s.keypadOpenedFor;
  keyCount_ = 0;
  Command2.visible = false;
  Command2.move(120, 2040);
  Command40.visible = !s.clientSettings.isOn(store::client::helpButtonsHidden);
  Text1.visible = true;
  Text1.imeMode = kHalfWidthAlphanumeric;
  Readout.caption.clear();
  const screen::Form* served = app_.screens().loadedWindow(openedFor.opener);
  // Wanted by the field it serves (the code's place by its reference window), else by the served
  // window's corner; it then goes where it covers as few of the served window's buttons as the
  // screen allows, near that place.
  int wantedLeft = served ? served->left : 0, wantedTop = served ? served->top : 0;
  for (const Placement& p : kPlacements) {
    if (p.code != openedFor.code) continue;
    const screen::Form* reference = app_.screens().loadedWindow(p.reference);
    wantedTop = (reference ? reference->top : 0) + p.topOffset;
    wantedLeft = (reference ? reference->left : 0) + p.leftOffset;
    std::string value;
    switch (p.preload) {
      case Preload::None:
        break;
      case Preload::OpenerValue:
        value = s.keypadPreload;
        break;
      case Preload::SerialNo:
        value = s.ledgerRecord.field(store::ledgerField::serialNo);
        break;
      case Preload::LabourRate:
        value = store::standardLabourRate(s.sharedSettings);
        break;
    }
    Readout.caption = store::trimBlanks(value);
    break;
  }
  left = wantedLeft;
  top = wantedTop;
  if (served) {
    const screen::Application& screens = app_.screens();
    // With its frame as shown: a window manager's title bar over a row of buttons covers them.
    const screen::Rect place = screen::placeFrameBeside(*served, width, height, screens.windowFrame(),
                                                        {0, 0, screens.screenWidth(), screens.screenHeight()},
                                                        wantedLeft, wantedTop);
    left = place.left;
    top = place.top;
  }
  // The box says the field it fills in the window it serves: the cell it was opened on, else the
  // box that had the keys there.
  Text1.spokenAs = std::string(text::valueBox);
  if (const screen::Control* field = served ? served->focusedControl() : nullptr) {
    if (field->kind() == screen::ControlKind::Grid)
      Text1.spokenAs = served->spokenCellName(*field, openedFor.row, openedFor.col);
    else if (field->kind() != screen::ControlKind::CommandButton)
      Text1.spokenAs = served->spokenName(*field);
  }
  Text1.setText(Readout.caption);
  // Selected, so that what is typed replaces the value shown, as the first key button does.
  Text1.selectAll();
}

void KeypadWindow::number_Click(int index) {
  Text1.visible = false;
  Command2.visible = false;
  const std::string& key = number[static_cast<std::size_t>(index)]->caption;
  if (keyCount_ == 0)
    Readout.caption = key;
  else
    Readout.caption += key;
  if (keyCount_ < 32767) ++keyCount_;
}

void KeypadWindow::Text1_Click() {
  Command2.visible = true;
}

void KeypadWindow::Text1_KeyPress(int& keyAscii) {
  if (keyAscii != 13) return;
  Readout.caption = store::trimBlanks(Text1.text());
  Text1.visible = false;
  decide();
}

void KeypadWindow::CANCELENTRY_Click() {
  decide();
}

void KeypadWindow::Command2_Click() {
  Readout.caption = store::trimBlanks(Text1.text());
  decide();
}

void KeypadWindow::CENCEL_Click() {
  Readout.caption.clear();
  Text1.setText("");
  Text1.visible = true;
  Text1.setFocus();
  keyCount_ = 0;
}

void KeypadWindow::Command1_Click() {
  app_.screens().unload(name());
}

void KeypadWindow::Command40_Click() {
  store::ask(app_.context(), text::helpText, screen::Buttons::OK, store::title::inputCheck);
}

void KeypadWindow::withOpenedTarget(const std::function<void(store::KeypadValueTaker&, int editCode)>& step) {
  store::ProgramState& s = app_.state();
  const store::OpenedFor openedFor = s.keypadOpenedFor;
  auto* taker = store::loadedTaker<store::KeypadValueTaker>(app_, openedFor.opener);
  if (!taker) return;
  // The taker reads the target this keypad was opened for, whatever the screens changed since;
  // afterwards the opener's cell and list are its own again.
  struct Restore {
    store::ProgramState& s;
    int row, col, listNo;
    ~Restore() { s.clickedRow = row, s.clickedCol = col, s.currentListNo = listNo; }
  } restore{s, s.clickedRow, s.clickedCol, s.currentListNo};
  s.clickedRow = openedFor.row;
  s.clickedCol = openedFor.col;
  s.currentListNo = openedFor.listNo;
  step(*taker, openedFor.code);
}

bool KeypadWindow::storeKeypadValue() {
  bool stored = false;
  withOpenedTarget([&](store::KeypadValueTaker& taker, int code) {
    stored = taker.takeKeypadValue(code, Readout.caption);
  });
  return stored;
}

void KeypadWindow::tellEndedWithoutValue() {
  withOpenedTarget([](store::KeypadValueTaker& taker, int code) { taker.keypadEndedWithoutValue(code); });
}

void KeypadWindow::decide() {
  // The opener hears the outcome once: taking the value, it may close the keypad itself.
  outcomeTold_ = true;
  bool stored = false;
  try {
    stored = storeKeypadValue();
  } catch (...) {
    outcomeTold_ = false;
    throw;
  }
  if (!stored) tellEndedWithoutValue();
  app_.screens().unload(name());
}

void KeypadWindow::Form_Unload() {
  if (!outcomeTold_) tellEndedWithoutValue();
}

}  // namespace keypad
