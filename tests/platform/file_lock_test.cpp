#include "platform/file_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <iomanip>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "support/child_processes.h"
#include "support/share_client.h"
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
// keeps beating is never taken, however long it is held.
TEST(UpdateLockTest, TakesADeadHoldersOwnerFolderAwayAndNeverALiveOnes) {
  testsupport::TempFolder folder;
  constexpr int kStaleMs = 1000;
  const NoByteLocksCarried noLocks(kStaleMs);
  const auto beatLine = [](int beat) {
    char line[128];
    std::snprintf(line, sizeof line, "OTHER-PC\t4242\t99\tcafe\t%016x\n", beat);
    return std::string(line);
  };
  const struct {
    const char* what;
    bool endedHere;  // left by a process of this PC that ended holding the lock
    bool beaten;     // another PC's holder that keeps writing its beat
    bool taken;
    int atLeastMs;  // the take waited at least this long
  } cases[] = {{"this PC's ended holder", true, false, true, 0},
               {"another PC's dead holder", false, false, true, kStaleMs},
               {"another PC's live holder", false, true, false, 3 * kStaleMs}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string lockPath = folder.file(std::string(c.what) + ".lock");
    const std::string owner = ownerFolderPath(lockPath) + "/holder";
    if (c.endedHere) {
      testsupport::runInChildProcesses(1, [&](int) {
        new UpdateLock(lockPath);  // never let go: the process ends holding it
      });
    } else {
      std::filesystem::create_directory(ownerFolderPath(lockPath));
      std::ofstream(owner, std::ios::binary | std::ios::trunc) << beatLine(0);
    }
    ASSERT_TRUE(std::filesystem::exists(owner));
    std::atomic<bool> stop{false};
    std::thread beating([&] {
      for (int beat = 1; c.beaten && !stop; ++beat) {
        std::ofstream(owner, std::ios::binary | std::ios::trunc) << beatLine(beat);
        std::this_thread::sleep_for(std::chrono::milliseconds(kStaleMs / 20));
      }
    });
    const testsupport::UpdateLockWait wait(c.beaten ? 3 * kStaleMs : 60'000);
    const auto start = std::chrono::steady_clock::now();
    bool taken = false;
    try {
      const UpdateLock lock(lockPath);
      taken = true;
      std::ifstream made(owner, std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(made)), std::istreambuf_iterator<char>());
      EXPECT_EQ(bytes.find("OTHER-PC"), std::string::npos) << "the owner folder is this take's: " << bytes;
    } catch (const UpdateLockBusy&) {
    }
    const auto waited = std::chrono::steady_clock::now() - start;
    stop = true;
    beating.join();
    EXPECT_EQ(taken, c.taken);
    EXPECT_GE(waited, std::chrono::milliseconds(c.atLeastMs));
    EXPECT_EQ(std::filesystem::exists(owner), !c.taken) << "a live holder's line stays, a take's own goes";
  }
}

// The holder line's process number of the owner folder of lockPath, 0 when there is none.
long holderNumber(const std::string& lockPath) {
  std::ifstream in(ownerFolderPath(lockPath) + "/holder", std::ios::binary);
  std::string first, number;
  if (!std::getline(in, first, '\t') || !std::getline(in, number, '\t')) return 0;
  return std::atol(number.c_str());
}

// A PC of this host name is this PC only where it runs in this running system with this process
// numbering: a live holder on a PC made from the same image, or in a sandbox numbering its
// processes apart, is judged by its beat alone, however its number looks here. A line an earlier
// build wrote names nothing but the host, so even a number that ended here waits the stale time.
TEST(UpdateLockTest, APcOfThisHostNameIsThisPcOnlyInItsOwnRunningSystemAndNumbering) {
  testsupport::TempFolder folder;
  constexpr int kStaleMs = 500;
  const NoByteLocksCarried noLocks(kStaleMs);
  const testsupport::UpdateLockWait wait(1200);
  const struct {
    const char* what;
    const char* bootId;         // of the other PC; "" for an earlier build's line
    const char* pidNamespace;   // "" this PC's own
  } cases[] = {{"another PC made from the same image", "boot-of-another-pc", ""},
               {"a sandbox numbering its processes apart", "", "pid:[1]"},
               {"an earlier build's line naming this host", nullptr, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string lockPath = folder.file(std::string(c.what) + ".lock");
    std::unique_ptr<testsupport::UpdateLockHeldElsewhere> other;
    if (c.bootId) {
      // In its numbering it is process 1, which is another process here.
      other = std::make_unique<testsupport::UpdateLockHeldElsewhere>(
          lockPath, [&] { testing::playPcOfThisHostName(c.bootId, c.pidNamespace, 1); });
    } else {
      // A process of this host's that ended, named as an earlier build names it.
      int status = 0;
      const pid_t pid = fork();
      if (pid == 0) _exit(0);
      ASSERT_EQ(waitpid(pid, &status, 0), pid);
      char host[256] = {};
      gethostname(host, sizeof host - 1);
      std::filesystem::create_directory(ownerFolderPath(lockPath));
      std::ofstream(ownerFolderPath(lockPath) + "/holder", std::ios::binary)
          << host << "\t" << pid << "\t12345\t0000000000000001-00000001\t0000000000000000\n";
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
      EXPECT_EQ(holderNumber(lockPath), 1) << "its owner folder stays";
    } else {
      EXPECT_TRUE(taken);
      EXPECT_GE(waited, std::chrono::milliseconds(kStaleMs)) << "taken on the strength of a name";
    }
  }
}

// Two PCs find one dead holder at the same instant: while the second breaks it, the first has
// broken it and taken the lock, and a third PC comes in whenever the owner folder's name is free.
// The one who came first keeps the lock alone, and the second gives up.
TEST(UpdateLockTest, TwoPcsBreakingOneDeadHolderAtOnceLeaveOneHolder) {
  testsupport::TempFolder folder;
  constexpr int kStaleMs = 300;
  const NoByteLocksCarried noLocks(kStaleMs);
  const testsupport::UpdateLockWait wait(1000);
  const std::string lockPath = folder.file("Ma更新中.lock");
  std::filesystem::create_directory(ownerFolderPath(lockPath));
  std::ofstream(ownerFolderPath(lockPath) + "/holder", std::ios::binary)
      << "OTHER-PC\t4242\t99\tcafe\t0000000000000000\n";
  std::unique_ptr<testsupport::UpdateLockHeldElsewhere> first, third;
  const auto alone = [] { testing::whileBreakingStale({}); };
  testing::whileBreakingStale([&](int step) {
    if (step == 0 && !first) first = std::make_unique<testsupport::UpdateLockHeldElsewhere>(lockPath, alone);
    if (step == 1 && !third) third = std::make_unique<testsupport::UpdateLockHeldElsewhere>(lockPath, alone);
  });
  bool taken = false;
  try {
    const UpdateLock lock(lockPath);
    taken = true;
  } catch (const UpdateLockBusy&) {
  }
  testing::whileBreakingStale({});
  ASSERT_TRUE(first && first->taken());
  EXPECT_FALSE(taken);
  EXPECT_FALSE(third) << "the first's live owner folder was moved aside";
  EXPECT_EQ(holderNumber(lockPath), first->pid()) << "the first holds the lock alone";
}

// A waiter killed while it broke a dead holder leaves its breaker behind: the breaker is judged by
// its line as a holder is, broken in turn, and the lock taken; no folder of either stays.
TEST(UpdateLockTest, ABreakerKilledMidwayIsBrokenAsAHolderIs) {
  testsupport::TempFolder folder;
  constexpr int kStaleMs = 300;
  const NoByteLocksCarried noLocks(kStaleMs);
  const testsupport::UpdateLockWait wait(10'000);
  const std::string lockPath = folder.file("Ma更新中.lock");
  for (const std::string& left : {ownerFolderPath(lockPath), ownerFolderPath(lockPath) + ".breaker"}) {
    std::filesystem::create_directory(left);
    std::ofstream(left + "/holder", std::ios::binary) << "OTHER-PC\t4242\t99\tcafe\t0000000000000000\n";
  }
  const auto start = std::chrono::steady_clock::now();
  { const UpdateLock lock(lockPath); }
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kStaleMs));
  EXPECT_FALSE(std::filesystem::exists(ownerFolderPath(lockPath)));
  EXPECT_FALSE(std::filesystem::exists(ownerFolderPath(lockPath) + ".breaker"));
}

// A waiter whose break of a dead holder is slow (a slow share, twice the stale time between
// taking its breaker and moving the holder's folder) beats its breaker's line meanwhile: another
// waiter finds the break alive and waits, rather than breaking the breaker and taking the lock in
// the middle of the break; the slow one takes the lock (after the waiter, should that one rename in
// first once the break is done).
TEST(UpdateLockTest, ASlowBreakIsNotBrokenByTheNextWaiter) {
  testsupport::TempFolder folder;
  // Long enough that a loaded machine's late beat is not taken for a dead breaker's.
  constexpr int kStaleMs = 2000;
  const NoByteLocksCarried noLocks(kStaleMs);
  // The slow breaker's own take waits as long as a stalled machine may need; the next waiter's
  // wait, set in its own process, ends while the lock is held.
  const testsupport::UpdateLockWait wait(30 * kStaleMs);
  const std::string lockPath = folder.file("Ma更新中.lock");
  std::filesystem::create_directory(ownerFolderPath(lockPath));
  std::ofstream(ownerFolderPath(lockPath) + "/holder", std::ios::binary)
      << "OTHER-PC\t4242\t99\tcafe\t0000000000000000\n";
  int go[2], told[2];
  ASSERT_EQ(pipe(go), 0);
  ASSERT_EQ(pipe(told), 0);
  testing::stopIdleLockThread();
  const pid_t other = fork();  // the next waiter, from a process of one thread
  ASSERT_GE(other, 0);
  if (other == 0) {
    char byte = 'f';
    if (read(go[0], &byte, 1) == 1) {
      const testsupport::UpdateLockWait waiterWait(5 * kStaleMs / 2);
      // Its own breaker taken means the slow one's was broken: once that one is done, the dead
      // folder is gone and the name is free to whichever waiter renames in first.
      bool brokeTheBreak = false;
      testing::whileBreakingStale([&](int step) { brokeTheBreak = brokeTheBreak || step == 2; });
      try {
        const UpdateLock lock(lockPath);
        byte = 't';
      } catch (const UpdateLockBusy&) {
        byte = 'b';
      } catch (const std::exception&) {
        byte = 'f';
      }
      if (brokeTheBreak) byte = 'x';
    }
    (void)!write(told[1], &byte, 1);
    _exit(0);
  }
  bool slowed = false;
  testing::whileBreakingStale([&](int step) {
    if (step != 2 || std::exchange(slowed, true)) return;
    const char byte = 'x';
    if (write(go[1], &byte, 1) != 1) ADD_FAILURE() << "the next waiter";
    std::this_thread::sleep_for(std::chrono::milliseconds(2 * kStaleMs));
  });
  bool taken = false;
  char otherTook = 'f';
  try {
    const UpdateLock lock(lockPath);
    taken = true;
    if (read(told[0], &otherTook, 1) != 1) ADD_FAILURE() << "the next waiter told nothing";
  } catch (const UpdateLockBusy&) {
    if (read(told[0], &otherTook, 1) != 1) ADD_FAILURE() << "the next waiter told nothing";
  }
  testing::whileBreakingStale({});
  int status = 0;
  ASSERT_EQ(waitpid(other, &status, 0), other);
  for (int fd : {go[0], go[1], told[0], told[1]}) close(fd);
  EXPECT_TRUE(slowed);
  EXPECT_TRUE(taken) << "the slow breaker never took the lock";
  EXPECT_NE(otherTook, 'x') << "the next waiter broke the slow one's break";
  EXPECT_NE(otherTook, 'f') << "the next waiter's take failed";
}

// A process whose number a killed one had finds that one's folders of its own where it makes
// its own: it takes them as they are, its line cut to its own, and lets go leaving no owner folder.
TEST(UpdateLockTest, FoldersAKilledProcessOfTheSameNumberLeftAreTakenAsTheyAre) {
  testsupport::TempFolder folder;
  const std::string lockPath = folder.file("Ma更新中.lock");
  testsupport::runInChildProcesses(1, [&](int) {
    const std::string name = "." + std::filesystem::path(ownerFolderPath(lockPath)).filename().string() +
                             ".~" + std::to_string(getpid()) + "-";
    for (int n = 0; n <= 500; ++n) {
      const std::string left = folder.file(name + std::to_string(n));
      std::filesystem::create_directory(left);
      std::ofstream(left + "/holder", std::ios::binary) << std::string(300, 'x') << "\n";
    }
    { const UpdateLock lock(lockPath); }
    if (std::filesystem::exists(ownerFolderPath(lockPath))) throw std::runtime_error("owner folder left");
  });
  const testsupport::UpdateLockWait wait(1000);
  EXPECT_NO_THROW({ const UpdateLock lock(lockPath); }) << "let go, not left for the stale time";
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
    std::filesystem::create_directory(owner);
    std::ofstream(owner + "/holder", std::ios::binary) << "OTHER-PC\t7\t99\tcafe\t0000000000000000\n";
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
    EXPECT_FALSE(std::filesystem::exists(owner)) << "let go as its own";
  }
}

// A live holder's line read through a client that kept the size of a shorter line there before
// (sshfs) loses the beat's last digits, so it reads the same for the stale time: a waiter asks
// the server for the size before it takes the holder for dead, and moves no live folder aside
// (where a third PC could take its place meanwhile).
TEST(UpdateLockTest, ALiveHoldersLineReadShortIsNotTakenForDead) {
  testsupport::TempFolder folder;
  const std::string lockPath = folder.file("Ma更新中.lock");
  const std::string owner = ownerFolderPath(lockPath);
  const std::string prefix = "OTHER-PC\t7\t99\tcafe\t";
  std::filesystem::create_directory(owner);
  std::ofstream(owner + "/holder", std::ios::binary) << prefix;  // the shorter line kept
  const NoByteLocksCarried played(200);
  testing::setUpdateLockWaitMs(1000);
  const testsupport::PlayedShare share(false, false, true);
  std::atomic<bool> beating{false}, stop{false};
  std::thread holder;
  const auto beatLine = [&](unsigned beat) {
    char digits[20];
    std::snprintf(digits, sizeof digits, "%016x\n", beat);
    std::ofstream(owner + "/holder", std::ios::binary) << prefix << digits;
  };
  // The live holder's own line, beaten every 20 ms, from the moment this PC has read the short one:
  // its first beat lands before this PC goes on waiting, however late a loaded machine starts the
  // holder's thread.
  const LockWaitNotice notice([&](bool waiting) {
    if (!waiting || beating.exchange(true)) return;
    beatLine(0);
    holder = std::thread([&] {
      for (unsigned beat = 1; !stop; ++beat) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        beatLine(beat);
      }
    });
  });
  int movedAside = 0;
  testing::whileBreakingStale([&](int step) { movedAside += step == 1 ? 1 : 0; });
  EXPECT_THROW(UpdateLock{lockPath}, UpdateLockBusy) << "a live holder taken for dead";
  testing::whileBreakingStale({});
  EXPECT_EQ(movedAside, 0) << "a live holder's folder moved aside";
  stop = true;
  if (holder.joinable()) holder.join();
  testing::setUpdateLockWaitMs(-1);
  std::ifstream line(owner + "/holder", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(line), {}).substr(0, prefix.size()), prefix);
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
      // The other PC broke the line that stayed the same and holds the lock now.
      std::filesystem::rename(owner, folder.file("broken"));
      std::filesystem::remove_all(folder.file("broken"));
      std::filesystem::create_directory(owner);
      std::ofstream(owner + "/holder", std::ios::binary) << "OTHER-PC\t4242\t99\tcafe\t0000000000000000\n";
      EXPECT_THROW(c.step(data, reports), UpdateLockLost);
      testing::beatHolderLines(true);
    }
    EXPECT_EQ(filesIn(data), before);
    std::ifstream line(owner + "/holder", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(line), {}).substr(0, 8), "OTHER-PC") << "the taker's stays";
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
    EXPECT_FALSE(std::filesystem::exists(ownerFolderPath(lockPath))) << "no line left for others to wait out";
    std::ifstream written(data, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), "new");
    const testsupport::UpdateLockWait wait(kStaleMs / 4);
    const testsupport::UpdateLockHeldElsewhere other(lockPath);
    EXPECT_TRUE(other.taken()) << "another PC gets the lock at once";
  }
}

// Woken past its trust while another PC, taking its line for dead, has its folder moved aside: the
// line is not taken back (the server finds no folder for commits under the owner folder's name),
// nothing is written, and the line in the folder moved aside stays the dead one, which the other
// PC then removes.
TEST(UpdateLockTest, APcWokenWhileAnotherMovesItsFolderAsideIsRefused) {
  constexpr int kStaleMs = 400;
  const NoByteLocksCarried noLocks(kStaleMs);
  testsupport::TempFolder folder;
  const std::string lockPath = folder.file("Ma更新中.lock");
  const std::string owner = ownerFolderPath(lockPath);
  const std::string data = folder.file("data.txt");
  std::ofstream(data, std::ios::binary) << "old";
  std::string deadLine;
  {
    const UpdateLock lock(lockPath);
    testing::beatHolderLines(false);
    std::this_thread::sleep_for(std::chrono::milliseconds(kStaleMs));
    std::ifstream dead(owner + "/holder", std::ios::binary);
    deadLine.assign(std::istreambuf_iterator<char>(dead), {});
    std::filesystem::rename(owner, folder.file("aside"));
    testing::beatHolderLines(true);
    EXPECT_THROW(writeWholeFile(data, "new"), UpdateLockLost);
  }
  std::ifstream written(data, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), "old");
  std::ifstream aside(folder.file("aside/holder"), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), deadLine) << "the line the other PC took for dead is still the one it read";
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
  EXPECT_FALSE(std::filesystem::exists(ownerFolderPath(lockPath)));
}

// The bytes of the file at path, "" when there is none.
std::string bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Another PC's folder moved in under the owner folder's name by hand, holding its line: a PC that
// came in while a waiter had the dead holder's folder aside.
void moveInAnotherPcsFolder(const std::string& lockPath, const std::string& name) {
  std::filesystem::create_directory(name);
  std::ofstream(name + "/holder", std::ios::binary) << "THIRD-PC\t77\t1\tbeef\t0000000000000000\n";
  std::filesystem::rename(name, ownerFolderPath(lockPath));
}

// A holder stopped past its trust wakes in the middle of another PC's break: that PC holds the
// breaker and read the holder's line as dead; it moves the folder aside, a third PC comes in under
// the name meanwhile, and its put-back is refused. The woken holder renews nothing while the breaker
// is another's, writes nothing then or later (the lock is the third PC's), and its let-go leaves the
// third PC's folder where it is.
TEST(UpdateLockTest, AHolderWokenInTheMiddleOfABreakWritesNothingAndLeavesTheNextHolderAlone) {
  const NoByteLocksCarried noLocks(testsupport::kFrozenPcStaleMs);
  testsupport::TempFolder folder;
  const std::string lockPath = folder.file("Ma更新中.lock");
  const std::string owner = ownerFolderPath(lockPath);
  const std::string data = folder.file("data.txt");
  std::ofstream(data, std::ios::binary) << "before";
  {
    const UpdateLock lock(lockPath);
    testing::beatHolderLines(false);
    std::this_thread::sleep_for(std::chrono::milliseconds(testsupport::kFrozenPcStaleMs));
    const std::string deadLine = bytesOf(owner + "/holder");
    // The waiter's breaker, alive to this PC: its line beaten while it breaks.
    const std::string breaker = owner + ".breaker";
    std::filesystem::create_directory(breaker);
    std::atomic<bool> breaking{true};
    std::thread beatingBreaker([&] {
      for (int beat = 0; breaking; ++beat) {
        std::ofstream(breaker + "/holder", std::ios::binary | std::ios::trunc)
            << "WAITER-PC\t55\t1\tfeed\t" << std::hex << std::setw(16) << std::setfill('0') << beat << "\n";
        std::this_thread::sleep_for(std::chrono::milliseconds(testsupport::kFrozenPcStaleMs / 20));
      }
    });
    while (!std::filesystem::exists(breaker + "/holder")) std::this_thread::yield();
    testing::beatHolderLines(true);
    EXPECT_THROW(writeWholeFile(data, "woken"), UpdateLockLost) << "renewed while another PC broke it";
    // The waiter moves the folder it judged aside; the third PC comes in; the put-back is refused.
    std::filesystem::rename(owner, folder.file("aside"));
    EXPECT_EQ(bytesOf(folder.file("aside/holder")), deadLine);
    moveInAnotherPcsFolder(lockPath, folder.file("third"));
    std::error_code refused;
    std::filesystem::rename(folder.file("aside"), owner, refused);
    EXPECT_TRUE(refused);
    breaking = false;
    beatingBreaker.join();
    std::filesystem::remove_all(breaker);
    EXPECT_THROW(writeWholeFile(data, "later"), UpdateLockLost) << "wrote inside the third PC's hold";
  }
  EXPECT_EQ(bytesOf(data), "before");
  EXPECT_EQ(bytesOf(owner + "/holder").substr(0, 8), "THIRD-PC") << "the let-go moved the third PC's folder";
}

// The same break by this program's own waiter on a thread of its own (another PC to the lock):
// the holder woken while the waiter holds its breaker writes nothing; the waiter takes the lock.
TEST(UpdateLockTest, AHolderWokenWhileItsWaiterHoldsTheBreakerIsTakenOverAndWritesNothing) {
  const NoByteLocksCarried noLocks(testsupport::kFrozenPcStaleMs);
  testsupport::TempFolder folder;
  const std::string lockPath = folder.file("Ma更新中.lock");
  const std::string data = folder.file("data.txt");
  std::ofstream(data, std::ios::binary) << "before";
  std::optional<UpdateLock> lock(std::in_place, lockPath);
  testing::beatHolderLines(false);
  std::promise<void> woken;
  std::promise<bool> wrote;
  std::future<bool> wroteSeen = wrote.get_future();
  testing::whileBreakingStale([&, done = false](int step) mutable {
    if (step != 2 || std::exchange(done, true)) return;
    woken.set_value();
    if (wroteSeen.wait_for(std::chrono::seconds(60)) != std::future_status::ready) ADD_FAILURE() << "no wake";
  });
  std::atomic<bool> waiterTook{false};
  std::thread waiter([&] {
    const testsupport::UpdateLockWait wait(30 * testsupport::kFrozenPcStaleMs);
    const UpdateLock taken(lockPath);
    waiterTook = true;
    writeWholeFile(data, "waiter");
  });
  woken.get_future().wait();
  testing::beatHolderLines(true);
  bool lost = false;
  try {
    writeWholeFile(data, "woken");
  } catch (const UpdateLockLost&) {
    lost = true;
  }
  wrote.set_value(!lost);
  waiter.join();
  testing::whileBreakingStale({});
  EXPECT_TRUE(lost);
  EXPECT_TRUE(waiterTook);
  EXPECT_THROW(writeWholeFile(data, "later"), UpdateLockLost);
  lock.reset();
  EXPECT_EQ(bytesOf(data), "waiter");
  EXPECT_FALSE(std::filesystem::exists(ownerFolderPath(lockPath))) << "the waiter let go of its own";
}

// A waiter that finds in the folder it moved aside a line other than the one it judged dead (a beat
// that landed late) puts the folder back, and tries again while the server refuses for a moment (a
// file in it still open): never left aside for the next PC to come in beside it.
TEST(UpdateLockTest, APutBackTheServerRefusesForAMomentIsTriedAgain) {
  constexpr int kStaleMs = testsupport::kFrozenPcStaleMs;
  const NoByteLocksCarried noLocks(kStaleMs);
  testsupport::TempFolder folder;
  const std::string lockPath = folder.file("Ma更新中.lock");
  const std::string owner = ownerFolderPath(lockPath);
  std::filesystem::create_directory(owner);
  std::ofstream(owner + "/holder", std::ios::binary) << "OTHER-PC\t4242\t99\tcafe\t0000000000000000\n";
  const std::string lateLine = "OTHER-PC\t4242\t99\tcafe\t0000000000000001\n";
  std::thread answering;
  testing::whileBreakingStale([&](int step) {
    if (step != 1 || answering.joinable()) return;
    for (const auto& entry : std::filesystem::directory_iterator(folder.file("")))
      if (entry.path().filename().string().rfind(".Ma更新中.lock.owner", 0) == 0 ||
          entry.path().filename().string().rfind("Ma更新中.lock.owner.", 0) == 0)
        if (std::filesystem::exists(entry.path() / "holder") && bytesOf((entry.path() / "holder").string()) != lateLine &&
            bytesOf((entry.path() / "holder").string()).substr(0, 8) == "OTHER-PC")
          std::ofstream(entry.path() / "holder", std::ios::binary | std::ios::trunc) << lateLine;
    testing::refuseOwnerFolders(EBUSY);
    answering = std::thread([] {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      testing::refuseOwnerFolders(0);
    });
  });
  // Time to judge the dead line once, never twice: the line put back is waited on anew.
  const testsupport::UpdateLockWait wait(kStaleMs * 7 / 4);
  bool taken = false;
  try {
    const UpdateLock lock(lockPath);
    taken = true;
  } catch (const UpdateLockBusy&) {
  }
  if (answering.joinable()) answering.join();
  testing::whileBreakingStale({});
  testing::refuseOwnerFolders(0);
  EXPECT_FALSE(taken) << "took the name while the folder with a live line was aside";
  EXPECT_EQ(bytesOf(owner + "/holder"), lateLine) << "the folder was not put back";
}

// A data folder whose server answers none of the lock's requests for longer than the hold's trust,
// with no other PC about: once it answers, the line is still this PC's, is renewed, and the step
// writes; while it does not, the write is refused as the data folder's failure (not another PC's),
// nothing written, and the hold is kept for when it answers.
TEST(UpdateLockTest, AServerSilentPastTheTrustIsWaitedOutAndNeverToldAsAnotherPc) {
  constexpr int kStaleMs = testsupport::kFrozenPcStaleMs;
  const NoByteLocksCarried noLocks(kStaleMs);
  testsupport::TempFolder folder;
  const std::string lockPath = folder.file("Ma更新中.lock");
  const std::string data = folder.file("data.txt");
  std::ofstream(data, std::ios::binary) << "before";
  {
    const UpdateLock lock(lockPath);
    testing::failLockRequests(EIO);
    std::this_thread::sleep_for(std::chrono::milliseconds(kStaleMs * 9 / 10));
    try {
      writeWholeFile(data, "silent");
      ADD_FAILURE() << "written past the trust without the server's answer";
    } catch (const UpdateLockUnanswered& e) {
      EXPECT_EQ(e.filePath(), data);
    } catch (const UpdateLockBusy&) {
      ADD_FAILURE() << "told as another PC's";
    }
    EXPECT_EQ(bytesOf(data), "before");
    testing::failLockRequests(0);
    EXPECT_NO_THROW(writeWholeFile(data, "answered"));
  }
  EXPECT_EQ(bytesOf(data), "answered");
  EXPECT_FALSE(std::filesystem::exists(ownerFolderPath(lockPath))) << "no line left for others to wait out";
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

}  // namespace
}  // namespace platform
