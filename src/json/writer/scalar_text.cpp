/*
 * Turns integers, doubles, booleans and strings into JSON text held in a WideString. The append
 * functions add to the end of the caller's string, and most of the functions that return a string
 * run one of them on an empty one. Both integer forms share one digit loop. A double is formatted
 * with 16 significant digits, read back, formatted again with 17 if the value changed, and then
 * stripped of surplus zeros.
 */
#include "json/writer/scalar_text.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

namespace Json {
namespace {

// Room for the 20 digits of the largest 64-bit magnitude and a sign.
constexpr int kDigitBufferUnits = 25;

// Decimal digits of `magnitude`, filled from the end of a fixed buffer.
void appendDigits(WideString& out, LargestUInt magnitude, bool negative) {
  WideChar buffer[kDigitBufferUnits];
  WideChar* cursor = buffer + kDigitBufferUnits;
  // The body runs at least once, so zero gives "0" and not an empty text.
  do {
    *--cursor = static_cast<WideChar>(u'0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (negative) *--cursor = u'-';
  out.append(cursor, static_cast<std::size_t>(buffer + kDigitBufferUnits - cursor));
}

// Formats like "%#.<precision>g" in the C locale: `precision` significant
// digits, always a decimal point, exponent form when the decimal exponent is
// below -4 or not below `precision`. Returns the number of chars written.
int formatAlternateG(double value, int precision, char* out) {
  char scientific[48];
  // One digit stands before the point, hence precision - 1 after it. Rounding is done here, so the
  // exponent read below already reflects a carry such as 9.99 becoming 10.
  auto result = std::to_chars(scientific, scientific + sizeof scientific, value,
                              std::chars_format::scientific, precision - 1);
  *result.ptr = '\0';
  // scientific: [-]d[.ddd]e(+|-)XX
  const char* cursor = scientific;
  const bool negative = *cursor == '-';
  if (negative) ++cursor;
  char digits[24] = {};
  int digitCount = 0;
  for (; *cursor != 'e'; ++cursor) {
    if (*cursor != '.') digits[digitCount++] = *cursor;
  }
  // The exponent's sign and digits ("e+XX"), read without a C library call.
  const char* unit = cursor + 1;
  const bool negativeExponent = *unit++ == '-';
  int exponent = 0;
  for (; unit != result.ptr; ++unit) exponent = exponent * 10 + (*unit - '0');
  if (negativeExponent) exponent = -exponent;
  char* write = out;
  if (negative) *write++ = '-';
  if (exponent < -4 || exponent >= precision) {
    *write++ = digits[0];
    *write++ = '.';
    for (int i = 1; i < digitCount; ++i) *write++ = digits[i];
    const char* exponentText = cursor;  // "e+XX"
    while (*exponentText != '\0') *write++ = *exponentText++;
  } else if (exponent < 0) {
    *write++ = '0';
    *write++ = '.';
    // The point already accounts for one place: 0.05 has exponent -2 and gets one zero before its
    // digits.
    for (int i = 0; i < -exponent - 1; ++i) *write++ = '0';
    for (int i = 0; i < digitCount; ++i) *write++ = digits[i];
  } else {
    // The exponent is below `precision` here, so there are enough digits to fill the integer part.
    for (int i = 0; i <= exponent; ++i) *write++ = digits[i];
    *write++ = '.';
    for (int i = exponent + 1; i < digitCount; ++i) *write++ = digits[i];
  }
  return static_cast<int>(write - out);
}

// Cuts the zeros that the alternate form pads a fraction with, down to one.
int trimPaddingZeros(const char* text, int length) {
  if (length == 0 || text[length - 1] != '0') return length;
  int last = length - 1;
  while (last > 0 && text[last] == '0') --last;
  // The zeros belong to a fraction only if a point comes before any other non-digit. "2.500"
  // becomes "2.50" and "100.000" becomes "100.0", while "1.5e+10" stops at the plus sign and stays
  // whole.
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
  auto result = std::from_chars(text, text + length, parsed);
  // A rounded text can leave the range of double: the largest double cut to 16 digits rounds up
  // past it, and the error code then rejects the text.
  return result.ec == std::errc() && parsed == value;
}

bool needsEscape(WideChar unit) {
  return unit < 0x20 || unit == u'"' || unit == u'\\';
}

void appendEscaped(WideString& out, WideChar unit) {
  static const char kHex[] = "0123456789ABCDEF";
  switch (unit) {
    case u'"': out.append(u"\\\""); return;
    case u'\\': out.append(u"\\\\"); return;
    case u'\b': out.append(u"\\b"); return;
    case u'\f': out.append(u"\\f"); return;
    case u'\n': out.append(u"\\n"); return;
    case u'\r': out.append(u"\\r"); return;
    case u'\t': out.append(u"\\t"); return;
    default: break;
  }
  const WideChar escape[6] = {u'\\', u'u', u'0', u'0', static_cast<WideChar>(kHex[(unit >> 4) & 0xF]),
                              static_cast<WideChar>(kHex[unit & 0xF])};
  out.append(escape, 6);
}

}  // namespace

void appendLargestInt(WideString& out, LargestInt value) {
  const bool negative = value < 0;
  // Negating in unsigned arithmetic also works for the lowest value, whose magnitude LargestInt
  // cannot hold.
  const LargestUInt magnitude =
      negative ? LargestUInt(0) - static_cast<LargestUInt>(value) : static_cast<LargestUInt>(value);
  appendDigits(out, magnitude, negative);
}

void appendLargestUInt(WideString& out, LargestUInt value) { appendDigits(out, value, false); }

void appendDouble(WideString& out, double value) {
  if (std::isnan(value)) {
    out.append(u"null");
    return;
  }
  // JSON has no infinity, so a number beyond the range of double stands for it.
  if (std::isinf(value)) {
    out.append(value < 0 ? u"-1e+9999" : u"1e+9999");
    return;
  }
  char text[40];
  int length = formatAlternateG(value, 16, text);
  // 17 significant digits identify every double, so the second text needs no check. 0.1 passes
  // with 16; 0.1 + 0.2 needs 17 and gives 0.30000000000000004.
  if (!readsBackAs(text, length, value)) length = formatAlternateG(value, 17, text);
  length = trimPaddingZeros(text, length);
  WideChar wide[40];
  for (int i = 0; i < length; ++i) wide[i] = static_cast<WideChar>(text[i]);
  out.append(wide, static_cast<std::size_t>(length));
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
      appendEscaped(out, *unit);
      run = unit + 1;
    }
  }
  // Adds what follows the last escape, or the whole text if there was none.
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
