#include "platform/file_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/files.h"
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

}  // namespace
}  // namespace platform
