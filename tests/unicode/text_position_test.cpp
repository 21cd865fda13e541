// The length of a NUL-terminated text and the line and column of a position.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "unicode/line_column.h"
#include "unicode/text_length.h"

namespace {

// Every length around the four-unit steps of the scan, in a buffer that ends
// at the NUL, so a read past it is a fault the address sanitizer reports.
TEST(UnitsBeforeNul, CountsUpToTheFirstNulAndReadsNoFurther) {
  for (std::size_t length = 0; length <= 9; ++length) {
    std::unique_ptr<char16_t[]> text(new char16_t[length + 1]);
    for (std::size_t k = 0; k < length; ++k) text[k] = static_cast<char16_t>(u'a' + k);
    text[length] = 0;
    EXPECT_EQ(Unicode::unitsBeforeNul(text.get()), length);
  }
  EXPECT_EQ(Unicode::unitsBeforeNul(u"ab\0cd"), 2u);
}

TEST(LineColumnAt, CountsLinesAndUtf16Columns) {
  const std::u16string text = u"ab\ncd\r\nef\rg\U0001F600h\r";
  const struct {
    std::size_t offset;
    std::size_t line;
    std::size_t column;
  } cases[] = {
      {0, 1, 1},  {2, 1, 3},             // the line feed itself is on line 1
      {3, 2, 1},  {5, 2, 3},  {6, 2, 4},  // CR LF is one line end
      {7, 3, 1},  {10, 4, 1},
      {13, 4, 4},                          // the pair counts two columns
      {14, 4, 5}, {15, 5, 1},             // a CR at the very end ends its line
      {99, 5, 1},                          // past the end: the end
  };
  for (const auto& c : cases) {
    const Unicode::LineColumn where = Unicode::lineColumnAt(text.data(), text.size(), c.offset);
    EXPECT_EQ(where.line, c.line) << c.offset;
    EXPECT_EQ(where.column, c.column) << c.offset;
  }
}

}  // namespace
