// Creating, sharing and destroying handles through the C interface.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "handle_api/api_support.h"

using namespace vorn_test;

namespace {

// The tag belongs to the caller: Create and Destroy both leave it as set. Create fills owner and
// value, Destroy sets them back to null. A fresh value is Null, has size 0 and reads as empty
// text.
TEST(Lifetime, CreateLeavesTagAndMakesANullValue) {
  JsonHandle handle;
  handle.tag = static_cast<uintptr_t>(0xA5A5A5A5u);
  handle.owner = nullptr;
  handle.value = nullptr;
  ASSERT_EQ(VORN_PA_JsonValue_CreateJsonHandle(&handle), PA_S_OK);
  EXPECT_EQ(handle.tag, static_cast<uintptr_t>(0xA5A5A5A5u));
  EXPECT_NE(handle.owner, nullptr);
  EXPECT_TRUE(flag(VORN_PA_JsonValue_IsNull, handle));
  EXPECT_EQ(VORN_PA_JsonValue_GetSize(handle), 0u);
  // Starts at 99 so that the 0 below must have been written by the length query.
  std::uint32_t count = 99;
  EXPECT_EQ(VORN_PA_JsonValue_GetString(handle, nullptr, &count), PA_S_OK);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(VORN_PA_JsonValue_DestroyJsonHandle(&handle), PA_S_OK);
  EXPECT_EQ(handle.owner, nullptr);
  EXPECT_EQ(handle.value, nullptr);
  EXPECT_EQ(handle.tag, static_cast<uintptr_t>(0xA5A5A5A5u));
}

// The first Destroy nulls owner and value, so the second one meets a record that looks like the
// empty one and has nothing left to release. Create, unlike Destroy, refuses a null pointer, since
// it has nowhere to put the new handle.
TEST(Lifetime, DestroyIsHarmlessOnNullEmptyAndDestroyedRecords) {
  EXPECT_EQ(VORN_PA_JsonValue_DestroyJsonHandle(nullptr), PA_S_OK);
  JsonHandle empty{};
  EXPECT_EQ(VORN_PA_JsonValue_DestroyJsonHandle(&empty), PA_S_OK);
  JsonHandle handle{};
  VORN_PA_JsonValue_CreateJsonHandle(&handle);
  EXPECT_EQ(VORN_PA_JsonValue_DestroyJsonHandle(&handle), PA_S_OK);
  EXPECT_EQ(VORN_PA_JsonValue_DestroyJsonHandle(&handle), PA_S_OK);
  EXPECT_EQ(VORN_PA_JsonValue_CreateJsonHandle(nullptr), PA_E_INVALID_ARG);
}

// Share goes by the owner word: a source with a null owner is refused even when its value pointer
// is set.
TEST(Lifetime, ShareFromEmptyHandleIsRefusedAndTargetUntouched) {
  JsonHandle empty{};
  empty.value = reinterpret_cast<VORN_PA_Value*>(&empty);  // value is not examined
  JsonHandle target;
  // A known byte pattern in the whole record lets memcmp show that a refused Share wrote nothing
  // at all, not even the tag.
  std::memset(&target, 0x5C, sizeof target);
  JsonHandle before = target;
  EXPECT_EQ(VORN_PA_JsonValue_ShareJsonHandle(empty, &target), PA_E_INVALID_ARG);
  EXPECT_EQ(std::memcmp(&before, &target, sizeof target), 0);
  Document doc;
  EXPECT_EQ(VORN_PA_JsonValue_ShareJsonHandle(doc.get(), nullptr), PA_E_INVALID_ARG);
}

// Either handle may be the last one; the document lives until then.
TEST(Lifetime, SharedOwnershipInEitherOrder) {
  for (bool destroyOriginalFirst : {true, false}) {
    SCOPED_TRACE(destroyOriginalFirst ? "original first" : "share first");
    JsonHandle original{};
    original.tag = 7;
    ASSERT_EQ(VORN_PA_JsonValue_CreateJsonHandle(&original), PA_S_OK);
    const PString text = P(u"kept");
    VORN_PA_JsonValue_PutString(original, text.c_str());
    JsonHandle share{};
    ASSERT_EQ(VORN_PA_JsonValue_ShareJsonHandle(original, &share), PA_S_OK);
    // A share copies the tag and points at the same value, but gets an owner record of its own.
    // That is why both handles need their own Destroy, unlike a derived handle, which carries its
    // parent's owner.
    EXPECT_EQ(share.tag, 7u);
    EXPECT_EQ(share.value, original.value);
    EXPECT_NE(share.owner, original.owner);
    // References, so that Destroy resets the real records and not copies of them.
    JsonHandle& first = destroyOriginalFirst ? original : share;
    JsonHandle& last = destroyOriginalFirst ? share : original;
    VORN_PA_JsonValue_DestroyJsonHandle(&first);
    EXPECT_EQ(textOf(last), "kept");
    VORN_PA_JsonValue_DestroyJsonHandle(&last);
  }
}

// The member borrows root's owner, and Share turns it into an owning handle on the same inner
// value. After root is gone, keeper alone holds the document, and the 11 stored through member is
// still there to read.
TEST(Lifetime, ShareOfADerivedHandleKeepsTheDocumentAlive) {
  JsonHandle root{};
  root.tag = 3;
  VORN_PA_JsonValue_CreateJsonHandle(&root);
  JsonHandle member = atKey(root, u"a");
  EXPECT_EQ(member.tag, 3u);
  EXPECT_EQ(member.owner, root.owner);
  VORN_PA_JsonValue_PutInt(member, 11);
  JsonHandle keeper{};
  ASSERT_EQ(VORN_PA_JsonValue_ShareJsonHandle(member, &keeper), PA_S_OK);
  VORN_PA_JsonValue_DestroyJsonHandle(&root);
  std::int32_t number = 0;
  VORN_PA_JsonValue_GetInt(keeper, &number);
  EXPECT_EQ(number, 11);
  // Only root and keeper are destroyed: member holds root's owner word and owns nothing itself.
  VORN_PA_JsonValue_DestroyJsonHandle(&keeper);
}

// A derived handle borrows its parent's owner word; it must keep serving the
// functions that read that word after the parent is destroyed, for as long as
// another owning handle keeps the document.
TEST(Lifetime, DerivedHandleOutlivesTheHandleItWasDerivedFrom) {
  JsonHandle root{};
  VORN_PA_JsonValue_CreateJsonHandle(&root);
  JsonHandle keeper{};
  ASSERT_EQ(VORN_PA_JsonValue_ShareJsonHandle(root, &keeper), PA_S_OK);
  JsonHandle member = atKey(root, u"a");
  VORN_PA_JsonValue_DestroyJsonHandle(&root);

  // The text ends where a value is expected, so the parse fails. The call goes through member,
  // whose owner word came from the destroyed root, and the error is then read through keeper
  // because it is kept for the document, not for one handle.
  EXPECT_EQ(VORN_PA_JsonValue_Reader(member, P(u"[1,").c_str()), PA_E_PARSE);
  std::uint32_t count = 0;
  std::uint32_t line = 0;
  EXPECT_EQ(VORN_PA_JsonValue_GetReaderError(keeper, nullptr, &count, &line, nullptr, nullptr), PA_S_OK);
  EXPECT_NE(count, 0u);
  EXPECT_EQ(line, 1u);
  // A successful parse replaces the member's value with a two-element array and clears the error,
  // so the message length drops back to 0.
  EXPECT_EQ(VORN_PA_JsonValue_Reader(member, P(u"[1, 2]").c_str()), PA_S_OK);
  EXPECT_EQ(VORN_PA_JsonValue_GetReaderError(member, nullptr, &count, nullptr, nullptr, nullptr), PA_S_OK);
  EXPECT_EQ(count, 0u);

  // The share must be taken while keeper still owns the document; after keeper's Destroy no owner
  // would be left. The size of 2 is that of the array parsed through member.
  JsonHandle second{};
  ASSERT_EQ(VORN_PA_JsonValue_ShareJsonHandle(member, &second), PA_S_OK);
  VORN_PA_JsonValue_DestroyJsonHandle(&keeper);
  EXPECT_EQ(VORN_PA_JsonValue_GetSize(second), 2u);
  VORN_PA_JsonValue_DestroyJsonHandle(&second);
}

// Sharing and destroying in a loop must not pile up owner records: the
// record of a destroyed handle serves the next share of the same document.
TEST(Lifetime, ShareAfterDestroyTakesTheReleasedOwnerRecord) {
  JsonHandle root{};
  VORN_PA_JsonValue_CreateJsonHandle(&root);
  JsonHandle share{};
  ASSERT_EQ(VORN_PA_JsonValue_ShareJsonHandle(root, &share), PA_S_OK);
  // Kept only to compare addresses; the record behind it is released and taken again in each
  // round. Root stays alive throughout, so all the shares belong to one document.
  VORN_PA_SharedValue* const first = share.owner;
  for (int round = 0; round < 1000; ++round) {
    VORN_PA_JsonValue_DestroyJsonHandle(&share);
    ASSERT_EQ(VORN_PA_JsonValue_ShareJsonHandle(root, &share), PA_S_OK);
    ASSERT_EQ(share.owner, first);
  }
  VORN_PA_JsonValue_DestroyJsonHandle(&share);
  VORN_PA_JsonValue_DestroyJsonHandle(&root);
}

// Among many live handles, the records of destroyed ones, the oldest
// included, are the ones the next shares take.
TEST(Lifetime, SharesTakeTheRecordsOfDestroyedHandlesAmongManyLiveOnes) {
  JsonHandle root{};
  ASSERT_EQ(VORN_PA_JsonValue_CreateJsonHandle(&root), PA_S_OK);
  std::vector<JsonHandle> handles(200);
  for (JsonHandle& handle : handles) ASSERT_EQ(VORN_PA_JsonValue_ShareJsonHandle(root, &handle), PA_S_OK);
  std::set<VORN_PA_SharedValue*> released;
  // The first, the last and a middle share, released out of order, so that reuse can't depend on
  // where a record lies among the live ones.
  for (std::size_t at : {std::size_t(0), std::size_t(199), std::size_t(77)}) {
    released.insert(handles[at].owner);
    VORN_PA_JsonValue_DestroyJsonHandle(&handles[at]);
  }
  // Sets are compared, not sequences: the three released records must all come back, but which
  // share gets which one is left open.
  std::set<VORN_PA_SharedValue*> taken;
  for (std::size_t at : {std::size_t(0), std::size_t(199), std::size_t(77)}) {
    ASSERT_EQ(VORN_PA_JsonValue_ShareJsonHandle(root, &handles[at]), PA_S_OK);
    taken.insert(handles[at].owner);
  }
  EXPECT_EQ(taken, released);
  // With the three released records in use again, one more share must get a record outside that
  // set; a match would mean two live handles on one owner record.
  JsonHandle extra{};
  ASSERT_EQ(VORN_PA_JsonValue_ShareJsonHandle(root, &extra), PA_S_OK);
  EXPECT_EQ(released.count(extra.owner), 0u);
  VORN_PA_JsonValue_DestroyJsonHandle(&extra);
  for (JsonHandle& handle : handles) VORN_PA_JsonValue_DestroyJsonHandle(&handle);
  VORN_PA_JsonValue_DestroyJsonHandle(&root);
}

}  // namespace
