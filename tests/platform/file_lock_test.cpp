#include "platform/file_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/files.h"
#include "support/child_processes.h"
#include "support/temp_folder.h"

namespace platform {
namespace {

// Whether another open file holds the update lock of path, asked without waiting.
bool heldElsewhere(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  struct flock probe {};
  probe.l_type = F_WRLCK;
  probe.l_whence = SEEK_SET;
  probe.l_start = 0;
  probe.l_len = 1;
  const bool held = fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
  ::close(fd);
  return held;
}

TEST(UpdateLockTest, NestsInOneThreadExcludesOthersAndEndsWithItsProcess) {
  testsupport::TempFolder folder;
  const std::string path = folder.file("update.lock");
  {
    UpdateLock outer(path);
    UpdateLock inner(path);  // an update inside an update shares the lock instead of waiting
    EXPECT_TRUE(heldElsewhere(path));
  }
  EXPECT_FALSE(heldElsewhere(path)) << "let go when the outer lock ends";

  // A process holding the lock is killed: the lock goes with it.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    UpdateLock held(path);
    (void)!write(ready[1], "x", 1);
    for (;;) pause();
  }
  char byte;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  EXPECT_TRUE(heldElsewhere(path));
  kill(pid, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_FALSE(heldElsewhere(path));
  { UpdateLock again(path); }
  ::close(ready[0]);
  ::close(ready[1]);

  // A lock file that cannot be made is a file error, as the write it guards would be.
  try {
    UpdateLock none(folder.file("gone/update.lock"));
    ADD_FAILURE() << "locked in a missing folder";
  } catch (const FileError& e) {
    EXPECT_EQ(e.number(), 76);
  }
}

TEST(UpdateLockTest, CountsTheLockFilesThisThreadHolds) {
  testsupport::TempFolder folder;
  EXPECT_EQ(updateLocksHeld(), 0);
  {
    UpdateLock outer(folder.file("a.lock"));
    UpdateLock inner(folder.file("a.lock"));
    EXPECT_EQ(updateLocksHeld(), 1) << "a nested take is the same lock";
    UpdateLock other(folder.file("b.lock"));
    EXPECT_EQ(updateLocksHeld(), 2);
    std::thread([] { EXPECT_EQ(updateLocksHeld(), 0) << "another thread holds none"; }).join();
  }
  EXPECT_EQ(updateLocksHeld(), 0);
}

// A lock another process holds is waited for, told to the thread's notice before and after, and
// given up once the wait allowed has passed: the take throws UpdateLockBusy and holds nothing. Let
// go while the take waits, it is taken.
TEST(UpdateLockTest, WaitsForAnotherProcessAWhileTellingItThenGivesUp) {
  testsupport::TempFolder folder;
  const struct {
    const char* what;
    int waitMs;
    bool letGo;  // by the other process, once the take tells it waits
  } cases[] = {{"held past the wait", 300, false}, {"let go within the wait", 10'000, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const testsupport::UpdateLockWait wait(c.waitMs);
    // A lock file of its own: a take given up still waits on its own thread, and a process forked
    // meanwhile would inherit that wait's descriptor.
    const std::string path = folder.file(std::string(c.what) + ".lock");
    auto other = std::make_unique<testsupport::UpdateLockHeldElsewhere>(path);
    std::vector<bool> told;
    const LockWaitNotice notice([&](bool waiting) {
      told.push_back(waiting);
      if (waiting && c.letGo) other.reset();
    });
    const auto start = std::chrono::steady_clock::now();
    bool taken = false;
    try {
      UpdateLock lock(path);
      taken = true;
      EXPECT_EQ(updateLocksHeld(), 1);
    } catch (const FileError& e) {
      EXPECT_EQ(e.number(), UpdateLockBusy::kNumber);
    }
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(taken, c.letGo);
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
    EXPECT_EQ(updateLocksHeld(), 0);
    if (!c.letGo) EXPECT_GE(waited, std::chrono::milliseconds(c.waitMs));
    other.reset();
  }
}

}  // namespace
}  // namespace platform
