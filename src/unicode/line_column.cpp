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

}  // namespace Unicode
