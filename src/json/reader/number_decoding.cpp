// Number tokens into Int, UInt or Double values. Integers are read exactly
// in unsigned 64-bit arithmetic and never fall back to a real.

#include <cstdint>
#include <limits>
#include <string>

#include "json/number_text/real_text.h"
#include "json/reader/reader.h"
#include "json/reader/unit_classes.h"
#include "json/reader/unit_scan.h"
#include "json/value/value.h"

namespace Json {
namespace {

constexpr LargestUInt kLargestUInt = std::numeric_limits<LargestUInt>::max();
constexpr LargestUInt kSmallestIntMagnitude = LargestUInt{1} << 63;
constexpr LargestUInt kLargestSmallInt = 0x7FFFFFFF;
// Up to 19 decimal digits always fit in 64 bits.
constexpr std::ptrdiff_t kDigitsThatAlwaysFit = 19;
// Reals of up to this many units are converted from a buffer on the stack.
constexpr std::size_t kShortRealUnits = 64;
// A written exponent stops growing here: with at most 19 digits, any
// exponent of this size puts the number far beyond a double's range.
constexpr std::int64_t kExponentLimit = 100000000;

// An apostrophe, the token's text and `tail`. Number tokens are ASCII.
std::string quotedToken(const Token& token, const char* tail) {
  std::string message(1, '\'');
  for (const WideChar* unit = token.start; unit != token.end; ++unit) {
    message.push_back(static_cast<char>(*unit & 0xFF));
  }
  message += tail;
  return message;
}

// Reads decimal digits exactly; false when the value exceeds 2^64 - 1.
bool readExactly(const WideChar* digit, const WideChar* end, LargestUInt& value) noexcept {
  LargestUInt result = 0;
  for (; digit != end; ++digit) {
    const unsigned next = static_cast<unsigned>(*digit - u'0');
    if (result > (kLargestUInt - next) / 10) return false;
    result = result * 10 + next;
  }
  value = result;
  return true;
}

// Adds the digits from `unit` on to `value`, modulo 2^64; returns the unit
// after them. The text ends in a NUL, which stops the loop.
const WideChar* accumulateDigits(const WideChar* unit, LargestUInt& value) noexcept {
  LargestUInt result = value;
  for (;; ++unit) {
    const unsigned digit = static_cast<unsigned>(*unit) - u'0';
    if (digit > 9) break;
    result = result * 10 + digit;
  }
  value = result;
  return unit;
}

// A real taken apart: digits x 10^exponent, the digits read exactly.
struct RealParts {
  LargestUInt digits;
  std::int64_t exponent;
};

// Reads on from `unit`, just after the integer digits [digits, unit) whose
// value is `magnitude` (modulo 2^64): a fraction of one digit or more, then
// an exponent with one digit or more. Returns the end of the number when
// that is all its token holds and it has at most 19 digits, with its parts;
// otherwise null.
const WideChar* readRealParts(const WideChar* digits, const WideChar* unit, LargestUInt magnitude,
                              RealParts& parts) noexcept {
  std::ptrdiff_t count = unit - digits;
  if (count == 0) return nullptr;
  std::int64_t exponent = 0;
  if (*unit == u'.') {
    const WideChar* fraction = unit + 1;
    unit = accumulateDigits(fraction, magnitude);
    if (unit == fraction) return nullptr;
    count += unit - fraction;
    exponent = fraction - unit;
  }
  if (count > kDigitsThatAlwaysFit) return nullptr;
  if (*unit == u'e' || *unit == u'E') {
    ++unit;
    const bool negativeExponent = *unit == u'-';
    if (*unit == u'-' || *unit == u'+') ++unit;
    const WideChar* first = unit;
    std::int64_t written = 0;
    for (;; ++unit) {
      const unsigned digit = static_cast<unsigned>(*unit) - u'0';
      if (digit > 9) break;
      if (written < kExponentLimit) written = written * 10 + digit;
    }
    if (unit == first) return nullptr;
    exponent += negativeExponent ? -written : written;
  }
  if (continuesNumber(*unit)) return nullptr;
  parts = RealParts{magnitude, exponent};
  return unit;
}

}  // namespace

// An optional "-" in the first unit and then only digits make an integer;
// any ".", "e", "E", "+", or a "-" further on, makes a real.
bool Reader::convertNumber(const Token& token, Value& target) {
  const WideChar* unit = token.start;
  const bool negative = *unit == u'-';
  if (negative) ++unit;
  const WideChar* digits = unit;
  // Accumulated without checks while classifying; tokens too long to be
  // sure of fitting are read again with checks.
  LargestUInt magnitude = 0;
  for (; unit != token.end; ++unit) {
    const unsigned digit = static_cast<unsigned>(*unit) - u'0';
    if (digit > 9) return convertReal(token, target);
    magnitude = magnitude * 10 + digit;
  }
  return storeInteger(token, negative, digits, magnitude, target);
}

// The number at the cursor, scanned, classified and read in one pass: the
// same token and the same result as nextToken and convertNumber. A real
// written in JSON's own form with at most 19 digits is rounded from the
// digits gathered on the way; any other goes through its text.
bool Reader::readNumber(Value& target) {
  Token token;
  token.kind = TokenKind::Number;
  token.start = cursor_;
  const WideChar* unit = cursor_;
  const bool negative = *unit == u'-';
  if (negative) ++unit;
  const WideChar* digits = unit;
  LargestUInt magnitude = 0;
  unit = accumulateDigits(unit, magnitude);
  if (!continuesNumber(*unit)) {
    if (atWindowEdge(unit)) return readNumberAfterSlide(target);
    cursor_ = unit;
    token.end = unit;
    return storeInteger(token, negative, digits, magnitude, target);
  }
  RealParts parts;
  const WideChar* end = readRealParts(digits, unit, magnitude, parts);
  double number = 0.0;
  if (end != nullptr && atWindowEdge(end)) return readNumberAfterSlide(target);
  if (end != nullptr && roundDecimalParts(parts.digits, parts.exponent, negative, number)) {
    cursor_ = end;
    target = Value(number);
    return true;
  }
  // Runs of digits between the other units that continue the token.
  for (;;) {
    unit = unit_scan::skipDigits(unit, scanLimit(unit));
    if (!continuesNumber(*unit)) break;
    ++unit;
  }
  if (atWindowEdge(unit)) return readNumberAfterSlide(target);
  cursor_ = unit;
  token.end = unit;
  return convertReal(token, target);
}

// A number that runs to the end of a window that slides on is read again
// from its start once more of it is in the window.
bool Reader::readNumberAfterSlide(Value& target) {
  cursor_ = slideWindow(cursor_);
  return readNumber(target);
}

// An integer token: an optional "-" and the digits [digits, token.end),
// whose value modulo 2^64 is `magnitude`.
bool Reader::storeInteger(const Token& token, bool negative, const WideChar* digits,
                          LargestUInt magnitude, Value& target) {
  const WideChar* end = token.end;
  if (end == digits) return recordError(quotedToken(token, "' is not a number."), token);
  if (end - digits > kDigitsThatAlwaysFit && !readExactly(digits, end, magnitude)) {
    return recordError(quotedToken(token, "' is overflow."), token);
  }
  if (negative) {
    if (magnitude > kSmallestIntMagnitude) {
      return recordError(quotedToken(token, "' is overflow."), token);
    }
    const LargestInt number = magnitude == kSmallestIntMagnitude
                                  ? std::numeric_limits<LargestInt>::min()
                                  : -static_cast<LargestInt>(magnitude);
    target = Value(number);
  } else if (magnitude <= kLargestSmallInt) {
    // Non-negative integers are Int up to 2^31 - 1 and UInt above.
    target = Value(static_cast<LargestInt>(magnitude));
  } else {
    target = Value(magnitude);
  }
  return true;
}

bool Reader::convertReal(const Token& token, Value& target) {
  const std::size_t length = static_cast<std::size_t>(token.end - token.start);
  char shortBuffer[kShortRealUnits];
  std::string longBuffer;
  char* text = shortBuffer;
  if (length > kShortRealUnits) {
    longBuffer.resize(length);
    text = &longBuffer[0];
  }
  // Number tokens are ASCII, so each unit narrows to itself.
  unit_scan::narrowAscii(token.start, length, text);
  double number = 0.0;
  if (!readRealPrefix(text, text + length, number)) {
    return recordError(quotedToken(token, "' is not a number."), token);
  }
  target = Value(number);
  return true;
}

}  // namespace Json
