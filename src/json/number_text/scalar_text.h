#pragma once
// The JSON text forms of scalars, shared by the writers and by the value
// model's conversion to a string, so a number reads the same either way.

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
// The text between quotation marks with JSON escapes; an absent text gives
// the empty string (no quotation marks).
WideString quoteString(const WideChar* text);

// Appending forms used by the writers to avoid temporaries.
void appendLargestInt(WideString& out, LargestInt value);
void appendLargestUInt(WideString& out, LargestUInt value);
void appendDouble(WideString& out, double value);
void appendQuoted(WideString& out, const WideChar* text);

// Fixed-buffer forms, for writers that count a text or write it in place:
// each writes the same units as the forms above, at most kNumberTextUnits of
// them, to `out` and returns how many.
constexpr std::size_t kNumberTextUnits = 48;
std::size_t formatLargestInt(LargestInt value, WideChar* out);
std::size_t formatLargestUInt(LargestUInt value, WideChar* out);
std::size_t formatDouble(double value, WideChar* out);

// Whether a unit inside a quoted string is written as an escape.
inline bool needsEscape(WideChar unit) { return unit < 0x20 || unit == u'"' || unit == u'\\'; }
// The escape of such a unit (2 or 6 units) into `out`; returns its length.
std::size_t formatEscape(WideChar unit, WideChar* out);

}  // namespace Json
