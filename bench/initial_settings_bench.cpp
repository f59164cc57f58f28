// The initial-settings screen on a data folder whose 26 item lists are full (2,599 words each):
// its load step, which reads every list, and the fill of one list into the editor's grid. After
// the runs a table gives each as a ratio to one plain read of the 26 list files.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "app/orva_app.h"
#include "bench_support.h"
#include "platform/cp932.h"
#include "platform/datetime.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "settings/initial_settings_screen.h"
#include "store/item_lists.h"
#include "store/messages.h"
#include "store/paths.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"

namespace {

// The numbers skip 1, 6 and 15. The same array drives the writing of the files and the plain read,
// so a number added here enters both.
constexpr int kLists[] = {2,  3,  4,  5,  7,  8,  9,  10, 11, 12, 13, 14, 16,
                          17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29};

// The first call builds the folder and later calls return the same path, so the benchmarks share
// one set of files. It holds the client settings, and data/ below it holds the lists and the
// shared settings.
const std::string& folder() {
  static const std::string f = [] {
    const std::string root = bench::makeRunFolder("orva-settings-bench");
    const std::string data = root + "data/";
    platform::makeFolder(data);
    store::ProgramState s;
    s.dataFolder = data;
    s.clientFolder = root;
    s.sharedSettings = store::defaultSharedSettings();
    for (int n : kLists) {
      std::string text;
      // The code repeats after 1,000 words (word 1000 gets C0, word 1001 gets C1), but the word
      // carries the full number and stays unique.
      for (int i = 1; i <= store::kMaxListWords; ++i)
        text += "\"C" + std::to_string(i % 1000) + "\",\"保全項目の語句その" + std::to_string(i) + "\"\r\n";
      text += ",\"\"\r\n";
      platform::writeWholeFile(data + store::itemListFileName(n), platform::toCp932(text));
      // The count takes in the closing entry with the empty word: 2,599 words give 2,600.
      s.sharedSettings[store::shared::itemListCount(n)] = std::to_string(store::kMaxListWords + 1);
    }
    // Written after the loop, because the loop puts the 26 counts into the shared settings.
    store::writeSharedSettingsFile(s);
    s.clientSettings[store::client::dataFolderPath] = data;
    s.clientSettings[store::client::firstStartDone] = "1";
    s.clientSettings[store::client::adminRights] = "1";
    store::writeClientSettingsFile(s);
    return root;
  }();
  return f;
}

// Members are built in the order declared, so app must stay last: its constructor takes the three
// above it.
struct Program {
  Program() : app(messages, clock, env) { app.start(); }
  bench::OkMessages messages;
  platform::FixedClock clock{platform::DateTime{2026, 4, 7, 9, 0, 0}};
  platform::FixedEnvironment env{"BENCH-PC", folder()};
  app::OrvaApp app;
};

// One iteration reads all 26 files, so FillOneList too is measured against the whole set, not
// against its one file.
void PlainReadLists(benchmark::State& state) {
  std::string buffer;
  for (auto _ : state)
    for (int n : kLists) bench::plainReadOnce(folder() + "data/" + store::itemListFileName(n), buffer);
}
BENCHMARK(PlainReadLists)->Unit(benchmark::kMillisecond);

void LoadStep(benchmark::State& state) {
  Program p;
  for (auto _ : state) {
    p.app.screens().dispatch([&] {
      // Without the unload, the screen would still be open from the pass before.
      p.app.screens().unload(store::window::initialSettings);
      p.app.screens().show(store::window::initialSettings);
    });
  }
  if (!p.app.screens().isLoaded(store::window::initialSettings))
    state.SkipWithError("the screen did not open");
}
BENCHMARK(LoadStep)->Unit(benchmark::kMillisecond);

void FillOneList(benchmark::State& state) {
  Program p;
  p.app.screens().dispatch([&] { p.app.screens().show(store::window::initialSettings); });
  auto& w = p.app.screens().window<settings::InitialSettingsScreen>(store::window::initialSettings);
  p.app.state().currentListNo = 16;
  for (auto _ : state) w.fillListGrid();
  // A full list gives 2,601 rows, two more than its words.
  if (w.sf1Grid.rows() != store::kMaxListWords + 2) state.SkipWithError("the list was not filled");
}
BENCHMARK(FillOneList)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // These names must match the benchmark functions above.
  return bench::runWithRatioTable(argc, argv, "step", "PlainReadLists",
                                  {{"LoadStep", "(every list read: the 26 list files)"},
                                   {"FillOneList", "(one list of 2,599 words into the grid)"}});
}
