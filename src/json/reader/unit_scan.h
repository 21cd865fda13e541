#pragma once
// Scanning UTF-16 text several units at a time where runs are long: the
// indentation of pretty-printed text, the bodies of strings, the digits of
// numbers, and the length of a NUL-terminated text. Each scan has a portable form that looks at four
// units in one 64-bit word, built and tested everywhere, and on x86-64 an
// SSE2 form that looks at eight; the plain name picks the best one.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "json/text/wide_text.h"
#include "unicode/text_length.h"

#if defined(__SSE2__) && (defined(__x86_64__) || defined(_M_X64))
#include <emmintrin.h>
#define VORN_UNIT_SCAN_SSE2 1
#else
#define VORN_UNIT_SCAN_SSE2 0
#endif

// Under a sanitizer that checks memory (AddressSanitizer, ThreadSanitizer,
// MemorySanitizer) the length of a terminated text is counted one unit at a
// time: the grouped forms read past the NUL (harmlessly, inside one aligned
// group), which such a sanitizer reports.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VORN_UNIT_SCAN_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define VORN_UNIT_SCAN_SANITIZED 1
#endif
#endif
#ifndef VORN_UNIT_SCAN_SANITIZED
#define VORN_UNIT_SCAN_SANITIZED 0
#endif

namespace Json {
namespace unit_scan {

constexpr std::uint64_t kEveryUnit = 0x0001000100010001u;
constexpr std::uint64_t kHighBits = 0x8000800080008000u;

// Four units as one word; the order of the units in it does not matter to
// the tests below, which look at every unit alike.
inline std::uint64_t loadFour(const WideChar* units) noexcept {
  std::uint64_t word;
  std::memcpy(&word, units, sizeof word);
  return word;
}

// True when one of the four units in `word` is `unit`.
inline bool holds(std::uint64_t word, WideChar unit) noexcept {
  const std::uint64_t x = word ^ (kEveryUnit * unit);
  return ((x - kEveryUnit) & ~x & kHighBits) != 0;
}

constexpr std::uint64_t kFourSpaces = kEveryUnit * u' ';

// --- Portable forms -------------------------------------------------------

inline const WideChar* skipSpaceGroupsByWords(const WideChar* unit, const WideChar* end) noexcept {
  while (end - unit >= 4 && loadFour(unit) == kFourSpaces) unit += 4;
  return unit;
}

inline const WideChar* skipPlainStringGroupsByWords(const WideChar* unit, const WideChar* end) noexcept {
  while (end - unit >= 4) {
    const std::uint64_t word = loadFour(unit);
    if (holds(word, u'"') || holds(word, u'\\') || holds(word, 0)) break;
    unit += 4;
  }
  return unit;
}

inline const WideChar* skipDigitsByUnits(const WideChar* unit, const WideChar* end) noexcept {
  while (unit != end && static_cast<unsigned>(*unit) - u'0' <= 9) ++unit;
  return unit;
}

inline void narrowAsciiByUnits(const WideChar* from, std::size_t count, char* to) noexcept {
  for (std::size_t i = 0; i < count; ++i) to[i] = static_cast<char>(from[i]);
}

inline std::size_t terminatedLengthByWords(const WideChar* text) noexcept {
  const WideChar* unit = text;
  while (reinterpret_cast<std::uintptr_t>(unit) % sizeof(std::uint64_t) != 0) {
    if (*unit == 0) return static_cast<std::size_t>(unit - text);
    ++unit;
  }
  while (!holds(loadFour(unit), 0)) unit += 4;
  while (*unit != 0) ++unit;
  return static_cast<std::size_t>(unit - text);
}

// --- SSE2 forms -----------------------------------------------------------

#if VORN_UNIT_SCAN_SSE2
// The position of the first unit whose lane is set in `mask` (a byte mask
// of eight 16-bit lanes).
inline const WideChar* firstMarked(const WideChar* unit, int mask) noexcept {
  return unit + __builtin_ctz(static_cast<unsigned>(mask)) / 2;
}

inline const WideChar* skipSpaceGroupsBySse2(const WideChar* unit, const WideChar* end) noexcept {
  const __m128i spaces = _mm_set1_epi16(u' ');
  while (end - unit >= 8) {
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(unit));
    const int others = ~_mm_movemask_epi8(_mm_cmpeq_epi16(units, spaces)) & 0xFFFF;
    if (others != 0) return firstMarked(unit, others);
    unit += 8;
  }
  return skipSpaceGroupsByWords(unit, end);
}

inline const WideChar* skipPlainStringGroupsBySse2(const WideChar* unit, const WideChar* end) noexcept {
  const __m128i quote = _mm_set1_epi16(u'"');
  const __m128i backslash = _mm_set1_epi16(u'\\');
  const __m128i nul = _mm_setzero_si128();
  while (end - unit >= 8) {
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(unit));
    const __m128i stops = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(units, quote), _mm_cmpeq_epi16(units, backslash)),
                                       _mm_cmpeq_epi16(units, nul));
    const int mask = _mm_movemask_epi8(stops);
    if (mask != 0) return firstMarked(unit, mask);
    unit += 8;
  }
  return skipPlainStringGroupsByWords(unit, end);
}

inline const WideChar* skipDigitsBySse2(const WideChar* unit, const WideChar* end) noexcept {
  const __m128i zero = _mm_set1_epi16(u'0');
  const __m128i nine = _mm_set1_epi16(9);
  while (end - unit >= 8) {
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(unit));
    // A unit minus '0' is a digit's value when it is at most 9, unsigned.
    const __m128i beyondNine = _mm_subs_epu16(_mm_sub_epi16(units, zero), nine);
    const int others = ~_mm_movemask_epi8(_mm_cmpeq_epi16(beyondNine, _mm_setzero_si128())) & 0xFFFF;
    if (others != 0) return firstMarked(unit, others);
    unit += 8;
  }
  return skipDigitsByUnits(unit, end);
}

inline void narrowAsciiBySse2(const WideChar* from, std::size_t count, char* to) noexcept {
  for (; count >= 8; count -= 8, from += 8, to += 8) {
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(to), _mm_packus_epi16(units, units));
  }
  narrowAsciiByUnits(from, count, to);
}

inline std::size_t terminatedLengthBySse2(const WideChar* text) noexcept {
  const WideChar* unit = text;
  while (reinterpret_cast<std::uintptr_t>(unit) % 16 != 0) {
    if (*unit == 0) return static_cast<std::size_t>(unit - text);
    ++unit;
  }
  const __m128i nul = _mm_setzero_si128();
  for (;; unit += 8) {
    const __m128i units = _mm_load_si128(reinterpret_cast<const __m128i*>(unit));
    const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(units, nul));
    if (mask != 0) return static_cast<std::size_t>(firstMarked(unit, mask) - text);
  }
}
#endif

// --- The forms the token reader uses ---------------------------------------

// True where the grouped scans may read units after the end of a text that
// a NUL ends, within the 4 KiB block the text's last units are in; false
// under a sanitizer that checks memory, which would report those reads.
constexpr bool kGroupsMayReadPastTheEnd = !VORN_UNIT_SCAN_SANITIZED;

// The end of the 4 KiB block that holds `unit`. Pages are never smaller, so
// a group read that stays before it touches no other page: units after a
// text's NUL there are always readable, though they are not the text's.
inline const WideChar* blockEnd(const WideChar* unit) noexcept {
  constexpr std::uintptr_t kBlockBytes = 4096;
  return reinterpret_cast<const WideChar*>((reinterpret_cast<std::uintptr_t>(unit) | (kBlockBytes - 1)) + 1);
}

// Skips spaces from `unit` in whole groups, never reading at or past `end`;
// it may stop before the last spaces of a run.
inline const WideChar* skipSpaceGroups(const WideChar* unit, const WideChar* end) noexcept {
#if VORN_UNIT_SCAN_SSE2
  return skipSpaceGroupsBySse2(unit, end);
#else
  return skipSpaceGroupsByWords(unit, end);
#endif
}

// Skips units that are no quotation mark, backslash or NUL, in whole groups
// or up to the first such unit, never reading at or past `end`.
inline const WideChar* skipPlainStringGroups(const WideChar* unit, const WideChar* end) noexcept {
#if VORN_UNIT_SCAN_SSE2
  return skipPlainStringGroupsBySse2(unit, end);
#else
  return skipPlainStringGroupsByWords(unit, end);
#endif
}

// Skips whole groups of four units without a backslash, never reading at or
// past `end`.
inline const WideChar* skipGroupsWithoutBackslash(const WideChar* unit, const WideChar* end) noexcept {
  while (end - unit >= 4 && !holds(loadFour(unit), u'\\')) unit += 4;
  return unit;
}

// Skips decimal digits from `unit`, never reading at or past `end`.
inline const WideChar* skipDigits(const WideChar* unit, const WideChar* end) noexcept {
#if VORN_UNIT_SCAN_SSE2
  return skipDigitsBySse2(unit, end);
#else
  return skipDigitsByUnits(unit, end);
#endif
}

// Copies `count` ASCII units as chars.
inline void narrowAscii(const WideChar* from, std::size_t count, char* to) noexcept {
#if VORN_UNIT_SCAN_SSE2
  narrowAsciiBySse2(from, count, to);
#else
  narrowAsciiByUnits(from, count, to);
#endif
}

// The number of units before the first NUL of `text`. The grouped forms read
// aligned groups, which never cross a page, so the units they read after the
// NUL are always readable, though not the caller's.
inline std::size_t terminatedLength(const WideChar* text) noexcept {
#if VORN_UNIT_SCAN_SANITIZED
  return Unicode::unitsBeforeNul(text);
#elif VORN_UNIT_SCAN_SSE2
  return terminatedLengthBySse2(text);
#else
  return terminatedLengthByWords(text);
#endif
}

}  // namespace unit_scan
}  // namespace Json
