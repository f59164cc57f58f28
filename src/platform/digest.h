#pragma once
// A 64-bit digest of bytes (XXH3), for telling that bytes read earlier are still the same: every
// bit of the input reaches every bit of the result, so changes cannot cancel one another out.
#include <cstdint>
#include <string_view>

namespace platform {

std::uint64_t digestOf(std::string_view bytes, std::uint64_t seed);

}  // namespace platform
