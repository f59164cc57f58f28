// The search window's walks over full-size tables: the equipment list from 50,009 ledger index
// rows and one filter over them, as ratios to one plain read of the index file; the location
// list from 50,009 simple-history cache rows, as a ratio to one plain read of the cache file; and
// the plan face's location list from the index and its fill with "全体集計" over 50,009 ledger
// records, as ratios to one plain read of the ledger file.
#include <benchmark/benchmark.h>

#include <string>

#include "app/orva_app.h"
#include "bench_support.h"
#include "mail/search_window.h"
#include "platform/datetime.h"
#include "platform/environment.h"
#include "store/heading_tables.h"
#include "store/history_record.h"
#include "store/ledger_index.h"
#include "store/ledger_record.h"
#include "store/messages.h"
#include "store/paths.h"
#include "store/record_files.h"
#include "store/search_window_handover.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"
#include "store/simple_history_cache.h"

namespace {

namespace hf = store::historyField;
namespace lf = store::ledgerField;

// Builds the data once, on the first call, since a static local runs its initialiser a single
// time; later calls return the same folder, so the benchmarks share its files. The moduli in the
// two record makers below fix the counts that the benchmarks check, so changing one means working
// out those counts again.
const std::string& dataFolder() {
  static const std::string folder = [] {
    const std::string f = bench::makeRunFolder("orva-search-bench");
    bench::appendRecords(f + std::string(store::fileName::history), bench::kFullRecords, [](long long n) {
      store::HistoryEntry e;
      e[hf::machineNo] = "M" + std::to_string(100000 + n % 3000);
      e[hf::factoryName] = "工場" + std::to_string(n % 7);
      e[hf::processName] = "工程" + std::to_string(n % 60);
      e[hf::deviceName] = "装置" + std::to_string(n % 400);
      e[hf::machineName] = "機械" + std::to_string(n % 2400);
      e[hf::jobType] = n % 3 ? "機械" : "電気";
      e[hf::majorClass] = "大分類" + std::to_string(n % 12);
      return bench::historyRecordBytes(e);
    });
    bench::appendRecords(f + std::string(store::fileName::ledger), bench::kFullRecords, [](long long n) {
      store::LedgerRecord r;
      r.setField(lf::machineNo, "M" + std::to_string(100000 + n));
      // Records with n divisible by 4 go to the second factory, and the same records get the
      // planned mark below, so the filter's count and the plan's count add up to all 50,009.
      r.setField(lf::factoryName, n % 4 ? "第一工場" : "大阪物流センター");
      r.setField(lf::processName, "プレス工程" + std::to_string(n % 30));
      r.setField(lf::deviceName, "油圧装置" + std::to_string(n % 200));
      r.setField(lf::machineName, "油圧プレス" + std::to_string(n % 40));
      r.setField(lf::jobType, n % 3 ? "機械" : "電気");
      // One machine in four has planned work in April 2026 (month 73 of a 2020/04 calendar).
      r.setCalendarWorkItem(1, "定期点検");
      r.setCalendarBudget(1, "5000");
      // Months count from 1: 2026/04 is six years, or 72 months, after 2020/04, which gives 72 + 1
      // = 73. This holds only while SearchRun sets the calendar's start to 2020/04.
      if (n % 4 == 0) r.setCalendarMark(1, 73, store::CalendarMark::Planned);
      return std::string(r.bytes());
    });
    return f;
  }();
  return folder;
}

// The name is turned into a std::string first because a string and a string_view cannot be joined
// with +. A first call also makes the data folder.
std::string path(std::string_view name) {
  return dataFolder() + std::string(name);
}

// One program run on the data folder with the ledger index and the simple-history cache built
// (and written, so their files can be read plainly).
struct SearchRun : bench::ProgramOnFolder {
  // The settings go straight into the state before any window opens. The index is built before it
  // is saved, as the save writes out what the build made.
  SearchRun() : ProgramOnFolder(dataFolder()) {
    store::ProgramState& s = app.state();
    s.sharedSettings[store::shared::equipmentChoiceFromData] = "1";
    s.sharedSettings[store::shared::calendarStartYearMonth] = "2020/04";
    store::initHistoryListColumns(s);
    app.screens().dispatch([&] {
      store::openLedgerFile(app.context());
      store::buildLedgerIndex(app.context());
      store::saveLedgerIndex(app.context());
      store::rebuildSimpleHistoryCache(app.context());
    });
  }
  // Unloads the window first, so that each call goes through a whole opening instead of meeting
  // the window of the call before. The code decides which grid the benchmarks look at afterwards:
  // f5Grid9 for 62, MSFlexGrid1 for 64 and MSFlexGrid9 for 60.
  mail::SearchWindow& open(std::string_view opener, int code) {
    app.screens().dispatch([&] {
      app.screens().unload(store::window::searchAndMail);
      store::openSearchWindow(app, opener, code);
    });
    return app.screens().window<mail::SearchWindow>(store::window::searchAndMail);
  }
};

void PlainReadIndex(benchmark::State& state) {
  // Not used by name, but its constructor writes the index file that is read next.
  SearchRun run;
  bench::plainRead(state, path(store::fileName::ledgerIndex));
}
BENCHMARK(PlainReadIndex)->Unit(benchmark::kMillisecond);

void EquipmentList(benchmark::State& state) {
  SearchRun run;
  // Set inside the step, so the check after the loop needs the step to have run at least once.
  mail::SearchWindow* w = nullptr;
  bench::timeSteps(
      state, path(store::fileName::ledgerIndex), [] {}, [&] { w = &run.open("form5", 62); });
  if (w->f5Grid9.rows() != bench::kFullRecords + 1) state.SkipWithError("not every record listed");
}
BENCHMARK(EquipmentList)->Unit(benchmark::kMillisecond);

// The factory "第一工場" keeps three records in four.
void EquipmentFilter(benchmark::State& state) {
  SearchRun run;
  mail::SearchWindow& w = run.open("form5", 62);
  bench::timeSteps(
      state, path(store::fileName::ledgerIndex),
      [&] {
        // Both clicks come before each Command74 click, so every iteration filters after the same
        // choice.
        run.app.screens().dispatch([&] { w.Command71_Click(); });
        w.f5Grid9.click(1, 2);
      },
      [&] { run.app.screens().dispatch([&] { w.Command74_Click(); }); });
  // Of 50,009 records 12,502 have n divisible by 4, which leaves 37,507. The caption is compared
  // exactly, with its leading space.
  if (w.Label73.caption != " 37507台") state.SkipWithError(("kept: " + w.Label73.caption).c_str());
}
BENCHMARK(EquipmentFilter)->Unit(benchmark::kMillisecond);

void PlainReadCache(benchmark::State& state) {
  // Needed for its constructor, which rebuilds the cache and its file.
  SearchRun run;
  bench::plainRead(state, path(store::fileName::simpleHistoryCache));
}
BENCHMARK(PlainReadCache)->Unit(benchmark::kMillisecond);

void LocationListFromCache(benchmark::State& state) {
  SearchRun run;
  mail::SearchWindow* w = nullptr;
  bench::timeSteps(
      state, path(store::fileName::simpleHistoryCache), [] {}, [&] { w = &run.open("Form8", 64); });
  // The process (60), device (400), job type (3) and major class (12) cycles all divide the 2,400
  // machine names, so they add no combinations: 2,400 places and one more row. The factory's cycle
  // of 7 does not divide 2,400 and would give 16,800 if it counted.
  if (w->MSFlexGrid1.rows() != 2401)
    state.SkipWithError(("rows: " + std::to_string(w->MSFlexGrid1.rows())).c_str());
}
BENCHMARK(LocationListFromCache)->Unit(benchmark::kMillisecond);

void PlainReadLedger(benchmark::State& state) {
  SearchRun run;
  bench::plainRead(state, path(store::fileName::ledger));
}
BENCHMARK(PlainReadLedger)->Unit(benchmark::kMillisecond);

void PlanLocationList(benchmark::State& state) {
  SearchRun run;
  mail::SearchWindow* w = nullptr;
  bench::timeSteps(
      state, path(store::fileName::ledger), [] {}, [&] { w = &run.open("form5", 60); });
  // Factory (4) and machine name (40) repeat within the 200 devices, giving 200 places and two
  // more rows. Processes repeat every 30, so counting them too would give 600.
  if (w->MSFlexGrid9.rows() != 202)
    state.SkipWithError(("rows: " + std::to_string(w->MSFlexGrid9.rows())).c_str());
}
BENCHMARK(PlanLocationList)->Unit(benchmark::kMillisecond);

void PlanFillWholeLedger(benchmark::State& state) {
  SearchRun run;
  mail::SearchWindow* w = nullptr;
  bench::timeSteps(
      state, path(store::fileName::ledger),
      [&] {
        // The window is opened anew in the preparing function, which keeps the opening apart from
        // the Command52 click.
        w = &run.open("form5", 60);
        run.app.screens().dispatch([&] { w->Command53_Click(); });
      },
      [&] { run.app.screens().dispatch([&] { w->Command52_Click(); }); });
  // The marked records are n = 4, 8, ... 50,008, and 50,008 / 4 = 12,502.
  if (w->Label61.caption != "件数 12502") state.SkipWithError(("listed: " + w->Label61.caption).c_str());
}
BENCHMARK(PlanFillWholeLedger)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // A row with a third text is set against the benchmark of that name, the others against
  // PlainReadLedger. These texts must match the benchmark function names.
  return bench::runWithRatioTable(argc, argv, "walk", "PlainReadLedger",
                                  {{"EquipmentList", "(index in memory)", "PlainReadIndex"},
                                   {"EquipmentFilter", "(index in memory)", "PlainReadIndex"},
                                   {"LocationListFromCache", "(cache in memory)", "PlainReadCache"},
                                   {"PlanLocationList", "(index in memory)"},
                                   {"PlanFillWholeLedger", "<= 2x (every record read)"}});
}
