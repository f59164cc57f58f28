#include "platform/file_lock.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <time.h>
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

#include "platform/byte_locks.h"
#include "platform/fault_points.h"
#include "platform/files.h"
#include "platform/held_writes.h"
#include "platform/holder_line.h"

namespace platform {
namespace {

using detail::endedOnThisPc;
using detail::failToLock;
using detail::takeByteLock;
using detail::WaitTold;
using detail::holderPrefix;
using detail::holdsLine;
using detail::readAfresh;
using detail::tokenOf;
using detail::writeLine;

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
// Set by a test between its steps, read by the lock's threads: atomics.
std::atomic<int> waitLimitMs{kUpdateLockWaitMs};
std::atomic<int> staleMs{kUpdateLockStaleMs};
std::atomic<int> ownerFolderRefusal{0};
std::atomic<bool> beatsOn{true};
// The outermost takes that got the lock, for a test that counts a step's takes.
std::atomic<long> takesMade{0};
// Test steps, each set by a test while no lock thread runs.
std::function<void(const std::string&)> beforeHeldWriteStep;
std::function<void(const std::string&)> afterHeldCheckStep;
std::function<void(int)> breakingStep;

using Clock = std::chrono::steady_clock;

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


// The names in folder but "." and "..".
std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(dir);
  return names;
}

// Removes an owner folder, its folder for commits with what a holder frozen midway left staged
// there, and its line last (a folder without its line is removed by any take that finds it
// empty), each tried again for a while when a server refuses because another PC holds the line
// open for a moment (a waiter reading it).
bool removeOwnerFolder(const std::string& folder) {
  const std::string line = folder + kHolderLine;
  for (const std::string& name : namesIn(folder)) {
    if ("/" + name == kHolderLine) continue;
    const std::string inner = folder + "/" + name;
    if (::unlink(inner.c_str()) == 0) continue;
    for (const std::string& staged : namesIn(inner)) ::unlink((inner + "/" + staged).c_str());
    ::rmdir(inner.c_str());
  }
  detail::retryWhileInUse(false, [&] { return ::unlink(line.c_str()) == 0; });
  return detail::retryWhileInUse(false, [&] { return ::rmdir(folder.c_str()) == 0; }) == 0;
}

// What this process saw of a holder line it waits on: a line that stays the same for the stale
// time is a dead holder's. Kept across takes, since each take waits less than the stale time.
struct Seen {
  std::string bytes;
  Clock::time_point since;
};
std::mutex seenMutex;
std::map<std::string, Seen> seenLines;

// The lines this process's takes left in their owner folders when they let go past their trust: no
// write of this process's follows them, so its own next take need not wait them out.
std::set<std::string> leftLines;
pid_t leftBy = 0;

void leaveLine(const std::string& line) {
  const std::lock_guard<std::mutex> hold(seenMutex);
  if (leftBy != getpid()) leftLines.clear();  // a parent's, in a process forked since
  leftBy = getpid();
  leftLines.insert(line);
}

bool staleNow(const std::string& path, const std::string& bytes) {
  if (endedOnThisPc(bytes)) return true;
  const std::lock_guard<std::mutex> hold(seenMutex);
  if (leftBy == getpid() && leftLines.count(bytes) > 0) return true;
  const Clock::time_point now = Clock::now();
  auto [it, fresh] = seenLines.try_emplace(path, Seen{bytes, now});
  if (fresh || it->second.bytes != bytes) {
    it->second = Seen{bytes, now};
    return false;
  }
  return now - it->second.since >= std::chrono::milliseconds(staleMs.load());
}

// The line at path when its holder is dead, else nothing; seen tells whether a line was there
// (errno says why not). A line that looks dead is read again with its size asked of the server: a
// client that kept a shorter line's size cuts the beat's last digits off, and a live holder's line
// then reads the same for the stale time.
std::optional<std::string> deadHolderLine(const std::string& path, bool& seen) {
  const std::optional<std::string> line = readAfresh(path);
  seen = line.has_value();
  if (!line || !staleNow(path, *line)) return std::nullopt;
  std::optional<std::string> whole = readAfresh(path, true);
  if (whole && staleNow(path, *whole)) return whole;
  return std::nullopt;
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
  if (detail::lockRequestRefused()) return -1;
  return ::rename(from.c_str(), to.c_str());
}

// The folders where no owner folder could be taken: only byte locks keep their PCs apart there.
std::mutex unkeptMutex;
std::set<std::string> unkeptFolders;

// The folder inside this process's owner folders through which a commit under the lock renames
// its file in: drawn at random, so that no other PC's owner folder holds one of that name, and
// the rename fails at the server once another PC took the lock over.
std::string commitFolderName() {
  static std::mutex mutex;
  static pid_t pid = 0;
  static std::string name;
  const std::lock_guard<std::mutex> hold(mutex);
  if (pid != getpid()) {
    pid = getpid();
    std::random_device device;
    const auto drawn = (static_cast<unsigned long long>(device()) << 32) ^ device() ^
                       static_cast<unsigned long long>(Clock::now().time_since_epoch().count()) ^
                       static_cast<unsigned long long>(pid);
    char digits[24];
    std::snprintf(digits, sizeof digits, "w-%016llx", drawn);
    name = digits;
  }
  return name;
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

// This PC's time in nanoseconds on a clock that runs on while it sleeps or is paused: a hold's
// trust is counted on it, so that a freeze spends it.
std::int64_t bootNs() {
  timespec now {};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// How long after its line last landed a hold is taken for its own without asking the server: a
// quarter under the stale time, after which another PC may take it for dead (on its own clock,
// from when it first read that line), so that a slow landing or a faster clock elsewhere is
// covered too. A live holder beats 7 times in it.
std::int64_t trustedNs() {
  return std::int64_t{staleMs.load()} * 750'000;
}

// How long a holder past its trust waits for the breaker another process holds (a waiter breaking
// a holder, which takes a few requests): an eighth of the stale time.
Clock::duration breakerWait() {
  return std::chrono::milliseconds(staleMs.load() / 8);
}

// Errors by which a share's client tells that its server did not answer, rather than what the
// server decided of the request.
bool unanswered(int err) {
  return err == EIO || err == ETIMEDOUT || err == ENOTCONN || err == EHOSTDOWN || err == EHOSTUNREACH ||
         err == ENETDOWN || err == ENETUNREACH || err == ECONNRESET || err == ECONNABORTED || err == EAGAIN;
}

// A holder line beaten while its take holds the owner folder (or its breaker folder).
struct Beaten {
  std::string folder;  // the owner folder (or breaker) it lies in, by its name
  std::string path;    // the holder line's file
  std::string prefix;
  std::mutex mutex;  // held over a beat and a renewal, so that a let-go knows the last
  std::uint64_t beat = 0;
  bool gone = false;
  // bootNs just before the last write of the line known to have landed in this take's own folder:
  // no other PC takes the folder away before the stale time from then. Read without the mutex,
  // which a beat holds over its requests to the server.
  std::atomic<std::int64_t> landedNs{0};
  // Found no longer in its folder, or its folder gone: another PC took the lock away. Never
  // written again.
  std::atomic<bool> lapsed{false};
  // Where a line past its trust is staged to be renewed (an owner folder's, inside its folder for
  // commits); empty where it is never renewed (a breaker's).
  std::string renewVia;

  bool trustedAt(std::int64_t now) const { return !lapsed && now - landedNs.load() < trustedNs(); }
  bool trusted() const { return trustedAt(bootNs()); }

  std::string line(std::uint64_t n) const {
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(n));
    return prefix + digits + "\n";
  }
};

// What a holder past its trust found when it asked the server under the breaker.
enum class Renewal {
  Renewed,     // its line was still in its folder: renewed (or, letting go, moved out)
  NotOwn,      // another PC took the folder away: lapsed for good
  Busy,        // another process held the breaker past the wait: asked again later
  Unanswered,  // the server did not answer: asked again later
};
Renewal renewPastTrust(Beaten& line, const std::string* moveOutTo);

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
      wake_.wait_for(hold, std::chrono::milliseconds(std::max(1, staleMs.load() / 10)),
                     [this] { return stopping_; });
      if (stopping_) return;
      if (!beatsOn) continue;
      const std::vector<std::shared_ptr<Beaten>> lines = lines_;
      hold.unlock();
      for (const auto& line : lines) beat(*line);
      hold.lock();
    }
  }

  // Written in place only over its own line, and only while its trust lasts: past it a waiter may
  // be about to take the folder away, so the line is renewed under the breaker, or not at all.
  static void beat(Beaten& line) {
    const std::lock_guard<std::mutex> beating(line.mutex);
    if (line.gone || line.lapsed) return;
    if (!line.trusted()) {
      renewPastTrust(line, nullptr);
      return;
    }
    // A line another waiter wrote is not beaten for it.
    if (!holdsLine(line.path, line.line(line.beat))) return;
    const std::int64_t start = bootNs();
    if (!line.trustedAt(start)) return;
    if (!writeLine(line.path, 0, line.line(line.beat + 1))) return;
    // The line changed, whenever it landed; counted as landed only within the trust, since a write
    // that came back later may have landed after a waiter read the line before it for the last time.
    ++line.beat;
    if (line.trustedAt(bootNs())) line.landedNs = start;
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<std::shared_ptr<Beaten>> lines_;
  std::unique_ptr<std::thread> thread_;
  pid_t pid_ = 0;
  bool stopping_ = false;
};

void moveAsideIfStale(const std::string& folder, const std::string& staleLine, const Beaten* breaker);

// The breaker: a second folder (the owner folder's name with ".breaker"), taken as the owner folder
// is, by which one process at a time acts on a holder line it read: a waiter breaking a dead
// holder, or a holder past its trust renewing its own line or moving its folder out. What either
// read under it stays as read until it lets go: no other process moves the owner folder meanwhile,
// no holder renews or moves out past its trust without it, and no PC moves in while the folder is
// there. Its line is beaten as a holder's, and it acts only while that line is trusted. Beside the
// line lies a mark named by its take's token: a waiter that finds a breaker's line dead claims its
// break by removing that mark, which one alone can, and only from that breaker's own folder, so no
// waiter moves a breaker that came in after it read the dead one's line.
class Breaker {
 public:
  enum class Taken { Yes, Busy, Unanswered };
  explicit Breaker(const std::string& ownerPath) : path_(ownerPath + ".breaker") {
    line_->folder = path_;
    line_->path = path_ + kHolderLine;
    line_->prefix = holderPrefix();
  }
  ~Breaker() { letGo(); }
  Breaker(const Breaker&) = delete;
  Breaker& operator=(const Breaker&) = delete;

  // Takes it, waiting up to wait while another live process holds it; a dead one's is broken.
  Taken take(Clock::duration wait) {
    const Clock::time_point deadline = Clock::now() + wait;
    const std::string line = line_->line(0);
    mine_ = temporaryNameFor(path_);
    if (detail::lockRequestRefused() || ::mkdir(mine_.c_str(), 0777) != 0 || !writeLine(mine_ + kHolderLine, O_CREAT | O_TRUNC, line) ||
        !writeLine(mine_ + "/t-" + tokenOf(line), O_CREAT | O_TRUNC, "")) {
      const int err = errno;
      removeOwnerFolder(mine_);
      return unanswered(err) ? Taken::Unanswered : Taken::Busy;
    }
    auto pause = std::chrono::milliseconds(2);
    for (;;) {
      const std::int64_t start = bootNs();
      if (renameFolder(mine_, path_) == 0) {
        line_->landedNs = start;
        in_ = true;
        Beater::get().add(line_);
        return Taken::Yes;
      }
      const int err = errno;
      bool seen = false;
      if (const std::optional<std::string> dead = deadHolderLine(line_->path, seen)) {
        breakDead(*dead);
        continue;
      }
      if (!seen && errno == ENOENT) {
        ::rmdir(path_.c_str());  // emptied by a breaker letting go, or dying doing so
      } else if (!seen && (unanswered(err) || unanswered(errno))) {
        removeOwnerFolder(mine_);
        return Taken::Unanswered;
      }
      if (Clock::now() >= deadline) {
        removeOwnerFolder(mine_);
        return Taken::Busy;
      }
      std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - Clock::now()));
      pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
  }
  bool trusted() const { return in_ && line_->trusted(); }
  const Beaten* line() const { return line_.get(); }

 private:
  // Takes away the breaker of a process whose line stayed staleLine for the stale time.
  void breakDead(const std::string& staleLine) {
    const std::string token = tokenOf(staleLine);
    if (!token.empty() && ::unlink((path_ + "/t-" + token).c_str()) == 0) {
      // Claimed: the folder stays the dead one's until moved (its maker, woken, acts on nothing
      // past its trust, and no other waiter can claim it), so what is moved is that one.
      const std::string aside = temporaryNameFor(path_);
      if (renameFolder(path_, aside) == 0) removeOwnerFolder(aside);
      forgetSeen(line_->path);
      return;
    }
    // An earlier build's breaker bears no mark: moved aside and checked, as that build does.
    if (errno != ENOENT) return;
    const std::vector<std::string> names = namesIn(path_);
    if (std::none_of(names.begin(), names.end(), [](const std::string& name) { return name.rfind("t-", 0) == 0; }))
      moveAsideIfStale(path_, staleLine, nullptr);
  }
  void letGo() {
    if (!in_) return;
    in_ = false;
    Beater::get().remove(line_);
    std::uint64_t beat;
    {
      const std::lock_guard<std::mutex> hold(line_->mutex);
      line_->gone = true;
      beat = line_->beat;
    }
    // Only its own, while trusted: one another waiter took for dead (this PC stopped meanwhile) stays,
    // and one past its trust is left for the others to wait out (this process's next take, which
    // knows that it acts on it no more, breaks it at once).
    if (line_->trusted() && holdsLine(line_->path, line_->line(beat)) && renameFolder(path_, mine_) == 0)
      removeOwnerFolder(mine_);
    else
      leaveLine(line_->line(beat));
  }

  const std::string path_;
  std::string mine_;
  std::shared_ptr<Beaten> line_ = std::make_shared<Beaten>();
  bool in_ = false;
};

Renewal lapse(Beaten& line) {
  line.lapsed = true;
  return Renewal::NotOwn;
}

// Moves an owner folder out of the lock's name to staged, its holder's own to keep, or removes it
// where the server will not rename it. A server may refuse for a moment while another PC holds the
// line open (a waiter reading it).
enum class MovedOut { ToStaged, Removed, Stayed };
MovedOut moveOut(const std::string& folder, const std::string& staged) {
  if (detail::retryWhileInUse(false, [&] { return renameFolder(folder, staged) == 0; }) == 0) return MovedOut::ToStaged;
  return removeOwnerFolder(folder) ? MovedOut::Removed : MovedOut::Stayed;
}

// Renews a line past its trust (this PC was stopped, or its server did not answer) where it is
// still its own, its mutex held, or moves its folder out to moveOutTo (a let-go). Under the breaker,
// so that no waiter acts on the old line meanwhile: one that finds it dead afterwards reads it
// again under the breaker first, and finds the new one. The new line is staged in the folder for
// commits and renamed onto the old, which the server refuses once the folder is another's.
Renewal renewPastTrust(Beaten& line, const std::string* moveOutTo) {
  if (line.lapsed || line.renewVia.empty()) return lapse(line);
  Breaker breaker(line.folder);
  switch (breaker.take(breakerWait())) {
    case Breaker::Taken::Yes:
      break;
    case Breaker::Taken::Busy:
      return Renewal::Busy;
    case Breaker::Taken::Unanswered:
      return Renewal::Unanswered;
  }
  const std::optional<std::string> now = readAfresh(line.path, true);
  if (!now) return errno == ENOENT || errno == ENOTDIR ? lapse(line) : Renewal::Unanswered;
  if (*now != line.line(line.beat)) return lapse(line);
  if (!breaker.trusted()) return Renewal::Unanswered;
  if (moveOutTo) {
    if (moveOut(line.folder, *moveOutTo) != MovedOut::Stayed) return Renewal::Renewed;
    return unanswered(errno) ? Renewal::Unanswered : Renewal::Busy;
  }
  const std::int64_t start = bootNs();
  const std::string next = line.line(line.beat + 1);
  if (!writeLine(line.renewVia, O_CREAT | O_TRUNC, next) ||
      detail::retryWhileInUse(false, [&] {
        return !detail::lockRequestRefused() && ::rename(line.renewVia.c_str(), line.path.c_str()) == 0;
      }) != 0) {
    const int err = errno;
    ::unlink(line.renewVia.c_str());
    return err == ENOENT || err == ENOTDIR ? lapse(line) : Renewal::Unanswered;
  }
  ++line.beat;
  // Came back past the breaker's trust: the new line is there, but counted from no time.
  if (!breaker.trusted()) return Renewal::Unanswered;
  line.landedNs = start;
  return Renewal::Renewed;
}

// The owner folder a take holds, its line beaten until the take is let go.
class OwnerFolder {
 public:
  explicit OwnerFolder(std::string path) : path_(std::move(path)) {
    line_->folder = path_;
    line_->path = path_ + kHolderLine;
    line_->prefix = holderPrefix();
    line_->renewVia = commitFolder() + "holder";
  }
  ~OwnerFolder() {
    if (!in_) {
      if (!staged_.empty()) StagedFolders::get().giveBack(path_, staged_);
      return;
    }
    Beater::get().remove(line_);
    const std::lock_guard<std::mutex> hold(line_->mutex);
    line_->gone = true;
    // Within its trust no waiter can have taken the folder (none takes it before it saw the line
    // unchanged for the stale time), so it is moved out without a read. Past it, only under the
    // breaker, where it is found still its own.
    if (line_->trusted()) {
      if (moveOut(path_, staged_) == MovedOut::ToStaged) StagedFolders::get().giveBack(path_, staged_);
      return;
    }
    const Renewal outcome = renewPastTrust(*line_, &staged_);
    if (outcome == Renewal::Renewed) {
      if (folderExists(staged_)) StagedFolders::get().giveBack(path_, staged_);
      return;
    }
    // Not reached under the breaker: left for the others to wait out as a dead holder's; this
    // process's own next take, which knows no write follows it, breaks it at once.
    if (outcome != Renewal::NotOwn) leaveLine(line_->line(line_->beat));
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
      return (!made || ((::mkdir(staged_.c_str(), 0777) == 0 || errno == EEXIST) &&
                        (::mkdir((staged_ + "/" + commitFolderName()).c_str(), 0777) == 0 || errno == EEXIST))) &&
             writeLine(staged_ + kHolderLine, O_CREAT | (made ? O_TRUNC : 0), line_->line(0));
    };
    // One kept free may have been tidied away meanwhile (another PC's start, a day later).
    bool ok = ready();
    if (!ok && !made && errno == ENOENT) {
      made = true;
      ok = ready();
    }
    // A name a share's client still keeps a status of while the server holds no such folder
    // (seen on sshfs, where another PC renamed folders in and out of the owner folder's name):
    // a name of its own anew.
    if (!ok && errno == ENOENT) {
      staged_ = temporaryNameFor(path_);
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

  // Whether the owner folder still holds this take's line: false once another PC took it over.
  bool stillOwn() const {
    const std::lock_guard<std::mutex> hold(line_->mutex);
    return !line_->gone && !line_->lapsed && holdsLine(line_->path, line_->line(line_->beat));
  }
  // Whether the hold is still this take's own by its trust alone: a clock read, no request.
  bool trusted() const { return line_->trusted(); }
  // Whether the hold is this take's own, by its trust or, past it, by renewing its line.
  Renewal trustedOrRenewed() const {
    if (line_->trusted()) return Renewal::Renewed;
    const std::lock_guard<std::mutex> hold(line_->mutex);
    if (line_->gone) return Renewal::NotOwn;
    return line_->trusted() ? Renewal::Renewed : renewPastTrust(*line_, nullptr);
  }
  // The folder for commits inside the owner folder, by the owner folder's name.
  std::string commitFolder() const { return path_ + "/" + commitFolderName() + "/"; }

  // Renames the folder of its own to the owner folder's name, and has its line beaten once it is
  // in. errno tells why not.
  bool moveIn() {
    const std::int64_t start = bootNs();
    if (renameFolder(staged_, path_) != 0) return false;
    line_->landedNs = start;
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

// Moves the folder of a dead holder, whose line was staleLine, aside and removes it. One that
// turns out to hold another line (a beat of its holder's that came back too late to count) is put
// back; where a PC moved its own in meanwhile, it is left aside, never removed: its holder counts
// no line that landed so late, and the day's tidying takes it away. An owner folder (breaker given:
// the one this waiter holds) moves only while the breaker's hold is trusted.
void moveAsideIfStale(const std::string& folder, const std::string& staleLine, const Beaten* breaker) {
  const std::string aside = temporaryNameFor(folder);
  if (breaker && !breaker->trusted()) return;
  if (renameFolder(folder, aside) != 0) return;
  if (breaker && breakingStep) breakingStep(1);
  if (readAfresh(aside + kHolderLine, true) == staleLine) {
    removeOwnerFolder(aside);
    forgetSeen(folder + kHolderLine);
    return;
  }
  // A server may refuse for a moment while a file in the folder is still open.
  detail::retryWhileInUse(false, [&] { return renameFolder(aside, folder) == 0; });
}

// Takes a dead holder's owner folder away, under the breaker: the holder line is read again there
// before anything moves, so that of two waiters that found one holder dead at once the second finds
// the first's line, and a holder that renewed its line past its trust (under the breaker too) is
// found renewed. False when another live process's breaker kept it from breaking.
bool breakStale(const std::string& ownerPath, const std::string& staleLine) {
  if (breakingStep) breakingStep(0);
  Breaker breaker(ownerPath);
  if (breaker.take(Clock::duration::zero()) != Breaker::Taken::Yes) return false;
  if (breakingStep) breakingStep(2);
  if (readAfresh(ownerPath + kHolderLine, true) != staleLine) return true;
  if (breakingStep) breakingStep(3);
  moveAsideIfStale(ownerPath, staleLine, breaker.line());
  return true;
}

// The owner folder at ownerPath taken by this take, or null when another live holder kept it past
// the deadline, or when the folder's server takes no owner folder (unkept: byte locks alone keep
// PCs apart there).
std::unique_ptr<OwnerFolder> takeOwnerFolder(const std::string& ownerPath, Clock::time_point deadline,
                                             WaitTold& told, bool& unkept) {
  const bool waits = Clock::now() < deadline;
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
    // Another waiter breaking it is waited for as a holder is.
    bool seen = false;
    const std::optional<std::string> dead = deadHolderLine(holder, seen);
    holderSeen = holderSeen || seen;
    if (dead && breakStale(ownerPath, *dead)) continue;
    // Emptied by a holder letting go, or by one that died doing so: only an empty one goes.
    if (!seen) ::rmdir(ownerPath.c_str());
    if (Clock::now() >= deadline) {
      // Refused the whole wait with no holder to be seen: the server takes no such rename. A take
      // that does not wait judges nothing by one refusal.
      unkept = waits && !holderSeen && err == EINVAL;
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

UpdateLockLost::UpdateLockLost(const std::string& path) : UpdateLockBusy(path) {}

UpdateLockUnanswered::UpdateLockUnanswered(const std::string& path)
    : FileError(kNumber, "Update lock past its trust, its data folder not answering, before the write of " + path,
                path) {}

UpdateLockLostAfterWrite::UpdateLockLostAfterWrite(const std::string& path, long long record)
    : FileError(kNumber, "Update lock taken over around the write of record " + std::to_string(record) + " of " +
                             path),
      path_(path),
      record_(record) {}

namespace {
std::string folderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// Throws for the first update lock this thread holds by an owner folder whose trust ran out and
// whose line could not be renewed before the write of the file at path: UpdateLockLost where
// another PC took it or is taking it, UpdateLockUnanswered where the server did not answer. While
// trusted a clock read, so that nothing but that read lies between the check and the write.
void confirmHeld(const std::string& path) {
  for (const auto& [lockPath, lock] : held) {
    if (!lock.owner) continue;
    switch (lock.owner->trustedOrRenewed()) {
      case Renewal::Renewed:
        break;
      case Renewal::Unanswered:
        throw UpdateLockUnanswered(path);
      case Renewal::NotOwn:
      case Renewal::Busy:
        throw UpdateLockLost(lockPath);
    }
  }
}
}  // namespace

void confirmUpdateLocksHeld(const std::string& path) {
  if (held.empty()) return;
  if (beforeHeldWriteStep) beforeHeldWriteStep(path);
  confirmHeld(path);
  if (afterHeldCheckStep) afterHeldCheckStep(path);
}

void confirmUpdateLocksHeldAfterWrite(const std::string& path, long long record) {
  // Trusted still, the write landed within the trust; else the server tells whether the hold was
  // taken over meanwhile, as long as the line is there to read.
  for (const auto& [lockPath, lock] : held)
    if (lock.owner && !lock.owner->trusted() && !lock.owner->stillOwn())
      throw UpdateLockLostAfterWrite(path, record);
}

namespace detail {
int renameUnderHeldLock(const std::string& from, const std::string& to) {
  if (held.empty()) return renameRetrying(from, to);
  if (beforeHeldWriteStep) beforeHeldWriteStep(to);
  const auto lock = std::find_if(held.begin(), held.end(), [&](const auto& entry) {
    return entry.second.owner && folderOf(entry.first) == folderOf(to) && folderOf(from) == folderOf(to);
  });
  if (lock == held.end()) {
    confirmHeld(to);
    return renameRetrying(from, to);
  }
  // Past the trust, renewed first as any other write is, so that a step told its hold lost wrote
  // nothing after its holder stopped; the folder for commits then has the server refuse it too.
  confirmHeld(to);
  const OwnerFolder& owner = *lock->second.owner;
  const std::string via = owner.commitFolder() + from.substr(folderOf(from).size());
  // Plainly, outside the seams: a test's planned rename failure falls on the commit's own rename.
  if (::rename(from.c_str(), via.c_str()) != 0) {
    if (!owner.stillOwn()) throw UpdateLockLost(lock->first);
    confirmHeld(to);
    return renameRetrying(from, to);  // its folder for commits tidied away: checked, then as it is
  }
  const int err = renameRetrying(via, to);
  if (err == 0) return 0;
  if (::rename(via.c_str(), from.c_str()) != 0) ::unlink(via.c_str());
  if (!owner.stillOwn()) throw UpdateLockLost(lock->first);
  return err;
}

}  // namespace detail

namespace {
// Every write of a file under a held lock goes as decided here: a file replaced in the lock file's
// folder through the folder for commits, every other write after the hold's check, a record
// written in place checked again after.
const detail::HeldWrites heldWrites{&detail::renameUnderHeldLock, &confirmUpdateLocksHeld,
                                    &confirmUpdateLocksHeldAfterWrite, &removeOwnerFolder};
[[maybe_unused]] const bool heldWritesHanded = (detail::handHeldWrites(heldWrites), true);
}  // namespace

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
long updateLockTakes() {
  return takesMade.load();
}
void setUpdateLockWaitMs(int ms) {
  waitLimitMs = ms < 0 ? kUpdateLockWaitMs : ms;
}
void stopIdleLockThread() {
  Beater::get().stopIdle();
  detail::joinGivenUpByteTakes(std::chrono::seconds(10));
}
void setUpdateLockStaleMs(int ms) {
  staleMs = ms < 0 ? kUpdateLockStaleMs : ms;
}
void playPcOfThisHostName(const std::string& bootId, const std::string& pidNamespace, pid_t ownNumber) {
  detail::playPcOfThisHostName(bootId, pidNamespace, ownNumber);
}
void beatHolderLines(bool on) {
  beatsOn = on;
}
void beforeHeldWrite(std::function<void(const std::string&)> step) {
  beforeHeldWriteStep = std::move(step);
}
void afterHeldCheck(std::function<void(const std::string&)> step) {
  afterHeldCheckStep = std::move(step);
}
void whileBreakingStale(std::function<void(int)> step) {
  breakingStep = std::move(step);
}
void failLockRequests(int errnoValue) {
  detail::failLockRequests(errnoValue);
}
void refuseOwnerFolders(int errnoValue) {
  ownerFolderRefusal = errnoValue;
  const std::lock_guard<std::mutex> hold(unkeptMutex);
  unkeptFolders.clear();
}
}  // namespace testing

UpdateLock::UpdateLock(const std::string& lockFilePath, Wait wait) : path_(lockFilePath) {
  auto it = held.find(path_);
  if (it != held.end()) {
    ++it->second.depth;
    return;
  }
  const Clock::time_point deadline =
      Clock::now() + std::chrono::milliseconds(wait == Wait::None ? 0 : waitLimitMs.load());
  WaitTold told(wait == Wait::None ? nullptr : waitNotice);
  // A holder whose line stays the same for the stale time is taken over however it holds its byte
  // lock: a process stopped on this PC keeps that lock for as long as it is stopped.
  const std::string holder = ownerFolderPath(path_) + kHolderLine;
  int fd = takeByteLock(path_, deadline, told, [&] {
    bool seen = false;
    return deadHolderLine(holder, seen).has_value();
  });
  if (fd == -1) throw UpdateLockBusy(path_);
  if (fd == detail::kByteLockPassedBy) fd = -1;
  bool unkept = false;
  std::unique_ptr<OwnerFolder> owner;
  try {
    owner = takeOwnerFolder(ownerFolderPath(path_), deadline, told, unkept);
  } catch (...) {
    if (fd >= 0) ::close(fd);
    throw;
  }
  if ((!owner && !unkept) || (unkept && fd < 0)) {
    if (fd >= 0) ::close(fd);
    throw UpdateLockBusy(path_);
  }
  if (unkept) {
    const std::lock_guard<std::mutex> hold(unkeptMutex);
    unkeptFolders.insert(path_);
  }
  held.emplace(path_, Held{fd, 1, std::move(owner)});
  ++takesMade;
}

UpdateLock::~UpdateLock() {
  if (path_.empty()) return;
  auto it = held.find(path_);
  if (it == held.end() || --it->second.depth > 0) return;
  // The owner folder first: a PC waiting on the byte lock finds it gone once it gets that.
  it->second.owner.reset();
  if (it->second.fd >= 0) ::close(it->second.fd);
  held.erase(it);
}

}  // namespace platform
