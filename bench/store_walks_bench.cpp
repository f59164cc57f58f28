// The whole-file walks of the data store on a full-size data folder (50,009 history records,
// about 183 MB, and 50,009 ledger records, about 260 MB, of Japanese content), in interleaved
// rounds with a plain read of the file each walks, every step after the same settling
// (bench_support.h). After the runs a table gives every walk as a ratio to that read, in time and
// in processor time. The lookup of one machine, far below a walk, is a benchmark of its own.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "platform/datetime.h"
#include "platform/environment.h"
#include "screen/runtime.h"
#include "store/context.h"
#include "store/history_record.h"
#include "store/ledger_index.h"
#include "store/ledger_record.h"
#include "store/paths.h"
#include "store/program_state.h"
#include "store/record_files.h"
#include "store/records_read.h"
#include "store/settings_entries.h"
#include "store/simple_history_cache.h"

namespace {

constexpr long long kRecords = 50009;

using bench::QuietRuntime;

const char* const kFactories[] = {"第一工場", "第二工場", "東京工場", "大阪物流センター"};
const char* const kProcesses[] = {"プレス工程", "溶接工程", "塗装工程", "組立工程", "検査工程"};
const char* const kDevices[] = {"油圧プレス機", "スポット溶接機", "塗装ロボット", "ベルトコンベア",
                                "空気圧縮機"};
const char* const kWorkItems[] = {"故障修理", "ちょこ停", "定期点検", "予防保全"};
const char* const kPhenomena[] = {"異音発生", "油漏れ", "停止", "温度上昇", "振動大"};
const char* const kPersons[] = {"山田太郎", "佐藤花子", "鈴木一郎", "高橋次郎"};

template <std::size_t N>
const char* pick(const char* const (&words)[N], long long n) {
  return words[static_cast<std::size_t>(n) % N];
}

std::string machineNo(long long n) {
  char text[16];
  std::snprintf(text, sizeof text, "M%06lld", n);
  return text;
}

// The data folder is made once per run in a temporary folder and removed at exit.
const std::string& dataFolder() {
  static const std::string folder = [] {
    const std::string f = bench::makeRunFolder("orva-store-bench");
    bench::appendRecords(f + std::string(store::fileName::history), kRecords, [](long long n) {
      store::HistoryEntry e;
      e[store::historyField::subject] = std::string(pick(kDevices, n)) + "の" + pick(kPhenomena, n) + "対応";
      e[store::historyField::machineNo] = machineNo(n % 5000 + 1);
      e[store::historyField::factoryName] = pick(kFactories, n);
      e[store::historyField::processName] = pick(kProcesses, n);
      e[store::historyField::deviceName] = pick(kDevices, n);
      e[store::historyField::machineName] = std::string(pick(kDevices, n)) + std::to_string(n % 40);
      e[store::historyField::workItem] = pick(kWorkItems, n);
      e[store::historyField::phenomenon] = pick(kPhenomena, n);
      e[store::historyField::personInCharge] = pick(kPersons, n);
      e[store::historyField::occurrenceDate] = "2023/" + std::to_string(n % 12 + 10).substr(0, 2) + "/15";
      e[store::historyField::jobType] = "機械設備";
      e[store::historyField::stopMinutes] = std::to_string(n % 240);
      e[store::historyField::labourCost] = std::to_string(n % 9 * 1000);
      e[store::historyField::subjectDetail1] = "ベアリングの摩耗により異音が発生したため交換した。";
      return bench::historyRecordBytes(e, "部品手配済み、次回点検時に再確認");
    });
    bench::appendRecords(f + std::string(store::fileName::ledger), kRecords, [](long long n) {
      store::LedgerRecord r;
      r.setField(store::ledgerField::machineNo, machineNo(n));
      r.setField(store::ledgerField::factoryName, pick(kFactories, n));
      r.setField(store::ledgerField::processName, pick(kProcesses, n));
      r.setField(store::ledgerField::deviceName, pick(kDevices, n));
      r.setField(store::ledgerField::machineName, std::string(pick(kDevices, n)) + std::to_string(n % 40));
      r.setField(store::ledgerField::jobType, "機械設備");
      r.setField(store::ledgerField::majorClass, "生産設備");
      r.setField(store::ledgerField::middleClass, "加工機");
      r.setField(store::ledgerField::minorClass, "プレス");
      r.setField(store::ledgerField::calendarFlag, "1");
      r.setField(store::ledgerField::equipmentMaker, "株式会社アマダ");
      return std::string(r.bytes());
    });
    return f;
  }();
  return folder;
}

struct Run : bench::StoreRun {
  Run() : StoreRun(dataFolder()) {}
};

std::string pathOf(std::string_view name) {
  return dataFolder() + std::string(name);
}

constexpr int kRounds = 7;
bench::InterleavedRounds& rounds() {
  static bench::InterleavedRounds r;
  return r;
}

// An import or a same-work painting looks up one machine per row: 2,000 numbers spread over the
// ledger, one in ten of them not in it. Returns the count found.
long long lookup2000Machines(Run& run) {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> k;
    for (long long i = 1; i <= 2000; ++i)
      k.push_back(i % 10 == 0 ? "X" + machineNo(i) : machineNo(i * 25 - 7));
    return k;
  }();
  long long found = 0;
  // One user action, as an import's or a painting's lookups are: the ledger is counted once.
  static std::uint64_t actions = 0;
  run.rt.event = ++actions;
  for (const std::string& key : keys) {
    run.state.keyWord = key;
    store::findLedgerByMachineNo(run.cx);
    found += run.state.lookupStatus == 2;
  }
  const std::uint64_t action = std::exchange(run.rt.event, 0);
  return run.state.ledgerCountedInEvent == action ? found : -1;
}

// Every walk in turns with a plain read of the file it walks, as one benchmark; their table
// follows the run.
void WalksInRounds(benchmark::State& state) {
  const std::string history = pathOf(store::fileName::history), ledger = pathOf(store::fileName::ledger);
  const auto historyBytes = static_cast<std::size_t>(platform::fileSize(history));
  const auto ledgerBytes = static_cast<std::size_t>(platform::fileSize(ledger));
  bench::InterleavedRounds& r = rounds();
  auto run = std::make_shared<Run>();
  auto fresh = std::make_shared<std::unique_ptr<Run>>();
  auto lookups = std::make_shared<Run>();
  auto found = std::make_shared<long long>(0);
  store::buildLedgerIndex(run->cx);
  r.add(bench::plainReadStep("PlainReadLedger", ledger));
  r.add({"BuildLedgerIndex", {}, [=] { store::buildLedgerIndex(run->cx); }, ledgerBytes});
  r.add({"SaveAndLoadLedgerIndex",
         {},
         [=] {
           store::saveLedgerIndex(run->cx);
           store::loadLedgerIndex(run->cx);
         },
         ledgerBytes});
  // Loaded once: the map of machine numbers is made in the warm-up round, as a run makes it once.
  store::loadLedgerIndex(lookups->cx);
  r.add({"Lookup2000Machines", {}, [=] { *found = lookup2000Machines(*lookups); }, ledgerBytes});
  // The first lookup after a load also makes the map of machine numbers.
  r.add({"FirstLookupAfterLoad",
         [=] {
           store::loadLedgerIndex(run->cx);
           run->state.keyWord = machineNo(kRecords);
         },
         [=] { store::findLedgerByMachineNo(run->cx); }, ledgerBytes});
  // Another PC corrects a ledger record and saves its index row (untimed); this run's first lookup
  // of the next user event follows that write.
  auto writer = std::make_shared<Run>();
  auto followed = std::make_shared<long long>(0);
  r.add({"LookupAfterAnotherPcsCorrection",
         [=] {
           store::loadLedgerIndex(writer->cx);
           static long long n = 100;
           n = n % (kRecords - 1) + 97;
           store::openLedgerFileQuietly(writer->cx);
           store::updateLedgerRecord(writer->state, n, [](store::LedgerRecord& rec) {
             rec.setField(store::ledgerField::factoryName, rec.field(store::ledgerField::factoryName) == "第一工場"
                                                               ? "第二工場"
                                                               : "第一工場");
             return true;
           });
           store::storeLedgerIndexRow(writer->cx, n);
           lookups->rt.event = 0;
           lookups->state.keyWord = machineNo(kRecords);
         },
         [=] {
           store::findLedgerByMachineNo(lookups->cx);
           *followed += lookups->state.lookupStatus == 2;
         },
         ledgerBytes});
  r.add(bench::plainReadStep("PlainReadHistory", history));
  // The digest of every record, as a proof read again (no proof file beside the rows) reads it.
  r.add({"ReadHistoryRecordsDigest", {}, [=] { store::recordsReadFrom(history, store::HistoryRecord::kLength); },
         historyBytes});
  r.add({"RebuildSimpleHistoryCache", {}, [=] { store::rebuildSimpleHistoryCache(run->cx); }, historyBytes});
  // The first rebuild of a program run, when the table takes its memory.
  r.add({"RebuildSimpleHistoryCacheFirstTime", [=] { *fresh = std::make_unique<Run>(); },
         [=] { store::rebuildSimpleHistoryCache((*fresh)->cx); }, historyBytes});
  // The save alone, to tell the walk from the writing of the 50 MB file.
  r.add({"SaveSimpleHistoryCache", {}, [=] { store::saveSimpleHistoryCache(run->cx); }, historyBytes});
  r.add({"LoadHistoryIndex", {}, [=] { store::loadHistoryIndex(run->cx); }, historyBytes});
  // The cache file read as a window's first opening in a run reads it: the history last changed
  // well before the file was written, and no rows held yet.
  bench::ageFile(history);
  auto reader = std::make_shared<std::unique_ptr<Run>>();
  r.add({"ReadSimpleHistoryCacheFile", [=] { *reader = std::make_unique<Run>(); },
         [=] { store::ensureSimpleHistoryCache((*reader)->cx); }, historyBytes});
  // Another PC corrects a history record (untimed); this run's next cache opening follows it.
  auto historyWriter = std::make_shared<Run>();
  auto cacheReader = std::make_shared<Run>();
  r.add({"CacheOpeningAfterAnotherPcsCorrection",
         [=] {
           if (!cacheReader->state.simpleHistoryCacheProof.known()) store::ensureSimpleHistoryCache(cacheReader->cx);
           static long long n = 100;
           n = n % (kRecords - 1) + 89;
           store::openHistoryFileQuietly(historyWriter->cx);
           std::string shown;
           historyWriter->state.files.at(store::slot::history).read(n, shown);
           historyWriter->state.historyRecord.assign(shown);
           store::correctHistoryRecord(historyWriter->state, n, shown);
         },
         [=] { store::ensureSimpleHistoryCache(cacheReader->cx); }, historyBytes});
  for (auto _ : state) r.run(kRounds, dataFolder());
  if (*followed == 0) state.SkipWithError("not found after another PC's correction");
  if (run->state.ledgerIndex.at(kRecords, 1) != machineNo(kRecords)) state.SkipWithError("wrong index");
  if (run->state.simpleHistoryCache.at(kRecords, 0) != " 50009") state.SkipWithError("cache not saved");
  if (run->state.historyIndex.at(kRecords, 9) != " 50009") state.SkipWithError("index short");
  if (run->state.foundLedgerNo != kRecords) state.SkipWithError("not found");
  if (!*reader || (*reader)->state.simpleHistoryCache.at(kRecords, 35).empty())
    state.SkipWithError("cache rows missing");
  // A reading, not a rebuild: the file stays as it is.
  const std::string cacheFile = pathOf(store::fileName::simpleHistoryCache);
  const platform::FileStamp before = platform::fileStamp(cacheFile);
  Run check;
  store::ensureSimpleHistoryCache(check.cx);
  if (platform::fileStamp(cacheFile) != before) state.SkipWithError("cache file rebuilt, not read");
  if (*found != 1800) state.SkipWithError("wrong lookups");
}
BENCHMARK(WalksInRounds)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);

void LookupLastMachine(benchmark::State& state) {
  Run run;
  store::loadLedgerIndex(run.cx);
  run.state.keyWord = machineNo(kRecords);
  for (auto _ : state) store::findLedgerByMachineNo(run.cx);
  if (run.state.foundLedgerNo != kRecords) state.SkipWithError("not found");
}
BENCHMARK(LookupLastMachine)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  bench::runInterleaved(argc, argv);
  rounds().printTable(
      "walks against plain reads",
      {{"BuildLedgerIndex", "PlainReadLedger", "<= 2x (part of the first opening of a day, < 150 ms)"},
       {"SaveAndLoadLedgerIndex", "PlainReadLedger", "<= 5x"},
       {"Lookup2000Machines", "PlainReadLedger", "<= 0.25x"},
       {"FirstLookupAfterLoad", "PlainReadLedger", "(map made once)"},
       {"RebuildSimpleHistoryCache", "PlainReadHistory", "<= 4x (a walk and its save)"},
       {"RebuildSimpleHistoryCacheFirstTime", "PlainReadHistory", "(first in a run)"},
       {"SaveSimpleHistoryCache", "PlainReadHistory", "(part of the rebuild)"},
       {"LoadHistoryIndex", "PlainReadHistory", "<= 5x"},
       {"ReadSimpleHistoryCacheFile", "PlainReadHistory", "(part of a first opening, < 100 ms)"}});
  return 0;
}
