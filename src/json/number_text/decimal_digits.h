#pragma once
// A decimal real as written, taken apart into its significant digits and a
// decimal exponent, without converting it.

#include <cstdint>

namespace Json {

struct DecimalDigits {
  // More significant digits than any double needs for correct rounding
  // (767); the digits beyond are represented by one nonzero sticky digit.
  static constexpr int kKeptDigits = 800;

  bool negative = false;
  // The magnitude is digits x 10^exponent, the digits read as an integer
  // without leading or trailing zeros; no digits means zero.
  int count = 0;
  std::int64_t exponent = 0;
  char digits[kKeptDigits + 1];

  // The magnitude lies in [10^(order - 1), 10^order); meaningful when count > 0.
  std::int64_t order() const noexcept { return exponent + count; }
};

// Reads the longest prefix of [first, last) of the form
// [-](digits[.digits] | .digits)[(e|E)[+|-]digits]. Returns the end of the
// prefix, or `first` when no prefix forms a number. An exponent marker
// without digits does not belong to the prefix ("1e" and "1e+" read 1).
const char* scanDecimal(const char* first, const char* last, DecimalDigits& out) noexcept;

}  // namespace Json
