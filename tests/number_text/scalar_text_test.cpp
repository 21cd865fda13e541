// The text forms of numbers and booleans: integers, doubles (with the
// 17-digit and non-finite fixes) and the two literals.

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cmath>
#include <limits>
#include <string>

#include "json/number_text/scalar_text.h"
#include "support/wide.h"

using Json::WideString;
using vorn_test::N;
using vorn_test::W;

namespace {

// Pins the exact text that doubles, integers and booleans turn into, with each result passed
// through N for comparison with a plain string. One table drives the spelling of doubles, while a
// second test parses the text back, so lost precision shows up apart from a wrong form. The locale
// test changes process-wide state and restores it before it ends.
struct DoubleCase {
  double value;
  const char* text;
};

const DoubleCase kDoubleCases[] = {
    {0.0, "0.0"},
    {-0.0, "-0.0"},
    {1.0, "1.0"},
    {10.0, "10.0"},
    {100.0, "100.0"},
    {0.5, "0.50"},
    {0.1, "0.10"},
    {2.5, "2.50"},
    {-2.25, "-2.250"},
    {1234.5678, "1234.56780"},
    {1.0 / 3.0, "0.3333333333333333"},
    {1e15, "1000000000000000."},
    {1e16, "1.000000000000000e+16"},
    {1e-7, "1.000000000000000e-07"},
    {1e100, "1.000000000000000e+100"},
    {0.0001, "0.00010"},
    {1e-5, "1.000000000000000e-05"},
    // 16 digits would read back as another number: 17 are used.
    {0.1 + 0.2, "0.30000000000000004"},
    {1e16 + 2, "10000000000000002."},
    {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
    {std::numeric_limits<double>::denorm_min(), "4.940656458412465e-324"},
    // Non-finite numbers become JSON that reads back sensibly.
    {std::numeric_limits<double>::quiet_NaN(), "null"},
    {std::numeric_limits<double>::infinity(), "1e+9999"},
    {-std::numeric_limits<double>::infinity(), "-1e+9999"},
};

TEST(DoubleToText, MatchesTheAlternateFormWithTrimmedPadding) {
  for (const auto& c : kDoubleCases) {
    // Comparing text tells -0.0 from 0.0 and lets NaN, which equals nothing, be a row.
    EXPECT_EQ(N(Json::doubleToText(c.value)), c.text) << "value " << c.value;
  }
}

TEST(DoubleToText, EveryFiniteTextReadsBackAsTheSameDouble) {
  // 9007199254740993 is 2^53 + 1, which no double holds: the literal itself already rounds to
  // 9007199254740992.
  const double samples[] = {0.1 + 0.2, 1.0 / 3.0, 2.0 / 3.0, 5e-324, 1.7976931348623157e308,
                            123456789012345678.0, 9007199254740993.0, -1e-300, 3.141592653589793};
  for (double value : samples) {
    const std::string text = N(Json::doubleToText(value));
    // Exact equality, no tolerance. strtod follows the process locale, so this needs one whose
    // decimal point is ".".
    EXPECT_EQ(std::strtod(text.c_str(), nullptr), value) << text;
  }
}

TEST(DoubleToText, IgnoresTheProcessLocale) {
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // Copied because a later setlocale call may overwrite the string it returned.
  const std::string saved = previous ? previous : "C";
  // A locale with a decimal comma, when the machine has one.
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) std::setlocale(LC_NUMERIC, "de_DE");
  // EXPECT rather than ASSERT, so that a mismatch still reaches the restore below.
  EXPECT_EQ(N(Json::doubleToText(2.5)), "2.50");
  EXPECT_EQ(N(Json::doubleToText(1e-7)), "1.000000000000000e-07");
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(IntegerToText, SignedAndUnsignedExtremes) {
  EXPECT_EQ(N(Json::largestIntToText(0)), "0");
  EXPECT_EQ(N(Json::largestIntToText(-1)), "-1");
  // The magnitude is one more than the largest int64, so plain negation would overflow.
  EXPECT_EQ(N(Json::largestIntToText(std::numeric_limits<std::int64_t>::min())), "-9223372036854775808");
  EXPECT_EQ(N(Json::largestIntToText(std::numeric_limits<std::int64_t>::max())), "9223372036854775807");
  EXPECT_EQ(N(Json::largestUIntToText(0)), "0");
  EXPECT_EQ(N(Json::largestUIntToText(std::numeric_limits<std::uint64_t>::max())), "18446744073709551615");
}

TEST(BoolToText, Literals) {
  EXPECT_EQ(N(Json::boolToText(true)), "true");
  EXPECT_EQ(N(Json::boolToText(false)), "false");
}

}  // namespace
