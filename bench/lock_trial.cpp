// Several PCs registering under the update lock of one data folder at once, their holders stopped
// at random or killed, one PC's lock requests held up on their way: whether any write went
// inside another PC's hold, and whether any acknowledged page was lost. Run by hand, never by the
// tests, on a local folder (a share that carries no byte locks is played) or on the mounts of one
// real share, one mount a PC:
//   lock_trial [--pcs N] [--seconds S] [--stale-ms MS] [--stops] [--kills]
//              [--held PERCENT:MS] [--byte-locks] [--join] FOLDER [FOLDER...]
// --join leaves the count and pages as they are: a second trial started beside a first on the same
// folder, for PCs the first does not play (one in a process namespace of its own, as a PC set up
// from the same image with the same host name is), whose lost pages each trial counts.
// --held holds PERCENT of the first PC's lock requests MS before they go (a share that stalls).
// Each PC takes the lock, reads the count file, writes the page it names in place in the pages
// file (checked as a record write is) and the count plus one as a whole file (through the lock's
// folder for commits), and counts its step acknowledged once the lock is let go. Hold intervals
// and writes are timed on this machine's monotonic clock, shared by every PC it plays.
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_lock.h"
#include "platform/files.h"

namespace {

constexpr int kMaxPcs = 16;
constexpr int kMaxEvents = 1 << 20;
constexpr int kPageBytes = 32;

// A write in place, the same told lost after it went (the limit: a write already on its way when its
// holder was stopped), a whole file committed through the folder for commits.
enum Kind : int { Take, Write, WriteTold, Commit, LetGo, Stopped };
struct Event {
  int pc;
  int kind;
  std::int64_t start, end;  // CLOCK_MONOTONIC ns
};
struct Ack {
  int pc;
  long seq, page;
};
struct Shared {
  std::atomic<int> holding[kMaxPcs];
  std::atomic<long> events, acks;
  std::atomic<long> busy, lost, unanswered, lostAfterWrite, other;
  Event event[kMaxEvents];
  Ack ack[kMaxEvents];
};
Shared* shared = nullptr;

std::int64_t nowNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return std::int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec;
}

void log(int pc, int kind, std::int64_t start, std::int64_t end) {
  const long i = shared->events++;
  if (i < kMaxEvents) shared->event[i] = Event{pc, kind, start, end};
}

// The bytes of the file at path as the server holds them: a share's client keeps pages of a file
// another mount wrote, so the count and the pages are read past them, as the program reads under
// the lock.
std::string serverBytes(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw platform::FileError(53, "Cannot read " + path, path);
  posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  struct statx st {};
  statx(AT_FDCWD, path.c_str(), AT_STATX_FORCE_SYNC, STATX_SIZE, &st);
  std::string bytes;
  char buffer[1 << 16];
  for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<std::size_t>(got));
  ::close(fd);
  return bytes;
}

std::string pageOf(int pc, long seq) {
  char text[kPageBytes + 1];
  std::snprintf(text, sizeof text, "%-31s\n", ("pc" + std::to_string(pc) + ":" + std::to_string(seq)).c_str());
  return std::string(text, kPageBytes);
}

// One PC's steps until the deadline.
[[noreturn]] void runPc(int pc, const std::string& folder, std::int64_t until, int heldPercent, int heldMs,
                        bool byteLocks) {
  platform::testing::carryByteLocks(byteLocks);
  if (pc == 0 && heldPercent > 0)
    platform::testing::beforeLockRequest([heldPercent, heldMs, random = std::mt19937(7)]() mutable {
      if (static_cast<int>(random() % 100) < heldPercent) std::this_thread::sleep_for(std::chrono::milliseconds(heldMs));
    });
  const std::string lock = folder + "Ma更新中.lock", count = folder + "count", pages = folder + "pages";
  std::mt19937 random(static_cast<unsigned>(getpid()));
  long seq = 0;
  while (nowNs() < until) {
    long page = -1;
    try {
      {
        const platform::UpdateLock held(lock);
        const std::int64_t took = nowNs();
        shared->holding[pc] = 1;
        log(pc, Take, took, took);
        page = std::atol(serverBytes(count).c_str());
        // A registration's few record writes, some time apart.
        const std::string bytes = pageOf(pc, seq);
        for (int write = 0; write < 3; ++write) {
          std::this_thread::sleep_for(std::chrono::microseconds(random() % 10'000));
          // Opened first and checked last before the write, as a record file's slot is.
          const int fd = ::open(pages.c_str(), O_WRONLY | O_CREAT, 0666);
          const std::int64_t start = nowNs();
          platform::confirmUpdateLocksHeld(pages);
          const bool put = fd >= 0 && ::pwrite(fd, bytes.data(), bytes.size(), page * kPageBytes) == kPageBytes;
          if (fd >= 0) ::close(fd);
          const std::int64_t end = nowNs();
          if (!put) throw platform::FileError(57, "pages not written", pages);
          try {
            platform::confirmUpdateLocksHeldAfterWrite(pages, page);
          } catch (const platform::UpdateLockLostAfterWrite&) {
            log(pc, WriteTold, start, end);
            throw;
          }
          log(pc, Write, start, end);
        }
        const std::int64_t start = nowNs();
        platform::writeWholeFile(count, std::to_string(page + 1));
        log(pc, Commit, start, nowNs());
        shared->holding[pc] = 0;
      }
      log(pc, LetGo, nowNs(), nowNs());
      const long a = shared->acks++;
      if (a < kMaxEvents) shared->ack[a] = Ack{pc, seq, page};
      ++seq;
    } catch (const platform::UpdateLockLost&) {
      ++shared->lost;
    } catch (const platform::UpdateLockBusy&) {
      ++shared->busy;
    } catch (const platform::UpdateLockUnanswered&) {
      ++shared->unanswered;
    } catch (const platform::UpdateLockLostAfterWrite&) {
      ++shared->lostAfterWrite;
    } catch (const std::exception& e) {
      ++shared->other;
      std::fprintf(stderr, "pc%d: %s\n", pc, e.what());
    }
    if (shared->holding[pc]) {
      shared->holding[pc] = 0;
      log(pc, LetGo, nowNs(), nowNs());
    }
  }
  platform::testing::letGivenUpTakesGo();
  _exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  int pcs = 3, seconds = 60, staleMs = 2000, heldPercent = 0, heldMs = 0;
  bool stops = false, kills = false, byteLocks = false, join = false;
  std::vector<std::string> folders;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto next = [&] { return i + 1 < argc ? std::atoi(argv[++i]) : 0; };
    if (arg == "--pcs") pcs = next();
    else if (arg == "--seconds") seconds = next();
    else if (arg == "--stale-ms") staleMs = next();
    else if (arg == "--stops") stops = true;
    else if (arg == "--held" && i + 1 < argc) std::sscanf(argv[++i], "%d:%d", &heldPercent, &heldMs);
    else if (arg == "--kills") kills = true;
    else if (arg == "--byte-locks") byteLocks = true;
    else if (arg == "--join") join = true;
    else folders.push_back(arg.back() == '/' ? arg : arg + "/");
  }
  if (folders.empty() || pcs < 2 || pcs > kMaxPcs) {
    std::fprintf(stderr, "usage: lock_trial [--pcs N] [--seconds S] [--stale-ms MS] [--stops] [--kills] "
                         "[--held PERCENT:MS] [--byte-locks] [--join] FOLDER [FOLDER...]\n");
    return 2;
  }
  platform::testing::setUpdateLockStaleMs(staleMs);
  platform::testing::setUpdateLockWaitMs(10 * staleMs);
  void* memory = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) return 1;
  shared = new (memory) Shared();
  if (!join) {
    platform::writeWholeFile(folders[0] + "count", "0");
    ::unlink((folders[0] + "pages").c_str());
  }
  const std::int64_t until = nowNs() + std::int64_t{seconds} * 1'000'000'000;
  std::vector<pid_t> pid(pcs);
  const auto start = [&](int pc) {
    pid[pc] = fork();
    if (pid[pc] == 0) runPc(pc, folders[pc % folders.size()], until, heldPercent, heldMs, byteLocks);
  };
  for (int pc = 0; pc < pcs; ++pc) start(pc);
  std::mt19937 random(42);
  long stopsMade = 0, killsMade = 0;
  while (nowNs() < until - std::int64_t{staleMs} * 3'000'000) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500 + random() % 1500));
    int victim = -1;
    for (int tries = 0; tries < 200 && victim < 0; ++tries) {
      const int pc = static_cast<int>(random() % pcs);
      if (shared->holding[pc]) victim = pc;
      else std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (victim < 0) continue;
    if (kills && random() % 4 == 0) {
      kill(pid[victim], SIGKILL);
      waitpid(pid[victim], nullptr, 0);
      if (shared->holding[victim]) log(victim, LetGo, nowNs(), nowNs());
      shared->holding[victim] = 0;
      ++killsMade;
      start(victim);
      continue;
    }
    if (!stops) continue;
    const std::int64_t stoppedAt = nowNs();
    kill(pid[victim], SIGSTOP);
    ++stopsMade;
    // Stopped for up to twice the stale time: past its trust, taken over or not.
    std::this_thread::sleep_for(std::chrono::milliseconds(random() % (2 * staleMs)));
    kill(pid[victim], SIGCONT);
    log(victim, Stopped, stoppedAt, nowNs());
  }
  for (int pc = 0; pc < pcs; ++pc) waitpid(pid[pc], nullptr, 0);

  // Writes by a PC inside the hold of another that took the lock after it.
  const long events = std::min<long>(shared->events, kMaxEvents);
  struct Hold {
    int pc;
    std::int64_t from, to;
  };
  std::vector<Hold> holds;
  std::vector<std::int64_t> openSince(pcs, -1);
  std::vector<std::int64_t> tookAt(events, 0);
  for (long i = 0; i < events; ++i) {
    const Event& e = shared->event[i];
    if (e.kind == Take) openSince[e.pc] = e.start;
    if (e.kind == LetGo && openSince[e.pc] >= 0) {
      holds.push_back({e.pc, openSince[e.pc], e.end});
      openSince[e.pc] = -1;
    }
  }
  for (int pc = 0; pc < pcs; ++pc)
    if (openSince[pc] >= 0) holds.push_back({pc, openSince[pc], nowNs()});
  // A call its PC was stopped in the middle of lasts to its wake: whether it landed before the stop
  // or after cannot be told from its times.
  const auto stoppedDuring = [&](const Event& w) {
    for (long i = 0; i < events; ++i) {
      const Event& e = shared->event[i];
      if (e.kind == Stopped && e.pc == w.pc && w.start < e.end && e.start < w.end) return true;
    }
    return false;
  };
  long inside[LetGo] = {}, insideStopped[LetGo] = {};
  for (long i = 0; i < events; ++i) {
    const Event& w = shared->event[i];
    if (w.kind != Write && w.kind != WriteTold && w.kind != Commit) continue;
    std::int64_t ownTake = -1;
    for (const Hold& h : holds)
      if (h.pc == w.pc && h.from <= w.start && w.start <= h.to) ownTake = h.from;
    for (const Hold& h : holds)
      if (h.pc != w.pc && h.from > ownTake && h.from < w.end && w.start < h.to) {
        ++(stoppedDuring(w) ? insideStopped : inside)[w.kind];
        break;
      }
  }
  // Acknowledged pages no longer as their step wrote them.
  // Through any mount that answers: a client may refuse a read for a while after its peers' kills.
  std::string pages;
  bool read = false;
  for (int attempt = 0; attempt < 20 && !read; ++attempt) {
    for (const std::string& folder : folders) {
      try {
        pages = serverBytes(folder + "pages");
        read = true;
        break;
      } catch (const platform::FileError&) {
      }
    }
    if (!read) std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  if (!read) {
    std::fprintf(stderr, "the pages file could not be read through any mount: no count of lost pages\n");
    return 1;
  }
  const long acks = std::min<long>(shared->acks, kMaxEvents);
  long lostPages = 0;
  for (long i = 0; i < acks; ++i) {
    const Ack& a = shared->ack[i];
    const std::size_t at = static_cast<std::size_t>(a.page) * kPageBytes;
    if (pages.size() < at + kPageBytes || pages.compare(at, kPageBytes, pageOf(a.pc, a.seq)) != 0) ++lostPages;
  }
  std::printf("pcs %d, %d s, stale %d ms%s%s%s%s, folders %zu\n", pcs, seconds, staleMs, stops ? ", stops" : "",
              heldPercent ? (", " + std::to_string(heldPercent) + "% of one PC's lock requests held " +
                             std::to_string(heldMs) + " ms").c_str() : "",
              kills ? ", kills" : "", byteLocks ? ", byte locks" : "", folders.size());
  std::printf("acknowledged %ld, busy %ld, lost hold %ld, unanswered %ld, lost after write %ld, other %ld\n", acks,
              shared->busy.load(), shared->lost.load(), shared->unanswered.load(), shared->lostAfterWrite.load(),
              shared->other.load());
  std::printf("stops %ld, kills %ld\n", stopsMade, killsMade);
  // A write's time runs from before its check to after it came back, so one that landed before the
  // hold was taken over and whose PC was stopped before it read the clock again counts too.
  std::printf("writes in place inside another PC's later hold: %ld untold, %ld told as lost after the write\n"
              "whole files committed inside another PC's later hold: %ld\n"
              "calls stopped midway that reach into another PC's later hold: %ld in place (%ld told), %ld whole files\n"
              "acknowledged pages lost: %ld\n",
              inside[Write], inside[WriteTold], inside[Commit], insideStopped[Write], insideStopped[WriteTold],
              insideStopped[Commit], lostPages);
  return inside[Write] == 0 && lostPages == 0 ? 0 : 1;
}
