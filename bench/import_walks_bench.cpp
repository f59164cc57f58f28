// The two walks of the import screen's organisation panel over 50,009 history records: the reverse
// lookup of a word list (2,000 distinct words, so the walk reads every record) and the ledger made
// anew from the history (5,000 machines), next to a plain read of the history file. After the runs
// a table gives each as a ratio to that read.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench_support.h"
#include "import/record_walks.h"
#include "platform/datetime.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/record_file.h"
#include "store/context.h"
#include "store/history_record.h"
#include "store/paths.h"
#include "store/program_state.h"
#include "store/settings_entries.h"

namespace {

constexpr long long kRecords = bench::kFullRecords;
constexpr long long kWords = 2000;
constexpr long long kMachines = 5000;

namespace hf = store::historyField;

const std::string& dataFolder() {
  static const std::string folder = [] {
    const std::string f = bench::makeRunFolder("orva-import-bench");
    bench::appendRecords(f + std::string(store::fileName::history), kRecords, [](long long n) {
      store::HistoryEntry e;
      e[hf::subject] = "油圧ユニットの点検";
      e[hf::machineNo] = "M" + std::to_string(n % kMachines);
      e[hf::factoryName] = "第一工場";
      e[hf::machineName] = "200tプレス";
      e[hf::jobType] = "機械設備";
      e[hf::workItem] = "故障修理";
      e[hf::phenomenon] = n % 11 == 0 ? std::string() : "異音・振動の発生その" + std::to_string(n % kWords);
      e[hf::occurrenceDate] = "2024/05/01";
      return bench::historyRecordBytes(e);
    });
    return f;
  }();
  return folder;
}

std::string historyPath() {
  return dataFolder() + std::string(store::fileName::history);
}

struct Run : bench::StoreRun {
  Run() : StoreRun(dataFolder()) {}
};

void PlainReadHistory(benchmark::State& state) {
  bench::plainRead(state, historyPath());
}
BENCHMARK(PlainReadHistory)->Unit(benchmark::kMillisecond);

void ReverseLookup(benchmark::State& state) {
  platform::RecordFile history;
  history.open(historyPath(), store::HistoryRecord::kLength);
  const import::MemberOf phenomenon = [](std::string_view record) {
    return store::historyFieldMember(record, hf::phenomenon);
  };
  std::size_t found = 0;
  for (auto _ : state)
    found = import::distinctMemberValues(history, history.count(), phenomenon, {}, 2100).size();
  if (found != kWords) state.SkipWithError("wrong word count");
}
BENCHMARK(ReverseLookup)->Unit(benchmark::kMillisecond);

void LedgerRebuild(benchmark::State& state) {
  Run run;
  long long built = 0;
  std::string backup;
  for (auto _ : state) {
    if (import::rebuildLedgerFromHistory(run.cx, built, backup) != import::RebuildResult::Built)
      state.SkipWithError("failed");
    // Each rebuild keeps the ledger before it under a new name: only the last one is wanted.
    state.PauseTiming();
    if (!backup.empty()) platform::deleteFile(backup);
    state.ResumeTiming();
  }
  if (built != kMachines) state.SkipWithError("wrong machine count");
}
BENCHMARK(LedgerRebuild)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::runWithRatioTable(argc, argv, "walk", "PlainReadHistory",
                                  {{"ReverseLookup", "<= 3x"}, {"LedgerRebuild", "<= 3x"}});
}
