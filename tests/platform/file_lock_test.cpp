#include "platform/file_lock.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "platform/holder_line.h"
#include "platform/lock_core.h"
#include "support/child_processes.h"
#include "support/read_only_folder.h"
#include "support/share_client.h"
#include "support/temp_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using lockcore::HolderLine;
using lockcore::LockNames;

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

// The bytes of the file at path, "" when there is none.
std::string bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The fields naming another PC's process in a holder line.
constexpr const char* kOtherPc = "OTHER-PC\t4242\t99";

// How far a take of another PC that never renewed again got, as it left the owner folder: holding
// it, or claimed by a waiter killed midway (its folder moved to the claim's name, its line still at
// the owner folder or already moved into the claimed folder).
enum class Left { Holding, Claimed, ClaimedLineMoved };

// A token no take of this process met before: a process keeps the takes it judged dead for good.
std::string freshToken() {
  static int taken = 0;
  return "cafe" + std::to_string(++taken);
}

// Leaves at the owner folder of lockPath a take of another PC (process, token), its line naming
// generation 0, as far as `left` says. Its token.
std::string leaveTake(const std::string& lockPath, Left left = Left::Holding, const std::string& process = kOtherPc,
                      const std::string& token = freshToken()) {
  constexpr std::uint64_t generation = 0;
  const LockNames names{ownerFolderPath(lockPath)};
  const std::string line = HolderLine{process, token, generation}.text();
  fs::create_directory(names.owner);
  if (left == Left::Holding) {
    fs::create_directory(names.generation(token, generation));
  } else {
    fs::create_directory(names.claimed(token));
  }
  writeBytes(left == Left::ClaimedLineMoved ? names.claimed(token) + "/line" : names.holder(), line);
  return token;
}

// Renews a live take of another PC as the lock renews one: its folder renamed from generation
// `from` to `to` (its token changed too where a take comes in its place), then the line naming it
// renamed into place, so that no waiter reads a line half written.
void renewLiveTake(const LockNames& names, const std::string& process, const std::string& fromToken,
                   std::uint64_t from, const std::string& token, std::uint64_t to) {
  std::error_code claimed;  // by a waiter that took it for dead: the test tells
  fs::rename(names.generation(fromToken, from), names.generation(token, to), claimed);
  const std::string next = names.generation(token, to) + "/next";
  writeBytes(next, HolderLine{process, token, to}.text());
  fs::rename(next, names.holder(), claimed);
}

// The holder line at the owner folder of lockPath, none where it holds none of this layout.
std::optional<HolderLine> holderOf(const std::string& lockPath) {
  return HolderLine::parse(bytesOf(LockNames{ownerFolderPath(lockPath)}.holder()));
}

// The process number a holder line names, 0 where there is none.
long numberOf(const std::optional<HolderLine>& line) {
  if (!line) return 0;
  const std::size_t tab = line->process.find('\t');
  return tab == std::string::npos ? 0 : std::atol(line->process.c_str() + tab + 1);
}

// The names in a folder, none where it is not there.
std::set<std::string> namesIn(const std::string& folder) {
  std::set<std::string> names;
  std::error_code gone;
  for (const auto& entry : fs::directory_iterator(folder, gone)) names.insert(entry.path().filename().string());
  return names;
}

// A PC running the lock's own protocol (lock_core.h) on real files, on a clock of the test's (one
// for every PC, moved on by the test alone). One request of its may be held back while other PCs
// go on, landing once they are done (a client that sends it late, a share that stalls it), and the
// answer to one may be lost after the server made it.
class PlayedPc final : public lockcore::LockSystem {
 public:
  PlayedPc(std::string name, std::int64_t& clock) : name_(std::move(name)), clock_(clock) {}
  PlayedPc(const PlayedPc&) = delete;
  PlayedPc& operator=(const PlayedPc&) = delete;

  // others() runs just before this PC's first request of kind `what` whose path holds part (a
  // rename's path is "from>to"; '|' marks the path's end), and then the request lands.
  void holdRequest(std::string what, std::string part, std::function<void()> others) {
    hold_ = {std::move(what), std::move(part)};
    others_ = std::move(others);
    landedLate_ = false;
  }
  bool landedLate() const { return landedLate_; }
  // The first such request is made, and its answer lost: EIO.
  void loseAnswer(std::string what, std::string part) { lost_ = {std::move(what), std::move(part)}; }

  int makeFolder(const std::string& path) override {
    return request("makeFolder", path, [&] { return ::mkdir(path.c_str(), 0777) == 0; });
  }
  int rename(const std::string& from, const std::string& to) override {
    return request("rename", from + ">" + to, [&] { return ::rename(from.c_str(), to.c_str()) == 0; });
  }
  int replaceFile(const std::string& from, const std::string& to) override {
    return request("replaceFile", from + ">" + to, [&] { return ::rename(from.c_str(), to.c_str()) == 0; });
  }
  int removeFolder(const std::string& path) override {
    return request("removeFolder", path, [&] { return ::rmdir(path.c_str()) == 0; });
  }
  int removeFile(const std::string& path) override {
    return request("removeFile", path, [&] { return ::unlink(path.c_str()) == 0; });
  }
  int writeFile(const std::string& path, const std::string& bytes) override {
    return request("writeFile", path, [&] {
      const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
      if (fd < 0) return false;
      const bool all = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
      ::close(fd);
      return all;
    });
  }
  int readFile(const std::string& path, bool, std::string& bytes) override {
    return request("readFile", path, [&] {
      const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) return false;
      bytes.clear();
      char buffer[512];
      for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<std::size_t>(got));
      ::close(fd);
      return true;
    });
  }
  int folderExists(const std::string& path) override {
    return request("folderExists", path, [&] {
      struct stat st {};
      if (::stat(path.c_str(), &st) != 0) return false;
      errno = ENOTDIR;
      return S_ISDIR(st.st_mode);
    });
  }
  int listFolder(const std::string& path, std::vector<std::string>& names) override {
    return request("listFolder", path, [&] {
      DIR* dir = ::opendir(path.c_str());
      if (!dir) return false;
      while (const dirent* entry = ::readdir(dir))
        if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..") names.push_back(entry->d_name);
      ::closedir(dir);
      return true;
    });
  }
  std::int64_t bootNs() override { return clock_; }
  std::int64_t steadyNs() override { return clock_; }
  void sleepNs(std::int64_t ns) override { clock_ += ns; }
  void lock(lockcore::LockMutex& mutex) override { mutex.real.lock(); }
  void unlock(lockcore::LockMutex& mutex) override { mutex.real.unlock(); }
  std::string processName() override { return name_ + "\t1\t1"; }
  bool endedOnThisPc(const std::string&) override { return false; }
  std::uint64_t randomBits() override {
    static std::uint64_t next = 0;
    return ++next;
  }

 private:
  struct Match {
    std::string what, part;
    bool operator()(const char* kind, const std::string& path) const {
      return what == kind && (path + "|").find(part) != std::string::npos;
    }
  };
  int request(const char* what, const std::string& path, const std::function<bool()>& make) {
    if (others_ && hold_(what, path)) {
      std::exchange(others_, {})();
      landedLate_ = true;
    }
    const int err = make() ? 0 : errno;
    if (err == 0 && !lost_.what.empty() && lost_(what, path)) {
      lost_ = {};
      return EIO;
    }
    return err;
  }
  std::string name_;
  std::int64_t& clock_;
  Match hold_, lost_;
  std::function<void()> others_;
  bool landedLate_ = false;
};

// Another PC takes the hold at the owner folder of lockPath over, as a waiter does once its line
// stayed the same for the stale time: claimed and taken away by the lock's own dismantling, and a
// take of the other PC's moved in.
void takeOverAsAnotherPc(const std::string& lockPath) {
  const LockNames names{ownerFolderPath(lockPath)};
  const std::optional<HolderLine> line = holderOf(lockPath);
  ASSERT_TRUE(line);
  std::int64_t clock = 0;
  PlayedPc other("OTHER-PC", clock);
  ASSERT_EQ(other.rename(names.generation(line->token, line->generation), names.claimed(line->token)), 0);
  ASSERT_TRUE(lockcore::dismantle(other, names, line->token));
  leaveTake(lockPath);
}


TEST(UpdateLockTest, NestsInOneThreadExcludesOthersAndEndsWithItsProcess) {
  testsupport::TempFolder folder;
  const std::string path = folder.file("update.lock");
  {
    UpdateLock outer(path);
    UpdateLock inner(path);  // an update inside an update shares the lock instead of waiting
    EXPECT_TRUE(heldElsewhere(path));
  }
  testing::finishLetGos();
  EXPECT_FALSE(heldElsewhere(path)) << "let go when the outer lock ends";

  // A process holding the lock is killed: the lock goes with it.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  testing::stopIdleLockThread();  // a PC forked from a process of one thread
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
    if (!c.letGo) {
      EXPECT_GE(waited, std::chrono::milliseconds(c.waitMs));
    }
    other.reset();
  }
}

using testsupport::NoByteLocksCarried;

// A take that does not wait (an opening's) gives up at once while another process holds the lock,
// by its byte lock or, where the client carries none, by its owner folder, and tells no wait; it
// takes the lock as any take does once that is let go.
TEST(UpdateLockTest, ATakeThatDoesNotWaitGivesUpAtOnceTellingNothing) {
  testsupport::TempFolder folder;
  for (const bool byteLocks : {true, false}) {
    SCOPED_TRACE(byteLocks ? "byte locks carried" : "the owner folder alone");
    std::optional<NoByteLocksCarried> noLocks;
    if (!byteLocks) noLocks.emplace();
    const testsupport::UpdateLockWait wait(10'000);
    const std::string path = folder.file(byteLocks ? "carried.lock" : "folder.lock");
    auto other = std::make_unique<testsupport::UpdateLockHeldElsewhere>(path);
    int told = 0;
    const LockWaitNotice notice([&](bool) { ++told; });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW((UpdateLock{path, UpdateLock::Wait::None}), UpdateLockBusy);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(told, 0);
    EXPECT_EQ(updateLocksHeld(), 0);
    EXPECT_FALSE(keptApartByByteLocksAlone(path));
    other.reset();
    {
      const UpdateLock lock(path, UpdateLock::Wait::None);
      EXPECT_EQ(updateLocksHeld(), 1);
    }
    EXPECT_EQ(told, 0);
  }
}

long long readCounter(const std::string& path) {
  const std::optional<std::string> bytes = [&]() -> std::optional<std::string> {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    char buffer[32] = {};
    const std::size_t got = std::fread(buffer, 1, sizeof buffer - 1, f);
    std::fclose(f);
    return std::string(buffer, got);
  }();
  return bytes ? std::atoll(bytes->c_str()) : 0;
}

void writeCounter(const std::string& path, long long value) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fprintf(f, "%lld", value);
  std::fclose(f);
}

// Four PCs whose client carries no byte locks each add to a shared count under the update lock,
// reading and writing it with a pause between, as a registration reads the count and appends:
// the owner folder keeps them apart, so no addition is lost.
TEST(UpdateLockTest, KeepsPcsApartWhereTheirClientCarriesNoByteLocks) {
  testsupport::TempFolder folder;
  const std::string lockPath = folder.file("Ma更新中.lock");
  const std::string counter = folder.file("count");
  const NoByteLocksCarried noLocks;
  constexpr int kPcs = 4, kSteps = 25;
  const testsupport::UpdateLockWait patient(testsupport::kPatientUpdateLockWaitMs);
  testsupport::runInChildProcesses(kPcs, [&](int) {
    for (int i = 0; i < kSteps; ++i) {
      const UpdateLock lock(lockPath);
      const long long n = readCounter(counter);
      std::this_thread::sleep_for(std::chrono::microseconds(500));
      writeCounter(counter, n + 1);
    }
  });
  EXPECT_EQ(readCounter(counter), kPcs * kSteps);
  EXPECT_FALSE(std::filesystem::exists(ownerFolderPath(lockPath)))
      << "the last holder took its owner folder away";
}

// An owner folder that a dead holder left is taken away: at once when its process on this PC has
// ended, after the stale time when it names another PC and stays the same. One that its holder
// keeps renewing is never taken, however long it is held.
TEST(UpdateLockTest, TakesADeadHoldersOwnerFolderAwayAndNeverALiveOnes) {
  testsupport::TempFolder folder;
  constexpr int kStaleMs = 1000;
  const NoByteLocksCarried noLocks(kStaleMs);
  const struct {
    const char* what;
    bool endedHere;  // left by a process of this PC that ended holding the lock
    bool renewed;    // another PC's holder that keeps renewing its line
    bool taken;
    int atLeastMs;  // the take waited at least this long
  } cases[] = {{"this PC's ended holder", true, false, true, 0},
               {"another PC's dead holder", false, false, true, kStaleMs},
               {"another PC's live holder", false, true, false, 3 * kStaleMs}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string lockPath = folder.file(std::string(c.what) + ".lock");
    const LockNames names{ownerFolderPath(lockPath)};
    std::string token;
    if (c.endedHere) {
      testsupport::runInChildProcesses(1, [&](int) {
        new UpdateLock(lockPath);  // never let go: the process ends holding it
      });
    } else {
      token = leaveTake(lockPath);
    }
    ASSERT_TRUE(fs::exists(names.holder()));
    std::atomic<bool> stop{false};
    std::thread renewing([&] {
      // As a live take renews: its folder renamed to the next generation, then the line naming it.
      for (std::uint64_t gen = 1; c.renewed && !stop; ++gen) {
        renewLiveTake(names, kOtherPc, token, gen - 1, token, gen);
        std::this_thread::sleep_for(std::chrono::milliseconds(kStaleMs / 20));
      }
    });
    const testsupport::UpdateLockWait wait(c.renewed ? 3 * kStaleMs : 60'000);
    const auto start = std::chrono::steady_clock::now();
    bool taken = false;
    try {
      const UpdateLock lock(lockPath);
      taken = true;
      const std::string bytes = bytesOf(names.holder());
      EXPECT_EQ(bytes.find("OTHER-PC"), std::string::npos) << "the owner folder is this take's: " << bytes;
    } catch (const UpdateLockBusy&) {
    }
    const auto waited = std::chrono::steady_clock::now() - start;
    stop = true;
    renewing.join();
    EXPECT_EQ(taken, c.taken);
    EXPECT_GE(waited, std::chrono::milliseconds(c.atLeastMs));
    EXPECT_EQ(fs::exists(names.holder()), !c.taken) << "a live holder's line stays, a take's own goes";
    if (c.renewed) {
      const std::optional<HolderLine> line = holderOf(lockPath);
      ASSERT_TRUE(line);
      EXPECT_TRUE(fs::exists(names.generation(token, line->generation))) << "the live take's folder claimed";
    }
  }
}

// A PC of this host name is this PC only where it runs in this running system with this process
// numbering: a live holder on a PC made from the same image, or in a sandbox numbering its
// processes apart, is judged by its line alone, however its number looks here; and a dead take of
// another running system of this host name whose number ended here waits the stale time.
TEST(UpdateLockTest, APcOfThisHostNameIsThisPcOnlyInItsOwnRunningSystemAndNumbering) {
  testsupport::TempFolder folder;
  constexpr int kStaleMs = 500;
  const NoByteLocksCarried noLocks(kStaleMs);
  const testsupport::UpdateLockWait wait(1200);
  const struct {
    const char* what;
    const char* bootId;        // of the other PC
    const char* pidNamespace;  // "" this PC's own
    bool live;                 // else a dead take of that PC's, named by a number that ended here
  } cases[] = {{"another PC made from the same image", "boot-of-another-pc", "", true},
               {"a sandbox numbering its processes apart", "", "pid:[1]", true},
               {"a dead take of another running system of this host name", "boot-of-another-pc", "", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string lockPath = folder.file(std::string(c.what) + ".lock");
    std::unique_ptr<testsupport::UpdateLockHeldElsewhere> other;
    if (c.live) {
      // In its numbering it is process 1, which is another process here.
      other = std::make_unique<testsupport::UpdateLockHeldElsewhere>(
          lockPath, [&] { testing::playPcOfThisHostName(c.bootId, c.pidNamespace, 1); });
    } else {
      int status = 0;
      const pid_t pid = fork();
      if (pid == 0) _exit(0);
      ASSERT_EQ(waitpid(pid, &status, 0), pid);
      // This process's own fields with the running system's part changed ("host/boot/numbering").
      const std::string own = detail::processFields();
      const std::string pc = own.substr(0, own.find('\t'));
      const std::size_t boot = pc.find('/') + 1;
      const std::string otherPc = pc.substr(0, boot) + c.bootId + pc.substr(pc.find('/', boot));
      leaveTake(lockPath, Left::Holding, otherPc + "\t" + std::to_string(pid) + "\t12345");
    }
    const auto start = std::chrono::steady_clock::now();
    bool taken = false;
    try {
      const UpdateLock lock(lockPath);
      taken = true;
    } catch (const UpdateLockBusy&) {
    }
    const auto waited = std::chrono::steady_clock::now() - start;
    if (other) {
      EXPECT_FALSE(taken) << "a live holder taken for dead after " << waited.count() / 1000000 << " ms";
      EXPECT_EQ(numberOf(holderOf(lockPath)), 1) << "its owner folder stays";
    } else {
      EXPECT_TRUE(taken);
      EXPECT_GE(waited, std::chrono::milliseconds(kStaleMs)) << "taken on the strength of a name";
    }
  }
}

// A waiter killed while it took a dead take away leaves that take's folder claimed, its line at
// the owner folder or already moved into the claimed folder: the next waiter finishes the taking
// away and takes the lock, and no folder of either stays after its let-go.
TEST(UpdateLockTest, AClaimerKilledMidwayIsFinishedByTheNextWaiter) {
  constexpr int kStaleMs = 300;
  const NoByteLocksCarried noLocks(kStaleMs);
  const testsupport::UpdateLockWait wait(10'000);
  const struct {
    const char* what;
    Left left;
  } cases[] = {{"its line still at the owner folder", Left::Claimed},
               {"its line moved into the claimed folder", Left::ClaimedLineMoved}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempFolder folder;
    const std::string lockPath = folder.file("Ma更新中.lock");
    const LockNames names{ownerFolderPath(lockPath)};
    const std::string token = leaveTake(lockPath, c.left);
    {
      const UpdateLock lock(lockPath);
      EXPECT_NE(numberOf(holderOf(lockPath)), 4242) << "the owner folder is this take's";
      EXPECT_FALSE(fs::exists(names.claimed(token))) << "the claimed folder left beside this take's";
    }
    testing::finishLetGos();
    EXPECT_FALSE(fs::exists(names.owner));
  }
}

// What a process killed while it held the lock left (its take at the owner folder, and folders
// staged beside it by takes of its that never moved in) holds no later take up: its take is taken
// away at once, its process having ended on this PC, and the let-go leaves no owner folder.
TEST(UpdateLockTest, FoldersAKilledProcessLeftHoldNoLaterTakeUp) {
  testsupport::TempFolder folder;
  const std::string lockPath = folder.file("Ma更新中.lock");
  const LockNames names{ownerFolderPath(lockPath)};
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  testing::stopIdleLockThread();
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const std::string fields = detail::processFields();
    for (int n = 0; n < 20; ++n) {
      const std::string token = std::to_string(getpid()) + "-" + std::to_string(n);
      fs::create_directory(names.staged(token));
      fs::create_directory(names.staged(token) + "/k-" + token + "-0000000000000000");
      writeBytes(names.staged(token) + "/holder", HolderLine{fields, token, 0}.text());
    }
    new UpdateLock(lockPath);
    (void)!write(ready[1], "x", 1);
    for (;;) pause();
  }
  char byte;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  kill(pid, SIGKILL);
  ASSERT_EQ(waitpid(pid, nullptr, 0), pid);
  ::close(ready[0]);
  ::close(ready[1]);
  ASSERT_EQ(numberOf(holderOf(lockPath)), pid);
  // Well under the stale time: the ended process's line stands an eighth of it (2.5 s), in which
  // a write it sent before it ended still lands.
  const testsupport::UpdateLockWait wait(4000);
  EXPECT_NO_THROW({ const UpdateLock lock(lockPath); }) << "waited out as another PC's";
  testing::finishLetGos();
  EXPECT_FALSE(fs::exists(names.owner));
}

// A test's child process that gave up a take ends with that take's thread let go: one that had
// ended unjoined at the child's _exit was a thread leak to ThreadSanitizer, whose report turns the
// child's status into a failure (in the TSAN build; elsewhere the child ends as it would).
TEST(UpdateLockTest, AChildProcessThatGaveUpATakeEndsWithItsThreadLetGo) {
  testsupport::TempFolder folder;
  const std::string lockPath = folder.file("Ma更新中.lock");
  testsupport::runInChildProcesses(1, [&](int) {
    std::atomic<bool> taken{false}, letGo{false};
    std::thread holder([&] {
      const UpdateLock lock(lockPath);
      taken = true;
      while (!letGo) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    while (!taken) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    {
      const testsupport::UpdateLockWait wait(50);
      try {
        const UpdateLock lock(lockPath);
        throw std::runtime_error("taken while another thread held it");
      } catch (const UpdateLockBusy&) {
      }
    }
    letGo = true;
    holder.join();
    // Taken once the given-up take's thread had the lock and let it go: that thread then ends.
    { const UpdateLock lock(lockPath); }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  });
}

// A folder whose server takes no owner folder keeps its PCs apart by byte locks alone: the take
// goes on with the byte lock and says so, at once where the server says it takes no such rename,
// after the wait where it only refuses it (EINVAL, which a FUSE SMB client also gives now and then
// while another PC takes its owner folder away) and no holder is to be seen.
TEST(UpdateLockTest, WhereTheFolderTakesNoOwnerFolderTheByteLockHoldsAlone) {
  testsupport::TempFolder folder;
  const testsupport::UpdateLockWait wait(1000);
  for (const int refusal : {ENOTSUP, EXDEV, EINVAL}) {
    SCOPED_TRACE(refusal);
    const std::string lockPath = folder.file("Ma更新中.lock");
    testing::refuseOwnerFolders(refusal);
    const auto start = std::chrono::steady_clock::now();
    {
      const UpdateLock lock(lockPath);
      EXPECT_TRUE(heldElsewhere(lockPath));
      EXPECT_TRUE(keptApartByByteLocksAlone(lockPath));
    }
    EXPECT_EQ(std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(1000), refusal == EINVAL);
    testing::refuseOwnerFolders(0);
    EXPECT_FALSE(keptApartByByteLocksAlone(lockPath));
    EXPECT_FALSE(std::filesystem::exists(ownerFolderPath(lockPath)));
  }
}

// A share's client that keeps a file's size by its name (sshfs) reads the holder line of a folder
// taken over the name another PC's folder had no further than that PC's shorter line: its own
// line, read short, is still its own. Each write under the hold is made, and the let-go takes its
// folder away rather than leaving it to wait out as another's.
TEST(UpdateLockTest, AHolderLineReadShortThroughAKeptSizeIsStillOnesOwn) {
  struct Case {
    const char* name;
    bool replaceFile;  // a file replaced under the hold, else a record written after the check
  };
  for (const Case& c : {Case{"record written", false}, Case{"file replaced", true}}) {
    SCOPED_TRACE(c.name);
    testsupport::TempFolder folder;
    const std::string lockPath = folder.file("Ma更新中.lock");
    const std::string owner = ownerFolderPath(lockPath);
    const std::string data = folder.file("data.txt");
    std::ofstream(data, std::ios::binary) << "old";
    leaveTake(lockPath, Left::Holding, "OTHER-PC\t7\t99");
    const testsupport::PlayedShare share(false, false, true);
    // The other PC lets go once this one has read its line and waits.
    const LockWaitNotice notice([&](bool waiting) {
      if (waiting) std::filesystem::rename(owner, folder.file("other-pc-let-go"));
    });
    {
      const UpdateLock lock(lockPath);
      if (c.replaceFile) {
        const std::string next = folder.file("data.txt.new");
        std::ofstream(next, std::ios::binary) << "new";
        EXPECT_EQ(detail::renameUnderHeldLock(next, data), 0);
      } else {
        EXPECT_NO_THROW(confirmUpdateLocksHeld(data));
        std::ofstream(data, std::ios::binary) << "new";
      }
    }
    std::ifstream written(data, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), "new");
    testing::finishLetGos();
    EXPECT_FALSE(std::filesystem::exists(owner)) << "let go as its own";
  }
}

// A live holder's line read through a client that kept the size of a shorter line there before
// (sshfs) is cut short, however it changes: a waiter asks the server for the size before it judges
// the line, and claims no live take's folder (where a third PC could take its place meanwhile).
TEST(UpdateLockTest, ALiveHoldersLineReadShortIsNotTakenForDead) {
  testsupport::TempFolder folder;
  const std::string lockPath = folder.file("Ma更新中.lock");
  const LockNames names{ownerFolderPath(lockPath)};
  const std::string process = "OTHER-PC\t7\t99";
  const std::string earlier = leaveTake(lockPath, Left::Holding, process);  // a shorter line, its size kept
  const std::string live = earlier + "-live";
  const NoByteLocksCarried played(200);
  testing::setUpdateLockWaitMs(1000);
  const testsupport::PlayedShare share(false, false, true);
  std::atomic<bool> renewing{false}, stop{false};
  std::atomic<std::uint64_t> generation{0};
  std::thread holder;
  // The live take in place of the earlier one from the moment this PC has read the short line, and
  // renewed every 20 ms: its first line lands before this PC goes on waiting, however late a loaded
  // machine starts the holder's thread.
  const LockWaitNotice notice([&](bool waiting) {
    if (!waiting || renewing.exchange(true)) return;
    renewLiveTake(names, process, earlier, 0, live, 0);
    holder = std::thread([&] {
      for (std::uint64_t gen = 1; !stop; ++gen) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        renewLiveTake(names, process, live, gen - 1, live, gen);
        generation = gen;
      }
    });
  });
  EXPECT_THROW(UpdateLock{lockPath}, UpdateLockBusy) << "a live holder taken for dead";
  stop = true;
  if (holder.joinable()) holder.join();
  testing::setUpdateLockWaitMs(-1);
  EXPECT_TRUE(renewing);
  EXPECT_EQ(namesIn(names.owner), (std::set<std::string>{"holder", fs::path(names.generation(live, generation)).filename().string()}))
      << "the live take's folder claimed";
  EXPECT_EQ(bytesOf(names.holder()), (HolderLine{process, live, generation.load()}.text()));
}

// The regular files under folder (its sub-folders too, the lock's own left out) with their bytes.
std::map<std::string, std::string> filesIn(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string path = entry.path().string();
    if (!entry.is_regular_file() || path.find(".lock") != std::string::npos) continue;
    std::ifstream in(path, std::ios::binary);
    files[path.substr(folder.size())] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

// A PC frozen past the stale time while it holds the lock, taken over by another PC meanwhile:
// once woken, none of its writes goes, whichever way it writes (a file put back over another, a
// name taken by a link or a copy, a removal, a backup kept by a link), in the lock file's folder
// or elsewhere; each is refused as a hold lost, and every file stays as it was.
TEST(UpdateLockTest, EveryWriteOfAHoldTakenOverIsRefusedAndChangesNothing) {
  const struct {
    const char* what;
    void (*step)(const std::string& data, const std::string& reports);
  } cases[] = {
      {"the backup put back", [](const std::string& d, const std::string&) { renameFile(d + "aside", d + "history.bak"); }},
      {"a workbook renamed back",
       [](const std::string&, const std::string& r) { renameFile(r + "No2.xlsx", r + "No1.xlsx"); }},
      {"a workbook renamed to a free name",
       [](const std::string&, const std::string& r) { renameWithoutReplacing(r + "No2.xlsx", r + "No3.xlsx"); }},
      {"a workbook copied to a free name",
       [](const std::string&, const std::string& r) { copyWithoutReplacing(r + "No2.xlsx", r + "No3.xlsx"); }},
      {"a shared file removed", [](const std::string& d, const std::string&) { deleteFile(d + "shared.txt"); }},
      {"a backup kept", [](const std::string& d, const std::string&) { keepBackup(d + "history", d + "history.bak"); }},
  };
  constexpr int kStaleMs = 200;
  const NoByteLocksCarried noLocks(kStaleMs);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempFolder folder;
    const std::string data = folder.file("");
    const std::string reports = folder.file("reports/");
    std::filesystem::create_directory(reports);
    for (const char* name : {"aside", "history.bak", "history", "shared.txt"})
      std::ofstream(data + name, std::ios::binary) << name;
    for (const char* name : {"No1.xlsx", "No2.xlsx"}) std::ofstream(reports + name, std::ios::binary) << name;
    const std::map<std::string, std::string> before = filesIn(data);
    const std::string lockPath = folder.file("Ma更新中.lock");
    const std::string owner = ownerFolderPath(lockPath);
    {
      const UpdateLock lock(lockPath);
      testing::beatHolderLines(false);
      std::this_thread::sleep_for(std::chrono::milliseconds(2 * kStaleMs));
      takeOverAsAnotherPc(lockPath);
      EXPECT_THROW(c.step(data, reports), UpdateLockLost);
      testing::beatHolderLines(true);
    }
    EXPECT_EQ(filesIn(data), before);
    EXPECT_EQ(numberOf(holderOf(lockPath)), 4242) << "the taker's stays";
  }
}

// A PC asleep past its hold's trust with no other PC about: woken, it finds its line still its own,
// takes its hold back and writes, whichever way the write goes (checked by the hold's trust, or
// renamed in through the owner folder); its let-go removes its owner folder at once, so another
// PC gets the lock without waiting out the stale time.
TEST(UpdateLockTest, APcWokenPastItsTrustWithItsLineStillThereWritesAndLetsGoAtOnce) {
  constexpr int kStaleMs = 400;
  const NoByteLocksCarried noLocks(kStaleMs);
  const struct {
    const char* what;
    const char* file;
  } cases[] = {
      {"a file elsewhere than the lock file's folder", "reports/data.txt"},
      {"a file replaced in the lock file's folder", "data.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempFolder folder;
    const std::string lockPath = folder.file("Ma更新中.lock");
    std::filesystem::create_directory(folder.file("reports"));
    const std::string data = folder.file(c.file);
    std::ofstream(data, std::ios::binary) << "old";
    {
      const UpdateLock lock(lockPath);
      testing::beatHolderLines(false);
      std::this_thread::sleep_for(std::chrono::milliseconds(kStaleMs));
      testing::beatHolderLines(true);
      EXPECT_NO_THROW(writeWholeFile(data, "new"));
      EXPECT_NO_THROW(confirmUpdateLocksHeld(data)) << "trusted again once taken back";
    }
    testing::finishLetGos();
    EXPECT_FALSE(std::filesystem::exists(ownerFolderPath(lockPath))) << "no line left for others to wait out";
    std::ifstream written(data, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), "new");
    const testsupport::UpdateLockWait wait(kStaleMs / 4);
    const testsupport::UpdateLockHeldElsewhere other(lockPath);
    EXPECT_TRUE(other.taken()) << "another PC gets the lock at once";
  }
}

// Woken past its trust, a PC that let go without a write finds its line still its own all the
// same: its let-go takes the line back and removes the folder, so no PC waits on it.
TEST(UpdateLockTest, APcWokenPastItsTrustLetsGoOfItsOwnLineWithoutAWrite) {
  constexpr int kStaleMs = 400;
  const NoByteLocksCarried noLocks(kStaleMs);
  testsupport::TempFolder folder;
  const std::string lockPath = folder.file("Ma更新中.lock");
  {
    const UpdateLock lock(lockPath);
    testing::beatHolderLines(false);
    std::this_thread::sleep_for(std::chrono::milliseconds(kStaleMs));
  }
  testing::beatHolderLines(true);
  testing::finishLetGos();
  EXPECT_FALSE(std::filesystem::exists(ownerFolderPath(lockPath)));
}

// A data folder whose server answers none of the lock's requests, or refuses them (a full disk, no
// rights, a read-only share), past the hold's trust, whether this PC ran meanwhile or was stopped:
// the write is refused as the data folder's failure, never as another PC's nor as this PC's stop,
// and nothing is written. With no other PC about, the line is still this PC's once the server
// answers, and the step writes; where another PC took the lock over while this PC tried, the write
// stays refused as the folder's failure, and the other PC's folder stays.
TEST(UpdateLockTest, AServerSilentOrRefusingPastTheTrustIsToldAsTheFoldersFailure) {
  constexpr int kStaleMs = testsupport::kFrozenPcStaleMs;
  const NoByteLocksCarried noLocks(kStaleMs);
  const struct {
    const char* what;
    int refusal;
    bool stopped;     // this PC stopped meanwhile, its renewals refused once woken
    bool takenOver;   // by another PC while the server did not answer this one
  } cases[] = {{"silent", EIO, false, false},
               {"silent while another PC took over", EIO, false, true},
               {"a full disk", ENOSPC, true, false},
               {"no rights", EACCES, true, false},
               {"a read-only share", EROFS, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempFolder folder;
    const std::string lockPath = folder.file("Ma更新中.lock");
    const std::string data = folder.file("data.txt");
    std::ofstream(data, std::ios::binary) << "before";
    {
      const UpdateLock lock(lockPath);
      testing::beatHolderLines(!c.stopped);
      testing::failLockRequests(c.refusal);
      std::this_thread::sleep_for(std::chrono::milliseconds(kStaleMs * 9 / 10));
      testing::beatHolderLines(true);
      if (c.takenOver) takeOverAsAnotherPc(lockPath);
      const auto expectToldAsTheFolders = [&](const char* bytes) {
        try {
          writeWholeFile(data, bytes);
          ADD_FAILURE() << "written past the trust without the server's answer";
        } catch (const UpdateLockUnanswered& e) {
          EXPECT_EQ(e.filePath(), data);
        } catch (const UpdateLockBusy&) {
          ADD_FAILURE() << "told as another PC's or as this PC's stop";
        }
      };
      expectToldAsTheFolders("refused");
      EXPECT_EQ(bytesOf(data), "before");
      testing::failLockRequests(0);
      if (c.takenOver) {
        expectToldAsTheFolders("answered");
      } else {
        EXPECT_NO_THROW(writeWholeFile(data, "answered"));
      }
    }
    EXPECT_EQ(bytesOf(data), c.takenOver ? "before" : "answered");
    if (c.takenOver) {
      EXPECT_EQ(numberOf(holderOf(lockPath)), 4242) << "the other PC's folder taken away";
    } else {
      testing::finishLetGos();
      EXPECT_FALSE(fs::exists(ownerFolderPath(lockPath))) << "no line left for others to wait out";
    }
  }
}

// A holder on this PC that does not run (another copy of the program stopped, as on a terminal
// server) keeps its byte lock for as long as it is stopped: it is taken over once its line stayed
// the same for the stale time, as another PC's is, and once woken it writes nothing.
TEST(UpdateLockTest, AStoppedHolderOnThisPcIsTakenOverAfterTheStaleTimeAndWritesNothingOnWaking) {
  constexpr int kStaleMs = testsupport::kFrozenPcStaleMs;
  platform::testing::setUpdateLockStaleMs(kStaleMs);
  testsupport::TempFolder folder;
  const std::string lockPath = folder.file("Ma更新中.lock");
  const std::string data = folder.file("data.txt");
  std::ofstream(data, std::ios::binary) << "before";
  int ready[2], go[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(go), 0);
  testing::stopIdleLockThread();
  const pid_t other = fork();
  ASSERT_GE(other, 0);
  if (other == 0) {
    int status = 3;
    try {
      const UpdateLock lock(lockPath);
      char byte = 'r';
      if (write(ready[1], &byte, 1) == 1 && read(go[0], &byte, 1) == 1) {
        try {
          writeWholeFile(data, "stopped");
          status = 1;
        } catch (const UpdateLockLost&) {
          status = 0;
        }
      }
    } catch (...) {
      status = 2;
    }
    testsupport::endChildProcess(status);
  }
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  ASSERT_EQ(kill(other, SIGSTOP), 0);
  bool taken = false;
  {
    const testsupport::UpdateLockWait wait(10 * kStaleMs);
    try {
      const UpdateLock lock(lockPath);
      taken = true;
      writeWholeFile(data, "taker");
      EXPECT_EQ(kill(other, SIGCONT), 0);
      (void)!write(go[1], &byte, 1);
      int status = 0;
      ASSERT_EQ(waitpid(other, &status, 0), other);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the woken holder wrote, or failed otherwise: " << status;
    } catch (const UpdateLockBusy&) {
    }
  }
  if (!taken) {
    kill(other, SIGCONT);
    kill(other, SIGKILL);
    waitpid(other, nullptr, 0);
  }
  for (int fd : {ready[0], ready[1], go[0], go[1]}) close(fd);
  platform::testing::setUpdateLockStaleMs(-1);
  EXPECT_TRUE(taken) << "kept out by a stopped holder's byte lock";
  EXPECT_EQ(bytesOf(data), "taker");
}

// An owner folder that holds what no take of this program makes (a line of another layout, an
// earlier build's among them, or names of its own) is no lock to wait on or take away: the take is
// refused at once naming the folder, holds nothing, and leaves the folder as it was.
TEST(UpdateLockTest, AnOwnerFolderOfAnUnknownLayoutIsRefusedNamingItAndLeftAsItWas) {
  const struct {
    const char* what;
    const char* name;  // in the owner folder
    const char* bytes;
  } cases[] = {{"an earlier build's holder line", "holder", "OTHER-PC\t4242\t99\tcafe\t0000000000000000\n"},
               {"names this program does not make", "notes.txt", "kept"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempFolder folder;
    const std::string lockPath = folder.file("Ma更新中.lock");
    const std::string owner = ownerFolderPath(lockPath);
    fs::create_directory(owner);
    writeBytes(owner + "/" + c.name, c.bytes);
    try {
      const UpdateLock lock(lockPath);
      ADD_FAILURE() << "taken";
    } catch (const UpdateLockUnknownLayout& e) {
      EXPECT_EQ(e.folder(), owner);
    }
    EXPECT_EQ(updateLocksHeld(), 0);
    EXPECT_FALSE(heldElsewhere(lockPath)) << "its byte lock kept";
    EXPECT_EQ(namesIn(owner), std::set<std::string>{c.name});
    EXPECT_EQ(bytesOf(owner + "/" + c.name), c.bytes);
    EXPECT_EQ(namesIn(folder.path()), (std::set<std::string>{"Ma更新中.lock", "Ma更新中.lock.owner"}))
        << "its staged folder left";
  }
}

// An owner folder whose dead take this PC cannot take away (the share refuses it: a folder it may
// not change) holds a take up no longer than its wait: it gives up, told as the folder's failure,
// naming the owner folder (no other PC is updating).
TEST(UpdateLockTest, AnOwnerFolderThatCannotBeTakenAwayHoldsATakeUpNoLongerThanItsWait) {
  const struct {
    const char* what;
    Left left;
  } cases[] = {{"a dead take's folder that cannot be claimed", Left::Holding},
               {"a claimed folder its line cannot be moved into", Left::Claimed},
               {"a claimed folder that cannot be emptied", Left::ClaimedLineMoved}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempFolder folder;
    const std::string data = folder.file("data");
    fs::create_directory(data);
    const std::string lockPath = data + "/Ma更新中.lock";
    leaveTake(lockPath, c.left);
    testsupport::runWhereFolderIsReadOnly(ownerFolderPath(lockPath), data, [&] {
      alarm(60);  // a take that never gives up is ended here
      testing::setUpdateLockStaleMs(300);
      const testsupport::UpdateLockWait wait(1000);
      try {
        const UpdateLock lock(lockPath);
        ADD_FAILURE() << "taken";
      } catch (const UpdateLockBusy&) {
        ADD_FAILURE() << "told as another PC's update";
      } catch (const FileError& e) {
        EXPECT_EQ(e.filePath(), ownerFolderPath(lockPath));
      }
    });
  }
}

// A copy of the program stopped on this PC while it holds the lock keeps its byte lock for as long
// as it is stopped: once the first take passed it by and took its owner folder away, every later
// take finds no owner folder behind the byte lock and passes it by as well, long before its wait.
TEST(UpdateLockTest, AfterAStoppedCopysByteLockIsPassedByLaterTakesAreNotHeldTheWholeWait) {
  constexpr int kStaleMs = 1000;
  testing::setUpdateLockStaleMs(kStaleMs);
  testsupport::TempFolder folder;
  const std::string lockPath = folder.file("Ma更新中.lock");
  testsupport::UpdateLockHeldElsewhere copy(lockPath);
  ASSERT_TRUE(copy.taken());
  ASSERT_EQ(kill(copy.pid(), SIGSTOP), 0);
  {
    const testsupport::UpdateLockWait wait(10 * kStaleMs);
    EXPECT_NO_THROW({ const UpdateLock first(lockPath); }) << "kept out by the stopped copy";
  }
  testing::finishLetGos();
  EXPECT_TRUE(heldElsewhere(lockPath)) << "the stopped copy's byte lock";
  EXPECT_FALSE(fs::exists(ownerFolderPath(lockPath)));
  {
    const testsupport::UpdateLockWait wait(kUpdateLockWaitMs);
    for (int take = 0; take < 3; ++take) {
      SCOPED_TRACE(take);
      EXPECT_NO_THROW({ const UpdateLock later(lockPath); }) << "held the whole wait by the stopped copy";
    }
  }
  kill(copy.pid(), SIGCONT);  // woken, it finds its take claimed and lets go of nothing
  testing::setUpdateLockStaleMs(-1);
}

// A let-go returns before its last requests, which the lock's thread makes: this thread's next take,
// however soon and though it does not wait, is not kept out by them (nor by the byte lock they
// keep), and nothing of the takes is left once they are made.
TEST(UpdateLockTest, ALetGoFinishedByTheLocksThreadKeepsNoTakeOut) {
  struct Later {
    Later() { testing::finishLetGosAtOnce(false); }
    ~Later() { testing::finishLetGosAtOnce(true); }
  } later;
  testsupport::TempFolder folder;
  const std::string path = folder.file("Ma更新中.lock");
  for (int take = 0; take < 20; ++take)
    EXPECT_NO_THROW({ const UpdateLock lock(path, UpdateLock::Wait::None); }) << "take " << take;
  testing::finishLetGos();
  EXPECT_FALSE(heldElsewhere(path));
  EXPECT_FALSE(fs::exists(ownerFolderPath(path)));
}

// A played share of lock_core PCs: one owner folder, one clock, a stale time of a played second.
struct PlayedLock {
  testsupport::TempFolder folder;
  std::int64_t clock = std::int64_t{1'000'000} * 1'000'000'000;
  lockcore::Times times{1'000'000'000};
  LockNames names{folder.file("Ma更新中.lock.owner")};
};

using lockcore::HoldState;
using lockcore::TakeTry;

// A PC taking the played lock, one take at a time: the take in progress, then the one it holds.
struct LockPc {
  LockPc(const std::string& name, PlayedLock& lock) : sys(name, lock.clock), lock(lock) {}
  // One try of the take, begun at the first.
  TakeTry::Outcome tryTake() {
    if (!taking) {
      taking = std::make_unique<lockcore::Taking>(sys, process, lock.times, lock.names);
      EXPECT_EQ(taking->stage(), 0);
    }
    const TakeTry tried = taking->tryOnce();
    if (tried.outcome == TakeTry::Taken) {
      held = taking->release();
      taking.reset();
    }
    return tried.outcome;
  }
  PlayedPc sys;
  PlayedLock& lock;
  lockcore::LockProcess process;
  std::unique_ptr<lockcore::Taking> taking;
  std::unique_ptr<lockcore::HeldTake> held;
};

// A let-go whole, its last requests made at once rather than by the renewing thread.
bool letGoWhole(lockcore::HeldTake& take) {
  using LetGo = lockcore::HeldTake::LetGo;
  const LetGo gone = take.letGo();
  return gone == LetGo::Done || (gone == LetGo::ClaimedLeft && take.removeClaimed());
}

// The owner folder holds pc's take alone: its line, naming its generation, and that folder.
void expectHeldBy(LockPc& pc) {
  ASSERT_TRUE(pc.held);
  const LockNames& names = pc.lock.names;
  const std::string own = names.generation(pc.held->token(), pc.held->generation());
  EXPECT_EQ(namesIn(names.owner), (std::set<std::string>{"holder", fs::path(own).filename().string()}));
  EXPECT_EQ(bytesOf(names.holder()), (HolderLine{pc.sys.processName(), pc.held->token(), pc.held->generation()}.text()));
}

// Two waiters that judged one dead take at the same time both take it away, and one's request
// lands late: after the other finished the taking away and a take moved in (that other's, or a
// third PC's, or, at a removal of the emptied owner folder, the late one's fellow waiter). The late
// request finds nothing of the dead take's and moves nothing, and the take that moved in holds
// alone: its line and folder as it made them, waited on by both.
TEST(UpdateLockProtocolTest, OfTwoWaitersTakingOneDeadTakeAwayTheLateOneTouchesNothingOfTheNextHolder) {
  const struct {
    const char* what;
    bool firstLate;  // else the second waiter's request lands late
    const char* request;  // as PlayedPc::holdRequest matches it
    const char* part;
    bool thirdMovesIn;  // as soon as the name is free; else a waiter does
  } cases[] = {
      {"a claim, the other claimer moved in", false, "rename", "/x-", false},
      {"a claim, a third PC moved in", false, "rename", "/x-", true},
      {"a move of the dead line into the claim, a third PC moved in", true, "rename", "/holder>", true},
      {"a removal of the emptied owner folder", true, "removeFolder", ".owner|", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PlayedLock lock;
    LockPc dead("DEAD-PC", lock), first("FIRST-PC", lock), second("SECOND-PC", lock), third("THIRD-PC", lock);
    ASSERT_EQ(dead.tryTake(), TakeTry::Taken);  // and never renewed
    EXPECT_EQ(first.tryTake(), TakeTry::Held);
    EXPECT_EQ(second.tryTake(), TakeTry::Held);
    lock.clock += lock.times.staleNs;
    LockPc& late = c.firstLate ? first : second;
    LockPc& early = c.firstLate ? second : first;
    LockPc* mover = nullptr;
    late.sys.holdRequest(c.request, c.part, [&] {
      for (int i = 0; i < 4 && !mover; ++i) {
        if (early.tryTake() == TakeTry::Taken) {
          mover = &early;
        } else if (c.thirdMovesIn && !fs::exists(lock.names.owner) && third.tryTake() == TakeTry::Taken) {
          mover = &third;
        }
      }
    });
    EXPECT_EQ(late.tryTake(), TakeTry::Held);
    ASSERT_TRUE(late.sys.landedLate());
    ASSERT_NE(mover, nullptr) << "no take moved in";
    expectHeldBy(*mover);
    lock.clock += lock.times.staleNs / 2;
    for (LockPc* waiter : {&first, &second}) {
      if (waiter != mover) {
        EXPECT_EQ(waiter->tryTake(), TakeTry::Held) << "a waiter moved in beside the holder";
      }
    }
    expectHeldBy(*mover);
    EXPECT_TRUE(letGoWhole(*mover->held));
    EXPECT_FALSE(fs::exists(lock.names.owner));
  }
}

// A take stopped with a request in flight that it made while it trusted its hold: a waiter waits
// its line out and claims it, another take moves in, and only then the request lands. It finds
// nothing of its take's and does nothing; woken, the take writes nothing, and neither that request
// nor its later renewal, commit or let-go touches the new holder's folder or line or the data file.
TEST(UpdateLockProtocolTest, ALapsedTakesRequestsLandingLateTouchNothingOfTheNextHolder) {
  enum class Step { Renew, Commit, LetGo };
  const struct {
    const char* what;
    Step step;
    const char* request;  // the request held in flight, as PlayedPc::holdRequest matches it
    const char* part;
  } cases[] = {
      {"a renewal's next line written in its folder", Step::Renew, "writeFile", "/next|"},
      {"a renewal's rename of its folder", Step::Renew, "rename", "0000000000000000>"},
      {"a renewal's line renamed into place", Step::Renew, "rename", "/next>"},
      {"a commit's move of the new file into its folder", Step::Commit, "rename", ".new>"},
      {"a commit's rename onto the data file", Step::Commit, "replaceFile", ""},
      {"a let-go's claim of its own folder", Step::LetGo, "rename", "0000000000000000>"},
      {"a let-go's move of its line into the claimed folder", Step::LetGo, "rename", "/holder>"},
      {"a let-go's removal of the claimed folder", Step::LetGo, "removeFolder", "/x-"},
      {"a let-go's removal of the owner folder", Step::LetGo, "removeFolder", ".owner|"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PlayedLock lock;
    const std::string data = lock.folder.file("data.txt"), next = lock.folder.file("data.txt.new");
    writeBytes(data, "old");
    LockPc stopped("STOPPED-PC", lock), waiter("WAITER-PC", lock), third("THIRD-PC", lock);
    ASSERT_EQ(stopped.tryTake(), TakeTry::Taken);
    lockcore::HeldTake& take = *stopped.held;
    LockPc* mover = nullptr;
    stopped.sys.holdRequest(c.request, c.part, [&] {
      // The waiter waits the line out and takes the take away; whoever finds the name free moves in.
      for (int i = 0; i < 20 && !mover; ++i) {
        if (waiter.tryTake() == TakeTry::Taken) {
          mover = &waiter;
        } else if (!fs::exists(lock.names.owner) && third.tryTake() == TakeTry::Taken) {
          mover = &third;
        }
        lock.clock += lock.times.staleNs / 2;
      }
    });
    writeBytes(next, "stopped");
    HoldState state = HoldState::Held;
    switch (c.step) {
      case Step::Renew:
        take.renew();
        break;
      case Step::Commit:
        take.commit(next, data, state);
        EXPECT_NE(state, HoldState::Held) << "committed under a take claimed";
        break;
      case Step::LetGo:
        letGoWhole(take);
        break;
    }
    ASSERT_TRUE(stopped.sys.landedLate());
    ASSERT_NE(mover, nullptr) << "no take moved in";
    EXPECT_NE(take.check(), HoldState::Held) << "a write allowed under a take claimed";
    writeBytes(next, "stopped");
    take.commit(next, data, state);
    EXPECT_NE(state, HoldState::Held) << "committed under a take claimed";
    letGoWhole(take);
    EXPECT_EQ(bytesOf(data), "old");
    expectHeldBy(*mover);
    EXPECT_TRUE(letGoWhole(*mover->held));
    EXPECT_FALSE(fs::exists(lock.names.owner)) << "the new holder's folder not as it left it";
  }
}

// A request of a take's own that the server made though its answer was lost (EIO) is recognised
// as its own at the next try: the move in as the take made, however late that try comes, never
// waited on or claimed as another's; a renewal as renewed, never taken for another's claim.
TEST(UpdateLockProtocolTest, ARequestWhoseAnswerWasLostIsRecognisedAsOnesOwn) {
  const struct {
    const char* what;
    const char* request;  // the request whose answer is lost, as PlayedPc::loseAnswer matches it
    const char* part;
  } cases[] = {{"the move in", "rename", ".owner|"}, {"a renewal's rename of its folder", "rename", "0000000000000000>"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PlayedLock lock;
    LockPc pc("THIS-PC", lock);
    pc.sys.loseAnswer(c.request, c.part);
    for (int tries = 0; tries < 2 && pc.tryTake() != TakeTry::Taken; ++tries) lock.clock += lock.times.staleNs;
    ASSERT_TRUE(pc.held) << "its own take waited on as another's";
    expectHeldBy(pc);
    EXPECT_NE(pc.held->renew(), HoldState::Lost);
    EXPECT_FALSE(pc.held->lapsed());
    lock.clock += lock.times.trustNs();  // a write past the trust
    EXPECT_EQ(pc.held->check(), HoldState::Held);
    EXPECT_FALSE(pc.held->lapsed());
    expectHeldBy(pc);
    EXPECT_TRUE(letGoWhole(*pc.held));
    EXPECT_FALSE(fs::exists(lock.names.owner));
  }
}

// A let-go's last requests not made (its process ended first, or its thread has not come to them)
// keep no take waiting: the next try finds the owner folder with no line, removes it and moves in;
// those requests, made late, touch nothing of the new holder's.
TEST(UpdateLockProtocolTest, ALetGoWhoseLastRequestsAreNotMadeHoldsNoTakeUp) {
  PlayedLock lock;
  LockPc first("THIS-PC", lock), second("OTHER-PC", lock);
  ASSERT_EQ(first.tryTake(), TakeTry::Taken);
  ASSERT_EQ(first.held->letGo(), lockcore::HeldTake::LetGo::ClaimedLeft);
  ASSERT_TRUE(fs::exists(lock.names.owner));
  EXPECT_EQ(second.tryTake(), TakeTry::Taken) << "a let-go waited on";
  expectHeldBy(second);
  EXPECT_TRUE(first.held->removeClaimed());
  expectHeldBy(second);
  EXPECT_TRUE(letGoWhole(*second.held));
  EXPECT_FALSE(fs::exists(lock.names.owner));
}

// A dead line left with no folder of its take's beside it (a FUSE SMB client answered a claim as
// made and the claimed folder was gone a moment later) is taken away once it stood the stale time:
// the take moves in and holds the folder alone.
TEST(UpdateLockProtocolTest, ALineLeftWithoutItsTakesFolderIsTakenAwayOnceDead) {
  PlayedLock lock;
  fs::create_directory(lock.names.owner);
  writeBytes(lock.names.holder(), HolderLine{"OTHER-PC\t4242", "cafe-1", 3}.text());
  LockPc pc("THIS-PC", lock);
  EXPECT_EQ(pc.tryTake(), TakeTry::Held) << "a line taken for dead before it stood the stale time";
  lock.clock += lock.times.staleNs;
  for (int tries = 0; tries < 3 && pc.tryTake() != TakeTry::Taken; ++tries) {
  }
  expectHeldBy(pc);
}

}  // namespace
}  // namespace platform
