// Conversions and range predicates of Json::Value.

#include <cmath>
#include <stdexcept>

#include "json/number_text/scalar_text.h"
#include "json/number_text/string_number.h"
#include "json/value/value.h"

namespace Json {
namespace {

// Bounds of the integer targets as doubles (2^63 and 2^64 are exact).
constexpr double kTwoTo63 = 9223372036854775808.0;
constexpr double kTwoTo64 = 18446744073709551616.0;

// std::modf leaves the fraction: 3.0 gives 0 and passes, 2.5 gives 0.5 and fails. An infinity also
// has the fraction 0, so the callers pair this with a range test; NaN fails.
bool isIntegralDouble(double x) {
  double whole = 0.0;
  return std::modf(x, &whole) == 0.0;
}

// Both ends belong to the range, which suits the 32-bit limits because a double holds them
// exactly. NaN fails the comparisons and so lies in no range.
bool doubleIn(double x, double lowest, double highest) { return x >= lowest && x <= highest; }

// The upper end is left out for the 64-bit targets: INT64_MAX has no exact double and would round
// up to 2^63, so a closed test would let 2^63 through to a cast whose target cannot hold it.
bool doubleBelow(double x, double lowest, double above) { return x >= lowest && x < above; }

// A null text reads as the empty string; a WideString must not be built from a null pointer.
WideString storedText(const WideChar* text) { return text == nullptr ? WideString() : WideString(text); }

// Runs a text-to-number conversion; "no number" becomes the kind's message,
// out of range passes unchanged.
template <typename Number, typename Convert>
Number parseStoredText(const WideChar* text, Convert convert, const char* noNumberMessage) {
  try {
    return convert(storedText(text));
  } catch (const std::invalid_argument&) {
    throw std::runtime_error(noNumberMessage);
  }
}

}  // namespace

// Judges the number and not the kind: a UInt 7 or a Double 7.0 is an Int, a Double 7.5 is not.
// Null, Bool and String give false even where getInt would convert them.
bool Value::isInt() const noexcept {
  switch (kind()) {
    case ValueKind::Int: return payload_.intValue >= INT32_MIN && payload_.intValue <= INT32_MAX;
    case ValueKind::UInt: return payload_.uintValue <= static_cast<LargestUInt>(INT32_MAX);
    case ValueKind::Double:
      return doubleIn(payload_.realValue, -2147483648.0, 2147483647.0) &&
             isIntegralDouble(payload_.realValue);
    default: return false;
  }
}

bool Value::isUInt() const noexcept {
  switch (kind()) {
    case ValueKind::Int: return payload_.intValue >= 0 && payload_.intValue <= static_cast<LargestInt>(UINT32_MAX);
    case ValueKind::UInt: return payload_.uintValue <= UINT32_MAX;
    case ValueKind::Double:
      return doubleIn(payload_.realValue, 0.0, 4294967295.0) && isIntegralDouble(payload_.realValue);
    default: return false;
  }
}

bool Value::isInt64() const noexcept {
  switch (kind()) {
    case ValueKind::Int: return true;
    case ValueKind::UInt: return payload_.uintValue <= static_cast<LargestUInt>(INT64_MAX);
    case ValueKind::Double:
      // Accepts -2^63, which is exact as a double, and stops short of 2^63; the largest double
      // that passes is 2^63 - 1024.
      return doubleBelow(payload_.realValue, -kTwoTo63, kTwoTo63) && isIntegralDouble(payload_.realValue);
    default: return false;
  }
}

bool Value::isUInt64() const noexcept {
  switch (kind()) {
    case ValueKind::Int: return payload_.intValue >= 0;
    case ValueKind::UInt: return true;
    case ValueKind::Double:
      return doubleBelow(payload_.realValue, 0.0, kTwoTo64) && isIntegralDouble(payload_.realValue);
    default: return false;
  }
}

// Together the two ranges run from -2^63 up to, but not including, 2^64: a UInt of 2^63 fails the
// first test and passes the second, a Double of 1e20 fails both.
bool Value::isIntegral() const noexcept { return isInt64() || isUInt64(); }

// True for Int and UInt values of any size too, since isIntegral accepts them all; a true result
// therefore does not tell that the kind is Double.
bool Value::isDouble() const noexcept { return kind() == ValueKind::Double || isIntegral(); }

// isDouble already includes isIntegral, so both predicates give the same answer: true for Int,
// UInt and Double, NaN and infinities included, and false for a Bool or a String of digits.
bool Value::isNumeric() const noexcept { return isIntegral() || isDouble(); }

WideString Value::getString() const {
  switch (kind()) {
    case ValueKind::Null: return WideString();
    case ValueKind::Int: return largestIntToText(payload_.intValue);
    case ValueKind::UInt: return largestUIntToText(payload_.uintValue);
    case ValueKind::Double: return doubleToText(payload_.realValue);
    case ValueKind::String: return storedText(payload_.text);
    case ValueKind::Bool: return boolToText(payload_.boolValue);
    default: throw std::runtime_error("Type is not convertible to string");
  }
}

// A Double is cut toward zero, so 2.9 gives 2 and -2.9 gives -2, although isInt is false for both.
std::int32_t Value::getInt() const {
  switch (kind()) {
    case ValueKind::Null: return 0;
    case ValueKind::Int:
      // isInt switches on the same kind again, so here it is just the range test for a stored
      // signed integer.
      if (!isInt()) throw std::runtime_error("LargestInt out of Int range");
      return static_cast<std::int32_t>(payload_.intValue);
    case ValueKind::UInt:
      if (!isInt()) throw std::runtime_error("LargestUInt out of Int range");
      return static_cast<std::int32_t>(payload_.uintValue);
    case ValueKind::Double:
      // Tested before the cast, since converting a double outside the target's range is undefined
      // behaviour. 2147483647.5 is refused too, though cutting its fraction would give a number
      // that fits.
      if (!doubleIn(payload_.realValue, -2147483648.0, 2147483647.0)) {
        throw std::runtime_error("double out of Int range");
      }
      return static_cast<std::int32_t>(payload_.realValue);
    case ValueKind::String:
      return parseStoredText<std::int32_t>(payload_.text, textToInt32, "Type is not convertible to int");
    case ValueKind::Bool: return payload_.boolValue ? 1 : 0;
    default: throw std::runtime_error("Value is not convertible to Int.");
  }
}

std::uint32_t Value::getUInt() const {
  switch (kind()) {
    case ValueKind::Null: return 0;
    case ValueKind::Int:
      if (!isUInt()) throw std::runtime_error("LargestInt out of UInt range");
      return static_cast<std::uint32_t>(payload_.intValue);
    case ValueKind::UInt:
      if (!isUInt()) throw std::runtime_error("LargestUInt out of UInt range");
      return static_cast<std::uint32_t>(payload_.uintValue);
    case ValueKind::Double:
      // -0.5 is refused although cutting it would give 0; 4294967295.0 still passes.
      if (!doubleIn(payload_.realValue, 0.0, 4294967295.0)) {
        throw std::runtime_error("double out of UInt range");
      }
      return static_cast<std::uint32_t>(payload_.realValue);
    case ValueKind::String:
      return parseStoredText<std::uint32_t>(payload_.text, textToUInt32,
                                            "Type is not convertible to unsigned int");
    case ValueKind::Bool: return payload_.boolValue ? 1u : 0u;
    default: throw std::runtime_error("Value is not convertible to UInt.");
  }
}

LargestInt Value::getInt64() const {
  switch (kind()) {
    case ValueKind::Null: return 0;
    case ValueKind::Int: return payload_.intValue;
    case ValueKind::UInt:
      if (!isInt64()) throw std::runtime_error("LargestUInt out of Int64 range");
      return static_cast<LargestInt>(payload_.uintValue);
    case ValueKind::Double:
      // The whole range test is negated, so NaN, for which it is false, throws here and does not
      // reach the cast.
      if (!doubleBelow(payload_.realValue, -kTwoTo63, kTwoTo63)) {
        throw std::runtime_error("double out of Int64 range");
      }
      return static_cast<LargestInt>(payload_.realValue);
    case ValueKind::String:
      return parseStoredText<LargestInt>(payload_.text, textToInt64, "Type is not convertible to long long");
    case ValueKind::Bool: return payload_.boolValue ? 1 : 0;
    default: throw std::runtime_error("Value is not convertible to Int64.");
  }
}

LargestUInt Value::getUInt64() const {
  switch (kind()) {
    case ValueKind::Null: return 0;
    case ValueKind::Int:
      // For a stored signed integer this fails just when it is negative; any other one fits the
      // unsigned type.
      if (!isUInt64()) throw std::runtime_error("LargestInt out of UInt64 range");
      return static_cast<LargestUInt>(payload_.intValue);
    case ValueKind::UInt: return payload_.uintValue;
    case ValueKind::Double:
      // The largest double below 2^64 is 2^64 - 2048, so whatever passes fits the target.
      if (!doubleBelow(payload_.realValue, 0.0, kTwoTo64)) {
        throw std::runtime_error("double out of UInt64 range");
      }
      return static_cast<LargestUInt>(payload_.realValue);
    case ValueKind::String:
      return parseStoredText<LargestUInt>(payload_.text, textToUInt64,
                                          "Type is not convertible to unsigned long long");
    case ValueKind::Bool: return payload_.boolValue ? 1u : 0u;
    default: throw std::runtime_error("Value is not convertible to UInt64.");
  }
}

double Value::getDouble() const {
  switch (kind()) {
    case ValueKind::Null: return 0.0;
    // No range check is needed, but a large integer may lose its low digits: 2^53 + 1 becomes
    // 2^53.
    case ValueKind::Int: return static_cast<double>(payload_.intValue);
    case ValueKind::UInt: return static_cast<double>(payload_.uintValue);
    case ValueKind::Double: return payload_.realValue;
    case ValueKind::String:
      return parseStoredText<double>(payload_.text, textToDouble, "Type is not convertible to double");
    case ValueKind::Bool: return payload_.boolValue ? 1.0 : 0.0;
    default: throw std::runtime_error("Value is not convertible to double.");
  }
}

bool Value::getBool() const {
  switch (kind()) {
    case ValueKind::Null: return false;
    case ValueKind::Int: return payload_.intValue != 0;
    case ValueKind::UInt: return payload_.uintValue != 0;
    // Both 0.0 and -0.0 give false; NaN differs from 0.0 and gives true.
    case ValueKind::Double: return payload_.realValue != 0.0;
    // Tests for at least one unit before the NUL and does not parse the text, so "0" and "false"
    // give true.
    case ValueKind::String: return payload_.text != nullptr && payload_.text[0] != 0;
    case ValueKind::Bool: return payload_.boolValue;
    default: throw std::runtime_error("Value is not convertible to bool.");
  }
}

}  // namespace Json
