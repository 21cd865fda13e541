// The text of a double against the C library's "%#.16g" / "%#.17g" forms:
// 16 significant digits, 17 when 16 do not read back, the fraction's padding
// zeros cut down to one. The writers decide between 16 and 17 digits without
// reading the text back, so this compares them with the plain rule on the
// values where the decision is delicate and on many values at random.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "json/writer/scalar_text.h"

namespace {

// The fraction's trailing zeros of a "%#g" text cut down to one; exponent
// forms keep their digits.
std::string trimmed(std::string text) {
  const std::size_t point = text.find('.');
  if (point == std::string::npos || text.find('e') != std::string::npos) return text;
  std::size_t last = text.size() - 1;
  while (last > point + 1 && text[last] == '0' && text[last - 1] == '0') --last;
  text.resize(last + 1);
  return text;
}

// The rule itself, with the C library doing the formatting and the reading.
std::string oracle(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%#.16g", value);
  if (std::strtod(text, nullptr) != value) std::snprintf(text, sizeof text, "%#.17g", value);
  return trimmed(text);
}

std::string written(double value) {
  const Json::WideString text = Json::doubleToText(value);
  return std::string(text.begin(), text.end());
}

double fromBits(std::uint64_t bits) {
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

TEST(DoubleTextOracle, TrimmingMatchesTheDocumentedForms) {
  EXPECT_EQ(trimmed("0.5000000000000000"), "0.50");
  EXPECT_EQ(trimmed("1.000000000000000"), "1.0");
  EXPECT_EQ(trimmed("1.000000000000000e+16"), "1.000000000000000e+16");
  EXPECT_EQ(oracle(0.1 + 0.2), "0.30000000000000004");
}

// Powers of two have a nearer neighbour below than above; their neighbours,
// subnormals, the extremes and values that need exactly 15, 16 or 17 digits.
TEST(DoubleTextOracle, DelicateValues) {
  const double kMax = std::numeric_limits<double>::max();
  const double cases[] = {
      0.0, -0.0, 1.0, 0.5, 2.0, 1024.0, 9007199254740992.0, 9007199254740993.0,
      std::ldexp(1.0, -1022), std::ldexp(1.0, -1023), std::ldexp(1.0, 1023),
      std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::min(),
      kMax, -kMax, 0.1, 0.2, 0.3, 1.0 / 3.0, 2.0 / 3.0, 123456789012345.6,
      1234567890123456.5, 0.30000000000000004, 1e15, 1e16, 1e17, 1e21, 1e22, 1e23,
      5e-324, 1e-5, 1e-4, 123.456, -65.613616999999977, 2.2250738585072009e-308,
  };
  for (double value : cases) {
    for (double near : {value, std::nextafter(value, 0.0), std::nextafter(value, kMax)}) {
      EXPECT_EQ(written(near), oracle(near)) << std::hexfloat << near;
    }
  }
  for (int exponent = -1074; exponent <= 1023; ++exponent) {
    const double power = std::ldexp(1.0, exponent);
    for (double value : {power, std::nextafter(power, 0.0), std::nextafter(power, kMax), 3 * power}) {
      if (!std::isfinite(value)) continue;
      ASSERT_EQ(written(value), oracle(value)) << std::hexfloat << value;
    }
  }
  for (int exponent = -323; exponent <= 308; ++exponent) {
    const double power = std::strtod(("1e" + std::to_string(exponent)).c_str(), nullptr);
    for (double value : {power, std::nextafter(power, 0.0), std::nextafter(power, kMax)}) {
      ASSERT_EQ(written(value), oracle(value)) << std::hexfloat << value;
    }
  }
}

TEST(DoubleTextOracle, RandomBitPatternsAndDecimals) {
  std::mt19937_64 random(20261222);
  constexpr int kSamples = 200000;
  for (int k = 0; k < kSamples; ++k) {
    const double value = fromBits(random());
    if (!std::isfinite(value)) continue;
    ASSERT_EQ(written(value), oracle(value)) << std::hexfloat << value;
  }
  // Decimal texts of 1 to 17 digits, as documents hold them.
  char text[64];
  for (int k = 0; k < kSamples; ++k) {
    const int digits = 1 + static_cast<int>(random() % 17);
    std::string mantissa = std::to_string(random() % 100000000000000000u);
    mantissa.resize(std::min<std::size_t>(mantissa.size(), static_cast<std::size_t>(digits)));
    const int exponent = static_cast<int>(random() % 80) - 40;
    std::snprintf(text, sizeof text, "%s%se%d", (random() & 1) ? "-" : "", mantissa.c_str(),
                  exponent);
    const double value = std::strtod(text, nullptr);
    ASSERT_EQ(written(value), oracle(value)) << text;
  }
}

}  // namespace
