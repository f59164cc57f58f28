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
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <thread>
#include <utility>

#include "platform/byte_locks.h"
#include "platform/fault_points.h"
#include "platform/files.h"
#include "platform/held_writes.h"
#include "platform/holder_line.h"
#include "platform/lock_core.h"

namespace platform {
namespace {

using detail::failToLock;
using detail::takeByteLock;
using detail::WaitTold;
using lockcore::HeldTake;
using lockcore::HoldState;
using lockcore::LockMutex;
using lockcore::TakeTry;

// Set by a test between its steps, read by the lock's threads: atomics.
std::atomic<int> waitLimitMs{kUpdateLockWaitMs};
std::atomic<int> staleMs{kUpdateLockStaleMs};
std::atomic<int> ownerFolderRefusal{0};
std::atomic<bool> beatsOn{true};
bool letGosAtOnce = false;  // set and read by the thread that takes the locks
// The outermost takes that got the lock, for a test that counts a step's takes.
std::atomic<long> takesMade{0};
// Test steps, each set by a test while no lock thread runs.
std::function<void(const std::string&)> beforeHeldWriteStep;
std::function<void(const std::string&)> afterHeldCheckStep;
std::function<void()> beforeLockRequestStep;

using Clock = std::chrono::steady_clock;

std::int64_t bootClockNs() {
  timespec now {};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

int answer(bool done) {
  return done ? 0 : errno;
}

// A request held up on its way, as a trial plays a share that stalls.
void heldUp() {
  if (beforeLockRequestStep) beforeLockRequestStep();
}

// Whether a test plays a server that answers none of the lock's requests (errno set).
bool refused() {
  heldUp();
  return detail::lockRequestRefused();
}

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The lock's requests on the real files, made plainly, outside the file-request seams (so they
// shift no failure a test planned) but for the commit's last rename, which is the data file's own.
// A server may refuse for a moment while another PC holds a file open (a waiter reading a line):
// tried again a while.
class PosixLockSystem final : public lockcore::LockSystem {
 public:
  int makeFolder(const std::string& path) override {
    if (refused()) return errno;
    return answer(::mkdir(path.c_str(), 0777) == 0);
  }
  int rename(const std::string& from, const std::string& to) override {
    if (refused()) return errno;
    // A played server that takes no owner folder refuses the move in.
    if (ownerFolderRefusal != 0 && endsWith(to, ".lock.owner")) return ownerFolderRefusal;
    return detail::retryWhileInUse(false, [&] { return ::rename(from.c_str(), to.c_str()) == 0; });
  }
  int replaceFile(const std::string& from, const std::string& to) override {
    heldUp();
    return detail::renameRetrying(from, to);
  }
  int removeFolder(const std::string& path) override {
    if (refused()) return errno;
    return detail::retryWhileInUse(false, [&] { return ::rmdir(path.c_str()) == 0; });
  }
  int removeFile(const std::string& path) override {
    if (refused()) return errno;
    return detail::retryWhileInUse(false, [&] { return ::unlink(path.c_str()) == 0; });
  }
  int writeFile(const std::string& path, const std::string& bytes) override {
    heldUp();  // the line's writing asks whether the server answers
    return answer(detail::writeLine(path, bytes));
  }
  int readFile(const std::string& path, bool askStatus, std::string& bytes) override {
    heldUp();  // the reading asks whether the server answers
    std::optional<std::string> read = detail::readAfresh(path, askStatus);
    if (!read) return errno ? errno : EIO;
    bytes = std::move(*read);
    return 0;
  }
  int folderExists(const std::string& path) override {
    if (refused()) return errno;
    // Asked of the server: a share's client keeps a folder's status a while after it went.
    struct statx status {};
    if (::statx(AT_FDCWD, path.c_str(), AT_STATX_FORCE_SYNC, STATX_TYPE, &status) != 0) return errno;
    return S_ISDIR(status.stx_mode) ? 0 : ENOTDIR;
  }
  int listFolder(const std::string& path, std::vector<std::string>& names) override {
    if (refused()) return errno;
    DIR* dir = ::opendir(path.c_str());
    if (!dir) return errno;
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    return 0;
  }
  std::int64_t bootNs() override { return bootClockNs(); }
  std::int64_t steadyNs() override {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
  }
  void sleepNs(std::int64_t ns) override { std::this_thread::sleep_for(std::chrono::nanoseconds(ns)); }
  void lock(LockMutex& mutex) override { mutex.real.lock(); }
  void unlock(LockMutex& mutex) override { mutex.real.unlock(); }
  std::string processName() override { return detail::processFields(); }
  bool endedOnThisPc(const std::string& line) override {
    const std::optional<lockcore::HolderLine> holder = lockcore::HolderLine::parse(line);
    return holder && detail::endedOnThisPc(holder->process);
  }
  std::uint64_t randomBits() override {
    static std::mutex mutex;
    static std::random_device device;
    static std::uint64_t counter = 0;
    const std::lock_guard<std::mutex> hold(mutex);
    return (static_cast<std::uint64_t>(device()) << 32) ^ device() ^
           static_cast<std::uint64_t>(Clock::now().time_since_epoch().count()) ^
           (static_cast<std::uint64_t>(getpid()) << 40) ^ ++counter;
  }
};

PosixLockSystem& posix() {
  static PosixLockSystem system;
  return system;
}

// What this process saw of the lines it waits on and the takes it judged dead; a process forked
// since (a test's other PC) starts afresh.
lockcore::LockProcess& thisProcess() {
  static std::mutex mutex;
  static pid_t pid = 0;
  static lockcore::LockProcess* process = nullptr;
  const std::lock_guard<std::mutex> hold(mutex);
  if (pid != getpid()) {
    pid = getpid();
    process = new lockcore::LockProcess;  // a parent's is left as it was: its mutex may be held
  }
  return *process;
}

lockcore::Times times() {
  return {std::int64_t{staleMs.load()} * 1'000'000};
}

// The update locks this thread holds, by lock file: the descriptor holding the byte lock (closing
// it releases that lock) and the take holding its owner folder.
struct Held {
  int fd = -1;
  int depth = 0;
  std::shared_ptr<HeldTake> take;
};
thread_local std::map<std::string, Held> held;
thread_local const std::function<void(bool)>* waitNotice = nullptr;

// One thread a process renews every hold its takes have, every tenth of the stale time: a thread
// a take cost 64 us of a local save. Started at the first take (again in a process forked since).
class Beater {
 public:
  static Beater& get() {
    static Beater beater;
    return beater;
  }
  Beater() {
    // A process forked while the thread held the list's mutex would find it held for ever. The
    // parent's let-gos are the parent's to finish; the child lets go of its copies of their byte
    // locks, which would otherwise hold them for as long as it lives.
    pthread_atfork([] { get().mutex_.lock(); }, [] { get().mutex_.unlock(); },
                   [] {
                     Beater& beater = get();
                     for (const Owed& owed : beater.owed_) ::close(owed.fd);
                     beater.owed_.clear();
                     // The parent's thread's, which this process has not.
                     if (beater.finishing_) ::close(beater.finishing_->fd);
                     beater.finishing_.reset();
                     beater.mutex_.unlock();
                   });
  }
  ~Beater() {
    if (!thread_ || pid_ != getpid()) return;
    {
      const std::lock_guard<std::mutex> hold(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    thread_->join();  // after the let-gos still owed
  }
  void add(std::shared_ptr<HeldTake> take) {
    const std::lock_guard<std::mutex> hold(mutex_);
    takes_.push_back(std::move(take));
    startHere();
  }
  void remove(const std::shared_ptr<HeldTake>& take) {
    const std::lock_guard<std::mutex> hold(mutex_);
    takes_.erase(std::remove(takes_.begin(), takes_.end(), take), takes_.end());
  }
  // A let-go's last requests (its claimed folder and N removed), made after the step returns, so
  // that a user waits for none of their round trips. Its byte lock is kept until then: a take
  // queued on it finds N gone.
  void owe(const std::string& path, std::shared_ptr<HeldTake> take, int fd) {
    {
      const std::lock_guard<std::mutex> hold(mutex_);
      owed_.push_back(Owed{path, std::move(take), fd});
      startHere();
    }
    wake_.notify_all();
  }
  // This thread's next take of the path makes them itself rather than meet them half made (every
  // path's where none is given).
  void finishOwed(const std::string& path = {}) {
    const auto ours = [&](const std::string& p) { return path.empty() || p == path; };
    std::vector<Owed> mine;
    {
      std::unique_lock<std::mutex> hold(mutex_);
      finished_.wait(hold, [&] { return !finishing_ || !ours(finishing_->path); });
      const auto it = std::stable_partition(owed_.begin(), owed_.end(), [&](const Owed& o) { return !ours(o.path); });
      mine.assign(std::make_move_iterator(it), std::make_move_iterator(owed_.end()));
      owed_.erase(it, owed_.end());
    }
    for (const Owed& owed : mine) finish(owed);
  }
  // Ends the thread while it renews no hold and owes no let-go; the next take starts it again.
  void stopIdle() {
    std::unique_ptr<std::thread> thread;
    {
      std::unique_lock<std::mutex> hold(mutex_);
      finished_.wait(hold, [&] { return owed_.empty() && !finishing_; });
      if (!thread_ || pid_ != getpid() || !takes_.empty()) return;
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
  struct Owed {
    std::string path;
    std::shared_ptr<HeldTake> take;
    int fd;
  };
  static void finish(const Owed& owed) {
    owed.take->removeClaimed();  // where refused, a waiter finds N without a line and removes it
    if (owed.fd >= 0) ::close(owed.fd);
  }
  void startHere() {
    if (pid_ == getpid()) return;
    thread_.release();  // the parent's, which this process does not have
    pid_ = getpid();
    stopping_ = false;
    thread_ = std::make_unique<std::thread>([this] { run(); });
  }
  void run() {
    std::unique_lock<std::mutex> hold(mutex_);
    for (;;) {
      wake_.wait_for(hold, std::chrono::milliseconds(std::max(1, staleMs.load() / 10)),
                     [this] { return stopping_ || !owed_.empty(); });
      while (!owed_.empty()) {
        finishing_ = owed_.front();
        owed_.erase(owed_.begin());
        hold.unlock();
        finish(*finishing_);
        hold.lock();
        finishing_.reset();
        finished_.notify_all();
      }
      if (stopping_) return;
      if (!beatsOn) continue;
      const std::vector<std::shared_ptr<HeldTake>> takes = takes_;
      hold.unlock();
      for (const auto& take : takes) take->renew();
      hold.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, finished_;
  std::vector<std::shared_ptr<HeldTake>> takes_;
  std::vector<Owed> owed_;
  std::optional<Owed> finishing_;  // the let-go the thread is finishing
  std::unique_ptr<std::thread> thread_;
  pid_t pid_ = 0;
  bool stopping_ = false;
};

// Errors that say the folder's server takes no such folder or rename, rather than that the folder
// cannot be written or another holds the name. EINVAL is not among them: a FUSE SMB client gave it
// now and then for a rename onto an owner folder another PC was taking away.
bool notTaken(int err) {
  return err == ENOTSUP || err == EOPNOTSUPP || err == ENOSYS || err == EXDEV;
}

// What takes learned of the folders: where no owner folder could be taken (only byte locks keep
// PCs apart there), and whether the last take passed by a byte lock whose holder held no owner
// folder (a copy of the program stopped on this PC, or a PC whose client carries its lock): until a
// byte lock is got again, a take waits on it no longer than it takes to see that no folder is there.
std::mutex unkeptMutex;
std::set<std::string> unkeptFolders;
bool byteHolderStopped = false;

bool byteHolderWasStopped() {
  const std::lock_guard<std::mutex> hold(unkeptMutex);
  return byteHolderStopped;
}
void byteHolderWasStopped(bool stopped) {
  const std::lock_guard<std::mutex> hold(unkeptMutex);
  byteHolderStopped = stopped;
}

// Removes a folder of the lock's (a take's staged folder a day old) with what it holds.
bool removeLockFolderTree(const std::string& folder) {
  return lockcore::removeOwnFolder(posix(), folder) == 0;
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

UpdateLockUnknownLayout::UpdateLockUnknownLayout(const std::string& folder)
    : FileError(kNumber, "Update lock's owner folder holds what this program does not make: " + folder, folder),
      folder_(folder) {}

namespace {
std::string folderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// Throws for a hold that may not go on: UpdateLockLost where another take claimed it while this
// process was stopped, UpdateLockUnanswered (naming path) where the server did not answer, or
// where the hold was lost while it tried and the server did not answer.
void throwFor(HoldState state, HeldTake& take, const std::string& lockPath, const std::string& path) {
  if (state == HoldState::Lost && take.stoppedWhileHeld()) throw UpdateLockLost(lockPath);
  if (state != HoldState::Held) throw UpdateLockUnanswered(path);
}

// While trusted a clock read, so that nothing but that read lies between the check and the write.
void confirmHeld(const std::string& path) {
  for (const auto& [lockPath, lock] : held)
    if (lock.take) throwFor(lock.take->check(), *lock.take, lockPath, path);
}
}  // namespace

void confirmUpdateLocksHeld(const std::string& path) {
  if (held.empty()) return;
  if (beforeHeldWriteStep) beforeHeldWriteStep(path);
  confirmHeld(path);
  if (afterHeldCheckStep) afterHeldCheckStep(path);
}

void confirmUpdateLocksHeldAfterWrite(const std::string& path, long long record) {
  for (const auto& [lockPath, lock] : held) {
    if (!lock.take) continue;
    switch (lock.take->afterWrite()) {
      case HeldTake::AfterWrite::Made:
        break;
      case HeldTake::AfterWrite::Lost:
        throw UpdateLockLostAfterWrite(path, record);
      case HeldTake::AfterWrite::Unanswered:
        // Whether it went inside another PC's hold is not known: the file's failure, to run again.
        throw UpdateLockUnanswered(path);
    }
  }
}

namespace detail {
int renameUnderHeldLock(const std::string& from, const std::string& to) {
  if (held.empty()) return renameRetrying(from, to);
  if (beforeHeldWriteStep) beforeHeldWriteStep(to);
  confirmHeld(to);
  const auto lock = std::find_if(held.begin(), held.end(), [&](const auto& entry) {
    return entry.second.take && folderOf(entry.first) == folderOf(to) && folderOf(from) == folderOf(to);
  });
  if (lock == held.end()) return renameRetrying(from, to);
  // Through the take's own folder inside the owner folder: the server refuses it once another
  // take claimed that folder, however late the rename lands.
  HoldState state = HoldState::Held;
  const int err = lock->second.take->commit(from, to, state);
  throwFor(state, *lock->second.take, lock->first, to);
  return err;
}
}  // namespace detail

namespace {
// Every write of a file under a held lock goes as decided here: a file replaced in the lock file's
// folder through the take's own folder, every other write after the hold's check, a record written
// in place checked again after.
const detail::HeldWrites heldWrites{&detail::renameUnderHeldLock, &confirmUpdateLocksHeld,
                                    &confirmUpdateLocksHeldAfterWrite, &removeLockFolderTree};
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
void finishLetGos() {
  Beater::get().finishOwed();
}
void finishLetGosAtOnce(bool atOnce) {
  letGosAtOnce = atOnce;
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
void failLockRequests(int errnoValue) {
  detail::failLockRequests(errnoValue);
}
void beforeLockRequest(std::function<void()> step) {
  beforeLockRequestStep = std::move(step);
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
  Beater::get().finishOwed(path_);
  const Clock::time_point deadline =
      Clock::now() + std::chrono::milliseconds(wait == Wait::None ? 0 : waitLimitMs.load());
  const bool waits = Clock::now() < deadline;
  WaitTold told(wait == Wait::None ? nullptr : waitNotice);
  lockcore::Taking taking(posix(), thisProcess(), times(), lockcore::LockNames{ownerFolderPath(path_)});
  // A byte lock queues takes where the client carries it, but proves no hold: a process that does
  // not run (a copy stopped on this PC) keeps it for as long as it is stopped. So it is passed by
  // once its holder's line is dead, or no owner folder is there to show a holder at all (twice in a
  // row, a half second apart, or once after such a pass).
  int noLine = 0;
  const bool stoppedBefore = byteHolderWasStopped();
  int fd = takeByteLock(path_, deadline, told, [&] {
    const lockcore::Taking::Holder holder = taking.watchHolder();
    noLine = holder == lockcore::Taking::Holder::None ? noLine + 1 : 0;
    return holder == lockcore::Taking::Holder::Dead || noLine >= (stoppedBefore ? 1 : 2);
  });
  if (fd == -1) throw UpdateLockBusy(path_);
  const bool passedBy = fd == detail::kByteLockPassedBy;
  byteHolderWasStopped(passedBy && noLine > 0);
  // The byte lock let go again where the take throws.
  struct ByteHeld {
    int fd;
    ~ByteHeld() {
      if (fd >= 0) ::close(fd);
    }
  } byte{passedBy ? -1 : fd};
  bool unkept = false;
  if (const int err = taking.stage(); err != 0) {
    if (!notTaken(err)) failToLock(path_, err);
    unkept = true;
  }
  bool holderSeen = false;
  int lastErr = 0;
  for (auto pause = std::chrono::milliseconds(2); !unkept;) {
    const TakeTry tried = taking.tryOnce();
    if (tried.outcome == TakeTry::Taken) break;
    if (tried.outcome == TakeTry::UnknownLayout) throw UpdateLockUnknownLayout(ownerFolderPath(path_));
    if (notTaken(tried.err)) {
      unkept = true;
      break;
    }
    holderSeen = holderSeen || tried.outcome == TakeTry::Held;
    lastErr = tried.outcome == TakeTry::Unanswered ? tried.err : 0;
    if (Clock::now() >= deadline) {
      // Refused the whole wait with no holder to be seen: the server takes no such rename. A take
      // that does not wait judges nothing by one refusal.
      if (waits && !holderSeen && tried.err == EINVAL) {
        unkept = true;
        break;
      }
      // The server refused what the take needed (a line's read, a dead take's removal): the
      // folder's failure, never another PC's update.
      if (lastErr != 0) failToLock(ownerFolderPath(path_), lastErr);
      throw UpdateLockBusy(path_);
    }
    told.waiting();
    std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - Clock::now()));
    pause = std::min(pause * 2, std::chrono::milliseconds(50));
  }
  if (unkept && byte.fd < 0) throw UpdateLockBusy(path_);
  if (unkept) {
    const std::lock_guard<std::mutex> hold(unkeptMutex);
    unkeptFolders.insert(path_);
  }
  std::shared_ptr<HeldTake> take = taking.release();
  if (take) Beater::get().add(take);
  held.emplace(path_, Held{std::exchange(byte.fd, -1), 1, std::move(take)});
  ++takesMade;
}

UpdateLock::~UpdateLock() {
  if (path_.empty()) return;
  auto it = held.find(path_);
  if (it == held.end() || --it->second.depth > 0) return;
  // The owner folder first: a PC waiting on the byte lock finds it gone once it gets that.
  if (const std::shared_ptr<HeldTake> take = it->second.take) {
    Beater::get().remove(take);
    const HeldTake::LetGo gone = take->letGo();
    if (gone == HeldTake::LetGo::ClaimedLeft && !letGosAtOnce) {
      Beater::get().owe(path_, take, it->second.fd);
      held.erase(it);
      return;
    }
    if (gone == HeldTake::LetGo::ClaimedLeft) take->removeClaimed();
    // Not answered: left for the others to wait out; this process's next take, which knows that
    // no write of this one follows, takes it away at once.
    if (gone == HeldTake::LetGo::Unanswered) {
      lockcore::LockProcess& process = thisProcess();
      const std::lock_guard<std::mutex> keep(process.mutex);
      process.deadTokens.insert(take->token());
    }
  }
  if (it->second.fd >= 0) ::close(it->second.fd);
  held.erase(it);
}

}  // namespace platform
