#include "json/number_text/real_text.h"

#include <cfloat>

#include <fast_float/fast_float.h>

namespace Json {

// The quick path below multiplies and divides doubles and relies on each
// operation being rounded once, to double precision. The x87 unit rounds to
// its own wider format first (FLT_EVAL_METHOD 2), which misrounds some
// texts: 32-bit x86 builds must compute with SSE2 (-msse2 -mfpmath=sse).
static_assert(FLT_EVAL_METHOD == 0 || FLT_EVAL_METHOD == 1,
              "doubles must be computed in double precision (on 32-bit x86: -msse2 -mfpmath=sse)");

namespace {

// Every power of ten up to 10^22 is exact as a double, and so is every
// integer up to 2^53: one multiplication or division of two exact doubles is
// then correctly rounded.
constexpr int kLargestExactPower = 22;
constexpr std::uint64_t kLargestExactInteger = std::uint64_t{1} << 53;
constexpr double kExactPowers[kLargestExactPower + 1] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

}  // namespace

bool readRealPrefix(const char* first, const char* last, double& result) noexcept {
  double value = 0.0;
  const fast_float::from_chars_result read = fast_float::from_chars(first, last, value);
  if (read.ec != std::errc()) return false;
  result = value;
  return true;
}

bool roundDecimalParts(std::uint64_t digits, std::int64_t exponent, bool negative, double& result) noexcept {
  if (digits <= kLargestExactInteger && exponent >= -kLargestExactPower && exponent <= kLargestExactPower) {
    double value = static_cast<double>(digits);
    value = exponent < 0 ? value / kExactPowers[-exponent] : value * kExactPowers[exponent];
    result = negative ? -value : value;
    return true;
  }
  // Eisel and Lemire's rounding with a 128-bit product of the digits and a
  // table of powers of ten, in integer arithmetic; it gives up (a negative
  // power) only when the product is too close to a rounding boundary.
  using Binary = fast_float::binary_format<double>;
  const fast_float::adjusted_mantissa rounded = fast_float::compute_float<Binary>(exponent, digits);
  if (rounded.power2 < 0) return false;
  fast_float::to_float(negative, rounded, result);
  return true;
}

}  // namespace Json
