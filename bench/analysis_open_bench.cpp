// Opening the analysis conditions screen on full-size data: its load step brings the simple-history
// cache up to date with 50,009 history records (a walk on the first opening of a run or after the
// history changed, none otherwise) and lists the distinct location names and persons found in it
// (here 5,000 persons, more than the old comparison limit of 2,100), next to a plain read of the
// history file. After the runs a table gives each as a ratio to that read. A later opening, which
// finds the cache current and walks nothing, is timed to painted by gui/window_openings_bench.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "analysis/analysis_screen.h"
#include "app/orva_app.h"
#include "bench_support.h"
#include "platform/datetime.h"
#include "platform/environment.h"
#include "store/history_record.h"
#include "store/messages.h"
#include "store/paths.h"
#include "store/settings_entries.h"
#include "store/simple_history_cache.h"

namespace {

constexpr long long kRecords = bench::kFullRecords;
constexpr int kPersons = 5000;

namespace hf = store::historyField;

const std::string& dataFolder() {
  static const std::string folder = [] {
    const std::string f = bench::makeRunFolder("orva-analysis-bench");
    bench::appendRecords(f + std::string(store::fileName::history), kRecords, [](long long n) {
      store::HistoryEntry e;
      e[hf::occurrenceDate] = "2015/04/01";
      e[hf::subject] = "油圧ユニットの点検";
      e[hf::factoryName] = "第" + std::to_string(n % 6 + 1) + "工場";
      e[hf::processName] = "工程" + std::to_string(n % 40);
      e[hf::deviceName] = n % 11 == 0 ? std::string() : "装置" + std::to_string(n % 300);
      e[hf::machineName] = "機器" + std::to_string(n % 1500);
      e[hf::personInCharge] = "担当者" + std::to_string(n % kPersons);
      e[hf::workItem] = "故障修理";
      return bench::historyRecordBytes(e);
    });
    bench::ageFile(f + std::string(store::fileName::history));
    return f;
  }();
  return folder;
}

struct Run {
  bench::OkMessages messages;
  platform::FixedClock clock{platform::DateTime{2026, 4, 1, 9, 0, 0}};
  platform::FixedEnvironment env{"PC01", "/tmp/"};
  app::OrvaApp app{messages, clock, env};
  Run() {
    store::ProgramState& s = app.state();
    s.dataFolder = dataFolder();
    s.clientSettings[store::client::dataFolderPath] = dataFolder();
    s.timeFrom = "2015";
    s.timeTo = "04";
    s.historyCount = kRecords;
  }
  // As the history screen's "解　析" opens it.
  std::size_t open() {
    app.screens().dispatch([&] { app.screens().show(store::window::analysis); });
    return app.screens().window<analysis::AnalysisScreen>(store::window::analysis).sf6grid3.rows();
  }
};

void PlainReadHistory(benchmark::State& state) {
  bench::plainRead(state, dataFolder() + std::string(store::fileName::history));
}
BENCHMARK(PlainReadHistory)->Unit(benchmark::kMillisecond);

// The part of the opening that is the cache rebuild, to tell what the name list adds.
void RebuildCacheOnly(benchmark::State& state) {
  Run run;
  for (auto _ : state) store::rebuildSimpleHistoryCache(run.app.context());
}
BENCHMARK(RebuildCacheOnly)->Unit(benchmark::kMillisecond);

void OpenAnalysisScreenFirstInARun(benchmark::State& state) {
  // A program run of its own for each opening (made and ended untimed): the rows of the cache are
  // not in memory yet, so the opening reads them from the cache file the rebuilds left current.
  std::size_t rows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto run = std::make_unique<Run>();
    state.ResumeTiming();
    rows = run->open();
    state.PauseTiming();
    run.reset();
    state.ResumeTiming();
  }
  if (rows != kPersons + 2) state.SkipWithError("wrong name count");
}
BENCHMARK(OpenAnalysisScreenFirstInARun)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::runWithRatioTable(
      argc, argv, "step", "PlainReadHistory",
      {{"RebuildCacheOnly", "<= 3x (a walk and its save, as the other walks)"},
       {"OpenAnalysisScreenFirstInARun", "well below the rebuild (the cache file read, no walk)"}});
}
