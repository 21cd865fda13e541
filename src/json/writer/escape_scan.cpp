#include "json/writer/escape_scan.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Both block forms read whole aligned blocks, so the last block may hold
// units past the terminating NUL (and the first one units before `text`).
// An aligned block never straddles a page, so those reads touch only the
// page the text itself is on and cannot fault; their units are never used.
// The sanitizers track memory byte by byte and would report such a read, so
// they are told to leave these functions alone.
#if defined(__clang__) || defined(__GNUC__)
#define VORN_READS_WHOLE_BLOCKS __attribute__((no_sanitize("address", "thread")))
#else
#define VORN_READS_WHOLE_BLOCKS
#endif

namespace Json {
namespace {

const WideChar* firstEscapeAmong(const WideChar* unit, std::size_t count) noexcept {
  for (std::size_t k = 0; k < count; ++k) {
    if (needsEscape(unit[k])) return unit + k;
  }
  return nullptr;
}

// A plain load of the aligned word at `at`, which the sanitizer exemption
// above covers (a call of memcpy would be checked where it is not inlined).
#if defined(__clang__) || defined(__GNUC__)
typedef std::uint64_t __attribute__((may_alias)) AliasedWord;
inline std::uint64_t loadWord(const WideChar* at) noexcept {
  return *reinterpret_cast<const AliasedWord*>(at);
}
#else
inline std::uint64_t loadWord(const WideChar* at) noexcept {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}
#endif

constexpr std::uint64_t kLanes = 0x0001000100010001u;   // 1 in each 16-bit lane
constexpr std::uint64_t kLaneTops = 0x8000800080008000u;

// Nonzero when some 16-bit lane of `word` is below `bound` (at most 0x8000).
// A lane whose top bit is set cannot be below the bound, hence the & ~word.
constexpr std::uint64_t anyLaneBelow(std::uint64_t word, std::uint16_t bound) noexcept {
  return (word - kLanes * bound) & ~word & kLaneTops;
}

constexpr std::uint64_t anyLaneEqual(std::uint64_t word, std::uint16_t unit) noexcept {
  return anyLaneBelow(word ^ (kLanes * unit), 1);
}

}  // namespace

VORN_READS_WHOLE_BLOCKS
const WideChar* findEscapeOrEndPortable(const WideChar* text) noexcept {
  constexpr std::size_t kUnitsPerWord = sizeof(std::uint64_t) / sizeof(WideChar);
  const WideChar* at = text;
  // Units one at a time up to the first aligned word (all the way for a
  // text that is not even aligned to its unit).
  const bool unitAligned = reinterpret_cast<std::uintptr_t>(at) % sizeof(WideChar) == 0;
  while (!unitAligned || reinterpret_cast<std::uintptr_t>(at) % sizeof(std::uint64_t) != 0) {
    if (needsEscape(*at)) return at;
    ++at;
  }
  for (;; at += kUnitsPerWord) {
    const std::uint64_t word = loadWord(at);
    // Lane order in the word depends on the byte order: the word only tells
    // whether one of its four units needs an escape, the units tell which.
    if ((anyLaneBelow(word, 0x20) | anyLaneEqual(word, u'"') | anyLaneEqual(word, u'\\')) != 0) {
      const WideChar* found = firstEscapeAmong(at, kUnitsPerWord);
      if (found != nullptr) return found;
    }
  }
}

#if defined(__SSE2__)
VORN_READS_WHOLE_BLOCKS
const WideChar* findEscapeOrEndSse2(const WideChar* text) noexcept {
  const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(text);
  if (address % sizeof(WideChar) != 0) return findEscapeOrEndPortable(text);
  const __m128i belowSpace = _mm_set1_epi16(0x1F);
  const __m128i quote = _mm_set1_epi16(u'"');
  const __m128i backslash = _mm_set1_epi16(u'\\');
  const char* block = reinterpret_cast<const char*>(address & ~std::uintptr_t{15});
  // The bytes of the first block that lie before `text` are ignored.
  unsigned ignored = static_cast<unsigned>(address & 15);
  for (;; block += 16, ignored = 0) {
    const __m128i units = _mm_load_si128(reinterpret_cast<const __m128i*>(block));
    // A unit is at most 0x1F exactly when subtracting 0x1F saturates to 0.
    const __m128i control = _mm_cmpeq_epi16(_mm_subs_epu16(units, belowSpace), _mm_setzero_si128());
    const __m128i special = _mm_or_si128(_mm_cmpeq_epi16(units, quote), _mm_cmpeq_epi16(units, backslash));
    // Two mask bits per unit, in memory order.
    unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(control, special)));
    mask &= ~0u << ignored;
    if (mask != 0) return reinterpret_cast<const WideChar*>(block + __builtin_ctz(mask));
  }
}
#endif

const WideChar* findEscapeOrEnd(const WideChar* text) noexcept {
#if defined(__SSE2__)
  return findEscapeOrEndSse2(text);
#else
  return findEscapeOrEndPortable(text);
#endif
}

}  // namespace Json
