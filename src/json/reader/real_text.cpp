#include "json/reader/real_text.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <system_error>

#include "json/value/decimal_real.h"

namespace Json {
namespace {

inline bool isDigit(char unit) noexcept { return unit >= '0' && unit <= '9'; }

// For a decimal real whose value lies outside the range of a double: true
// when it is too large, false when it is too small. The text is [first,
// last), the prefix that was read, without its sign. The number is
// 0.d... x 10^order with d its first nonzero digit; only the sign of the
// order matters, since every value out of range is far from 1.
bool beyondLargest(const char* first, const char* last) noexcept {
  std::int64_t order = 0;
  bool nonzeroSeen = false;
  const char* unit = first;
  for (; unit != last && isDigit(*unit); ++unit) {
    if (nonzeroSeen) {
      ++order;
    } else if (*unit != '0') {
      nonzeroSeen = true;
      order = 1;
    }
  }
  if (unit != last && *unit == '.') {
    for (++unit; unit != last && isDigit(*unit); ++unit) {
      if (nonzeroSeen) continue;
      if (*unit != '0') {
        nonzeroSeen = true;
      } else {
        --order;
      }
    }
  }
  if (unit != last && (*unit == 'e' || *unit == 'E')) {
    ++unit;
    bool negative = false;
    if (unit != last && (*unit == '+' || *unit == '-')) negative = *unit++ == '-';
    // Saturated far beyond any double's range, and far below overflow.
    constexpr std::int64_t kExponentCap = std::int64_t{1} << 48;
    std::int64_t exponent = 0;
    for (; unit != last && isDigit(*unit); ++unit) {
      exponent = exponent * 10 + (*unit - '0');
      if (exponent > kExponentCap) exponent = kExponentCap;
    }
    order += negative ? -exponent : exponent;
  }
  return order > 0;
}

}  // namespace

bool readRealPrefix(const char* first, const char* last, double& result) noexcept {
  double value = 0.0;
  const std::from_chars_result read = readDecimalReal(first, last, value);
  if (read.ec == std::errc()) {
    result = value;
    return true;
  }
  if (read.ec != std::errc::result_out_of_range) return false;
  // The conversion found a number but gives no value for it: infinity or
  // zero, with the number's sign.
  const bool negative = *first == '-';
  const double magnitude = beyondLargest(first + (negative ? 1 : 0), read.ptr)
                               ? std::numeric_limits<double>::infinity()
                               : 0.0;
  result = negative ? -magnitude : magnitude;
  return true;
}

}  // namespace Json
