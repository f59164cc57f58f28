// The Qt front end's refresh after one cell change of a 50,009-row grid (a full list), on the
// offscreen platform: without row-height overrides, and with 25,000 rows hidden by height as the
// lists and reverse lookups page. The refresh is the re-read of the models that follows every
// event, and the repaint it causes. And the list screen's history overview of 50,009 records:
// its fill followed by that re-read and repaint, from an index built in memory.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <memory>
#include <string>

#include "../bench_support.h"
#include "app/orva_app.h"
#include "gui/front_end.h"
#include "lists/list_screen.h"
#include "offscreen_main.h"
#include "platform/datetime.h"
#include "platform/environment.h"
#include "screen/application.h"
#include "screen/grid.h"
#include "screen/messages.h"
#include "store/messages.h"
#include "store/settings_files.h"

namespace {

constexpr int kRecords = 50009;
constexpr int kHiddenRows = 25000;

class ListWindow : public screen::Form {
 public:
  explicit ListWindow(bool hideRows) : Form("Form8"), hideRows_(hideRows) {
    left = 300, top = 300, width = 18000, height = 11000;
    grid.move(150, 150, 17000, 10000);
  }
  void Form_Load() override {
    grid.redraw = false;
    grid.setCols(12);
    grid.setRows(kRecords + 1);
    grid.setRowHeight(-1, 300);
    for (int c = 0; c < grid.cols(); ++c) {
      grid.setColWidth(c, 1400);
      grid.setTextMatrix(0, c, "項目" + std::to_string(c));
    }
    for (int r = 1; r <= kRecords; ++r) {
      grid.setTextMatrix(r, 0, std::to_string(r));
      grid.setTextMatrix(r, 1, "油圧プレス機");
      grid.setTextMatrix(r, 2, "故障修理");
    }
    if (hideRows_)
      for (int k = 0; k < kHiddenRows; ++k) grid.setRowHeight(2 + 2 * k, 1);
    grid.redraw = true;
  }
  screen::Grid grid{*this, "SF8grid1"};

 private:
  bool hideRows_;
};

void refreshAfterOneCellChange(benchmark::State& state, bool hideRows) {
  screen::ScriptedMessages messages;
  screen::Application app(messages);
  gui::FrontEnd frontEnd(app);
  app.registerWindow("Form8", [hideRows] { return std::make_unique<ListWindow>(hideRows); });
  app.dispatch([&] { app.show("Form8"); });
  QApplication::processEvents();
  auto& grid = app.window<ListWindow>("Form8").grid;
  long long n = 0;
  for (auto _ : state) {
    const int row = 1 + static_cast<int>(n++ % 20);  // a visible row, as a user's edit
    app.dispatch([&] { grid.setTextMatrix(row, 3, "済" + std::to_string(n)); });
    QApplication::processEvents();
  }
  state.counters["overrides"] = static_cast<double>(grid.rowHeightOverrides().size());
}

void RefreshWithoutHeightOverrides(benchmark::State& state) {
  refreshAfterOneCellChange(state, false);
}
BENCHMARK(RefreshWithoutHeightOverrides)->Unit(benchmark::kMillisecond);

void RefreshWith25000HeightOverrides(benchmark::State& state) {
  refreshAfterOneCellChange(state, true);
}
BENCHMARK(RefreshWith25000HeightOverrides)->Unit(benchmark::kMillisecond);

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
  return bench::runOnOffscreenQt(argc, argv);
}
