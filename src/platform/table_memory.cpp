#include "platform/table_memory.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace platform {
namespace {

constexpr std::size_t kLargePage = std::size_t{2} << 20;

// AddressSanitizer checks the heap's blocks only: under it every table stays on the heap.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kLargePages = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kLargePages = false;
#else
constexpr bool kLargePages = true;
#endif
#else
constexpr bool kLargePages = true;
#endif

bool onLargePages(std::size_t bytes) {
  return kLargePages && bytes >= kLargePage;
}

std::size_t rounded(std::size_t bytes) {
  return (bytes + kLargePage - 1) / kLargePage * kLargePage;
}

}  // namespace

void* allocateTableMemory(std::size_t bytes) {
  if (!onLargePages(bytes)) return ::operator new(bytes);
  const std::size_t size = rounded(bytes);
  // A mapping a large page longer, cut to a start on a large page's bound: only whole large pages
  // aligned so are given as such.
  void* mapped = ::mmap(nullptr, size + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  const auto at = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t start = (at + kLargePage - 1) / kLargePage * kLargePage;
  if (start > at) ::munmap(mapped, start - at);
  if (const std::size_t tail = kLargePage - (start - at); tail > 0)
    ::munmap(reinterpret_cast<void*>(start + size), tail);
  ::madvise(reinterpret_cast<void*>(start), size, MADV_HUGEPAGE);
  return reinterpret_cast<void*>(start);
}

void freeTableMemory(void* p, std::size_t bytes) noexcept {
  if (!p) return;
  if (!onLargePages(bytes)) {
    ::operator delete(p);
    return;
  }
  ::munmap(p, rounded(bytes));
}

}  // namespace platform
