#pragma once
// The value of a hexadecimal digit, either case.

#include <array>
#include <cstdint>

namespace Unicode {

// What hexDigitValue gives for a unit that is no digit; above every value.
constexpr unsigned kNotHexDigit = 0xFF;

constexpr std::array<unsigned char, 256> makeHexDigitValues() noexcept {
  std::array<unsigned char, 256> values{};
  for (unsigned u = 0; u < 256; ++u) {
    values[u] = u >= '0' && u <= '9'   ? static_cast<unsigned char>(u - '0')
                : u >= 'a' && u <= 'f' ? static_cast<unsigned char>(u - 'a' + 10)
                : u >= 'A' && u <= 'F' ? static_cast<unsigned char>(u - 'A' + 10)
                                       : static_cast<unsigned char>(kNotHexDigit);
  }
  return values;
}

// The digit value of every unit below 256 (kNotHexDigit for non-digits),
// for loops that look up several units at once.
inline constexpr std::array<unsigned char, 256> kHexDigitValues = makeHexDigitValues();

// 0 to 15 for a digit, kNotHexDigit for any other unit.
constexpr unsigned hexDigitValue(char16_t unit) noexcept {
  return unit < 256 ? kHexDigitValues[unit] : kNotHexDigit;
}

}  // namespace Unicode
