#pragma once
// The text-copy primitives shared by value texts, member names and comments:
// a malloc'ed copy, or a copy in a piece of a slab.

#include <cstdint>

#include "json/text/wide_text.h"

namespace Json {

class Slab;

// Passed as `length`: copy up to the terminating NUL.
constexpr std::uint32_t kUpToNul = 0xFFFFFFFFu;

// Returns a malloc'ed, NUL-terminated copy of `length` code units of `text`
// (lengths of 0x7FFFFFFF or more are cut to 0x7FFFFFFE). The caller frees it.
// Throws std::runtime_error("Failed to allocate string value buffer").
WideChar* duplicateString(const WideChar* text, std::uint32_t length);

// The same copy in a piece of `slab`; give it back with releaseSlabString.
// Throws as duplicateString does.
WideChar* duplicateStringInSlab(const WideChar* text, std::uint32_t length, Slab& slab);
void releaseSlabString(WideChar* copy) noexcept;

}  // namespace Json
