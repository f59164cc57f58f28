// The window between a write's check of the update lock's hold and the write, on the local disk:
// the check as it is (its trust, a clock read) beside the read of the holder line from the file
// system that it replaced (one open, read and close: a round trip each on a share), and a record's
// write under the hold with its checks before and after beside the same write made plainly. Each is
// timed in interleaved repetitions and given as a ratio to its floor.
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

// The floor of the write: the same record written by the system call alone, no lock, no check.
void PlainRecordWrite(benchmark::State& state) {
  const std::string data = runFolder() + "Ma保全履歴.dat";
  const int fd = ::open(data.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  const std::string record(kLength, 'A');
  for (auto _ : state) benchmark::DoNotOptimize(::pwrite(fd, record.data(), record.size(), 0));
  ::close(fd);
}
BENCHMARK(PlainRecordWrite);

}  // namespace

int main(int argc, char** argv) {
  return bench::runWithRatioTable(
      argc, argv, "step", "HoldCheckByReadingTheLine",
      {{"HoldCheckByTrust", "far under the read of the line it replaced"},
       {"RecordWriteUnderHold", "under the 16-29 us it took with the line read", "PlainRecordWrite"}});
}
