#pragma once
// The length of a NUL-terminated UTF-16 text.

#include <cstddef>

namespace Unicode {

// The number of units before the first NUL. Reads no unit past it.
std::size_t unitsBeforeNul(const char16_t* text) noexcept;

}  // namespace Unicode
