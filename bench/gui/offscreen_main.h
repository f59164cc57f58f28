// The main of a benchmark that draws real Qt widgets: on the offscreen platform unless another is
// asked for, so it runs without a display.
#pragma once

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>

namespace bench {

inline int runOnOffscreenQt(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication qt(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
