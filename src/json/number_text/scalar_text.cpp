/*
 * Writes integers, doubles and booleans as text. A signed integer is split into an unsigned
 * magnitude and a sign, so one digit writer serves both integer types. Digits are counted before
 * they are written, which fixes where the text ends and lets it be filled from the back. The
 * format functions add no terminator, so callers must use the returned length.
 */
#include "json/number_text/scalar_text.h"

#include "json/number_text/digit_pairs.h"

namespace Json {
namespace {

// The number of decimal digits of `value`, 1 to 20.
std::size_t digitCount(LargestUInt value) noexcept {
  std::size_t count = 1;
  // Four digits go per division: 1234567 becomes 123 with count 5, and the tests below make it 7.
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
  // One or two digits remain; zero skips the loop and still gets its single '0'.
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
  // Negating in unsigned arithmetic wraps, so the lowest value, whose negation overflows
  // LargestInt, still yields its magnitude.
  return value < 0 ? LargestUInt(0) - static_cast<LargestUInt>(value) : static_cast<LargestUInt>(value);
}

}  // namespace

std::size_t formatLargestInt(LargestInt value, WideChar* out) noexcept {
  return formatDigits(magnitudeOf(value), value < 0, out);
}

std::size_t formatLargestUInt(LargestUInt value, WideChar* out) noexcept {
  return formatDigits(value, false, out);
}

// Counts the sign as formatDigits does, so -120 gives 4.
std::size_t largestIntTextLength(LargestInt value) noexcept {
  return digitCount(magnitudeOf(value)) + (value < 0 ? 1 : 0);
}

std::size_t largestUIntTextLength(LargestUInt value) noexcept { return digitCount(value); }

WideString largestIntToText(LargestInt value) {
  WideChar text[kNumberTextUnits];
  return WideString(text, formatLargestInt(value, text));
}

WideString largestUIntToText(LargestUInt value) {
  WideChar text[kNumberTextUnits];
  return WideString(text, formatLargestUInt(value, text));
}

// NaN becomes "null" and the infinities "1e+9999" and "-1e+9999".
WideString doubleToText(double value) {
  WideChar text[kNumberTextUnits];
  return WideString(text, formatDouble(value, text));
}

WideString boolToText(bool value) { return value ? WideString(u"true") : WideString(u"false"); }

}  // namespace Json
