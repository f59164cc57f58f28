// The two walks of the import screen's organisation panel over 50,009 history records: the reverse
// lookup of a word list (2,000 distinct words, so the walk reads every record) and the ledger made
// anew from the history (5,000 machines), in interleaved rounds with a plain read of the history
// file, every step after the same settling (bench_support.h). After the runs a table gives each
// as a ratio to that read, in time and in processor time, and the rebuild also as a ratio to a
// durable write of a file the size of the ledger it makes, which no rebuild can beat.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench_support.h"
#include "import/record_walks.h"
#include "platform/datetime.h"
#include "platform/environment.h"
#include "platform/file_replace.h"
#include "platform/files.h"
#include "platform/record_file.h"
#include "store/context.h"
#include "store/history_record.h"
#include "store/ledger_record.h"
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

// A file of the rebuilt ledger's size written and flushed as the rebuild writes its own: in large
// runs, then one flush.
void durableWriteOfLedgerSize(const std::string& path) {
  static const std::string run(std::size_t{2} << 20, ' ');
  platform::StagedFile out(path + ".new");
  for (std::size_t left = kMachines * store::LedgerRecord::kLength; left > 0;) {
    const std::size_t n = std::min(left, run.size());
    out.append({run.data(), n});
    left -= n;
  }
  out.commitOver(path);
}

struct Run : bench::StoreRun {
  Run() : StoreRun(dataFolder()) {}
};

constexpr int kRounds = 7;
bench::InterleavedRounds& rounds() {
  static bench::InterleavedRounds r;
  return r;
}

// Both walks in turns with a plain read of the history, as one benchmark; their table follows.
void WalksInRounds(benchmark::State& state) {
  bench::InterleavedRounds& r = rounds();
  const auto bytes = static_cast<std::size_t>(platform::fileSize(historyPath()));
  auto history = std::make_shared<platform::RecordFile>();
  history->open(historyPath(), store::HistoryRecord::kLength);
  auto found = std::make_shared<std::size_t>(0);
  auto run = std::make_shared<Run>();
  auto built = std::make_shared<long long>(0);
  auto backup = std::make_shared<std::string>();
  r.add(bench::plainReadStep("PlainReadHistory", historyPath()));
  // The least a rebuild writes: the ledger it makes, as fast as this disk takes it for good.
  const std::string written = dataFolder() + "ledger-sized.bin";
  r.add({"DurableWriteLedger",
         [=] {
           if (platform::fileExists(written)) platform::deleteFile(written);
         },
         [=] { durableWriteOfLedgerSize(written); }, bytes});
  r.add({"ReverseLookup",
         {},
         [=] {
           const import::MemberOf phenomenon = [](std::string_view record) {
             return store::historyFieldMember(record, hf::phenomenon);
           };
           *found = import::distinctMemberValues(*history, history->count(), phenomenon, {}, 2100).size();
         },
         bytes});
  // Each rebuild keeps the ledger before it under a new name: only the last one is wanted.
  r.add({"LedgerRebuild",
         [=] {
           if (!backup->empty() && platform::fileExists(*backup)) platform::deleteFile(*backup);
         },
         [=] {
           if (import::rebuildLedgerFromHistory(run->cx, *built, *backup) != import::RebuildResult::Built)
             std::abort();
         },
         bytes});
  for (auto _ : state) r.run(kRounds, dataFolder());
  if (*found != kWords) state.SkipWithError("wrong word count");
  if (*built != kMachines) state.SkipWithError("wrong machine count");
}
BENCHMARK(WalksInRounds)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);

}  // namespace

int main(int argc, char** argv) {
  bench::runInterleaved(argc, argv);
  rounds().printTable("walks against a plain read of the history",
                      {{"ReverseLookup", "PlainReadHistory", "<= 3x"},
                       {"LedgerRebuild", "PlainReadHistory", "<= 6x (a step started rarely)"},
                       {"LedgerRebuild", "DurableWriteLedger", "the disk's floor: the ledger it writes"}});
  return 0;
}
