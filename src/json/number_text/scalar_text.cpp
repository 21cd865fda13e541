#include "json/number_text/scalar_text.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "json/number_text/decimal_real.h"
#include "json/number_text/ieee_double.h"

namespace Json {
namespace {

constexpr int kDigitBufferUnits = 25;

// Decimal digits of `magnitude`, filled from the end of a fixed buffer and
// moved to `out`.
std::size_t formatDigits(LargestUInt magnitude, bool negative, WideChar* out) {
  WideChar buffer[kDigitBufferUnits];
  WideChar* cursor = buffer + kDigitBufferUnits;
  do {
    *--cursor = static_cast<WideChar>(u'0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (negative) *--cursor = u'-';
  const std::size_t length = static_cast<std::size_t>(buffer + kDigitBufferUnits - cursor);
  for (std::size_t i = 0; i < length; ++i) out[i] = cursor[i];
  return length;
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

std::size_t formatEscape(WideChar unit, WideChar* out) {
  static const char kHex[] = "0123456789ABCDEF";
  WideChar shortForm = 0;
  switch (unit) {
    case u'"': shortForm = u'"'; break;
    case u'\\': shortForm = u'\\'; break;
    case u'\b': shortForm = u'b'; break;
    case u'\f': shortForm = u'f'; break;
    case u'\n': shortForm = u'n'; break;
    case u'\r': shortForm = u'r'; break;
    case u'\t': shortForm = u't'; break;
    default: break;
  }
  out[0] = u'\\';
  if (shortForm != 0) {
    out[1] = shortForm;
    return 2;
  }
  out[1] = u'u';
  out[2] = u'0';
  out[3] = u'0';
  out[4] = static_cast<WideChar>(kHex[(unit >> 4) & 0xF]);
  out[5] = static_cast<WideChar>(kHex[unit & 0xF]);
  return 6;
}

std::size_t formatLargestInt(LargestInt value, WideChar* out) {
  const bool negative = value < 0;
  const LargestUInt magnitude =
      negative ? LargestUInt(0) - static_cast<LargestUInt>(value) : static_cast<LargestUInt>(value);
  return formatDigits(magnitude, negative, out);
}

std::size_t formatLargestUInt(LargestUInt value, WideChar* out) { return formatDigits(value, false, out); }

void appendLargestInt(WideString& out, LargestInt value) {
  WideChar text[kNumberTextUnits];
  out.append(text, formatLargestInt(value, text));
}

void appendLargestUInt(WideString& out, LargestUInt value) {
  WideChar text[kNumberTextUnits];
  out.append(text, formatLargestUInt(value, text));
}

void appendDouble(WideString& out, double value) {
  WideChar text[kNumberTextUnits];
  out.append(text, formatDouble(value, text));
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

void appendQuoted(WideString& out, const WideChar* text) {
  if (text == nullptr) return;
  out.push_back(u'"');
  // Runs of units that need no escape are appended whole.
  const WideChar* run = text;
  const WideChar* unit = text;
  for (; *unit != 0; ++unit) {
    if (needsEscape(*unit)) {
      out.append(run, static_cast<std::size_t>(unit - run));
      WideChar escape[6];
      out.append(escape, formatEscape(*unit, escape));
      run = unit + 1;
    }
  }
  out.append(run, static_cast<std::size_t>(unit - run));
  out.push_back(u'"');
}

WideString largestIntToText(LargestInt value) {
  WideString out;
  appendLargestInt(out, value);
  return out;
}

WideString largestUIntToText(LargestUInt value) {
  WideString out;
  appendLargestUInt(out, value);
  return out;
}

WideString doubleToText(double value) {
  WideString out;
  appendDouble(out, value);
  return out;
}

WideString boolToText(bool value) { return value ? WideString(u"true") : WideString(u"false"); }

WideString quoteString(const WideChar* text) {
  WideString out;
  appendQuoted(out, text);
  return out;
}

}  // namespace Json
