#pragma once
// Finding the next unit of a string that quoting must escape, a block of
// units at a time: a quotation mark, a reverse solidus, or any unit below
// U+0020. The terminating NUL is below U+0020 too, so one search finds both
// the next escape and the end of the text.

#include "json/text/wide_text.h"

namespace Json {

// Whether `unit` is written as an escape inside a quoted string.
inline bool needsEscape(WideChar unit) noexcept {
  return unit < 0x20 || unit == u'"' || unit == u'\\';
}

// The first unit at or after `text` for which needsEscape holds; `text` is
// NUL-terminated. Uses the SSE2 form where the compiler targets SSE2 and the
// portable form elsewhere.
const WideChar* findEscapeOrEnd(const WideChar* text) noexcept;

// The two forms, each usable on its own so that tests run both wherever they
// build. The portable form tests four units per 64-bit word.
const WideChar* findEscapeOrEndPortable(const WideChar* text) noexcept;
#if defined(__SSE2__)
#define VORN_HAVE_SSE2_ESCAPE_SCAN 1
// Tests eight units per 128-bit block.
const WideChar* findEscapeOrEndSse2(const WideChar* text) noexcept;
#endif

}  // namespace Json
