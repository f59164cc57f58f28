// The main of a benchmark that draws real Qt widgets: on the offscreen platform unless another is
// asked for, so it runs without a display; medians of interleaved repetitions.
#pragma once

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>

#include "../interleaved.h"

namespace bench {

inline int runOnOffscreenQt(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication qt(argc, argv);
  return runInterleaved(argc, argv);
}

}  // namespace bench
