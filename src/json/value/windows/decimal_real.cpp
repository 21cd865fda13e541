#include "json/value/decimal_real.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>

// Neither the standard library's floating-point conversion nor the C
// library's strtod rounds correctly in every case in this runtime (each
// misreads some 17-digit texts near a rounding boundary). So strtod gives a
// first approximation only, and exact integer arithmetic then moves it to the
// correctly rounded double. To keep strtod independent of the process locale,
// it is given an integer of significant digits and a decimal exponent: a text
// without a decimal point, the only locale-dependent unit.

namespace Json {
namespace {

bool isDigit(char unit) { return unit >= '0' && unit <= '9'; }

char lower(char unit) { return unit >= 'A' && unit <= 'Z' ? static_cast<char>(unit - 'A' + 'a') : unit; }

// Length of a case-insensitive match of `word` at `at`, or 0.
std::size_t matchWord(const char* at, const char* last, const char* word) {
  std::size_t length = 0;
  for (; word[length] != '\0'; ++length) {
    if (at + length == last || lower(at[length]) != word[length]) return 0;
  }
  return length;
}

std::from_chars_result readSpecial(const char* first, const char* at, const char* last, bool negative,
                                   double& value) {
  if (std::size_t n = matchWord(at, last, "infinity"); n != 0 || (n = matchWord(at, last, "inf")) != 0) {
    value = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    return {at + n, std::errc()};
  }
  if (matchWord(at, last, "nan") != 0) {
    const char* end = at + 3;
    // An optional (n-char-sequence) belongs to the spelling.
    if (end != last && *end == '(') {
      const char* scan = end + 1;
      while (scan != last && (isDigit(*scan) || (lower(*scan) >= 'a' && lower(*scan) <= 'z') || *scan == '_')) ++scan;
      if (scan != last && *scan == ')') end = scan + 1;
    }
    value = negative ? -std::numeric_limits<double>::quiet_NaN() : std::numeric_limits<double>::quiet_NaN();
    return {end, std::errc()};
  }
  return {first, std::errc::invalid_argument};
}

}  // namespace

// An unsigned integer of fixed capacity, enough for every comparison below
// (a few thousand bits at most: up to 801 digits times a power of five).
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

// A positive finite double as m x 2^k with an integer m.
struct BinaryParts {
  std::uint64_t mantissa;
  std::int64_t exponent;
};

BinaryParts partsOf(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  const std::int64_t biased = static_cast<std::int64_t>((bits >> 52) & 0x7FF);
  if (biased == 0) return {fraction, -1074};
  return {fraction | (std::uint64_t{1} << 52), biased - 1075};
}

// The sign of digits x 10^exponent minus the midpoint between `value` and
// the next double up, computed exactly.
int compareWithUpperMidpoint(const char* digits, int count, std::int64_t exponent, double value) {
  BigUnsigned decimal;
  decimal.setSmall(0);
  for (int at = 0; at < count;) {
    std::uint32_t chunk = 0;
    std::uint32_t scale = 1;
    for (int n = 0; n < 9 && at < count; ++n, ++at) {
      chunk = chunk * 10 + static_cast<std::uint32_t>(digits[at] - '0');
      scale *= 10;
    }
    decimal.multiplyAdd(scale, chunk);
  }
  const BinaryParts parts = partsOf(value);
  BigUnsigned midpoint;  // (2m + 1) x 2^(k - 1)
  midpoint.setSmall(2 * parts.mantissa + 1);
  std::int64_t twosOfDecimal = 0;
  if (exponent >= 0) {
    decimal.multiplyByPowerOfFive(exponent);
    twosOfDecimal = exponent;
  } else {
    midpoint.multiplyByPowerOfFive(-exponent);
    twosOfDecimal = exponent;
  }
  const std::int64_t balance = twosOfDecimal - (parts.exponent - 1);
  if (balance >= 0) {
    decimal.shiftLeft(balance);
  } else {
    midpoint.shiftLeft(-balance);
  }
  return compare(decimal, midpoint);
}

bool isOdd(double value) { return (partsOf(value).mantissa & 1) != 0; }

// Moves an approximation of digits x 10^exponent (positive) to the correctly
// rounded double, ties to even. Returns false when that is zero or infinity.
bool roundExactly(const char* digits, int count, std::int64_t exponent, double& value) {
  const double largest = std::numeric_limits<double>::max();
  const double smallest = std::numeric_limits<double>::denorm_min();
  double x = value;
  if (std::isinf(x)) {
    const int c = compareWithUpperMidpoint(digits, count, exponent, largest);
    if (c > 0 || (c == 0 && isOdd(largest))) return false;
    x = largest;
  }
  if (x == 0.0) {
    const int c = compareWithUpperMidpoint(digits, count, exponent, 0.0);
    if (c < 0 || c == 0) return false;  // a tie goes to the even zero
    x = smallest;
  }
  for (int step = 0; step < 64; ++step) {
    const int above = compareWithUpperMidpoint(digits, count, exponent, x);
    if (above > 0 || (above == 0 && isOdd(x))) {
      x = std::nextafter(x, std::numeric_limits<double>::infinity());
      if (std::isinf(x)) return false;
      continue;
    }
    const double below = std::nextafter(x, 0.0);
    const int belowMid = compareWithUpperMidpoint(digits, count, exponent, below);
    if (belowMid < 0 || (belowMid == 0 && isOdd(x))) {
      if (below == 0.0) return false;
      x = below;
      continue;
    }
    break;
  }
  value = x;
  return true;
}

// More significant digits than any double needs for correct rounding (767);
// the digits beyond are represented by one sticky nonzero digit.
constexpr int kKeptDigits = 800;

struct SignificantDigits {
  char units[kKeptDigits + 1];
  int count = 0;
  bool sticky = false;  // a nonzero digit was dropped
  // Appends a digit; returns false when it was dropped for lack of room.
  bool add(char digit) {
    if (count == 0 && digit == '0') return true;  // leading zeros carry no value
    if (count < kKeptDigits) {
      units[count++] = digit;
      return true;
    }
    if (digit != '0') sticky = true;
    return false;
  }
};

std::from_chars_result readDecimalReal(const char* first, const char* last, double& value) noexcept {
  const char* at = first;
  const bool negative = at != last && *at == '-';
  if (negative) ++at;
  if (at == last || (!isDigit(*at) && *at != '.')) return readSpecial(first, at, last, negative, value);

  SignificantDigits digits;
  std::int64_t exponent = 0;  // the value is digits x 10^exponent
  bool anyDigit = false;
  for (; at != last && isDigit(*at); ++at) {
    anyDigit = true;
    if (!digits.add(*at)) ++exponent;
  }
  if (at != last && *at == '.') {
    const char* fraction = at + 1;
    const char* scan = fraction;
    for (; scan != last && isDigit(*scan); ++scan) {
      if (digits.add(*scan)) --exponent;  // a dropped digit leaves the point where it is
    }
    if (scan != fraction || anyDigit) {
      anyDigit = anyDigit || scan != fraction;
      at = scan;
    }
  }
  if (!anyDigit) return {first, std::errc::invalid_argument};
  if (at != last && (*at == 'e' || *at == 'E')) {
    const char* scan = at + 1;
    bool negativeExponent = false;
    if (scan != last && (*scan == '+' || *scan == '-')) negativeExponent = *scan++ == '-';
    if (scan != last && isDigit(*scan)) {
      // Saturated far beyond any double's range, far below overflow.
      constexpr std::int64_t kCap = std::int64_t{1} << 40;
      std::int64_t written = 0;
      for (; scan != last && isDigit(*scan); ++scan) {
        written = written * 10 + (*scan - '0');
        if (written > kCap) written = kCap;
      }
      exponent += negativeExponent ? -written : written;
      at = scan;
    }
  }

  if (digits.sticky) {
    digits.units[digits.count++] = '1';
    --exponent;
  }
  while (digits.count != 0 && digits.units[digits.count - 1] == '0') {
    --digits.count;
    ++exponent;
  }
  if (digits.count == 0) {
    value = negative ? -0.0 : 0.0;
    return {at, std::errc()};
  }
  // Far outside the range of a double either way.
  const std::int64_t order = exponent + digits.count;  // value = 0.digits x 10^order
  if (order > 310 || order < -330) return {at, std::errc::result_out_of_range};

  char text[kKeptDigits + 32];
  int length = 0;
  if (negative) text[length++] = '-';
  for (int i = 0; i < digits.count; ++i) text[length++] = digits.units[i];
  text[length++] = 'e';
  const auto written = std::to_chars(text + length, text + sizeof text - 1, exponent);
  *written.ptr = '\0';
  double magnitude = std::fabs(std::strtod(text + (negative ? 1 : 0), nullptr));
  if (!roundExactly(digits.units, digits.count, exponent, magnitude)) {
    return {at, std::errc::result_out_of_range};
  }
  value = negative ? -magnitude : magnitude;
  return {at, std::errc()};
}

}  // namespace Json
