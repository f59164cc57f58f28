// Each window's opening on a full-size data folder (50,009 history records, about 183 MB, and
// 50,009 ledger records, about 260 MB), through the Qt front end on the offscreen platform: the
// time from the opening event until the window is painted (its load step, the front end's sync,
// the events that follow and a paint of the whole window). The history and ledger screens are
// opened on the first opening of a day (the ledger index rebuilt) and on a later one; the daily
// report and the analysis conditions with the simple-history cache as the last opening left it.
// The openings take turns in every round, each after the same warming of the memory; the table
// gives the medians with the load average of the run.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QWidget>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "../bench_support.h"
#include "calendar/schedule_screen.h"
#include "gui/front_end.h"
#include "offscreen_main.h"
#include "platform/datetime.h"
#include "platform/files.h"
#include "store/history_record.h"
#include "store/ledger_record.h"
#include "store/messages.h"
#include "store/paths.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"

namespace {

namespace hf = store::historyField;
namespace lf = store::ledgerField;
namespace sh = store::shared;

struct OpeningsRun : bench::ProgramRun<> {
  OpeningsRun() : ProgramRun("window-openings-bench") {
    bench::writeClientSettings(programFolder, dataFolder);
    writeShared("");
    // Two years of jobs, about 68 a day, on 5,000 machines.
    bench::appendRecords(dataPath(store::fileName::history), bench::kFullRecords, [](long long n) {
      store::HistoryEntry e = bench::twoYearsOfJobs(n);
      e[hf::factoryName] = "第" + std::to_string(n % 6 + 1) + "工場";
      e[hf::machineName] = "機器" + std::to_string(n % 1500);
      e[hf::personInCharge] = "担当者" + std::to_string(n % 500);
      return bench::historyRecordBytes(e, "軸受を交換した");
    });
    bench::appendRecords(dataPath(store::fileName::ledger), bench::kFullRecords, [](long long n) {
      store::LedgerRecord r = bench::plannedMachine(n);
      r.setField(lf::factoryName, "第" + std::to_string(n % 6 + 1) + "工場");
      r.setField(lf::machineName, "機器" + std::to_string(n % 1500));
      return std::string(r.bytes());
    });
    app.start();
  }
  // The shared settings with this date of the last ledger index rebuild ("" for none).
  void writeShared(const std::string& lastRebuild) {
    bench::writeSharedSettings(dataFolder, {{sh::calendarStartYearMonth, "2024/04"},
                                            {sh::lastIndexRebuildDate, lastRebuild},
                                            {sh::dailyReportDateBasis, "1"},
                                            {sh::dailyReportStartTime, "00:00"}});
  }
  // Closes the window (untimed), so that the next opening runs its load step.
  void close(std::string_view window) {
    app.screens().dispatch([&] { app.screens().unload(window); });
    QApplication::processEvents();
  }
  // Opens the window and waits until it is painted.
  void open(std::string_view window, const std::function<void()>& prepare = {}) {
    app.screens().dispatch([&] {
      if (prepare) prepare();
      app.screens().show(window);
    });
    QApplication::processEvents();
    if (QWidget* w = frontEnd.windowWidget(std::string(window))) benchmark::DoNotOptimize(w->grab());
    if (!app.screens().isLoaded(window)) notOpened.push_back(std::string(window));
  }
  std::vector<std::string> notOpened;
  gui::FrontEnd frontEnd{app.screens()};
};

constexpr int kRounds = 5;

void Openings(benchmark::State& state) {
  OpeningsRun r;
  store::ProgramState& s = r.app.state();
  const std::size_t historyBytes =
      static_cast<std::size_t>(platform::fileSize(r.dataPath(store::fileName::history)));
  bench::InterleavedRounds rounds;
  auto opening = [&](const std::string& name, std::string_view window, std::function<void()> before,
                     std::function<void()> prepare = {}) {
    rounds.add({name,
                [&r, window, before] {
                  r.close(window);
                  if (before) before();
                },
                [&r, window, prepare] { r.open(window, prepare); }, historyBytes / 4});
  };
  const auto firstOfTheDay = [&r] { r.writeShared(""); };
  const auto laterInTheDay = [&r] { r.writeShared("2026/04/07"); };
  const auto reload = [&r] {
    r.app.screens().dispatch([&] { store::loadSharedSettingsWithRetry(r.app.context()); });
  };
  opening("LedgerScreenFirstOfTheDay", store::window::ledger, firstOfTheDay, reload);
  opening("LedgerScreenLaterInTheDay", store::window::ledger, laterInTheDay, reload);
  opening("HistoryScreenFirstOfTheDay", store::window::historyEntry, firstOfTheDay, reload);
  opening("HistoryScreenLaterInTheDay", store::window::historyEntry, laterInTheDay, reload);
  opening("DailyReport", store::window::plannedWork, {}, [&s] { s.callerMode = calendar::kDailyReportMode; });
  opening("PlannedWorkSchedule", store::window::plannedWork, {}, [&s] { s.callerMode = 0; });
  opening("AnalysisConditions", store::window::analysis, {}, [&s] {
    s.timeFrom = "2024";
    s.timeTo = "04";
  });
  opening("Lists", store::window::lists, {}, [&s] { s.callerMode = 0; });
  opening("ImportAndOrganisation", store::window::import, {});
  opening("SearchAndMail", store::window::searchAndMail, {});
  for (auto _ : state) rounds.run(kRounds, r.folder);
  for (const std::string& w : r.notOpened) std::printf("not opened: %s\n", w.c_str());
  if (!r.notOpened.empty()) state.SkipWithError("a window did not open");
  std::printf(
      "\nwindow openings, time to painted: medians of %d interleaved rounds; load average %s at the start, "
      "%s at the end\n",
      kRounds, rounds.loadAtStart().c_str(), rounds.loadAtEnd().c_str());
  for (const std::string& name : rounds.names()) {
    const bool firstOfDay = name.ends_with("FirstOfTheDay");
    std::printf("%-30s %8.1f ms  aim < %d ms\n", name.c_str(), rounds.seconds(name) * 1e3,
                firstOfDay ? 150 : 100);
  }
}
BENCHMARK(Openings)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);

}  // namespace

int main(int argc, char** argv) {
  return bench::runOnOffscreenQt(argc, argv);
}
