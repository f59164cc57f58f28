// The daily report on a full-size history (50,009 records, about 183 MB): the opening of its face
// (the simple-history cache current, so no walk; the date list built) and one report over every
// record, in interleaved rounds with a plain read of the history file, every step after the same
// settling (bench_support.h). After the runs a table gives the report as a ratio to that read, in
// time and in processor time, and the opening's time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/orva_app.h"
#include "bench_support.h"
#include "calendar/schedule_screen.h"
#include "platform/datetime.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "store/history_record.h"
#include "store/paths.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"

namespace {

namespace hf = store::historyField;
namespace sh = store::shared;

struct DailyRun : bench::ProgramRun<> {
  DailyRun() : ProgramRun("daily-report-bench") {
    bench::writeClientSettings(programFolder, dataFolder);
    bench::writeSharedSettings(dataFolder,
                               {{sh::dailyReportDateBasis, "1"}, {sh::dailyReportStartTime, "00:00"}});
    // Two years of records, about 68 a day.
    bench::appendRecords(historyPath(), bench::kFullRecords, [](long long n) {
      store::HistoryEntry e = bench::twoYearsOfJobs(n);
      e[hf::factoryName] = "第一工場";
      e[hf::personInCharge] = "田中";
      return bench::historyRecordBytes(e, "軸受を交換した");
    });
    bench::ageFile(historyPath());
    app.start();
    openFace();
  }
  void openFace() {
    app.screens().dispatch([&] {
      store::loadSharedSettingsWithRetry(app.context());
      app.state().callerMode = calendar::kDailyReportMode;
      app.screens().unload("Form4");
      app.screens().show("Form4");
    });
  }
  calendar::PlannedWorkScreen& screen() { return app.screens().window<calendar::PlannedWorkScreen>("Form4"); }
  std::string historyPath() const { return dataPath(store::fileName::history); }
};

DailyRun& run() {
  static DailyRun* r = new DailyRun;
  return *r;
}

constexpr int kRounds = 7;
bench::InterleavedRounds& rounds() {
  static bench::InterleavedRounds r;
  return r;
}

// The opening, the report and a plain read of the history in turns, as one benchmark; their table
// follows.
void DailyReportInRounds(benchmark::State& state) {
  DailyRun& d = run();
  bench::InterleavedRounds& r = rounds();
  const auto bytes = static_cast<std::size_t>(platform::fileSize(d.historyPath()));
  r.add(bench::plainReadStep("PlainReadHistory", d.historyPath()));
  r.add({"DailyReportFaceOpening", {}, [&d] { d.openFace(); }, bytes});
  // The first opening in a program run: no rows in memory yet, the cache file current, so its
  // rows are read from it.
  r.add({"DailyReportFaceOpeningFirstInARun",
         {},
         [&d] {
           d.app.state().simpleHistoryCacheProof = {};
           d.openFace();
         },
         bytes});
  r.add({"DailyReportListing",
         {},
         [&d] {
           d.app.screens().dispatch([&] {
             calendar::PlannedWorkScreen& f = d.screen();
             f.Command2_Click();
             f.Combo3.setText("2026");
             f.Combo4.setText("04");
             f.Combo5.setText("06");
             f.Command10_Click();
           });
         },
         bytes});
  for (auto _ : state) r.run(kRounds, d.folder);
  if (d.screen().Combo6.listCount() != 730) state.SkipWithError("dates not listed");
  if (d.screen().f4Grid1.rows() < 60) state.SkipWithError("records not listed");
}
BENCHMARK(DailyReportInRounds)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);

}  // namespace

int main(int argc, char** argv) {
  bench::runInterleaved(argc, argv);
  rounds().printTable(
      "the daily report against a plain read of the history",
      {{"DailyReportFaceOpening", "", "< 100 ms (the cache current: no walk; the date list)"},
       {"DailyReportFaceOpeningFirstInARun", "", "< 100 ms (the cache file read: no walk; the date list)"},
       {"DailyReportListing", "PlainReadHistory", "<= 2x (every record read)"}});
  return 0;
}
