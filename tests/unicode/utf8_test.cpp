// The portable UTF-16 <-> UTF-8 conversions: the encoder, the strict decoder
// with the place of its fault, and their runs of ASCII.

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "support/wide.h"
#include "unicode/utf8.h"
#include "unicode/utf8_cases.h"

namespace {

using namespace utf8_cases;
using vorn_test::N;

// Encodes in two passes: with a null output the encoder only counts bytes, then a second call
// fills a string of exactly that size. A count that differs from what is written fails in each
// test that encodes through here.
std::string portableEncode(const std::u16string& units) {
  std::string bytes(Unicode::encodeUtf8(units.data(), units.size(), nullptr), '\0');
  const std::size_t written = Unicode::encodeUtf8(units.data(), units.size(), &bytes[0]);
  EXPECT_EQ(written, bytes.size());
  return bytes;
}

// Runs each pair both ways: encoding through the two-pass helper and toUtf8, decoding through a
// counting call and toUtf16. Bytes are compared in hex so a mismatch can be read.
TEST(PortableUtf8, EncodesAndDecodesWellFormedText) {
  for (const Encoding& e : kEncodings) {
    SCOPED_TRACE(N(e.units));
    EXPECT_EQ(shown(portableEncode(e.units)), shown(e.bytes));
    EXPECT_EQ(shown(Unicode::toUtf8(e.units)), shown(e.bytes));
    const Unicode::Utf8Decoding counted = Unicode::decodeUtf8(e.bytes.data(), e.bytes.size(), nullptr);
    ASSERT_TRUE(counted.valid);
    // A valid text is consumed to its last byte. read counts bytes and units counts UTF-16 units,
    // so U+1F600 gives read 4 and units 2.
    EXPECT_EQ(counted.read, e.bytes.size());
    ASSERT_EQ(counted.units, e.units.size());
    // Starts non-empty to show that toUtf16 replaces the old contents instead of appending to
    // them.
    std::u16string decoded = u"stale";
    ASSERT_TRUE(Unicode::toUtf16(e.bytes, decoded).valid);
    EXPECT_EQ(N(decoded), N(e.units));
  }
}

TEST(PortableUtf8, EncodesUnpairedSurrogatesAsReplacementCharacter) {
  for (const Encoding& e : kReplacedSurrogates) {
    EXPECT_EQ(shown(portableEncode(e.units)), shown(e.bytes)) << N(e.units);
  }
}

TEST(PortableUtf8, NulBytesAreOrdinaryCharactersInCountedText) {
  // The length 3 must be given, since building the string from the pointer alone would stop at the
  // NUL and keep one byte.
  const std::string bytes("A\0B", 3);
  EXPECT_EQ(Unicode::decodeUtf8(bytes.data(), bytes.size(), nullptr).units, 3u);
}

TEST(PortableUtf8, RejectsEveryIllFormedSequence) {
  for (const Invalid& c : kInvalid) {
    const Unicode::Utf8Decoding decoding = Unicode::decodeUtf8(c.bytes.data(), c.bytes.size(), nullptr);
    EXPECT_FALSE(decoding.valid) << c.kind << ": " << shown(c.bytes);
  }
}

// The fault is the first byte of the first ill-formed sequence, and what
// came before it is decoded, so a caller can say where the fault stands.
TEST(PortableUtf8, ReportsWhereTheFaultStandsAndWhatCameBefore) {
  const struct {
    std::string bytes;
    // Bytes accepted before the fault, not units: abc and U+00E9 take 3 + 2 = 5 bytes but give 4
    // units. Where C3 is followed by A, the fault is at the C3, so read is 2.
    std::size_t read;
    std::u16string before;
  } cases[] = {
      {"\x80", 0, u""},
      {"abc\xC3\xA9\xFF", 5, u"abc\u00E9"},
      {"0123456789abcdef\xE2\x82", 16, u"0123456789abcdef"},  // after a run of ASCII words
      {"\xF0\x9F\x98\x80x\xED\xA0\x80", 5, u"\U0001F600x"},
      {"ab\xC3" "A", 2, u"ab"},
  };
  for (const auto& c : cases) {
    std::u16string out;
    const Unicode::Utf8Decoding decoding = Unicode::toUtf16(c.bytes, out);
    EXPECT_FALSE(decoding.valid) << shown(c.bytes);
    EXPECT_EQ(decoding.read, c.read) << shown(c.bytes);
    EXPECT_EQ(decoding.units, c.before.size()) << shown(c.bytes);
    EXPECT_EQ(N(out), N(c.before)) << shown(c.bytes);
  }
}

// ---- Runs of ASCII, which are converted several units at a time -------------

TEST(AsciiRuns, AllAsciiTextsOfEveryLengthAroundTheWordSize) {
  for (std::size_t length = 0; length <= 33; ++length) {
    const std::string bytes = asciiRun(length);
    const std::u16string units = widened(bytes);
    EXPECT_EQ(portableEncode(units), bytes) << length;
    std::u16string decoded(bytes.size(), u'\0');
    const Unicode::Utf8Decoding decoding = Unicode::decodeUtf8(bytes.data(), bytes.size(), &decoded[0]);
    ASSERT_TRUE(decoding.valid);
    ASSERT_EQ(decoding.units, bytes.size());
    EXPECT_EQ(decoded, units) << length;
  }
}

TEST(AsciiRuns, CharactersAndFaultsAfterEveryOffset) {
  for (std::size_t offset = 0; offset <= 17; ++offset) {
    const std::string before = asciiRun(offset);
    const std::string after = asciiRun(9);
    // Skips the empty text, A and U+007F, which hold nothing beyond ASCII, and starts at U+0080.
    std::vector<Encoding> pieces(std::begin(kEncodings) + 3, std::end(kEncodings));
    pieces.insert(pieces.end(), std::begin(kReplacedSurrogates), std::end(kReplacedSurrogates));
    for (const Encoding& piece : pieces) {
      // The ASCII letters on both sides never complete a pair, so a lone surrogate in the piece
      // still becomes U+FFFD.
      EXPECT_EQ(shown(portableEncode(widened(before) + piece.units + widened(after))),
                shown(before + piece.bytes + after));
    }
    for (const Encoding& e : kEncodings) {
      std::u16string decoded;
      ASSERT_TRUE(Unicode::toUtf16(before + e.bytes + after, decoded).valid) << shown(e.bytes);
      EXPECT_EQ(N(decoded), N(widened(before) + e.units + widened(after)));
    }
    for (const Invalid& c : kInvalid) {
      const std::string bytes = before + c.bytes + after;
      const Unicode::Utf8Decoding decoding = Unicode::decodeUtf8(bytes.data(), bytes.size(), nullptr);
      EXPECT_FALSE(decoding.valid) << c.kind << " after " << offset << " ASCII bytes";
      // Not equality, because some entries begin with a valid part: C3 A9 A9 is read up to offset
      // + 2, a stray BF after an a up to offset + 1.
      EXPECT_GE(decoding.read, offset) << c.kind << " after " << offset << " ASCII bytes";
    }
  }
}

TEST(EncodeUtf8Into, StopsBeforeACharacterThatDoesNotFit) {
  struct Case {
    std::u16string units;
    std::size_t capacity;
    // Units consumed, whereas capacity and bytes are in UTF-8 bytes. A pair after an a needs 1 + 4
    // bytes: with 4 only the a goes out and read is 1, with 5 read is 3.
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
    // Four marker bytes follow the capacity, so a character written across the limit shows up as a
    // changed marker. They also keep the buffer non-empty when the capacity is 0.
    std::string out(c.capacity + 4, '#');
    const Unicode::Utf8Progress step =
        Unicode::encodeUtf8Into(c.units.data(), c.units.size(), &out[0], c.capacity);
    EXPECT_EQ(step.read, c.read) << N(c.units) << " in " << c.capacity;
    ASSERT_EQ(step.written, c.bytes.size()) << N(c.units) << " in " << c.capacity;
    EXPECT_EQ(shown(out.substr(0, step.written)), shown(c.bytes));
    EXPECT_EQ(out.substr(c.capacity), "####") << "wrote beyond the capacity";
  }
}

}  // namespace
