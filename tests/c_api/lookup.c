/* GetKind and the Find functions from strict C11: JSON Pointer syntax and
 * escapes, gaps of sparse arrays, and the rule that looking never adds. */
#include <string.h>

#include "c_check.h"
#include "c_text.h"
#include "vorn_pa_jsonvalue.h"

/* Runs the Find functions and GetKind over one document whose names look like paths, indices or
   nothing at all. main parses it, stores one element in "sparse" and keeps the compact text as
   `whole`; the two lookup checks compare the document with that text, so a lookup that added a
   value would show. Output records are filled with a pattern first, which proves that a miss or a
   refusal leaves them alone. */
static const PA_WCHAR kDocument[] = W(
    "{\"a/b\": [10, {\"~x\": true}], \"\": {\"\": 1}, \"01\": \"zero-one\", \"-\": \"dash\","
    " \"m~n\": 5, \"s\": \"text\", \"sparse\": [], \"nothing\": null}");

/* True when the compact text of handle's value is `expected`. */
static int compact_is(JsonHandle handle, const PA_WCHAR *expected) {
  /* FastWriter ends its text with a line break, so the expected texts end in \n too. A failed
     write counts as a mismatch. */
  PA_WCHAR text[512];
  uint32_t count = 512;
  if (VORN_PA_JsonValue_FastWriter(handle, text, &count) != PA_S_OK) return 0;
  return same_text(text, expected);
}

/* Fills every byte of the record, so a write to any one of its words shows up in is_canary. */
static JsonHandle canary(void) {
  JsonHandle record;
  memset(&record, 0x5A, sizeof record);
  return record;
}

static int is_canary(const JsonHandle *record) {
  JsonHandle pattern = canary();
  return memcmp(record, &pattern, sizeof pattern) == 0;
}

/* `found` and `value` matter only when `result` is PA_S_OK. A NULL `value` on a found case stands
   for the whole document. */
struct PointerCase {
  const PA_WCHAR *pointer;
  PA_RESULT result;
  uint8_t found;
  const PA_WCHAR *value; /* compact text of what is found */
};

/* Each case starts with fresh outputs and ends with a comparison of the whole document, so a
   change is pinned to the pointer that caused it. */
static void check_pointers(JsonHandle doc, const PA_WCHAR *whole) {
  /* "/a~1b/1/~0x" goes to member "a/b", its element 1, then member "~x". "/" holds one empty name
     and "//" two, so they reach {"":1} and 1. "/a~01b" means the name "a~1b": what ~0 yields is
     not decoded again. */
  static const struct PointerCase cases[] = {
      {W(""), PA_S_OK, 1, NULL},
      {W("/a~1b/1/~0x"), PA_S_OK, 1, W("true\n")},
      {W("/a~1b/0"), PA_S_OK, 1, W("10\n")},
      {W("/a~1b"), PA_S_OK, 1, W("[10,{\"~x\":true}]\n")},
      {W("//"), PA_S_OK, 1, W("1\n")},
      {W("/"), PA_S_OK, 1, W("{\"\":1}\n")},
      {W("/01"), PA_S_OK, 1, W("\"zero-one\"\n")},
      {W("/-"), PA_S_OK, 1, W("\"dash\"\n")},
      {W("/m~0n"), PA_S_OK, 1, W("5\n")},
      {W("/nothing"), PA_S_OK, 1, W("null\n")},
      {W("/sparse/5"), PA_S_OK, 1, W("7\n")},
      /* Array tokens that are no index, elements beyond the end, gaps. */
      {W("/a~1b/01"), PA_S_OK, 0, NULL},
      {W("/a~1b/-"), PA_S_OK, 0, NULL},
      {W("/a~1b/+1"), PA_S_OK, 0, NULL},
      {W("/a~1b/"), PA_S_OK, 0, NULL},
      {W("/a~1b/2"), PA_S_OK, 0, NULL},
      {W("/a~1b/99999999999"), PA_S_OK, 0, NULL},
      {W("/sparse/2"), PA_S_OK, 0, NULL},
      /* Missing names, tokens on scalars, the escapes taken literally. */
      {W("/a/b"), PA_S_OK, 0, NULL},
      {W("/m~1n"), PA_S_OK, 0, NULL},
      {W("/s/0"), PA_S_OK, 0, NULL},
      {W("/nothing/x"), PA_S_OK, 0, NULL},
      {W("/a~01b"), PA_S_OK, 0, NULL},
      /* Malformed anywhere: refused before anything is followed. */
      {W("a"), PA_E_INVALID_ARG, 0, NULL},
      {W("~0"), PA_E_INVALID_ARG, 0, NULL},
      {W("/~"), PA_E_INVALID_ARG, 0, NULL},
      {W("/~2"), PA_E_INVALID_ARG, 0, NULL},
      {W("/m~n"), PA_E_INVALID_ARG, 0, NULL},
      {W("/missing/x~"), PA_E_INVALID_ARG, 0, NULL},
      {W("/a~1b/0/~x"), PA_E_INVALID_ARG, 0, NULL},
  };
  size_t i;
  for (i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    JsonHandle target = canary();
    /* 0xEE is neither 0 nor 1, so an untouched flag differs from both answers. */
    uint8_t found = 0xEE;
    PA_RESULT result = VORN_PA_JsonValue_FindAtPointer(doc, &target, cases[i].pointer, &found);
    /* CHECK prints the same source line on every pass; the index tells which case failed. */
    if (result != cases[i].result) fprintf(stderr, "pointer case %u\n", (unsigned)i);
    CHECK(result == cases[i].result);
    if (result != PA_S_OK) {
      CHECK(found == 0xEE && is_canary(&target));
    } else if (cases[i].found) {
      CHECK(found == 1);
      /* A found handle carries the tag and owner of the handle it was searched from. */
      CHECK(target.tag == doc.tag && target.owner == doc.owner);
      CHECK(compact_is(target, cases[i].value != NULL ? cases[i].value : whole));
    } else {
      /* A miss is a success with `found` set to 0, unlike a refusal, which leaves the flag
         unwritten. */
      CHECK(found == 0 && is_canary(&target));
    }
    if (!compact_is(doc, whole)) fprintf(stderr, "case %u changed the document\n", (unsigned)i);
    CHECK(compact_is(doc, whole));
  }
}

/* Needs "a/b" to hold 10 at index 0, and puts that value back before returning. */
static void check_find_by_key_and_index(JsonHandle doc, const PA_WCHAR *whole) {
  JsonHandle target = canary(), list, nothing;
  uint8_t found = 0xEE;
  uint32_t kind = 99;

  CHECK(VORN_PA_JsonValue_FindAtKey(doc, &target, W("missing"), &found) == PA_S_OK);
  CHECK(found == 0 && is_canary(&target));
  CHECK(VORN_PA_JsonValue_FindAtKey(doc, &list, W("a/b"), &found) == PA_S_OK && found == 1);
  CHECK(compact_is(list, W("[10,{\"~x\":true}]\n")));
  /* A value that is not an Object has no members, an Array no names. */
  CHECK(VORN_PA_JsonValue_FindAtKey(list, &target, W("0"), &found) == PA_S_OK);
  CHECK(found == 0 && is_canary(&target));
  /* A Null value stays Null: no lookup makes it a container. */
  CHECK(VORN_PA_JsonValue_FindAtKey(doc, &nothing, W("nothing"), &found) == PA_S_OK && found == 1);
  CHECK(VORN_PA_JsonValue_FindAtKey(nothing, &target, W("x"), &found) == PA_S_OK && found == 0);
  CHECK(VORN_PA_JsonValue_FindAtIndex(nothing, &target, 0, &found) == PA_S_OK && found == 0);
  /* Read after both misses on it, so a lookup that turned the value into an Object or Array would
     be caught here. */
  CHECK(VORN_PA_JsonValue_GetKind(nothing, &kind) == PA_S_OK && kind == VORN_PA_KIND_NULL);

  CHECK(VORN_PA_JsonValue_FindAtIndex(list, &target, 1, &found) == PA_S_OK && found == 1);
  CHECK(compact_is(target, W("{\"~x\":true}\n")));
  /* The hit above overwrote the record; without a new pattern the next two misses could not be
     judged. */
  target = canary();
  CHECK(VORN_PA_JsonValue_FindAtIndex(list, &target, 2, &found) == PA_S_OK);
  CHECK(found == 0 && is_canary(&target));
  /* The document is an Object, so even index 0 finds nothing in it. */
  CHECK(VORN_PA_JsonValue_FindAtIndex(doc, &target, 0, &found) == PA_S_OK);
  CHECK(found == 0 && is_canary(&target));
  CHECK(compact_is(doc, whole));

  /* A found handle is a derived handle like any other: it changes the value. */
  CHECK(VORN_PA_JsonValue_FindAtIndex(list, &target, 0, &found) == PA_S_OK && found == 1);
  CHECK(VORN_PA_JsonValue_PutInt(target, 11) == PA_S_OK);
  /* Searches again from the root, which shows that the 11 went into the document and not into a
     detached copy. */
  CHECK(VORN_PA_JsonValue_FindAtPointer(doc, &target, W("/a~1b/0"), &found) == PA_S_OK && found == 1);
  CHECK(compact_is(target, W("11\n")));
  /* Restores the 10, so the document matches `whole` again. */
  CHECK(VORN_PA_JsonValue_PutInt(target, 10) == PA_S_OK);
}

static void check_kinds(void) {
  /* 4000000000 is above the signed 32-bit maximum 2147483647 but below the unsigned one,
     4294967295, and reads as UINT; 7 fits both and reads as INT. */
  static const struct {
    const PA_WCHAR *text;
    uint32_t kind;
  } cases[] = {
      {W("null"), VORN_PA_KIND_NULL},    {W("-1"), VORN_PA_KIND_INT},
      {W("7"), VORN_PA_KIND_INT},        {W("4000000000"), VORN_PA_KIND_UINT},
      {W("2.5"), VORN_PA_KIND_DOUBLE},   {W("\"x\""), VORN_PA_KIND_STRING},
      {W("false"), VORN_PA_KIND_BOOL},   {W("[]"), VORN_PA_KIND_ARRAY},
      {W("{}"), VORN_PA_KIND_OBJECT},
  };
  JsonHandle doc;
  uint32_t kind = 99;
  size_t i;
  memset(&doc, 0, sizeof doc);
  CHECK(VORN_PA_JsonValue_CreateJsonHandle(&doc) == PA_S_OK);
  for (i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    /* Reset on each pass: -1 and 7 both expect INT, so a leftover kind could otherwise pass for an
       answer. */
    kind = 99;
    CHECK(VORN_PA_JsonValue_Reader(doc, cases[i].text) == PA_S_OK);
    CHECK(VORN_PA_JsonValue_GetKind(doc, &kind) == PA_S_OK && kind == cases[i].kind);
  }
  /* The kind follows the function that stored the number. */
  CHECK(VORN_PA_JsonValue_PutUInt(doc, 5) == PA_S_OK);
  /* The Reader would make a 5 INT; stored by PutUInt it is UINT, whatever its size. */
  CHECK(VORN_PA_JsonValue_GetKind(doc, &kind) == PA_S_OK && kind == VORN_PA_KIND_UINT);
  CHECK(VORN_PA_JsonValue_PutInt64(doc, 5) == PA_S_OK);
  CHECK(VORN_PA_JsonValue_GetKind(doc, &kind) == PA_S_OK && kind == VORN_PA_KIND_INT);
  CHECK(VORN_PA_JsonValue_GetKind(doc, NULL) == PA_E_INVALID_ARG);
  CHECK(VORN_PA_JsonValue_DestroyJsonHandle(&doc) == PA_S_OK);
}

int main(void) {
  JsonHandle doc, sparse, element;
  PA_WCHAR whole[512];
  uint32_t count = 512;
  memset(&doc, 0, sizeof doc);
  /* Set after the memset, which would clear it; a nonzero tag differs from that of a zeroed record
     in the tag comparison of check_pointers. */
  doc.tag = (uintptr_t)0x7A6;
  CHECK(VORN_PA_JsonValue_CreateJsonHandle(&doc) == PA_S_OK);
  CHECK(VORN_PA_JsonValue_Reader(doc, kDocument) == PA_S_OK);
  /* "sparse" stores index 5 only: 0 to 4 are gaps. */
  CHECK(VORN_PA_JsonValue_GetAtKey(doc, &sparse, W("sparse")) == PA_S_OK);
  /* GetAtIndex, unlike FindAtIndex, gives a handle for an element the parsed empty array does not
     have yet. */
  CHECK(VORN_PA_JsonValue_GetAtIndex(sparse, &element, 5) == PA_S_OK);
  CHECK(VORN_PA_JsonValue_PutInt(element, 7) == PA_S_OK);
  /* Taken only after "sparse" is filled, or every later comparison would fail. The gaps are
     written as null here, yet "/sparse/2" finds nothing. */
  CHECK(VORN_PA_JsonValue_FastWriter(doc, whole, &count) == PA_S_OK);

  check_pointers(doc, whole);
  check_find_by_key_and_index(doc, whole);
  check_kinds();
  CHECK(VORN_PA_JsonValue_DestroyJsonHandle(&doc) == PA_S_OK);
  return c_check_report();
}
