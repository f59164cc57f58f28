#pragma once
// The program on a small data folder (tests/support/program_fixture.h) with the analysis
// conditions screen opened as the history screen's "解　析" opens it: the start year and month of
// the first dated record handed over, the history counted, then "Form6" shown inside one event.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "analysis/analysis_screen.h"
#include "platform/files.h"
#include "store/history_record.h"
#include "store/paths.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"
#include "support/program_fixture.h"

namespace analysis::testing {

namespace sh = store::shared;
namespace cl = store::client;
namespace hf = store::historyField;

inline constexpr screen::Color kLit = 0xC0C0FF;
inline constexpr screen::Color kWhite = 0xFFFFFF;
inline constexpr int kFocusNone = 0, kFocusHeavy = 2;

class AnalysisScreenTest : public testsupport::ProgramTest {
 protected:
  // An open analysis screen is closed first, which shows the history screen again; the history
  // screen then hands over and unloads itself.
  AnalysisScreen& open(const std::string& year = "2015", const std::string& month = "04") {
    app->screens().dispatch([&] {
      app->screens().unload("Form6");
      store::ProgramState& s = app->state();
      store::dataFolderFromSettings(s);  // as the menu does before it opens the history screen
      s.timeFrom = year;
      s.timeTo = month;
      s.historyCount =
          platform::fileExists(historyPath())
              ? static_cast<long long>(platform::fileSize(historyPath())) / store::HistoryRecord::kLength
              : 0;
      app->screens().show("Form6");
      app->screens().unload("form5");
    });
    return screen();
  }
  // A new run of the program on this PC's settings file as the last run left it.
  void restart() {
    app.reset();
    app = std::make_unique<app::OrvaApp>(messages, clock, env);
    ASSERT_TRUE(app->start());
  }
  AnalysisScreen& screen() { return app->screens().window<AnalysisScreen>("Form6"); }
  const store::AnalysisConditions& conditions() { return state().analysis; }
  // This PC's settings as the file holds them.
  std::string clientEntry(int k) {
    store::ProgramState s;
    s.clientFolder = programFolder;
    store::loadClientSettings(s);
    return s.clientSettings[k];
  }
  // Records with these location levels and persons (blank texts stay blank).
  void addPlaces(std::initializer_list<std::array<const char*, 5>> rows) {
    for (const auto& r : rows)
      addHistory({{hf::occurrenceDate, "2015/04/01"},
                  {hf::factoryName, r[0]},
                  {hf::processName, r[1]},
                  {hf::deviceName, r[2]},
                  {hf::machineName, r[3]},
                  {hf::personInCharge, r[4]}});
  }
  // The names of one list column, top down, up to the first blank.
  std::vector<std::string> listColumn(int c) {
    std::vector<std::string> names;
    const screen::Grid& g = screen().sf6grid3;
    for (int r = 1; r < g.rows() && !g.textMatrix(r, c).empty(); ++r) names.push_back(g.textMatrix(r, c));
    return names;
  }
  std::vector<std::string> levelValues() {
    std::vector<std::string> v;
    for (int r = 0; r < 4; ++r) v.push_back(screen().sf6grid1.textMatrix(r, 1));
    return v;
  }
};

}  // namespace analysis::testing
