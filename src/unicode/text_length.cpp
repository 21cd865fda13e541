#include "unicode/text_length.h"

namespace Unicode {

// Unrolled, since the texts measured (cipher texts, documents) are long.
std::size_t unitsBeforeNul(const char16_t* text) noexcept {
  const char16_t* at = text;
  for (;;) {
    if (at[0] == 0) return static_cast<std::size_t>(at - text);
    if (at[1] == 0) return static_cast<std::size_t>(at - text) + 1;
    if (at[2] == 0) return static_cast<std::size_t>(at - text) + 2;
    if (at[3] == 0) return static_cast<std::size_t>(at - text) + 3;
    at += 4;
  }
}

}  // namespace Unicode
