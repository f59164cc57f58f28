#include "platform/digest.h"

#include <xxhash.h>

namespace platform {

std::uint64_t digestOf(std::string_view bytes, std::uint64_t seed) {
  return XXH3_64bits_withSeed(bytes.data(), bytes.size(), seed);
}

}  // namespace platform
