/*
 * Turns a position into a line and column by scanning from the start of the text, counting UTF-16
 * units even when the input is UTF-8.
 */
#include "unicode/line_column.h"

namespace Unicode {

LineColumn lineColumnAt(const char16_t* text, std::size_t length, std::size_t offset) noexcept {
  if (offset > length) offset = length;
  LineColumn where{1, 1};
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < offset; ++i) {
    // A carriage return directly followed by a line feed ends its line
    // together with it.
    const bool ends =
        text[i] == u'\n' || (text[i] == u'\r' && (i + 1 == length || text[i + 1] != u'\n'));
    if (ends) {
      ++where.line;
      lineStart = i + 1;
    }
  }
  where.column = offset - lineStart + 1;
  return where;
}

Utf8Place utf8PlaceOf(const char* text, std::size_t count, std::size_t units, std::size_t offset) noexcept {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  if (offset > count) offset = count;
  std::size_t k = 0, walked = 0, lineStart = 0;
  LineColumn where{1, 1};
  while (k < offset && walked < units) {
    const unsigned byte = bytes[k];
    const bool ends = byte == '\n' || (byte == '\r' && (k + 1 == count || bytes[k + 1] != '\n'));
    const std::size_t length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
    // Four bytes become a surrogate pair, so walked can pass units by one; the column below is
    // capped at units.
    walked += length == 4 ? 2 : 1;
    k += length;
    if (ends) {
      ++where.line;
      lineStart = walked;
    }
  }
  // A sequence cut short at the end would carry k past count.
  if (k > count) k = count;
  where.column = (walked < units ? walked : units) - lineStart + 1;
  return Utf8Place{k, where};
}

}  // namespace Unicode
