#include "json/number_text/real_text.h"

#include <limits>
#include <system_error>

#include "json/number_text/decimal_digits.h"
#include "json/number_text/decimal_real.h"

namespace Json {

bool readRealPrefix(const char* first, const char* last, double& result) noexcept {
  double value = 0.0;
  const std::from_chars_result read = readDecimalReal(first, last, value);
  if (read.ec == std::errc()) {
    result = value;
    return true;
  }
  if (read.ec != std::errc::result_out_of_range) return false;
  // The conversion found a number but gives no value for it: infinity or
  // zero, with the number's sign. Every such number is far from 1, so the
  // sign of its decimal order tells which.
  DecimalDigits number;
  scanDecimal(first, read.ptr, number);
  const double magnitude = number.order() > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  result = number.negative ? -magnitude : magnitude;
  return true;
}

}  // namespace Json
