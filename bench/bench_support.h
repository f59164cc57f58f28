#pragma once
// What the benchmark programs share: a folder of generated files that lives for the run, the
// writing of full-size record files and of the settings a started program reads, a plain
// sequential read to compare the walks with, a runtime that answers every box with OK, the
// program runs the benchmarks drive, and the table of ratios printed after the runs.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "app/orva_app.h"
#include "interleaved.h"
#include "platform/datetime.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "screen/messages.h"
#include "screen/runtime.h"
#include "store/context.h"
#include "store/history_record.h"
#include "store/ledger_record.h"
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

// Sets the file's modification time seconds back, as a file last changed well before the step
// timed: a stamp taken within a tick of a file's last change proves nothing, and the program then
// treats the file as changed.
inline void ageFile(const std::string& path, int seconds = 10) {
  const timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - seconds, 0}};
  if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) std::abort();
}

// The bytes of one history record holding this entry and work comment.
inline std::string historyRecordBytes(const store::HistoryEntry& entry, std::string_view workComment = {}) {
  store::HistoryRecord r;
  store::packHistoryRecord(entry, workComment, r);
  return std::string(r.bytes());
}

// History job n of two years from 2024/04/08, about 68 a day, on 5,000 machines: its date, hour,
// subject, machine, work item and report number; the caller adds what its walk needs.
inline store::HistoryEntry twoYearsOfJobs(long long n) {
  namespace hf = store::historyField;
  store::HistoryEntry e;
  const platform::DateTime day = platform::addDays(platform::DateTime{2024, 4, 8}, n % 730);
  e[hf::occurrenceDate] = platform::formatDate(day);
  e[hf::occurrenceTime] = (n % 24 < 10 ? "0" : "") + std::to_string(n % 24) + ":15";
  e[hf::subject] = "ポンプ異音点検 " + std::to_string(n);
  e[hf::machineNo] = "PRS" + std::to_string(100000 + n % 5000);
  e[hf::workItem] = "故障修理";
  e[hf::reportNo] = "R-" + std::to_string(n);
  return e;
}

// Ledger machine n with a planned mark in every sixth month of calendar row 1 "定期点検".
inline store::LedgerRecord plannedMachine(long long n) {
  store::LedgerRecord r;
  r.setField(store::ledgerField::machineNo, "PRS" + std::to_string(100000 + n));
  r.setField(store::ledgerField::calendarFlag, "1");
  r.setCalendarWorkItem(1, "定期点検");
  for (int m = 1 + static_cast<int>(n % 6); m <= 240; m += 6)
    r.setCalendarMark(1, m, store::CalendarMark::Planned);
  return r;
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
  std::uint64_t userEventToken() const override { return event; }
  // The user action a step stands for; 0, none known, makes every lookup count the ledger anew.
  std::uint64_t event = 0;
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

// ---- Honest timing on a shared virtual machine ----

// The processors this process may run on (fewer under taskset), as the program counts them when
// it sizes its threads.
inline int usableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0)
    return static_cast<int>(std::thread::hardware_concurrency());
  return CPU_COUNT(&set);
}

// The anonymous memory the process holds now (RssAnon of /proc/self/status), in bytes.
inline long long anonBytes() {
  long long kb = -1;
  if (FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, f))
      if (std::sscanf(line, "RssAnon: %lld kB", &kb) == 1) break;
    std::fclose(f);
  }
  return kb * 1024;
}

// The most anonymous memory the process held while this lived, above what it held when it was
// made, sampled every millisecond on a thread of its own.
class AnonSampler {
 public:
  AnonSampler() : resting_(anonBytes()), peak_(resting_) {
    thread_ = std::thread([this] {
      while (!stop_.load()) {
        const long long now = anonBytes();
        if (now > peak_.load()) peak_.store(now);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
  }
  ~AnonSampler() { stopped(); }
  // The peak above the resting size, in bytes; sampling ends.
  long long stopped() {
    if (thread_.joinable()) {
      stop_.store(true);
      thread_.join();
      const long long now = anonBytes();
      if (now > peak_.load()) peak_.store(now);
    }
    return peak_.load() - resting_;
  }

 private:
  long long resting_;
  std::atomic<long long> peak_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// What every timed step is preceded by, untimed, once its previous outputs are gone. The writeback
// of the step before is finished by sync() so that it lands in no later step; and since this
// machine hands free memory back to its host after about two seconds, after which the next large
// write runs several times slower, a scratch file of the step's size is written and removed in
// folder and as much anonymous memory, advised to take large pages, is touched and let go (4 KiB
// pages alone leave the next step's timing to chance). The heap's free memory goes back to the
// system first, so that the anonymous memory a step takes shows above what the process held.
inline void settleBeforeStep(const std::string& folder, std::size_t bytes) {
  ::malloc_trim(0);
  ::sync();
  if (bytes == 0) return;
  const std::string scratch = folder + "settle-scratch.tmp";
  const std::string block(4u << 20, 's');
  if (const int fd = ::open(scratch.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644); fd >= 0) {
    for (std::size_t done = 0; done < bytes; done += block.size())
      if (::write(fd, block.data(), std::min(block.size(), bytes - done)) < 0) break;
    ::close(fd);
    ::unlink(scratch.c_str());
  }
  // Large pages are given only to 2 MiB aligned ranges: map one more and advise the aligned part.
  constexpr std::size_t kLargePage = 2u << 20;
  const std::size_t length = (bytes + kLargePage - 1) / kLargePage * kLargePage;
  void* p = ::mmap(nullptr, length + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return;
  char* const aligned = reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(p) + kLargePage - 1) /
                                                kLargePage * kLargePage);
  ::madvise(aligned, length, MADV_HUGEPAGE);
  for (std::size_t at = 0; at < length; at += 4096) static_cast<volatile char*>(aligned)[at] = 1;
  ::munmap(p, length + kLargePage);
}

// The folder a file lies in, ending in "/".
inline std::string folderOf(const std::string& file) {
  return file.substr(0, file.find_last_of('/') + 1);
}

// Runs Google Benchmark's iterations of step(), each after an untimed before() and, unless the
// step before it was short work (under 10 ms, no whole file) that ended less than a second ago, a
// settling as large as the file; the time the benchmark reports is the steps' alone. Returns the
// mean time of a step in seconds.
template <class Before, class Step>
double settledIterations(benchmark::State& state, const std::string& file, Before before, Step step) {
  using Clock = std::chrono::steady_clock;
  double total = 0;
  const std::size_t bytes = static_cast<std::size_t>(platform::fileSize(file));
  const std::string folder = folderOf(file);
  Clock::time_point lastEnd{};
  Clock::duration lastLength = std::chrono::hours(1);
  for (auto _ : state) {
    state.PauseTiming();
    before();
    if (lastLength >= std::chrono::milliseconds(10) || Clock::now() - lastEnd > std::chrono::seconds(1))
      settleBeforeStep(folder, bytes);
    state.ResumeTiming();
    const auto t0 = Clock::now();
    step();
    lastEnd = Clock::now();
    lastLength = lastEnd - t0;
    total += std::chrono::duration<double>(lastLength).count();
  }
  return total / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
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

// The body of a benchmark that times plainReadOnce, each read settled as a walk is.
inline void plainRead(benchmark::State& state, const std::string& path) {
  std::string buffer;
  settledIterations(
      state, path, [] {}, [&] { plainReadOnce(path, buffer); });
}

// The median of five settled plain reads, in seconds, for a ratio computed inside another benchmark.
inline double plainReadSeconds(const std::string& path) {
  std::string buffer;
  std::vector<double> seconds;
  for (int i = 0; i < 5; ++i) {
    settleBeforeStep(folderOf(path), static_cast<std::size_t>(platform::fileSize(path)));
    const auto t0 = std::chrono::steady_clock::now();
    plainReadOnce(path, buffer);
    seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(seconds.begin(), seconds.end());
  return seconds[2];
}

// Times step() in each iteration, after an untimed before() and a settling (settledIterations),
// and reports the mean time as a ratio to the median of five plain reads of the file.
template <class Before, class Step>
void timeSteps(benchmark::State& state, const std::string& file, Before before, Step step) {
  const double mean = settledIterations(state, file, before, step);
  state.counters["ratio_to_plain_read"] = mean / plainReadSeconds(file);
}

// Steps timed in turns: each round runs every step once, in the order added, each after its
// untimed preparation (which removes the step's previous outputs) and a settling as large as the
// file it reads. An uncounted warm-up round goes first; a step's figure is its median over the
// counted rounds. Each step is compared with its floor, measured in the same rounds: a plain copy
// to a new name for a step that rewrites a file, a plain read for a walk. A floor whose slowest
// round took more than twice its fastest tells a disturbed run, and no ratio is given against it.
class InterleavedRounds {
 public:
  struct Step {
    std::string name;
    std::function<void()> before;  // untimed
    std::function<void()> run;     // timed
    std::size_t warmBytes = 0;     // the size of the file the step reads
    bool sampleAnon = false;       // RssAnon sampled while it runs
  };
  void add(Step step) { steps_.push_back(std::move(step)); }

  static constexpr int kLeastRounds = 5;

  // One warm-up round, then rounds counted ones (never fewer than five).
  void run(int rounds, const std::string& warmFolder) {
    rounds_ = std::max(rounds, kLeastRounds);
    loadAtStart_ = loadAverage();
    for (int round = 0; round <= rounds_; ++round)
      for (const Step& step : steps_) {
        if (step.before) step.before();
        settleBeforeStep(warmFolder, step.warmBytes);
        std::unique_ptr<AnonSampler> sampler;
        if (step.sampleAnon) sampler = std::make_unique<AnonSampler>();
        const double cpu0 = processCpuSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        step.run();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const double cpu = processCpuSeconds() - cpu0;
        const long long anon = sampler ? sampler->stopped() : 0;
        if (round == 0) continue;  // the warm-up
        seconds_[step.name].push_back(seconds);
        cpuSeconds_[step.name].push_back(cpu);
        if (sampler) anon_[step.name].push_back(anon);
      }
    loadAtEnd_ = loadAverage();
  }

  // The processor time of the process, every thread's and system time included (the memory
  // sampler's too, a few per cent): on a machine that others load, it tells what a step costs
  // apart from the time it waited for a processor, and a step that works on several threads
  // shows it as more than its time.
  static double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
  }
  static double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
  }
  double cpuSeconds(const std::string& name) const { return median(samples(cpuSeconds_, name)); }
  // The steps in the order added.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const Step& step : steps_) out.push_back(step.name);
    return out;
  }
  const std::string& loadAtStart() const { return loadAtStart_; }
  const std::string& loadAtEnd() const { return loadAtEnd_; }
  double seconds(const std::string& name) const { return median(samples(seconds_, name)); }
  // Whether the step's slowest counted round took more than twice its fastest.
  bool disturbed(const std::string& name) const {
    const std::vector<double> v = samples(seconds_, name);
    return !v.empty() && *std::max_element(v.begin(), v.end()) > 2 * *std::min_element(v.begin(), v.end());
  }
  // The median and the largest RssAnon peak of a sampled step above its resting size, in MiB.
  std::pair<double, double> anonMiB(const std::string& name) const {
    auto it = anon_.find(name);
    if (it == anon_.end()) return {0, 0};
    std::vector<double> mib;
    for (long long b : it->second) mib.push_back(static_cast<double>(b) / (1 << 20));
    return {median(mib), *std::max_element(mib.begin(), mib.end())};
  }

  // One line of the table: a step's median against its floor's (none: the time alone), with what
  // it aims at.
  struct Ratio {
    std::string name, against, aim;
    double scale = 1;  // applied to the ratio (records per record, say)
  };
  // Every step's median, fastest and slowest time and median processor time, each floor's spread,
  // then the ratios, the load average at the start and the end and the memory sampled.
  void printTable(const char* heading, std::initializer_list<Ratio> ratios) const {
    std::printf("\n%s: medians of %d interleaved rounds after a warm-up round, %d processors usable\n",
                heading, rounds_, usableProcessors());
    std::printf("load average %s at the start, %s at the end%s\n", loadAtStart_.c_str(), loadAtEnd_.c_str(),
                loadIsHigh() ? " (2 or more: the machine was shared, the figures are doubtful)" : "");
    std::vector<std::string> floors;
    for (const Ratio& r : ratios)
      if (!r.against.empty() && std::find(floors.begin(), floors.end(), r.against) == floors.end())
        floors.push_back(r.against);
    int width = 24;
    for (const std::string& name : names()) width = std::max(width, static_cast<int>(name.size()));
    std::printf("%-*s %9s %9s %9s %9s\n", width, "step", "median ms", "min ms", "max ms", "cpu ms");
    for (const std::string& name : names()) {
      const std::vector<double> v = samples(seconds_, name);
      if (v.empty()) continue;
      const bool floor = std::find(floors.begin(), floors.end(), name) != floors.end();
      std::printf("%-*s %9.1f %9.1f %9.1f %9.1f%s\n", width, name.c_str(), median(v) * 1e3,
                  *std::min_element(v.begin(), v.end()) * 1e3, *std::max_element(v.begin(), v.end()) * 1e3,
                  cpuSeconds(name) * 1e3,
                  !floor            ? ""
                  : disturbed(name) ? "  floor DISTURBED: max > 2x min, no ratio from it"
                                    : "  floor");
    }
    std::printf("\n%-*s %-22s %7s %9s  %s\n", width, "step", "against", "ratio", "cpu ratio", "aim");
    for (const Ratio& r : ratios) {
      const double a = seconds(r.name), ca = cpuSeconds(r.name);
      if (a <= 0) continue;
      if (r.against.empty()) {
        std::printf("%-*s %-22s %7s %9s  %s (%.1f ms)\n", width, r.name.c_str(), "-", "", "", r.aim.c_str(),
                    a * 1e3);
        continue;
      }
      const double b = seconds(r.against), cb = cpuSeconds(r.against);
      if (b <= 0) continue;
      if (disturbed(r.against))
        std::printf("%-*s %-22s %7s %9s  %s\n", width, r.name.c_str(), r.against.c_str(), "--", "--",
                    r.aim.c_str());
      else
        std::printf("%-*s %-22s %6.2fx %8.2fx  %s\n", width, r.name.c_str(), r.against.c_str(),
                    a / b * r.scale, cb > 0 ? ca / cb * r.scale : 0.0, r.aim.c_str());
    }
    for (const auto& [name, peaks] : anon_) {
      const auto [med, most] = anonMiB(name);
      std::printf("%-*s RssAnon above resting: median %.1f MiB, most %.1f MiB%s\n", width, name.c_str(), med,
                  most, name.starts_with("Sort") ? " (aim <= 64 MiB)" : "");
    }
  }

 private:
  static std::vector<double> samples(const std::map<std::string, std::vector<double>>& of,
                                     const std::string& name) {
    auto it = of.find(name);
    return it == of.end() ? std::vector<double>{} : it->second;
  }
  bool loadIsHigh() const {
    return std::atof(loadAtStart_.c_str()) >= 2 || std::atof(loadAtEnd_.c_str()) >= 2;
  }

  std::vector<Step> steps_;
  int rounds_ = 0;
  std::map<std::string, std::vector<double>> seconds_, cpuSeconds_;
  std::map<std::string, std::vector<long long>> anon_;
  std::string loadAtStart_, loadAtEnd_;
};

// A plain read of the file under that name: the floor of a walk of it.
inline InterleavedRounds::Step plainReadStep(std::string name, const std::string& path) {
  auto buffer = std::make_shared<std::string>();
  return {std::move(name),
          {},
          [path, buffer] { plainReadOnce(path, *buffer); },
          static_cast<std::size_t>(platform::fileSize(path))};
}

// The main of a benchmark program: runs the benchmarks asked for (medians of interleaved
// repetitions), then prints the ratio table and the load average at the start and the end.
inline int runWithRatioTable(int argc, char** argv, const char* heading, const std::string& plainName,
                             std::initializer_list<RatioRow> rows) {
  std::vector<char*> args = withInterleavedRepetitions(argc, argv);
  int count = static_cast<int>(args.size()) - 1;
  benchmark::Initialize(&count, args.data());
  const std::string loadAtStart = loadAverage();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  printRatioTable(reporter, heading, plainName, rows);
  std::printf("medians of interleaved repetitions; load average %s at the start, %s at the end\n",
              loadAtStart.c_str(), loadAverage().c_str());
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
