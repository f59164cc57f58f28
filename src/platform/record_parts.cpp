#include "platform/record_parts.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace platform {

namespace {
constexpr long long kRecordsPerPart = 8192;
std::atomic<long long> gRecordsPerPart = kRecordsPerPart;
}  // namespace

int partsFor(long long records) {
  const long long minPerPart = gRecordsPerPart.load(std::memory_order_relaxed);
  if (records <= 0) return 1;
  const long long cores = std::max(1u, std::thread::hardware_concurrency());
  return static_cast<int>(std::clamp(records / minPerPart, 1LL, std::min(4LL, cores)));
}

void walkInParts(long long first, long long last, int parts,
                 const std::function<void(int, long long, long long)>& walkPart) {
  const long long records = std::max(0LL, last - first + 1);
  parts = static_cast<int>(std::clamp<long long>(parts, 1, std::max(1LL, records)));
  std::vector<std::exception_ptr> errors(static_cast<std::size_t>(parts));
  const auto run = [&](int part) {
    const long long from = first + records * part / parts;
    const long long to = first + records * (part + 1) / parts - 1;
    try {
      walkPart(part, from, to);
    } catch (...) {
      errors[static_cast<std::size_t>(part)] = std::current_exception();
    }
  };
  {
    std::vector<std::jthread> others;
    others.reserve(static_cast<std::size_t>(parts - 1));
    int part = 1;
    try {
      for (; part < parts; ++part) others.emplace_back(run, part);
    } catch (const std::system_error&) {
      // The parts no thread could be had for run here, after the first.
    }
    run(0);
    for (; part < parts; ++part) run(part);
  }
  for (const std::exception_ptr& e : errors)
    if (e) std::rethrow_exception(e);
}

namespace testing {
void setRecordsPerPart(long long records) {
  gRecordsPerPart = records > 0 ? records : kRecordsPerPart;
}
}  // namespace testing

}  // namespace platform
