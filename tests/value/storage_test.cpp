// Value storage: texts, comments, copy and assignment, key order.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "json/value/entries.h"
#include "json/value/value.h"
#include "support/value_lookup.h"
#include "support/wide.h"

using Json::CommentSlot;
using Json::Value;
using Json::ValueKind;
using vorn_test::N;

namespace {

// Checks what a Value keeps of what it is given, and what its copies share with it. Text is copied
// up to its first NUL, and comments sit in slots beside the value. Copy construction takes the
// comments along, while assignment replaces only the value and leaves the target's comments in
// place. The last tests cover the order of entries, for which namesOf lists member names as
// memberNames returns them, and the rule by which a copied EntryKey borrows or owns its name.
std::vector<std::string> namesOf(const Value& value) {
  std::vector<std::string> names;
  for (const auto& name : value.memberNames()) names.push_back(N(name));
  return names;
}

TEST(ValueStorage, DefaultIsNullWithoutCommentsOrMap) {
  Value value;
  EXPECT_EQ(value.kind(), ValueKind::Null);
  // Asking a null value for its entries gives an empty range and no failure.
  EXPECT_TRUE(value.entries().empty());
  for (int slot = 0; slot < 3; ++slot) EXPECT_FALSE(vorn_test::hasComment(value, static_cast<CommentSlot>(slot)));
}

TEST(ValueStorage, CountedTextIsKeptUpToItsFirstNul) {
  const char16_t units[] = {u'a', 0, u'b'};
  // The count of 3 includes the NUL, yet the value reads as "a": the unit after the NUL is out of
  // reach, in the copy too.
  Value value(units, 3);
  EXPECT_EQ(N(value.getString()), "a");
  Value copy(value);
  EXPECT_EQ(N(copy.getString()), "a");
  EXPECT_EQ(std::u16string(copy.stringText()), u"a");
}

TEST(ValueStorage, TextIsAlwaysOwnedNotBorrowed) {
  std::u16string text = u"hello";
  Value value(text.c_str());
  // Changes the caller's buffer in place; a value that had only kept the pointer would now read
  // "Jello".
  text[0] = u'J';
  EXPECT_EQ(N(value.getString()), "hello");
}

TEST(Comments, EmptyTextCountsAsPresent) {
  Value value;
  value.setComment(u"", CommentSlot::Before);
  EXPECT_TRUE(vorn_test::hasComment(value, CommentSlot::Before));
  EXPECT_TRUE(value.comment(CommentSlot::Before).empty());
}

TEST(Comments, MisplacedCommentFailsAndEmptiesTheSlot) {
  Value value;
  value.setComment(u"// kept", CommentSlot::After);
  // Fills the slot first, so that the check below shows the failed call clearing it: the old
  // comment is not restored. The After slot must stay untouched.
  value.setComment(u"/* old */", CommentSlot::Before);
  try {
    value.setComment(u"# not a comment", CommentSlot::Before);
    FAIL() << "expected an exception";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Comments must start with /");
  }
  EXPECT_FALSE(vorn_test::hasComment(value, CommentSlot::Before));
  EXPECT_EQ(N(value.comment(CommentSlot::After)), "// kept");
}

TEST(Assignment, TargetKeepsItsOwnCommentsAndDropsTheSources) {
  Value target;
  target.setComment(u"/* before */", CommentSlot::Before);
  Value source(42);
  source.setComment(u"/* after */", CommentSlot::After);
  target = source;
  EXPECT_EQ(target.getInt(), 42);
  EXPECT_EQ(N(target.comment(CommentSlot::Before)), "/* before */");
  EXPECT_FALSE(vorn_test::hasComment(target, CommentSlot::After));

  Value moved(7);
  moved.setComment(u"/* gone */", CommentSlot::SameLine);
  // Moving follows the same rule as copying: 7 arrives, its SameLine comment does not, and the
  // target's Before comment survives a second assignment.
  target = std::move(moved);
  EXPECT_EQ(target.getInt(), 7);
  EXPECT_FALSE(vorn_test::hasComment(target, CommentSlot::SameLine));
  EXPECT_TRUE(vorn_test::hasComment(target, CommentSlot::Before));
}

TEST(Assignment, CopyCarriesEveryCommentAsItsOwnText) {
  Value source;
  source.setComment(u"/* root */", CommentSlot::Before);
  // Indexing creates what it names: the null source becomes an object with member "a", which
  // becomes an array with one element. The suffix in 0u matters, because a plain 0 is also a null
  // pointer constant and could match the overload for names.
  source[u"a"][0u].setComment(u"// deep", CommentSlot::SameLine);
  Value copy(source);
  EXPECT_EQ(N(copy.comment(CommentSlot::Before)), "/* root */");
  ASSERT_TRUE(vorn_test::hasComment(copy[u"a"][0u], CommentSlot::SameLine));
  // The texts are equal, so this compares addresses: each value must have a buffer of its own.
  EXPECT_NE(copy[u"a"][0u].commentText(CommentSlot::SameLine),
            source[u"a"][0u].commentText(CommentSlot::SameLine));
}

TEST(Assignment, ObjectReplacesStringAndMembersAreIndependentCopies) {
  Value target(u"text");
  Value source;
  source[u"k"] = Value(u"v");
  target = source;
  ASSERT_TRUE(target.isObject());
  source[u"k"] = Value(1);
  EXPECT_EQ(N(target[u"k"].getString()), "v");
}

TEST(Assignment, FromOwnElementReplacesContainerWithTheElementsCopy) {
  Value array;
  array[0u][u"x"] = Value(5);
  array[1u] = Value(6);
  // The right side lives inside the container being replaced. Its content has to be secured before
  // the old elements are released, or the assignment would read freed memory.
  array = array[0u];
  ASSERT_TRUE(array.isObject());
  EXPECT_EQ(array[u"x"].getInt(), 5);
  array = array;  // self-assignment changes nothing
  EXPECT_EQ(array[u"x"].getInt(), 5);
}

TEST(KeyOrder, NamesCompareByUnsignedCodeUnits) {
  Value object;
  // Naming a member is enough to insert it as null. The names go in unsorted, and the next line
  // expects them by unit value: B (0x42) before a (0x61), a prefix before the longer name, and
  // 0xE9 last.
  for (const char16_t* name : {u"\u00E9", u"abc", u"a", u"B", u"ab"}) object[name];
  EXPECT_EQ(namesOf(object), (std::vector<std::string>{"B", "a", "ab", "abc", "\\u00E9"}));

  Value surrogates;
  surrogates[u"\uE000"];
  // This character is stored as the pair D83D DE00. D83D is below E000, so it sorts first although
  // its code point is the higher one.
  surrogates[u"\U0001F600"];
  EXPECT_EQ(namesOf(surrogates), (std::vector<std::string>{"\\uD83D\\uDE00", "\\uE000"}));
}

TEST(KeyOrder, IndicesCompareAsNumbers) {
  Value array;
  // Inserted in descending order; compared as text, "10" would come before "2". The indices
  // between them get no entries.
  array[10u] = Value(10);
  array[2u] = Value(2);
  std::vector<std::uint32_t> order;
  for (const Json::Entry entry : array.entries()) order.push_back(entry.index());
  EXPECT_EQ(order, (std::vector<std::uint32_t>{2, 10}));
}

TEST(EntryKeys, CopyRuleFollowsThePolicy) {
  const char16_t name[] = u"key";
  Json::EntryKey borrowed(name, Json::KeyPolicy::Borrowed);
  Json::EntryKey borrowedCopy(borrowed);
  // Address comparison: a Borrowed copy points at the same array, which must therefore outlive
  // every such copy.
  EXPECT_EQ(borrowedCopy.name(), name);
  EXPECT_EQ(borrowedCopy.policy(), Json::KeyPolicy::Borrowed);

  Json::EntryKey untilCopied(name, Json::KeyPolicy::BorrowedUntilCopied);
  Json::EntryKey owned(untilCopied);
  // The first copy ends the borrowing: it has its own text and turns Owned, so it no longer
  // depends on the array.
  EXPECT_NE(owned.name(), name);
  EXPECT_EQ(owned.policy(), Json::KeyPolicy::Owned);
  EXPECT_EQ(std::u16string(owned.name()), u"key");

  // Owned copies of names short enough to be held in the key and of longer
  // ones, and copies of those copies.
  for (const std::u16string text : {u"", u"fifteen_units__", u"sixteen_units___", u"a much longer member name"}) {
    Json::EntryKey lookup(text.c_str(), Json::KeyPolicy::BorrowedUntilCopied);
    Json::EntryKey copy(lookup);
    Json::EntryKey copyOfCopy(copy);
    EXPECT_NE(copy.name(), text.c_str());
    EXPECT_EQ(copy.policy(), Json::KeyPolicy::Owned);
    EXPECT_EQ(std::u16string(copy.name()), text);
    // An owned copy must not take over the other key's pointer, which for a short name leads into
    // that key itself and would dangle once it is gone.
    EXPECT_NE(copyOfCopy.name(), copy.name());
    EXPECT_EQ(std::u16string(copyOfCopy.name()), text);
  }
  Json::EntryKey index(7u);
  Json::EntryKey indexCopy(index);
  // A null name marks a key that holds an index; an empty name, as in the loop above, is still a
  // readable pointer.
  EXPECT_EQ(indexCopy.name(), nullptr);
  EXPECT_EQ(indexCopy.index(), 7u);
}

}  // namespace
