// Derived handles, membership, sizes, member names and clearing.

#include <gtest/gtest.h>

#include "handle_api/api_support.h"

using namespace vorn_test;

namespace {

// Reads the list in two calls: a null buffer asks for the length, then a buffer of exactly that
// size is filled. The count already includes a NUL after each name and one closing NUL, so no
// extra unit is added as textOf does. A single member "a" gives 3 units: a, NUL, NUL.
std::u16string memberList(JsonHandle handle) {
  std::uint32_t count = 0;
  EXPECT_EQ(VORN_PA_JsonValue_GetMemberNames(handle, nullptr, &count), PA_S_OK);
  PString buffer(count, 0);
  std::uint32_t capacity = count;
  EXPECT_EQ(VORN_PA_JsonValue_GetMemberNames(handle, &buffer[0], &capacity), PA_S_OK);
  return U(buffer.data(), count);
}

// Looking up an index in a Null value turns it into an Array. The size is the highest index plus
// one, so index 2 gives 3 although 0 and 1 were never asked for.
TEST(Navigation, IndexOnANewHandleMakesASparseArray) {
  Document doc;
  JsonHandle element = atIndex(doc.get(), 2);
  EXPECT_TRUE(flag(VORN_PA_JsonValue_IsArray, *doc));
  EXPECT_EQ(VORN_PA_JsonValue_GetSize(*doc), 3u);
  EXPECT_TRUE(flag(VORN_PA_JsonValue_IsNull, element));
  // The same index leads to the same value, so the 9 put through one handle is read through the
  // other.
  JsonHandle again = atIndex(doc.get(), 2);
  EXPECT_EQ(again.value, element.value);
  VORN_PA_JsonValue_PutInt(again, 9);
  std::int32_t number = 0;
  VORN_PA_JsonValue_GetInt(element, &number);
  EXPECT_EQ(number, 9);
}

TEST(Navigation, DerivedHandlesCopyTagAndOwnerAndSurviveAdditions) {
  JsonHandle root{};
  root.tag = static_cast<uintptr_t>(0x1234);
  VORN_PA_JsonValue_CreateJsonHandle(&root);
  JsonHandle first = atIndex(root, 0);
  EXPECT_EQ(first.tag, root.tag);
  EXPECT_EQ(first.owner, root.owner);
  VORN_PA_JsonValue_PutInt(first, 1);
  // Growing the array by 99 elements must not move the first one, because its handle holds a plain
  // pointer to the value. Only root is destroyed at the end, since the derived handles share its
  // owner.
  for (std::uint32_t i = 1; i < 100; ++i) VORN_PA_JsonValue_PutInt(atIndex(root, i), static_cast<int>(i));
  std::int32_t number = 0;
  VORN_PA_JsonValue_GetInt(first, &number);
  EXPECT_EQ(number, 1);
  VORN_PA_JsonValue_DestroyJsonHandle(&root);
}

// The lookup alone turns Null into an Object and adds the member, so the returned handle can be
// dropped.
TEST(Navigation, KeyOnANewHandleMakesAnObject) {
  Document doc;
  atKey(doc.get(), u"a");
  const PString a = P(u"a");
  EXPECT_EQ(VORN_PA_JsonValue_isMember(*doc, a.c_str()), 1u);
  EXPECT_EQ(VORN_PA_JsonValue_GetSize(*doc), 1u);
  // The length is given because the text holds NULs; built from the pointer alone it would end
  // after the a.
  EXPECT_EQ(memberList(*doc), std::u16string(u"a\0\0", 3));
}

// A null name adds no member, so the size stays 0, but the Null value still becomes an Object. The
// test for member names below uses this to make an empty one.
TEST(Navigation, NullNameGivesTheValueItselfAfterMakingAnObject) {
  Document doc;
  JsonHandle self{};
  EXPECT_EQ(VORN_PA_JsonValue_GetAtKey(*doc, &self, nullptr), PA_S_OK);
  EXPECT_EQ(self.value, doc.get().value);
  EXPECT_TRUE(flag(VORN_PA_JsonValue_IsObject, *doc));
  EXPECT_EQ(VORN_PA_JsonValue_GetSize(*doc), 0u);
}

// A lookup that doesn't fit the value's kind hands back the value itself. A Put through such a
// handle would replace the whole array or number, so callers unsure of the kind must test it
// first.
TEST(Navigation, WrongKindsGiveTheValueItselfAndChangeNothing) {
  Document array;
  atIndex(array.get(), 0);
  JsonHandle same = atKey(array.get(), u"k");
  EXPECT_EQ(same.value, array.get().value);
  EXPECT_EQ(VORN_PA_JsonValue_GetSize(*array), 1u);
  Document number;
  VORN_PA_JsonValue_PutInt(*number, 5);
  EXPECT_EQ(atIndex(number.get(), 3).value, number.get().value);
  EXPECT_EQ(atKey(number.get(), u"k").value, number.get().value);
  EXPECT_EQ(textOf(*number), "5");
}

// Unlike GetAtKey, isMember leaves a Null value Null and adds nothing. It returns the answer
// itself and no result code, so an empty handle or a null name simply gives 0.
TEST(Navigation, IsMemberNeverCreates) {
  Document doc;
  const PString name = P(u"a");
  EXPECT_EQ(VORN_PA_JsonValue_isMember(*doc, name.c_str()), 0u);
  EXPECT_TRUE(flag(VORN_PA_JsonValue_IsNull, *doc));
  atKey(doc.get(), u"b");
  EXPECT_EQ(VORN_PA_JsonValue_isMember(*doc, name.c_str()), 0u);
  EXPECT_EQ(VORN_PA_JsonValue_isMember(*doc, nullptr), 0u);
  EXPECT_EQ(VORN_PA_JsonValue_GetSize(*doc), 1u);
  JsonHandle none{};
  EXPECT_EQ(VORN_PA_JsonValue_isMember(none, name.c_str()), 0u);
}

// Names come sorted by code unit, not in order of insertion: B (0x42) stands before a (0x61).
TEST(Navigation, MemberNamesInKeyOrder) {
  Document doc;
  atKey(doc.get(), u"b");
  atKey(doc.get(), u"a");
  EXPECT_EQ(memberList(*doc), std::u16string(u"a\0b\0\0", 5));
  Document cased;
  atKey(cased.get(), u"a");
  atKey(cased.get(), u"B");
  EXPECT_EQ(memberList(*cased), std::u16string(u"B\0a\0\0", 5));
}

// An empty Object and the other kinds give the same list, just the closing NUL, so the list can't
// tell them apart.
TEST(Navigation, MemberNamesOfNonObjectsIsOneNul) {
  Document null;
  Document emptyObject;
  JsonHandle self{};
  VORN_PA_JsonValue_GetAtKey(*emptyObject, &self, nullptr);
  Document array;
  atIndex(array.get(), 4);
  Document number;
  VORN_PA_JsonValue_PutDouble(*number, 1.0);
  for (JsonHandle handle : {null.get(), emptyObject.get(), array.get(), number.get()}) {
    EXPECT_EQ(memberList(handle), std::u16string(1, 0));
  }
}

// The whole list takes 5 units. Capacity 2 receives a and its NUL, and capacity 4 lacks the
// closing NUL: a short copy is cut off without a terminator, unlike GetString. At capacity 6 the
// sixth unit keeps 0x7777, as nothing is padded.
TEST(Navigation, MemberNamesCopyOutWritesNothingPastMinOfCapacityAndLength) {
  Document doc;
  atKey(doc.get(), u"b");
  atKey(doc.get(), u"a");
  const std::u16string full(u"a\0b\0\0", 5);
  for (std::uint32_t capacity : {1u, 2u, 4u, 5u, 6u}) {
    SCOPED_TRACE(capacity);
    PString buffer(8, static_cast<PA_WCHAR>(0x7777));
    std::uint32_t count = capacity;
    EXPECT_EQ(VORN_PA_JsonValue_GetMemberNames(*doc, &buffer[0], &count), PA_S_OK);
    // A nonzero capacity comes back unchanged, so it doesn't reveal a cut; only a length query
    // gives the full 5.
    EXPECT_EQ(count, capacity);
    const std::uint32_t written = capacity < 5 ? capacity : 5;
    EXPECT_EQ(U(buffer.data(), written), full.substr(0, written));
    for (std::uint32_t at = written; at < 8; ++at) EXPECT_EQ(buffer[at], 0x7777) << at;
  }
  std::uint32_t count = 0;
  PA_WCHAR untouched = 0x7777;
  VORN_PA_JsonValue_GetMemberNames(*doc, &untouched, &count);
  EXPECT_EQ(count, 5u);
  EXPECT_EQ(untouched, 0x7777);
}

// Clear removes the content of a container but keeps its kind, and leaves a String as it is. On an
// empty handle it must do nothing.
TEST(Navigation, ClearEmptiesContainersOnly) {
  Document doc;
  atKey(doc.get(), u"x");
  VORN_PA_JsonValue_Clear(*doc);
  EXPECT_TRUE(flag(VORN_PA_JsonValue_IsObject, *doc));
  EXPECT_EQ(VORN_PA_JsonValue_GetSize(*doc), 0u);
  Document text;
  const PString s = P(u"keep");
  VORN_PA_JsonValue_PutString(*text, s.c_str());
  VORN_PA_JsonValue_Clear(*text);
  EXPECT_EQ(textOf(*text), "keep");
  JsonHandle none{};
  VORN_PA_JsonValue_Clear(none);
}

// The highest index plus one would be 2^32, which doesn't fit the 32-bit result; wrapping would
// report 0 for an array that isn't empty.
TEST(Navigation, SizeOfAnArrayHoldingTheLargestIndexSaturates) {
  Document doc;
  atIndex(doc.get(), 0xFFFFFFFFu);
  EXPECT_EQ(VORN_PA_JsonValue_GetSize(*doc), 0xFFFFFFFFu);
}

TEST(Navigation, MissingArgumentsAreRefused) {
  Document doc;
  JsonHandle none{};
  JsonHandle target;
  std::memset(&target, 0x33, sizeof target);
  const JsonHandle before = target;
  std::uint32_t count = 5;
  EXPECT_EQ(VORN_PA_JsonValue_GetAtIndex(none, &target, 0), PA_E_INVALID_ARG);
  EXPECT_EQ(VORN_PA_JsonValue_GetAtKey(none, &target, nullptr), PA_E_INVALID_ARG);
  EXPECT_EQ(std::memcmp(&before, &target, sizeof target), 0);
  EXPECT_EQ(VORN_PA_JsonValue_GetAtIndex(*doc, nullptr, 0), PA_E_INVALID_ARG);
  EXPECT_EQ(VORN_PA_JsonValue_GetAtKey(*doc, nullptr, nullptr), PA_E_INVALID_ARG);
  // Both lookups would normally turn this Null into a container, so arguments must be checked
  // before the value is touched.
  EXPECT_TRUE(flag(VORN_PA_JsonValue_IsNull, *doc));
  EXPECT_EQ(VORN_PA_JsonValue_GetSize(none), 0u);
  EXPECT_EQ(VORN_PA_JsonValue_GetMemberNames(none, nullptr, &count), PA_E_INVALID_ARG);
  // A refused call leaves the count alone, so its old content must not be taken for a length.
  EXPECT_EQ(count, 5u);
  EXPECT_EQ(VORN_PA_JsonValue_GetMemberNames(*doc, nullptr, nullptr), PA_E_INVALID_ARG);
}

}  // namespace
