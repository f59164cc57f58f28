#include "support/walk_faults.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <iterator>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/fault_points.h"
#include "platform/files.h"

namespace testsupport {
namespace {

std::atomic<long long> gRecordsPerPart = 0;
std::atomic<int> gReadFaultsPart = 0;
std::atomic<long long> gConsumerFailsAt = -1;
std::atomic<int> gConsumerErrno = EIO;
std::mutex gAfterWalkMutex;
std::function<void()> gAfterWalk;

// The step planned for the end of the next walk, taken so that it runs once.
void runAfterWalk() {
  std::function<void()> step;
  {
    const std::lock_guard<std::mutex> hold(gAfterWalkMutex);
    step = std::exchange(gAfterWalk, nullptr);
  }
  if (step) step();
}

using Step = platform::testing::WalkSeam::Step;
namespace detail = platform::detail;

// The failures a test planned on the calling thread, carried to the threads that run the walk's
// steps and handed back when it ends (see WalkFaults).
class CarriedFaults {
 public:
  explicit CarriedFaults(bool toConsumer) : part_(detail::takePlannedFaults()) {
    if (!toConsumer) return;
    constexpr int kRead = static_cast<int>(platform::testing::FaultOp::Read);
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
  template <class Run>
  static void with(detail::PlannedFaults& planned, const Run& step) {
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

// Whether a test planned failures that the steps of a walk it starts must carry.
bool faultsPlanned() {
  const detail::PlannedFaults planned = detail::takePlannedFaults();
  detail::planFaults(planned);
  return gConsumerFailsAt.load() >= 0 ||
         std::any_of(std::begin(planned.countdown), std::end(planned.countdown),
                     [](int c) { return c != 0; });
}

// A walk no test planned a failure for runs its steps as they are.
class PlannedWalkFaults final : public platform::testing::WalkSeam {
 public:
  long long recordsPerPart() const override { return gRecordsPerPart.load(); }

  void runBlocks(long long blocks, const Step& make, const std::vector<Step>& consumers,
                 const Run& run) const override {
    if (!faultsPlanned()) {
      run(make, consumers);
      runAfterWalk();
      return;
    }
    CarriedFaults faults(!consumers.empty());
    const int faultsPart = gReadFaultsPart.load();
    const long long faultedBlock = faultsPart == WalkFaults::kLastPart ? blocks - 1 : faultsPart;
    const long long consumerFailsAt = gConsumerFailsAt.load();
    const Step made = [&](long long block) {
      if (block == faultedBlock)
        CarriedFaults::with(faults.part(), [&] { make(block); });
      else
        make(block);
    };
    std::vector<Step> handedTo(consumers);
    if (!handedTo.empty())
      handedTo[0] = [&](long long block) {
        if (block == consumerFailsAt)
          throw platform::FileError(platform::fileErrorNumber(gConsumerErrno.load()),
                                    "a failure planned by a test");
        CarriedFaults::with(faults.consumer(), [&] { consumers[0](block); });
      };
    run(made, handedTo);
    runAfterWalk();
  }
};

const PlannedWalkFaults seam;
[[maybe_unused]] const bool seamSet =
    (platform::testing::setWalkSeam(&seam), platform::testing::hookFileRequests(true), true);

}  // namespace

void setRecordsPerPart(long long records) {
  gRecordsPerPart = std::max(0LL, records);
}

void afterNextWalk(std::function<void()> step) {
  const std::lock_guard<std::mutex> hold(gAfterWalkMutex);
  gAfterWalk = std::move(step);
}

void planWalkFaults(const WalkFaults& faults) {
  gReadFaultsPart = faults.readFaultsPart;
  gConsumerFailsAt = faults.consumerFailsAt;
  gConsumerErrno = faults.consumerErrno;
}

}  // namespace testsupport
