// The two reverse lookups of the history screen's pick list on full-size data: the history lookup
// over the simple-history cache of 50,009 records and the ledger lookup over the index of 50,009
// ledger rows, each with nearly 20,000 distinct words among the matches, next to a plain read of the
// history file. After the runs a table gives each as a ratio to that read.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <set>
#include <string>

#include "bench_support.h"
#include "history/history_entry_screen.h"
#include "platform/datetime.h"
#include "platform/environment.h"
#include "store/context.h"
#include "store/history_record.h"
#include "store/ledger_index.h"
#include "store/ledger_record.h"
#include "store/paths.h"
#include "store/program_state.h"
#include "store/settings_entries.h"
#include "store/simple_history_cache.h"

namespace {

constexpr long long kRecords = bench::kFullRecords;
constexpr long long kDistinct = 20000;

namespace hf = store::historyField;
namespace lf = store::ledgerField;

// Every seventh record has another job type or factory, every eleventh a blank word.
std::string key(long long n, const char* matching, const char* other) {
  return n % 7 == 0 ? other : matching;
}
std::string word(long long n, const char* stem) {
  return n % 11 == 0 ? std::string() : stem + std::to_string(n % kDistinct);
}

// How many distinct words the matching records carry, counted plainly.
std::size_t expectedWords() {
  std::set<long long> seen;
  for (long long n = 1; n <= kRecords; ++n)
    if (n % 7 != 0 && n % 11 != 0) seen.insert(n % kDistinct);
  return seen.size();
}

const std::string& dataFolder() {
  static const std::string folder = [] {
    const std::string f = bench::makeRunFolder("orva-lookup-bench");
    bench::appendRecords(f + std::string(store::fileName::history), kRecords, [](long long n) {
      store::HistoryEntry e;
      e[hf::subject] = "油圧ユニットの点検";
      e[hf::machineNo] = "M" + std::to_string(n % 5000);
      e[hf::workItem] = "故障修理";
      e[hf::jobType] = key(n, "機械設備", "電気設備");
      e[hf::phenomenon] = word(n, "異音・振動の発生その");
      e[hf::occurrenceDate] = "2024/05/01";
      return bench::historyRecordBytes(e);
    });
    bench::appendRecords(f + std::string(store::fileName::ledger), kRecords, [](long long n) {
      store::LedgerRecord r;
      r.setField(lf::machineNo, "M" + std::to_string(n));
      r.setField(lf::factoryName, key(n, "第一工場", "第二工場"));
      r.setField(lf::processName, word(n, "プレス工程ライン"));
      return std::string(r.bytes());
    });
    return f;
  }();
  return folder;
}

struct Run : bench::StoreRun {
  Run() : StoreRun(dataFolder()) {}
};

void PlainReadHistory(benchmark::State& state) {
  bench::plainRead(state, dataFolder() + std::string(store::fileName::history));
}
BENCHMARK(PlainReadHistory)->Unit(benchmark::kMillisecond);

void HistoryReverseLookup(benchmark::State& state) {
  Run run;
  store::rebuildSimpleHistoryCache(run.cx);
  std::size_t words = 0;
  for (auto _ : state)
    words = history::HistoryEntryScreen::distinctCacheValues(run.state.simpleHistoryCache,
                                                             run.state.historyCount, 10, 20, "機械設備")
                .size();
  if (words != expectedWords()) state.SkipWithError("wrong word count");
}
BENCHMARK(HistoryReverseLookup)->Unit(benchmark::kMillisecond);

void LedgerReverseLookup(benchmark::State& state) {
  Run run;
  store::buildLedgerIndex(run.cx);
  std::size_t words = 0;
  for (auto _ : state)
    words = history::HistoryEntryScreen::distinctIndexValues(run.state.ledgerIndex, run.state.ledgerCount, 3,
                                                             2, "第一工場")
                .size();
  if (words != expectedWords()) state.SkipWithError("wrong word count");
}
BENCHMARK(LedgerReverseLookup)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::runWithRatioTable(
      argc, argv, "lookup", "PlainReadHistory",
      {{"HistoryReverseLookup", "<= 1x (history)"}, {"LedgerReverseLookup", "<= 1x (history)"}});
}
