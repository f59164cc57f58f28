// The list screen's upkeep of the record files on a full-size data folder (50,009 history records,
// about 183 MB, and 50,009 ledger records, about 260 MB): the walk that opens each panel, the
// sort of each file into its provisional copy, and the sort with its register step (the copy
// flushed to disk, the old file kept as a backup, the rename, and the tables following in memory).
//
// A sort cannot cost less than one read and one write of the file, so it is compared with a plain
// copy of the same file to a new name, and a walk with a plain read, made in the same process and
// round: each side's previous output is removed before its timing, neither is flushed to disk
// (sort + register: both are), every step runs after the same settling (bench_support.h), and the
// figures are medians of rounds in which the steps take turns, with processor time beside time.
// The anonymous memory of every step is sampled while it runs, and the time per record of a sort
// of the first 5,000 records is set against the whole file's. A ledger whose machine numbers come
// in pairs that differ only in case is sorted too, against the same copy and against the ledger
// without such pairs. The ledger's records are also read one by one in no order, as its sort must
// read them, and set against a plain read. Run it also under `taskset -c 0` and `taskset -c 0,1`:
// a sort's anonymous memory stays under 64 MiB on one, two and eight processors.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <span>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "bench_support.h"
#include "platform/datetime.h"
#include "platform/environment.h"
#include "platform/file_replace.h"
#include "platform/files.h"
#include "platform/record_file.h"
#include "store/context.h"
#include "store/history_record.h"
#include "store/ledger_index.h"
#include "store/ledger_record.h"
#include "store/paths.h"
#include "store/program_state.h"
#include "store/simple_history_cache.h"
#include "store/sorted_files.h"

namespace {

using bench::kFullRecords;

const std::string& dataFolder() {
  static const std::string folder = [] {
    const std::string f = bench::makeRunFolder("orva-upkeep-bench");
    // About ten jobs a day over fourteen years, registered mostly in date order with late entries.
    bench::appendRecords(f + std::string(store::fileName::history), kFullRecords, [](long long n) {
      const long long day = (n % 97 == 0 ? n / 20 : n / 10) % 5000;
      char date[16];
      std::snprintf(date, sizeof date, "%04lld/%02lld/%02lld", 2010 + day / 360, day % 360 / 30 + 1,
                    day % 30 + 1);
      store::HistoryEntry e;
      e[store::historyField::occurrenceDate] = n % 1000 == 0 ? "" : date;
      e[store::historyField::subject] = "搬送コンベアの異音点検 " + std::to_string(n);
      e[store::historyField::machineNo] = "CV" + std::to_string(100000 + n % 3000);
      e[store::historyField::factoryName] = n % 2 ? "本社工場" : "第二工場";
      e[store::historyField::workItem] = n % 3 ? "定期点検" : "故障修理";
      e[store::historyField::subjectDetail1] = "駆動側ローラーのベアリングに摩耗があり交換した。";
      return bench::historyRecordBytes(e, "次回は張り調整も行う");
    });
    // Machine numbers in no order, some in lower case or full width; a third with a planned row.
    bench::appendRecords(f + std::string(store::fileName::ledger), kFullRecords, [](long long n) {
      char number[24];
      std::snprintf(number, sizeof number, "%s%06lld", n % 5 ? "M" : "m", n * 7919 % 1000003);
      store::LedgerRecord r;
      r.setField(store::ledgerField::machineNo, n % 2000 == 0 ? "" : number);
      r.setField(store::ledgerField::factoryName, "本社工場");
      r.setField(store::ledgerField::machineName, "ベルトコンベア" + std::to_string(n % 50));
      if (n % 3 == 0) {
        r.setCalendarWorkItem(2, "定期点検");
        for (int m = 1; m <= 240; m += 6) r.setCalendarMark(2, m, store::CalendarMark::Planned);
      }
      r.setCalendarMark(6, static_cast<int>(n % 240) + 1, store::CalendarMark::Breakdown);
      return std::string(r.bytes());
    });
    return f;
  }();
  return folder;
}

std::string pathOf(std::string_view name) {
  return dataFolder() + std::string(name);
}

// A full ledger whose machine numbers come in pairs that differ only in case (M001234 and
// m001234, the pair's records far apart in the file): keys equal after folding.
const std::string& casePairsFolder() {
  static const std::string folder = [] {
    const std::string f = bench::makeRunFolder("orva-upkeep-bench-pairs");
    bench::appendRecords(f + std::string(store::fileName::ledger), kFullRecords, [](long long n) {
      const long long pair = n <= kFullRecords / 2 ? n : n - kFullRecords / 2;
      char number[24];
      std::snprintf(number, sizeof number, "%s%06lld", n <= kFullRecords / 2 ? "M" : "m",
                    pair * 7919 % 1000003);
      store::LedgerRecord r;
      r.setField(store::ledgerField::machineNo, number);
      r.setField(store::ledgerField::factoryName, "本社工場");
      r.setField(store::ledgerField::machineName, "ベルトコンベア" + std::to_string(n % 50));
      r.setCalendarMark(6, static_cast<int>(n % 240) + 1, store::CalendarMark::Breakdown);
      return std::string(r.bytes());
    });
    return f;
  }();
  return folder;
}

constexpr long long kSmallRecords = 5000;

// The first 5,000 records of each file, to tell how the time per record grows with the file.
const std::string& smallFolder() {
  static const std::string folder = [] {
    const std::string f = bench::makeRunFolder("orva-upkeep-bench-5000");
    for (auto [name, length] : {std::pair{store::fileName::history, store::HistoryRecord::kLength},
                                std::pair{store::fileName::ledger, store::LedgerRecord::kLength}}) {
      const std::string whole = platform::readWholeFile(pathOf(name));
      platform::writeWholeFile(f + std::string(name), whole.substr(0, kSmallRecords * length));
    }
    return f;
  }();
  return folder;
}

struct Store {
  explicit Store(const std::string& folder = dataFolder()) : env{"BENCH-PC", folder} {
    s.dataFolder = folder;
    s.clientFolder = folder;
  }
  store::ProgramState s;
  bench::QuietRuntime rt;
  platform::FixedClock clock{platform::DateTime{2026, 4, 7, 9, 0, 0}};
  platform::FixedEnvironment env;
  store::Context cx{s, rt, clock, env};
};

// The sort as the panel makes it after its opening walk: the dates or machine numbers of the index
// rows are the keys, and the rows become the copy's as it is written.
store::SortPlan sortInto(store::RecordKind kind, store::ProgramState& s, store::RecordsRead* read = nullptr) {
  const bool history = kind == store::RecordKind::History;
  const std::string& folder = s.dataFolder;
  platform::RecordFile source;
  source.open(folder + std::string(history ? store::fileName::history : store::fileName::ledger),
              history ? store::HistoryRecord::kLength : store::LedgerRecord::kLength);
  return store::sortIndexRows(
      kind, s, source, source.count(),
      folder + std::string(history ? store::fileName::historyTemp : store::fileName::ledgerTemp), true, read);
}

// The panel's opening walk: the cache and the history index, or the ledger index, in one pass.
// read: what the opening walk read, by which a register knows the cache rows its own.
void openPanel(store::RecordKind kind, const store::Context& cx, store::RecordsRead* read = nullptr) {
  if (kind == store::RecordKind::History)
    store::rebuildSimpleHistoryCache(cx, true, read);
  else
    store::buildLedgerIndex(cx);
}

void removeIfThere(const std::string& path) {
  if (platform::fileExists(path)) platform::deleteFile(path);
}

// One read of the file and one write of a copy to a new name beside it: the floor of any sort.
void plainCopy(const std::string& from, const std::string& to, bool durable) {
  static std::string buffer(4u << 20, '\0');
  platform::StagedFile out(to + ".new");
  const int fd = ::open(from.c_str(), O_RDONLY);
  ssize_t n;
  while ((n = ::read(fd, buffer.data(), buffer.size())) > 0) out.append(std::string_view(buffer.data(), n));
  ::close(fd);
  out.finish(durable);
  out.commitOver(to);
}

// Every record of the file read once by itself, in no order (a fixed shuffle), one read call a
// record as a sort's gather reads records that do not follow one another: the least a sort of a
// file whose keys lie in no order reads.
bench::InterleavedRounds::Step readApartStep(std::string name, const std::string& path, std::size_t length) {
  const auto count = static_cast<long long>(platform::fileSize(path) / static_cast<std::int64_t>(length));
  auto order = std::make_shared<std::vector<long long>>(static_cast<std::size_t>(count));
  std::iota(order->begin(), order->end(), 1LL);
  std::shuffle(order->begin(), order->end(), std::mt19937_64(7919));
  auto block = std::make_shared<std::string>(length, '\0');
  return {std::move(name),
          {},
          [=] {
            platform::RecordFile file;
            file.open(path, length);
            for (const long long n : *order) file.readRun(n, 1, block->data());
          },
          static_cast<std::size_t>(platform::fileSize(path)), true};
}

// The steps of one file, each taking its turn in every round.
void addSteps(bench::InterleavedRounds& rounds, store::RecordKind kind) {
  const bool history = kind == store::RecordKind::History;
  const std::string label = history ? "History" : "Ledger";
  const std::string_view name = history ? store::fileName::history : store::fileName::ledger;
  const std::string file = pathOf(name), copy = file + ".copy", kept = file + ".as-generated";
  const std::string provisional =
      pathOf(history ? store::fileName::historyTemp : store::fileName::ledgerTemp);
  const std::size_t bytes = static_cast<std::size_t>(platform::fileSize(file));
  if (!platform::fileExists(kept)) platform::copyFile(file, kept);
  // Each register leaves the file sorted; every sort starts from the file in its generated order.
  auto asGenerated = [=] {
    if (platform::readWholeFile(file) != platform::readWholeFile(kept)) {
      removeIfThere(file);
      platform::copyFile(kept, file);
    }
  };
  auto store = std::make_shared<Store>();
  auto small = std::make_shared<Store>(smallFolder());
  // The tables the panel builds when it opens, so that a sort's memory is its own.
  for (Store* st : {store.get(), small.get()}) openPanel(kind, st->cx);
  const std::string smallProvisional =
      smallFolder() + std::string(history ? store::fileName::historyTemp : store::fileName::ledgerTemp);

  // Every step is sampled alike, so that the sampling costs both sides of a ratio the same.
  bench::InterleavedRounds::Step read = bench::plainReadStep("PlainRead" + label, file);
  read.sampleAnon = true;
  rounds.add(read);
  if (!history) rounds.add(readApartStep("ReadApart" + label, file, store::LedgerRecord::kLength));
  // The panel's opening walk: the cache and the history index, or the ledger index, in one pass.
  rounds.add({"OpenPanel" + label, {}, [=] { openPanel(kind, store->cx); }, bytes, true});
  rounds.add({"PlainCopy" + label, [=] { removeIfThere(copy); }, [=] { plainCopy(file, copy, false); }, bytes,
              true});
  // Each sort as the user meets it: the button pressed in a panel just opened.
  rounds.add({"Sort" + label,
              [=] {
                asGenerated();
                removeIfThere(provisional);
                openPanel(kind, store->cx);
              },
              [=] { sortInto(kind, store->s); }, bytes, true});
  if (!history) {
    // The same sort of a ledger whose machine numbers come in pairs equal after folding.
    auto pairs = std::make_shared<Store>(casePairsFolder());
    const std::string pairsProvisional = casePairsFolder() + std::string(store::fileName::ledgerTemp);
    rounds.add({"SortLedgerCasePairs",
                [=] {
                  removeIfThere(pairsProvisional);
                  openPanel(kind, pairs->cx);
                },
                [=] { sortInto(kind, pairs->s); }, bytes, true});
  }
  rounds.add({"Sort" + label + "5000",
              [=] {
                removeIfThere(smallProvisional);
                openPanel(kind, small->cx);
              },
              [=] { sortInto(kind, small->s); }, bytes / 10, true});
  rounds.add({"PlainCopySync" + label, [=] { removeIfThere(copy); }, [=] { plainCopy(file, copy, true); },
              bytes, true});
  // As on the panel: the tables built when it opened, the sort, then its register, which reads the
  // file once more to tell that it still holds what the sort read.
  auto opened = std::make_shared<platform::FileStamp>();
  auto cacheOf = std::make_shared<store::RecordsRead>();
  rounds.add({"SortAndRegister" + label,
              [=] {
                asGenerated();
                removeIfThere(provisional);
                *opened = platform::settledStamp(file);
                openPanel(kind, store->cx, cacheOf.get());
              },
              [=] {
                std::vector<long long> numbers(static_cast<std::size_t>(kFullRecords));
                std::iota(numbers.begin(), numbers.end(), 1LL);
                store::TablesInHand inHand;
                store::RecordsRead read;
                inHand.cacheOrigins = sortInto(kind, store->s, &read).order;
                inHand.cacheOf = *cacheOf;
                if (store::registerRecordFile(store->cx, kind, *opened, provisional, numbers, &inHand,
                                              &read) != store::RegisterResult::Registered)
                  std::abort();
              },
              bytes, true});
}

constexpr int kRounds = 7;
bench::InterleavedRounds& rounds() {
  static bench::InterleavedRounds r;
  return r;
}

// The reads, walks, copies, sorts and registers of both files in turns, as one benchmark; their
// table follows the run.
void UpkeepInRounds(benchmark::State& state) {
  for (auto _ : state) {
    addSteps(rounds(), store::RecordKind::History);
    addSteps(rounds(), store::RecordKind::Ledger);
    rounds().run(kRounds, dataFolder());
  }
  // Every record is in each copy, far past what 16-bit counts reach.
  for (auto [name, length] : {std::pair{store::fileName::historyTemp, store::HistoryRecord::kLength},
                              std::pair{store::fileName::ledgerTemp, store::LedgerRecord::kLength}})
    if (platform::fileExists(pathOf(name)) &&
        platform::fileSize(pathOf(name)) != kFullRecords * static_cast<long long>(length))
      state.SkipWithError("records missing from the provisional copy");
}
BENCHMARK(UpkeepInRounds)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);

}  // namespace

int main(int argc, char** argv) {
  bench::runInterleaved(argc, argv);
  const double perRecord5000 = 1.0 * kFullRecords / kSmallRecords;
  rounds().printTable(
      "walks against plain reads, sorts against plain copies",
      {{"OpenPanelHistory", "PlainReadHistory", "one walk (cache and index), <= 15x"},
       {"OpenPanelLedger", "PlainReadLedger", "one walk (index), <= 5x"},
       {"ReadApartLedger", "PlainReadLedger", "each record by itself, in no order: a ledger sort's reads"},
       {"SortHistory", "PlainCopyHistory", "<= 2.5x a plain copy, RssAnon < 64 MiB"},
       {"SortLedger", "PlainCopyLedger", "<= 2.5x a plain copy, RssAnon < 64 MiB"},
       {"SortLedgerCasePairs", "PlainCopyLedger", "<= 2.5x a plain copy, RssAnon < 64 MiB"},
       {"SortLedgerCasePairs", "SortLedger", "keys equal after folding: no slower than without"},
       {"SortAndRegisterHistory", "PlainCopySyncHistory", "<= 2x a plain copy and sync"},
       {"SortAndRegisterLedger", "PlainCopySyncLedger", "<= 2x a plain copy and sync"},
       {"SortHistory", "SortHistory5000", "<= 1.2x time per record at 50,009 / 5,000", 1 / perRecord5000},
       {"SortLedger", "SortLedger5000", "<= 1.2x time per record at 50,009 / 5,000", 1 / perRecord5000}});
  return 0;
}
