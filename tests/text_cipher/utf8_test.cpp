// UTF-16 <-> UTF-8: the portable encoder and strict decoder, and the cipher's
// wideToUtf8 / utf8ToWide over the platform seam (the system's conversion on
// Windows). The same tables of ill-formed input are run through both.

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "support/wide.h"
#include "text_cipher/text_cipher.h"
#include "text_cipher/utf8.h"

namespace {

using vorn_test::N;

struct Encoding {
  std::u16string units;
  std::string bytes;
};

// Well-formed pairs, both ways. Boundaries of each sequence length included.
const Encoding kEncodings[] = {
    {u"", ""},
    {u"A", "A"},
    {u"\x007F", "\x7F"},
    {u"\x0080", "\xC2\x80"},
    {u"\x00E9", "\xC3\xA9"},
    {u"\x07FF", "\xDF\xBF"},
    {u"\x0800", "\xE0\xA0\x80"},
    {u"\x20AC", "\xE2\x82\xAC"},
    {u"\xD7FF", "\xED\x9F\xBF"},
    {u"\xE000", "\xEE\x80\x80"},
    {u"\xFFFF", "\xEF\xBF\xBF"},
    {u"\xD800\xDC00", "\xF0\x90\x80\x80"},
    {u"\xD83D\xDE00", "\xF0\x9F\x98\x80"},
    {u"\xDBFF\xDFFF", "\xF4\x8F\xBF\xBF"},
    {u"Gr\x00FC\x00DF" u"e \x20AC \xD83D\xDE00!", "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xF0\x9F\x98\x80!"},
};

// Unpaired surrogates encode as U+FFFD; they cannot come back.
const Encoding kReplacedSurrogates[] = {
    {u"\xD800", "\xEF\xBF\xBD"},
    {u"\xDC00", "\xEF\xBF\xBD"},
    {u"a\xD800" u"b", "a\xEF\xBF\xBD" "b"},
    {u"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD"},  // a pair in the wrong order
    {u"\xD83D\xD83D\xDE00", "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
    {u"x\xDBFF", "x\xEF\xBF\xBD"},  // high surrogate at the end
};

struct Invalid {
  const char* kind;
  std::string bytes;
};

// Every kind of ill-formed UTF-8. None contains a NUL byte, so the platform
// conversion (which stops at the first NUL) sees all of it.
const Invalid kInvalid[] = {
    {"stray continuation byte", "\x80"},
    {"stray continuation after ASCII", "a\xBF" "b"},
    {"continuation after a complete sequence", "\xC3\xA9\xA9"},
    {"two-byte sequence cut short", "\xC3"},
    {"three-byte sequence cut short", "\xE2\x82"},
    {"four-byte sequence cut short", "\xF0\x9F\x98"},
    {"cut short before ASCII", "\xE2\x82" "A"},
    {"overlong NUL", "\xC0\x80"},
    {"overlong slash", "\xC0\xAF"},
    {"overlong two-byte C1", "\xC1\xBF"},
    {"overlong three-byte", "\xE0\x80\xAF"},
    {"overlong three-byte top", "\xE0\x9F\xBF"},
    {"overlong four-byte", "\xF0\x80\x80\xAF"},
    {"overlong four-byte top", "\xF0\x8F\xBF\xBF"},
    {"encoded high surrogate", "\xED\xA0\x80"},
    {"encoded low surrogate", "\xED\xBF\xBF"},
    {"encoded surrogate pair", "\xED\xA0\xBD\xED\xB8\x80"},
    {"code point 110000", "\xF4\x90\x80\x80"},
    {"lead byte F5", "\xF5\x80\x80\x80"},
    {"five-byte form", "\xF8\x88\x80\x80\x80"},
    {"byte FE", "\xFE"},
    {"byte FF", "\xFF"},
    {"ASCII where a continuation belongs", "\xC3" "A"},
    {"lead byte where a continuation belongs", "\xE2\xC3\xA9"},
};

std::string portableEncode(const std::u16string& units) {
  std::string bytes(TextCipher::encodeUtf8(units.data(), units.size(), nullptr), '\0');
  const std::size_t written = TextCipher::encodeUtf8(units.data(), units.size(), &bytes[0]);
  EXPECT_EQ(written, bytes.size());
  return bytes;
}

std::string shown(const std::string& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string text;
  for (unsigned char c : bytes) {
    text += digits[c >> 4];
    text += digits[c & 0x0F];
    text += ' ';
  }
  return text;
}

TEST(PortableUtf8, EncodesAndDecodesWellFormedText) {
  for (const Encoding& e : kEncodings) {
    SCOPED_TRACE(N(e.units));
    EXPECT_EQ(shown(portableEncode(e.units)), shown(e.bytes));
    const std::size_t units = TextCipher::decodeUtf8(e.bytes.data(), e.bytes.size(), nullptr);
    ASSERT_EQ(units, e.units.size());
    std::u16string decoded(units, u'\0');
    TextCipher::decodeUtf8(e.bytes.data(), e.bytes.size(), &decoded[0]);
    EXPECT_EQ(N(decoded), N(e.units));
  }
}

TEST(PortableUtf8, EncodesUnpairedSurrogatesAsReplacementCharacter) {
  for (const Encoding& e : kReplacedSurrogates) {
    EXPECT_EQ(shown(portableEncode(e.units)), shown(e.bytes)) << N(e.units);
  }
}

TEST(PortableUtf8, NulBytesAreOrdinaryCharactersInCountedText) {
  const std::string bytes("A\0B", 3);
  EXPECT_EQ(TextCipher::decodeUtf8(bytes.data(), bytes.size(), nullptr), 3u);
}

TEST(PortableUtf8, RejectsEveryIllFormedSequence) {
  for (const Invalid& c : kInvalid) {
    EXPECT_EQ(TextCipher::decodeUtf8(c.bytes.data(), c.bytes.size(), nullptr),
              TextCipher::kInvalidUtf8)
        << c.kind << ": " << shown(c.bytes);
  }
}

// ---- Runs of ASCII, which are converted several units at a time -------------

// ASCII letters cycling through the alphabet, `count` of them.
std::string asciiRun(std::size_t count) {
  std::string run;
  for (std::size_t k = 0; k < count; ++k) run += static_cast<char>('a' + k % 26);
  return run;
}

std::u16string widened(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// Every non-ASCII character of the tables, placed after 0 to 17 ASCII units
// (so on and off every word boundary) and before a run that ends off one.
struct Placed {
  std::u16string units;
  std::string bytes;
};

std::vector<Placed> nonAsciiAtEveryOffset() {
  std::vector<Placed> placed;
  std::vector<Encoding> pieces(std::begin(kEncodings) + 3, std::end(kEncodings));
  pieces.insert(pieces.end(), std::begin(kReplacedSurrogates), std::end(kReplacedSurrogates));
  for (std::size_t offset = 0; offset <= 17; ++offset) {
    for (const Encoding& piece : pieces) {
      const std::string before = asciiRun(offset);
      const std::string after = asciiRun(9);
      placed.push_back({widened(before) + piece.units + widened(after), before + piece.bytes + after});
    }
  }
  return placed;
}

TEST(AsciiRuns, AllAsciiTextsOfEveryLengthAroundTheWordSize) {
  for (std::size_t length = 0; length <= 33; ++length) {
    const std::string bytes = asciiRun(length);
    const std::u16string units = widened(bytes);
    EXPECT_EQ(portableEncode(units), bytes) << length;
    std::u16string decoded(bytes.size(), u'\0');
    ASSERT_EQ(TextCipher::decodeUtf8(bytes.data(), bytes.size(), &decoded[0]), bytes.size());
    EXPECT_EQ(decoded, units) << length;
  }
}

TEST(AsciiRuns, NonAsciiCharactersAfterEveryOffset) {
  for (const Placed& p : nonAsciiAtEveryOffset()) {
    SCOPED_TRACE(N(p.units));
    EXPECT_EQ(shown(portableEncode(p.units)), shown(p.bytes));
    std::string converted;
    ASSERT_EQ(TextCipher::wideToUtf8(p.units, converted), PA_S_OK);
    EXPECT_EQ(shown(converted), shown(p.bytes));
  }
}

TEST(AsciiRuns, DecodingAfterEveryOffset) {
  for (std::size_t offset = 0; offset <= 17; ++offset) {
    for (const Encoding& e : kEncodings) {
      const std::string bytes = asciiRun(offset) + e.bytes + asciiRun(9);
      const std::u16string units = widened(asciiRun(offset)) + e.units + widened(asciiRun(9));
      std::u16string decoded;
      ASSERT_EQ(TextCipher::utf8ToWide(bytes, decoded), PA_S_OK) << shown(bytes);
      EXPECT_EQ(N(decoded), N(units));
    }
    for (const Invalid& c : kInvalid) {
      const std::string bytes = asciiRun(offset) + c.bytes + asciiRun(9);
      EXPECT_EQ(TextCipher::decodeUtf8(bytes.data(), bytes.size(), nullptr), TextCipher::kInvalidUtf8)
          << c.kind << " after " << offset << " ASCII bytes";
      std::u16string out = u"kept";
      EXPECT_EQ(TextCipher::utf8ToWide(bytes, out), PA_E_FAIL) << c.kind << " after " << offset;
      EXPECT_EQ(N(out), "kept");
    }
  }
}

// Texts that outgrow a first guess of one byte per unit, early or late, by a
// little or by three times.
TEST(AsciiRuns, LongTextsThatGrowWhileConverting) {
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
    ASSERT_EQ(TextCipher::wideToUtf8(units, converted), PA_S_OK) << c.what;
    EXPECT_TRUE(converted == bytes) << c.what;
    std::u16string back;
    ASSERT_EQ(TextCipher::utf8ToWide(bytes, back), PA_S_OK) << c.what;
    EXPECT_TRUE(back == unitsBack) << c.what;
  }
}

TEST(EncodeUtf8Into, StopsBeforeACharacterThatDoesNotFit) {
  struct Case {
    std::u16string units;
    std::size_t capacity;
    std::size_t read;
    std::string bytes;
  };
  const Case cases[] = {
      {u"abcdefghij", 9, 9, "abcdefghi"},           // inside a run of eight
      {u"ab\x20AC" u"c", 4, 2, "ab"},               // three bytes, two left
      {u"ab\x20AC" u"c", 5, 3, "ab\xE2\x82\xAC"},
      {u"a\xD83D\xDE00", 4, 1, "a"},                // the pair is one character
      {u"a\xD83D\xDE00", 5, 3, "a\xF0\x9F\x98\x80"},
      {u"a\xD800" u"b", 3, 1, "a"},                  // U+FFFD needs three
      {u"abc", 0, 0, ""},
  };
  for (const Case& c : cases) {
    std::string out(c.capacity + 4, '#');
    const TextCipher::Utf8Progress step =
        TextCipher::encodeUtf8Into(c.units.data(), c.units.size(), &out[0], c.capacity);
    EXPECT_EQ(step.read, c.read) << N(c.units) << " in " << c.capacity;
    ASSERT_EQ(step.written, c.bytes.size()) << N(c.units) << " in " << c.capacity;
    EXPECT_EQ(shown(out.substr(0, step.written)), shown(c.bytes));
    EXPECT_EQ(out.substr(c.capacity), "####") << "wrote beyond the capacity";
  }
}

// ---- The cipher's conversions over the platform ------------------------------

TEST(WideToUtf8, ConvertsLikeThePortableEncoder) {
  std::vector<Encoding> cases(std::begin(kEncodings), std::end(kEncodings));
  cases.insert(cases.end(), std::begin(kReplacedSurrogates), std::end(kReplacedSurrogates));
  for (const Encoding& e : cases) {
    std::string out = "stale";
    ASSERT_EQ(TextCipher::wideToUtf8(e.units, out), PA_S_OK) << N(e.units);
    EXPECT_EQ(shown(out), shown(e.bytes)) << N(e.units);
  }
}

TEST(WideToUtf8, StopsAtTheFirstNulUnit) {
  std::string out;
  ASSERT_EQ(TextCipher::wideToUtf8(std::u16string(u"A\0B", 3), out), PA_S_OK);
  EXPECT_EQ(out, "A");
}

TEST(Utf8ToWide, ConvertsWellFormedText) {
  for (const Encoding& e : kEncodings) {
    std::u16string out = u"stale";
    ASSERT_EQ(TextCipher::utf8ToWide(e.bytes, out), PA_S_OK) << shown(e.bytes);
    EXPECT_EQ(N(out), N(e.units));
  }
}

TEST(Utf8ToWide, StopsAtTheFirstNulByteAndIgnoresWhatFollows) {
  std::u16string out;
  ASSERT_EQ(TextCipher::utf8ToWide(std::string("A\0B", 3), out), PA_S_OK);
  EXPECT_EQ(N(out), "A");
  // Ill-formed bytes after the NUL are never looked at.
  ASSERT_EQ(TextCipher::utf8ToWide(std::string("\xC3\xA9\0\xFF", 4), out), PA_S_OK);
  EXPECT_EQ(N(out), N(u"\x00E9"));
  // A leading NUL gives the empty text.
  ASSERT_EQ(TextCipher::utf8ToWide(std::string("\0A", 2), out), PA_S_OK);
  EXPECT_EQ(N(out), "");
}

TEST(Utf8ToWide, FailsOnEveryIllFormedSequenceAndLeavesTheOutput) {
  for (const Invalid& c : kInvalid) {
    std::u16string out = u"kept";
    EXPECT_EQ(TextCipher::utf8ToWide(c.bytes, out), PA_E_FAIL) << c.kind << ": " << shown(c.bytes);
    EXPECT_EQ(N(out), "kept") << c.kind;
  }
}

}  // namespace
