#include "json/number_text/decimal_digits.h"

namespace Json {
namespace {

// The written exponent saturates here. The limit only has to exceed what the
// digits of any text can shift the point by (one per unit of text), so that a
// saturated exponent stays out of a double's range however many zeros
// precede the first significant digit, while exponent plus digit count stays
// far below 64-bit overflow.
constexpr std::int64_t kExponentLimit = std::int64_t{1} << 48;

bool isDigit(char unit) noexcept { return unit >= '0' && unit <= '9'; }

// Appends a digit to `out`; returns false when it was dropped for lack of
// room (a nonzero one then sets `sticky`).
bool keepDigit(DecimalDigits& out, char digit, bool& sticky) noexcept {
  if (out.count == 0 && digit == '0') return true;  // leading zeros carry no value
  if (out.count < DecimalDigits::kKeptDigits) {
    out.digits[out.count++] = digit;
    return true;
  }
  if (digit != '0') sticky = true;
  return false;
}

// Reads (e|E)[+|-]digits at `at`, adding its value to `exponent`; returns
// where the exponent ends, or `at` when there is none.
const char* scanExponent(const char* at, const char* last, std::int64_t& exponent) noexcept {
  if (at == last || (*at != 'e' && *at != 'E')) return at;
  const char* scan = at + 1;
  bool negative = false;
  if (scan != last && (*scan == '+' || *scan == '-')) negative = *scan++ == '-';
  if (scan == last || !isDigit(*scan)) return at;
  std::int64_t written = 0;
  for (; scan != last && isDigit(*scan); ++scan) {
    written = written * 10 + (*scan - '0');
    if (written > kExponentLimit) written = kExponentLimit;
  }
  exponent += negative ? -written : written;
  return scan;
}

}  // namespace

const char* scanDecimal(const char* first, const char* last, DecimalDigits& out) noexcept {
  const char* at = first;
  out.negative = at != last && *at == '-';
  if (out.negative) ++at;
  out.count = 0;
  out.exponent = 0;
  bool sticky = false;
  bool anyDigit = false;
  for (; at != last && isDigit(*at); ++at) {
    anyDigit = true;
    if (!keepDigit(out, *at, sticky)) ++out.exponent;
  }
  if (at != last && *at == '.') {
    const char* fraction = at + 1;
    const char* scan = fraction;
    for (; scan != last && isDigit(*scan); ++scan) {
      if (keepDigit(out, *scan, sticky)) --out.exponent;  // a dropped digit leaves the point where it is
    }
    if (scan != fraction || anyDigit) {
      anyDigit = true;
      at = scan;
    }
  }
  if (!anyDigit) return first;
  at = scanExponent(at, last, out.exponent);

  if (sticky) {
    out.digits[out.count++] = '1';
    --out.exponent;
  }
  while (out.count != 0 && out.digits[out.count - 1] == '0') {
    --out.count;
    ++out.exponent;
  }
  return at;
}

}  // namespace Json
