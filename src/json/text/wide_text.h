#pragma once
// The engine's UTF-16 text types, and its widest integer types, which every
// subsystem of the engine uses.

#include <cstdint>
#include <string>

namespace Json {

using WideChar = char16_t;
using WideString = std::u16string;
using LargestInt = std::int64_t;
using LargestUInt = std::uint64_t;

}  // namespace Json
