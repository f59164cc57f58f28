// The transfer's collection of the picture names a full-size ledger (50,009 records, about
// 260 MB) names, next to one plain read of the ledger file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench_support.h"
#include "settings/initial_settings_screen.h"
#include "store/ledger_record.h"
#include "store/paths.h"

namespace {

const std::string& ledgerPath() {
  static const std::string path = [] {
    const std::string p = bench::makeRunFolder("orva-pictures-bench") + std::string(store::fileName::ledger);
    // One machine in three has a picture of its own, one in seven the default picture.
    bench::appendRecords(p, bench::kFullRecords, [](long long n) {
      store::LedgerRecord r;
      r.setField(store::ledgerField::machineNo, "M" + std::to_string(100000 + n));
      r.setField(store::ledgerField::machineName, "ベルトコンベア" + std::to_string(n % 50));
      if (n % 3 == 0) r.setField(store::ledgerField::pictureNo, "P" + std::to_string(n));
      if (n % 7 == 0) r.setField(store::ledgerField::pictureNo, "T00000");
      return std::string(r.bytes());
    });
    return p;
  }();
  return path;
}

void PlainReadLedger(benchmark::State& state) {
  bench::plainRead(state, ledgerPath());
}
BENCHMARK(PlainReadLedger)->Unit(benchmark::kMillisecond);

void CollectPictureNames(benchmark::State& state) {
  std::size_t names = 0;
  for (auto _ : state) names = settings::collectPictureNames(ledgerPath()).size();
  if (names == 0) state.SkipWithError("no picture name found");
}
BENCHMARK(CollectPictureNames)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::runWithRatioTable(argc, argv, "walk", "PlainReadLedger",
                                  {{"CollectPictureNames", "(every record read)"}});
}
