#include "platform/file_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <sstream>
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

// The update locks this thread holds, by lock file: the descriptor holding the byte lock (closing
// it releases that lock) and the owner file this thread made.
class OwnerFile;
struct Held {
  int fd = -1;
  int depth = 0;
  std::unique_ptr<OwnerFile> owner;
};
thread_local std::map<std::string, Held> held;
thread_local const std::function<void(bool)>* waitNotice = nullptr;
// Set by a test between its steps, before the threads that take the lock start: plain values.
int waitLimitMs = kUpdateLockWaitMs;
int staleMs = kUpdateLockStaleMs;
bool byteLocksCarried = true;
int exclusiveCreateRefusal = 0;

using Clock = std::chrono::steady_clock;

int lockByte(int fd, int command, struct flock& request) {
  if (!byteLocksCarried) return 0;  // a played client that keeps locks to itself: each take succeeds
  return fcntl(fd, command, &request);
}

// Tells this thread's notice once a take has to wait, and that the wait ended when it goes.
class WaitTold {
 public:
  explicit WaitTold(const std::function<void(bool)>* notice) : notice_(notice && *notice ? notice : nullptr) {}
  ~WaitTold() {
    if (told_) (*notice_)(false);
  }
  WaitTold(const WaitTold&) = delete;
  WaitTold& operator=(const WaitTold&) = delete;
  void waiting() {
    if (told_ || !notice_) return;
    told_ = true;
    (*notice_)(true);
  }

 private:
  const std::function<void(bool)>* notice_;
  bool told_ = false;
};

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
// the deadline.
int takeByteLock(const std::string& path, Clock::time_point deadline, WaitTold& told) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) failToLock(path, errno);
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
  told.waiting();
  auto take = std::make_shared<BlockingTake>();
  take->fd = fd;
  std::thread([take] {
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
  }).detach();
  std::unique_lock<std::mutex> hold(take->mutex);
  if (!take->done.wait_until(hold, deadline, [&] { return take->finished; })) {
    take->abandoned = true;
    return -1;
  }
  if (take->err != 0) {
    ::close(fd);
    failToLock(path, take->err);
  }
  return fd;
}

// The owner file: made by an exclusive create, which every file server decides in one request,
// where a share's client may keep byte locks to its own PC. It names its maker (host, process and
// the process's start, so a reused process number is not taken for it) and a beat the holder
// writes anew every tenth of the stale time: a holder whose file shows the same bytes for the
// whole stale time, measured by the waiter's own clock, is dead, whatever the PCs' clocks say or
// a client keeps of the file's status (a file's contents are read afresh at each open).
std::string thisHost() {
  static const std::string host = [] {
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0) return std::string("?");
    return std::string(name);
  }();
  return host;
}

// The start of process pid in clock ticks since boot, "" when it is gone or a zombie.
std::string processStart(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(in, line)) return "";
  const std::size_t close = line.rfind(')');
  if (close == std::string::npos) return "";
  std::istringstream fields(line.substr(close + 1));
  std::string state, field;
  fields >> state;
  if (state == "Z" || state == "X") return "";
  for (int i = 0; i < 19 && fields >> field; ++i) {  // fields 4..22: the start is the 22nd
  }
  return field;
}

struct OwnerLine {
  std::string host, pid, start, token;
};

std::optional<OwnerLine> parseOwner(const std::string& bytes) {
  std::istringstream in(bytes);
  OwnerLine o;
  std::string beat;
  if (!std::getline(in, o.host, '\t') || !std::getline(in, o.pid, '\t') || !std::getline(in, o.start, '\t') ||
      !std::getline(in, o.token, '\t') || !std::getline(in, beat, '\n'))
    return std::nullopt;
  return o;
}

// Whether the owner named is a process of this PC that has ended: no need to wait out its beat.
bool endedOnThisHost(const std::string& bytes) {
  const std::optional<OwnerLine> o = parseOwner(bytes);
  if (!o || o->host != thisHost()) return false;
  char* end = nullptr;
  const long pid = std::strtol(o->pid.c_str(), &end, 10);
  if (end == o->pid.c_str() || *end != '\0' || pid <= 0) return false;
  return processStart(static_cast<pid_t>(pid)) != o->start;
}

// The bytes of the file at path as the server holds them, or nullopt when there is none.
std::optional<std::string> readAfresh(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  std::string bytes;
  char buffer[512];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0 || bytes.size() > 4096) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return bytes;
}

// Removes path, tried again for a while when a server refuses while another PC holds it open
// for a moment (a waiter reading it).
void removeSoon(const std::string& path) {
  for (int i = 0; i < 300; ++i) {
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return;
    if (errno != EBUSY && errno != EACCES && errno != EPERM && errno != ETXTBSY) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// What this process saw of a file it waits on: bytes that stay the same for the stale time are
// a dead holder's. Kept across takes, since each take waits less than the stale time.
struct Seen {
  std::string bytes;
  Clock::time_point since;
};
std::mutex seenMutex;
std::map<std::string, Seen> seenFiles;

bool staleNow(const std::string& path, const std::string& bytes) {
  if (endedOnThisHost(bytes)) return true;
  const std::lock_guard<std::mutex> hold(seenMutex);
  const Clock::time_point now = Clock::now();
  auto [it, fresh] = seenFiles.try_emplace(path, Seen{bytes, now});
  if (fresh || it->second.bytes != bytes) {
    it->second = Seen{bytes, now};
    return false;
  }
  return now - it->second.since >= std::chrono::milliseconds(staleMs);
}

void forgetSeen(const std::string& path) {
  const std::lock_guard<std::mutex> hold(seenMutex);
  seenFiles.erase(path);
}

std::string newToken() {
  static std::atomic<std::uint64_t> counter{0};
  std::random_device random;
  std::ostringstream out;
  out << std::hex << random() << random() << '-' << ++counter;
  return out.str();
}

// How an exclusive create went: made (the descriptor), held by another, or refused by the folder.
struct Created {
  int fd = -1;
  int err = 0;
};

Created createExclusive(const std::string& path) {
  if (exclusiveCreateRefusal != 0) return {-1, exclusiveCreateRefusal};
  for (;;) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return {fd, 0};
    if (errno != EINTR) return {-1, errno};
  }
}

bool writeLine(int fd, const std::string& line) {
  std::size_t done = 0;
  while (done < line.size()) {
    const ssize_t put = ::pwrite(fd, line.data() + done, line.size() - done, static_cast<off_t>(done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    done += static_cast<std::size_t>(put);
  }
  return true;
}

// Errors that say the folder's server takes no exclusive create, rather than that the folder
// cannot be written.
bool noExclusiveCreate(int err) {
  return err == EINVAL || err == ENOTSUP || err == EOPNOTSUPP || err == ENOSYS;
}

// The folders whose servers take no exclusive create: only byte locks keep their PCs apart.
std::mutex unkeptMutex;
std::set<std::string> unkeptFolders;

// Takes a dead holder's owner file away, under a break file of its own, so that two waiters that
// both found it dead cannot take away the file the first of them made since.
void breakStale(const std::string& ownerPath, const std::string& staleBytes) {
  const std::string breakPath = ownerPath + ".break";
  const Created made = createExclusive(breakPath);
  if (made.fd < 0) {
    // Another waiter is breaking it; its break file, left by a waiter that died breaking, goes too.
    if (const std::optional<std::string> bytes = readAfresh(breakPath); bytes && staleNow(breakPath, *bytes)) {
      removeSoon(breakPath);
      forgetSeen(breakPath);
    }
    return;
  }
  writeLine(made.fd, thisHost() + "\t" + std::to_string(getpid()) + "\t" + processStart(getpid()) + "\t" +
                         newToken() + "\t0\n");
  ::close(made.fd);
  if (readAfresh(ownerPath) == staleBytes) removeSoon(ownerPath);
  forgetSeen(ownerPath);
  removeSoon(breakPath);
}

// The owner file a take made, beating on a thread of its own until the take is let go.
class OwnerFile {
 public:
  explicit OwnerFile(std::string path)
      : path_(std::move(path)),
        prefix_(thisHost() + "\t" + std::to_string(getpid()) + "\t" + processStart(getpid()) + "\t" + newToken() +
                "\t") {}
  ~OwnerFile() {
    {
      const std::lock_guard<std::mutex> hold(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    if (beating_.joinable()) beating_.join();
    // Only its own: a file another waiter made after taking this one for dead stays.
    if (readAfresh(path_) == line(beat_)) removeSoon(path_);
  }
  OwnerFile(const OwnerFile&) = delete;
  OwnerFile& operator=(const OwnerFile&) = delete;

  // Writes the first beat into the file just made (fd, closed here); FileError when it cannot.
  void begin(int fd) {
    const bool written = writeLine(fd, line(0));
    const int err = errno;
    ::close(fd);
    if (!written) {
      removeSoon(path_);
      failToLock(path_, err);
    }
    beating_ = std::thread([this] { beat(); });
  }

 private:
  std::string line(std::uint64_t beat) const {
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(beat));
    return prefix_ + digits + "\n";
  }

  void beat() {
    const auto period = std::chrono::milliseconds(std::max(1, staleMs / 10));
    std::unique_lock<std::mutex> hold(mutex_);
    while (!wake_.wait_for(hold, period, [this] { return stopping_; })) {
      // Written only over its own line: a file another waiter made is not beaten for it.
      const int fd = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
      if (fd < 0) continue;
      posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
      std::string now(line(beat_).size(), '\0');
      const ssize_t got = ::pread(fd, now.data(), now.size(), 0);
      if (got == static_cast<ssize_t>(now.size()) && now == line(beat_) && writeLine(fd, line(beat_ + 1))) ++beat_;
      ::close(fd);
    }
  }

  const std::string path_;
  const std::string prefix_;
  std::uint64_t beat_ = 0;  // written by the beating thread, read after it joined
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread beating_;
};

// The owner file at ownerPath made by this take, or null when another live holder kept it past
// the deadline, or when the folder takes no exclusive create (byte locks alone keep PCs apart there).
std::unique_ptr<OwnerFile> takeOwnerFile(const std::string& ownerPath, Clock::time_point deadline, WaitTold& told,
                                         bool& unkept) {
  auto pause = std::chrono::milliseconds(2);
  for (;;) {
    const Created made = createExclusive(ownerPath);
    if (made.fd >= 0) {
      forgetSeen(ownerPath);
      auto owner = std::make_unique<OwnerFile>(ownerPath);
      owner->begin(made.fd);
      return owner;
    }
    if (made.err != EEXIST) {
      if (!noExclusiveCreate(made.err)) failToLock(ownerPath, made.err);
      unkept = true;
      return nullptr;
    }
    // A name just let go may still look taken to this PC's client until an open asks the server.
    const std::optional<std::string> bytes = readAfresh(ownerPath);
    if (bytes && staleNow(ownerPath, *bytes)) {
      breakStale(ownerPath, *bytes);
      continue;
    }
    if (Clock::now() >= deadline) return nullptr;
    told.waiting();
    std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - Clock::now()));
    pause = std::min(pause * 2, std::chrono::milliseconds(50));
  }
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

bool exclusiveCreateRefused(const std::string& lockFilePath) {
  const std::lock_guard<std::mutex> hold(unkeptMutex);
  return unkeptFolders.count(lockFilePath) > 0;
}

std::string ownerFilePath(const std::string& lockFilePath) {
  return lockFilePath + ".owner";
}

namespace testing {
void setUpdateLockWaitMs(int ms) {
  waitLimitMs = ms < 0 ? kUpdateLockWaitMs : ms;
}
void setUpdateLockStaleMs(int ms) {
  staleMs = ms < 0 ? kUpdateLockStaleMs : ms;
}
void carryByteLocks(bool on) {
  byteLocksCarried = on;
}
void refuseExclusiveCreate(int errnoValue) {
  exclusiveCreateRefusal = errnoValue;
  const std::lock_guard<std::mutex> hold(unkeptMutex);
  unkeptFolders.clear();
}
}  // namespace testing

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
  fd_ = ::open(lockFilePath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd_ < 0) failToLock(lockFilePath, errno);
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

UpdateLock::UpdateLock(const std::string& lockFilePath) : path_(lockFilePath) {
  auto it = held.find(path_);
  if (it != held.end()) {
    ++it->second.depth;
    return;
  }
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(waitLimitMs);
  WaitTold told(waitNotice);
  const int fd = takeByteLock(path_, deadline, told);
  if (fd < 0) throw UpdateLockBusy(path_);
  bool unkept = false;
  std::unique_ptr<OwnerFile> owner;
  try {
    owner = takeOwnerFile(ownerFilePath(path_), deadline, told, unkept);
  } catch (...) {
    ::close(fd);
    throw;
  }
  if (!owner && !unkept) {
    ::close(fd);
    throw UpdateLockBusy(path_);
  }
  if (unkept) {
    const std::lock_guard<std::mutex> hold(unkeptMutex);
    unkeptFolders.insert(path_);
  }
  held.emplace(path_, Held{fd, 1, std::move(owner)});
}

UpdateLock::~UpdateLock() {
  if (path_.empty()) return;
  auto it = held.find(path_);
  if (it == held.end() || --it->second.depth > 0) return;
  // The owner file first: a PC waiting on the byte lock finds it gone once it gets that.
  it->second.owner.reset();
  ::close(it->second.fd);
  held.erase(it);
}

}  // namespace platform
