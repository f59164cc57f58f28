// The window between a write's check of the update lock's hold and the write, on the local disk:
// the check as it is (its trust, a clock read) beside the read of the holder line from the file
// system that it replaced (one open, read and close: a round trip each on a share), and a record's
// write under the hold with its checks before and after.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "bench_support.h"
#include "platform/file_lock.h"
#include "platform/record_file.h"

namespace {

constexpr std::size_t kLength = 3650;

const std::string& runFolder() {
  static const std::string folder = bench::makeRunFolder("orva-held-bench");
  return folder;
}

std::string lockPath() {
  return runFolder() + "Ma更新中.lock";
}

void HoldCheckByTrust(benchmark::State& state) {
  const platform::UpdateLock lock(lockPath());
  const std::string data = runFolder() + "Ma保全履歴.dat";
  for (auto _ : state) platform::confirmUpdateLocksHeld(data);
}
BENCHMARK(HoldCheckByTrust);

void HoldCheckByReadingTheLine(benchmark::State& state) {
  const platform::UpdateLock lock(lockPath());
  const std::string line = platform::ownerFolderPath(lockPath()) + "/holder";
  char bytes[256];
  for (auto _ : state) {
    const int fd = ::open(line.c_str(), O_RDONLY | O_CLOEXEC);
    benchmark::DoNotOptimize(::read(fd, bytes, sizeof bytes));
    ::close(fd);
  }
}
BENCHMARK(HoldCheckByReadingTheLine);

void RecordWriteUnderHold(benchmark::State& state) {
  const std::string data = runFolder() + "Ma保全履歴.dat";
  platform::RecordFile file;
  file.open(data, kLength);
  const std::string record(kLength, 'A');
  file.write(1, record);
  const platform::UpdateLock lock(lockPath());
  for (auto _ : state) file.write(1, record);
}
BENCHMARK(RecordWriteUnderHold);

}  // namespace

BENCHMARK_MAIN();
