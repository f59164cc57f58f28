#pragma once
// The ledger screen on a small data folder: shared settings with a calendar start, ledger
// records built from their fields and calendar, and the screen opened as its openers open it:
// the hand-over variables set, then "Form1" shown inside one event.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "ledger/ledger_screen.h"
#include "platform/files.h"
#include "platform/record_file.h"
#include "store/ledger_record.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"
#include "support/program_fixture.h"

namespace ledger::testing {

namespace sh = store::shared;
namespace cl = store::client;
namespace lf = store::ledgerField;

// The colours a user sees, as the screen's users know them.
inline constexpr screen::Color kRequired = 0xE1E4FF;
inline constexpr screen::Color kRecommended = 0xF5F0FF;
inline constexpr screen::Color kResult = 0xFFFFE0;
inline constexpr screen::Color kTitle = 0xE6D8AD;
inline constexpr screen::Color kMasked = 0x400000;
inline constexpr screen::Color kMarker = 0xC0C0FF;
inline constexpr screen::Color kButton = 0xFFC0C0;
inline constexpr screen::Color kSheetPresent = 0xC1B6FF;

using Fields = std::map<int, std::string>;

class LedgerScreenTest : public testsupport::ProgramTest {
 protected:
  // The shared settings of a data folder in use: a calendar start of 2020/04 unless the entries
  // say otherwise.
  void writeLedgerShared(Fields entries = {}) {
    entries.emplace(sh::calendarStartYearMonth, "2020/04");
    writeShared(entries);
  }
  // Appends a ledger record with these fields; calendar fills its calendar.
  void addLedger(const Fields& fields, const std::function<void(store::LedgerRecord&)>& calendar = {}) {
    store::LedgerRecord r;
    for (const auto& [k, v] : fields) r.setField(k, v);
    if (calendar) calendar(r);
    addLedgerRecord(r);
  }
  // n records, record k with machine number "M-k" and location level 1 "工場k".
  void addLedgers(int n) {
    for (int k = 1; k <= n; ++k)
      addLedger({{lf::machineNo, "M-" + std::to_string(k)}, {lf::factoryName, "工場" + std::to_string(k)}});
  }
  void writeFile(const std::string& path, std::string_view bytes) {
    platform::makeFolder(path.substr(0, path.rfind('/') + 1));
    platform::writeWholeFile(path, bytes);
  }
  // A file the picture box takes for a JPEG.
  void writePicture(const std::string& path) { writeFile(path, "\xFF\xD8\xFF\xE0picture"); }

  // Opens the ledger screen as an opener does: the shared settings reloaded (which also points
  // the data folder at the settings' one), the hand-over variables, then the show.
  LedgerScreen& open(int callerMode = 0, long long requestedRecordNo = 0,
                     const std::function<void(store::ProgramState&)>& more = {}) {
    return openWindow<LedgerScreen>("Form1", [&](store::ProgramState& s) {
      store::loadSharedSettingsWithRetry(app->context());
      s.callerMode = callerMode;
      s.requestedRecordNo = requestedRecordNo;
      if (more) more(s);
    });
  }
  LedgerScreen& screen() { return app->screens().window<LedgerScreen>("Form1"); }
  // Runs a step of the screen inside one event, as its handlers run.
  void run(const std::function<void(LedgerScreen&)>& step) {
    app->screens().dispatch([&] { step(screen()); });
  }
  long long ledgerBytes() {
    return platform::fileExists(ledgerPath()) ? platform::fileSize(ledgerPath()) : 0;
  }
};

}  // namespace ledger::testing
