// The history overview on a full-size history file (50,009 records): the fill of the overview
// grid from the history index in memory (the model only; the Qt side is in
// gui/overview_fill_bench.cpp), the whole switch (which also rebuilds the simple-history cache,
// a walk over the file), and the exact-match filter with its reset. Each reports its time as a
// ratio to one plain read of the file.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "app/orva_app.h"
#include "bench_support.h"
#include "lists/list_screen.h"
#include "platform/datetime.h"
#include "platform/environment.h"
#include "screen/messages.h"
#include "store/history_record.h"
#include "store/messages.h"
#include "store/paths.h"
#include "store/settings_files.h"

namespace {

namespace hf = store::historyField;

const std::string& dataFolder() {
  static const std::string folder = [] {
    const std::string f = bench::makeRunFolder("orva-overview-bench");
    bench::appendRecords(f + std::string(store::fileName::history), bench::kFullRecords, [](long long n) {
      store::HistoryEntry e;
      e[hf::occurrenceDateKey] = "2024/05/" + std::to_string(n % 28 + 1);
      e[hf::subject] = "搬送コンベアの異音点検 " + std::to_string(n % 500);
      e[hf::machineNo] = "CV" + std::to_string(100000 + n % 3000);
      e[hf::factoryName] = n % 2 ? "本社工場" : "第二工場";
      e[hf::processName] = "組立工程";
      e[hf::deviceName] = "搬送装置";
      e[hf::machineName] = "ベルトコンベア" + std::to_string(n % 50);
      e[hf::workItem] = n % 3 ? "定期点検" : "故障修理";
      store::HistoryRecord r;
      store::packHistoryRecord(e, "", r);
      return std::string(r.bytes());
    });
    return f;
  }();
  return folder;
}

std::string historyPath() {
  return dataFolder() + std::string(store::fileName::history);
}

// The history list opened over the full file, as the history screen opens it.
struct OverviewRun {
  OverviewRun() {
    store::ProgramState& s = app.state();
    s.clientFolder = dataFolder();
    s.dataFolder = dataFolder();
    s.sharedSettings = store::defaultSharedSettings();
    app.screens().dispatch([&] {
      s.callerMode = 81;
      app.screens().show(store::window::lists);
    });
  }
  lists::ListScreen& list() { return app.screens().window<lists::ListScreen>(store::window::lists); }
  bench::OkMessages messages;
  platform::FixedClock clock{platform::DateTime{2026, 4, 7, 9, 0, 0}};
  platform::FixedEnvironment env{"BENCH-PC", dataFolder()};
  app::OrvaApp app{messages, clock, env};
};

void PlainReadHistory(benchmark::State& state) {
  bench::plainRead(state, historyPath());
}
BENCHMARK(PlainReadHistory)->Unit(benchmark::kMillisecond);

void FillOverviewModel(benchmark::State& state) {
  OverviewRun run;
  lists::ListScreen& list = run.list();
  list.Command62.click();
  bench::timeSteps(
      state, historyPath(), [] {},
      [&] { run.app.screens().dispatch([&] { list.fillHistoryOverviewGrid(); }); });
  if (list.f5Grid9.textMatrix(50009, 0) != " 50009") state.SkipWithError("overview not filled");
}
BENCHMARK(FillOverviewModel)->Unit(benchmark::kMillisecond);

// "リスト切り替え" as the user presses it: the cache rebuild, the layout and the fill.
void SwitchToOverview(benchmark::State& state) {
  OverviewRun run;
  lists::ListScreen& list = run.list();
  bench::timeSteps(
      state, historyPath(), [] {},
      [&] {
        list.Command62.click();
        list.Command73.click();
      });
}
BENCHMARK(SwitchToOverview)->Unit(benchmark::kMillisecond);

// One subject of 500: about 100 hits, then the reset refills all rows.
void FilterAndReset(benchmark::State& state) {
  OverviewRun run;
  lists::ListScreen& list = run.list();
  list.Command62.click();
  list.f5Grid9.click(7, 2);
  bench::timeSteps(
      state, historyPath(), [] {},
      [&] {
        list.Command74.click();
        list.Command71.click();
      });
}
BENCHMARK(FilterAndReset)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
