#pragma once
// The JSON text forms of numbers and booleans, shared by the writers and by
// the value model's conversion to a string, so a number reads the same
// either way. Quoting a string belongs to the writers (json/writer/quoting.h).

#include <cstddef>

#include "json/text/wide_text.h"

namespace Json {

WideString largestIntToText(LargestInt value);
WideString largestUIntToText(LargestUInt value);
// "%#.16g" with the fraction's padding zeros trimmed down to one ("0.50",
// "1.0", "1.000000000000000e+16"); "%#.17g" with the same trimming when 16
// digits would not read back as the same double. Always "." as the decimal
// point. NaN gives "null", infinities "1e+9999" and "-1e+9999".
WideString doubleToText(double value);
WideString boolToText(bool value);

// Fixed-buffer forms, which the writers use to write in place: each writes
// the same units as the forms above, at most kNumberTextUnits of them, to
// `out` and returns how many.
constexpr std::size_t kNumberTextUnits = 48;
std::size_t formatLargestInt(LargestInt value, WideChar* out) noexcept;
std::size_t formatLargestUInt(LargestUInt value, WideChar* out) noexcept;
std::size_t formatDouble(double value, WideChar* out);

// The lengths of the integer texts, for a writer that only counts.
std::size_t largestIntTextLength(LargestInt value) noexcept;
std::size_t largestUIntTextLength(LargestUInt value) noexcept;

}  // namespace Json
