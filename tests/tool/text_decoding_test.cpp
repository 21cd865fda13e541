// Decoding of the tool's input: UTF-8 with or without a byte-order mark,
// UTF-16 with one, and the faults that are refused with their byte offset.

#include <gtest/gtest.h>

#include <string>

#include "text_encoding.h"
#include "unicode/line_column.h"

namespace {

using vornjson::DecodeFailure;
using vornjson::Encoding;

// Pairs raw bytes with the text and encoding that decodeDocument must report for them.
struct AcceptCase {
  const char* name;
  // A std::string, not a pointer, because the UTF-16 rows hold NUL bytes and need an explicit
  // length.
  std::string bytes;
  // What remains after the byte-order mark, which is reported through `encoding` and is not part
  // of the text.
  std::u16string text;
  Encoding encoding;
};

TEST(DecodeDocument, AcceptsTheSupportedForms) {
  // Some literals are split, as in "\0" "1", because an octal escape takes up to three digits:
  // unsplit, \01 would be a single byte. The length passed with them counts the mark, so "[1]" in
  // UTF-16 is 2 + 3 * 2 = 8 bytes.
  const AcceptCase cases[] = {
      {"ascii", "[1]", u"[1]", Encoding::Utf8},
      {"utf8 bom skipped", "\xEF\xBB\xBF[1]", u"[1]", Encoding::Utf8WithBom},
      {"utf8 two to four bytes", "\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"", u"\"\u00E9\u20AC\U0001F600\"",
       Encoding::Utf8},
      {"utf8 largest code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF", Encoding::Utf8},
      {"utf16 little endian", std::string("\xFF\xFE[\0" "1\0]\0", 8), u"[1]", Encoding::Utf16LittleEndian},
      {"utf16 big endian", std::string("\xFE\xFF\0[\0" "1\0]", 8), u"[1]", Encoding::Utf16BigEndian},
      {"utf16 pair", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), u"\U0001F600", Encoding::Utf16LittleEndian},
      {"utf16 unpaired surrogate passes", std::string("\xFF\xFE\x00\xD8", 4), std::u16string(1, u'\xD800'),
       Encoding::Utf16LittleEndian},
      {"empty", "", u"", Encoding::Utf8},
  };
  for (const AcceptCase& c : cases) {
    std::u16string text;
    Encoding encoding = Encoding::Utf8;
    DecodeFailure failure;
    EXPECT_TRUE(vornjson::decodeDocument(c.bytes, text, encoding, failure)) << c.name << ": " << failure.reason;
    EXPECT_EQ(text, c.text) << c.name;
    EXPECT_EQ(encoding, c.encoding) << c.name;
  }
}

// Bytes that must be refused, with the place and part of the reason.
struct RefuseCase {
  const char* name;
  std::string bytes;
  // Points at the first byte of the broken sequence, not at the byte where decoding gave up: C3 28
  // gives 0, although 28 is the byte that does not fit.
  std::size_t offset;
  // Only a part of the reason, so the rest of the wording is free to change.
  const char* reasonPart;
};

TEST(DecodeDocument, RefusesFaultsNamingTheirByteOffset) {
  const RefuseCase cases[] = {
      {"lone continuation byte", "[\x80]", 1, "invalid UTF-8 at byte offset 1"},
      {"overlong two bytes", "ab\xC0\xAF", 2, "invalid UTF-8"},
      {"overlong three bytes", "\xE0\x80\xAF", 0, "invalid UTF-8"},
      {"encoded surrogate", "x\xED\xA0\x80", 1, "invalid UTF-8"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", 0, "invalid UTF-8"},
      {"truncated at the end", "\"\xE2\x82", 1, "invalid UTF-8"},
      {"bad second byte", "\xC3\x28", 0, "invalid UTF-8"},
      {"offset counts the bom", "\xEF\xBB\xBF" "1\xFF", 4, "invalid UTF-8 at byte offset 4"},
      {"nul in utf8", std::string("[1,\0" "2]", 6), 3, "NUL character at byte offset 3"},
      {"utf16 without bom", std::string("{\0}\0", 4), 1, "needs a byte-order mark"},
      {"nul in utf16", std::string("\xFF\xFE" "1\0\0\0", 6), 4, "NUL character at byte offset 4"},
      {"utf16 odd length", std::string("\xFF\xFE" "1\0" "2", 5), 4, "half a unit"},
  };
  for (const RefuseCase& c : cases) {
    std::u16string text;
    Encoding encoding = Encoding::Utf8;
    DecodeFailure failure;
    EXPECT_FALSE(vornjson::decodeDocument(c.bytes, text, encoding, failure)) << c.name;
    // Counted from the start of the input with the mark included: EF BB BF, then "1", puts the bad
    // FF at 4.
    EXPECT_EQ(failure.byteOffset, c.offset) << c.name;
    EXPECT_NE(failure.reason.find(c.reasonPart), std::string::npos) << c.name << ": " << failure.reason;
  }
}

TEST(DecodeDocument, FaultLocationCountsLinesAsTheReaderDoes) {
  // Lines end at LF, lone CR and CR LF; columns count UTF-16 units, so the
  // two-unit emoji counts twice.
  std::u16string text;
  Encoding encoding = Encoding::Utf8;
  DecodeFailure failure;
  // Must fail for decodedPrefix to mean anything, hence ASSERT. The prefix holds the units decoded
  // before the bad FF.
  ASSERT_FALSE(vornjson::decodeDocument("a\r\nb\rc\n\xF0\x9F\x98\x80x\xFF", text, encoding, failure));
  const Unicode::LineColumn where =
      Unicode::lineColumnAt(failure.decodedPrefix.data(), failure.decodedPrefix.size(), failure.decodedPrefix.size());
  // CR LF, the lone CR and the LF end three lines. On the fourth, the emoji's two units and "x"
  // precede the fault, which puts it at column 4.
  EXPECT_EQ(where.line, 4u);
  EXPECT_EQ(where.column, 4u);
}

TEST(EncodeUtf8, WritesPairsAndReplacesUnpairedSurrogates) {
  EXPECT_EQ(vornjson::encodeUtf8(u"\u00E9\U0001F600"), "\xC3\xA9\xF0\x9F\x98\x80");
  // EF BF BD is U+FFFD in UTF-8, written once for each unpaired unit.
  EXPECT_EQ(vornjson::encodeUtf8(std::u16string{u'a', u'\xDC00', u'b', u'\xD800'}),
            "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
}

TEST(EncodeAs, KeepsTheEncodingOfTheInput) {
  for (const Encoding encoding : {Encoding::Utf8, Encoding::Utf8WithBom, Encoding::Utf16LittleEndian,
                                  Encoding::Utf16BigEndian}) {
    const std::u16string text = u"{\"k\": \"\u00E9\U0001F600\"}";
    std::u16string back;
    Encoding found = Encoding::Utf8;
    DecodeFailure failure;
    // Encodes and decodes again, so a wrong mark or byte order shows up in `back` or in `found`.
    ASSERT_TRUE(vornjson::decodeDocument(vornjson::encodeAs(encoding, text), back, found, failure));
    EXPECT_EQ(back, text);
    EXPECT_EQ(found, encoding);
  }
}

}  // namespace
