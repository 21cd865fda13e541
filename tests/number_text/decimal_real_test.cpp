// Reading decimal reals: correctly rounded on every platform, with the
// prefix, special-word and out-of-range rules of the standard conversion.
// Each case runs through the reader the platform uses and through the
// portable one, whichever of them the platform uses.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

#include "json/number_text/decimal_real.h"

namespace {

using ReadReal = std::from_chars_result (*)(const char*, const char*, double&) noexcept;

// Both readers run through the same tables, so the name is what tells a failure in one from a
// failure in the other.
struct NamedReader {
  const char* name;
  ReadReal read;
};

const NamedReader kReaders[] = {
    {"platform", Json::readDecimalReal},
    {"portable", Json::readDecimalRealPortable},
};

// One text and everything a read of it must report. The consumed count runs from the start of the
// text and includes the sign, so "-0.0" gives 4, while "1e+" gives 1 because an exponent without
// digits is left unread.
struct RealCase {
  std::string text;
  std::size_t consumed;
  std::errc outcome;
  double expected;  // written as a literal: the compiler rounds it exactly
};

// Comparing bytes tells -0.0 from 0.0, which == treats as equal, so the "-0.0" row also checks the
// sign.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(DecimalReal, CorrectlyRoundedValuesAndPrefixes) {
  const double inf = std::numeric_limits<double>::infinity();
  // 9007199254740993 is 2^53 + 1, midway between the doubles 2^53 and 2^53 + 2. Alone it ties to
  // the even 9007199254740992; the 1 after a thousand zeros puts it above the midpoint, so it must
  // give 9007199254740994. A reader that ignored distant digits would fail here.
  const std::string halfwayAbove2To53 = "9007199254740993." + std::string(1000, '0') + "1";
  const RealCase cases[] = {
      {"0.1", 3, std::errc(), 0.1},
      {"4.595598024446677e+25", 21, std::errc(), 4.595598024446677e+25},
      {"2.845131199340899e-160", 22, std::errc(), 2.845131199340899e-160},
      {"2.8451311993408992e-160", 23, std::errc(), 2.8451311993408992e-160},
      {"2.2250738585072011e-308", 23, std::errc(), 2.2250738585072011e-308},
      {"1.7976931348623157e308", 22, std::errc(), 1.7976931348623157e308},
      {"4.9406564584124654e-324", 23, std::errc(), 4.9406564584124654e-324},
      {"2.4703282292062328e-324", 23, std::errc(), 4.9406564584124654e-324},
      {"9007199254740993", 16, std::errc(), 9007199254740992.0},  // ties to even
      {halfwayAbove2To53, halfwayAbove2To53.size(), std::errc(), 9007199254740994.0},
      {"0.1000000000000000055511151231257827021181583404541015625", 57, std::errc(), 0.1},
      {"123456789012345678901234567890", 30, std::errc(), 123456789012345678901234567890.0},
      {"1e23", 4, std::errc(), 1e23},
      {"-0.0", 4, std::errc(), -0.0},
      {"0e999999999999", 14, std::errc(), 0.0},
      {"007.50", 6, std::errc(), 7.5},
      {".5", 2, std::errc(), 0.5},
      {"-.5e1", 5, std::errc(), -5.0},
      {"1.2.3", 3, std::errc(), 1.2},
      {"1-2", 1, std::errc(), 1.0},
      {"1e", 1, std::errc(), 1.0},
      {"1e+", 1, std::errc(), 1.0},
      {"2E-2x", 4, std::errc(), 0.02},
      {"-inf", 4, std::errc(), -inf},
      {"Infinity", 8, std::errc(), inf},
      // The written exponent saturates; digits that move the point still count.
      {"1e-99999999999999999999", 23, std::errc::result_out_of_range, 12345.0},
      {"0e99999999999999999999", 22, std::errc(), 0.0},
      {"0." + std::string(500, '0') + "1e520", 507, std::errc(), 1e19},
      {std::string(500, '0') + "1e-20", 505, std::errc(), 1e-20},
      {"1" + std::string(900, '0') + "e-890", 906, std::errc(), 1e10},
  };
  for (const NamedReader& reader : kReaders) {
    for (const auto& c : cases) {
      // The label is cut at 60 characters so that the rows with hundreds of zeros stay readable in
      // a failure message.
      SCOPED_TRACE(std::string(reader.name) + ": " +
                   (c.text.size() > 60 ? c.text.substr(0, 60) + "..." : c.text));
      // The same number stands as the expected value of the out-of-range row, which therefore
      // passes only if the reader leaves its target untouched. Change the two together.
      double value = 12345.0;
      const auto result = reader.read(c.text.data(), c.text.data() + c.text.size(), value);
      EXPECT_EQ(result.ec, c.outcome);
      EXPECT_EQ(static_cast<std::size_t>(result.ptr - c.text.data()), c.consumed);
      EXPECT_TRUE(sameBits(value, c.expected)) << value << " vs " << c.expected;
    }
  }
}

TEST(DecimalReal, NotANumberAndOutOfRange) {
  for (const NamedReader& reader : kReaders) {
    SCOPED_TRACE(reader.name);
    double value = 7.0;
    const std::string nan = "nan";
    auto result = reader.read(nan.data(), nan.data() + nan.size(), value);
    EXPECT_EQ(result.ec, std::errc());
    // NaN compares unequal even to itself and has many bit patterns, so it is tested by class here
    // and not as a row of the table above.
    EXPECT_TRUE(std::isnan(value));

    // None of these has a digit where the number must begin. A leading plus is refused, although
    // one inside an exponent is accepted, as in "4.595598024446677e+25".
    for (const std::string text : {"-", ".", "e5", "--1", "+1", ""}) {
      // Set again for each text, so a value stored by one failing read can't make the next one
      // fail too.
      value = 7.0;
      result = reader.read(text.data(), text.data() + text.size(), value);
      EXPECT_EQ(result.ec, std::errc::invalid_argument) << text;
      EXPECT_EQ(value, 7.0) << text;
    }
    // 2.4703282292062327e-324 lies just under half the smallest subnormal and would round to zero,
    // so it is out of range, while the same digits ending in 8 read as that subnormal in the first
    // test. At the top, 1.7976931348623159e308 is past the point that still rounds to the largest
    // double.
    for (const std::string text : {"1e400", "-1e400", "1e-400", "2.4703282292062327e-324",
                                   "1.7976931348623159e308", "1e99999999999999999999"}) {
      value = 7.0;
      result = reader.read(text.data(), text.data() + text.size(), value);
      EXPECT_EQ(result.ec, std::errc::result_out_of_range) << text;
      // A number out of range is still consumed whole, unlike a malformed one, so the end pointer
      // must reach the end of the text.
      EXPECT_EQ(static_cast<std::size_t>(result.ptr - text.data()), text.size()) << text;
      EXPECT_EQ(value, 7.0) << text;
    }
  }
}

}  // namespace
