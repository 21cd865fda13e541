#pragma once
// Reading a decimal real exactly (correctly rounded) and independently of the
// process locale, with the contract of std::from_chars in general format.

#include <charconv>

namespace Json {

// Reads the longest prefix of [first, last) of the form
// [-](digits[.digits] | .digits)[(e|E)[+|-]digits], or [-]inf, infinity or
// nan (any case). On success stores the nearest double and returns the end
// of the prefix with errc(); a number whose magnitude is beyond a double's
// range, or non-zero but below its smallest subnormal, gives
// result_out_of_range and leaves `value`; no number gives invalid_argument.
//
// The platform's own conversion where it is exact, otherwise the portable
// one below.
std::from_chars_result readDecimalReal(const char* first, const char* last, double& value) noexcept;

// The same contract, in portable code: used where the platform's conversion
// misrounds, and checked against the platform's conversion everywhere.
std::from_chars_result readDecimalRealPortable(const char* first, const char* last,
                                               double& value) noexcept;

}  // namespace Json
