#pragma once
// The two ways the text of a finite double is formed (formatDouble in
// scalar_text.h chooses): "%#.16g", or "%#.17g" when 16 digits would not read
// back as the same double, the fraction's padding zeros cut down to one.
// Both write the same units; they are declared here so that tests can hold
// each against the other.

#include <cstddef>

#include "json/text/wide_text.h"

namespace Json {

// For every finite double: the digits are found from the shortest digits
// that read back (std::to_chars). At most kNumberTextUnits units.
std::size_t formatDoubleByShortestDigits(double value, WideChar* out);

// For a magnitude in [1e-5, 1e16), which covers the numbers documents mostly
// hold: the 16 and 17 digits and whether 16 read back are computed exactly
// in 128-bit integers, which is quicker. Returns 0 and writes nothing for
// any other value, and for every value where the compiler has no 128-bit
// integer type.
std::size_t formatMidRangeDouble(double value, WideChar* out) noexcept;

}  // namespace Json
