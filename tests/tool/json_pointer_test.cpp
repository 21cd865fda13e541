// JSON Pointer parsing and lookup through the library's C interface: lookups
// find what is there and add nothing to the document.

#include <gtest/gtest.h>

#include <string>

#include "document.h"
#include "json_pointer.h"
#include "tool_error.h"

namespace {

using vornjson::JsonPointer;

// Each slash opens a token even when nothing follows it, so "/" holds one empty token and "//"
// two, while the empty pointer holds none and stands for the whole document.
TEST(JsonPointer, SplitsAndUnescapesTokens) {
  EXPECT_TRUE(JsonPointer("").isRoot());
  EXPECT_EQ(JsonPointer("/a/0/b").tokens(), (std::vector<std::u16string>{u"a", u"0", u"b"}));
  EXPECT_EQ(JsonPointer("/").tokens(), (std::vector<std::u16string>{u""}));
  EXPECT_EQ(JsonPointer("//").tokens(), (std::vector<std::u16string>{u"", u""}));
  // ~01 is "~1" (the ~0 is decoded first), never "/".
  EXPECT_EQ(JsonPointer("/a~1b/m~0n/~01").tokens(), (std::vector<std::u16string>{u"a/b", u"m~n", u"~1"}));
  EXPECT_EQ(JsonPointer("/\xC3\xA9").tokens(), (std::vector<std::u16string>{u"\u00E9"}));
  // The prefix is given back as pointer text: the slash inside the first token is written as ~1
  // again, or it would read as two tokens.
  EXPECT_EQ(JsonPointer("/a~1b/c/d").prefix(2), "/a~1b/c");
}

TEST(JsonPointer, RefusesMalformedPointersAsUsageErrors) {
  // These lack the leading slash, have a ~ not followed by 0 or 1, or hold a byte that UTF-8 never
  // uses.
  for (const char* text : {"a", "a/b", "/a~", "/a~2", "/~x", "/\xFF"}) {
    try {
      JsonPointer pointer(text);
      ADD_FAILURE() << text << " was accepted";
    } catch (const vornjson::ToolError& error) {
      EXPECT_EQ(error.status(), vornjson::kExitTrouble) << text;
    }
  }
}

TEST(JsonPointer, ArrayIndexIsDigitsWithoutLeadingZero) {
  std::uint64_t index = 0;
  EXPECT_TRUE(JsonPointer::parseIndex(u"0", index));
  EXPECT_EQ(index, 0u);
  EXPECT_TRUE(JsonPointer::parseIndex(u"4294967295", index));
  EXPECT_EQ(index, 4294967295u);
  // Digits too many for 64 bits still count as an index and stop at UINT64_MAX; wrapping round
  // could give a small index that matches an element.
  EXPECT_TRUE(JsonPointer::parseIndex(u"99999999999999999999999", index));
  EXPECT_EQ(index, UINT64_MAX);
  for (const char16_t* token : {u"", u"01", u"00", u"-1", u"+1", u"1a", u"-", u" 1"}) {
    // The first unit is shown as a number; for the empty token that is its terminator, 0.
    EXPECT_FALSE(JsonPointer::parseIndex(token, index)) << static_cast<int>(token[0]);
  }
}

class PointerLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    // Names holding '/' and '~' and an empty name need escapes or an empty token to reach. A
    // failed parse here is fatal, so the test body is not run.
    ASSERT_TRUE(document.parse(u"{\"a\": [10, {\"b\": \"x\"}], \"a/b\": 1, \"m~n\": 2, \"\": 3, \"n\": null}"));
  }
  std::u16string compact() { return vornjson::compactText(document.root()); }
  std::u16string at(const std::string& pointer) {
    return vornjson::compactText(JsonPointer(pointer).resolve(document.root()));
  }
  vornjson::Document document;
};

TEST_F(PointerLookup, FindsValuesByNameAndIndex) {
  EXPECT_EQ(at(""), compact());
  EXPECT_EQ(at("/a/0"), u"10\n");
  EXPECT_EQ(at("/a/1/b"), u"\"x\"\n");
  EXPECT_EQ(at("/a~1b"), u"1\n");
  EXPECT_EQ(at("/m~0n"), u"2\n");
  EXPECT_EQ(at("/"), u"3\n");
}

TEST_F(PointerLookup, MissingPathsAreErrorsAndAddNothing) {
  const std::u16string before = compact();
  // Messages name the step where the lookup stopped, not the whole pointer: '/a/1/nope' for
  // "/a/1/nope/deeper". The index 4294967296 is 2^32; cut to 32 bits it would become 0 and wrongly
  // find the 10.
  const struct {
    const char* pointer;
    const char* messagePart;
  } cases[] = {
      {"/nope", "the document has no member 'nope'"},
      {"/a/2", "the array '/a' has 2 elements"},
      {"/a/99999999999", "the array '/a' has 2 elements"},
      {"/a/01", "'01' is not an index of the array '/a'"},
      {"/a/-", "'-' is not an index"},
      {"/a/0/x", "'/a/0' is a number"},
      {"/n/x", "'/n' is null"},
      {"/a/1/b/c", "'/a/1/b' is a string"},
      {"/a/1/nope/deeper", "no value at '/a/1/nope'"},
      {"/a/4294967296", "the array '/a' has 2 elements"},
      {"/a/1/", "'/a/1' has no member ''"},
      {"/m~1n", "the document has no member 'm/n'"},
  };
  for (const auto& c : cases) {
    try {
      JsonPointer(c.pointer).resolve(document.root());
      ADD_FAILURE() << c.pointer << " was found";
    } catch (const vornjson::ToolError& error) {
      // A well-formed pointer that finds nothing has another exit status than a malformed one,
      // which gives kExitTrouble.
      EXPECT_EQ(error.status(), vornjson::kExitInvalid) << c.pointer;
      EXPECT_NE(std::string(error.what()).find(c.messagePart), std::string::npos)
          << c.pointer << ": " << error.what();
    }
  }
  // Creating access would have added members, elements or turned null into
  // an object; the document is exactly as it was.
  EXPECT_EQ(compact(), before);
}

}  // namespace
