// The list screen's upkeep of the record files on a full-size data folder (50,009 history records,
// about 183 MB, and 50,009 ledger records, about 260 MB): the walk that opens each panel, the
// sort of each file into its provisional copy, and each register step (the copy flushed to disk,
// the old file kept as a backup, the rename, and the tables following in memory: the
// simple-history cache reordered and saved, the index rows the sort filled renumbered and saved). A sort cannot cost less than one read and one write of the file, so besides the
// ratio to a plain read the table gives each as a ratio to a plain copy of the same file made in
// the same run (sort + register: to a plain copy followed by a flush to disk).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

#include "bench_support.h"
#include "platform/datetime.h"
#include "platform/environment.h"
#include "platform/file_replace.h"
#include "platform/files.h"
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

struct Store {
  Store() {
    s.dataFolder = dataFolder();
    s.clientFolder = dataFolder();
  }
  store::ProgramState s;
  bench::QuietRuntime rt;
  platform::FixedClock clock{platform::DateTime{2026, 4, 7, 9, 0, 0}};
  platform::FixedEnvironment env{"BENCH-PC", dataFolder()};
  store::Context cx{s, rt, clock, env};
};

// The sort as the panel makes it: the index rows become the copy's as it is written.
store::SortPlan sortInto(store::RecordKind kind, store::ProgramState& s) {
  const bool history = kind == store::RecordKind::History;
  platform::RecordFile source;
  source.open(pathOf(history ? store::fileName::history : store::fileName::ledger),
              history ? store::HistoryRecord::kLength : store::LedgerRecord::kLength);
  return store::sortIntoProvisionalCopy(
      kind, source, source.count(), pathOf(history ? store::fileName::historyTemp : store::fileName::ledgerTemp),
      [&](long long j, std::string_view record) {
        if (history)
          store::readHistoryIndexRow(s.historyIndex, j, record);
        else
          store::readLedgerIndexRow(s.ledgerIndex, j, record);
      });
}

// One read of the file and one write of a copy beside it: the floor of any sort.
void plainCopy(benchmark::State& state, std::string_view name, bool durable) {
  const std::string from = pathOf(name), to = pathOf(name) + ".copy";
  std::string buffer(4u << 20, '\0');
  for (auto _ : state) {
    platform::StagedFile out(to + ".new");
    const int fd = ::open(from.c_str(), O_RDONLY);
    ssize_t n;
    while ((n = ::read(fd, buffer.data(), buffer.size())) > 0) out.append(std::string_view(buffer.data(), n));
    ::close(fd);
    out.finish(durable);
    out.commitOver(to);
  }
  platform::deleteFile(to);
}

void PlainCopyHistory(benchmark::State& state) {
  plainCopy(state, store::fileName::history, false);
}
BENCHMARK(PlainCopyHistory)->Unit(benchmark::kMillisecond);
void PlainCopyLedger(benchmark::State& state) {
  plainCopy(state, store::fileName::ledger, false);
}
BENCHMARK(PlainCopyLedger)->Unit(benchmark::kMillisecond);
void PlainCopySyncHistory(benchmark::State& state) {
  plainCopy(state, store::fileName::history, true);
}
BENCHMARK(PlainCopySyncHistory)->Unit(benchmark::kMillisecond)->Iterations(3);
void PlainCopySyncLedger(benchmark::State& state) {
  plainCopy(state, store::fileName::ledger, true);
}
BENCHMARK(PlainCopySyncLedger)->Unit(benchmark::kMillisecond)->Iterations(3);

void PlainReadHistory(benchmark::State& state) {
  bench::plainRead(state, pathOf(store::fileName::history));
}
BENCHMARK(PlainReadHistory)->Unit(benchmark::kMillisecond);

void PlainReadLedger(benchmark::State& state) {
  bench::plainRead(state, pathOf(store::fileName::ledger));
}
BENCHMARK(PlainReadLedger)->Unit(benchmark::kMillisecond);

// As on the panel, where the provisional file never outlives a close, each sort makes it anew.
void sortAnew(benchmark::State& state, store::RecordKind kind) {
  const std::string provisional =
      pathOf(kind == store::RecordKind::History ? store::fileName::historyTemp : store::fileName::ledgerTemp);
  Store st;
  for (auto _ : state) {
    state.PauseTiming();
    if (platform::fileExists(provisional)) platform::deleteFile(provisional);
    state.ResumeTiming();
    sortInto(kind, st.s);
  }
  // Every record is in the copy, far past what 16-bit counts reach.
  const std::size_t length =
      kind == store::RecordKind::History ? store::HistoryRecord::kLength : store::LedgerRecord::kLength;
  if (platform::fileSize(provisional) != kFullRecords * static_cast<long long>(length))
    state.SkipWithError("records missing from the provisional copy");
}

void SortHistory(benchmark::State& state) {
  sortAnew(state, store::RecordKind::History);
}
BENCHMARK(SortHistory)->Unit(benchmark::kMillisecond);

void SortLedger(benchmark::State& state) {
  sortAnew(state, store::RecordKind::Ledger);
}
BENCHMARK(SortLedger)->Unit(benchmark::kMillisecond);

// Registers the provisional copy of a sort (made anew before each, untimed unless withSort) as
// the panel does: the cache, built when the panel opened, reordered, the index rows the sort
// filled kept. Every iteration replaces the file with the same records, so each starts from a
// full file.
void registerSorted(benchmark::State& state, store::RecordKind kind, bool withSort = false) {
  const bool history = kind == store::RecordKind::History;
  const std::string target = pathOf(history ? store::fileName::history : store::fileName::ledger);
  const std::string source = pathOf(history ? store::fileName::historyTemp : store::fileName::ledgerTemp);
  std::vector<long long> numbers(static_cast<std::size_t>(kFullRecords));
  std::iota(numbers.begin(), numbers.end(), 1LL);
  Store st;
  if (history) store::rebuildSimpleHistoryCache(st.cx, true);  // as the panel opens
  for (auto _ : state) {
    if (!withSort) state.PauseTiming();
    const platform::FileStamp opened = platform::fileStamp(target);
    store::TablesInHand inHand;
    inHand.cacheOrigins = sortInto(kind, st.s).order;
    if (!withSort) state.ResumeTiming();
    if (store::registerRecordFile(st.cx, kind, opened, source, numbers, &inHand) != store::RegisterResult::Registered)
      state.SkipWithError("not registered");
  }
}

// The panel's opening walk: the cache and the history index, or the ledger index, in one pass.
void OpenPanelHistory(benchmark::State& state) {
  Store st;
  for (auto _ : state) store::rebuildSimpleHistoryCache(st.cx, true);
}
BENCHMARK(OpenPanelHistory)->Unit(benchmark::kMillisecond);

void OpenPanelLedger(benchmark::State& state) {
  Store st;
  for (auto _ : state) store::buildLedgerIndex(st.cx);
}
BENCHMARK(OpenPanelLedger)->Unit(benchmark::kMillisecond);

void SortAndRegisterHistory(benchmark::State& state) {
  registerSorted(state, store::RecordKind::History, true);
}
BENCHMARK(SortAndRegisterHistory)->Unit(benchmark::kMillisecond)->Iterations(3);

void SortAndRegisterLedger(benchmark::State& state) {
  registerSorted(state, store::RecordKind::Ledger, true);
}
BENCHMARK(SortAndRegisterLedger)->Unit(benchmark::kMillisecond)->Iterations(3);

void RegisterHistory(benchmark::State& state) {
  registerSorted(state, store::RecordKind::History);
}
BENCHMARK(RegisterHistory)->Unit(benchmark::kMillisecond)->Iterations(3);

void RegisterLedger(benchmark::State& state) {
  registerSorted(state, store::RecordKind::Ledger);
}
BENCHMARK(RegisterLedger)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  return bench::runWithRatioTable(
      argc, argv, "step", "PlainReadHistory",
      {{"SortHistory", "-"},
       {"SortHistory", "<= 1.3x a plain copy", "PlainCopyHistory"},
       {"SortLedger", "-", "PlainReadLedger"},
       {"SortLedger", "<= 1.3x a plain copy", "PlainCopyLedger"},
       {"SortAndRegisterHistory", "<= 1.6x a plain copy and sync", "PlainCopySyncHistory"},
       {"SortAndRegisterLedger", "<= 1.6x a plain copy and sync", "PlainCopySyncLedger"},
       {"RegisterHistory", "(the flush to disk, the rename, the cache reordered and saved)"},
       {"RegisterLedger", "(the flush to disk, the rename, the index saved)", "PlainReadLedger"},
       {"OpenPanelHistory", "one walk"},
       {"OpenPanelLedger", "one walk", "PlainReadLedger"}});
}
