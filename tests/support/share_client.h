#pragma once
// What a share's client may do to the files another PC changes, played in one process: another
// PC's mount, a client that answers for an open file by its name, one that keeps pages it read,
// and times kept to a tick that a write within it leaves as they were.
#include <cstdint>
#include <string>

#include "platform/file_replace.h"
#include "platform/files.h"
#include "support/file_times.h"

namespace testsupport {

// For its scope, this thread sees the share as another PC's mount numbers it, with a client of
// its own.
struct OtherMount {
  OtherMount() { platform::testing::playMount(1); }
  ~OtherMount() { platform::testing::playMount(0); }
  OtherMount(const OtherMount&) = delete;
  OtherMount& operator=(const OtherMount&) = delete;
};

// The clients of a share, for its scope: an open file's status answered by its name, and, where
// pagesKept, pages kept until an open sees the size or time change; no change times.
struct PlayedShare {
  explicit PlayedShare(bool statusByName, bool pagesKept = false) : pagesKept_(pagesKept) {
    platform::testing::answerStatusByName(statusByName);
    platform::testing::keepClientPages(pagesKept);
    platform::testing::hideChangeTimes(pagesKept);
  }
  ~PlayedShare() {
    platform::testing::answerStatusByName(false);
    platform::testing::keepClientPages(false);
    platform::testing::hideChangeTimes(false);
  }
  PlayedShare(const PlayedShare&) = delete;
  PlayedShare& operator=(const PlayedShare&) = delete;
  // Where the share keeps pages: the time of path put back as it was before a write, as a write
  // within the same tick leaves it.
  void withinTheTick(const std::string& path, std::int64_t modifiedNs) const {
    if (pagesKept_) setModifiedNs(path, modifiedNs);
  }

 private:
  bool pagesKept_;
};

}  // namespace testsupport
