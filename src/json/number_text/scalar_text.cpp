#include "json/number_text/scalar_text.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "json/number_text/decimal_real.h"
#include "json/number_text/ieee_double.h"

namespace Json {
namespace {

// "00" to "99": the integer forms write two digits per division.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The number of decimal digits of `value`, 1 to 20.
std::size_t digitCount(LargestUInt value) noexcept {
  std::size_t count = 1;
  for (; value >= 10000; value /= 10000) count += 4;
  if (value >= 1000) return count + 3;
  if (value >= 100) return count + 2;
  if (value >= 10) return count + 1;
  return count;
}

// The decimal digits of `magnitude`, after a "-" when `negative`, written to
// `out` from the last digit back.
std::size_t formatDigits(LargestUInt magnitude, bool negative, WideChar* out) noexcept {
  const std::size_t length = digitCount(magnitude) + (negative ? 1 : 0);
  WideChar* cursor = out + length;
  while (magnitude >= 100) {
    const char* pair = kDigitPairs + 2 * (magnitude % 100);
    magnitude /= 100;
    *--cursor = static_cast<WideChar>(pair[1]);
    *--cursor = static_cast<WideChar>(pair[0]);
  }
  if (magnitude >= 10) {
    const char* pair = kDigitPairs + 2 * magnitude;
    *--cursor = static_cast<WideChar>(pair[1]);
    *--cursor = static_cast<WideChar>(pair[0]);
  } else {
    *--cursor = static_cast<WideChar>(u'0' + magnitude);
  }
  if (negative) *--cursor = u'-';
  return length;
}

LargestUInt magnitudeOf(LargestInt value) noexcept {
  return value < 0 ? LargestUInt(0) - static_cast<LargestUInt>(value) : static_cast<LargestUInt>(value);
}

// A finite double in scientific form, as std::to_chars writes it:
// [-]d[.ddd]e(+|-)XX, taken apart.
struct Scientific {
  char digits[24];           // the significant digits, without the point
  int digitCount;
  int exponent;              // the decimal exponent XX, with its sign
  const char* exponentText;  // "e+XX" inside the text that was split
  const char* textEnd;
  bool negative;
};

void splitScientific(const char* text, const char* end, Scientific& out) {
  const char* cursor = text;
  out.negative = *cursor == '-';
  if (out.negative) ++cursor;
  out.digitCount = 0;
  for (; *cursor != 'e'; ++cursor) {
    if (*cursor != '.') out.digits[out.digitCount++] = *cursor;
  }
  out.exponentText = cursor;
  out.textEnd = end;
  const char* unit = cursor + 1;
  const bool negativeExponent = *unit == '-';
  ++unit;  // to_chars always writes the exponent's sign
  int exponent = 0;
  for (; unit != end; ++unit) exponent = exponent * 10 + (*unit - '0');
  out.exponent = negativeExponent ? -exponent : exponent;
}

// Lays out `precision` significant digits like "%#.<precision>g" in the C
// locale: always a decimal point, exponent form when the decimal exponent is
// below -4 or not below `precision`. Digits beyond those given are zeros.
// Returns the number of chars written.
int layoutAlternateG(const Scientific& number, int precision, char* out) {
  char digits[24];
  for (int i = 0; i < precision; ++i) digits[i] = i < number.digitCount ? number.digits[i] : '0';
  const int exponent = number.exponent;
  char* write = out;
  if (number.negative) *write++ = '-';
  if (exponent < -4 || exponent >= precision) {
    *write++ = digits[0];
    *write++ = '.';
    for (int i = 1; i < precision; ++i) *write++ = digits[i];
    for (const char* unit = number.exponentText; unit != number.textEnd; ++unit) *write++ = *unit;
  } else if (exponent < 0) {
    *write++ = '0';
    *write++ = '.';
    for (int i = 0; i < -exponent - 1; ++i) *write++ = '0';
    for (int i = 0; i < precision; ++i) *write++ = digits[i];
  } else {
    for (int i = 0; i <= exponent; ++i) *write++ = digits[i];
    *write++ = '.';
    for (int i = exponent + 1; i < precision; ++i) *write++ = digits[i];
  }
  return static_cast<int>(write - out);
}

// "%#.<precision>g" of `value`: the digits rounded to `precision`, laid out.
int formatAlternateG(double value, int precision, char* out) {
  char text[48];
  const auto result = std::to_chars(text, text + sizeof text, value,
                                    std::chars_format::scientific, precision - 1);
  Scientific number;
  splitScientific(text, result.ptr, number);
  return layoutAlternateG(number, precision, out);
}

// True when the doubles next to `value` lie at the same distance on either
// side, so the values that read back as it form an interval centred on it.
// Only a power of two above the subnormal range (an all-zero fraction field)
// has a nearer neighbour below than above.
bool hasEvenNeighbours(double value) {
  const DoubleFields fields = splitDouble(value);
  return fields.fraction != 0 || fields.biasedExponent == 0;
}

// Cuts the zeros that the alternate form pads a fraction with, down to one.
int trimPaddingZeros(const char* text, int length) {
  if (length == 0 || text[length - 1] != '0') return length;
  int last = length - 1;
  while (last > 0 && text[last] == '0') --last;
  for (int scan = last; scan >= 0; --scan) {
    const char unit = text[scan];
    if (unit >= '0' && unit <= '9') continue;
    if (unit == '.') return last + 2;
    return length;
  }
  return length;
}

bool readsBackAs(const char* text, int length, double value) {
  double parsed = 0.0;
  auto result = readDecimalReal(text, text + length, parsed);
  return result.ec == std::errc() && parsed == value;
}

}  // namespace

std::size_t formatLargestInt(LargestInt value, WideChar* out) noexcept {
  return formatDigits(magnitudeOf(value), value < 0, out);
}

std::size_t formatLargestUInt(LargestUInt value, WideChar* out) noexcept {
  return formatDigits(value, false, out);
}

std::size_t largestIntTextLength(LargestInt value) noexcept {
  return digitCount(magnitudeOf(value)) + (value < 0 ? 1 : 0);
}

std::size_t largestUIntTextLength(LargestUInt value) noexcept { return digitCount(value); }

std::size_t formatDouble(double value, WideChar* out) {
  if (std::isnan(value)) {
    out[0] = u'n';
    out[1] = u'u';
    out[2] = u'l';
    out[3] = u'l';
    return 4;
  }
  if (std::isinf(value)) {
    static const WideChar kInfinity[] = u"-1e+9999";
    const std::size_t skip = value < 0 ? 0 : 1;
    for (std::size_t i = skip; i < 8; ++i) out[i - skip] = kInfinity[i];
    return 8 - skip;
  }
  // 16 significant digits, or 17 when 16 would not read back as the same
  // double. Reading back is the slow part, so the choice is made from the
  // shortest digits that read back, k of them: when the doubles on either
  // side of the value are equally far from it, the 16 digits nearest to it
  // read back whenever any 16 or fewer digits do. So k <= 16 means 16 digits
  // and k = 17 means 17, and for k of 16 or 17 the shortest digits are those
  // nearest digits themselves. A power of two, whose neighbour below is
  // nearer, takes the reading-back route.
  char text[48];
  int length;
  if (hasEvenNeighbours(value)) {
    char shortestText[48];
    const auto shortest = std::to_chars(shortestText, shortestText + sizeof shortestText, value,
                                        std::chars_format::scientific);
    Scientific number;
    splitScientific(shortestText, shortest.ptr, number);
    length = number.digitCount >= 16 ? layoutAlternateG(number, number.digitCount, text)
                                     : formatAlternateG(value, 16, text);
  } else {
    length = formatAlternateG(value, 16, text);
    if (!readsBackAs(text, length, value)) length = formatAlternateG(value, 17, text);
  }
  length = trimPaddingZeros(text, length);
  for (int i = 0; i < length; ++i) out[i] = static_cast<WideChar>(text[i]);
  return static_cast<std::size_t>(length);
}

WideString largestIntToText(LargestInt value) {
  WideChar text[kNumberTextUnits];
  return WideString(text, formatLargestInt(value, text));
}

WideString largestUIntToText(LargestUInt value) {
  WideChar text[kNumberTextUnits];
  return WideString(text, formatLargestUInt(value, text));
}

WideString doubleToText(double value) {
  WideChar text[kNumberTextUnits];
  return WideString(text, formatDouble(value, text));
}

WideString boolToText(bool value) { return value ? WideString(u"true") : WideString(u"false"); }

}  // namespace Json
