#include "store/records_read.h"

#include <algorithm>
#include <atomic>

#include "platform/digest.h"
#include "platform/record_file.h"
#include "platform/record_parts.h"

namespace store {

std::uint64_t recordDigest(std::string_view bytes, long long n) {
  return platform::digestOf(bytes, static_cast<std::uint64_t>(n));
}

RecordsRead recordsReadFrom(const std::string& path, std::size_t recordLength) {
  platform::RecordFile file;
  file.open(path, recordLength);
  RecordsRead read{file.count(), 0};
  std::atomic<std::uint64_t> digest{0};
  platform::walkInParts(1, read.count, platform::partsFor(read.count),
                        [&](int, long long from, long long to) {
                          std::uint64_t part = 0;
                          file.forEach(from, to, [&](long long n, std::string_view record) {
                            part += recordDigest(record, n);
                            return true;
                          });
                          digest += part;
                        });
  read.digest = digest;
  return read;
}

std::vector<long long> recordsSpreadOver(long long count, long long most) {
  std::vector<long long> spread;
  if (count < 1) return spread;
  const long long steps = std::max(1LL, std::min(most, count - 1));
  for (long long k = 0; k <= steps; ++k) {
    const long long j = 1 + (count - 1) * k / steps;
    if (spread.empty() || spread.back() != j) spread.push_back(j);
  }
  return spread;
}

}  // namespace store
