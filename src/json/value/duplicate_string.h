#pragma once
// The text-copy primitive shared by value texts, member names and comments.

#include <cstdint>

#include "json/text/wide_text.h"

namespace Json {

// Passed as `length`: copy up to the terminating NUL.
constexpr std::uint32_t kUpToNul = 0xFFFFFFFFu;

// Returns a malloc'ed, NUL-terminated copy of `length` code units of `text`
// (lengths of 0x7FFFFFFF or more are cut to 0x7FFFFFFE). The caller frees it.
// Throws std::runtime_error("Failed to allocate string value buffer").
WideChar* duplicateString(const WideChar* text, std::uint32_t length);

}  // namespace Json
