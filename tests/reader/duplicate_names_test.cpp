// A member name met twice in one object: one member, the later value, and
// the comments of every occurrence, a later one joining an earlier one slot
// by slot. A later occurrence whose value fails to parse leaves the earlier
// value in place.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "reader/reader_support.h"

using namespace std::string_literals;
using reader_test::Parse;

namespace {

struct Case {
  std::string text;
  bool parsed;
  std::string tree;  // the target afterwards; it starts as "old"
};

const std::vector<Case> kCases = {
    {"{\"a\":1,\"a\":2}", true, "{\"a\":2}"},
    {"{\"a\":1,\"b\":0,\"a\":2,\"a\":3}", true, "{\"a\":3,\"b\":0}"},
    {"{\"c\":1,\"a\":2,\"b\":3,\"a\":4,\"c\":5}", true, "{\"a\":4,\"b\":3,\"c\":5}"},
    // Container values: the later one replaces the earlier one whole.
    {"{\"a\":{\"x\":1},\"a\":[2]}", true, "{\"a\":[2]}"},
    {"{\"a\":[1,2],\"a\":{\"y\":2}}", true, "{\"a\":{\"y\":2}}"},
    {"{\"o\":{\"k\":1,\"k\":2},\"o\":{\"k\":3,\"j\":4,\"k\":5}}", true, "{\"o\":{\"j\":4,\"k\":5}}"},
    // Names are compared after decoding, and cut at their first NUL.
    {"{\"\\u0061\":1,\"a\":2}", true, "{\"a\":2}"},
    {"{\"a\\u0000x\":1,\"a\":2}", true, "{\"a\":2}"},
    {"{\"a member name too long to be short\":1,\"a member name too long to be short\":2}", true,
     "{\"a member name too long to be short\":2}"},
    // Comments: what each occurrence got stays, the earlier first (one
    // space apart on the value's line, a line feed apart before it); the
    // comments inside the earlier value go with it.
    {"{\"a\":1 /*s1*/,\"a\":2}", true, "{\"a\":2<S:/*s1*/>}"},
    {"{\"a\":1 /*s1*/,\"a\":2 /*s2*/}", true, "{\"a\":2<S:/*s1*/ /*s2*/>}"},
    {"{\"a\":1 /*s1*/,\"a\":2 /*s2*/,\"a\":3 /*s3*/}", true, "{\"a\":3<S:/*s1*/ /*s2*/ /*s3*/>}"},
    {"{\"a\":[1 /*in*/],\"a\":2}", true, "{\"a\":2}"},
    {"{\"a\":\n/*b1*/ 1,\n\"a\":\n/*b2*/ 2}", true, "{\"a\":2<B:/*b1*/\\n/*b2*/>}"},
    {"{\"a\":\n/*b1*/ 1 /*s1*/,\n\"a\": 2}", true, "{\"a\":2<B:/*b1*/><S:/*s1*/>}"},
    {"{\"a\":\n/*b1*/ 1,\n\"a\": 2 /*s2*/}", true, "{\"a\":2<B:/*b1*/><S:/*s2*/>}"},
    {"{\"a\":1, \"a\": [ /*c*/ 2 ]}", true, "{\"a\":[2]<S:/*c*/>}"},
    // A later occurrence that fails keeps the earlier value.
    {"{\"a\":1,\"a\":x}", false, "{\"a\":1}"},
    {"{\"a\":1,\"a\":}", false, "{\"a\":1}"},
    {"{\"a\":1,\"a\":-}", false, "{\"a\":1}"},
    {"{\"a\":1,\"a\":\"\\x\"}", false, "{\"a\":1}"},
    {"{\"a\":1,\"a\"}", false, "{\"a\":1}"},
    {"{\"a\":1 /*s1*/,\"a\":x}", false, "{\"a\":1<S:/*s1*/>}"},
    {"{\"b\":1,\"a\":[1],\"a\":[2,x]}", false, "{\"a\":[2,null],\"b\":1}"},
    {"{\"a\":{\"k\":1},\"a\":{\"k\":2,\"k\":x}}", false, "{\"a\":{\"k\":2}}"},
};

TEST(DuplicateNames, LaterValueWinsAndCommentsStaySlotBySlot) {
  for (const Case& c : kCases) {
    const Parse parse(vorn_test::W(c.text));
    EXPECT_EQ(parse.parsed, c.parsed) << c.text << ": " << parse.message();
    EXPECT_EQ(parse.tree(), c.tree) << c.text;
  }
}

// Random names that share long prefixes, end at every length around the
// sizes the storage treats apart, and hold units on both sides of the
// surrogates, in random order and repeated: the object lists each name once,
// in unsigned code unit order, with the value of its last occurrence.
TEST(DuplicateNames, RandomNamesSortByCodeUnitsAndTheLastOccurrenceWins) {
  const char16_t alphabet[] = {u'a', u'b', u'B', 0x00E9, 0xD83D, 0xDE00, 0xE000, 0xFFFF};
  std::mt19937 random(5);
  for (int round = 0; round < 200; ++round) {
    std::map<std::u16string, int> expected;
    std::u16string text = u"{";
    const int members = 1 + static_cast<int>(random() % 40);
    for (int k = 0; k < members; ++k) {
      std::u16string name(random() % 3 == 0 ? 0 : 6, u'a');  // a shared prefix, or none
      const std::size_t length = random() % 14;
      for (std::size_t i = 0; i < length; ++i) name.push_back(alphabet[random() % 8]);
      if (k != 0) text += u",";
      text += u"\"" + name + u"\":" + vorn_test::W(std::to_string(k));
      expected[name] = k;
    }
    text += u"}";
    const Parse parse(text);
    ASSERT_TRUE(parse.parsed) << parse.message();
    std::vector<std::pair<std::u16string, int>> listed;
    for (const Json::Entry entry : parse.root.entries()) {
      listed.emplace_back(entry.name(), static_cast<int>(entry.value().getInt()));
    }
    const std::vector<std::pair<std::u16string, int>> wanted(expected.begin(), expected.end());
    ASSERT_EQ(listed, wanted) << "round " << round;
  }
}

// Objects of one shape again and again, some changed in one unit of one name
// (also beyond the eighth unit), in their order or by a repeated name: each
// object lists its own names in order, whatever the objects before it were.
TEST(DuplicateNames, RepeatedShapesWithSmallDifferencesEachSortTheirOwnNames) {
  std::mt19937 random(9);
  std::vector<std::u16string> shape;
  for (int k = 0; k < 12; ++k) {
    std::u16string name = u"shared_prefix_";
    name.resize(random() % 16);
    name += vorn_test::W(std::to_string(random() % 50));
    shape.push_back(name);
  }
  std::u16string text = u"[";
  std::vector<std::map<std::u16string, int>> expected;
  for (int object = 0; object < 60; ++object) {
    std::vector<std::u16string> names = shape;
    switch (random() % 4) {
      case 0: break;
      case 1: {
        std::u16string& name = names[random() % names.size()];
        if (!name.empty()) name[random() % name.size()] += 1;
        break;
      }
      case 2: std::swap(names[random() % names.size()], names[random() % names.size()]); break;
      case 3: names[random() % names.size()] = names[random() % names.size()]; break;
    }
    std::map<std::u16string, int> members;
    text += object == 0 ? u"{" : u",{";
    for (std::size_t k = 0; k < names.size(); ++k) {
      if (k != 0) text += u",";
      text += u"\"" + names[k] + u"\":" + vorn_test::W(std::to_string(k));
      members[names[k]] = static_cast<int>(k);
    }
    text += u"}";
    expected.push_back(members);
  }
  text += u"]";
  const Parse parse(text);
  ASSERT_TRUE(parse.parsed) << parse.message();
  std::size_t object = 0;
  for (const Json::Entry element : parse.root.entries()) {
    std::vector<std::pair<std::u16string, int>> listed;
    for (const Json::Entry entry : element.value().entries()) {
      listed.emplace_back(entry.name(), static_cast<int>(entry.value().getInt()));
    }
    const std::vector<std::pair<std::u16string, int>> wanted(expected[object].begin(), expected[object].end());
    ASSERT_EQ(listed, wanted) << "object " << object;
    ++object;
  }
  EXPECT_EQ(object, expected.size());
}

}  // namespace
