#pragma once
// The history screen with its word lists: every list file written into the data folder (so the
// folder counts as set up and the load reads them), each word with a code, and helpers to reach
// the keypad stand-in and to choose a line of the pick list as a user does.
#include <map>
#include <string>
#include <vector>

#include "history_fixture.h"
#include "keypad/keypad_window.h"
#include "platform/files.h"
#include "platform/value_file.h"
#include "store/item_lists.h"
#include "store/messages.h"
#include "store/paths.h"

namespace history::testing {

class FieldEntryTest : public HistoryScreenTest {
 protected:
  // Word j of list n is "W<n>-<j>" with code "C<n>-<j>" unless the list is given here.
  void writeListsAndSettings(const std::map<int, std::vector<std::string>>& lists,
                             std::map<int, std::string> shared = {}) {
    for (int n = 2; n <= 29; ++n) {
      if (!store::isItemList(n)) continue;
      std::vector<std::string> words;
      if (auto it = lists.find(n); it != lists.end())
        words = it->second;
      else
        for (int j = 1; j <= 3; ++j) words.push_back(defaultWord(n, j));
      platform::ValueWriter file;
      for (std::size_t j = 0; j < words.size(); ++j) {
        file.text("C" + std::to_string(n) + "-" + std::to_string(j + 1));
        file.textEndingLine(words[j]);
        file.endLine();
      }
      file.absent();
      file.textEndingLine("");
      file.endLine();
      platform::writeWholeFile(dataFolder + store::itemListFileName(n), file.bytes());
      shared.emplace(store::shared::itemListCount(n), std::to_string(words.size() + 1));
    }
    writeShared(shared);
  }
  static std::string defaultWord(int n, int j) { return "W" + std::to_string(n) + "-" + std::to_string(j); }

  // The menu's button reads the shared settings, and with them the data folder, before it opens
  // the screen; the word lists are read from there.
  HistoryEntryScreen& openAsTheMenuDoes(int callerMode, long long requestedRecordNo = 0) {
    return open(callerMode, requestedRecordNo, 0,
                [](store::ProgramState& s) { store::dataFolderFromSettings(s); });
  }

  // The keypad when it is loaded, else nullptr.
  keypad::KeypadWindow* keypad() {
    return dynamic_cast<keypad::KeypadWindow*>(app->screens().loadedWindow(store::window::keypad));
  }
  // Chooses line i of the pick list (entry i + 1).
  void pick(int i) { screen().List1.pick(i); }
  // Types the text into the pick-list box and presses Enter.
  void typeAndEnter(screen::TextBox& box, const std::string& text) {
    box.userEdit(text);
    box.typeKey(13);
  }
};

}  // namespace history::testing
