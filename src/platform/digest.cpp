/*
 * Wraps XXH3 for bytes held whole or arriving in pieces; the hash state stays behind a pointer,
 * keeping xxhash out of the header.
 */
#include "platform/digest.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace platform {

std::uint64_t digestOf(std::string_view bytes, std::uint64_t seed) {
  return XXH3_64bits_withSeed(bytes.data(), bytes.size(), seed);
}

struct RunningDigest::State {
  XXH3_state_t xxh;
};

RunningDigest::RunningDigest() : state_(std::make_unique<State>()) {
  XXH3_64bits_reset(&state_->xxh);
}
RunningDigest::~RunningDigest() = default;

void RunningDigest::add(std::string_view bytes) {
  XXH3_64bits_update(&state_->xxh, bytes.data(), bytes.size());
}

std::uint64_t RunningDigest::value() const {
  // Leaves the state unchanged, so add may go on afterwards.
  return XXH3_64bits_digest(&state_->xxh);
}

}  // namespace platform
