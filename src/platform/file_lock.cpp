#include "platform/file_lock.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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
#include <set>
#include <sstream>
#include <thread>

#include "platform/fault_points.h"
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
class OwnerFolder;
struct Held {
  int fd = -1;
  int depth = 0;
  std::unique_ptr<OwnerFolder> owner;
};
thread_local std::map<std::string, Held> held;
thread_local const std::function<void(bool)>* waitNotice = nullptr;
// Set by a test between its steps, before the threads that take the lock start: plain values.
int waitLimitMs = kUpdateLockWaitMs;
int staleMs = kUpdateLockStaleMs;
bool byteLocksCarried = true;
int ownerFolderRefusal = 0;

using Clock = std::chrono::steady_clock;

int lockByte(int fd, int command, struct flock& request) {
  if (!byteLocksCarried) return 0;  // a played client that keeps locks to itself: each take succeeds
  return fcntl(fd, command, &request);
}

// Tells this thread's notice once a take has to wait, and that the wait ended when it goes.
class WaitTold {
 public:
  explicit WaitTold(const std::function<void(bool)>* notice)
      : notice_(notice && *notice ? notice : nullptr) {}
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

// The owner folder: a folder holding one file, its holder line, taken by renaming a folder of the
// taker's own, made and filled beforehand, to its name. A rename of a folder onto one that is not
// empty fails on every file server and is decided there; an exclusive create of a file is not
// (a FUSE SMB client made one name twice), and a new folder's name may look taken to another
// PC's client for as long as it keeps a status (20 s on sshfs) once it went. The line names its
// maker (host, process and the process's start, so a reused process number is not taken for it)
// and a beat the holder writes anew every tenth of the stale time: a holder whose line stays the
// same for the whole stale time, measured by the waiter's own clock, is dead, whatever the PCs'
// clocks say or a client keeps of the file's status (a file's bytes are read afresh at each open).
constexpr const char* kHolderLine = "/holder";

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

// This process as a holder line names it, with a token of the take's own.
std::string holderPrefix() {
  // Asked again in a process forked since (tests play PCs so).
  static std::mutex selfMutex;
  static pid_t selfPid = 0;
  static std::string self;
  static std::uint64_t takes = 0;
  const std::lock_guard<std::mutex> hold(selfMutex);
  if (selfPid != getpid()) {
    selfPid = getpid();
    self = thisHost() + "\t" + std::to_string(selfPid) + "\t" + processStart(selfPid) + "\t";
  }
  // Unique among this process's takes; the process is named before it. Of one width, so that a
  // line is written over the last without cutting the file (a cut a local disk flushes at close).
  char token[40];
  std::snprintf(token, sizeof token, "%016llx-%08llx",
                static_cast<unsigned long long>(Clock::now().time_since_epoch().count()),
                static_cast<unsigned long long>(++takes & 0xffffffffu));
  return self + token + "\t";
}

// Whether the holder line names a process of this PC that has ended: no need to wait out its beat.
bool endedOnThisHost(const std::string& line) {
  std::istringstream in(line);
  std::string host, pid, start;
  if (!std::getline(in, host, '\t') || !std::getline(in, pid, '\t') || !std::getline(in, start, '\t') ||
      host != thisHost())
    return false;
  char* end = nullptr;
  const long number = std::strtol(pid.c_str(), &end, 10);
  if (end == pid.c_str() || *end != '\0' || number <= 0) return false;
  return processStart(static_cast<pid_t>(number)) != start;
}

// The bytes of the file at path as the server holds them, or nullopt when there is none.
std::optional<std::string> readAfresh(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  // Only a share's client keeps pages apart from the server's; on a local disk dropping them
  // would write back the line just written, a disk write a take.
  struct stat st {};
  if (::fstat(fd, &st) == 0 && onShareFileSystem(fd, st.st_dev)) posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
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

bool writeLine(const std::string& path, int flags, const std::string& line) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | flags, 0666);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < line.size()) {
    const ssize_t put = ::pwrite(fd, line.data() + done, line.size() - done, static_cast<off_t>(done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) break;
    done += static_cast<std::size_t>(put);
  }
  const int err = errno;
  ::close(fd);
  errno = err;
  return done == line.size();
}

// Removes an owner folder and its line, tried again for a while when a server refuses because
// another PC holds the line open for a moment (a waiter reading it).
void removeOwnerFolder(const std::string& folder) {
  const std::string line = folder + kHolderLine;
  detail::retryWhileInUse(false, [&] { return ::unlink(line.c_str()) == 0; });
  detail::retryWhileInUse(false, [&] { return ::rmdir(folder.c_str()) == 0; });
}

// What this process saw of a holder line it waits on: a line that stays the same for the stale
// time is a dead holder's. Kept across takes, since each take waits less than the stale time.
struct Seen {
  std::string bytes;
  Clock::time_point since;
};
std::mutex seenMutex;
std::map<std::string, Seen> seenLines;

bool staleNow(const std::string& path, const std::string& bytes) {
  if (endedOnThisHost(bytes)) return true;
  const std::lock_guard<std::mutex> hold(seenMutex);
  const Clock::time_point now = Clock::now();
  auto [it, fresh] = seenLines.try_emplace(path, Seen{bytes, now});
  if (fresh || it->second.bytes != bytes) {
    it->second = Seen{bytes, now};
    return false;
  }
  return now - it->second.since >= std::chrono::milliseconds(staleMs);
}

void forgetSeen(const std::string& path) {
  const std::lock_guard<std::mutex> hold(seenMutex);
  seenLines.erase(path);
}

// Errors that say the folder's server takes no such folder or rename, rather than that the folder
// cannot be written or another holds the name. EINVAL is not among them: a FUSE SMB client gave it
// now and then for a rename onto an owner folder another PC was taking away.
bool notTaken(int err) {
  return err == ENOTSUP || err == EOPNOTSUPP || err == ENOSYS || err == EXDEV;
}

int renameFolder(const std::string& from, const std::string& to) {
  if (ownerFolderRefusal != 0) {
    errno = ownerFolderRefusal;
    return -1;
  }
  return ::rename(from.c_str(), to.c_str());
}

// The folders where no owner folder could be taken: only byte locks keep their PCs apart there.
std::mutex unkeptMutex;
std::set<std::string> unkeptFolders;

// Takes a dead holder's owner folder away: moved aside first, so that of two waiters that both
// found it dead, the second does not take away the folder another took since; one moved aside
// that turns out to hold another line is put back.
void breakStale(const std::string& ownerPath, const std::string& staleLine) {
  const std::string aside = temporaryNameFor(ownerPath);
  if (renameFolder(ownerPath, aside) != 0) return;
  const std::optional<std::string> line = readAfresh(aside + kHolderLine);
  if (line && *line != staleLine && renameFolder(aside, ownerPath) == 0) return;
  removeOwnerFolder(aside);
  forgetSeen(ownerPath + kHolderLine);
}

// Folders of this process's own, by owner folder, each free between takes: a take renames one
// into place and its let-go renames it back, since making and removing a folder cost a local disk
// 16 times a line's rewrite and two renames (162 us against 10). Removed as the process ends.
class StagedFolders {
 public:
  static StagedFolders& get() {
    static StagedFolders folders;
    return folders;
  }
  ~StagedFolders() {
    for (const auto& [owner, names] : free_)
      for (const std::string& name : names) removeOwnerFolder(name);
  }
  // A free one for ownerPath, made when none is (made reports it).
  std::string take(const std::string& ownerPath, bool& made) {
    {
      const std::lock_guard<std::mutex> hold(mutex_);
      std::vector<std::string>& names = free_[ownerPath];
      if (!names.empty() && pid_ == getpid()) {
        std::string name = std::move(names.back());
        names.pop_back();
        made = false;
        return name;
      }
      if (pid_ != getpid()) free_.clear();  // the parent's, in a process forked since
      pid_ = getpid();
    }
    made = true;
    return temporaryNameFor(ownerPath);
  }
  void giveBack(const std::string& ownerPath, std::string name) {
    const std::lock_guard<std::mutex> hold(mutex_);
    if (pid_ == getpid()) free_[ownerPath].push_back(std::move(name));
  }

 private:
  std::mutex mutex_;
  pid_t pid_ = 0;
  std::map<std::string, std::vector<std::string>> free_;
};

// A holder line beaten while its take holds the owner folder.
struct Beaten {
  std::string path;  // the holder line's file
  std::string prefix;
  std::mutex mutex;  // held over a beat, so that a let-go knows the last
  std::uint64_t beat = 0;
  bool gone = false;

  std::string line(std::uint64_t n) const {
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(n));
    return prefix + digits + "\n";
  }
};

// One thread a process beats every line its takes hold, every tenth of the stale time: a thread a
// take cost 64 us of a local save. Started at the first take (again in a process forked since).
class Beater {
 public:
  static Beater& get() {
    static Beater beater;
    return beater;
  }
  Beater() {
    // A process forked while the thread held the list's mutex would find it held for ever.
    pthread_atfork([] { get().mutex_.lock(); }, [] { get().mutex_.unlock(); }, [] { get().mutex_.unlock(); });
  }
  ~Beater() {
    if (!thread_ || pid_ != getpid()) return;
    {
      const std::lock_guard<std::mutex> hold(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    thread_->join();
  }
  void add(std::shared_ptr<Beaten> line) {
    const std::lock_guard<std::mutex> hold(mutex_);
    lines_.push_back(std::move(line));
    if (pid_ != getpid()) {
      thread_.release();  // the parent's, which this process does not have
      pid_ = getpid();
      thread_ = std::make_unique<std::thread>([this] { run(); });
    }
  }
  void remove(const std::shared_ptr<Beaten>& line) {
    const std::lock_guard<std::mutex> hold(mutex_);
    lines_.erase(std::remove(lines_.begin(), lines_.end(), line), lines_.end());
  }
  // Ends the thread while it beats no line; the next take starts it again.
  void stopIdle() {
    std::unique_ptr<std::thread> thread;
    {
      const std::lock_guard<std::mutex> hold(mutex_);
      if (!thread_ || pid_ != getpid() || !lines_.empty()) return;
      stopping_ = true;
      thread = std::move(thread_);
    }
    wake_.notify_all();
    thread->join();
    const std::lock_guard<std::mutex> hold(mutex_);
    stopping_ = false;
    pid_ = 0;
  }

 private:
  void run() {
    std::unique_lock<std::mutex> hold(mutex_);
    for (;;) {
      wake_.wait_for(hold, std::chrono::milliseconds(std::max(1, staleMs / 10)),
                     [this] { return stopping_; });
      if (stopping_) return;
      const std::vector<std::shared_ptr<Beaten>> lines = lines_;
      hold.unlock();
      for (const auto& line : lines) {
        const std::lock_guard<std::mutex> beating(line->mutex);
        // Written only over its own line: a line another waiter wrote is not beaten for it.
        if (!line->gone && readAfresh(line->path) == line->line(line->beat) &&
            writeLine(line->path, 0, line->line(line->beat + 1)))
          ++line->beat;
      }
      hold.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<std::shared_ptr<Beaten>> lines_;
  std::unique_ptr<std::thread> thread_;
  pid_t pid_ = 0;
  bool stopping_ = false;
};

// The owner folder a take holds, its line beaten until the take is let go.
class OwnerFolder {
 public:
  explicit OwnerFolder(std::string path) : path_(std::move(path)) {
    line_->path = path_ + kHolderLine;
    line_->prefix = holderPrefix();
  }
  ~OwnerFolder() {
    if (!in_) {
      if (!staged_.empty()) StagedFolders::get().giveBack(path_, staged_);
      return;
    }
    Beater::get().remove(line_);
    std::uint64_t beat;
    {
      const std::lock_guard<std::mutex> hold(line_->mutex);
      line_->gone = true;
      beat = line_->beat;
    }
    // Only its own: a folder another waiter took after taking this one for dead stays.
    if (readAfresh(line_->path) != line_->line(beat)) return;
    // A server may refuse for a moment while another PC holds the line open (a waiter reading it).
    if (detail::retryWhileInUse(false, [&] { return renameFolder(path_, staged_) == 0; }) == 0)
      StagedFolders::get().giveBack(path_, staged_);
    else
      removeOwnerFolder(path_);
  }
  OwnerFolder(const OwnerFolder&) = delete;
  OwnerFolder& operator=(const OwnerFolder&) = delete;

  // Readies the folder of its own with the first line. FileError when it cannot; false when the
  // folder's server takes no folder made so.
  bool stage() {
    bool made = false;
    staged_ = StagedFolders::get().take(path_, made);
    // A folder made anew may be one a killed process of the same number left: taken as it is, its
    // line cut to this one's.
    const auto ready = [&] {
      return (!made || ::mkdir(staged_.c_str(), 0777) == 0 || errno == EEXIST) &&
             writeLine(staged_ + kHolderLine, O_CREAT | (made ? O_TRUNC : 0), line_->line(0));
    };
    // One kept free may have been tidied away meanwhile (another PC's start, a day later).
    bool ok = ready();
    if (!ok && !made && errno == ENOENT) {
      made = true;
      ok = ready();
    }
    if (!ok) {
      const int err = errno;
      removeOwnerFolder(staged_);
      staged_.clear();
      if (notTaken(err)) return false;
      failToLock(path_, err);
    }
    return true;
  }

  // Renames the folder of its own to the owner folder's name, and has its line beaten once it is
  // in. errno tells why not.
  bool moveIn() {
    if (renameFolder(staged_, path_) != 0) return false;
    in_ = true;
    Beater::get().add(line_);
    return true;
  }

 private:
  const std::string path_;
  std::string staged_;
  std::shared_ptr<Beaten> line_ = std::make_shared<Beaten>();
  bool in_ = false;
};

// The owner folder at ownerPath taken by this take, or null when another live holder kept it past
// the deadline, or when the folder's server takes no owner folder (unkept: byte locks alone keep
// PCs apart there).
std::unique_ptr<OwnerFolder> takeOwnerFolder(const std::string& ownerPath, Clock::time_point deadline,
                                             WaitTold& told, bool& unkept) {
  auto owner = std::make_unique<OwnerFolder>(ownerPath);
  if (!owner->stage()) {
    unkept = true;
    return nullptr;
  }
  const std::string holder = ownerPath + kHolderLine;
  auto pause = std::chrono::milliseconds(2);
  bool holderSeen = false;
  for (;;) {
    if (owner->moveIn()) {
      forgetSeen(holder);
      return owner;
    }
    const int err = errno;
    if (notTaken(err)) {
      unkept = true;
      return nullptr;
    }
    if (const std::optional<std::string> line = readAfresh(holder)) {
      holderSeen = true;
      if (staleNow(holder, *line)) {
        breakStale(ownerPath, *line);
        continue;
      }
    } else {
      // Emptied by a holder letting go, or by one that died doing so: only an empty one goes.
      ::rmdir(ownerPath.c_str());
    }
    if (Clock::now() >= deadline) {
      // Refused the whole wait with no holder to be seen: the server takes no such rename.
      unkept = !holderSeen && err == EINVAL;
      return nullptr;
    }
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

bool keptApartByByteLocksAlone(const std::string& lockFilePath) {
  const std::lock_guard<std::mutex> hold(unkeptMutex);
  return unkeptFolders.count(lockFilePath) > 0;
}

std::string ownerFolderPath(const std::string& lockFilePath) {
  return lockFilePath + ".owner";
}

namespace testing {
void setUpdateLockWaitMs(int ms) {
  waitLimitMs = ms < 0 ? kUpdateLockWaitMs : ms;
}
void stopIdleLockThread() {
  Beater::get().stopIdle();
}
void setUpdateLockStaleMs(int ms) {
  staleMs = ms < 0 ? kUpdateLockStaleMs : ms;
}
void carryByteLocks(bool on) {
  byteLocksCarried = on;
}
void refuseOwnerFolders(int errnoValue) {
  ownerFolderRefusal = errnoValue;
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
  std::unique_ptr<OwnerFolder> owner;
  try {
    owner = takeOwnerFolder(ownerFolderPath(path_), deadline, told, unkept);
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
  // The owner folder first: a PC waiting on the byte lock finds it gone once it gets that.
  it->second.owner.reset();
  ::close(it->second.fd);
  held.erase(it);
}

}  // namespace platform
