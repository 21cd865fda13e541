// Trees far deeper than any stack: copied, cleared, reassigned and destroyed
// on a small stack, in time linear in their size.

#include <gtest/gtest.h>

#include "handle_api/api_support.h"
#include "support/small_stack.h"

using namespace vorn_test;

namespace {

constexpr std::uint32_t kDepth = 1000000;

// A chain alternating arrays and objects, built through derived handles.
JsonHandle buildChain(JsonHandle root, std::uint32_t depth) {
  JsonHandle cursor = root;
  for (std::uint32_t level = 0; level < depth; ++level) {
    cursor = level % 2 == 0 ? atIndex(cursor, 0) : atKey(cursor, u"k");
  }
  VORN_PA_JsonValue_PutInt(cursor, 42);
  return cursor;
}

std::int32_t leafOf(JsonHandle root, std::uint32_t depth) {
  JsonHandle cursor = root;
  for (std::uint32_t level = 0; level < depth; ++level) {
    if (VORN_PA_JsonValue_GetSize(cursor) != 1) return -1;
    cursor = level % 2 == 0 ? atIndex(cursor, 0) : atKey(cursor, u"k");
  }
  std::int32_t leaf = 0;
  VORN_PA_JsonValue_GetInt(cursor, &leaf);
  return leaf;
}

TEST(DeepTrees, CopyClearReassignAndDestroyOnASmallStack) {
  runOnSmallStack([] {
    JsonHandle original{};
    ASSERT_EQ(VORN_PA_JsonValue_CreateJsonHandle(&original), PA_S_OK);
    buildChain(original, kDepth);

    JsonHandle copy{};
    ASSERT_EQ(VORN_PA_JsonValue_CreateJsonHandle(&copy), PA_S_OK);
    ASSERT_EQ(VORN_PA_JsonValue_PutJsonHandle(copy, original), PA_S_OK);
    EXPECT_EQ(leafOf(copy, kDepth), 42);

    // Replace the copy by a copy of its own first element, one level down.
    ASSERT_EQ(VORN_PA_JsonValue_PutJsonHandle(copy, atIndex(copy, 0)), PA_S_OK);
    EXPECT_TRUE(flag(VORN_PA_JsonValue_IsObject, copy));

    VORN_PA_JsonValue_Clear(original);
    EXPECT_EQ(VORN_PA_JsonValue_GetSize(original), 0u);
    buildChain(original, kDepth);
    ASSERT_EQ(VORN_PA_JsonValue_PutInt(original, 1), PA_S_OK);  // reassign drops the chain

    buildChain(atKey(original, u"x"), 0);  // a no-op on an Int
    VORN_PA_JsonValue_DestroyJsonHandle(&original);
    VORN_PA_JsonValue_DestroyJsonHandle(&copy);
  });
}

}  // namespace
