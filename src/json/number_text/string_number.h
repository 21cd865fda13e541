#pragma once
// Base-10 text-to-number conversions of a String value's text, with the
// semantics of the standard stoi/stoul/stoll/stoull/stod family but with
// fixed widths: leading white space is skipped, an optional sign is read, the
// longest number at the start is taken and the rest ignored. A text without a
// number throws std::invalid_argument; a number outside the target's range
// throws std::out_of_range. For the unsigned targets a minus sign negates the
// magnitude modulo 2^32 or 2^64.

#include <cstdint>

#include "json/text/wide_text.h"

namespace Json {

std::int32_t textToInt32(const WideString& text);
std::uint32_t textToUInt32(const WideString& text);
std::int64_t textToInt64(const WideString& text);
std::uint64_t textToUInt64(const WideString& text);
// Accepts what std::from_chars accepts for a decimal double (digits with an
// optional fraction and exponent, "inf", "infinity", "nan"), after optional
// white space and sign. Out of range: a magnitude too large, or a non-zero
// magnitude that underflows to zero.
double textToDouble(const WideString& text);

}  // namespace Json
