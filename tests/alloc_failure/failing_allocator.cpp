/*
 * Interposes the C allocation functions and global operator new and delete. An allocation first
 * passes attemptFails(), which may answer null before the C library is reached; otherwise the
 * block comes from a __libc_ function and counted() adds it to the live totals. Frees go through
 * release(), which takes it out again. Counting runs all the time, while numbering and failing
 * need both a plan and an open window. A test therefore calls plan(), opens an InjectionWindow
 * around the code under test, then reads failures().
 */
#include "failing_allocator.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

#include <malloc.h>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void __libc_free(void* block);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void* __libc_valloc(std::size_t size);
void* __libc_pvalloc(std::size_t size);
}

namespace vorn_alloc {
namespace {

// Constant-initialized, so they work for allocations made before main.
std::atomic<std::int64_t> g_live{0};
std::atomic<std::int64_t> g_liveBytes{0};
std::atomic<bool> g_window{false};
std::atomic<bool> g_planned{false};
std::atomic<bool> g_fromOn{false};
std::atomic<std::uint64_t> g_failAt{0};
std::atomic<std::uint64_t> g_attempts{0};
std::atomic<std::uint64_t> g_failures{0};

// Numbers the attempt when a window is open; true when it must fail.
bool attemptFails() {
  if (!g_window.load(std::memory_order_relaxed) || !g_planned.load(std::memory_order_relaxed)) {
    return false;
  }
  const std::uint64_t n = g_attempts.fetch_add(1, std::memory_order_relaxed) + 1;
  const std::uint64_t k = g_failAt.load(std::memory_order_relaxed);
  const bool fails = g_fromOn.load(std::memory_order_relaxed) ? n >= k : n == k;
  if (fails) g_failures.fetch_add(1, std::memory_order_relaxed);
  return fails;
}

// Null passes through uncounted, so a failed library call leaves the totals alone. The usable size
// is added, not the requested one, because release() can ask for it again without a stored size.
void* counted(void* block) {
  if (block != nullptr) {
    g_live.fetch_add(1, std::memory_order_relaxed);
    g_liveBytes.fetch_add(static_cast<std::int64_t>(malloc_usable_size(block)), std::memory_order_relaxed);
  }
  return block;
}

void release(void* block) {
  if (block == nullptr) return;
  g_live.fetch_sub(1, std::memory_order_relaxed);
  // The size must be read before the block is freed.
  g_liveBytes.fetch_sub(static_cast<std::int64_t>(malloc_usable_size(block)), std::memory_order_relaxed);
  __libc_free(block);
}

void* allocateOrThrow(std::size_t size) {
  // A zero-size new must still yield a distinct non-null pointer, so it asks for one byte.
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

}  // namespace

std::int64_t liveBlocks() { return g_live.load(); }
std::int64_t liveBytes() { return g_liveBytes.load(); }

// Call this with no window open: resetting the failure count would upset the comparison in
// failed().
void plan(std::uint64_t k, FailureMode mode) {
  g_attempts = 0;
  g_failures = 0;
  g_failAt = k;
  g_fromOn = mode == FailureMode::AllFromK;
  g_planned = true;
}

void disarm() { g_planned = false; }
std::uint64_t attempts() { return g_attempts.load(); }
std::uint64_t failures() { return g_failures.load(); }

// The window is one flag, not a depth, so windows must not overlap: the first to close ends
// injection for both.
InjectionWindow::InjectionWindow() : failuresBefore_(g_failures.load()) { g_window = true; }
InjectionWindow::~InjectionWindow() { g_window = false; }
bool InjectionWindow::failed() const { return g_failures.load() != failuresBefore_; }

}  // namespace vorn_alloc

using vorn_alloc::attemptFails;
using vorn_alloc::counted;
using vorn_alloc::release;

extern "C" {

void* malloc(std::size_t size) {
  if (attemptFails()) {
    errno = ENOMEM;
    return nullptr;
  }
  return counted(__libc_malloc(size));
}

void* calloc(std::size_t count, std::size_t size) {
  if (attemptFails()) {
    errno = ENOMEM;
    return nullptr;
  }
  return counted(__libc_calloc(count, size));
}

void* realloc(void* block, std::size_t size) {
  // malloc numbers and counts this attempt, so it must not reach attemptFails() here as well.
  if (block == nullptr) return malloc(size);
  if (size == 0) {
    release(block);
    return nullptr;
  }
  if (attemptFails()) {
    errno = ENOMEM;
    return nullptr;  // the old block stays valid and live
  }
  // Read first, since the old block may be gone after the call. The live count stays as it is, one
  // block replacing another; growing from 24 to 40 usable bytes adds 16, and shrinking adds a
  // negative difference.
  const auto before = static_cast<std::int64_t>(malloc_usable_size(block));
  void* moved = __libc_realloc(block, size);
  if (moved != nullptr) {
    vorn_alloc::g_liveBytes.fetch_add(static_cast<std::int64_t>(malloc_usable_size(moved)) - before, std::memory_order_relaxed);
  }
  return moved;
}

void free(void* block) { release(block); }

void* memalign(std::size_t alignment, std::size_t size) {
  if (attemptFails()) {
    errno = ENOMEM;
    return nullptr;
  }
  return counted(__libc_memalign(alignment, size));
}

void* aligned_alloc(std::size_t alignment, std::size_t size) { return memalign(alignment, size); }

int posix_memalign(void** result, std::size_t alignment, std::size_t size) {
  // Numbered once, inside memalign. On failure *result is left untouched.
  void* block = memalign(alignment, size);
  if (block == nullptr) return ENOMEM;
  *result = block;
  return 0;
}

void* valloc(std::size_t size) {
  if (attemptFails()) return nullptr;
  return counted(__libc_valloc(size));
}

void* pvalloc(std::size_t size) {
  if (attemptFails()) return nullptr;
  return counted(__libc_pvalloc(size));
}

}  // extern "C"

// The global operator new and delete, through the allocator above.
void* operator new(std::size_t size) { return vorn_alloc::allocateOrThrow(size); }
void* operator new[](std::size_t size) { return vorn_alloc::allocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
// The size argument is ignored, as release() measures the block itself.
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
