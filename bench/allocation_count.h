#pragma once
// Allocations made by the calling thread, and the bytes it holds: the
// benchmark program replaces malloc, calloc, realloc, free and the aligned
// forms (forwarding to the C library's own __libc_ functions, as glibc
// allows), and operator new allocates through malloc, so every allocation of
// the library, the baseline and the peers is seen. The count is the
// thread's own, a plain increment: nothing a timed task would feel.

#include <cstdint>

namespace bench {

std::uint64_t allocationsSoFar();

// While one lives, the usable size of every block the thread allocates is
// added and of every block it frees is subtracted: the change of the heap it
// holds, exact, where the allocator's own counters miss what its per-thread
// caches hold (a small document then seems to take no heap at all).
class HeapTally {
 public:
  HeapTally();
  ~HeapTally();
  HeapTally(const HeapTally&) = delete;
  HeapTally& operator=(const HeapTally&) = delete;
  double bytes() const;
};

}  // namespace bench
