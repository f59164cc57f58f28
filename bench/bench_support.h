#pragma once
// What the benchmark programs share: a folder of generated files that lives for the run, the
// writing of full-size record files and of the settings a started program reads, a plain
// sequential read to compare the walks with, a runtime that answers every box with OK, the
// program runs the benchmarks drive, and the table of ratios printed after the runs.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/orva_app.h"
#include "platform/datetime.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "screen/messages.h"
#include "screen/runtime.h"
#include "store/context.h"
#include "store/history_record.h"
#include "store/program_state.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"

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

// The bytes of one history record holding this entry and work comment.
inline std::string historyRecordBytes(const store::HistoryEntry& entry, std::string_view workComment = {}) {
  store::HistoryRecord r;
  store::packHistoryRecord(entry, workComment, r);
  return std::string(r.bytes());
}

// The client settings of a program in programFolder that has started once on dataFolder.
inline void writeClientSettings(const std::string& programFolder, const std::string& dataFolder) {
  store::ProgramState s;
  s.clientFolder = programFolder;
  s.dataFolder = dataFolder;
  platform::makeFolder(programFolder);
  platform::makeFolder(dataFolder);
  s.clientSettings[store::client::dataFolderPath] = dataFolder;
  s.clientSettings[store::client::firstStartDone] = "1";
  store::writeClientSettingsFile(s);
}

// The shared settings of dataFolder: the defaults with these entries changed.
inline void writeSharedSettings(const std::string& dataFolder,
                                std::initializer_list<std::pair<int, std::string>> changes) {
  store::ProgramState s;
  s.dataFolder = dataFolder;
  s.sharedSettings = store::defaultSharedSettings();
  for (const auto& [entry, value] : changes) s.sharedSettings[entry] = value;
  store::writeSharedSettingsFile(s);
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

// The store's context over a data folder, for walks that need no window.
struct StoreRun {
  explicit StoreRun(const std::string& dataFolder) {
    state.dataFolder = dataFolder;
    state.clientSettings[store::client::dataFolderPath] = dataFolder;
  }
  QuietRuntime rt;
  platform::FixedClock clock{platform::DateTime{2024, 4, 1, 9, 0, 0}};
  platform::FixedEnvironment env{"PC01", "/tmp/"};
  store::ProgramState state;
  store::Context cx{state, rt, clock, env};
};

// A whole program over a program folder and a data folder of a fresh run folder. The benchmark's
// own constructor writes the settings and records it needs, then calls app.start().
template <class Messages = OkMessages>
struct ProgramRun {
  explicit ProgramRun(const char* prefix) : folder(makeRunFolder(prefix)) {}
  std::string dataPath(std::string_view fileName) const { return dataFolder + std::string(fileName); }

  std::string folder;
  std::string programFolder = folder + "program/";
  std::string dataFolder = folder + "data/";
  platform::FixedClock clock{platform::DateTime{2026, 4, 7, 9, 0, 0}};
  platform::FixedEnvironment env{"BENCH-PC", programFolder};
  Messages messages;
  app::OrvaApp app{messages, clock, env};
};

// A whole program on a data folder that serves as its program folder too, started on the default
// shared settings in memory (no settings file read).
struct ProgramOnFolder {
  explicit ProgramOnFolder(const std::string& folder) : env{"BENCH-PC", folder} {
    store::ProgramState& s = app.state();
    s.clientFolder = folder;
    s.dataFolder = folder;
    s.sharedSettings = store::defaultSharedSettings();
  }
  OkMessages messages;
  platform::FixedClock clock{platform::DateTime{2026, 4, 7, 9, 0, 0}};
  platform::FixedEnvironment env;
  app::OrvaApp app{messages, clock, env};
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

// One line of the table printed after the runs: a benchmark, what it aims at and, where it is
// not the table's own, the plain read it is compared with.
struct RatioRow {
  std::string name;
  std::string aim;
  std::string plain = {};
};

// Prints each row's time as a ratio to its plain read (plainName unless the row names one); rows
// that did not run are left out.
inline void printRatioTable(const RatioReporter& reporter, const char* heading, const std::string& plainName,
                            std::initializer_list<RatioRow> rows) {
  int width = static_cast<int>(std::string_view(heading).size());
  for (const RatioRow& row : rows) width = std::max(width, static_cast<int>(row.name.size()));
  std::printf("\n%-*s %12s %14s %8s %s\n", width, heading, "ms", "plain read ms", "ratio", "aim");
  for (const RatioRow& row : rows) {
    const double plain = reporter.secondsOf(row.plain.empty() ? plainName : row.plain);
    const double s = reporter.secondsOf(row.name);
    if (s > 0 && plain > 0)
      std::printf("%-*s %12.3f %14.1f %7.3fx %s\n", width, row.name.c_str(), s * 1e3, plain * 1e3, s / plain,
                  row.aim.c_str());
  }
}

// The main of a benchmark program: runs the benchmarks asked for, then prints the ratio table.
inline int runWithRatioTable(int argc, char** argv, const char* heading, const std::string& plainName,
                             std::initializer_list<RatioRow> rows) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  printRatioTable(reporter, heading, plainName, rows);
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
