#pragma once
// A 64-bit digest of bytes (XXH3), for telling that bytes read earlier are still the same: every
// bit of the input reaches every bit of the result, so changes cannot cancel one another out.
#include <cstdint>
#include <memory>
#include <string_view>

namespace platform {

std::uint64_t digestOf(std::string_view bytes, std::uint64_t seed);

// The same digest (seed 0) of bytes that come a piece at a time, as a file read in parts.
class RunningDigest {
 public:
  RunningDigest();
  ~RunningDigest();
  RunningDigest(const RunningDigest&) = delete;
  RunningDigest& operator=(const RunningDigest&) = delete;
  void add(std::string_view bytes);
  std::uint64_t value() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform
