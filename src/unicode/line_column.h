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

// A position in a UTF-8 text: its byte offset, and its line and column as
// lineColumnAt counts them in the text's UTF-16 form.
struct Utf8Place {
  std::size_t offset;  // bytes from the start
  LineColumn where;
};

// Walks the `count` bytes at `bytes`, well-formed UTF-8 up to where it
// stops, to the first of: `units` UTF-16 units, `offset` bytes, the end. A
// unit count that falls inside a surrogate pair stops after its character.
Utf8Place utf8PlaceOf(const char* bytes, std::size_t count, std::size_t units, std::size_t offset) noexcept;

}  // namespace Unicode
