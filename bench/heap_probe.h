#pragma once
// Bytes of heap in use, as glibc's allocator counts them: chunks handed out
// from the arenas (with their headers) plus blocks mapped on their own. The
// difference of two readings is what a structure built in between holds.

#include <malloc.h>

#include <cstddef>

namespace bench {

inline std::size_t heapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

}  // namespace bench
