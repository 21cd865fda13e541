#pragma once
// Where a position in a UTF-16 text stands, as a line and a column.

#include <cstddef>

namespace Unicode {

struct LineColumn {
  std::size_t line;    // 1-based
  std::size_t column;  // 1-based, in UTF-16 units
};

// The line and column of the unit at `offset` in the `length` units at
// `text` (an offset of `length` is the end of the text). A line feed, a
// carriage return, or a carriage return directly followed by a line feed
// ends a line.
LineColumn lineColumnAt(const char16_t* text, std::size_t length, std::size_t offset) noexcept;

}  // namespace Unicode
