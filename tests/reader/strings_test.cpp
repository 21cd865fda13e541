// String tokens: escapes, \u escapes and surrogate pairs, raw units, NUL in
// values and member names, and the decoding errors with their positions.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reader_support.h"

using reader_test::Parse;

namespace {

struct Decoded {
  std::u16string text;
  std::u16string expected;  // the String value's text
};

TEST(ReaderStrings, EscapesDecodeIntoUtf16) {
  const std::vector<Decoded> cases = {
      {u"\"plain\"", u"plain"},
      {u"\"\"", u""},
      {u"\"a\\\"b\\\\c\\/d\"", u"a\"b\\c/d"},
      {u"\"\\b\\f\\n\\r\\t\"", u"\b\f\n\r\t"},
      {u"\"\\u00E9\\u00e9\"", u"\u00E9\u00E9"},
      {u"\"\\u0041\\uFFFF\"", u"A\uFFFF"},
      {u"\"x\\uD800\\uDC00y\"", u"x\xD800\xDC00y"},
      {u"\"\\uD83D\\uDE00\"", u"\xD83D\xDE00"},
      // A low surrogate alone is a code point of its own.
      {u"\"\\uDC00\"", u"\xDC00"},
      // The second half counts with its low 10 bits only.
      {u"\"\\uD800\\u0041\"", u"\xD800\xDC41"},
      {u"\"\\uDBFF\\uFFFF\"", u"\xDBFF\xDFFF"},
      // Raw units pass through as they stand.
      {u"\"tab\tlf\ncr\r\"", u"tab\tlf\ncr\r"},
      {u"\"\xD800 lone \xDFFF\"", u"\xD800 lone \xDFFF"},
      {u"\"\u00E9\u4E2D\"", u"\u00E9\u4E2D"},
      // An escape that decodes to NUL, or a raw NUL, ends the stored text.
      {u"\"ab\\u0000cd\"", u"ab"},
      {std::u16string(u"\"a\0b\"", 5), u"a"},
  };
  for (const Decoded& c : cases) {
    const Parse parse(c.text);
    SCOPED_TRACE(vorn_test::N(c.text));
    ASSERT_TRUE(parse.parsed) << parse.message();
    ASSERT_TRUE(parse.root.isString());
    EXPECT_EQ(vorn_test::N(parse.root.stringText()), vorn_test::N(c.expected));
  }
}

TEST(ReaderStrings, MemberNamesDecodeLikeValuesAndEndAtNul) {
  const std::vector<std::pair<std::u16string, std::string>> cases = {
      {u"{\"\\u0041\\n\":1}", "{\"A\\n\":1}"},
      {u"{\"ab\\u0000cd\":1}", "{\"ab\":1}"},
      // Names cut at NUL can meet: the later value wins.
      {u"{\"a\\u0000x\":1,\"a\\u0000y\":2}", "{\"a\":2}"},
      {u"{\"\\uD83D\\uDE00\":true}", "{\"\\uD83D\\uDE00\":true}"},
  };
  for (const auto& c : cases) {
    const Parse parse(c.first);
    SCOPED_TRACE(vorn_test::N(c.first));
    EXPECT_TRUE(parse.parsed) << parse.message();
    EXPECT_EQ(parse.tree(), c.second);
  }
}

struct BadString {
  std::string text;
  std::string marker;  // "^" token start, "~" token, "!" the extra position
  std::string message;
};

const char* const kBadEscape = "Bad escape sequence in string";
const char* const kFourDigits = "Bad unicode escape sequence in string: four digits expected.";
const char* const kHexDigit = "Bad unicode escape sequence in string: hexadecimal digit expected.";
const char* const kSixMore = "additional six characters expected to parse unicode surrogate pair.";
const char* const kSecondHalf =
    "expecting another \\u token to begin the second half of a unicode surrogate pair";

const std::vector<BadString> kBadStrings = {
    {"\"\\x\"", "^~~!", kBadEscape},
    {"\"\\U0041\"", "^~~!~~~~", kBadEscape},
    {"\"\\0\"", "^~~!", kBadEscape},
    {"\"ab\\'\"", "^~~~~!", kBadEscape},
    {"\"\\u\"", "^~~!", kFourDigits},
    {"\"\\u12\"", "^~~!~~", kFourDigits},
    {"\"\\u12G4\"", "^~~~~~!~", kHexDigit},
    {"\"\\u-123\"", "^~~~!~~~", kHexDigit},
    // A high surrogate as the last escape: six more units are needed.
    {"\"\\uD800\"", "^~~~~~~!", kSixMore},
    {"\"\\uD800\\u12\"", "^~~~~~~!~~~~", kSixMore},
    {"\"\\uDBFFabcde\"", "^~~~~~~!~~~~~", kSixMore},
    // Six units follow, but not a backslash and "u": the position after the
    // one unit, or the two units, taken.
    {"\"\\uD800abcdef\"", "^~~~~~~~!~~~~~", kSecondHalf},
    {"\"\\uD800\\x0041\"", "^~~~~~~~~!~~~~", kSecondHalf},
    {"\"\\uD800\\\\u0041\"", "^~~~~~~~~!~~~~~", kSecondHalf},
    // The second half's own digits.
    {"\"\\uD800\\u00G1\"", "^~~~~~~~~~~~!~", kHexDigit},
};

TEST(ReaderStrings, DecodingErrorsGiveThePositionInsideTheToken) {
  for (const BadString& c : kBadStrings) {
    const Parse parse(c.text);
    SCOPED_TRACE(c.text);
    EXPECT_FALSE(parse.parsed);
    EXPECT_EQ(parse.message(), c.message);
    EXPECT_EQ(parse.marker(), c.marker) << "\n" << c.text;
    EXPECT_EQ(parse.kind(), Json::TokenKind::String);
    EXPECT_EQ(parse.tree(), "\"old\"");
  }
}

TEST(ReaderStrings, ABadValueLeavesItsElementNull) {
  const Parse parse(std::string("[\"a\", \"\\q\", \"c\"]"));
  EXPECT_FALSE(parse.parsed);
  EXPECT_EQ(parse.message(), kBadEscape);
  EXPECT_EQ(parse.tree(), "[\"a\",null]");
}

TEST(ReaderStrings, ABadMemberNameCreatesNoMember) {
  const Parse parse(std::string("{\"a\":1,\"b\\q\":2,\"c\":3}"));
  EXPECT_FALSE(parse.parsed);
  EXPECT_EQ(parse.message(), kBadEscape);
  EXPECT_EQ(parse.marker(), "       ^~~~!");
  EXPECT_EQ(parse.tree(), "{\"a\":1}");
}

TEST(ReaderStrings, LongStringsWithAndWithoutEscapesKeepEveryUnit) {
  std::u16string body;
  for (int i = 0; i < 5000; ++i) body += static_cast<char16_t>(u'a' + i % 26);
  const Parse plain(u"\"" + body + u"\"");
  ASSERT_TRUE(plain.root.isString());
  EXPECT_EQ(std::u16string(plain.root.stringText()), body);
  const Parse escaped(u"\"" + body + u"\\n" + body + u"\"");
  ASSERT_TRUE(escaped.root.isString());
  EXPECT_EQ(std::u16string(escaped.root.stringText()), body + u"\n" + body);
}

}  // namespace
