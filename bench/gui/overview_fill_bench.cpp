// The history overview of 50,009 records drawn by the Qt front end on the offscreen platform: the
// fill of the model followed by the re-read of the models and the repaint it causes, as the user
// sees it after "リスト切り替え". The index is built in memory; the list runs on an empty data folder.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <string>

#include "../bench_support.h"
#include "app/orva_app.h"
#include "gui/front_end.h"
#include "lists/list_screen.h"
#include "platform/datetime.h"
#include "platform/environment.h"
#include "screen/messages.h"
#include "store/messages.h"
#include "store/settings_files.h"

namespace {

constexpr long long kRecords = 50009;

void FillAndDrawOverview(benchmark::State& state) {
  const std::string folder = bench::makeRunFolder("orva-overview-gui-bench");
  bench::OkMessages messages;
  platform::FixedClock clock{platform::DateTime{2026, 4, 7, 9, 0, 0}};
  platform::FixedEnvironment env{"BENCH-PC", folder};
  app::OrvaApp app{messages, clock, env};
  gui::FrontEnd frontEnd(app.screens());
  store::ProgramState& s = app.state();
  s.clientFolder = folder;
  s.dataFolder = folder;
  s.sharedSettings = store::defaultSharedSettings();
  app.screens().dispatch([&] {
    s.callerMode = 81;
    app.screens().show(store::window::lists);
  });
  for (long long j = 1; j <= kRecords; ++j) {
    auto& row = s.historyIndex.row(j);
    row[1] = "2024/05/" + std::to_string(j % 28 + 1);
    row[2] = "搬送コンベアの異音点検 " + std::to_string(j % 500);
    row[3] = "CV" + std::to_string(100000 + j % 3000);
    for (int c = 4; c <= 8; ++c) row[static_cast<std::size_t>(c)] = "位置" + std::to_string(c);
  }
  s.historyCount = kRecords;
  auto& list = app.screens().window<lists::ListScreen>(store::window::lists);
  app.screens().dispatch([&] { list.Picture41.visible = true; });
  QApplication::processEvents();
  for (auto _ : state) {
    app.screens().dispatch([&] { list.fillHistoryOverviewGrid(); });
    QApplication::processEvents();
  }
  if (list.f5Grid9.rows() != kRecords + 1) state.SkipWithError("overview not filled");
}
BENCHMARK(FillAndDrawOverview)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication qt(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
