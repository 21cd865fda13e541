#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

#include "json/number_text/decimal_digits.h"
#include "json/number_text/decimal_real.h"
#include "json/number_text/exact_decimal.h"

// The C library's strtod gives a first approximation (on some runtimes it
// misreads 17-digit texts near a rounding boundary), and exact integer
// arithmetic then moves it to the correctly rounded double. To keep strtod
// independent of the process locale, it is given the significant digits as
// an integer with a decimal exponent: a text without a decimal point, the
// only locale-dependent unit.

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

// strtod of digits x 10^exponent, written without a decimal point.
double approximate(const DecimalDigits& number) {
  char text[DecimalDigits::kKeptDigits + 32];
  int length = 0;
  for (int i = 0; i < number.count; ++i) text[length++] = number.digits[i];
  text[length++] = 'e';
  const auto written = std::to_chars(text + length, text + sizeof text - 1, number.exponent);
  *written.ptr = '\0';
  return std::strtod(text, nullptr);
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
