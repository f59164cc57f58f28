#pragma once
// What a walk read of a record file, so that a later write over the whole file can tell that the
// file still holds exactly that: a stamp cannot (inode numbers are reused, times are coarse).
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

// The digest of every record a walk read, summed by its parts side by side: a walk of `parts`
// parts or block slots sums each one's records in a Part of that slot, which hands its sum over
// once, when it goes. A slot is one thread's at a time (a part, or a block slot the walk passes on
// only after the block before it left), so no sum is shared; value() after the walk.
class RecordsDigest {
 public:
  explicit RecordsDigest(int parts) : sums_(static_cast<std::size_t>(parts > 0 ? parts : 1), 0) {}
  class Part {
   public:
    Part(RecordsDigest& whole, int slot) : into_(whole.sums_.at(static_cast<std::size_t>(slot))) {}
    Part(const Part&) = delete;
    Part& operator=(const Part&) = delete;
    ~Part() { into_ += sum_; }
    // Record number n as read.
    void add(std::string_view record, long long n) { sum_ += recordDigest(record, n); }

   private:
    std::uint64_t& into_;
    std::uint64_t sum_ = 0;
  };
  std::uint64_t value() const;

 private:
  std::vector<std::uint64_t> sums_;
};

// What records 1..count of the file at path hold now (count: the file's own), read in parts side
// by side. FileError on a read failure.
RecordsRead recordsReadFrom(const std::string& path, std::size_t recordLength);

}  // namespace store
