#pragma once
// The length of a NUL-terminated UTF-16 text.

#include <cstddef>

namespace Unicode {

// The number of units before the first NUL. Reads no unit past it. `Unit` is
// a 16-bit code unit type: char16_t, or the caller's PA_WCHAR (the 16-bit
// wchar_t on Windows). Unrolled, since some texts measured (cipher texts,
// documents) are long; inline, since most (member names) are short.
template <typename Unit>
inline std::size_t unitsBeforeNul(const Unit* text) noexcept {
  static_assert(sizeof(Unit) == 2, "a UTF-16 code unit");
  const Unit* at = text;
  for (;;) {
    if (at[0] == 0) return static_cast<std::size_t>(at - text);
    if (at[1] == 0) return static_cast<std::size_t>(at - text) + 1;
    if (at[2] == 0) return static_cast<std::size_t>(at - text) + 2;
    if (at[3] == 0) return static_cast<std::size_t>(at - text) + 3;
    at += 4;
  }
}

}  // namespace Unicode
