// The survey of one machine over a full-size history file (50,009 records of 3,650 bytes, about
// 183 MB) next to a plain sequential read of the same file. The survey counter
// "x_plain_read" is its time over the plain read's.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_support.h"
#include "platform/datetime.h"
#include "platform/environment.h"
#include "platform/record_file.h"
#include "screen/runtime.h"
#include "store/context.h"
#include "store/equipment_survey.h"
#include "store/history_record.h"
#include "store/paths.h"
#include "store/program_state.h"

namespace {

constexpr long long kRecords = 50009;
constexpr int kMachines = 2000;

// The last four digits alone tell the machines apart, so numbers stay distinct for m below 10000:
// 7 gives "AB070007" and 1999 gives "AB991999".
std::string machineNo(int m) {
  char text[16];
  std::snprintf(text, sizeof text, "AB%02d%04d", m % 100, m);
  return text;
}

using bench::QuietRuntime;

// The data folder is made once per run in a temporary folder and removed at exit.
const std::string& dataFolder() {
  // The static's initialiser runs on the first call only, so both benchmarks read the same files.
  // File names are appended directly to dir, which must therefore end in a slash.
  static const std::string folder = [] {
    const std::string dir = bench::makeRunFolder("orva-survey-bench");
    const char* subjects[] = {"主軸モーター異音発生", "油圧ユニット圧力低下",     "コンベアベルト蛇行調整",
                              "定期点検（月次）",     "センサー誤検知による停止", "冷却水ポンプ交換"};
    const char* workItems[] = {"故障修理", "ちょこ停", "定期点検", "清掃", "改善工事", "部品交換"};
    std::vector<store::HistoryRecord> templates;
    // Full packing is done for 360 templates only. Year, month and day cycle with periods 15, 12
    // and 28, which repeat together after 420, so no two templates share a date; t = 100 gives
    // 2020/05/17. Days stop at 28 to be valid in every month.
    for (int t = 0; t < 360; ++t) {
      store::HistoryEntry e;
      namespace f = store::historyField;
      e[f::subject] = subjects[t % 6];
      e[f::factoryName] = "第一工場";
      e[f::processName] = "プレス工程";
      e[f::deviceName] = "油圧プレス装置";
      e[f::machineName] = "主軸駆動部";
      e[f::workItem] = workItems[t % 6];
      e[f::phenomenon] = "異音・振動";
      e[f::personInCharge] = "保全課　山田";
      // Remainder 1 is also the index of "ちょこ停" in workItems, so only those records carry a stop
      // count.
      e[f::shortStops] = t % 6 == 1 ? "2" : "";
      char date[32];
      std::snprintf(date, sizeof date, "20%02d/%02d/%02d", 10 + t % 15, 1 + t % 12, 1 + t % 28);
      e[f::occurrenceDate] = e[f::completionDate] = date;
      e[f::occurrenceTime] = "08:15";
      e[f::completionTime] = "10:45";
      e[f::workTime] = "02:30";
      e[f::subjectDetail1] = "運転中に主軸付近から異音が発生し、点検の結果ベアリングの摩耗を確認した。";
      e[f::actionDetail1] = "ベアリングを交換し、試運転で異常のないことを確認した。";
      store::HistoryRecord r;
      store::packHistoryRecord(e, "作業コメント", r);
      templates.push_back(r);
    }
    const std::string file = dir + std::string(store::fileName::history);
    bench::appendRecords(file, kRecords, [&](long long n) {
      // The copy leaves the template unchanged for later records; only the machine number is
      // replaced. Record n = 2007 takes template 207 and machine 7.
      store::HistoryRecord r = templates[n % templates.size()];
      r.setText28(store::historyField::machineNo, machineNo(static_cast<int>(n % kMachines)));
      return std::string(r.bytes());
    });
    // The one ledger record, number 1, belongs to machine 7, the machine InvestigateEquipment asks
    // for; its record number and machineNoArg must stay in step with this.
    store::LedgerRecord ledger;
    ledger.setField(store::ledgerField::machineNo, machineNo(7));
    ledger.setCalendarWorkItem(1, "定期点検");
    platform::RecordFile out;
    out.open(dir + std::string(store::fileName::ledger), store::LedgerRecord::kLength);
    out.write(1, ledger.bytes());
    return dir;
  }();
  return folder;
}

std::string historyPath() {
  return dataFolder() + std::string(store::fileName::history);
}

void PlainSequentialRead(benchmark::State& state) {
  bench::plainRead(state, historyPath());
  state.SetBytesProcessed(state.iterations() * static_cast<long long>(store::HistoryRecord::kLength) *
                          kRecords);
}
BENCHMARK(PlainSequentialRead)->Unit(benchmark::kMillisecond);

void InvestigateEquipment(benchmark::State& state) {
  store::ProgramState s;
  s.dataFolder = dataFolder();
  s.machineNoArg = machineNo(7);
  // Both start dates equal the earliest template date, that of t = 0.
  s.mtbfStartTime = "2010/01/01 00:00";
  s.calendarStartDate = "2010/01/01";
  QuietRuntime rt;
  platform::FixedClock clock{platform::DateTime{2024, 4, 1, 9, 0, 0}};
  platform::FixedEnvironment env{"PC01", "/opt/orva/"};
  const store::Context cx{s, rt, clock, env};
  // Measured here rather than taken from PlainSequentialRead, so the ratio exists even when a
  // filter leaves that benchmark out.
  const double plain = bench::plainReadSeconds(historyPath());
  double total = 0;
  for (auto _ : state) {
    // Set again before t0, so every survey starts from ledger record 1 and the reset stays out of
    // total.
    s.currentLedgerNo = 1;
    const auto t0 = std::chrono::steady_clock::now();
    store::investigateEquipment(cx);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    benchmark::DoNotOptimize(s.workCountText);
  }
  // Mean survey time over the plain read's: 3 s in 10 iterations against 0.1 s gives 3.
  state.counters["x_plain_read"] = total / static_cast<double>(state.iterations()) / plain;
  // std::stod throws when the text holds no number, so a survey that leaves no count ends the run
  // instead of showing zero.
  state.counters["works"] = std::stod(s.workCountText);
  state.SetBytesProcessed(state.iterations() * static_cast<long long>(store::HistoryRecord::kLength) *
                          kRecords);
}
BENCHMARK(InvestigateEquipment)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // These strings repeat the benchmark functions' names, so renaming a function means changing
  // them too.
  return bench::runWithRatioTable(argc, argv, "walk", "PlainSequentialRead",
                                  {{"InvestigateEquipment", "<= 3x (history)"}});
}
