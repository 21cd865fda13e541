// The portable decimal reader on the texts where rounding is delicate: the
// exact decimal value of a double, the exact midpoint between two
// neighbouring doubles and texts just either side of it, built here in
// decimal digit arithmetic (independent of the reader's binary arithmetic);
// many random decimals against the platform's conversion where that is
// exact; and the rounding step from approximations several doubles off.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <system_error>

#include "json/number_text/decimal_digits.h"
#include "json/number_text/decimal_real.h"
#include "json/number_text/exact_decimal.h"

namespace {

// A non-negative decimal: the integer `digits` times 10^exponent.
struct Decimal {
  std::string digits;
  int exponent;
};

std::string textOf(const Decimal& number) { return number.digits + "e" + std::to_string(number.exponent); }

// The exact decimal value of a finite positive double. Every double has at
// most 767 significant digits, so 780 digits in scientific form are exact.
Decimal exactly(double value) {
  char text[900];
  const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 779).ptr;
  const std::string written(text, end);  // d.ddd...e(+|-)XX
  const std::size_t e = written.find('e');
  Decimal out{written.substr(0, 1) + written.substr(2, e - 2), 0};
  out.exponent = std::stoi(written.substr(e + 1)) - static_cast<int>(out.digits.size() - 1);
  return out;
}

// Digits of `number` with its exponent lowered to `exponent`.
std::string digitsAt(const Decimal& number, int exponent) {
  return number.digits + std::string(static_cast<std::size_t>(number.exponent - exponent), '0');
}

// The exact midpoint of two decimals: their sum, times 10 so that halving
// stays exact, halved.
Decimal midpoint(const Decimal& a, const Decimal& b) {
  const int exponent = std::min(a.exponent, b.exponent);
  std::string x = digitsAt(a, exponent);
  std::string y = digitsAt(b, exponent);
  if (x.size() < y.size()) std::swap(x, y);
  y.insert(0, x.size() - y.size(), '0');
  std::string sum(x.size() + 1, '0');
  int carry = 0;
  for (std::size_t k = x.size(); k-- > 0;) {
    const int digit = (x[k] - '0') + (y[k] - '0') + carry;
    sum[k + 1] = static_cast<char>('0' + digit % 10);
    carry = digit / 10;
  }
  sum[0] = static_cast<char>('0' + carry);
  sum.push_back('0');
  std::string half;
  int rest = 0;
  for (char unit : sum) {
    const int current = rest * 10 + (unit - '0');
    half.push_back(static_cast<char>('0' + current / 2));
    rest = current % 2;
  }
  // Without leading or trailing zeros, so that cutting digits lowers it.
  const std::size_t first = half.find_first_not_of('0');
  const std::size_t last = half.find_last_not_of('0');
  return {half.substr(first, last + 1 - first), exponent - 1 + static_cast<int>(half.size() - 1 - last)};
}

double readPortable(const std::string& text) {
  double value = -1.0;
  const auto result = Json::readDecimalRealPortable(text.data(), text.data() + text.size(), value);
  EXPECT_EQ(result.ec, std::errc()) << text;
  EXPECT_EQ(result.ptr, text.data() + text.size()) << text;
  return value;
}

bool isEven(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return (bits & 1) == 0;
}

double fromBits(std::uint64_t bits) {
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Each double reads from its exact value; its upper midpoint reads as the
// even one of the two; the midpoint plus a 1 in its 25th decimal place
// after its last digit goes up, and the midpoint cut to 25 significant
// digits goes down.
void expectMidpointRules(double value) {
  const double next = std::nextafter(value, std::numeric_limits<double>::infinity());
  ASSERT_EQ(readPortable(textOf(exactly(value))), value) << std::hexfloat << value;
  if (!std::isfinite(next)) return;
  const Decimal middle = midpoint(exactly(value), exactly(next));
  ASSERT_EQ(readPortable(textOf(middle)), isEven(value) ? value : next) << textOf(middle);
  const Decimal above{middle.digits + std::string(24, '0') + "1", middle.exponent - 25};
  ASSERT_EQ(readPortable(textOf(above)), next) << textOf(above);
  if (middle.digits.size() > 25) {
    const std::size_t cut = middle.digits.size() - 25;
    const Decimal below{middle.digits.substr(0, 25), middle.exponent + static_cast<int>(cut)};
    ASSERT_EQ(readPortable(textOf(below)), value) << textOf(below);
  }
}

// The subnormal cases pin a fault of an earlier reader that started from
// the C library's strtod: on one Windows runtime strtod reads the 758-digit
// midpoint of the two smallest subnormals as the smallest normal double, and
// a bounded walk from there ended far from the nearest double.
TEST(PortableDecimalReal, MidpointsOfDelicateDoubles) {
  const double kMax = std::numeric_limits<double>::max();
  const double cases[] = {
      std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::min(),
      std::nextafter(std::numeric_limits<double>::min(), 0.0), std::nextafter(kMax, 0.0), kMax,
      1.0, 0.1, 9007199254740992.0, 4.595598024446677e+25, 2.845131199340899e-160, 1e23, 5e-324,
  };
  for (double value : cases) expectMidpointRules(value);
  for (int exponent = -1074; exponent <= 1023; exponent += 7) {
    expectMidpointRules(std::ldexp(1.0, exponent));
  }
}

TEST(PortableDecimalReal, MidpointsOfRandomDoubles) {
  std::mt19937_64 random(20261224);
  for (int k = 0; k < 4000; ++k) {
    const double value = std::fabs(fromBits(random()));
    if (!std::isfinite(value) || value == 0.0) continue;
    expectMidpointRules(value);
  }
}

// The shortest text of a double and its 17-digit text read back as it.
TEST(PortableDecimalReal, RoundTripsOfRandomDoubles) {
  std::mt19937_64 random(7);
  char text[64];
  for (int k = 0; k < 200000; ++k) {
    const double value = fromBits(random());
    if (!std::isfinite(value)) continue;
    auto end = std::to_chars(text, text + sizeof text, value).ptr;
    ASSERT_EQ(readPortable(std::string(text, end)), value) << std::string(text, end);
    end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 16).ptr;
    ASSERT_EQ(readPortable(std::string(text, end)), value) << std::string(text, end);
  }
}

#if defined(__GLIBC__)
// Where the platform's conversion is exact, the two agree on random decimal
// texts of every length the documents hold and some longer.
TEST(PortableDecimalReal, AgreesWithThePlatformOnRandomDecimals) {
  std::mt19937_64 random(1224);
  for (int k = 0; k < 300000; ++k) {
    const int digits = 1 + static_cast<int>(random() % (k % 10 == 0 ? 60 : 20));
    std::string text = (random() & 1) ? "-" : "";
    for (int d = 0; d < digits; ++d) text.push_back(static_cast<char>('0' + random() % 10));
    if (random() & 1) text.insert(text.size() - static_cast<std::size_t>(random() % digits), ".");
    text += "e" + std::to_string(static_cast<int>(random() % 700) - 350);
    double platform = 0.0;
    double portable = 0.0;
    const auto expected = std::from_chars(text.data(), text.data() + text.size(), platform);
    const auto read = Json::readDecimalRealPortable(text.data(), text.data() + text.size(), portable);
    ASSERT_EQ(read.ec, expected.ec) << text;
    ASSERT_EQ(read.ptr, expected.ptr) << text;
    if (expected.ec == std::errc()) {
      ASSERT_EQ(std::memcmp(&platform, &portable, sizeof platform), 0) << text;
    }
  }
}
#endif

// From an approximation several doubles off either way, or from zero or
// infinity for numbers at the ends of the range (where the first
// approximation may fall outside it), the rounding step reaches the nearest
// double, or reports that it is zero or beyond the largest.
TEST(PortableDecimalReal, RoundingStepFromDistantApproximations) {
  const double kMax = std::numeric_limits<double>::max();
  const double kTiny = std::numeric_limits<double>::denorm_min();
  struct Case {
    std::string text;
    double nearest;  // 0 when the nearest is zero or beyond the largest
    double start;    // the approximation the offsets are taken from
  };
  const Case cases[] = {
      {"0.1", 0.1, 0.1},
      // Ties between an even double and an odd one above it, then below it.
      {"9007199254740993", 9007199254740992.0, 9007199254740992.0},
      {"9007199254740995", 9007199254740996.0, 9007199254740996.0},
      {"2.2250738585072011e-308", 2.2250738585072011e-308, 2.2250738585072011e-308},
      {"1.7976931348623157e308", kMax, HUGE_VAL},
      {"1.7976931348623158e308", kMax, HUGE_VAL},
      {"1.7976931348623159e308", 0.0, HUGE_VAL},
      {"1.7976931348623159e308", 0.0, kMax},
      {"4.9406564584124654e-324", kTiny, 0.0},
      {"2.4703282292062328e-324", kTiny, 0.0},
      {"2.4703282292062327e-324", 0.0, 0.0},
      {"2.4703282292062327e-324", 0.0, kTiny},
  };
  for (const Case& c : cases) {
    Json::DecimalDigits number;
    Json::scanDecimal(c.text.data(), c.text.data() + c.text.size(), number);
    for (int offset = -6; offset <= 6; ++offset) {
      double approximation = c.start;
      for (int step = 0; step < std::abs(offset) && std::isfinite(approximation); ++step) {
        approximation = std::nextafter(approximation, offset < 0 ? 0.0 : HUGE_VAL);
      }
      SCOPED_TRACE(c.text + " from " + std::to_string(offset) + " doubles off " +
                   std::to_string(c.start));
      const bool found = Json::roundToNearestDouble(number, approximation);
      EXPECT_EQ(found, c.nearest != 0.0);
      if (found) {
        EXPECT_EQ(approximation, c.nearest);
      }
    }
  }
}

}  // namespace
