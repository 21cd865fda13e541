#include "json/number_text/decimal_real.h"

namespace Json {

// Neither the standard library's conversion nor the C library's strtod
// rounds correctly in every case in this runtime (each misreads some
// 17-digit texts near a rounding boundary).
std::from_chars_result readDecimalReal(const char* first, const char* last, double& value) noexcept {
  return readDecimalRealPortable(first, last, value);
}

}  // namespace Json
