#pragma once
// The program on a small data folder (tests/support/program_fixture.h) with the history screen
// opened as its openers open it: the hand-over variables set, then "form5" shown inside one event.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/orva_app.h"
#include "history/history_entry_screen.h"
#include "mail/search_window.h"
#include "platform/datetime.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/record_file.h"
#include "platform/value_file.h"
#include "screen/messages.h"
#include "store/history_record.h"
#include "store/ledger_record.h"
#include "store/messages.h"
#include "store/paths.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"
#include "support/program_fixture.h"

namespace history::testing {

namespace sh = store::shared;
namespace cl = store::client;
namespace hf = store::historyField;
namespace lf = store::ledgerField;

// The titles of a registration's questions, and the key code of Enter.
inline const std::string kConfirm = "登録確認";
inline const std::string kHistoryCheck = "保全履歴管理確認";
inline constexpr int kEnter = 13;

// The colours a user sees, as the screen's users know them.
inline constexpr screen::Color kRed = 0x0000FF;
inline constexpr screen::Color kRequired = 0xE1E4FF;
inline constexpr screen::Color kRecommended = 0xF5F0FF;
inline constexpr screen::Color kNotNeeded = 0xFFFFE0;
inline constexpr screen::Color kPlain = 0xFFFFFF;
inline constexpr screen::Color kMasked = 0x400000;
inline constexpr screen::Color kFound = 0xE6D8AD;
inline constexpr screen::Color kButton = 0xFFC0C0;
inline constexpr screen::Color kMarker = 0xC0C0FF;
inline constexpr screen::Color kSwitchOn = 0x8080FF;
inline constexpr screen::Color kUnfinished = 0xCBC0FF;
inline constexpr screen::Color kWorkRequest = 0x8CB4D2;

using Fields = testsupport::Fields;

class HistoryScreenTest : public testsupport::ProgramTest {
 protected:
  // Opens the history screen as an opener does: hand-over variables, then the show.
  HistoryEntryScreen& open(int callerMode, long long requestedRecordNo = 0, int reopenFlag = 0,
                           const std::function<void(store::ProgramState&)>& more = {}) {
    return openWindow<HistoryEntryScreen>("form5", [&](store::ProgramState& s) {
      s.callerMode = callerMode;
      s.requestedRecordNo = requestedRecordNo;
      s.reopenFlag = reopenFlag;
      if (more) more(s);
    });
  }
  HistoryEntryScreen& screen() { return app->screens().window<HistoryEntryScreen>("form5"); }
  // Runs a step of the screen inside one event, as its handlers run.
  void run(const std::function<void(HistoryEntryScreen&)>& step) {
    app->screens().dispatch([&] { step(screen()); });
  }
  // The search and mail window the screen opened, or nullptr.
  mail::SearchWindow* searchWindow() {
    return dynamic_cast<mail::SearchWindow*>(app->screens().loadedWindow(store::window::searchAndMail));
  }
};

}  // namespace history::testing
