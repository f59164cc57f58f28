#pragma once
// Modification times set by hand: a file last changed a while ago (its stamp then proves that
// no change followed within the tick), or a time put back as a copy that keeps times does.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>

#include <cstdint>
#include <string>

#include "platform/files.h"

namespace testsupport {

inline void setModifiedNs(const std::string& path, std::int64_t ns) {
  const timespec times[2] = {{0, UTIME_OMIT},
                             {static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// The file as last changed seconds ago.
inline void ageFile(const std::string& path, int seconds = 10) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  setModifiedNs(path, (static_cast<std::int64_t>(now.tv_sec) - seconds) * 1000000000 + now.tv_nsec);
}

// For its scope, a file system that keeps no change times, as some shares: a time put back then
// leaves the file's stamp exactly as it was.
struct NoChangeTimes {
  NoChangeTimes() { platform::testing::hideChangeTimes(true); }
  ~NoChangeTimes() { platform::testing::hideChangeTimes(false); }
  NoChangeTimes(const NoChangeTimes&) = delete;
  NoChangeTimes& operator=(const NoChangeTimes&) = delete;
};

}  // namespace testsupport
