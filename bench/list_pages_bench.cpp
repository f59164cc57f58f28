// The history list on a full-size history file (50,009 records, about 183 MB): opening it (which
// loads the history index, a walk over every record), painting one page, and moving from page 1
// to the last page. A page reads only the 24 records it shows, so its cost must not grow with the
// file. And the overview of all records: its fill from the index in memory (the model; the Qt side
// is gui/overview_fill_bench.cpp), the whole switch, which also rebuilds the simple-history cache,
// and the exact-match filter with its reset. Each benchmark reports its time as a ratio to one
// plain read of the file.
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
#include "store/settings_entries.h"
#include "store/settings_files.h"

namespace {

namespace hf = store::historyField;

const std::string& dataFolder() {
  static const std::string folder = [] {
    const std::string f = bench::makeRunFolder("orva-list-bench");
    bench::appendRecords(f + std::string(store::fileName::history), bench::kFullRecords, [](long long n) {
      store::HistoryEntry e;
      e[hf::occurrenceDateKey] = "2024/05/" + std::to_string(n % 28 + 1);
      e[hf::subject] = "搬送コンベアの異音点検 " + std::to_string(n);
      e[hf::machineNo] = "CV" + std::to_string(100000 + n % 3000);
      e[hf::factoryName] = n % 2 ? "本社工場" : "第二工場";
      e[hf::machineName] = "ベルトコンベア" + std::to_string(n % 50);
      e[hf::workItem] = n % 3 ? "定期点検" : "故障修理";
      e[hf::actualCost] = std::to_string(n * 37 % 900000);
      e[hf::operatingRatePercent] = std::to_string(n % 100);
      e[hf::labourCost] = std::to_string(n % 7 * 4500);
      e[hf::completionState] = n % 11 == 0 ? "1" : "0";
      e[hf::subjectDetail1] = "駆動側ローラーのベアリングに摩耗があり交換した。";
      return bench::historyRecordBytes(e, "次回は張り調整も行う");
    });
    return f;
  }();
  return folder;
}

std::string historyPath() {
  return dataFolder() + std::string(store::fileName::history);
}

// One program run on the data folder, as if the history screen had opened the list.
struct ListRun : bench::ProgramOnFolder {
  ListRun() : ProgramOnFolder(dataFolder()) {}
  lists::ListScreen& open() {
    app.screens().dispatch([&] {
      app.state().callerMode = 81;
      app.screens().unload(store::window::lists);
      app.screens().show(store::window::lists);
    });
    return app.screens().window<lists::ListScreen>(store::window::lists);
  }
};

void PlainReadHistory(benchmark::State& state) {
  bench::plainRead(state, historyPath());
}
BENCHMARK(PlainReadHistory)->Unit(benchmark::kMillisecond);

// The whole load step of the history mode: the index walk, the grids and the first page.
void OpenHistoryList(benchmark::State& state) {
  ListRun run;
  bench::timeSteps(
      state, historyPath(), [&] { run.app.state().listReturnPos = 0; },
      [&] { benchmark::DoNotOptimize(run.open().listCursor); });
}
BENCHMARK(OpenHistoryList)->Unit(benchmark::kMillisecond);

void PaintOnePage(benchmark::State& state) {
  ListRun run;
  lists::ListScreen& list = run.open();
  bench::timeSteps(
      state, historyPath(), [&] { list.listCursor = 0; },
      [&] { run.app.screens().dispatch([&] { list.showHistoryPage(); }); });
  if (list.f8Grid1.textMatrix(24, 0) != " 24") state.SkipWithError("page 1 not shown");
}
BENCHMARK(PaintOnePage)->Unit(benchmark::kMicrosecond);

// "前　項" on page 1 wraps to the last page, positions 49,993..50,016 (records 49,993..50,009 and
// blank rows).
void MoveToLastPage(benchmark::State& state) {
  ListRun run;
  lists::ListScreen& list = run.open();
  bench::timeSteps(
      state, historyPath(), [&] { list.listPageNo = 1; }, [&] { list.Command2.click(); });
  if (list.f8Grid1.textMatrix(1, 0) != " 49993") state.SkipWithError("last page not shown");
}
BENCHMARK(MoveToLastPage)->Unit(benchmark::kMicrosecond);

// The overview's fill alone, from the index the list loaded.
void FillOverviewModel(benchmark::State& state) {
  ListRun run;
  lists::ListScreen& list = run.open();
  list.Command62.click();
  bench::timeSteps(
      state, historyPath(), [] {},
      [&] { run.app.screens().dispatch([&] { list.fillHistoryOverviewGrid(); }); });
  if (list.f5Grid9.textMatrix(50009, 0) != " 50009") state.SkipWithError("overview not filled");
}
BENCHMARK(FillOverviewModel)->Unit(benchmark::kMillisecond);

// "リスト切り替え" as the user presses it, then "閉じる".
void SwitchToOverview(benchmark::State& state) {
  ListRun run;
  lists::ListScreen& list = run.open();
  bench::timeSteps(
      state, historyPath(), [] {},
      [&] {
        list.Command62.click();
        list.Command73.click();
      });
}
BENCHMARK(SwitchToOverview)->Unit(benchmark::kMillisecond);

// One machine of 3,000 (about 17 hits), then the reset refills every row.
void FilterOverviewAndReset(benchmark::State& state) {
  ListRun run;
  lists::ListScreen& list = run.open();
  list.Command62.click();
  list.f5Grid9.click(7, 3);
  bench::timeSteps(
      state, historyPath(), [] {},
      [&] {
        list.Command74.click();
        list.Command71.click();
      });
}
BENCHMARK(FilterOverviewAndReset)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::runWithRatioTable(argc, argv, "step", "PlainReadHistory",
                                  {{"OpenHistoryList", "(the history index loaded: a walk)"},
                                   {"PaintOnePage", "(24 records read, whatever the size of the file)"},
                                   {"MoveToLastPage", "(24 records read, whatever the size of the file)"},
                                   {"FillOverviewModel", "< 50 ms (from the index in memory)"},
                                   {"SwitchToOverview", "(the fill and the cache rebuild)"},
                                   {"FilterOverviewAndReset", "(the index in memory)"}});
}
