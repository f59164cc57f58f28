/*
 * Passes each libFuzzer input, unchanged and with its length, to fuzz::overwriteNotices.
 */
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::overwriteNotices({reinterpret_cast<const char*>(data), size});
  return 0;
}
