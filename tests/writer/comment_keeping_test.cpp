// StyleWriter keeps every comment through a write and a read. Each case is a
// document read from text as a caller makes it (a text for the root, then
// texts read into members or elements through derived handles), written
// exactly so, and read back with the same comments, twice over.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/comment_census.h"
#include "handle_api/api_support.h"
#include "json/value/value.h"

using namespace vorn_test;

namespace {

// A text read into the member `key` of the root, or into element `index`
// when `key` is empty.
struct Edit {
  std::u16string key;
  std::uint32_t index;
  std::u16string text;
};

struct Case {
  const char* name;
  std::u16string text;
  std::vector<Edit> edits;
  std::u16string expected;
};

const std::vector<Case>& cases() {
  static const std::vector<Case> table = {
      // An element's comment takes an array that would fit on one line onto
      // several lines, where every comment has its place.
      {"same-line comment of an element", u"[1, /* c */ 2]", {}, u"[\n   1, /* c */\n   2\n]\n"},
      {"comment before an element", u"[1,\n/* c */ 2]", {}, u"[\n   1,\n   /* c */\n   2\n]\n"},
      {"comment of an element in a member", u"{\"k\" : [true, false // f\n]}", {},
       u"{\n   \"k\" : [\n      true,\n      false // f\n   ]\n}\n"},
      {"short array without comments stays on one line", u"[1, 2] // c", {}, u"[ 1, 2 ] // c\n"},
      // A line comment cut by the end of the text it was read from ends its
      // line before whatever follows it.
      {"cut line comment with a space, then a Before comment", u"{\"a\":0,\n/*B*/ \"b\":2}",
       {{u"a", 0, u"1 // S "}}, u"{\n   \"a\" : 1, // S \n   /*B*/\n   \"b\" : 2\n}\n"},
      {"cut line comment, then a Before comment", u"{\"a\":0,\n/*B*/ \"b\":2}", {{u"a", 0, u"1 // S"}},
       u"{\n   \"a\" : 1, // S\n   /*B*/\n   \"b\" : 2\n}\n"},
      {"cut line comment, then a member", u"{\"a\":0, \"b\":2}", {{u"a", 0, u"1 // S "}},
       u"{\n   \"a\" : 1, // S \n   \"b\" : 2\n}\n"},
      {"cut line comment, then the closing bracket", u"{\"a\":0}", {{u"a", 0, u"1 // S "}},
       u"{\n   \"a\" : 1 // S \n}\n"},
      {"cut line comment of an element, then a Before comment", u"[0,\n/*B*/ 2]", {{u"", 0, u"1 // S "}},
       u"[\n   1, // S \n   /*B*/\n   2\n]\n"},
      // A Before comment takes a line of its own at its value's indentation.
      {"Before comment after a same-line comment", u"{\"a\":1 /* s */,\n/* b */ \"b\":2}", {},
       u"{\n   \"a\" : 1, /* s */\n   /* b */\n   \"b\" : 2\n}\n"},
      {"Before comment after a plain comma", u"{\"a\":1,\n/* b */ \"b\":2}", {},
       u"{\n   \"a\" : 1,\n   /* b */\n   \"b\" : 2\n}\n"},
  };
  return table;
}

std::u16string styled(JsonHandle handle) {
  std::uint32_t length = 0;
  EXPECT_EQ(VORN_PA_JsonValue_StyleWriter(handle, nullptr, &length), PA_S_OK);
  PString text(std::size_t(length) + 1, 0);
  std::uint32_t capacity = length + 1;
  EXPECT_EQ(VORN_PA_JsonValue_StyleWriter(handle, &text[0], &capacity), PA_S_OK);
  return U(text.data(), length);
}

vorn_census::Census censusOf(JsonHandle handle) {
  return vorn_census::commentCensus(*reinterpret_cast<const Json::Value*>(handle.value));
}

void read(JsonHandle handle, const std::u16string& text) {
  ASSERT_EQ(VORN_PA_JsonValue_Reader(handle, P(text).c_str()), PA_S_OK) << N(text);
}

TEST(StyleWriterComments, EachCaseIsWrittenSoAndReadsBackWithItsComments) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    Document doc;
    read(*doc, c.text);
    for (const Edit& edit : c.edits) {
      read(edit.key.empty() ? atIndex(*doc, edit.index) : atKey(*doc, edit.key), edit.text);
    }
    const vorn_census::Census comments = censusOf(*doc);
    std::u16string text = styled(*doc);
    EXPECT_EQ(N(text), N(c.expected));
    for (int round = 0; round < 2; ++round) {
      Document again;
      read(*again, text);
      EXPECT_EQ(censusOf(*again), comments) << "round " << round << ": " << N(text);
      text = styled(*again);
    }
  }
}

TEST(StyleWriterComments, CensusCountsJoinedCommentsAsTheirParts) {
  Document doc;
  read(*doc, u"/* a */\n// b\r\n/* c\r\nd */ 1 // e");
  const vorn_census::Census expected = {u"/* a */", u"/* c\nd */", u"// b", u"// e"};
  EXPECT_EQ(censusOf(*doc), expected);
}

}  // namespace
