// What a registration and the report clean-up cost on a full-size history file (50,009 records):
// the backup copy of the file, the walk that collects the report numbers of one date, and the
// clean-up walk over every record's workbooks. Each reports its time as a ratio to a plain
// sequential read of the same file (counter x_plain_read).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "bench_support.h"
#include "platform/files.h"
#include "platform/record_file.h"
#include "store/history_backup.h"
#include "store/history_record.h"
#include "store/paths.h"
#include "store/program_state.h"
#include "store/report_workbooks.h"

namespace {

constexpr long long kRecords = bench::kFullRecords;
namespace hf = store::historyField;

std::string reportNo(long long n) {
  char text[32];
  std::snprintf(text, sizeof text, "2025%02lld%02lld%06lld", n % 12 + 1, n % 28 + 1, n % 240000);
  return text;
}

// A data folder of full-size Japanese records, each with a report number, a few hundred of them
// with workbooks, and a program folder for the backup.
const std::string& root() {
  static const std::string folder = [] {
    const std::string f = bench::makeRunFolder("orva-registration-bench");
    platform::makeFolder(f + "data/M報告書/");
    platform::makeFolder(f + "program/");
    bench::appendRecords(f + "data/" + std::string(store::fileName::history), kRecords, [](long long n) {
      store::HistoryEntry e;
      e[hf::subject] = "油圧プレス機の油漏れ対応" + std::to_string(n);
      e[hf::machineNo] = "M" + std::to_string(n % 5000);
      e[hf::workItem] = n % 3 ? "定期点検" : "故障修理";
      e[hf::occurrenceDate] = "2025/01/15";
      e[hf::personInCharge] = "山田太郎";
      e[hf::reportNo] = reportNo(n);
      e[hf::subjectDetail1] = "ベアリングの摩耗により異音が発生したため交換した。";
      return bench::historyRecordBytes(e, "部品手配済み、次回点検時に再確認");
    });
    return f;
  }();
  return folder;
}

store::ProgramState programState() {
  store::ProgramState s;
  s.dataFolder = root() + "data/";
  s.clientFolder = root() + "program/";
  return s;
}

std::string historyPath() {
  return root() + "data/" + std::string(store::fileName::history);
}

// Times body once per iteration (after prepare, which is not timed) and reports the mean as a
// ratio to the plain read.
template <typename Body>
void timedAgainstPlainRead(benchmark::State& state, Body body, const std::function<void()>& prepare = {}) {
  const double plain = bench::plainReadSeconds(historyPath());
  double total = 0;
  for (auto _ : state) {
    if (prepare) {
      state.PauseTiming();
      prepare();
      state.ResumeTiming();
    }
    const auto t0 = std::chrono::steady_clock::now();
    body();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  state.counters["x_plain_read"] = total / static_cast<double>(state.iterations()) / plain;
  state.SetBytesProcessed(state.iterations() * static_cast<long long>(store::HistoryRecord::kLength) *
                          kRecords);
}

void PlainSequentialRead(benchmark::State& state) {
  bench::plainRead(state, historyPath());
}
BENCHMARK(PlainSequentialRead)->Unit(benchmark::kMillisecond);

void BackupCopy(benchmark::State& state) {
  const store::ProgramState s = programState();
  timedAgainstPlainRead(state, [&] { store::backupHistoryFile(s); });
}
BENCHMARK(BackupCopy)->Unit(benchmark::kMillisecond);

void ReportNumbersOfOneDate(benchmark::State& state) {
  platform::RecordFile file;
  file.open(historyPath(), store::HistoryRecord::kLength);
  std::size_t found = 0;
  timedAgainstPlainRead(state, [&] { found = store::reportNumbersWithDatePart(file, "20250101").size(); });
  state.counters["numbers"] = static_cast<double>(found);
}
BENCHMARK(ReportNumbersOfOneDate)->Unit(benchmark::kMillisecond);

void CleanUpWalk(benchmark::State& state) {
  const store::ProgramState s = programState();
  platform::RecordFile file;
  file.open(historyPath(), store::HistoryRecord::kLength);
  long long deleted = 0;
  timedAgainstPlainRead(
      state,
      [&] {
        // The walk finds them; the clean-up deletes each (under the lock, not taken here).
        deleted = 0;
        for (const std::string& path : store::smallReportWorkbooks(s, file, 1000)) {
          platform::deleteFile(path);
          ++deleted;
        }
      },
      [&] {
        // 300 workbooks to examine, half of them small enough to go.
        for (long long k = 0; k < 300; ++k)
          platform::writeWholeFile(
              s.dataFolder + "M報告書/保全作業報告書" + reportNo(1 + k * (kRecords / 300)) + ".xls",
              std::string(k % 2 ? 100 : 5000, 'x'));
      });
  state.counters["deleted"] = static_cast<double>(deleted);
}
BENCHMARK(CleanUpWalk)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::runWithRatioTable(argc, argv, "step", "PlainSequentialRead",
                                  {{"BackupCopy", "(a copy of the file with its sync)"},
                                   {"ReportNumbersOfOneDate", "(a walk)"},
                                   {"CleanUpWalk", "(a walk and the workbooks it removes)"}});
}
