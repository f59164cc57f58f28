#pragma once
// What every benchmark program runs under: five repetitions of each benchmark in turns with the
// others', so that a figure is a median of interleaved runs, and the load average of the machine
// at the start and the end, without which a figure on a shared machine means little.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

// The load average as /proc/loadavg gives it (its first three numbers).
inline std::string loadAverage() {
  char text[64] = {};
  if (FILE* f = std::fopen("/proc/loadavg", "r")) {
    if (!std::fgets(text, sizeof text, f)) text[0] = '\0';
    std::fclose(f);
  }
  std::string s(text);
  for (int spaces = 0, i = 0; i < static_cast<int>(s.size()); ++i)
    if (s[static_cast<std::size_t>(i)] == ' ' && ++spaces == 3)
      return s.substr(0, static_cast<std::size_t>(i));
  return s;
}

// The arguments of a benchmark program with, unless the caller chose otherwise, five repetitions
// of each benchmark run in turns with the others' (Google Benchmark's random interleaving), so
// that every figure in the table is a median of interleaved runs, never a single one.
inline std::vector<char*> withInterleavedRepetitions(int argc, char** argv) {
  static char repetitions[] = "--benchmark_repetitions=5";
  static char interleaving[] = "--benchmark_enable_random_interleaving=true";
  std::vector<char*> args(argv, argv + argc);
  bool chosen = false;
  for (int i = 1; i < argc; ++i)
    chosen = chosen || std::string_view(argv[i]).starts_with("--benchmark_repetitions");
  if (!chosen) {
    args.push_back(repetitions);
    args.push_back(interleaving);
  }
  args.push_back(nullptr);
  return args;
}

// The main of a benchmark program without a table of its own: the benchmarks asked for, as
// medians of interleaved repetitions, and the load average at the start and the end.
inline int runInterleaved(int argc, char** argv) {
  std::vector<char*> args = withInterleavedRepetitions(argc, argv);
  int count = static_cast<int>(args.size()) - 1;
  benchmark::Initialize(&count, args.data());
  const std::string loadAtStart = loadAverage();
  benchmark::RunSpecifiedBenchmarks();
  std::printf("medians of interleaved repetitions; load average %s at the start, %s at the end\n",
              loadAtStart.c_str(), loadAverage().c_str());
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
