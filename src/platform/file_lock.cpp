#include "platform/file_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/files.h"

namespace platform {
namespace {

[[noreturn]] void failToLock(const std::string& path, int err) {
  int number = fileErrorNumber(err);
  const std::size_t slash = path.find_last_of('/');
  if (err == ENOENT && slash != std::string::npos && !folderExists(path.substr(0, slash + 1))) number = 76;
  throw FileError(number, "Cannot lock " + path + ": " + std::strerror(err));
}

struct flock byteRequest(short type, off_t offset) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = offset;
  lock.l_len = 1;
  return lock;
}

// The update locks this thread holds, by lock file; closing the descriptor releases the lock.
struct Held {
  int fd = -1;
  int depth = 0;
};
thread_local std::map<std::string, Held> held;
thread_local const std::function<void(bool)>* waitNotice = nullptr;
// Set by a test between its steps, before the threads that take the lock start: a plain value.
int waitLimitMs = kUpdateLockWaitMs;

// A blocking take of byte 0 on a descriptor of its own, on a thread of its own, so that the caller
// can stop waiting: the system wakes such a waiter when the holder lets go, where a waiter that
// polled would lose again and again to a holder that takes the lock back at once.
struct BlockingTake {
  std::mutex mutex;
  std::condition_variable done;
  int fd = -1;
  bool finished = false;
  bool abandoned = false;  // the caller gave up: the thread lets the lock go once it has it
  int err = 0;
};

// A descriptor of the lock file at path holding byte 0, or -1 when another holder kept it past
// the wait allowed; waiting tells this thread's notice.
int takeWithinWait(const std::string& path, const std::function<void(bool)>* waiting) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) failToLock(path, errno);
  struct flock lock = byteRequest(F_WRLCK, 0);
  int rc;
  do rc = fcntl(fd, F_OFD_SETLK, &lock);
  while (rc != 0 && errno == EINTR);
  if (rc == 0) return fd;
  if (errno != EAGAIN && errno != EACCES) {
    const int err = errno;
    ::close(fd);
    failToLock(path, err);
  }
  const bool tell = waiting && *waiting;
  if (tell) (*waiting)(true);
  struct Untell {
    const std::function<void(bool)>* waiting;
    ~Untell() {
      if (waiting) (*waiting)(false);
    }
  } untell{tell ? waiting : nullptr};
  auto take = std::make_shared<BlockingTake>();
  take->fd = fd;
  std::thread([take] {
    struct flock request = byteRequest(F_WRLCK, 0);
    int result;
    do result = fcntl(take->fd, F_OFD_SETLKW, &request);
    while (result != 0 && errno == EINTR);
    const int err = result == 0 ? 0 : errno;
    const std::lock_guard<std::mutex> hold(take->mutex);
    take->err = err;
    take->finished = true;
    if (take->abandoned) ::close(take->fd);
    take->done.notify_all();
  }).detach();
  std::unique_lock<std::mutex> hold(take->mutex);
  if (!take->done.wait_for(hold, std::chrono::milliseconds(waitLimitMs),
                           [&] { return take->finished; })) {
    take->abandoned = true;
    return -1;
  }
  if (take->err != 0) {
    ::close(fd);
    failToLock(path, take->err);
  }
  return fd;
}

}  // namespace

UpdateLockBusy::UpdateLockBusy(const std::string& path)
    : FileError(kNumber, "Update lock held by another process: " + path) {}

int updateLocksHeld() {
  return static_cast<int>(held.size());
}

LockWaitNotice::LockWaitNotice(std::function<void(bool)> waiting)
    : waiting_(std::move(waiting)), outer_(waitNotice) {
  waitNotice = &waiting_;
}

LockWaitNotice::~LockWaitNotice() {
  waitNotice = outer_;
}

namespace testing {
void setUpdateLockWaitMs(int ms) {
  waitLimitMs = ms < 0 ? kUpdateLockWaitMs : ms;
}
}  // namespace testing

ByteLock::ByteLock(int fd, off_t offset, const std::string& path) : fd_(fd), offset_(offset) {
  struct flock lock = byteRequest(F_WRLCK, offset_);
  while (fcntl(fd_, F_OFD_SETLKW, &lock) != 0) {
    if (errno != EINTR) failToLock(path, errno);
  }
}

ByteLock::~ByteLock() {
  struct flock lock = byteRequest(F_UNLCK, offset_);
  fcntl(fd_, F_OFD_SETLK, &lock);
}

HeldByte::HeldByte(const std::string& lockFilePath, off_t offset) {
  fd_ = ::open(lockFilePath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd_ < 0) failToLock(lockFilePath, errno);
  struct flock lock = byteRequest(F_WRLCK, offset);
  int rc;
  do rc = fcntl(fd_, F_OFD_SETLK, &lock);
  while (rc != 0 && errno == EINTR);
  if (rc == 0) {
    taken_ = true;
    return;
  }
  const int err = errno;
  if (err == EAGAIN || err == EACCES) return;  // held elsewhere
  ::close(fd_);
  fd_ = -1;
  failToLock(lockFilePath, err);
}

HeldByte::~HeldByte() {
  if (fd_ >= 0) ::close(fd_);  // closing the description releases its lock
}

UpdateLock::UpdateLock(const std::string& lockFilePath) : path_(lockFilePath) {
  auto it = held.find(path_);
  if (it != held.end()) {
    ++it->second.depth;
    return;
  }
  const int fd = takeWithinWait(path_, waitNotice);
  if (fd < 0) throw UpdateLockBusy(path_);
  held.emplace(path_, Held{fd, 1});
}

UpdateLock::~UpdateLock() {
  auto it = held.find(path_);
  if (it == held.end() || --it->second.depth > 0) return;
  ::close(it->second.fd);
  held.erase(it);
}

}  // namespace platform
