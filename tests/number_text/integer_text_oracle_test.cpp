// The integer texts against the plain digit loop they replaced (one digit per
// division, least significant first), on the edges of every digit count and
// on a large table of random values; and their lengths, which writers that
// only count use without forming the text.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "json/number_text/scalar_text.h"

namespace {

std::u16string plainDigits(std::uint64_t magnitude, bool negative) {
  char16_t buffer[25];
  char16_t* cursor = buffer + 25;
  do {
    *--cursor = static_cast<char16_t>(u'0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (negative) *--cursor = u'-';
  return std::u16string(cursor, buffer + 25);
}

std::u16string oracleSigned(std::int64_t value) {
  const bool negative = value < 0;
  return plainDigits(negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value),
                     negative);
}

std::string narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

void expectSigned(std::int64_t value) {
  Json::WideChar text[Json::kNumberTextUnits];
  const std::size_t length = Json::formatLargestInt(value, text);
  const std::u16string expected = oracleSigned(value);
  ASSERT_EQ(narrow(std::u16string(text, length)), narrow(expected)) << value;
  ASSERT_EQ(Json::largestIntTextLength(value), expected.size()) << value;
  ASSERT_EQ(narrow(Json::largestIntToText(value)), narrow(expected)) << value;
}

void expectUnsigned(std::uint64_t value) {
  Json::WideChar text[Json::kNumberTextUnits];
  const std::size_t length = Json::formatLargestUInt(value, text);
  const std::u16string expected = plainDigits(value, false);
  ASSERT_EQ(narrow(std::u16string(text, length)), narrow(expected)) << value;
  ASSERT_EQ(Json::largestUIntTextLength(value), expected.size()) << value;
  ASSERT_EQ(narrow(Json::largestUIntToText(value)), narrow(expected)) << value;
}

// 0, the extremes, and 10^k - 1, 10^k, 10^k + 1 and 2^k - 1, 2^k, 2^k + 1
// for every k that fits, with both signs.
std::vector<std::uint64_t> edgeMagnitudes() {
  std::vector<std::uint64_t> out = {0, 1, 9, 99, std::numeric_limits<std::uint64_t>::max()};
  for (std::uint64_t power = 1; power <= 10000000000000000000u; power *= 10) {
    for (std::uint64_t value : {power - 1, power, power + 1}) out.push_back(value);
    if (power == 10000000000000000000u) break;
  }
  for (int bit = 0; bit < 64; ++bit) {
    const std::uint64_t power = std::uint64_t{1} << bit;
    for (std::uint64_t value : {power - 1, power, power + 1}) out.push_back(value);
  }
  return out;
}

TEST(IntegerTextOracle, EdgesOfEveryDigitCount) {
  for (std::uint64_t magnitude : edgeMagnitudes()) {
    expectUnsigned(magnitude);
    const auto value = static_cast<std::int64_t>(magnitude);
    expectSigned(value);
    if (value != std::numeric_limits<std::int64_t>::min()) expectSigned(-value);
  }
  expectSigned(std::numeric_limits<std::int64_t>::min());
  expectSigned(std::numeric_limits<std::int64_t>::max());
}

// Random values of every bit length, as likely short as long.
TEST(IntegerTextOracle, RandomValuesOfEveryLength) {
  std::mt19937_64 random(20261225);
  for (int k = 0; k < 1000000; ++k) {
    const int bits = static_cast<int>(random() % 64) + 1;
    const std::uint64_t value = random() >> (64 - bits);
    expectUnsigned(value);
    expectSigned(static_cast<std::int64_t>(value));
  }
}

}  // namespace
