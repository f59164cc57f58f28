#pragma once
// What a walk read of a record file, so that a later write over the whole file can tell that the
// file still holds exactly that: a stamp cannot (inode numbers are reused, times are coarse).
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace store {

// The record count and the sum of every record's digest (recordDigest), which the parts of a walk
// add up in any order.
struct RecordsRead {
  long long count = 0;
  std::uint64_t digest = 0;
  bool operator==(const RecordsRead&) const = default;
};

// The digest of record number n as read (NUL-padded where the file cut it short).
std::uint64_t recordDigest(std::string_view record, long long n);

// The digest of every record a walk read, summed by its parts side by side: each part or block
// sums its records in a Part of its own, which adds that sum to the whole once, when it goes (one
// atomic add a part or block: nothing beside the records' digests). value() after the walk.
class RecordsDigest {
 public:
  class Part {
   public:
    explicit Part(RecordsDigest& whole) : whole_(whole) {}
    Part(const Part&) = delete;
    Part& operator=(const Part&) = delete;
    ~Part() { whole_.sum_.fetch_add(sum_, std::memory_order_relaxed); }
    // Record number n as read.
    void add(std::string_view record, long long n) { sum_ += recordDigest(record, n); }

   private:
    RecordsDigest& whole_;
    std::uint64_t sum_ = 0;
  };
  std::uint64_t value() const { return sum_.load(); }

 private:
  std::atomic<std::uint64_t> sum_{0};
};

// What records 1..count of the file at path hold now as the server holds them (count: the file's
// own, its status and bytes asked of the server), read in parts side by side. FileError on a read
// failure.
RecordsRead recordsReadFrom(const std::string& path, std::size_t recordLength);

}  // namespace store
