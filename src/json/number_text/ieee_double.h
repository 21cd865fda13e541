#pragma once
// The IEEE 754 binary64 fields of a double, for the code that needs the
// exact binary value: correct rounding of decimal texts and the choice of
// how many digits a double's text needs.

#include <cstdint>
#include <cstring>

namespace Json {

constexpr int kDoubleFractionBits = 52;
constexpr std::uint32_t kDoubleExponentMask = 0x7FF;

struct DoubleFields {
  std::uint64_t fraction;        // the 52 stored bits of the significand
  std::uint32_t biasedExponent;  // 0 for zeros and subnormals, 0x7FF for infinities and NaN
};

inline DoubleFields splitDouble(double value) noexcept {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return {bits & ((std::uint64_t{1} << kDoubleFractionBits) - 1),
          static_cast<std::uint32_t>(bits >> kDoubleFractionBits) & kDoubleExponentMask};
}

// A finite double's magnitude as significand x 2^exponent, the significand an
// integer below 2^53.
struct BinaryParts {
  std::uint64_t significand;
  std::int32_t exponent;
};

inline BinaryParts binaryParts(double value) noexcept {
  // The exponent of the significand's lowest bit: biased exponent - 1023 - 52.
  constexpr std::int32_t kLowestBitBias = 1023 + kDoubleFractionBits;
  const DoubleFields fields = splitDouble(value);
  if (fields.biasedExponent == 0) return {fields.fraction, 1 - kLowestBitBias};  // subnormal
  return {fields.fraction | (std::uint64_t{1} << kDoubleFractionBits),
          static_cast<std::int32_t>(fields.biasedExponent) - kLowestBitBias};
}

}  // namespace Json
