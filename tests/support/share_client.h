#pragma once
// What a share's client may do to the files another PC changes, played in one process: another
// PC's mount, a client that answers for an open file by its name, one that keeps pages it read,
// and times kept to a tick that a write within it leaves as they were.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/file_lock.h"
#include "platform/file_replace.h"
#include "platform/files.h"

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
// pagesKept, pages kept until an open sees the size or time change, times kept to a tick longer
// than any test (every write falls within the tick of the last) and no change times; where
// statusKept, each mount's client answers a status by name, or of a file it opened, from the one
// it kept of that name until it asks the server (sshfs keeps one up to 20 s).
struct PlayedShare {
  explicit PlayedShare(bool statusByName, bool pagesKept = false, bool statusKept = false) {
    platform::testing::answerStatusByName(statusByName);
    platform::testing::keepClientPages(pagesKept);
    platform::testing::keepClientStatus(statusKept);
    platform::testing::keepTimesToTicks(pagesKept ? std::int64_t{1} << 62 : 0);
    platform::testing::hideChangeTimes(pagesKept);
  }
  ~PlayedShare() {
    platform::testing::answerStatusByName(false);
    platform::testing::keepClientPages(false);
    platform::testing::keepClientStatus(false);
    platform::testing::keepTimesToTicks(0);
    platform::testing::hideChangeTimes(false);
  }
  PlayedShare(const PlayedShare&) = delete;
  PlayedShare& operator=(const PlayedShare&) = delete;
};

// For its scope, a share's client that keeps a file's old size for a moment after another mount
// renamed a new file in (sshfs: about half a second): each mount answers a status from the one it
// kept (PlayedShare's statusKept) and reads a file no further than its size, until it asks the
// server (UntilAsked) or, where the moment outlasts every try, even after that (PastTheAsk).
struct OldSizeKept {
  explicit OldSizeKept(platform::testing::OldSizeReads how = platform::testing::OldSizeReads::UntilAsked)
      : share(false, false, true) {
    platform::testing::readToKeptSizes(how);
  }
  ~OldSizeKept() { platform::testing::readToKeptSizes(platform::testing::OldSizeReads::None); }
  OldSizeKept(const OldSizeKept&) = delete;
  OldSizeKept& operator=(const OldSizeKept&) = delete;
  PlayedShare share;
};

// Plays, for its scope, a share's client that keeps byte locks to its own PC (sshfs, a FUSE SMB
// client) and the owner folders' stale time (the default when negative); set before the processes
// that take locks are forked.
struct NoByteLocksCarried {
  explicit NoByteLocksCarried(int staleMs = -1) {
    platform::testing::carryByteLocks(false);
    platform::testing::setUpdateLockStaleMs(staleMs);
  }
  ~NoByteLocksCarried() {
    platform::testing::carryByteLocks(true);
    platform::testing::setUpdateLockStaleMs(-1);
  }
  NoByteLocksCarried(const NoByteLocksCarried&) = delete;
  NoByteLocksCarried& operator=(const NoByteLocksCarried&) = delete;
};

// For its scope, the share keeps Windows' sharing rules: a rename over a file another mount holds
// open, or its removal, is refused (platform::testing::refuseWhileOpenElsewhere); and a refusal
// for a file in use is tried again for retryMs only, so a test's lasting hold costs it no seconds.
struct SharingRules {
  explicit SharingRules(int retryMs = 0) {
    platform::testing::refuseWhileOpenElsewhere(true);
    platform::testing::setInUseRetryMs(retryMs);
  }
  ~SharingRules() {
    platform::testing::refuseWhileOpenElsewhere(false);
    platform::testing::setInUseRetryMs(-1);
  }
  SharingRules(const SharingRules&) = delete;
  SharingRules& operator=(const SharingRules&) = delete;
};

// For its scope, every file read as it comes is read as on a share, this many bytes a read.
struct ReadInPieces {
  explicit ReadInPieces(std::size_t bytes) { platform::testing::setReadPiece(bytes); }
  ~ReadInPieces() { platform::testing::setReadPiece(0); }
  ReadInPieces(const ReadInPieces&) = delete;
  ReadInPieces& operator=(const ReadInPieces&) = delete;
};

// The files step opens: on a share a round trip each.
inline long opensBy(const std::function<void()>& step) {
  const long before = platform::testing::fileRequests().opens;
  step();
  return platform::testing::fileRequests().opens - before;
}
// The reads of files read whole or by lines step makes: on a share a round trip each.
inline long readsBy(const std::function<void()>& step) {
  const long before = platform::testing::fileRequests().reads;
  step();
  return platform::testing::fileRequests().reads - before;
}

}  // namespace testsupport
