// Memory given back: a parsed tree lives in slab blocks, and every edit that
// ends part of it (replacing values, Clear, reading again into the root or a
// member) must free the blocks nothing alive is left in. Counted in the
// bytes the whole process holds, against a fresh parse of the result.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "failing_allocator.h"
#include "json/reader/reader.h"
#include "json/value/value.h"
#include "json/writer/fast_writer.h"
#include "support/text_reader.h"
#include "support/wide.h"

namespace {

using Json::Value;

// Many containers and strings, so that a parse fills several blocks.
std::u16string largeDocument() {
  std::u16string text = u"{\"first\": [";
  for (int k = 0; k < 3000; ++k) {
    const std::u16string n = vorn_test::W(std::to_string(k));
    text += (k == 0 ? u"" : u",") + std::u16string(u"{\"name\": \"entry number ") + n +
            u"\", \"point\": [" + n + u", 2.5], \"tags\": [\"a\", \"b" + n + u"\"]}";
  }
  text += u"], \"second\": {\"k\": [1, 2, 3], \"s\": \"a text\"}, \"third\": \"x\"}";
  return text;
}

void parseInto(const std::u16string& text, Value& root) {
  vorn_test::TextReader reader;
  ASSERT_TRUE(reader.parseText(text, root));
}

struct Edit {
  const char* name;
  std::function<void(Value& root, const std::u16string& text)> apply;
};

class MemoryReturn : public ::testing::TestWithParam<Edit> {};

// After the edit the document holds at most 10% more than a fresh parse of
// what it now says: what a replaced subtree leaves behind in the blocks it
// shares with what is still alive stays small.
TEST_P(MemoryReturn, NoMoreThanAFreshParseOfTheResult) {
  const std::u16string text = largeDocument();
  const std::int64_t before = vorn_alloc::liveBlocks();
  const std::int64_t bytesBefore = vorn_alloc::liveBytes();
  {
    std::int64_t held = 0;
    std::u16string result;
    {
      Value root;
      parseInto(text, root);
      ASSERT_GT(vorn_alloc::liveBlocks() - before, 10) << "the document fills several blocks";
      GetParam().apply(root, text);
      held = vorn_alloc::liveBytes() - bytesBefore;
      result = Json::FastWriter().write(root);
    }
    const std::int64_t beforeFresh = vorn_alloc::liveBytes();
    Value fresh;
    parseInto(result, fresh);
    const std::int64_t freshBytes = vorn_alloc::liveBytes() - beforeFresh;
    EXPECT_LE(held, freshBytes + freshBytes / 10) << GetParam().name << ": " << held << " bytes against " << freshBytes;
  }
  EXPECT_EQ(vorn_alloc::liveBlocks(), before);
}

void everyString(Value& value, const std::function<void(Value&)>& visit) {
  if (value.isString()) return visit(value);
  if (value.isArray()) {
    for (std::uint32_t k = 0; k < value.size(); ++k) everyString(value[k], visit);
  } else if (value.isObject()) {
    for (const std::u16string& name : value.memberNames()) everyString(value[name.c_str()], visit);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Edits, MemoryReturn,
    ::testing::Values(
        Edit{"every member of the root replaced by a number",
             [](Value& root, const std::u16string&) {
               for (const std::u16string& name : root.memberNames()) root[name.c_str()] = Value(1);
             }},
        Edit{"every string replaced by a copy of itself",
             [](Value& root, const std::u16string&) {
               everyString(root, [](Value& string) { string = Value(string.getString().c_str()); });
             }},
        Edit{"the root cleared", [](Value& root, const std::u16string&) { root.clear(); }},
        Edit{"the text read again into the root 20 times",
             [](Value& root, const std::u16string& text) {
               for (int k = 0; k < 20; ++k) {
                 root = Value();
                 parseInto(text, root);
               }
             }},
        Edit{"the text read again into the largest member 20 times",
             [](Value& root, const std::u16string& text) {
               for (int k = 0; k < 20; ++k) {
                 Value& member = root[u"first"];
                 member = Value();
                 parseInto(text, member);
               }
             }}),
    [](const ::testing::TestParamInfo<Edit>& info) { return "case" + std::to_string(info.index); });

}  // namespace
