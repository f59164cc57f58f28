// The planned-work schedule on a full-size ledger (50,009 records of five calendar rows each,
// about 260 MB): the six-, twelve-month and five-year runs over every machine ("全体集計") timed in
// turns with a plain read of the ledger file (sync and memory warming before each step, an
// uncounted first round, medians of the rounds with processor time and the load average), and the
// location list extracted from the 50,009 rows of the ledger index next to that read.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/orva_app.h"
#include "bench_support.h"
#include "calendar/schedule_screen.h"
#include "platform/cp932.h"
#include "platform/datetime.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "store/ledger_record.h"
#include "store/paths.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"

namespace {

namespace lf = store::ledgerField;
namespace sh = store::shared;

const char* const kFactories[] = {"第一工場", "第二工場", "東京工場", "大阪物流センター"};
const char* const kMarks[] = {"○", "●", "△", "▲", "⇒"};

struct ScheduleRun : bench::ProgramRun<> {
  ScheduleRun() : ProgramRun("schedule-bench") {
    bench::writeClientSettings(programFolder, dataFolder);
    bench::writeSharedSettings(dataFolder, {{sh::calendarStartYearMonth, "2020/04"},
                                            {sh::lastIndexRebuildDate, "2026/04/07"},
                                            {sh::equipmentChoiceFromData, "1"}});
    bench::appendRecords(ledgerPath(), bench::kFullRecords, [](long long n) {
      store::LedgerRecord r;
      r.setField(lf::machineNo, "PRS" + std::to_string(100000 + n));
      r.setField(lf::factoryName, kFactories[n % 4]);
      r.setField(lf::processName, "工程" + std::to_string(n % 50));
      r.setField(lf::deviceName, "装置" + std::to_string(n % 1000));
      r.setField(lf::machineName, "機器" + std::to_string(n));  // every name distinct
      r.setField(lf::jobType, "機械");
      for (int j = 1; j <= 5; ++j) {
        r.setCalendarContent(j, "定期点検内容" + std::to_string(j));
        r.setCalendarWorkItem(j, "定期点検" + std::to_string(j));
        r.setCalendarBudget(j, std::to_string(1000 * j + n % 7));
        r.setCalendarCycleMonths(j, "3");
      }
      std::string bytes(r.bytes());
      for (int j = 1; j <= 5; ++j)
        for (int m = 1 + static_cast<int>((n + j) % 3); m <= 240; m += 3)
          bytes.replace(store::LedgerRecord::markOffset(j, m), 2,
                        platform::fixedField(kMarks[(n + m) % 5], 2));
      return bytes;
    });
    app.start();
    app.screens().dispatch([&] {
      store::loadSharedSettingsWithRetry(app.context());
      app.state().callerMode = 0;
      app.screens().show("Form4");
    });
  }
  calendar::PlannedWorkScreen& screen() { return app.screens().window<calendar::PlannedWorkScreen>("Form4"); }
  // One run over every machine from 2026/04 for the period ("0", "1" or "2").
  void runSchedule(const char* period) {
    app.screens().dispatch([&] {
      app.state().sharedSettings[sh::schedulePeriod] = period;
      calendar::PlannedWorkScreen& f = screen();
      f.Command4_Click();
      f.Combo1.setText("2026");
      f.Combo2.setText("04");
      f.Command3_Click();
      if (std::string(period) == "2")
        f.Command16_Click();
      else
        f.Command9_Click();
    });
  }
  std::string ledgerPath() const { return dataPath(store::fileName::ledger); }
};

ScheduleRun& run() {
  static ScheduleRun* r = new ScheduleRun;
  return *r;
}

void PlainReadLedger(benchmark::State& state) {
  bench::plainRead(state, run().ledgerPath());
}
BENCHMARK(PlainReadLedger)->Unit(benchmark::kMillisecond);

// Each run lists every calendar row of every machine.
bool listedAll(ScheduleRun& r) {
  return r.screen().f4Grid1.rows() == 5 * bench::kFullRecords + 3;
}

constexpr int kRounds = 7;
bench::InterleavedRounds& rounds() {
  static bench::InterleavedRounds r;
  return r;
}

// The plain read and the three runs in turns, as one benchmark; their table follows the run.
void ReadsAndSchedulesInTurns(benchmark::State& state) {
  ScheduleRun& r = run();
  const std::size_t bytes = static_cast<std::size_t>(platform::fileSize(r.ledgerPath()));
  std::string buffer;
  const auto add = [&](bench::InterleavedRounds& to) {
    const auto step = [&](const char* name, std::function<void()> body) {
      to.add({name, {}, std::move(body), bytes, true});
    };
    step("PlainReadLedger", [&] { bench::plainReadOnce(r.ledgerPath(), buffer); });
    step("ScheduleSixMonths", [&] { r.runSchedule("0"); });
    step("ScheduleTwelveMonths", [&] { r.runSchedule("1"); });
    step("ScheduleFiveYears", [&] { r.runSchedule("2"); });
  };
  add(rounds());
  for (auto _ : state) rounds().run(kRounds, r.folder);
  if (!listedAll(r)) state.SkipWithError("rows not listed");
}
BENCHMARK(ReadsAndSchedulesInTurns)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);

void ScheduleLocationList(benchmark::State& state) {
  ScheduleRun& r = run();
  for (auto _ : state) r.app.screens().dispatch([&] { r.screen().fillLocationList(); });
  if (r.screen().MSFlexGrid1.rows() != bench::kFullRecords + 2) state.SkipWithError("names not listed");
}
BENCHMARK(ScheduleLocationList)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bench::runWithRatioTable(argc, argv, "walk", "PlainReadLedger",
                           {{"ScheduleLocationList", "<= 1x (index in memory, no file read)"}});
  rounds().printTable(
      "schedules against a plain read of the ledger",
      {{"ScheduleSixMonths", "PlainReadLedger", "<= 2x (every record read, 250,045 rows listed)"},
       {"ScheduleTwelveMonths", "PlainReadLedger", "<= 2x"},
       {"ScheduleFiveYears", "PlainReadLedger", "<= 2x"}});
  return 0;
}
