#pragma once
// A C allocator that can be told to fail: this test program replaces malloc,
// calloc, realloc, free and the aligned forms (forwarding to the C library's
// own __libc_ functions, as glibc allows), and the global operator new and
// delete (which then allocate through malloc). Every allocation and release
// in the process is counted, so a test can compare the number of live blocks
// before and after a scenario. While an injection window is open, each
// allocation attempt is numbered from 1 and the chosen ones answer null.
//
// The replacement works by symbol interposition of the C library's
// allocator, which only the ELF platforms with glibc offer, and it cannot sit
// under AddressSanitizer, which brings an allocator of its own.

#include <cstdint>

namespace vorn_alloc {

enum class FailureMode {
  Only,      // only attempt number k fails
  AllFromK,  // attempt k and every later one fail
};

// Live blocks in the whole process (allocated and not yet released), and
// the bytes they hold (their usable sizes).
std::int64_t liveBlocks();
std::int64_t liveBytes();

// Arms the next injection windows: attempts are numbered from 1 across all
// windows until the next call of plan().
void plan(std::uint64_t k, FailureMode mode);
// Disarms: no attempt fails, numbering stops.
void disarm();
// Attempts numbered since plan(), and how many of them failed.
std::uint64_t attempts();
std::uint64_t failures();

// While one lives, allocations on any thread are numbered and may fail.
class InjectionWindow {
 public:
  InjectionWindow();
  ~InjectionWindow();
  InjectionWindow(const InjectionWindow&) = delete;
  InjectionWindow& operator=(const InjectionWindow&) = delete;
  // True when an allocation failed inside this window.
  bool failed() const;

 private:
  std::uint64_t failuresBefore_;
};

}  // namespace vorn_alloc
