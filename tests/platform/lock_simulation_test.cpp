// The update lock's core run by several simulated PCs on a simulated share (lock_simulation.h),
// schedule after schedule, each drawn from a seed and checked as it runs.
//
// Environment, for a longer run or a replay by hand:
//   LOCK_SIM_SCHEDULES=n  schedules to run (default 10000)
//   LOCK_SIM_SECONDS=s    run schedules for s seconds instead of a count
//   LOCK_SIM_SEED=x       the first schedule's seed (schedule i plays seed x+i); alone, it replays
//                         that one schedule and prints its whole trace
//   LOCK_SIM_THREADS=n    schedules run side by side (default 2)
//   LOCK_SIM_ALL_FAULTS=1 every schedule with every kind of fault on (none calm); a replay of such a
//                         schedule needs it too
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdlib>
#include <mutex>
#include <random>
#include <sstream>

#include "platform/lock_simulation.h"

namespace locksim {

// ---------------------------------------------------------------------------------------------
// The runs.

namespace {

// A variable that is unset and one that is set but empty count alike as not given. Base 0 lets
// strtoull take decimal, hex with 0x or octal with a leading 0: 0x10 gives 16 and 010 gives 8.
// Text that starts with no number gives 0, not the fallback.
std::uint64_t lockSimEnv(const char* name, std::uint64_t fallback, bool* given = nullptr) {
  const char* text = std::getenv(name);
  if (given) *given = text != nullptr && *text != '\0';
  if (text == nullptr || *text == '\0') return fallback;
  return std::strtoull(text, nullptr, 0);
}

// A number is read, not mere presence, so LOCK_SIM_ALL_FAULTS=0 leaves the calm schedules in.
bool lockSimAllFaults() {
  return lockSimEnv("LOCK_SIM_ALL_FAULTS", 0) != 0;
}

// Gives a seed and neither a count nor a time, since only a seed alone makes the test below take
// its replay path.
std::string lockSimReplay(std::uint64_t seed) {
  return std::string(lockSimAllFaults() ? "LOCK_SIM_ALL_FAULTS=1 " : "") + "LOCK_SIM_SEED=" + std::to_string(seed) +
         " build/tests/platform_tests --gtest_filter=LockSimulation.SchedulesKeepHoldsApart";
}

}  // namespace

// Workers take schedule numbers from one counter, play each in a World of its own and add the
// results up under a mutex. A faulty schedule does not stop the run: the failures are sorted,
// counted by kind and the first few played again once the workers are joined, and only then does
// the test fail.
TEST(LockSimulation, SchedulesKeepHoldsApart) {
  bool seedGiven = false, countGiven = false, secondsGiven = false;
  std::random_device device;
  // random_device gives an unsigned int at a time, so two draws fill the 64 bits. The seed is
  // printed with the totals, so a run from a drawn seed can be repeated.
  const std::uint64_t drawn = (static_cast<std::uint64_t>(device()) << 32) | device();
  const std::uint64_t first = lockSimEnv("LOCK_SIM_SEED", drawn, &seedGiven);
  std::uint64_t count = lockSimEnv("LOCK_SIM_SCHEDULES", 10000, &countGiven);
  const std::uint64_t seconds = lockSimEnv("LOCK_SIM_SECONDS", 0, &secondsGiven);
  // A seed given with a count or a time is the start of a range, not a replay.
  const bool replay = seedGiven && !countGiven && !secondsGiven;
  if (replay) count = 1;
  // With 0 threads no worker would start and the test would pass without playing anything.
  const unsigned threads = std::max<unsigned>(1, static_cast<unsigned>(lockSimEnv("LOCK_SIM_THREADS", 2)));
  const bool allFaults = lockSimAllFaults();

  const auto start = std::chrono::steady_clock::now();
  std::atomic<std::uint64_t> next{0}, done{0};
  std::mutex keep;
  std::vector<std::pair<std::uint64_t, ScheduleOutcome>> failed;
  long requests = 0, holds = 0, lateTold = 0, untellable = 0, kills = 0;
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t)
    workers.emplace_back([&] {
      // SimThreads guards its lists with no mutex, so each worker needs a pool of its own. It
      // stands outside the loop so that its threads serve one schedule after another.
      SimThreads pool;
      for (;;) {
        if (secondsGiven) {
          // The time is looked at only between schedules: one begun just before the limit still
          // runs to its end.
          if (std::chrono::steady_clock::now() - start >= std::chrono::seconds(seconds)) return;
        } else if (next.load() >= count) {
          return;
        }
        // The check above and this step are not one, so the number is checked again. With count 10
        // and next at 9, two workers may both get past the check and draw 9 and 10; the second
        // must leave.
        const std::uint64_t i = next++;
        if (!secondsGiven && i >= count) return;
        World world(first + i, replay, &pool, allFaults);
        ScheduleOutcome out = world.run();
        // Counts the schedules played; next can end above count, by the numbers drawn in vain.
        ++done;
        // Taken only after the schedule has run, so workers play side by side and wait for each
        // other only to add up.
        const std::lock_guard<std::mutex> hold(keep);
        requests += out.requests;
        holds += out.holds;
        lateTold += out.lateTold;
        untellable += out.untellable;
        kills += out.kills;
        if (replay) std::printf("%s", out.trace.c_str());  // printed with gtest's output
        // Moves the outcome away, so nothing may read out after this.
        if (!out.faults.empty()) failed.emplace_back(first + i, std::move(out));
      }
    });
  for (std::thread& w : workers) w.join();
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf(
      "lock simulation%s: seeds %llu to %llu, %llu schedules in %.1f s: %ld requests, %ld holds, %ld kills, %ld late "
      "writes told to their writers, %ld late writes of killed PCs\n",
      allFaults ? " (every fault on)" : "", static_cast<unsigned long long>(first),
      static_cast<unsigned long long>(first + done.load() - 1),
      static_cast<unsigned long long>(done.load()), took, requests, holds, kills, lateTold, untellable);
  // Workers finish in no fixed order. Sorted, the first seed met for each kind is its lowest, and
  // the five played again are the lowest five.
  std::sort(failed.begin(), failed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::printf("lock simulation: %zu schedules failed\n", failed.size());
  std::map<std::string, std::pair<int, std::uint64_t>> kinds;  // schedules, and the first seed
  for (const auto& [seed, out] : failed)
    for (const std::string& kind : out.faultKinds) {
      // try_emplace leaves an entry that is there as it is, so the seed stays that of the kind's
      // first failure while the count rises. faultKinds is a set, so a schedule counts once for a
      // kind however often it hit it.
      auto [it, fresh] = kinds.try_emplace(kind, 0, seed);
      ++it->second.first;
    }
  // The place in the run counts from 1: with first 1000, seed 1004 is the 5th.
  for (const auto& [kind, seen] : kinds)
    std::printf("  %5d schedules, first seed %llu (the %lluth): %s\n", seen.first,
                static_cast<unsigned long long>(seen.second),
                static_cast<unsigned long long>(seen.second - first + 1), kind.c_str());
  for (std::size_t i = 0; i < failed.size() && i < 5; ++i) {
    const std::uint64_t seed = failed[i].first;
    // Played again with the trace asked for, which the run above does only in a replay. allFaults
    // must be the same, or the seed would draw another schedule.
    const ScheduleOutcome out = World(seed, true, nullptr, allFaults).run();
    std::string faults;
    for (const std::string& f : out.faults) faults += "  " + f + "\n";
    ADD_FAILURE() << "schedule seed " << seed << " (" << out.describe << "):\n"
                  << faults << "the steps up to its first fault:\n"
                  << out.traceTail << "replay: " << lockSimReplay(seed);
  }
}

// A seed is a schedule: the same requests, landing in the same order, with the same answers.
TEST(LockSimulation, SameSeedPlaysTheSameTrace) {
  std::set<std::uint64_t> hashes;
  for (std::uint64_t seed : {1ULL, 2ULL, 3ULL, 77ULL, 1000003ULL, 0xfeedfaceULL}) {
    const ScheduleOutcome once = World(seed, true).run();
    const ScheduleOutcome again = World(seed, true).run();
    EXPECT_EQ(once.trace, again.trace) << "seed " << seed;
    EXPECT_EQ(once.requests, again.requests) << "seed " << seed;
    hashes.insert(once.traceHash);
  }
  // Guards the comparisons above: a trace that took no notice of its seed would pass them all, but
  // leave one hash here instead of six.
  EXPECT_EQ(hashes.size(), 6u) << "different seeds play different schedules";
}

// The simulation's findings are only as good as its share's answers: those the lock relies on.
TEST(LockSimulation, ShareAnswersAsAPosixServer) {
  struct Case {
    const char* what;
    std::function<int(SimShare&)> act;
    int answer;
  };
  // Built anew for each case, so nothing an act changes reaches the next one. Folders come before
  // what goes into them, as makeFolder and writeFile refuse a missing parent; /d is there from the
  // constructor.
  const auto prepared = [] {
    SimShare share;
    share.makeFolder("/d/full");
    share.writeFile("/d/full/f", "x");
    share.makeFolder("/d/empty");
    share.makeFolder("/d/moving");
    share.makeFolder("/d/moving/inner");
    share.writeFile("/d/moving/inner/g", "y");
    share.writeFile("/d/file", "z");
    return share;
  };
  const std::vector<Case> cases = {
      {"mkdir of a folder there", [](SimShare& s) { return s.makeFolder("/d/full"); }, EEXIST},
      {"mkdir in a missing folder", [](SimShare& s) { return s.makeFolder("/d/none/x"); }, ENOENT},
      {"folder onto a non-empty folder", [](SimShare& s) { return s.rename("/d/moving", "/d/full"); }, ENOTEMPTY},
      {"folder onto a file", [](SimShare& s) { return s.rename("/d/moving", "/d/file"); }, ENOTDIR},
      {"file onto a folder", [](SimShare& s) { return s.rename("/d/file", "/d/empty"); }, EISDIR},
      {"missing source", [](SimShare& s) { return s.rename("/d/none", "/d/other"); }, ENOENT},
      {"target's folder missing", [](SimShare& s) { return s.rename("/d/file", "/d/none/file"); }, ENOENT},
      {"folder into itself", [](SimShare& s) { return s.rename("/d/moving", "/d/moving/inner/m"); }, EINVAL},
      {"rmdir of a non-empty folder", [](SimShare& s) { return s.removeFolder("/d/full"); }, ENOTEMPTY},
      {"unlink of a folder", [](SimShare& s) { return s.removeFile("/d/empty"); }, EISDIR},
      {"read of a folder", [](SimShare& s) {
         std::shared_ptr<SimFile> f;
         return s.open("/d/empty", f);
       }, EISDIR},
  };
  // Each case is a refusal, so the 8 nodes of the prepared share, /d among them, must still be 8
  // afterwards.
  for (const Case& c : cases) {
    SimShare share = prepared();
    const auto before = share.nodes().size();
    EXPECT_EQ(c.act(share), c.answer) << c.what;
    EXPECT_EQ(share.nodes().size(), before) << c.what << " changed the share";
  }

  SimShare share = prepared();
  std::shared_ptr<SimFile> open;
  ASSERT_EQ(share.open("/d/moving/inner/g", open), 0);
  ASSERT_EQ(share.rename("/d/moving", "/d/empty"), 0) << "a folder replaces an empty one";
  std::vector<std::string> names;
  ASSERT_EQ(share.listFolder("/d/empty/inner", names), 0);
  EXPECT_EQ(names, std::vector<std::string>{"g"});
  EXPECT_EQ(share.folderExists("/d/moving"), ENOENT);
  // rename moves the node with its shared_ptr, so the handle opened under the old path and the
  // file opened under the new one are the same SimFile.
  open->bytes = "written by a handle";  // lands on the file wherever it went
  std::shared_ptr<SimFile> moved;
  ASSERT_EQ(share.open("/d/empty/inner/g", moved), 0);
  EXPECT_EQ(moved->bytes, "written by a handle");
  ASSERT_EQ(share.rename("/d/file", "/d/full/f"), 0) << "a file replaces a file";
  ASSERT_EQ(share.open("/d/full/f", moved), 0);
  EXPECT_EQ(moved->bytes, "z");
  // /d/full still holds f, so this is the non-empty target again; only the error number changes.
  share.existForNotEmpty = true;
  EXPECT_EQ(share.rename("/d/empty", "/d/full"), EEXIST);
}

}  // namespace locksim
