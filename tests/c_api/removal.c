/* RemoveAtKey and RemoveAtIndex from strict C11: first, middle and last
 * positions, members added after a parse and members the parse built,
 * sparse arrays and their gaps, comments that move with their elements, and
 * derived handles before and after. */
#include <string.h>

#include "c_check.h"
#include "c_text.h"
#include "vorn_pa_jsonvalue.h"

static int compact_is(JsonHandle handle, const PA_WCHAR *expected) {
  PA_WCHAR text[256];
  uint32_t count = 256;
  if (VORN_PA_JsonValue_FastWriter(handle, text, &count) != PA_S_OK) return 0;
  return same_text(text, expected);
}

static int styled_is(JsonHandle handle, const PA_WCHAR *expected) {
  PA_WCHAR text[256];
  uint32_t count = 256;
  if (VORN_PA_JsonValue_StyleWriter(handle, text, &count) != PA_S_OK) return 0;
  return same_text(text, expected);
}

static JsonHandle new_document(const PA_WCHAR *text) {
  JsonHandle doc;
  memset(&doc, 0, sizeof doc);
  CHECK(VORN_PA_JsonValue_CreateJsonHandle(&doc) == PA_S_OK);
  CHECK(VORN_PA_JsonValue_Reader(doc, text) == PA_S_OK);
  return doc;
}

/* Index 0, 1 or 2 of [10, 20, 30] and of the same array built by appends,
 * and the indices that remove nothing. */
static void check_array_positions(void) {
  static const struct {
    uint32_t index;
    uint8_t removed;
    const PA_WCHAR *after;
  } cases[] = {
      {0, 1, W("[20,30]\n")},     {1, 1, W("[10,30]\n")},     {2, 1, W("[10,20]\n")},
      {3, 0, W("[10,20,30]\n")},  {4000000000u, 0, W("[10,20,30]\n")},
  };
  size_t i;
  int appended;
  for (appended = 0; appended < 2; ++appended) {
    for (i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
      JsonHandle doc = new_document(appended ? W("[10]") : W("[10, 20, 30]"));
      JsonHandle element;
      uint8_t removed = 0xEE;
      if (appended) {
        CHECK(VORN_PA_JsonValue_GetAtIndex(doc, &element, 1) == PA_S_OK);
        CHECK(VORN_PA_JsonValue_PutInt(element, 20) == PA_S_OK);
        CHECK(VORN_PA_JsonValue_GetAtIndex(doc, &element, 2) == PA_S_OK);
        CHECK(VORN_PA_JsonValue_PutInt(element, 30) == PA_S_OK);
      }
      CHECK(VORN_PA_JsonValue_RemoveAtIndex(doc, cases[i].index, &removed) == PA_S_OK);
      CHECK(removed == cases[i].removed);
      CHECK(compact_is(doc, cases[i].after));
      /* Appending afterwards lands at the new end. */
      CHECK(VORN_PA_JsonValue_GetAtIndex(doc, &element, VORN_PA_JsonValue_GetSize(doc)) == PA_S_OK);
      CHECK(VORN_PA_JsonValue_PutInt(element, 99) == PA_S_OK);
      CHECK(VORN_PA_JsonValue_GetSize(doc) == (removed ? 3u : 4u));
      CHECK(VORN_PA_JsonValue_DestroyJsonHandle(&doc) == PA_S_OK);
    }
  }
}

/* [0, gap, 2, gap, gap, 5] built by GetAtIndex: removing shifts every later
 * index down, gaps stay gaps, and the size falls by one. */
static void check_sparse_arrays(void) {
  static const struct {
    uint32_t index;
    const PA_WCHAR *after;
    uint32_t from, stored; /* FindAtIndex from `from` on first finds `stored` */
  } cases[] = {
      {0, W("[null,2,null,null,5]\n"), 0, 1},
      {1, W("[0,2,null,null,5]\n"), 1, 1},
      {2, W("[0,null,null,null,5]\n"), 2, 4},
      {4, W("[0,null,2,null,5]\n"), 3, 4},
      {5, W("[0,null,2,null,null]\n"), 3, 4},
  };
  size_t i;
  for (i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    JsonHandle doc, element, found;
    uint8_t removed = 0, flag = 0;
    uint32_t index;
    memset(&doc, 0, sizeof doc);
    CHECK(VORN_PA_JsonValue_CreateJsonHandle(&doc) == PA_S_OK);
    for (index = 0; index < 6; index += (index == 0 ? 2 : 3)) {
      CHECK(VORN_PA_JsonValue_GetAtIndex(doc, &element, index) == PA_S_OK);
      CHECK(VORN_PA_JsonValue_PutInt(element, (int32_t)index) == PA_S_OK);
    }
    CHECK(compact_is(doc, W("[0,null,2,null,null,5]\n")));
    CHECK(VORN_PA_JsonValue_RemoveAtIndex(doc, cases[i].index, &removed) == PA_S_OK && removed == 1);
    CHECK(compact_is(doc, cases[i].after));
    CHECK(VORN_PA_JsonValue_GetSize(doc) == 5);
    for (index = cases[i].from; index < 5; ++index) {
      CHECK(VORN_PA_JsonValue_FindAtIndex(doc, &found, index, &flag) == PA_S_OK);
      if (flag) break;
    }
    CHECK(flag == 1 && index == cases[i].stored);
    CHECK(VORN_PA_JsonValue_DestroyJsonHandle(&doc) == PA_S_OK);
  }
}

static void check_members(void) {
  JsonHandle doc = new_document(W("{\"a\": 1, \"b\": {\"x\": [1, 2]}, \"c\": 3, \"long member name\": 4}"));
  JsonHandle a, c, later, inner;
  uint8_t removed = 0xEE;
  /* Derived handles to members that stay, taken before the removals. */
  CHECK(VORN_PA_JsonValue_GetAtKey(doc, &a, W("a")) == PA_S_OK);
  CHECK(VORN_PA_JsonValue_GetAtKey(doc, &c, W("c")) == PA_S_OK);
  CHECK(VORN_PA_JsonValue_GetAtKey(doc, &later, W("added")) == PA_S_OK);
  CHECK(VORN_PA_JsonValue_PutString(later, W("later")) == PA_S_OK);

  CHECK(VORN_PA_JsonValue_RemoveAtKey(doc, W("b"), &removed) == PA_S_OK && removed == 1);
  CHECK(VORN_PA_JsonValue_RemoveAtKey(doc, W("b"), &removed) == PA_S_OK && removed == 0);
  CHECK(VORN_PA_JsonValue_RemoveAtKey(doc, W("long member name"), &removed) == PA_S_OK && removed == 1);
  CHECK(compact_is(doc, W("{\"a\":1,\"added\":\"later\",\"c\":3}\n")));
  CHECK(VORN_PA_JsonValue_GetSize(doc) == 3);
  CHECK(VORN_PA_JsonValue_isMember(doc, W("b")) == 0);
  CHECK(VORN_PA_JsonValue_PutInt(a, 10) == PA_S_OK && VORN_PA_JsonValue_PutInt(c, 30) == PA_S_OK);
  CHECK(compact_is(doc, W("{\"a\":10,\"added\":\"later\",\"c\":30}\n")));

  /* A member added after the parse, then the first one. */
  CHECK(VORN_PA_JsonValue_RemoveAtKey(doc, W("added"), &removed) == PA_S_OK && removed == 1);
  CHECK(VORN_PA_JsonValue_RemoveAtKey(doc, W("a"), &removed) == PA_S_OK && removed == 1);
  CHECK(compact_is(doc, W("{\"c\":30}\n")));
  CHECK(VORN_PA_JsonValue_PutInt(c, 31) == PA_S_OK && compact_is(doc, W("{\"c\":31}\n")));

  /* A removed name can come back; copies see what is left. */
  CHECK(VORN_PA_JsonValue_GetAtKey(doc, &inner, W("b")) == PA_S_OK);
  CHECK(VORN_PA_JsonValue_PutBool(inner, 1) == PA_S_OK);
  CHECK(compact_is(doc, W("{\"b\":true,\"c\":31}\n")));
  {
    JsonHandle copy;
    memset(&copy, 0, sizeof copy);
    CHECK(VORN_PA_JsonValue_CreateJsonHandle(&copy) == PA_S_OK);
    CHECK(VORN_PA_JsonValue_PutJsonHandle(copy, doc) == PA_S_OK);
    CHECK(compact_is(copy, W("{\"b\":true,\"c\":31}\n")));
    CHECK(VORN_PA_JsonValue_DestroyJsonHandle(&copy) == PA_S_OK);
  }
  CHECK(VORN_PA_JsonValue_RemoveAtKey(doc, W("b"), &removed) == PA_S_OK && removed == 1);
  CHECK(VORN_PA_JsonValue_RemoveAtKey(doc, W("c"), &removed) == PA_S_OK && removed == 1);
  CHECK(compact_is(doc, W("{}\n")) && VORN_PA_JsonValue_GetSize(doc) == 0);

  /* Values that are not Objects, or not Arrays, remove nothing. */
  CHECK(VORN_PA_JsonValue_RemoveAtIndex(doc, 0, &removed) == PA_S_OK && removed == 0);
  CHECK(VORN_PA_JsonValue_PutInt(doc, 1) == PA_S_OK);
  CHECK(VORN_PA_JsonValue_RemoveAtKey(doc, W("c"), &removed) == PA_S_OK && removed == 0);
  CHECK(VORN_PA_JsonValue_RemoveAtIndex(doc, 0, &removed) == PA_S_OK && removed == 0);
  CHECK(VORN_PA_JsonValue_DestroyJsonHandle(&doc) == PA_S_OK);
}

/* Comments travel with the elements that move; earlier handles stay. */
static void check_comments_and_handles(void) {
  JsonHandle doc = new_document(W("[\n  1, // one\n  2, // two\n  3 // three\n]"));
  JsonHandle first, moved;
  uint8_t removed = 0;
  CHECK(VORN_PA_JsonValue_GetAtIndex(doc, &first, 0) == PA_S_OK);
  CHECK(VORN_PA_JsonValue_RemoveAtIndex(doc, 1, &removed) == PA_S_OK && removed == 1);
  CHECK(styled_is(doc, W("[\n   1, // one\n   3 // three\n]\n")));
  CHECK(VORN_PA_JsonValue_PutInt(first, 100) == PA_S_OK);
  /* The derived handle to index 1 now refers to what moved there. */
  CHECK(VORN_PA_JsonValue_GetAtIndex(doc, &moved, 1) == PA_S_OK);
  CHECK(compact_is(moved, W("3\n")));
  CHECK(compact_is(doc, W("[100,3]\n")));
  CHECK(VORN_PA_JsonValue_RemoveAtIndex(doc, 1, &removed) == PA_S_OK && removed == 1);
  CHECK(VORN_PA_JsonValue_RemoveAtIndex(doc, 0, &removed) == PA_S_OK && removed == 1);
  CHECK(compact_is(doc, W("[]\n")) && VORN_PA_JsonValue_GetSize(doc) == 0);
  CHECK(VORN_PA_JsonValue_DestroyJsonHandle(&doc) == PA_S_OK);
}

/* The largest index: the size 2^32 is reported as 4294967295 by GetSize,
 * and that last index is removable all the same. */
static void check_largest_index(void) {
  JsonHandle doc, element, found;
  uint8_t removed = 0, flag = 0xEE;
  memset(&doc, 0, sizeof doc);
  CHECK(VORN_PA_JsonValue_CreateJsonHandle(&doc) == PA_S_OK);
  CHECK(VORN_PA_JsonValue_GetAtIndex(doc, &element, 4294967295u) == PA_S_OK);
  CHECK(VORN_PA_JsonValue_PutInt(element, 7) == PA_S_OK);
  CHECK(VORN_PA_JsonValue_GetSize(doc) == 4294967295u);
  CHECK(VORN_PA_JsonValue_RemoveAtIndex(doc, 4294967295u, &removed) == PA_S_OK && removed == 1);
  CHECK(VORN_PA_JsonValue_FindAtIndex(doc, &found, 4294967295u, &flag) == PA_S_OK && flag == 0);
  CHECK(VORN_PA_JsonValue_FindAtIndex(doc, &found, 4294967294u, &flag) == PA_S_OK && flag == 1);
  CHECK(VORN_PA_JsonValue_GetSize(doc) == 4294967295u);
  CHECK(VORN_PA_JsonValue_RemoveAtIndex(doc, 4294967295u, &removed) == PA_S_OK && removed == 0);
  CHECK(VORN_PA_JsonValue_DestroyJsonHandle(&doc) == PA_S_OK);
}

int main(void) {
  JsonHandle doc;
  uint8_t removed = 0xEE;
  check_array_positions();
  check_sparse_arrays();
  check_largest_index();
  check_members();
  check_comments_and_handles();
  memset(&doc, 0, sizeof doc);
  CHECK(VORN_PA_JsonValue_CreateJsonHandle(&doc) == PA_S_OK);
  CHECK(VORN_PA_JsonValue_RemoveAtKey(doc, NULL, &removed) == PA_E_INVALID_ARG && removed == 0xEE);
  CHECK(VORN_PA_JsonValue_RemoveAtIndex(doc, 0, NULL) == PA_E_INVALID_ARG);
  CHECK(VORN_PA_JsonValue_DestroyJsonHandle(&doc) == PA_S_OK);
  return c_check_report();
}
