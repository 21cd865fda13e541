// The exact mid-range path of a double's text against the path it stands in
// for, the one that starts from the shortest digits (today's formatter for
// every double), over a large table of the values the mid-range path takes:
// its edges, values whose 16th digit is a tie, powers of two and ten with
// their neighbours, random bit patterns and random short decimals.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "json/number_text/double_text.h"
#include "json/number_text/scalar_text.h"

namespace {

std::string narrow(const Json::WideChar* text, std::size_t length) {
  return std::string(text, text + length);
}

// Which of the two paths wrote `value`'s text.
enum class Path { MidRange, Shortest };

Path expectSameText(double value) {
  Json::WideChar general[Json::kNumberTextUnits];
  Json::WideChar midRange[Json::kNumberTextUnits];
  const std::size_t generalLength = Json::formatDoubleByShortestDigits(value, general);
  const std::size_t midRangeLength = Json::formatMidRangeDouble(value, midRange);
  Json::WideChar chosen[Json::kNumberTextUnits];
  const std::size_t chosenLength = Json::formatDouble(value, chosen);
  EXPECT_EQ(narrow(chosen, chosenLength), narrow(general, generalLength)) << std::hexfloat << value;
  if (midRangeLength == 0) return Path::Shortest;
  EXPECT_EQ(narrow(midRange, midRangeLength), narrow(general, generalLength)) << std::hexfloat << value;
  return Path::MidRange;
}

void expectAll(const std::vector<double>& values) {
  for (double value : values) {
    expectSameText(value);
    expectSameText(-value);
    if (::testing::Test::HasFailure()) return;
  }
}

double fromBits(std::uint64_t bits) {
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

#if defined(__SIZEOF_INT128__)
TEST(DoubleTextPaths, MidRangeTakesItsRangeAndNothingElse) {
  for (double value : {1e-5, 0.1, 1.0, 123.456, 9.999999999999998e15}) {
    EXPECT_EQ(expectSameText(value), Path::MidRange) << value;
  }
  for (double value : {0.0, 9.99999e-6, 1e16, 1e300, 5e-324, -1e-300}) {
    EXPECT_EQ(expectSameText(value), Path::Shortest) << value;
  }
}
#else
TEST(DoubleTextPaths, WithoutWideIntegersEveryValueTakesTheShortestDigits) {
  Json::WideChar text[Json::kNumberTextUnits];
  EXPECT_EQ(Json::formatMidRangeDouble(0.1, text), 0u);
}
#endif

TEST(DoubleTextPaths, EdgesTiesAndPowers) {
  std::vector<double> values;
  const double kMax = std::numeric_limits<double>::max();
  for (double edge : {1e-5, 1e-4, 1e-3, 0.1, 1.0, 1e15, 1e16, 9007199254740992.0, 4503599627370496.0}) {
    double below = edge, above = edge;
    for (int k = 0; k < 64; ++k) {
      values.push_back(below);
      values.push_back(above);
      below = std::nextafter(below, 0.0);
      above = std::nextafter(above, kMax);
    }
  }
  for (int exponent = -17; exponent <= 54; ++exponent) {
    const double power = std::ldexp(1.0, exponent);
    for (double value : {power, std::nextafter(power, 0.0), std::nextafter(power, kMax), 3 * power,
                         5 * power, 7 * power}) {
      values.push_back(value);
    }
  }
  for (int exponent = -5; exponent <= 16; ++exponent) {
    const double power = std::strtod(("1e" + std::to_string(exponent)).c_str(), nullptr);
    for (double value : {power, std::nextafter(power, 0.0), std::nextafter(power, kMax)}) values.push_back(value);
  }
  // Exact binary values whose 17th significant digit is a 5 followed by
  // nothing: rounding to 16 digits is a tie.
  std::mt19937_64 random(7);
  for (int k = 0; k < 20000; ++k) {
    const std::uint64_t whole = 100000000000000u + random() % 900000000000000u;  // 15 digits
    values.push_back(static_cast<double>(whole) + 0.5);
    values.push_back(static_cast<double>(whole / 10) + 0.25);
    values.push_back(static_cast<double>(whole / 100) + 0.125);
    values.push_back(static_cast<double>(whole % 1000) + 0.0625);
  }
  expectAll(values);
}

TEST(DoubleTextPaths, RandomBitPatternsInTheMidRange) {
  std::mt19937_64 random(20261225);
  std::vector<double> values;
  // Biased exponents of 2^-17 to 2^53.
  for (int k = 0; k < 1000000; ++k) {
    const std::uint64_t biased = 1023 - 17 + random() % 71;
    values.push_back(fromBits((biased << 52) | (random() >> 12)));
  }
  expectAll(values);
}

TEST(DoubleTextPaths, RandomDecimalsAsDocumentsHoldThem) {
  std::mt19937_64 random(20261226);
  std::vector<double> values;
  char text[64];
  for (int k = 0; k < 1000000; ++k) {
    const int digits = 1 + static_cast<int>(random() % 17);
    std::string mantissa = std::to_string(random() % 100000000000000000u);
    mantissa.resize(std::min<std::size_t>(mantissa.size(), static_cast<std::size_t>(digits)));
    const int exponent = static_cast<int>(random() % 36) - 22;
    std::snprintf(text, sizeof text, "%se%d", mantissa.c_str(), exponent);
    values.push_back(std::strtod(text, nullptr));
  }
  expectAll(values);
}

}  // namespace
