#pragma once
// Classes of UTF-16 units the token reader tests one unit at a time.

#include <cstdint>

#include "json/text/wide_text.h"

namespace Json {

constexpr std::uint64_t unitBit(char16_t unit, char16_t base) {
  return std::uint64_t{1} << (unit - base);
}

// Space, tab, line feed and carriage return.
constexpr std::uint64_t kWhitespace =
    unitBit(u' ', 0) | unitBit(u'\t', 0) | unitBit(u'\n', 0) | unitBit(u'\r', 0);

inline bool isWhitespace(WideChar unit) noexcept {
  return unit <= u' ' && ((kWhitespace >> unit) & 1u) != 0;
}

// The units that continue a number token, as bits from '+' (0x2B) upward.
constexpr char16_t kNumberBase = u'+';
constexpr std::uint64_t numberUnits() {
  std::uint64_t bits = unitBit(u'+', kNumberBase) | unitBit(u'-', kNumberBase) |
                       unitBit(u'.', kNumberBase) | unitBit(u'e', kNumberBase) |
                       unitBit(u'E', kNumberBase);
  for (char16_t digit = u'0'; digit <= u'9'; ++digit) bits |= unitBit(digit, kNumberBase);
  return bits;
}
constexpr std::uint64_t kNumberUnits = numberUnits();

inline bool continuesNumber(WideChar unit) noexcept {
  const unsigned offset = static_cast<unsigned>(unit) - kNumberBase;
  return offset < 64 && ((kNumberUnits >> offset) & 1u) != 0;
}

inline bool startsNumber(WideChar unit) noexcept {
  return unit == u'-' || static_cast<unsigned>(unit - u'0') <= 9;
}

// A line feed or a carriage return: what ends a line for comment placement.
inline bool isLineBreak(WideChar unit) noexcept { return unit == u'\n' || unit == u'\r'; }

inline bool containsLineBreak(const WideChar* from, const WideChar* to) noexcept {
  for (; from != to; ++from) {
    if (isLineBreak(*from)) return true;
  }
  return false;
}

}  // namespace Json
