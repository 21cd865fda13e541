#pragma once
// The UTF-16 surrogate ranges: a high surrogate (D800 to DBFF) and a low one
// (DC00 to DFFF) make a pair that stands for one code point above U+FFFF.

#include <cstdint>

namespace Unicode {

constexpr bool isHighSurrogate(std::uint32_t unit) noexcept { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool isLowSurrogate(std::uint32_t unit) noexcept { return unit >= 0xDC00 && unit <= 0xDFFF; }
constexpr bool isSurrogate(std::uint32_t unit) noexcept { return unit >= 0xD800 && unit <= 0xDFFF; }

}  // namespace Unicode
