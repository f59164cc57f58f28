#pragma once
// What the benchmark programs share: a folder of generated files that lives for the run, the
// writing of full-size record files, a plain sequential read to compare the walks with, and a
// runtime that answers every box with OK.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "screen/messages.h"
#include "screen/runtime.h"

namespace bench {

inline constexpr long long kFullRecords = 50009;

// A fresh folder under /tmp, ending in "/", removed when the program exits.
inline std::string makeRunFolder(const char* prefix) {
  std::string pattern = std::string("/tmp/") + prefix + "-XXXXXX";
  if (!mkdtemp(pattern.data())) std::abort();
  static std::string* const folders = new std::string;  // never destroyed: read at exit
  if (folders->empty())
    std::atexit([] {
      for (std::size_t at = 0, next; at < folders->size(); at = next + 1) {
        next = folders->find('\n', at);
        std::filesystem::remove_all(folders->substr(at, next - at));
      }
    });
  *folders += pattern + "\n";
  return pattern + "/";
}

// Appends count records, made by make(n) for n = 1..count, in blocks of 8 MiB.
inline void appendRecords(const std::string& path, long long count,
                          const std::function<std::string(long long)>& make) {
  std::string block;
  for (long long n = 1; n <= count; ++n) {
    block += make(n);
    if (block.size() >= (8u << 20) || n == count) {
      int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
      if (fd < 0 || ::write(fd, block.data(), block.size()) != static_cast<ssize_t>(block.size()))
        std::abort();
      ::close(fd);
      block.clear();
    }
  }
}

// Reads the whole file once in 4 MiB blocks, as fast as the system allows.
inline void plainReadOnce(const std::string& path, std::string& buffer) {
  buffer.resize(4u << 20);
  int fd = ::open(path.c_str(), O_RDONLY);
  long long sum = 0;
  ssize_t n;
  while ((n = ::read(fd, buffer.data(), buffer.size())) > 0) sum += buffer[0] + n;
  ::close(fd);
  benchmark::DoNotOptimize(sum);
}

// The body of a benchmark that times plainReadOnce.
inline void plainRead(benchmark::State& state, const std::string& path) {
  std::string buffer;
  for (auto _ : state) plainReadOnce(path, buffer);
}

// The best of five plain reads, in seconds, for a ratio computed inside another benchmark.
inline double plainReadSeconds(const std::string& path) {
  std::string buffer;
  double best = 1e9;
  for (int i = 0; i < 5; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    plainReadOnce(path, buffer);
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  return best;
}

// Answers every box with OK (the capacity notice shows at each open of a full file).
class QuietRuntime : public screen::Runtime {
 public:
  int msgBox(std::string_view, screen::Buttons, std::string_view) override { return screen::vbOK; }
  [[noreturn]] void endProgram(int) override { std::abort(); }
  void show(std::string_view) override {}
  void unload(std::string_view) override {}
  bool isLoaded(std::string_view) const override { return false; }
  void setMousePointer(screen::MousePointer) override {}
  screen::MousePointer mousePointer() const override { return screen::MousePointer::Default; }
};

// The message boxes of a whole program run in a benchmark: every box is answered with OK.
class OkMessages : public screen::MessageService {
 public:
  int show(std::string_view, screen::Buttons, std::string_view) override { return screen::vbOK; }
};

// Times step() in each iteration, after an untimed before(), and reports the mean time as a ratio
// to one plain read of the file.
template <class Before, class Step>
void timeSteps(benchmark::State& state, const std::string& file, Before before, Step step) {
  double total = 0;
  for (auto _ : state) {
    before();
    const auto t0 = std::chrono::steady_clock::now();
    step();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  state.counters["ratio_to_plain_read"] =
      total / static_cast<double>(state.iterations()) / plainReadSeconds(file);
}

// Keeps the console output and notes the time per iteration of each benchmark (the median
// when the runs are repeated).
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      const bool single = r.run_type == Run::RT_Iteration;
      if (!single && r.aggregate_name != "median") continue;
      const double s = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
      if (!single || !seconds.count(r.run_name.function_name)) seconds[r.run_name.function_name] = s;
    }
  }
  std::map<std::string, double> seconds;
  // The seconds noted for a benchmark; 0 when it did not run.
  double secondsOf(const std::string& name) const {
    auto it = seconds.find(name);
    return it == seconds.end() ? 0.0 : it->second;
  }
};

}  // namespace bench
