// The Reader through a UTF-8 window against the Reader on the UTF-16 form of
// the same text, with windows so small that they slide inside every kind of
// token, between a member name and its colon, and between a value and the
// comments on its line: the same tree and comments, the same result, the
// same message at the same place.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/reader/reader.h"
#include "json/reader/utf8_window.h"
#include "reader/reader_support.h"
#include "unicode/utf8.h"

namespace {

struct Outcome {
  bool parsed;
  std::string tree;
  std::string message;
  std::size_t position;
  bool reachesFault;
};

Outcome throughWindow(const std::string& bytes, std::size_t pieceUnits) {
  Json::Utf8Window window(bytes.data(), bytes.size(), pieceUnits);
  Json::Reader reader;
  Json::Value root;
  const bool parsed = reader.parseWindow(window, root);
  Outcome outcome{parsed, reader_test::describe(root), "", 0, false};
  if (!reader.errorRecords().empty()) {
    const Json::ErrorRecord& record = reader.errorRecords().front();
    outcome.message = record.message;
    outcome.position = record.unitsBefore;
    outcome.reachesFault = record.reachesFault;
  }
  return outcome;
}

Outcome inPlace(const std::u16string& units) {
  Json::Reader reader;
  Json::Value root;
  const bool parsed = reader.parseInPlace(units.data(), units.data() + units.size(), root);
  Outcome outcome{parsed, reader_test::describe(root), "", 0, false};
  if (!reader.errorRecords().empty()) {
    const Json::ErrorRecord& record = reader.errorRecords().front();
    outcome.message = record.message;
    outcome.position = reader.offsetOf(record.extra != nullptr ? record.extra : record.token.start);
  }
  return outcome;
}

// Texts whose tokens the small windows below cut at every place.
const std::vector<std::string> kTexts = {
    "{\"caf\xC3\xA9 name\" : \"a string with \\\"escapes\\\" \\u00e9 \\uD83D\\uDE00 and \xF0\x9F\x98\x80\", "
    "\"numbers\": [0, -12, 123456789012345678901, 1.5e-300, 2.25, -0.0, 1e400, 12345678901234567890123.5],"
    " \"literals\": [true, false, null]}",
    "[1, /* same line */ 2 // after two\n, 3 /* spans\n lines */, 4]\r\n// after the root\r\n/* and more */",
    "// before\n/* before too */ {\"a\" :1 /* a */ , \"b\"   \t  :   [ ] , \"c\" : { } // c\n}",
    "{\"long member name of some length\"                                         : 1}",
    "[\"" + std::string(200, 'x') + "\\n" + std::string(100, 'y') + "\", 1." + std::string(120, '5') + "]",
    "{\"a\" 1}",
    "[1 2]",
    "[\"bad \\q escape\"]",
    "[\"unterminated",
    "[1, /* unterminated",
    "[tru, 1]",
    std::string("[1,\0 2]", 7),
    "{\"a\": [1, 2], \"a\": {\"b\": \"later\"}} /* after */ x",
};

TEST(Utf8Window, ReadsAsTheReaderReadsTheUtf16Form) {
  for (const std::string& text : kTexts) {
    std::u16string units;
    ASSERT_TRUE(Unicode::toUtf16(text, units).valid);
    const Outcome expected = inPlace(units);
    for (std::size_t piece = Json::Utf8Window::kSmallestPiece; piece <= 48; ++piece) {
      SCOPED_TRACE("piece of " + std::to_string(piece) + " units: " + vorn_test::N(units));
      const Outcome got = throughWindow(text, piece);
      EXPECT_EQ(got.parsed, expected.parsed);
      EXPECT_EQ(got.tree, expected.tree);
      EXPECT_EQ(got.message, expected.message);
      EXPECT_EQ(got.position, expected.position);
      EXPECT_FALSE(got.reachesFault);
    }
  }
}

// Ill-formed bytes end the decoded units at every piece size alike; a token
// cut by them (a string, a comment, the end) is marked, any other error
// stands before them.
TEST(Utf8Window, IllFormedBytesEndTheUnitsWhereverThePiecesFall) {
  struct Case {
    std::string text;
    bool reachesFault;
    std::size_t faultOffset;
  };
  const std::vector<Case> cases = {
      {"[\"" + std::string(60, 'a') + "\xC3\xA9\xFF\"]", true, 64},
      {"[1, 2, " + std::string(40, ' ') + "\xE2\x82", true, 47},
      {"[1 2 \x80]", false, 5},
      {"[1, /* " + std::string(30, '*') + "\xED\xA0\x80 */]", true, 37},
  };
  for (const Case& c : cases) {
    for (std::size_t piece = Json::Utf8Window::kSmallestPiece; piece <= 48; ++piece) {
      SCOPED_TRACE("piece of " + std::to_string(piece) + " units: " + c.text);
      Json::Utf8Window window(c.text.data(), c.text.size(), piece);
      Json::Reader reader;
      Json::Value root;
      EXPECT_FALSE(reader.parseWindow(window, root));
      ASSERT_EQ(reader.errorRecords().size(), 1u);
      EXPECT_EQ(reader.errorRecords().front().reachesFault, c.reachesFault);
      EXPECT_TRUE(window.faulted());
      EXPECT_EQ(window.faultOffset(), c.faultOffset);
    }
  }
}

}  // namespace
