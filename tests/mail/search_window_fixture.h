#pragma once
// The program on a small data folder with the window that opens the search and mail window loaded
// where a test wants it, and the search window opened as its openers open it.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "history/history_entry_screen.h"
#include "ledger/ledger_screen.h"
#include "lists/list_screen.h"
#include "mail/search_window.h"
#include "store/history_record.h"
#include "store/ledger_record.h"
#include "store/messages.h"
#include "store/search_window_handover.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"
#include "store/text_routines.h"
#include "support/program_fixture.h"

namespace mail::testing {

namespace sh = store::shared;
namespace cl = store::client;
namespace hf = store::historyField;
namespace lf = store::ledgerField;

class SearchWindowTest : public testsupport::ProgramTest {
 protected:
  // The shared settings of a data folder in use (with a calendar start, which the ledger screen
  // wants) and these entries.
  void writeShared(std::map<int, std::string> entries = {}) {
    entries.emplace(sh::calendarStartYearMonth, "2020/04");
    ProgramTest::writeShared(entries);
  }
  // n ledger machines "M-k" with location levels "工場k", "工程k", "装置k", "機械k" and job type "職k".
  void addMachines(int n) {
    for (int k = 1; k <= n; ++k) {
      const std::string t = std::to_string(k);
      addLedger("M-" + t, {{lf::factoryName, "工場" + t},
                           {lf::processName, "工程" + t},
                           {lf::deviceName, "装置" + t},
                           {lf::machineName, "機械" + t},
                           {lf::jobType, "職" + t}});
    }
  }
  // The history entry screen on record 1 (added when there is none), placed at left, top.
  history::HistoryEntryScreen& openEntry(int left = 1000, int top = 500) {
    auto& f =
        openWindow<history::HistoryEntryScreen>(store::window::historyEntry, [](store::ProgramState& s) {
          s.callerMode = 81;
          s.requestedRecordNo = 1;
        });
    f.left = left;
    f.top = top;
    return f;
  }
  ledger::LedgerScreen& openLedger(int left = 1000, int top = 500) {
    auto& f = openWindow<ledger::LedgerScreen>(store::window::ledger, [&](store::ProgramState& s) {
      store::loadSharedSettingsWithRetry(app->context());
      s.callerMode = 0;
    });
    f.left = left;
    f.top = top;
    return f;
  }
  lists::ListScreen& openList(int mode, int left = 1000, int top = 500) {
    auto& f = openWindow<lists::ListScreen>(store::window::lists, [&](store::ProgramState& s) {
      store::loadSharedSettingsWithRetry(app->context());
      s.callerMode = mode;
    });
    f.left = left;
    f.top = top;
    return f;
  }
  // Opens the window as its openers do, inside one event.
  SearchWindow& openSearch(std::string_view opener, int code, int targetRow = 0) {
    app->screens().dispatch([&] { store::openSearchWindow(*app, opener, code, targetRow); });
    return search();
  }
  SearchWindow& search() { return app->screens().window<SearchWindow>(store::window::searchAndMail); }
  bool searchLoaded() { return app->screens().isLoaded(store::window::searchAndMail); }
  void run(const std::function<void(SearchWindow&)>& step) {
    app->screens().dispatch([&] { step(search()); });
  }
  // The equipment list's column c of rows 1..rows-1.
  std::vector<std::string> listed(int c = 1) {
    std::vector<std::string> out;
    for (int r = 1; r < search().f5Grid9.rows(); ++r) out.push_back(search().f5Grid9.textMatrix(r, c));
    return out;
  }
};

}  // namespace mail::testing
