// Conversions with their range checks and messages, and the predicates.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>

#include "json/value/value.h"
#include "support/wide.h"

using Json::Value;
using Json::ValueKind;

namespace {

// Checks the scalar getters of Value and its type predicates with two tables, each walked by one
// loop. A conversion row pairs a value with a getter wrapped as a function and names one of three
// outcomes: a result, a runtime_error with an exact message, or an out_of_range. The builders ok,
// fails and outOfRange fill the fields that an outcome does not use, and the loop reads only those
// that it does. No row depends on another, and each runs under a trace that names it in a failure.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Powers of two are exact as doubles. Each of these is one past the largest 64-bit integer, signed
// or unsigned, and that largest integer has no double of its own: 2^64 - 1 rounds up to 2^64.
constexpr double kTwo63 = 9223372036854775808.0;
constexpr double kTwo64 = 18446744073709551616.0;

Value text(const char* ascii) { return Value(vorn_test::W(ascii).c_str()); }

// std::out_of_range derives from logic_error, not from runtime_error, so the two failures are
// separate types and neither can pass for the other.
enum class Outcome { Value, RuntimeError, OutOfRange };

struct ConversionCase {
  const char* what;
  Value value;
  // One return type serves all getters. Where long double has a 64-bit mantissa it holds every
  // 64-bit integer exactly; where it is no wider than double, the result and the expected literal
  // round alike.
  std::function<long double(const Value&)> convert;
  Outcome outcome;
  long double expected;     // for Outcome::Value
  const char* message;      // for Outcome::RuntimeError
};

// The wrappers catch nothing, so what a getter throws reaches the loop unchanged.
long double asInt(const Value& v) { return v.getInt(); }
long double asUInt(const Value& v) { return v.getUInt(); }
long double asInt64(const Value& v) { return static_cast<long double>(v.getInt64()); }
long double asUInt64(const Value& v) { return static_cast<long double>(v.getUInt64()); }
long double asDouble(const Value& v) { return v.getDouble(); }
long double asBool(const Value& v) { return v.getBool() ? 1 : 0; }

ConversionCase ok(const char* what, Value v, std::function<long double(const Value&)> f, long double r) {
  return {what, std::move(v), std::move(f), Outcome::Value, r, nullptr};
}
// The message pointer is stored, not copied, so it must outlive the table; string literals do.
ConversionCase fails(const char* what, Value v, std::function<long double(const Value&)> f,
                     const char* message) {
  return {what, std::move(v), std::move(f), Outcome::RuntimeError, 0, message};
}
// Takes no message, since for these rows only the type of the exception is checked.
ConversionCase outOfRange(const char* what, Value v, std::function<long double(const Value&)> f) {
  return {what, std::move(v), std::move(f), Outcome::OutOfRange, 0, nullptr};
}

TEST(Conversions, TableOfResultsAndFailures) {
  // Doubles are checked before truncation: 2147483647.5 fails for Int although it would truncate
  // to 2147483647, and -0.5 fails for UInt, while -0.0 equals zero and passes. The range messages
  // name the stored kind, so 2^31 held as UInt and as Int fail with different texts. Strings
  // follow other rules: parsing stops at the first character that does not fit, so "3.7" gives the
  // int 3, and "-1" wraps to 4294967295 as UInt where Value(-1) fails.
  const ConversionCase cases[] = {
      ok("int of 3.7", Value(3.7), asInt, 3),
      ok("int of -3.7", Value(-3.7), asInt, -3),
      ok("int of -2^31", Value(-2147483648.0), asInt, -2147483648.0L),
      fails("int of 2147483647.5", Value(2147483647.5), asInt, "double out of Int range"),
      fails("int of -2147483648.5", Value(-2147483648.5), asInt, "double out of Int range"),
      fails("int of NaN", Value(kNaN), asInt, "double out of Int range"),
      fails("int of UInt 2^31", Value(Json::LargestUInt(2147483648u)), asInt, "LargestUInt out of Int range"),
      fails("int of Int 2^31", Value(Json::LargestInt(2147483648)), asInt, "LargestInt out of Int range"),
      fails("int of array", Value(ValueKind::Array), asInt, "Value is not convertible to Int."),
      ok("int of true", Value(true), asInt, 1),
      ok("int of null", Value(), asInt, 0),
      fails("uint of -0.5", Value(-0.5), asUInt, "double out of UInt range"),
      ok("uint of -0.0", Value(-0.0), asUInt, 0),
      fails("uint of Int -1", Value(-1), asUInt, "LargestInt out of UInt range"),
      fails("uint of UInt 2^32", Value(Json::LargestUInt(4294967296u)), asUInt, "LargestUInt out of UInt range"),
      fails("uint of object", Value(ValueKind::Object), asUInt, "Value is not convertible to UInt."),
      fails("int64 of 2^63", Value(kTwo63), asInt64, "double out of Int64 range"),
      ok("int64 of -2^63", Value(-kTwo63), asInt64, -kTwo63),
      fails("int64 of UInt 2^63", Value(Json::LargestUInt(1) << 63), asInt64, "LargestUInt out of Int64 range"),
      fails("int64 of array", Value(ValueKind::Array), asInt64, "Value is not convertible to Int64."),
      fails("uint64 of 2^64", Value(kTwo64), asUInt64, "double out of UInt64 range"),
      ok("uint64 of largest double below 2^64", Value(18446744073709549568.0), asUInt64, 18446744073709549568.0L),
      fails("uint64 of Int -1", Value(-1), asUInt64, "LargestInt out of UInt64 range"),
      fails("uint64 of object", Value(ValueKind::Object), asUInt64, "Value is not convertible to UInt64."),
      ok("double of UInt max", Value(std::numeric_limits<Json::LargestUInt>::max()), asDouble, kTwo64),
      fails("double of array", Value(ValueKind::Array), asDouble, "Value is not convertible to double."),
      ok("bool of -0.0", Value(-0.0), asBool, 0),
      ok("bool of NaN", Value(kNaN), asBool, 1),
      ok("bool of text false", text("false"), asBool, 1),
      ok("bool of text 0", text("0"), asBool, 1),
      ok("bool of empty text", text(""), asBool, 0),
      fails("bool of object", Value(ValueKind::Object), asBool, "Value is not convertible to bool."),
      // String texts are parsed like the standard base-10 conversions.
      ok("int of '  42abc'", text("  42abc"), asInt, 42),
      ok("int of '3.7'", text("3.7"), asInt, 3),
      ok("int of '-2147483648'", text("-2147483648"), asInt, -2147483648.0L),
      ok("int of '+7'", text("+7"), asInt, 7),
      fails("int of 'abc'", text("abc"), asInt, "Type is not convertible to int"),
      fails("int of ''", text(""), asInt, "Type is not convertible to int"),
      fails("int of '  '", text("  "), asInt, "Type is not convertible to int"),
      outOfRange("int of '99999999999'", text("99999999999"), asInt),
      outOfRange("int of '2147483648'", text("2147483648"), asInt),
      ok("uint of '-1'", text("-1"), asUInt, 4294967295.0L),
      ok("uint of '4294967295'", text("4294967295"), asUInt, 4294967295.0L),
      outOfRange("uint of '4294967296'", text("4294967296"), asUInt),
      fails("uint of 'x'", text("x"), asUInt, "Type is not convertible to unsigned int"),
      ok("int64 of '-9223372036854775808'", text("-9223372036854775808"), asInt64, -kTwo63),
      outOfRange("int64 of '9223372036854775808'", text("9223372036854775808"), asInt64),
      fails("int64 of '-'", text("-"), asInt64, "Type is not convertible to long long"),
      ok("uint64 of '-1'", text("-1"), asUInt64, 18446744073709551615.0L),
      outOfRange("uint64 of '18446744073709551616'", text("18446744073709551616"), asUInt64),
      fails("uint64 of 'z'", text("z"), asUInt64, "Type is not convertible to unsigned long long"),
      ok("double of '3.7'", text("3.7"), asDouble, 3.7),
      ok("double of ' -2.5e3x'", text(" -2.5e3x"), asDouble, -2500),
      outOfRange("double of '1e400'", text("1e400"), asDouble),
      fails("double of 'e5'", text("e5"), asDouble, "Type is not convertible to double"),
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    switch (c.outcome) {
      case Outcome::Value:
        // The comparison is exact, without a tolerance. The row for the text "3.7" therefore
        // expects the double literal 3.7; a literal 3.7L would differ where long double is wider
        // than double.
        EXPECT_EQ(c.convert(c.value), c.expected);
        break;
      case Outcome::RuntimeError:
        try {
          c.convert(c.value);
          // Reached only when the getter returned normally. ADD_FAILURE is not fatal, so the
          // remaining rows still run; an exception of a type not caught here would end the loop.
          ADD_FAILURE() << "expected runtime_error";
        } catch (const std::out_of_range&) {
          ADD_FAILURE() << "got out_of_range";
        } catch (const std::runtime_error& error) {
          // Compares characters, not pointers, so the full stop that ends some messages and not
          // others counts.
          EXPECT_STREQ(error.what(), c.message);
        }
        break;
      case Outcome::OutOfRange:
        EXPECT_THROW(c.convert(c.value), std::out_of_range);
        break;
    }
  }
}

// Null gives an empty string, not the word "null", and an array throws instead of being written
// out.
TEST(Conversions, GetStringUsesTheWritersTextForms) {
  EXPECT_EQ(vorn_test::N(Value(0.5).getString()), "0.50");
  EXPECT_EQ(vorn_test::N(Value(true).getString()), "true");
  EXPECT_EQ(vorn_test::N(Value(-5).getString()), "-5");
  EXPECT_TRUE(Value().getString().empty());
  try {
    Value(ValueKind::Array).getString();
    // Ends the test when nothing was thrown. It returns from the function and throws nothing
    // itself by default, so the handler below does not see it.
    FAIL();
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Type is not convertible to string");
  }
}

struct PredicateCase {
  const char* what;
  Value value;
  // Rows fill these by position and all are bool, so a swapped pair compiles without complaint.
  // isNumeric has no column because it is expected to equal isDouble.
  bool isInt, isUInt, isInt64, isUInt64, isIntegral, isDouble;
};

TEST(Predicates, RangesPerKind) {
  // The answer depends on the number and not on the kind that stores it: 2147483647 is an Int
  // whether held as UInt or Double, and 2147483648 is not. Strings and bools are never numeric
  // here, even though getInt converts "12" and true.
  const PredicateCase cases[] = {
      {"Int -5", Value(-5), true, false, true, false, true, true},
      {"UInt 2^64-1", Value(std::numeric_limits<Json::LargestUInt>::max()), false, false, false, true, true, true},
      {"UInt 2^31-1", Value(Json::LargestUInt(2147483647)), true, true, true, true, true, true},
      {"UInt 2^31", Value(Json::LargestUInt(2147483648u)), false, true, true, true, true, true},
      {"UInt 2^63", Value(Json::LargestUInt(1) << 63), false, false, false, true, true, true},
      {"Double -0.0", Value(-0.0), true, true, true, true, true, true},
      {"Double 2.5", Value(2.5), false, false, false, false, false, true},
      {"Double 2147483647.0", Value(2147483647.0), true, true, true, true, true, true},
      {"Double 2147483648.0", Value(2147483648.0), false, true, true, true, true, true},
      {"Double -2147483648.0", Value(-2147483648.0), true, false, true, false, true, true},
      {"Double 4294967295.0", Value(4294967295.0), false, true, true, true, true, true},
      {"Double -2^63", Value(-kTwo63), false, false, true, false, true, true},
      {"Double 2^64", Value(kTwo64), false, false, false, false, false, true},
      {"Double 1e300", Value(1e300), false, false, false, false, false, true},
      {"Double NaN", Value(kNaN), false, false, false, false, false, true},
      {"String 12", text("12"), false, false, false, false, false, false},
      {"Bool", Value(false), false, false, false, false, false, false},
      {"Null", Value(), false, false, false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.value.isInt(), c.isInt);
    EXPECT_EQ(c.value.isUInt(), c.isUInt);
    EXPECT_EQ(c.value.isInt64(), c.isInt64);
    EXPECT_EQ(c.value.isUInt64(), c.isUInt64);
    // Being whole is not enough: the number must also fit a signed or unsigned 64-bit integer.
    // 2^64 and 1e300 are whole doubles, yet the table expects false for both.
    EXPECT_EQ(c.value.isIntegral(), c.isIntegral);
    // True for every number, also for one stored as an integer, so it does not tell that the
    // stored kind is Double.
    EXPECT_EQ(c.value.isDouble(), c.isDouble);
    EXPECT_EQ(c.value.isNumeric(), c.isDouble);
  }
}

}  // namespace
