#include "json/number_text/exact_decimal.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "json/number_text/ieee_double.h"

namespace Json {
namespace {

// An unsigned integer of fixed capacity, enough for every comparison below:
// up to 801 digits (2661 bits) times a power of five, shifted by at most
// about 1400 bits, stays under 6000 bits.
class BigUnsigned {
 public:
  void setSmall(std::uint64_t value) {
    size_ = 0;
    while (value != 0) {
      limbs_[size_++] = static_cast<std::uint32_t>(value);
      value >>= 32;
    }
  }
  void multiplyAdd(std::uint32_t factor, std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (int i = 0; i < size_; ++i) {
      const std::uint64_t product = static_cast<std::uint64_t>(limbs_[i]) * factor + carry;
      limbs_[i] = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    if (carry != 0 && size_ < kLimbs) limbs_[size_++] = static_cast<std::uint32_t>(carry);
  }
  void multiplyByPowerOfFive(std::int64_t exponent) {
    static const std::uint32_t kPowers[] = {1, 5, 25, 125, 625, 3125, 15625, 78125, 390625,
                                            1953125, 9765625, 48828125, 244140625, 1220703125};
    for (; exponent >= 13; exponent -= 13) multiplyAdd(kPowers[13], 0);
    if (exponent > 0) multiplyAdd(kPowers[exponent], 0);
  }
  void shiftLeft(std::int64_t bits) {
    if (size_ == 0 || bits == 0) return;
    const int words = static_cast<int>(bits / 32);
    const int rest = static_cast<int>(bits % 32);
    if (rest != 0) {
      std::uint32_t carry = 0;
      for (int i = 0; i < size_; ++i) {
        const std::uint32_t limb = limbs_[i];
        limbs_[i] = (limb << rest) | carry;
        carry = limb >> (32 - rest);
      }
      if (carry != 0 && size_ < kLimbs) limbs_[size_++] = carry;
    }
    if (words != 0 && size_ + words <= kLimbs) {
      for (int i = size_ - 1; i >= 0; --i) limbs_[i + words] = limbs_[i];
      for (int i = 0; i < words; ++i) limbs_[i] = 0;
      size_ += words;
    }
  }
  friend int compare(const BigUnsigned& a, const BigUnsigned& b) {
    if (a.size_ != b.size_) return a.size_ < b.size_ ? -1 : 1;
    for (int i = a.size_ - 1; i >= 0; --i) {
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    }
    return 0;
  }

 private:
  static constexpr int kLimbs = 320;
  std::uint32_t limbs_[kLimbs];
  int size_ = 0;
};

// The sign of the number's magnitude minus the midpoint between `value` and
// the next double up, computed exactly.
int compareWithUpperMidpoint(const DecimalDigits& number, double value) {
  BigUnsigned decimal;
  decimal.setSmall(0);
  for (int at = 0; at < number.count;) {
    std::uint32_t chunk = 0;
    std::uint32_t scale = 1;
    for (int n = 0; n < 9 && at < number.count; ++n, ++at) {
      chunk = chunk * 10 + static_cast<std::uint32_t>(number.digits[at] - '0');
      scale *= 10;
    }
    decimal.multiplyAdd(scale, chunk);
  }
  const BinaryParts parts = binaryParts(value);
  BigUnsigned midpoint;  // (2m + 1) x 2^(k - 1)
  midpoint.setSmall(2 * parts.significand + 1);
  // digits x 5^e x 2^e against (2m + 1) x 2^(k - 1): the powers of five go to
  // whichever side keeps them integral, then the powers of two are balanced.
  if (number.exponent >= 0) {
    decimal.multiplyByPowerOfFive(number.exponent);
  } else {
    midpoint.multiplyByPowerOfFive(-number.exponent);
  }
  const std::int64_t balance = number.exponent - (parts.exponent - 1);
  if (balance >= 0) {
    decimal.shiftLeft(balance);
  } else {
    midpoint.shiftLeft(-balance);
  }
  return compare(decimal, midpoint);
}

bool isOdd(double value) { return (binaryParts(value).significand & 1) != 0; }

}  // namespace

bool roundToNearestDouble(const DecimalDigits& number, double& approximation) noexcept {
  const double largest = std::numeric_limits<double>::max();
  const double smallest = std::numeric_limits<double>::denorm_min();
  double x = std::fabs(approximation);
  if (std::isinf(x) || std::isnan(x)) {
    const int c = compareWithUpperMidpoint(number, largest);
    if (c > 0 || (c == 0 && isOdd(largest))) return false;
    x = largest;
  }
  if (x == 0.0) {
    const int c = compareWithUpperMidpoint(number, 0.0);
    if (c <= 0) return false;  // a tie goes to the even zero
    x = smallest;
  }
  // Step up while the number lies above x's upper midpoint, down while it
  // lies below its lower one; ties go to the even significand.
  for (;;) {
    const int above = compareWithUpperMidpoint(number, x);
    if (above > 0 || (above == 0 && isOdd(x))) {
      x = std::nextafter(x, std::numeric_limits<double>::infinity());
      if (std::isinf(x)) return false;
      continue;
    }
    const double below = std::nextafter(x, 0.0);
    const int belowMidpoint = compareWithUpperMidpoint(number, below);
    if (belowMidpoint < 0 || (belowMidpoint == 0 && isOdd(x))) {
      if (below == 0.0) return false;
      x = below;
      continue;
    }
    break;
  }
  approximation = x;
  return true;
}

}  // namespace Json
