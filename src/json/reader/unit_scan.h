#pragma once
// Scanning UTF-16 text four units at a time where runs are long: the
// indentation of pretty-printed text, and the bodies of strings.

#include <cstdint>
#include <cstring>

#include "json/number_text/wide_text.h"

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

// Skips whole groups of four spaces from `unit`, never reading at or past `end`.
inline const WideChar* skipSpaceGroups(const WideChar* unit, const WideChar* end) noexcept {
  while (end - unit >= 4 && loadFour(unit) == kFourSpaces) unit += 4;
  return unit;
}

// Skips whole groups of four units that hold no quotation mark, backslash
// or NUL, never reading at or past `end`.
inline const WideChar* skipPlainStringGroups(const WideChar* unit, const WideChar* end) noexcept {
  while (end - unit >= 4) {
    const std::uint64_t word = loadFour(unit);
    if (holds(word, u'"') || holds(word, u'\\') || holds(word, 0)) break;
    unit += 4;
  }
  return unit;
}

// Skips whole groups of four units without a backslash, never reading at or
// past `end`.
inline const WideChar* skipGroupsWithoutBackslash(const WideChar* unit, const WideChar* end) noexcept {
  while (end - unit >= 4 && !holds(loadFour(unit), u'\\')) unit += 4;
  return unit;
}

}  // namespace unit_scan
}  // namespace Json
