#pragma once
// The UTF-16 text types shared by the whole engine. They live in its lowest
// module, the number texts, which every subsystem above may use.

#include <cstdint>
#include <string>

namespace Json {

using WideChar = char16_t;
using WideString = std::u16string;
using LargestInt = std::int64_t;
using LargestUInt = std::uint64_t;

// Number of code units before the first NUL.
inline std::size_t wideLength(const WideChar* text) noexcept {
  const WideChar* end = text;
  while (*end != 0) ++end;
  return static_cast<std::size_t>(end - text);
}

}  // namespace Json
