// Creating and read-only access to elements and members, size and clear.

#include <gtest/gtest.h>

#include "json/value/entries.h"
#include "json/value/value.h"
#include "support/value_lookup.h"
#include "support/wide.h"

using Json::CommentSlot;
using Json::Value;
using Json::ValueKind;

namespace {

// Writing index 5 turns the null value into an array whose size is the highest index plus one, 6,
// while only the written entry is stored. The five gaps read as the shared staticNull, which is
// why addresses are compared.
TEST(ElementAccess, SparseIndexStoresOneEntry) {
  Value value;
  value[5u] = Value(1);
  ASSERT_TRUE(value.isArray());
  EXPECT_EQ(value.size(), 6u);
  EXPECT_EQ(value.entries().count(), 1u);
  for (std::uint32_t i = 0; i < 5; ++i) EXPECT_EQ(&vorn_test::elementOrNull(value, i), &Json::staticNull);
}

TEST(ElementAccess, SameIndexGivesSameElement) {
  Value value;
  Value* first = &value[0u];
  EXPECT_EQ(first, &value[0u]);
  EXPECT_EQ(value.size(), 1u);
}

// Access alone creates the element. The size is 4294967295 + 1, which would wrap to 0 in 32 bits.
TEST(ElementAccess, LargestIndexGivesASizeBeyond32Bits) {
  Value value;
  value[0xFFFFFFFFu];
  EXPECT_EQ(value.size(), 0x100000000ull);
}

// Neither an index on an object nor a name on a number converts the value or adds an entry. The
// reference is the value itself, so assigning through it would replace the whole value.
TEST(ElementAccess, OtherKindsReturnThemselvesUnchanged) {
  Value object(ValueKind::Object);
  EXPECT_EQ(&object[3u], &object);
  EXPECT_EQ(object.size(), 0u);
  Value number(7);
  EXPECT_EQ(&number[u"a"], &number);
  EXPECT_EQ(number.getInt(), 7);
}

TEST(MemberAccess, NullNameMakesAnEmptyObjectAndReturnsItself) {
  Value value;
  EXPECT_EQ(&value[static_cast<const char16_t*>(nullptr)], &value);
  EXPECT_TRUE(value.isObject());
  EXPECT_EQ(value.size(), 0u);
}

TEST(MemberAccess, NamesDifferingInCaseAreTwoMembers) {
  Value value;
  value[u"Name"];
  value[u"name"];
  EXPECT_EQ(value.size(), 2u);
}

// Pointers are taken while the containers are small and compared after ten more members and ten
// more elements, so growth must not move stored entries.
TEST(MemberAccess, EntriesKeepTheirAddressWhileOthersAreAdded) {
  Value value;
  Value* member = &value[u"m"];
  Value* element = &value[u"list"][0u];
  for (int i = 0; i < 10; ++i) {
    std::u16string name = u"n" + std::u16string(1, static_cast<char16_t>(u'a' + i));
    value[name.c_str()];
    value[u"list"][static_cast<std::uint32_t>(i + 1)];
  }
  EXPECT_EQ(member, &value[u"m"]);
  EXPECT_EQ(element, &value[u"list"][0u]);
}

TEST(ReadOnlyAccess, NeverCreates) {
  Value value;
  EXPECT_FALSE(value.isMember(u"a"));
  EXPECT_EQ(&value.memberOrNull(u"a"), &Json::staticNull);
  EXPECT_TRUE(value.isNull());
  value[u"a"];
  EXPECT_TRUE(value.isMember(u"a"));
  EXPECT_FALSE(value.isMember(nullptr));
  Value text(u"s");
  // Unlike operator[], the read-only lookups give staticNull on a value of another kind, not the
  // value itself.
  EXPECT_EQ(&text.memberOrNull(u"a"), &Json::staticNull);
  EXPECT_EQ(&vorn_test::elementOrNull(text, 0), &Json::staticNull);
}

TEST(Clear, EmptiesContainersAndKeepsTheirComments) {
  Value array;
  array.setComment(u"/* c */", CommentSlot::Before);
  array[3u] = Value(1);
  array.clear();
  EXPECT_TRUE(array.isArray());
  EXPECT_EQ(array.size(), 0u);
  EXPECT_TRUE(vorn_test::hasComment(array, CommentSlot::Before));
  Value text(u"keep");
  text.clear();
  EXPECT_EQ(vorn_test::N(text.getString()), "keep");
}

TEST(Size, OtherKindsAreZero) {
  // A string's length is not its size, so abc gives 0 too.
  for (const Value& value : {Value(), Value(true), Value(1), Value(2.5), Value(u"abc")}) {
    EXPECT_EQ(value.size(), 0u);
    EXPECT_TRUE(value.memberNames().empty());
  }
}

}  // namespace
