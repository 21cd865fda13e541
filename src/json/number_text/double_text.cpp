#include "json/number_text/double_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

#include "json/number_text/decimal_real.h"
#include "json/number_text/digit_pairs.h"
#include "json/number_text/ieee_double.h"
#include "json/number_text/scalar_text.h"

namespace Json {
namespace {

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

void widen(const char* text, int length, WideChar* out) noexcept {
  for (int i = 0; i < length; ++i) out[i] = static_cast<WideChar>(text[i]);
}

#if defined(__SIZEOF_INT128__)
using Wide128 = unsigned __int128;

struct PowersOfTen {
  Wide128 value[23];
  constexpr PowersOfTen() : value{} {
    Wide128 power = 1;
    for (int k = 0; k < 23; ++k, power *= 10) value[k] = power;
  }
};
constexpr PowersOfTen kPowersOfTen;

// 10^-6 to 10^16, the nearest doubles: they sharpen the guess of a decimal
// exponent, which roundedDigits then checks exactly.
constexpr double kPowersOfTenAsDouble[] = {1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1e0, 1e1,
                                           1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8, 1e9,
                                           1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16};

// magnitude x 10^scale cut to an integer (truncated) and rounded to one,
// ties to even, with the error of the rounding:
// |rounded - magnitude x 10^scale| = error / 2^shift.
struct ScaledValue {
  std::uint64_t truncated;
  std::uint64_t rounded;
  Wide128 error;
  int shift;
  int scale;
  bool roundedUp;
};

// Requires significand x 10^scale < 2^127 and, for a positive exponent, a
// result below 2^64.
ScaledValue scaleAndRound(const BinaryParts& magnitude, int scale) noexcept {
  const Wide128 scaled = Wide128(magnitude.significand) * kPowersOfTen.value[scale];
  if (magnitude.exponent >= 0) {
    const auto whole = static_cast<std::uint64_t>(scaled << magnitude.exponent);
    return {whole, whole, 0, 0, scale, false};
  }
  const int shift = -magnitude.exponent;
  const auto whole = static_cast<std::uint64_t>(scaled >> shift);
  const Wide128 rest = scaled - (Wide128(whole) << shift);
  const Wide128 half = Wide128(1) << (shift - 1);
  if (rest > half || (rest == half && (whole & 1) != 0)) {
    return {whole, whole + 1, (Wide128(1) << shift) - rest, shift, scale, true};
  }
  return {whole, whole, rest, shift, scale, false};
}

// The `precision` digits of the magnitude, correctly rounded, into `digits`
// and its decimal exponent into `exponent`, which comes in as a guess that is
// off by at most one. False when the scale the digits need leaves the table
// (never for the magnitudes formatMidRangeDouble takes).
bool roundedDigits(const BinaryParts& magnitude, int precision, int& exponent, ScaledValue& digits) noexcept {
  const std::uint64_t least = static_cast<std::uint64_t>(kPowersOfTen.value[precision - 1]);
  for (;;) {
    const int scale = precision - 1 - exponent;
    if (scale < 0 || scale > 22) return false;
    // The truncated digits tell whether the guess was right.
    digits = scaleAndRound(magnitude, scale);
    if (digits.truncated < least) {
      --exponent;
    } else if (digits.truncated >= least * 10) {
      ++exponent;
    } else {
      if (digits.rounded == least * 10) {  // rounding carried into one more digit
        digits.rounded = least;
        ++exponent;
      }
      return true;
    }
  }
}

// Whether the 16 digits, rounded with `digits.error`, read back as the
// double `magnitude`: they lie nearer to it than to either neighbour, or
// halfway and the reader's ties to even pick it. In the units of the error,
// half the gap to the neighbour above is 10^scale / 2; below a power of two
// the neighbour is twice as near.
bool readsBack(const BinaryParts& magnitude, const ScaledValue& digits) noexcept {
  if (digits.error == 0) return true;
  const Wide128 gap = kPowersOfTen.value[digits.scale];
  const bool nearerBelow =
      !digits.roundedUp && magnitude.significand == (std::uint64_t{1} << kDoubleFractionBits);
  const Wide128 twiceOff = digits.error * (nearerBelow ? 4 : 2);
  if (twiceOff != gap) return twiceOff < gap;
  return (magnitude.significand & 1) == 0;
}

// Lays out `count` digits with the decimal exponent `exponent` (-6 to 15)
// as "%#.<count>g" does; returns the number of chars written.
int layoutDigits(std::uint64_t digits, int count, int exponent, bool negative, char* out) noexcept {
  char text[18];
  int at = count;
  for (; at >= 2; at -= 2, digits /= 100) {
    const char* pair = kDigitPairs + 2 * (digits % 100);
    text[at - 2] = pair[0];
    text[at - 1] = pair[1];
  }
  if (at == 1) text[0] = static_cast<char>('0' + digits);
  char* write = out;
  if (negative) *write++ = '-';
  if (exponent < -4) {
    *write++ = text[0];
    *write++ = '.';
    for (int k = 1; k < count; ++k) *write++ = text[k];
    *write++ = 'e';
    *write++ = '-';
    *write++ = '0';
    *write++ = static_cast<char>('0' - exponent);
  } else if (exponent < 0) {
    *write++ = '0';
    *write++ = '.';
    for (int k = 0; k < -exponent - 1; ++k) *write++ = '0';
    for (int k = 0; k < count; ++k) *write++ = text[k];
  } else {
    for (int k = 0; k <= exponent; ++k) *write++ = text[k];
    *write++ = '.';
    for (int k = exponent + 1; k < count; ++k) *write++ = text[k];
  }
  return static_cast<int>(write - out);
}
#endif

}  // namespace

std::size_t formatDoubleByShortestDigits(double value, WideChar* out) {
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
  widen(text, length, out);
  return static_cast<std::size_t>(length);
}


std::size_t formatMidRangeDouble(double value, WideChar* out) noexcept {
#if defined(__SIZEOF_INT128__)
  const double magnitude = std::fabs(value);
  if (!(magnitude >= 1e-5 && magnitude < 1e16)) return 0;
  const BinaryParts parts = binaryParts(magnitude);
  // About log10(2) x the binary exponent of the leading bit: the decimal
  // exponent give or take one, which roundedDigits corrects.
  const int leadingBit = parts.exponent + 63 - __builtin_clzll(parts.significand);
  int exponent = (leadingBit * 1233) >> 12;  // 1233 / 4096 is log10(2) to five places
  if (exponent < 16 && magnitude >= kPowersOfTenAsDouble[exponent + 7]) ++exponent;
  ScaledValue digits;
  if (!roundedDigits(parts, 16, exponent, digits)) return 0;
  int count = 16;
  if (!readsBack(parts, digits)) {
    count = 17;
    if (!roundedDigits(parts, 17, exponent, digits)) return 0;
  }
  char text[32];
  const int length = trimPaddingZeros(text, layoutDigits(digits.rounded, count, exponent, value < 0, text));
  widen(text, length, out);
  return static_cast<std::size_t>(length);
#else
  (void)value;
  (void)out;
  return 0;
#endif
}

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
  const std::size_t length = formatMidRangeDouble(value, out);
  return length != 0 ? length : formatDoubleByShortestDigits(value, out);
}

}  // namespace Json
