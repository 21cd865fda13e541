#pragma once
// UTF-16 encoding of decoded code points.

#include <cstdint>

#include "json/text/wide_text.h"

namespace Json {

// Appends `codePoint` (at most 0x10FFFF): below 0x10000 as one unit, above
// as a surrogate pair.
void appendCodePoint(WideString& text, std::uint32_t codePoint);

}  // namespace Json
