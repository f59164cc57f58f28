#pragma once
// The program run on a temporary program folder and a data folder beside it, with a fixed clock,
// a fixed computer name and scripted message boxes, and a small data folder: shared settings,
// history records, ledger records. The history screen is opened as its openers open it: the
// hand-over variables set, then "form5" shown inside one event.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/orva_app.h"
#include "history/history_entry_screen.h"
#include "platform/datetime.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/record_file.h"
#include "platform/value_file.h"
#include "screen/messages.h"
#include "store/history_record.h"
#include "store/ledger_record.h"
#include "store/paths.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"
#include "support/program_fixture.h"

namespace history::testing {

namespace sh = store::shared;
namespace cl = store::client;
namespace hf = store::historyField;
namespace lf = store::ledgerField;

// The colours a user sees, as the screen's users know them.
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

// A stored history record with the fields a test cares about.
using Fields = std::map<int, std::string>;

class HistoryScreenTest : public testsupport::ProgramRunTest {
 protected:
  // Appends history records built from fields (the work comment goes in field 77).
  void addHistory(const Fields& fields) {
    store::HistoryEntry e;
    for (const auto& [k, v] : fields) e[k] = v;
    store::HistoryRecord r;
    store::packHistoryRecord(e, e[hf::workComment], r);
    platform::RecordFile f;
    f.open(historyPath(), store::HistoryRecord::kLength);
    f.write(f.count() + 1, r.bytes());
  }
  // n records, record k with subject "件名k" and report number "R-k".
  void addHistories(int n) {
    for (int k = 1; k <= n; ++k)
      addHistory({{hf::subject, "件名" + std::to_string(k)},
                  {hf::reportNo, "R-" + std::to_string(k)},
                  {hf::machineNo, "M-" + std::to_string(k)}});
  }
  void addLedger(const std::string& machineNo, const std::map<int, std::string>& fields = {}) {
    store::LedgerRecord r;
    r.setField(lf::machineNo, machineNo);
    r.setField(lf::factoryName, "第一工場");
    r.setField(lf::processName, "プレス工程");
    r.setField(lf::deviceName, "油圧プレス");
    r.setField(lf::machineName, "200tプレス");
    for (const auto& [k, v] : fields) r.setField(k, v);
    addLedgerRecord(r);
  }
  std::string historyPath() const { return dataFolder + std::string(store::fileName::history); }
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
};

}  // namespace history::testing
