#include "json/number_text/decimal_real.h"

namespace Json {

// The standard library's conversion is exact and locale-free here.
std::from_chars_result readDecimalReal(const char* first, const char* last, double& value) noexcept {
  return std::from_chars(first, last, value);
}

}  // namespace Json
