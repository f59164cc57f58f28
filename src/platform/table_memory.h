#pragma once
// Memory for a table of megabytes that a window fills at once (the simple-history cache's bytes and
// rows, the ledger index's): from 2 MiB up on pages of 2 MiB where the system gives them, one fault
// each where 4 KiB pages took 512, else as the heap gives it. On these machines a page fault costs
// tens of microseconds: the cache file's 8.5 MB read into fresh 4 KiB pages took 48-81 ms of the
// daily report's opening, 2.5-5.6 ms on large pages.
#include <cstddef>

namespace platform {

// std::bad_alloc when there is no memory; freed by freeTableMemory with the same size.
void* allocateTableMemory(std::size_t bytes);
void freeTableMemory(void* p, std::size_t bytes) noexcept;

}  // namespace platform
