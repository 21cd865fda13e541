// Commented documents read and written with StyleWriter: each comment lands
// on the line of the value it was written with, and the written text is a
// fixed point that keeps every comment (the round trip of
// fuzz/styled_round_trip.h, here over a table of texts).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../fuzz/styled_round_trip.h"
#include "support/wide.h"

using vorn_fuzz::PString;
using vorn_test::N;

namespace {

PString P(const std::u16string& text) { return PString(text.begin(), text.end()); }
std::u16string U(const PString& text) { return std::u16string(text.begin(), text.end()); }

// Lines, each ended by a line feed.
std::u16string lines(std::initializer_list<std::u16string> all) {
  std::u16string text;
  for (const auto& line : all) text += line + u"\n";
  return text;
}

std::u16string styledOf(const std::u16string& text) {
  vorn_fuzz::Document doc;
  EXPECT_EQ(VORN_PA_JsonValue_Reader(doc.get(), P(text).c_str()), PA_S_OK) << N(text);
  PString written;
  EXPECT_TRUE(vorn_fuzz::wholeText(VORN_PA_JsonValue_StyleWriter, doc.get(), written));
  return U(written);
}

struct Layout {
  std::u16string read;
  std::u16string written;
};

const std::vector<Layout>& layouts() {
  static const std::vector<Layout> table = {
      {u"{\n  \"a\": 1,\n  // about b\n  \"b\": 2\n}",
       lines({u"{", u"   \"a\" : 1,", u"   // about b", u"   \"b\" : 2", u"}"})},
      {u"/* r */ {\n // first\n \"a\": 1, // same\n /* before b */\n \"b\": [1, 2 /* two */]\n // end of obj\n}\n"
       u"// after root",
       lines({u"/* r */", u"{", u"   // first", u"   \"a\" : 1, // same", u"   /* before b */", u"   \"b\" : [",
              u"      1,", u"      2 /* two */", u"   ]", u"   // end of obj", u"}", u"// after root"})},
      {u"{\"x\": {\n  \"k\": 1\n  // trailing in x\n}, \"y\": {\n  // only comment\n}}",
       lines({u"{", u"   \"x\" : {", u"      \"k\" : 1", u"      // trailing in x", u"   },",
              u"   \"y\" : {} // only comment", u"}"})},
      {u"[\n 1,\n // before 2\n 2\n // trailing\n]", lines({u"[", u"   1,", u"   // before 2", u"   2", u"   // trailing", u"]"})},
      {u"{\"a\": 1 /* one */ /* two */, \"b\": 2 /* x */ // y\n}",
       lines({u"{", u"   \"a\" : 1, /* one */ /* two */", u"   \"b\" : 2 /* x */ // y", u"}"})},
      {u"{\n // c1\n // c2\n \"k\": 1}", lines({u"{", u"   // c1", u"   // c2", u"   \"k\" : 1", u"}"})},
      // A commented-out last entry stays in its object; Before comments stay
      // with the member they describe.
      {u"{\n  // port to listen on\n  \"port\": 8080,\n  // log level\n  \"log\": \"info\",\n  \"db\": {\n"
       u"    \"host\": \"x\"\n    // \"replica\": \"db2\"\n  }\n}\n",
       lines({u"{", u"   \"db\" : {", u"      \"host\" : \"x\"", u"      // \"replica\": \"db2\"", u"   },",
              u"   // log level", u"   \"log\" : \"info\",", u"   // port to listen on", u"   \"port\" : 8080", u"}"})},
      // The text ends with one line feed, however the last comment ended.
      {u"0\n//", u"0\n//\n"},
      {u"0\r\n//\r\n", u"0\n//\n"},
      {u"// top\n1", u"// top\n1\n"},
      // Comments of a repeated name join; a same-line comment after a line
      // comment goes on a line of its own.
      {u"{\"a\": 1 // one\n, \"a\": 2 /* two */}", lines({u"{", u"   \"a\" : 2 // one", u"   /* two */", u"}"})},
      {u"{\n/* b1 */ \"a\": 1,\n/* b2 */ \"a\": 2}", lines({u"{", u"   /* b1 */", u"   /* b2 */", u"   \"a\" : 2", u"}"})},
      {u"{ /* none yet */ }", u"{} /* none yet */\n"},
  };
  return table;
}

TEST(CommentLayout, EachTextIsWrittenUnitForUnit) {
  for (const Layout& c : layouts()) {
    SCOPED_TRACE(N(c.read));
    EXPECT_EQ(N(styledOf(c.read)), N(c.written));
  }
}

// Texts whose comments stand everywhere a comment may: the property holds
// for each.
const std::vector<std::u16string>& roundTripTexts() {
  static const std::vector<std::u16string> table = [] {
    std::vector<std::u16string> texts;
    for (const Layout& c : layouts()) texts.push_back(c.read);
    for (const char16_t* text : {
             u"/* a */ /* b */ 1 /* c */ /* d\ne */ // f",
             u"1 /* kept */ x /* after the ignored token: never read */",
             u"[1, /* c */ 2, 3 // d\n, 4\n/* e */]",
             u"[[1] /* s */, [2\n// t\n], {} /* u */, { /* v */ }]",
             u"{\"a\": [1 /* inside the replaced value */], \"a\": 2 /* kept */}",
             u"{\"a\": {\"k\": 1\n// inside\n}, \"b\": 0, \"a\": {\"k\": 2 // later\n}}",
             u"{\"\\u0061\": [/* replaced */ 1], \"a\": 2}",
             u"{\"o\": {\n// none\n} /* s */, \"p\": [1\r\n// cr lf\r\n]}\r\n// end\r",
             u"/* multi\r\n   line */\n{\"k\": \"v\" /* one */ /* two */ // three\n}\n\n// last\n/* very last */",
             u"{\"a\":1,\n// before the repeat\n\"a\":{\"x\":[]\n/* after x */\n}}",
         }) {
      texts.push_back(text);
    }
    return texts;
  }();
  return table;
}

TEST(CommentLayout, TheIndentedTextIsAFixedPointThatKeepsEveryComment) {
  for (const std::u16string& text : roundTripTexts()) {
    SCOPED_TRACE(N(text));
    vorn_fuzz::Document doc, again, third;
    ASSERT_EQ(VORN_PA_JsonValue_Reader(doc.get(), P(text).c_str()), PA_S_OK);
    PString first, second, compactFirst, compactSecond;
    ASSERT_TRUE(vorn_fuzz::wholeText(VORN_PA_JsonValue_StyleWriter, doc.get(), first));
    ASSERT_TRUE(vorn_fuzz::wholeText(VORN_PA_JsonValue_FastWriter, doc.get(), compactFirst));
    ASSERT_EQ(VORN_PA_JsonValue_Reader(again.get(), first.c_str()), PA_S_OK) << N(U(first));
    ASSERT_TRUE(vorn_fuzz::wholeText(VORN_PA_JsonValue_StyleWriter, again.get(), second));
    ASSERT_TRUE(vorn_fuzz::wholeText(VORN_PA_JsonValue_FastWriter, again.get(), compactSecond));
    EXPECT_EQ(N(U(second)), N(U(first)));
    EXPECT_EQ(N(U(compactSecond)), N(U(compactFirst)));

    const vorn_fuzz::TextComments original(P(text));
    const vorn_fuzz::TextComments written(first);
    EXPECT_TRUE(vorn_fuzz::isSubMultiset(original.kept(), written.all())) << N(U(first));
    EXPECT_TRUE(vorn_fuzz::isSubMultiset(written.all(), original.all())) << N(U(first));
  }
}

// The scan that finds the comments of a text knows which ones a repeated
// name may replace.
TEST(CommentLayout, TheCommentScanSetsApartThoseOfReplacedValues) {
  const vorn_fuzz::TextComments scan(
      P(u"// top\r\n{\"a\": [/*1*/ {\"b\": 1 /*2*/}], \"c\": 0 /*3*/, \"\\u0061\": 3 /*4*/} /*5*/ x /*6*/"));
  std::vector<std::u16string> all, kept;
  for (const PString& comment : scan.all()) all.push_back(U(comment));
  for (const PString& comment : scan.kept()) kept.push_back(U(comment));
  EXPECT_EQ(all, (std::vector<std::u16string>{u"// top", u"/*1*/", u"/*2*/", u"/*3*/", u"/*4*/", u"/*5*/"}));
  EXPECT_EQ(kept, (std::vector<std::u16string>{u"// top", u"/*3*/", u"/*4*/", u"/*5*/"}));
}

}  // namespace
