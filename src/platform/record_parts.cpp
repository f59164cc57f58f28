#include "platform/record_parts.h"

#include <sched.h>
#include <tbb/parallel_pipeline.h>
#include <tbb/task_arena.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/fault_points.h"
#include "platform/files.h"

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif

namespace platform {

namespace {
constexpr long long kRecordsPerPart = 8192;
constexpr int kMostParts = 4;
// Blocks a part of an ordered walk is cut into: enough that a part that ends early takes over
// another's work, few enough that handing blocks over costs nothing worth counting.
constexpr long long kBlocksPerPart = 4;
std::atomic<long long> gRecordsPerPart = kRecordsPerPart;

std::atomic<int> gReadFaultsPart = 0;
std::atomic<long long> gConsumerFailsAt = -1;
std::atomic<int> gConsumerErrno = EIO;

// One arena per size, made once: a walk's threads never outnumber the processors its caller may
// use, whatever else runs in the program.
tbb::task_arena& arenaOf(int threads) {
  static std::mutex mutex;
  static std::vector<std::unique_ptr<tbb::task_arena>> arenas;
  std::lock_guard lock(mutex);
  if (arenas.size() < static_cast<std::size_t>(threads)) arenas.resize(static_cast<std::size_t>(threads));
  std::unique_ptr<tbb::task_arena>& arena = arenas[static_cast<std::size_t>(threads) - 1];
  if (!arena) arena = std::make_unique<tbb::task_arena>(threads, 1);
  return *arena;
}

// The failures a test planned on the calling thread, carried to the threads that run the walk's
// steps and handed back when it ends (see testing::WalkFaults).
class CarriedFaults {
 public:
  explicit CarriedFaults(bool toConsumer) : part_(detail::takePlannedFaults()) {
    if (!toConsumer) return;
    constexpr int kRead = static_cast<int>(testing::FaultOp::Read);
    for (int k = 0; k < detail::PlannedFaults::kOps; ++k)
      if (k != kRead) {
        consumer_.countdown[k] = std::exchange(part_.countdown[k], 0);
        consumer_.errnoValue[k] = part_.errnoValue[k];
      }
  }
  ~CarriedFaults() {
    detail::PlannedFaults left = part_;
    for (int k = 0; k < detail::PlannedFaults::kOps; ++k)
      if (consumer_.countdown[k] != 0) {
        left.countdown[k] = consumer_.countdown[k];
        left.errnoValue[k] = consumer_.errnoValue[k];
      }
    detail::planFaults(left);
  }
  CarriedFaults(const CarriedFaults&) = delete;
  CarriedFaults& operator=(const CarriedFaults&) = delete;

  // Runs step with the planned failures of `planned` on this thread, keeping what is left.
  template <class Step>
  static void with(detail::PlannedFaults& planned, const Step& step) {
    detail::planFaults(planned);
    try {
      step();
    } catch (...) {
      planned = detail::takePlannedFaults();
      throw;
    }
    planned = detail::takePlannedFaults();
  }
  detail::PlannedFaults& part() { return part_; }
  detail::PlannedFaults& consumer() { return consumer_; }

 private:
  detail::PlannedFaults part_, consumer_;
};

using Step = std::function<void(long long block)>;

// libtbb is not built for ThreadSanitizer, which so cannot see the order the pipeline keeps.
// Under it that order is told here: the walk's start before every step, a block's steps one after
// the other, a serial step's calls one after the other, every step before the walk returns.
// Races between blocks made side by side stay in view. Nothing at all without ThreadSanitizer.
class StepOrder {
 public:
  StepOrder() = default;
  ~StepOrder() { seen(&end_); }
  StepOrder(const StepOrder&) = delete;
  StepOrder& operator=(const StepOrder&) = delete;

  // Every walk's steps start after what their caller did before it began: seen first thing in a
  // step, before it reads what its caller made. One place for all walks, since a step has no
  // other yet.
  static void begin() { told(&walksBegun); }
  static void begun() { seen(&walksBegun); }

  // body() as step `serial` (-1: one that runs side by side) of block (-1: of no block yet).
  // Fixed places only, so that nothing is read before the order is seen.
  template <class Body>
  auto run(long long block, int serial, const Body& body) {
    char* const slot = block >= 0 ? &slots_[static_cast<std::size_t>(block) % kSlots] : nullptr;
    char* const order = serial >= 0 ? &serial_[static_cast<std::size_t>(serial) % kSerial] : nullptr;
    if (slot) seen(slot);
    if (order) seen(order);
    struct Done {
      StepOrder& o;
      char *slot, *order;
      ~Done() {
        if (slot) told(slot);
        if (order) told(order);
        told(&o.end_);
      }
    } done{*this, slot, order};
    return body();
  }

 private:
#if defined(__SANITIZE_THREAD__)
  static void told(void* sync) {
    __tsan_release(sync);
  }
  static void seen(void* sync) {
    __tsan_acquire(sync);
  }
#else
  static void told(void*) {}
  static void seen(void*) {}
#endif
  static constexpr std::size_t kSlots = 64, kSerial = 8;
  static inline char walksBegun = 0;
  char end_ = 0;
  std::array<char, kSlots> slots_{};
  std::array<char, kSerial> serial_{};
};

// Blocks 0..blocks-1: made side by side by make, at most inFlight at once, then handed in block
// order to each consumer in turn. TBB's pipeline stops every step at the first failure and
// rethrows it once.
void runBlocks(long long blocks, int inFlight, const Step& make, const std::vector<Step>& consumers) {
  if (blocks <= 0) return;
  CarriedFaults faults(!consumers.empty());
  const int faultsPart = gReadFaultsPart.load();
  const long long faultedBlock = faultsPart == testing::WalkFaults::kLastPart ? blocks - 1 : faultsPart;
  const long long consumerFailsAt = gConsumerFailsAt.load();
  StepOrder order;
  long long next = 0;
  const auto source = tbb::make_filter<void, long long>(tbb::filter_mode::serial_in_order,
                                                        [&](tbb::flow_control& flow) -> long long {
                                                          StepOrder::begun();
                                                          return order.run(-1, 0, [&] {
                                                            if (next == blocks) flow.stop();
                                                            return next++;
                                                          });
                                                        });
  const auto made = [&](long long block) {
    StepOrder::begun();
    order.run(block, -1, [&] {
      if (block == faultedBlock)
        CarriedFaults::with(faults.part(), [&] { make(block); });
      else
        make(block);
    });
  };
  const auto consumed = [&](std::size_t k, long long block) {
    StepOrder::begun();
    order.run(block, static_cast<int>(k) + 1, [&] {
      if (k != 0) return consumers[k](block);
      if (block == consumerFailsAt)
        throw FileError(fileErrorNumber(gConsumerErrno.load()), "a failure planned by a test");
      CarriedFaults::with(faults.consumer(), [&] { consumers[0](block); });
    });
  };
  const int threads =
      std::max(1, std::min(usableProcessors(), inFlight + static_cast<int>(consumers.size())));
  StepOrder::begin();
  arenaOf(threads).execute([&] {
    if (consumers.empty()) {
      tbb::parallel_pipeline(static_cast<std::size_t>(inFlight),
                             source & tbb::make_filter<long long, void>(tbb::filter_mode::parallel, made));
      return;
    }
    tbb::filter<void, long long> chain =
        source & tbb::make_filter<long long, long long>(tbb::filter_mode::parallel, [&](long long block) {
          made(block);
          return block;
        });
    for (std::size_t k = 0; k + 1 < consumers.size(); ++k)
      chain = chain & tbb::make_filter<long long, long long>(tbb::filter_mode::serial_in_order,
                                                             [&, k](long long block) {
                                                               consumed(k, block);
                                                               return block;
                                                             });
    tbb::parallel_pipeline(
        static_cast<std::size_t>(inFlight),
        chain & tbb::make_filter<long long, void>(
                    tbb::filter_mode::serial_in_order,
                    [&, k = consumers.size() - 1](long long block) { consumed(k, block); }));
  });
}

}  // namespace

int usableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  return std::max(1, CPU_COUNT(&set));
}

int partsFor(long long records) {
  const long long minPerPart = gRecordsPerPart.load(std::memory_order_relaxed);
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
  BlockWalk walk{first, last, std::max(1LL, records), 1};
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
void setRecordsPerPart(long long records) {
  gRecordsPerPart = records > 0 ? records : kRecordsPerPart;
}

void planWalkFaults(const WalkFaults& faults) {
  gReadFaultsPart = faults.readFaultsPart;
  gConsumerFailsAt = faults.consumerFailsAt;
  gConsumerErrno = faults.consumerErrno;
}
}  // namespace testing

}  // namespace platform
