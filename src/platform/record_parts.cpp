#include "platform/record_parts.h"

#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace platform {

namespace {
constexpr long long kRecordsPerPart = 8192;
constexpr int kMostParts = 4;
// Blocks a part of an ordered walk is cut into: enough that a part that ends early takes over
// another's work, few enough that handing blocks over costs nothing worth counting.
constexpr long long kBlocksPerPart = 4;
const testing::WalkSeam* gSeam = nullptr;

using Step = testing::WalkSeam::Step;

// Blocks 0..blocks-1: made side by side by make on up to `threads` threads (the caller's one of
// them), at most inFlight blocks between being taken and leaving the last consumer, then handed
// in block order to each consumer in turn. The thread that made a block hands it on, so a
// consumer runs on one thread at a time though not always the same one; threads that wait sleep,
// so a walk held up by its consumer costs no processor time (a library pool that spins while it
// waits doubled the ledger rebuild's). The first failure stops every thread before its next step
// and is rethrown once, after all have ended.
class BlockRun {
 public:
  BlockRun(long long blocks, int inFlight, const Step& make, const std::vector<Step>& consumers)
      : blocks_(blocks),
        inFlight_(inFlight),
        make_(make),
        consumers_(consumers),
        turns_(static_cast<std::size_t>(std::max(1, inFlight))),
        turn_(consumers.size(), 0) {}

  void run(int threads) {
    std::vector<std::thread> helpers;
    try {
      for (int t = 1; t < threads; ++t) helpers.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
      // Fewer threads than asked for still finish the walk.
    }
    work();
    for (std::thread& t : helpers) t.join();
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  // The next block to make, once the blocks in flight allow it; -1 when there is none or the walk
  // stopped.
  long long take() {
    std::unique_lock lock(mutex_);
    room_.wait(
        lock, [&] { return stop_ || next_ == blocks_ || turn_.empty() || next_ < turn_.back() + inFlight_; });
    return stop_ || next_ == blocks_ ? -1 : next_++;
  }
  // Waits until block is consumer k's next; false when the walk stopped.
  bool awaitTurn(std::size_t k, long long block) {
    std::unique_lock lock(mutex_);
    turnOf(block).wait(lock, [&] { return stop_ || turn_[k] == block; });
    return !stop_;
  }
  // Only the thread holding the block whose turn came is woken (and, when the block left the
  // last consumer, the threads waiting for room): waking every thread at every hand-over cost the
  // ledger rebuild a tenth of its processor time.
  void passTurn(std::size_t k) {
    long long next;
    {
      std::lock_guard lock(mutex_);
      next = ++turn_[k];
    }
    turnOf(next).notify_all();
    if (k + 1 == turn_.size()) room_.notify_all();
  }
  void fail() {
    {
      std::lock_guard lock(mutex_);
      if (!failure_) failure_ = std::current_exception();
      stop_ = true;
    }
    room_.notify_all();
    for (std::condition_variable& turn : turns_) turn.notify_all();
  }
  // No two blocks in flight share a slot, so a slot's waiters wait for that block's turn.
  std::condition_variable& turnOf(long long block) {
    return turns_[static_cast<std::size_t>(block % static_cast<long long>(turns_.size()))];
  }

  void work() {
    try {
      for (long long block = take(); block >= 0; block = take()) {
        make_(block);
        for (std::size_t k = 0; k < consumers_.size(); ++k) {
          if (!awaitTurn(k, block)) return;
          consumers_[k](block);
          passTurn(k);
        }
      }
    } catch (...) {
      fail();
    }
  }

  const long long blocks_;
  const int inFlight_;
  const Step& make_;
  const std::vector<Step>& consumers_;
  std::mutex mutex_;
  std::condition_variable room_;
  std::vector<std::condition_variable> turns_;
  long long next_ = 0;
  std::vector<long long> turn_;  // the next block of each consumer
  bool stop_ = false;
  std::exception_ptr failure_;
};

// The blocks of a walk, through the seam a test set.
void runBlocks(long long blocks, int inFlight, const Step& make, const std::vector<Step>& consumers) {
  if (blocks <= 0) return;
  const int threads = std::max(1, std::min(usableProcessors(), inFlight));
  const auto run = [&](const Step& made, const std::vector<Step>& handedTo) {
    BlockRun(blocks, inFlight, made, handedTo).run(threads);
  };
  if (gSeam)
    gSeam->runBlocks(blocks, make, consumers, run);
  else
    run(make, consumers);
}

}  // namespace

int usableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  return std::max(1, CPU_COUNT(&set));
}

int partsFor(long long records) {
  const long long seamPerPart = gSeam ? gSeam->recordsPerPart() : 0;
  const long long minPerPart = seamPerPart > 0 ? seamPerPart : kRecordsPerPart;
  if (records <= 0) return 1;
  const long long most = std::min<long long>(kMostParts, usableProcessors());
  return static_cast<int>(std::clamp(records / minPerPart, 1LL, most));
}

void walkInParts(long long first, long long last, int parts,
                 const std::function<void(int, long long, long long)>& walkPart) {
  const long long records = std::max(0LL, last - first + 1);
  parts = static_cast<int>(std::clamp<long long>(parts, 1, std::max(1LL, records)));
  runBlocks(parts, parts,
            [&](long long part) {
              walkPart(static_cast<int>(part), first + records * part / parts,
                       first + records * (part + 1) / parts - 1);
            },
            {});
}

long long BlockWalk::blocks() const {
  const long long records = std::max(0LL, last - first + 1);
  return (records + recordsPerBlock - 1) / std::max(1LL, recordsPerBlock);
}

BlockWalk blocksFor(long long first, long long last, long long maxRecordsPerBlock) {
  const long long records = std::max(0LL, last - first + 1);
  const int parts = partsFor(records);
  // A walk of one part takes its blocks one at a time on the caller's thread.
  BlockWalk walk{first, last, std::max(1LL, std::min(maxRecordsPerBlock, records)), 1};
  if (parts == 1) return walk;
  const long long share = (records + kBlocksPerPart * parts - 1) / (kBlocksPerPart * parts);
  walk.recordsPerBlock = std::max(1LL, std::min(maxRecordsPerBlock, share));
  walk.inFlight = parts + 2;
  return walk;
}

void walkInOrder(const BlockWalk& walk, const BlockStep& make, std::initializer_list<BlockStep> consumers) {
  const long long per = std::max(1LL, walk.recordsPerBlock);
  const int inFlight = std::max(1, walk.inFlight);
  const auto step = [&](const BlockStep& s) -> Step {
    return [&](long long block) {
      const long long from = walk.first + block * per;
      s(static_cast<int>(block % inFlight), from, std::min(walk.last, from + per - 1));
    };
  };
  std::vector<Step> handedTo;
  for (const BlockStep& c : consumers) handedTo.push_back(step(c));
  runBlocks(walk.blocks(), inFlight, step(make), handedTo);
}

namespace testing {
void setWalkSeam(const WalkSeam* seam) {
  gSeam = seam;
}
}  // namespace testing

}  // namespace platform
