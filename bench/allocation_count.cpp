/*
 * Replacement malloc-family functions forward to glibc's __libc_ entry points and pass blocks
 * through allocated() and released(), which keep the thread's counters. The count rises at any
 * time, while bytes are tallied only during the life of a HeapTally. Sizes come from
 * malloc_usable_size, which needs a live block, so a free is tallied before the block is given
 * back.
 */
#include "allocation_count.h"

#include <malloc.h>

#include <cerrno>
#include <cstddef>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void __libc_free(void* block);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}

namespace bench {
namespace {

thread_local std::uint64_t t_allocations = 0;
thread_local bool t_tallying = false;
// Signed, because freeing blocks that were allocated before the tally began can take it below
// zero.
thread_local std::int64_t t_tally = 0;

void* allocated(void* block) {
  ++t_allocations;
  if (t_tallying && block != nullptr) t_tally += static_cast<std::int64_t>(malloc_usable_size(block));
  return block;
}

void released(void* block) {
  if (t_tallying && block != nullptr) t_tally -= static_cast<std::int64_t>(malloc_usable_size(block));
}

}  // namespace

std::uint64_t allocationsSoFar() { return t_allocations; }

// The tally belongs to the thread, not the object: a second HeapTally would reset the first, and
// destroying either stops both.
HeapTally::HeapTally() {
  t_tally = 0;
  t_tallying = true;
}

HeapTally::~HeapTally() { t_tallying = false; }

double HeapTally::bytes() const { return static_cast<double>(t_tally); }

}  // namespace bench

extern "C" {

void* malloc(std::size_t size) { return bench::allocated(__libc_malloc(size)); }

void* calloc(std::size_t count, std::size_t size) { return bench::allocated(__libc_calloc(count, size)); }

void* realloc(void* block, std::size_t size) {
  if (block == nullptr) return malloc(size);
  // Must precede the resize, which may free the old block. Growing 24 usable bytes to 40 tallies
  // -24, then +40.
  bench::released(block);
  void* moved = __libc_realloc(block, size);
  if (moved == nullptr) {
    if (size != 0) bench::allocated(block);  // the old block stays
    return nullptr;
  }
  // Cancels the increment that allocated() makes next.
  --bench::t_allocations;  // a resize, not a new allocation
  return bench::allocated(moved);
}

void free(void* block) {
  bench::released(block);
  __libc_free(block);
}

void* memalign(std::size_t alignment, std::size_t size) {
  return bench::allocated(__libc_memalign(alignment, size));
}

void* aligned_alloc(std::size_t alignment, std::size_t size) { return memalign(alignment, size); }

int posix_memalign(void** result, std::size_t alignment, std::size_t size) {
  void* block = memalign(alignment, size);
  if (block == nullptr) return ENOMEM;
  *result = block;
  return 0;
}

}  // extern "C"
