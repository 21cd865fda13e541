// The nesting bound: 1000 levels of arrays and objects are accepted, the
// 1001st is refused, and both run on a small stack.

#include <gtest/gtest.h>

#include <string>

#include "reader_support.h"
#include "support/small_stack.h"

using reader_test::Parse;

namespace {

std::string nestedArrays(std::size_t levels) {
  return std::string(levels, '[') + std::string(levels, ']');
}

// Objects and arrays in turn, the root an object: {"a":[{"a":[ ... ]}]}.
std::string nestedMixed(std::size_t levels) {
  std::string open;
  std::string close;
  for (std::size_t level = 0; level < levels; ++level) {
    const bool object = level % 2 == 0;
    open += object ? "{\"a\":" : "[";
    close.insert(close.begin(), object ? '}' : ']');
  }
  // The innermost container is empty.
  const bool innermostObject = (levels - 1) % 2 == 0;
  open.resize(open.size() - (innermostObject ? 5 : 1));
  open += innermostObject ? "{" : "[";
  return open + close;
}

// Follows the only entry of each container; returns the number of
// containers on the way and leaves `innermost` at the last value reached.
std::size_t depthOf(const Json::Value& root, const Json::Value*& innermost) {
  std::size_t depth = 0;
  const Json::Value* value = &root;
  while (value->isArray() || value->isObject()) {
    ++depth;
    if (value->entries().empty()) break;
    value = &(*value->entries().begin()).value();
  }
  innermost = value;
  return depth;
}

TEST(ReaderDepth, AThousandLevelsAreAccepted) {
  vorn_test::runOnSmallStack([] {
    for (const std::string& text : {nestedArrays(1000), nestedMixed(1000)}) {
      const Parse parse(text);
      EXPECT_TRUE(parse.parsed) << parse.message();
      const Json::Value* innermost = nullptr;
      EXPECT_EQ(depthOf(parse.root, innermost), 1000u);
      EXPECT_EQ(innermost->size(), 0u);
    }
  });
}

TEST(ReaderDepth, TheThousandAndFirstLevelIsRefusedAgainstItsOpeningToken) {
  vorn_test::runOnSmallStack([] {
    struct DeepCase {
      std::string text;
      std::size_t openingOffset;
      Json::TokenKind kind;
    };
    const std::string mixed = nestedMixed(1001);
    const DeepCase cases[] = {
        {nestedArrays(1001), 1000, Json::TokenKind::ArrayOpen},
        // Level 1001 of the mixed text is an object (odd levels are).
        {mixed, mixed.rfind('{'), Json::TokenKind::ObjectOpen},
    };
    for (const DeepCase& c : cases) {
      const Parse parse(c.text);
      EXPECT_FALSE(parse.parsed);
      ASSERT_EQ(parse.reader.errorRecords().size(), 1u);
      const Json::ErrorRecord& record = parse.reader.errorRecords()[0];
      EXPECT_EQ(record.message, "Exceeded maximum nesting depth");
      EXPECT_EQ(record.token.kind, c.kind);
      EXPECT_EQ(parse.reader.offsetOf(record.token.start), c.openingOffset);
      EXPECT_EQ(parse.reader.offsetOf(record.token.end), c.openingOffset + 1);
      // Level 1000 holds the element or member that was to be level 1001,
      // still Null.
      const Json::Value* innermost = nullptr;
      EXPECT_EQ(depthOf(parse.root, innermost), 1000u);
      EXPECT_TRUE(innermost->isNull());
    }
  });
}

TEST(ReaderDepth, EachEnclosingContainerRecoversToOneClosingBracket) {
  // The 1000 open arrays take the first 1000 closing brackets, the first of
  // them meant for the refused level; the root completes at the 1000th, so
  // the comment after it is the root's, and the last bracket is the ignored
  // trailing token.
  vorn_test::runOnSmallStack([] {
    const Parse parse(std::string(1001, '[') + std::string(1000, ']') + " /*after*/ ]");
    EXPECT_FALSE(parse.parsed);
    EXPECT_EQ(parse.root.comment(Json::CommentSlot::SameLine), u"/*after*/");
  });
}

TEST(ReaderDepth, FarDeeperTextIsRefusedWithoutExhaustingTheStack) {
  vorn_test::runOnSmallStack([] {
    const Parse parse(std::string(200000, '['));
    EXPECT_FALSE(parse.parsed);
    EXPECT_EQ(parse.message(), "Exceeded maximum nesting depth");
    const Json::Value* innermost = nullptr;
    EXPECT_EQ(depthOf(parse.root, innermost), 1000u);
  });
}

}  // namespace
