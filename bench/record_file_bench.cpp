// Whole-file walks over a full-size history file (50,009 records of 3,650 bytes, about 183 MB):
// RecordFile::forEach next to a plain sequential read of the same file, and next to reading
// record by record, which is what forEach must not cost.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_support.h"
#include "platform/record_file.h"

namespace {

constexpr std::size_t kLength = 3650;
constexpr long long kRecords = 50009;

// The file is made once per run in a temporary folder and removed at exit.
const std::string& historyFile() {
  static const std::string path = [] {
    const std::string file = bench::makeRunFolder("orva-bench") + "Ma保全履歴.dat";
    bench::appendRecords(file, kRecords, [](long long n) {
      std::string record = std::to_string(n);
      record.resize(kLength, static_cast<char>('A' + n % 26));
      return record;
    });
    return file;
  }();
  return path;
}

void PlainSequentialRead(benchmark::State& state) {
  bench::plainRead(state, historyFile());
  state.SetBytesProcessed(state.iterations() * static_cast<long long>(kLength) * kRecords);
}
BENCHMARK(PlainSequentialRead)->Unit(benchmark::kMillisecond);

void RecordFileForEach(benchmark::State& state) {
  platform::RecordFile file;
  file.open(historyFile(), kLength);
  for (auto _ : state) {
    long long sum = 0;
    file.forEach(1, file.count(), [&](long long, std::string_view record) {
      sum += record[0];
      return true;
    });
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<long long>(kLength) * kRecords);
}
BENCHMARK(RecordFileForEach)->Unit(benchmark::kMillisecond);

void RecordFileReadEach(benchmark::State& state) {
  platform::RecordFile file;
  file.open(historyFile(), kLength);
  std::string record;
  for (auto _ : state) {
    long long sum = 0, count = file.count();
    for (long long n = 1; n <= count; ++n) {
      file.read(n, record);
      sum += record[0];
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<long long>(kLength) * kRecords);
}
BENCHMARK(RecordFileReadEach)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::runWithRatioTable(argc, argv, "walk", "PlainSequentialRead",
                                  {{"RecordFileForEach", "close to 1x (the walks' read)"},
                                   {"RecordFileReadEach", "(record by record: what forEach saves)"}});
}
