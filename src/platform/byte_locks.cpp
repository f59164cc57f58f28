#include "platform/byte_locks.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/file_lock.h"
#include "platform/files.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// How often a take waiting on the byte lock reads the holder line: a stale line is seen within
// it, and a wait costs the share a request per that while.
constexpr auto kHolderWatch = std::chrono::milliseconds(500);

// Set by a test between its steps, read by the takes' threads.
std::atomic<bool> byteLocksCarried{true};

struct flock byteRequest(short type, off_t offset) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = offset;
  lock.l_len = 1;
  return lock;
}

int lockByte(int fd, int command, struct flock& request) {
  if (!byteLocksCarried) return 0;  // a played client that keeps locks to itself: each take succeeds
  return fcntl(fd, command, &request);
}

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

// The threads of blocking takes given up, each joined once its take finished: at the next one
// given up, when a test ends the lock's idle threads before it forks its PCs, or as the process
// ends (one still waiting is let be then). A take that got the lock joins its own at once.
class GivenUpTakes {
 public:
  static GivenUpTakes& get() {
    static GivenUpTakes takes;
    takes.forgetTheParents();
    return takes;
  }
  ~GivenUpTakes() {
    forgetTheParents();
    joinFinished();
    letGo();
  }
  // Those still waiting, detached: the process ends.
  void letGo() {
    const std::lock_guard<std::mutex> hold(mutex_);
    for (auto& entry : threads_) entry.second.detach();
    threads_.clear();
  }
  void keep(std::shared_ptr<BlockingTake> take, std::thread thread) {
    joinFinished();
    const std::lock_guard<std::mutex> hold(mutex_);
    threads_.emplace_back(std::move(take), std::move(thread));
    pid_ = getpid();
  }
  // Joins the threads whose take finished, after waiting up to wait for the others: a take given
  // up still waits for the lock it gave up on, which its holder may let go of at any moment.
  void joinFinished(std::chrono::milliseconds wait = std::chrono::milliseconds(0)) {
    std::vector<std::pair<std::shared_ptr<BlockingTake>, std::thread>> threads;
    {
      const std::lock_guard<std::mutex> hold(mutex_);
      threads.swap(threads_);
    }
    std::vector<std::pair<std::shared_ptr<BlockingTake>, std::thread>> waiting;
    for (auto& [take, thread] : threads) {
      // Named apart: clang before 16 lets no lambda capture a structured binding.
      BlockingTake& state = *take;
      std::unique_lock<std::mutex> hold(state.mutex);
      if (state.done.wait_for(hold, wait, [&state] { return state.finished; })) {
        hold.unlock();
        thread.join();
      } else {
        waiting.emplace_back(std::move(take), std::move(thread));
      }
    }
    const std::lock_guard<std::mutex> hold(mutex_);
    for (auto& entry : waiting) threads_.push_back(std::move(entry));
  }

 private:
  // A process forked since has none of the parent's threads: never joined nor detached here.
  void forgetTheParents() {
    const std::lock_guard<std::mutex> hold(mutex_);
    if (pid_ == getpid() || threads_.empty()) return;
    static auto* const parents = new std::vector<std::pair<std::shared_ptr<BlockingTake>, std::thread>>;
    for (auto& entry : threads_) parents->push_back(std::move(entry));
    threads_.clear();
  }

  std::mutex mutex_;
  pid_t pid_ = 0;
  std::vector<std::pair<std::shared_ptr<BlockingTake>, std::thread>> threads_;
};

}  // namespace

namespace detail {

[[noreturn]] void failToLock(const std::string& path, int err) {
  int number = fileErrorNumber(err);
  const std::size_t slash = path.find_last_of('/');
  if (err == ENOENT && slash != std::string::npos && !folderExists(path.substr(0, slash + 1))) number = 76;
  throw FileError(number, "Cannot lock " + path + ": " + std::strerror(err), path);
}

// An sshfs client now and then answers "no such file" to an open that creates the file, while
// another mount of the share is busy with the folder: asked again a few times before it is told.
int openLockFile(const std::string& path) {
  int fd = -1;
  for (int attempt = 0; attempt < 4; ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != ENOENT) break;
  }
  if (fd < 0) failToLock(path, errno);
  return fd;
}

int takeByteLock(const std::string& path, Clock::time_point deadline, WaitTold& told,
                 const std::function<bool()>& passBy) {
  const int fd = openLockFile(path);
  struct flock lock = byteRequest(F_WRLCK, 0);
  int rc;
  do rc = lockByte(fd, F_OFD_SETLK, lock);
  while (rc != 0 && errno == EINTR);
  if (rc == 0) return fd;
  if (errno != EAGAIN && errno != EACCES) {
    const int err = errno;
    ::close(fd);
    failToLock(path, err);
  }
  if (Clock::now() >= deadline) {  // a take that does not wait
    ::close(fd);
    return -1;
  }
  told.waiting();
  auto take = std::make_shared<BlockingTake>();
  take->fd = fd;
  std::thread thread([take] {
    struct flock request = byteRequest(F_WRLCK, 0);
    int result;
    do result = lockByte(take->fd, F_OFD_SETLKW, request);
    while (result != 0 && errno == EINTR);
    const int err = result == 0 ? 0 : errno;
    const std::lock_guard<std::mutex> hold(take->mutex);
    take->err = err;
    take->finished = true;
    if (take->abandoned) ::close(take->fd);
    take->done.notify_all();
  });
  std::unique_lock<std::mutex> hold(take->mutex);
  const auto giveUp = [&](int result) {
    take->abandoned = true;
    hold.unlock();
    GivenUpTakes::get().keep(take, std::move(thread));
    return result;
  };
  for (bool first = true;; first = false) {
    if (!first && take->done.wait_until(hold, std::min(deadline, Clock::now() + kHolderWatch),
                                        [&] { return take->finished; }))
      break;
    hold.unlock();
    const bool dead = passBy();
    hold.lock();
    if (take->finished) break;
    if (dead) return giveUp(kByteLockPassedBy);
    if (Clock::now() >= deadline) return giveUp(-1);
  }
  hold.unlock();
  thread.join();
  if (take->err != 0) {
    ::close(fd);
    failToLock(path, take->err);
  }
  return fd;
}

void joinGivenUpByteTakes(std::chrono::milliseconds wait) {
  GivenUpTakes::get().joinFinished(wait);
}

}  // namespace detail

namespace testing {
void letGivenUpTakesGo() {
  GivenUpTakes::get().joinFinished();
  GivenUpTakes::get().letGo();
}
void carryByteLocks(bool on) {
  byteLocksCarried = on;
}
}  // namespace testing

using detail::failToLock;

ByteLock::ByteLock(int fd, off_t offset, const std::string& path) : fd_(fd), offset_(offset) {
  struct flock lock = byteRequest(F_WRLCK, offset_);
  while (lockByte(fd_, F_OFD_SETLKW, lock) != 0) {
    if (errno != EINTR) failToLock(path, errno);
  }
}

ByteLock::~ByteLock() {
  struct flock lock = byteRequest(F_UNLCK, offset_);
  lockByte(fd_, F_OFD_SETLK, lock);
}

HeldByte::HeldByte(const std::string& lockFilePath, off_t offset) {
  fd_ = detail::openLockFile(lockFilePath);
  struct flock lock = byteRequest(F_WRLCK, offset);
  int rc;
  do rc = lockByte(fd_, F_OFD_SETLK, lock);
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

}  // namespace platform
