// The text of a double against the plain rule of the "%#.16g" / "%#.17g"
// forms: 16 significant digits, 17 when 16 do not read back, the fraction's
// padding zeros cut down to one. The writers decide between 16 and 17 digits
// without reading the text back, so this compares them with the rule on the
// values where the decision is delicate and on many values at random.

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <system_error>

#include "json/number_text/decimal_real.h"
#include "json/number_text/scalar_text.h"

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

// Whether `text` reads back as `value`, through the library's exact decimal
// reader: the standard from_chars and the C library's strtod each misround
// some texts on one Windows runtime. The reader itself is checked against
// values the compiler rounds (tests/value/decimal_real_test.cpp).
bool readsBack(const std::string& text, double value) {
  double read = 0.0;
  const auto result = Json::readDecimalReal(text.data(), text.data() + text.size(), read);
  return result.ec == std::errc() && read == value;
}

// "%#.<precision>g" in the C locale. The digits come from to_chars with a
// precision, which rounds correctly by definition, as printf does on some
// platforms only (a Windows runtime prints 4.595598024446677e+25 with a
// wrong last digit).
std::string alternateG(double value, int precision) {
  char scientific[64];
  const auto end = std::to_chars(scientific, scientific + sizeof scientific, value,
                                 std::chars_format::scientific, precision - 1).ptr;
  const std::string text(scientific, end);  // [-]d.ddd...e(+|-)XX
  const std::size_t e = text.find('e');
  const bool negative = text[0] == '-';
  std::string digits;
  for (std::size_t k = negative ? 1 : 0; k < e; ++k) {
    if (text[k] != '.') digits.push_back(text[k]);
  }
  const int exponent = std::atoi(text.c_str() + e + 1);
  std::string out = negative ? "-" : "";
  if (exponent < -4 || exponent >= precision) {
    out += digits.substr(0, 1) + "." + digits.substr(1) + text.substr(e);
  } else if (exponent < 0) {
    out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  } else {
    const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
    out += digits.substr(0, whole) + "." + digits.substr(whole);
  }
  return out;
}

// The rule itself: 16 digits, 17 when 16 do not read back, trimmed.
std::string oracle(double value) {
  const std::string sixteen = alternateG(value, 16);
  return trimmed(readsBack(sixteen, value) ? sixteen : alternateG(value, 17));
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

#if defined(__GLIBC__)
// Where the C library rounds correctly, the model agrees with its printf.
TEST(DoubleTextOracle, ModelMatchesPrintf) {
  const double cases[] = {0.0, -0.0, 1.0, 0.5, 1e15, 1e16, 1e-4, 1e-5, 123.456, -65.613616999999977,
                          0.1 + 0.2, 5e-324, 1.7976931348623157e308, 4.5955980244466766e+25};
  char text[64];
  for (double value : cases) {
    for (int precision : {16, 17}) {
      std::snprintf(text, sizeof text, "%#.*g", precision, value);
      EXPECT_EQ(alternateG(value, precision), text) << precision << " digits of " << value;
    }
  }
}
#endif

TEST(DoubleTextOracle, TrimmingMatchesTheDocumentedForms) {
  EXPECT_EQ(trimmed("0.5000000000000000"), "0.50");
  EXPECT_EQ(trimmed("1.000000000000000"), "1.0");
  EXPECT_EQ(trimmed("1.000000000000000e+16"), "1.000000000000000e+16");
  EXPECT_EQ(oracle(0.1 + 0.2), "0.30000000000000004");
  EXPECT_EQ(oracle(std::ldexp(1.0, -530)), "2.8451311993408992e-160");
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
