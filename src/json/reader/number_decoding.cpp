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

// The number at the cursor, scanned, classified, accumulated and (for a
// real that fits the stack buffer) narrowed in one pass: the same token and
// the same result as nextToken and convertNumber.
bool Reader::readNumber(Value& target) {
  Token token;
  token.kind = TokenKind::Number;
  token.start = cursor_;
  const WideChar* unit = cursor_;
  const bool negative = *unit == u'-';
  if (negative) ++unit;
  const WideChar* digits = unit;
  LargestUInt magnitude = 0;
  for (;; ++unit) {
    const unsigned digit = static_cast<unsigned>(*unit) - u'0';
    if (digit > 9) break;
    magnitude = magnitude * 10 + digit;
  }
  if (!continuesNumber(*unit)) {
    cursor_ = unit;
    token.end = unit;
    return storeInteger(token, negative, digits, magnitude, target);
  }
  // A real: runs of digits between the other units that continue it.
  for (;;) {
    unit = unit_scan::skipDigits(unit, end_);
    if (!continuesNumber(*unit)) break;
    ++unit;
  }
  const std::size_t length = static_cast<std::size_t>(unit - token.start);
  char text[kShortRealUnits];
  if (length <= kShortRealUnits) unit_scan::narrowAscii(token.start, length, text);
  cursor_ = unit;
  token.end = unit;
  if (length > kShortRealUnits) return convertReal(token, target);
  double number = 0.0;
  if (!readRealPrefix(text, text + length, number)) {
    return recordError(quotedToken(token, "' is not a number."), token);
  }
  target = Value(number);
  return true;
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
  // Number tokens are ASCII, so each unit narrows to itself. (A local
  // source pointer: stores through char* could otherwise alias the token.)
  const WideChar* units = token.start;
  for (std::size_t i = 0; i < length; ++i) text[i] = static_cast<char>(units[i]);
  double number = 0.0;
  if (!readRealPrefix(text, text + length, number)) {
    return recordError(quotedToken(token, "' is not a number."), token);
  }
  target = Value(number);
  return true;
}

}  // namespace Json
