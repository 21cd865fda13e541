#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

#include "json/number_text/decimal_digits.h"
#include "json/number_text/decimal_real.h"
#include "json/number_text/exact_decimal.h"

// A first approximation in plain double arithmetic (within a few doubles of
// the number), then exact integer arithmetic moves it to the correctly
// rounded double. Nothing here depends on the C library's conversions, which
// on some runtimes misread long texts by far more than a few doubles, or on
// the process locale.

namespace Json {
namespace {

char lower(char unit) { return unit >= 'A' && unit <= 'Z' ? static_cast<char>(unit - 'A' + 'a') : unit; }

bool isWordUnit(char unit) {
  const char l = lower(unit);
  return (unit >= '0' && unit <= '9') || (l >= 'a' && l <= 'z') || unit == '_';
}

// Length of a case-insensitive match of `word` at `at`, or 0.
std::size_t matchWord(const char* at, const char* last, const char* word) {
  std::size_t length = 0;
  for (; word[length] != '\0'; ++length) {
    if (at + length == last || lower(at[length]) != word[length]) return 0;
  }
  return length;
}

// inf, infinity or nan (with an optional (n-char-sequence)) at `at`, after
// the sign.
std::from_chars_result readSpecial(const char* first, const char* at, const char* last, bool negative,
                                   double& value) {
  if (std::size_t n = matchWord(at, last, "infinity"); n != 0 || (n = matchWord(at, last, "inf")) != 0) {
    value = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    return {at + n, std::errc()};
  }
  if (matchWord(at, last, "nan") != 0) {
    const char* end = at + 3;
    if (end != last && *end == '(') {
      const char* scan = end + 1;
      while (scan != last && isWordUnit(*scan)) ++scan;
      if (scan != last && *scan == ')') end = scan + 1;
    }
    value = negative ? -std::numeric_limits<double>::quiet_NaN() : std::numeric_limits<double>::quiet_NaN();
    return {end, std::errc()};
  }
  return {first, std::errc::invalid_argument};
}

// digits x 10^exponent from the first 19 digits (they fit in 64 bits) and
// powers of ten up to 10^22, all exact as doubles. A few roundings, each of
// half a double at most; intermediate results may leave the range of a
// double, which the rounding step corrects from zero or the largest double.
double approximate(const DecimalDigits& number) {
  static const double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  constexpr int kLargestExactPower = 22;
  constexpr int kDigitsInSixtyFourBits = 19;
  const int taken = number.count < kDigitsInSixtyFourBits ? number.count : kDigitsInSixtyFourBits;
  std::uint64_t leading = 0;
  for (int i = 0; i < taken; ++i) leading = leading * 10 + static_cast<std::uint64_t>(number.digits[i] - '0');
  std::int64_t exponent = number.exponent + (number.count - taken);
  double x = static_cast<double>(leading);
  for (; exponent > kLargestExactPower; exponent -= kLargestExactPower) x *= kExactPowers[kLargestExactPower];
  for (; exponent < -kLargestExactPower; exponent += kLargestExactPower) x /= kExactPowers[kLargestExactPower];
  return exponent >= 0 ? x * kExactPowers[exponent] : x / kExactPowers[-exponent];
}

}  // namespace

std::from_chars_result readDecimalRealPortable(const char* first, const char* last,
                                               double& value) noexcept {
  const char* afterSign = first != last && *first == '-' ? first + 1 : first;
  if (afterSign == last || (*afterSign != '.' && (*afterSign < '0' || *afterSign > '9'))) {
    return readSpecial(first, afterSign, last, afterSign != first, value);
  }
  DecimalDigits number;
  const char* end = scanDecimal(first, last, number);
  if (end == first) return {first, std::errc::invalid_argument};
  if (number.count == 0) {
    value = number.negative ? -0.0 : 0.0;
    return {end, std::errc()};
  }
  // Far outside a double's range either way: a magnitude of 10^310 or more
  // overflows, one below 10^-330 is under half the smallest subnormal.
  if (number.order() > 310 || number.order() < -330) return {end, std::errc::result_out_of_range};
  double magnitude = approximate(number);
  if (!roundToNearestDouble(number, magnitude)) return {end, std::errc::result_out_of_range};
  value = number.negative ? -magnitude : magnitude;
  return {end, std::errc()};
}

}  // namespace Json
