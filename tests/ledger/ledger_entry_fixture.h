#pragma once
// The ledger screen with word lists in memory, the keypad stand-in, and the steps a user takes
// on the entry grids: a click on a cell, a line of the pick list, typing and Enter.
#include <string>
#include <vector>

#include "keypad/keypad_window.h"
#include "ledger_fixture.h"
#include "store/lookup_tables.h"
#include "store/messages.h"
#include "store/settings_files.h"

namespace ledger::testing {

class LedgerEntryTest : public LedgerScreenTest {
 protected:
  // Word j of list n is words[j - 1] with code "C<n>-<j>"; the count takes the closing entry.
  void setList(int n, const std::vector<std::string>& words) {
    store::ProgramState& s = state();
    for (std::size_t j = 0; j < words.size(); ++j) {
      s.listText(n, static_cast<int>(j) + 1) = words[j];
      s.listCode(n, static_cast<int>(j) + 1) =
          store::ListCode::ofText("C" + std::to_string(n) + "-" + std::to_string(j + 1));
    }
    s.listText(n, static_cast<int>(words.size()) + 1).clear();
    // The screen re-reads the shared settings at every reset: the count goes into their file.
    store::updateSharedSettings(app->context(), [&](store::SharedSettings& fresh) {
      fresh[store::shared::itemListCount(n)] = std::to_string(words.size() + 1);
    });
  }
  // Three words "W<n>-1".."W<n>-3" in every list the ledger uses.
  void setLedgerLists() {
    for (int n : {2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 16})
      setList(n, {word(n, 1), word(n, 2), word(n, 3)});
  }
  static std::string word(int n, int j) { return "W" + std::to_string(n) + "-" + std::to_string(j); }

  keypad::KeypadWindow* keypad() {
    return dynamic_cast<keypad::KeypadWindow*>(app->screens().loadedWindow(store::window::keypad));
  }
  void typeAndEnter(screen::TextBox& box, const std::string& text) {
    box.userEdit(text);
    box.typeKey(13);
  }
  // The keypad's decision with this value, as the keypad hands it back.
  void keypadDecides(const std::string& value) {
    run([&](LedgerScreen& f) { f.acceptKeypadValue(value); });
  }
};

}  // namespace ledger::testing
