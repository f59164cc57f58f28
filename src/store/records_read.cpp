#include "store/records_read.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>

#include "platform/record_file.h"
#include "platform/record_parts.h"

namespace store {
namespace {

// Multiplications on four lanes of words, mixed at the end: some 20 GB/s on one core, so that a
// sort that digests what it reads costs it a few per cent more.
std::uint64_t mixed(std::uint64_t x) {
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

}  // namespace

std::uint64_t recordDigest(std::string_view bytes, long long n) {
  constexpr std::uint64_t kOdd = 0x9e3779b97f4a7c15ULL;
  const char* const record = bytes.data();
  const std::size_t length = bytes.size();
  // Four lanes in four variables, so that they stay in registers and their multiplications overlap.
  std::uint64_t a = static_cast<std::uint64_t>(n), b = ~a, c = kOdd, d = length;
  std::size_t at = 0;
  for (; at + 32 <= length; at += 32) {
    std::uint64_t w[4];
    std::memcpy(w, record + at, 32);
    a = (a ^ w[0]) * kOdd;
    b = (b ^ w[1]) * kOdd;
    c = (c ^ w[2]) * kOdd;
    d = (d ^ w[3]) * kOdd;
  }
  std::uint64_t lane[4] = {a, b, c, d};
  for (int l = 0; at < length; at += 8, l = (l + 1) % 4) {
    std::uint64_t word = 0;
    std::memcpy(&word, record + at, std::min<std::size_t>(8, length - at));
    lane[l] = (lane[l] ^ word) * kOdd;
  }
  return mixed(lane[0] ^ std::rotl(lane[1], 17) ^ std::rotl(lane[2], 31) ^ std::rotl(lane[3], 47));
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

}  // namespace store
