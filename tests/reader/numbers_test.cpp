// Number tokens: integer kinds and their boundaries, overflow, reals with
// what the conversion makes of trailing units and out-of-range magnitudes.

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "reader_support.h"

using Json::ValueKind;
using reader_test::Parse;

namespace {

struct NumberCase {
  std::string text;
  std::string tree;
};

const std::vector<NumberCase> kNumbers = {
    {"0", "0"},
    {"-0", "0"},
    {"007", "7"},
    {"2147483647", "2147483647"},
    {"2147483648", "2147483648u"},
    {"-1", "-1"},
    {"-2147483648", "-2147483648"},
    {"-2147483649", "-2147483649"},
    {"9223372036854775807", "9223372036854775807u"},
    {"9223372036854775808", "9223372036854775808u"},
    {"18446744073709551615", "18446744073709551615u"},
    {"-9223372036854775808", "-9223372036854775808"},
    {"-9223372036854775807", "-9223372036854775807"},
    // More than 19 digits, but leading zeros count for nothing.
    {"000000000000000000000000018446744073709551615", "18446744073709551615u"},
    {"-00000000000000000000000000000000001", "-1"},
    // Reals.
    {"1.5", "1.5d"},
    {"1e3", "1000d"},
    {"1E+2", "100d"},
    {"-0.5", "-0.5d"},
    {"-0.0", "-0d"},
    {"5.", "5d"},
    {"-.5", "-0.5d"},
    {"0.1", "0.10000000000000001d"},
    {"1.7976931348623157e308", "1.7976931348623157e+308d"},
    {"4.9406564584124654e-324", "4.9406564584124654e-324d"},
    {"2.2250738585072011e-308", "2.2250738585072009e-308d"},
    // The conversion stops at the first unit that cannot continue the number.
    {"1-2", "1d"},
    {"1.2.3", "1.2d"},
    {"1+2", "1d"},
    {"-1-", "-1d"},
    {"1e5e5", "100000d"},
    // An exponent marker without digits is ignored like any trailing unit.
    {"1e", "1d"},
    {"1e+", "1d"},
    {"-2.5E-", "-2.5d"},
    // Magnitudes beyond the range of a double: infinity or zero, signed.
    {"1e+9999", "infd"},
    {"-1e+9999", "-infd"},
    {"1.7976931348623159e308", "infd"},
    {"123456789e99999999999999999999999", "infd"},
    {"1e-400", "0d"},
    {"-1e-400", "-0d"},
    {"2e-324", "0d"},
    {"0.000000000000000000000000000000000000000000001e-300", "0d"},
    {"1000000000000000000000e-99999999999999999999999", "0d"},
    // A 400-digit mantissa with a point is a real.
    {std::string(400, '9') + ".0", "infd"},
    // Longer than a short buffer: converted exactly like a short real.
    {"0." + std::string(40, '1') + "5", "0.1111111111111111d"},
    // Exactly halfway between 1 and the next double: ties to even; one more
    // digit far out decides upward.
    {"1.00000000000000011102230246251565404236316680908203125", "1d"},
    {"1.000000000000000111022302462515654042363166809082031251", "1.0000000000000002d"},
    {"1." + std::string(80, '0') + "e1", "10d"},
};

TEST(ReaderNumbers, TokensGiveTheirKindAndValue) {
  for (const NumberCase& c : kNumbers) {
    const Parse parse(c.text);
    EXPECT_TRUE(parse.parsed) << c.text << ": " << parse.message();
    EXPECT_EQ(parse.tree(), c.tree) << c.text;
  }
}

TEST(ReaderNumbers, IntegerKindsSplitAtTwoToTheThirtyFirst) {
  struct KindCase {
    const char* text;
    ValueKind kind;
  };
  const KindCase cases[] = {
      {"2147483647", ValueKind::Int},       {"2147483648", ValueKind::UInt},
      {"-2147483648", ValueKind::Int},      {"-9223372036854775808", ValueKind::Int},
      {"18446744073709551615", ValueKind::UInt}, {"0", ValueKind::Int},
      {"1.0", ValueKind::Double},           {"1e0", ValueKind::Double},
  };
  for (const KindCase& c : cases) {
    const Parse parse(std::string(c.text));
    EXPECT_EQ(parse.root.kind(), c.kind) << c.text;
  }
  EXPECT_EQ(Parse(std::string("-9223372036854775808")).root.intPayload(),
            std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(Parse(std::string("18446744073709551615")).root.uintPayload(),
            std::numeric_limits<std::uint64_t>::max());
}

struct BadNumber {
  std::string text;
  std::string message;
};

const std::vector<BadNumber> kBadNumbers = {
    {"-", "'-' is not a number."},
    {"--1", "'--1' is not a number."},
    {"-.", "'-.' is not a number."},
    {"-e5", "'-e5' is not a number."},
    {"-+1", "'-+1' is not a number."},
    {"18446744073709551616", "'18446744073709551616' is overflow."},
    {"99999999999999999999", "'99999999999999999999' is overflow."},
    {"-9223372036854775809", "'-9223372036854775809' is overflow."},
    {"-18446744073709551616", "'-18446744073709551616' is overflow."},
    {std::string(400, '7'), "'" + std::string(400, '7') + "' is overflow."},
};

TEST(ReaderNumbers, RefusedTokensAreRecordedAgainstTheWholeToken) {
  for (const BadNumber& c : kBadNumbers) {
    const std::string text = "[0, " + c.text + " ]";
    const Parse parse(text);
    SCOPED_TRACE(text);
    EXPECT_FALSE(parse.parsed);
    EXPECT_EQ(parse.message(), c.message);
    EXPECT_EQ(parse.marker(), "    ^" + std::string(c.text.size() - 1, '~'));
    EXPECT_EQ(parse.kind(), Json::TokenKind::Number);
    // The element was created and stays Null; the number is never assigned.
    EXPECT_EQ(parse.tree(), "[0,null]");
  }
}

TEST(ReaderNumbers, AFailedNumberAtTheRootLeavesItAsItWas) {
  const Parse parse(std::string("99999999999999999999"));
  EXPECT_FALSE(parse.parsed);
  EXPECT_EQ(parse.tree(), "\"old\"");
}

// The decimal point stays "." under a locale whose own is ",". Runs only
// where such a locale is installed.
TEST(ReaderNumbers, RealsIgnoreTheProcessLocale) {
  const char* const candidates[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE",
                                    "German_Germany.1252", "de-DE"};
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  const char* chosen = nullptr;
  for (const char* name : candidates) {
    if (std::setlocale(LC_ALL, name) != nullptr) {
      chosen = name;
      break;
    }
  }
  if (chosen == nullptr) GTEST_SKIP() << "no locale with a decimal comma is installed";
  const Parse point(std::string("[1.5, 2,5]"));
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_TRUE(point.parsed);
  EXPECT_EQ(point.tree(), "[1.5d,2,5]") << chosen;
}

}  // namespace
