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

#include "platform/record_file.h"

namespace {

constexpr std::size_t kLength = 3650;
constexpr long long kRecords = 50009;

// The file is made once per run in a temporary folder and removed at exit.
const std::string& historyFile() {
  static const std::string path = [] {
    char folder[] = "/tmp/orva-bench-XXXXXX";
    if (!mkdtemp(folder)) std::abort();
    std::string file = std::string(folder) + "/Ma保全履歴.dat";
    platform::RecordFile out;
    out.open(file, kLength);
    std::string block;
    for (long long n = 1; n <= kRecords; ++n) {
      std::string record = std::to_string(n);
      record.resize(kLength, static_cast<char>('A' + n % 26));
      block += record;
      if (block.size() >= (8u << 20) || n == kRecords) {
        int fd = ::open(file.c_str(), O_WRONLY | O_APPEND);
        if (fd < 0 || ::write(fd, block.data(), block.size()) != static_cast<ssize_t>(block.size()))
          std::abort();
        ::close(fd);
        block.clear();
      }
    }
    std::atexit([] { std::filesystem::remove_all(std::filesystem::path(historyFile()).parent_path()); });
    return file;
  }();
  return path;
}

void PlainSequentialRead(benchmark::State& state) {
  const std::string& path = historyFile();
  std::string buffer(4u << 20, '\0');
  for (auto _ : state) {
    int fd = ::open(path.c_str(), O_RDONLY);
    long long sum = 0;
    ssize_t n;
    while ((n = ::read(fd, buffer.data(), buffer.size())) > 0) sum += buffer[0] + n;
    ::close(fd);
    benchmark::DoNotOptimize(sum);
  }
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

BENCHMARK_MAIN();
