#pragma once
// The keypad opened over the history entry screen, the ledger screen or a small window that takes
// keypad values under another registered name, as its openers open it: callerMode, clickedRow and
// clickedCol set, then store::openKeypad.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "history/history_entry_screen.h"
#include "keypad/keypad_window.h"
#include "ledger/ledger_screen.h"
#include "store/handovers.h"
#include "store/history_record.h"
#include "store/keypad_handover.h"
#include "store/ledger_record.h"
#include "store/messages.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"
#include "support/program_fixture.h"

namespace keypad::testing {

namespace sh = store::shared;
namespace cl = store::client;
namespace hf = store::historyField;
namespace lf = store::ledgerField;

// Stands for a window of another subsystem that takes keypad values: it records them.
class TakerWindow : public screen::Form, public store::KeypadValueTaker {
 public:
  TakerWindow(std::string name, store::ProgramState& s) : Form(std::move(name)), state_(s) {}
  bool takeKeypadValue(int editCode, std::string_view value) override {
    taken.push_back(
        {editCode, std::string(value), state_.clickedRow, state_.clickedCol, state_.currentListNo});
    return true;
  }
  struct Taken {
    int code;
    std::string value;
    int row, col, listNo;
    bool operator==(const Taken&) const = default;
  };
  std::vector<Taken> taken;

 private:
  store::ProgramState& state_;
};

class KeypadTest : public testsupport::ProgramTest {
 protected:
  void writeShared(std::map<int, std::string> entries = {}) {
    entries.emplace(sh::calendarStartYearMonth, "2020/04");
    ProgramTest::writeShared(entries);
  }
  // The program on one history record and one ledger record, with the fake takers registered
  // under the names of the initial settings and the calendar results windows.
  void startWith(std::map<int, std::string> shared = {}, std::map<int, std::string> client = {}) {
    addHistory({{hf::machineNo, "ABCD1234"}, {hf::subject, "件名"}});
    addLedger("ABCD1234", {{lf::serialNo, "SN-77"}});
    writeShared(std::move(shared));
    start(std::move(client));
    for (std::string_view name : {store::window::initialSettings, store::window::calendarResults})
      app->screens().registerWindow(std::string(name), [this, name] {
        return std::make_unique<TakerWindow>(std::string(name), app->state());
      });
  }
  history::HistoryEntryScreen& openEntry() {
    auto& f =
        openWindow<history::HistoryEntryScreen>(store::window::historyEntry, [](store::ProgramState& s) {
          s.callerMode = 81;
          s.requestedRecordNo = 1;
        });
    f.left = 1000;
    f.top = 500;
    return f;
  }
  ledger::LedgerScreen& openLedger() {
    auto& f = openWindow<ledger::LedgerScreen>(store::window::ledger, [&](store::ProgramState& s) {
      store::loadSharedSettingsWithRetry(app->context());
      s.callerMode = 0;
    });
    f.left = 2000;
    f.top = 700;
    return f;
  }
  TakerWindow& openTaker(std::string_view name) {
    app->screens().dispatch([&] { app->screens().show(name); });
    auto& w = app->screens().window<TakerWindow>(name);
    w.left = 3000;
    w.top = 900;
    return w;
  }
  // The opener's click: the code, the cell, then the keypad.
  KeypadWindow& openKeypad(std::string_view opener, int code, int row = 0, int col = 0,
                           const std::string* preload = nullptr) {
    app->screens().dispatch([&] {
      store::ProgramState& s = app->state();
      s.callerMode = code;
      s.clickedRow = row;
      s.clickedCol = col;
      store::openKeypad(*app, opener, preload);
    });
    return keypad();
  }
  KeypadWindow& keypad() { return app->screens().window<KeypadWindow>(store::window::keypad); }
  bool keypadLoaded() { return app->screens().isLoaded(store::window::keypad); }
  // Keys by caption.
  void press(std::string_view captions) {
    for (char c : captions)
      for (int i = 0; i < kKeys; ++i)
        if (keypad().key(i).caption == std::string(1, c)) {
          keypad().key(i).click();
          break;
        }
  }
  void typeAndDecide(const std::string& text) {
    keypad().Text1.click();
    keypad().Text1.userEdit(text);
    keypad().Text1.typeKey(13);
  }
};

}  // namespace keypad::testing
