#pragma once
// Several processes working on one folder at the same moment, as several PCs do.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <atomic>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/file_lock.h"

namespace testsupport {

// Ends this child process at once (no destructor, no buffer of the parent's flushed twice), with
// the threads of the update lock's takes it gave up let go: ThreadSanitizer tells one that ended
// unjoined as a leak.
[[noreturn]] inline void endChildProcess(int status) {
  platform::testing::finishLetGos();  // as a process that ends by returning from main does
  platform::testing::letGivenUpTakesGo();
  _exit(status);
}

// How long a take of the update lock waits in tests whose PCs take it in turns: they prove that no
// PC writes over another's, not how long one waits, and on a loaded machine (ThreadSanitizer, the
// suite beside it) a turn outlasted the program's 5 s.
inline constexpr int kPatientUpdateLockWaitMs = 120'000;

// The stale time of tests in which another PC takes a frozen PC's hold over: the other PC waits it
// out, so it is short, but the hold of a PC that is not frozen must outlast a loaded machine's late
// beats (its trust is three quarters of it: at 300 ms, ThreadSanitizer at a load of 30 lapsed live
// holds and the frozen-PC tests failed).
inline constexpr int kFrozenPcStaleMs = 2000;

// Runs work(0..count-1), each in a child process of its own, all at once, and expects every child
// to end normally; a child whose work throws ends with status 1.
inline void runInChildProcesses(int count, const std::function<void(int)>& work) {
  platform::testing::stopIdleLockThread();
  std::vector<pid_t> children;
  for (int i = 0; i < count; ++i) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int rc = 0;
      try {
        work(i);
      } catch (const std::exception& e) {
        std::fprintf(stderr, "child process %d: %s\n", i, e.what());
        rc = 1;
      } catch (...) {
        rc = 1;
      }
      endChildProcess(rc);
    }
    children.push_back(pid);
  }
  for (std::size_t i = 0; i < children.size(); ++i) {
    int status = 0;
    ASSERT_EQ(waitpid(children[i], &status, 0), children[i]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child process " << i << " failed";
  }
}

// For its scope, a take of the update lock another process holds gives up after ms.
struct UpdateLockWait {
  explicit UpdateLockWait(int ms) { platform::testing::setUpdateLockWaitMs(ms); }
  ~UpdateLockWait() { platform::testing::setUpdateLockWaitMs(-1); }
  UpdateLockWait(const UpdateLockWait&) = delete;
  UpdateLockWait& operator=(const UpdateLockWait&) = delete;
};

// Another PC holding the update lock of lockPath from construction to destruction: a child
// process, forked from the calling thread with the lock's idle thread ended (a process of one
// thread: a child of several is left with whatever locks the others held, and ThreadSanitizer
// ends one that starts a thread), that runs before() and then takes the lock. taken() tells
// whether it did. A take this process gave up on lockPath keeps waiting on a thread of its own
// until the lock is let go: each holder wants a lock file of its own.
class UpdateLockHeldElsewhere {
 public:
  explicit UpdateLockHeldElsewhere(const std::string& lockPath, const std::function<void()>& before = {}) {
    if (pipe(ready_) != 0 || pipe(release_) != 0) {
      ADD_FAILURE() << "no pipe";
      return;
    }
    platform::testing::stopIdleLockThread();
    pid_ = fork();
    if (pid_ < 0) {
      ADD_FAILURE() << "no fork";
      return;
    }
    if (pid_ == 0) {
      char byte = 'x';
      try {
        if (before) before();
        const platform::UpdateLock lock(lockPath);
        if (write(ready_[1], &byte, 1) != 1 || read(release_[0], &byte, 1) != 1) endChildProcess(1);
      } catch (const std::exception& e) {
        std::fprintf(stderr, "the other PC: %s\n", e.what());
        byte = 'f';  // a child that failed before taking the lock must not leave us waiting
        (void)!write(ready_[1], &byte, 1);
        endChildProcess(1);
      }
      endChildProcess(0);
    }
    char byte = 'f';
    if (read(ready_[0], &byte, 1) != 1 || byte != 'x') ADD_FAILURE() << "the other process did not take the lock";
    taken_ = byte == 'x';
  }
  // Lets the lock go (from any thread), once.
  void release() {
    const char byte = 'x';
    if (!released_.exchange(true) && write(release_[1], &byte, 1) != 1)
      ADD_FAILURE() << "the other process was not released";
  }
  ~UpdateLockHeldElsewhere() {
    release();
    int status = 0;
    if (pid_ > 0 && waitpid(pid_, &status, 0) == pid_ && taken_) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other PC failed";
    }
    for (int fd : {ready_[0], ready_[1], release_[0], release_[1]}) close(fd);
  }
  UpdateLockHeldElsewhere(const UpdateLockHeldElsewhere&) = delete;
  UpdateLockHeldElsewhere& operator=(const UpdateLockHeldElsewhere&) = delete;
  pid_t pid() const { return pid_; }
  bool taken() const { return taken_; }

 private:
  int ready_[2] = {-1, -1}, release_[2] = {-1, -1};
  pid_t pid_ = -1;
  bool taken_ = false;
  std::atomic<bool> released_{false};
};

// Another PC holding the update lock of lockPath on a thread of this process, from construction
// until it is let go: where a fork cannot serve (the front end's tests, whose Qt threads a child
// would not have) or a holder on the spot is all that is needed.
class UpdateLockHeldOnThread {
 public:
  explicit UpdateLockHeldOnThread(const std::string& lockPath) {
    std::promise<void> taken;
    std::future<void> isTaken = taken.get_future();
    holder_ = std::thread([this, lockPath, &taken] {
      const platform::UpdateLock lock(lockPath);
      taken.set_value();
      released_.get_future().wait();
    });
    isTaken.wait();
  }
  ~UpdateLockHeldOnThread() {
    release();
    holder_.join();
  }
  UpdateLockHeldOnThread(const UpdateLockHeldOnThread&) = delete;
  UpdateLockHeldOnThread& operator=(const UpdateLockHeldOnThread&) = delete;
  // Lets the lock go (from any thread), once.
  void release() {
    if (!let_.exchange(true)) released_.set_value();
  }

 private:
  std::promise<void> released_;
  std::atomic<bool> let_{false};
  std::thread holder_;
};

// Where this PC stands frozen while another PC runs its step: just before its hold's check at a
// write under the update lock, or between that check and the write.
enum class FrozenAt { beforeTheCheck, betweenCheckAndWrite };

// Another PC whose step runs while this one is frozen at its next write under the update lock (of
// writtenFile, when named), its holder line unbeaten meanwhile, so that with a stale time the
// caller makes short (NoByteLocksCarried) the other PC's step may take the lock over: forked at
// construction from the calling thread, it runs step once this process reaches that write, and
// this process goes on when the step has ended. ran() tells whether the step ran and succeeded.
class OtherPcWhileFrozen {
 public:
  OtherPcWhileFrozen(const std::function<void()>& step, FrozenAt at, const std::string& writtenFile = {}) {
    if (pipe(go_) != 0 || pipe(done_) != 0) {
      ADD_FAILURE() << "no pipe";
      return;
    }
    platform::testing::stopIdleLockThread();
    pid_ = fork();
    if (pid_ < 0) {
      ADD_FAILURE() << "no fork";
      return;
    }
    if (pid_ == 0) {
      char byte = 'f';
      if (read(go_[0], &byte, 1) != 1 || byte != 'x') _exit(0);  // never asked: nothing to run
      // Waits out the stale time, however short the caller's wait and however loaded the machine.
      platform::testing::setUpdateLockWaitMs(kPatientUpdateLockWaitMs);
      try {
        step();
        byte = 'x';
      } catch (const std::exception& e) {
        std::fprintf(stderr, "the other PC: %s\n", e.what());
        byte = 'f';
      }
      (void)!write(done_[1], &byte, 1);
      _exit(byte == 'x' ? 0 : 1);
    }
    const auto freeze = [this, writtenFile](const std::string& p) {
      if ((!writtenFile.empty() && p != writtenFile) || std::exchange(asked_, true)) return;
      platform::testing::beatHolderLines(false);
      char byte = 'x';
      if (write(go_[1], &byte, 1) != 1 || read(done_[0], &byte, 1) != 1) byte = 'f';
      ran_ = byte == 'x';
      platform::testing::beatHolderLines(true);
    };
    if (at == FrozenAt::beforeTheCheck)
      platform::testing::beforeHeldWrite(freeze);
    else
      platform::testing::afterHeldCheck(freeze);
  }
  ~OtherPcWhileFrozen() {
    platform::testing::beforeHeldWrite({});
    platform::testing::afterHeldCheck({});
    if (!asked_) (void)!write(go_[1], "n", 1);
    int status = 0;
    if (pid_ > 0 && waitpid(pid_, &status, 0) == pid_) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other PC failed";
    }
    for (int fd : {go_[0], go_[1], done_[0], done_[1]}) close(fd);
  }
  OtherPcWhileFrozen(const OtherPcWhileFrozen&) = delete;
  OtherPcWhileFrozen& operator=(const OtherPcWhileFrozen&) = delete;
  bool ran() const { return ran_; }

 private:
  int go_[2] = {-1, -1}, done_[2] = {-1, -1};
  pid_t pid_ = -1;
  bool asked_ = false;
  bool ran_ = false;
};

// Another PC that takes the update lock of lockPath over while this one is frozen at its next
// write under the lock, and lets it go at once: the write then finds its hold lost. took() tells
// whether that happened. With writtenFile, the freeze falls between the hold's check and the
// write of that file instead: the write goes, and is found afterwards to have gone under a hold
// lost.
class HoldTakenOverAtNextWrite : public OtherPcWhileFrozen {
 public:
  explicit HoldTakenOverAtNextWrite(const std::string& lockPath, const std::string& writtenFile = {})
      : OtherPcWhileFrozen([lockPath] { const platform::UpdateLock lock(lockPath); },
                           writtenFile.empty() ? FrozenAt::beforeTheCheck : FrozenAt::betweenCheckAndWrite,
                           writtenFile) {}
  bool took() const { return ran(); }
};

// This PC stopped past its hold's trust at its next write under the update lock, with no other PC
// about: its holder line unbeaten for the stale time the caller made short (NoByteLocksCarried).
// stopped() tells whether a write came.
class StoppedAtNextWrite {
 public:
  explicit StoppedAtNextWrite(int staleMs) {
    platform::testing::beforeHeldWrite([this, staleMs](const std::string&) {
      if (std::exchange(stopped_, true)) return;
      platform::testing::beatHolderLines(false);
      std::this_thread::sleep_for(std::chrono::milliseconds(staleMs));
      platform::testing::beatHolderLines(true);
    });
  }
  ~StoppedAtNextWrite() { platform::testing::beforeHeldWrite({}); }
  StoppedAtNextWrite(const StoppedAtNextWrite&) = delete;
  StoppedAtNextWrite& operator=(const StoppedAtNextWrite&) = delete;
  bool stopped() const { return stopped_; }

 private:
  bool stopped_ = false;
};

// Limits the address space of this (child) process to bytes, so that a reader that would take
// more fails there as on a small machine. False, and nothing limited, under AddressSanitizer or
// ThreadSanitizer, whose shadow memory alone is larger than any such limit (gcc names them by
// macros, clang by __has_feature).
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ORVA_SHADOW_MEMORY 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ORVA_SHADOW_MEMORY 1
#endif
inline bool limitAddressSpace(rlim_t bytes) {
#if defined(ORVA_SHADOW_MEMORY)
  (void)bytes;
  return false;
#else
  const rlimit limit{bytes, bytes};
  return setrlimit(RLIMIT_AS, &limit) == 0;
#endif
}

}  // namespace testsupport
