// The cipher's wideToUtf8 / utf8ToWide over the platform seam (the system's
// conversion on Windows, the portable one elsewhere), run through the same
// tables as the portable conversions.

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "support/wide.h"
#include "text_cipher/text_cipher.h"
#include "unicode/utf8_cases.h"

namespace {

using namespace utf8_cases;
using vorn_test::N;

// The texts of the tables hold no NUL, as the conversions require; a
// string's own terminator follows them.
PA_RESULT toUtf8(const std::u16string& units, std::string& out) {
  return TextCipher::wideToUtf8(units.c_str(), units.size(), out);
}

PA_RESULT toWide(const std::string& bytes, std::u16string& out) {
  return TextCipher::utf8ToWide(bytes.c_str(), bytes.size(), out);
}

TEST(WideToUtf8, ConvertsLikeThePortableEncoder) {
  std::vector<Encoding> cases(std::begin(kEncodings), std::end(kEncodings));
  cases.insert(cases.end(), std::begin(kReplacedSurrogates), std::end(kReplacedSurrogates));
  for (const Encoding& e : cases) {
    std::string out = "stale";
    ASSERT_EQ(toUtf8(e.units, out), PA_S_OK) << N(e.units);
    EXPECT_EQ(shown(out), shown(e.bytes)) << N(e.units);
  }
}

TEST(WideToUtf8, NonAsciiCharactersAfterEveryOffset) {
  std::vector<Encoding> pieces(std::begin(kEncodings) + 3, std::end(kEncodings));
  pieces.insert(pieces.end(), std::begin(kReplacedSurrogates), std::end(kReplacedSurrogates));
  for (std::size_t offset = 0; offset <= 17; ++offset) {
    for (const Encoding& piece : pieces) {
      const std::string before = asciiRun(offset), after = asciiRun(9);
      std::string converted;
      ASSERT_EQ(toUtf8(widened(before) + piece.units + widened(after), converted), PA_S_OK);
      EXPECT_EQ(shown(converted), shown(before + piece.bytes + after));
    }
  }
}

TEST(Utf8ToWide, ConvertsWellFormedText) {
  for (const Encoding& e : kEncodings) {
    std::u16string out = u"stale";
    ASSERT_EQ(toWide(e.bytes, out), PA_S_OK) << shown(e.bytes);
    EXPECT_EQ(N(out), N(e.units));
  }
}

TEST(Utf8ToWide, FailsOnEveryIllFormedSequenceAndLeavesTheOutput) {
  for (std::size_t offset = 0; offset <= 17; ++offset) {
    for (const Invalid& c : kInvalid) {
      const std::string bytes = asciiRun(offset) + c.bytes + asciiRun(9);
      std::u16string out = u"kept";
      EXPECT_EQ(toWide(bytes, out), PA_E_FAIL) << c.kind << " after " << offset << ": " << shown(bytes);
      EXPECT_EQ(N(out), "kept") << c.kind;
    }
  }
}

// Texts that outgrow a first guess of one byte per unit, early or late, by a
// little or by three times.
TEST(WideToUtf8, LongTextsThatGrowWhileConverting) {
  struct Case {
    const char* what;
    std::u16string piece;
    std::string bytes;
    std::u16string pieceBack;  // the piece as the bytes decode
    std::size_t asciiBefore;
  };
  const Case cases[] = {
      {"three-byte characters only", u"\x20AC", "\xE2\x82\xAC", u"\x20AC", 0},
      {"pairs only", u"\xD83D\xDE00", "\xF0\x9F\x98\x80", u"\xD83D\xDE00", 0},
      {"lone surrogates only", u"\xDC00", "\xEF\xBF\xBD", u"\xFFFD", 0},
      {"two-byte characters after a long ASCII run", u"\x00E9", "\xC3\xA9", u"\x00E9", 3000},
  };
  for (const Case& c : cases) {
    std::u16string units = widened(asciiRun(c.asciiBefore));
    std::u16string unitsBack = units;
    std::string bytes = asciiRun(c.asciiBefore);
    for (int k = 0; k < 2500; ++k) {
      units += c.piece;
      unitsBack += c.pieceBack;
      bytes += c.bytes;
      if (k % 7 == 0) {
        units += u'x';
        unitsBack += u'x';
        bytes += 'x';
      }
    }
    std::string converted;
    ASSERT_EQ(toUtf8(units, converted), PA_S_OK) << c.what;
    EXPECT_TRUE(converted == bytes) << c.what;
    std::u16string back;
    ASSERT_EQ(toWide(bytes, back), PA_S_OK) << c.what;
    EXPECT_TRUE(back == unitsBack) << c.what;
  }
}

}  // namespace
