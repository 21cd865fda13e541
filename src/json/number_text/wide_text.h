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

}  // namespace Json
