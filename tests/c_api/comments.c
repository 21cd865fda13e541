/* GetComment and PutComment from strict C11: which texts a slot takes, that
 * every accepted one leaves the indented text readable JSON, and that a
 * refused one changes nothing. */
#include <string.h>

#include "c_check.h"
#include "c_text.h"
#include "vorn_pa_jsonvalue.h"

static int comment_is(JsonHandle handle, uint32_t slot, const PA_WCHAR *expected) {
  PA_WCHAR text[128];
  uint32_t count = 128;
  if (VORN_PA_JsonValue_GetComment(handle, slot, text, &count) != PA_S_OK) return 0;
  return same_text(text, expected);
}

static const PA_WCHAR *const kAccepted[] = {
    W("// note"),           W("// note\n"),        W("/* a */"),          W("/**/"),
    W("  /* a */ // b\n"), W("/*a*//*b*/"),       W("// a\r// b"),       W("/* a */\n\t/* b */ "),
    W("/* // */"),          W("// /* open"),       W("/* line\nbreaks */"), W("//"),
};

static const PA_WCHAR *const kRefused[] = {
    W("note"),     W("/* open"),  W("/* a */ x"), W("/"),     W(" "),       W("\n\t"),
    W("/ * x */"), W("*/"),       W("// a\nx"),   W("/*/"),   W("x // a"),  W("/* a */ /"),
};

/* Builds {"k": [1, 2]} and puts `text` in every slot of the document, of
 * the member and of the first element; the indented text must read back
 * as the same values. */
static void check_accepted(const PA_WCHAR *text) {
  JsonHandle doc, copy, member, element;
  PA_WCHAR styled[1024], compact[256], compact_copy[256];
  uint32_t count = 1024, slot;
  memset(&doc, 0, sizeof doc);
  memset(&copy, 0, sizeof copy);
  CHECK(VORN_PA_JsonValue_CreateJsonHandle(&doc) == PA_S_OK);
  CHECK(VORN_PA_JsonValue_CreateJsonHandle(&copy) == PA_S_OK);
  CHECK(VORN_PA_JsonValue_Reader(doc, W("{\"k\": [1, 2]}")) == PA_S_OK);
  CHECK(VORN_PA_JsonValue_GetAtKey(doc, &member, W("k")) == PA_S_OK);
  CHECK(VORN_PA_JsonValue_GetAtIndex(member, &element, 0) == PA_S_OK);
  for (slot = 0; slot < 3; ++slot) {
    CHECK(VORN_PA_JsonValue_PutComment(doc, slot, text) == PA_S_OK);
    CHECK(VORN_PA_JsonValue_PutComment(member, slot, text) == PA_S_OK);
    CHECK(VORN_PA_JsonValue_PutComment(element, slot, text) == PA_S_OK);
    CHECK(comment_is(element, slot, text));
  }
  CHECK(VORN_PA_JsonValue_StyleWriter(doc, styled, &count) == PA_S_OK);
  CHECK(VORN_PA_JsonValue_Reader(copy, styled) == PA_S_OK);
  count = 256;
  CHECK(VORN_PA_JsonValue_FastWriter(doc, compact, &count) == PA_S_OK);
  CHECK(VORN_PA_JsonValue_FastWriter(copy, compact_copy, &count) == PA_S_OK);
  CHECK(same_text(compact, compact_copy));
  CHECK(VORN_PA_JsonValue_DestroyJsonHandle(&copy) == PA_S_OK);
  CHECK(VORN_PA_JsonValue_DestroyJsonHandle(&doc) == PA_S_OK);
}

static void check_refused(JsonHandle value, const PA_WCHAR *text) {
  uint32_t slot;
  for (slot = 0; slot < 3; ++slot) {
    CHECK(VORN_PA_JsonValue_PutComment(value, slot, text) == PA_E_INVALID_ARG);
    CHECK(comment_is(value, slot, W("/* kept */")));
  }
}

int main(void) {
  JsonHandle doc, member;
  PA_WCHAR text[16];
  uint32_t count = 0, slot;
  size_t i;
  memset(&doc, 0, sizeof doc);
  CHECK(VORN_PA_JsonValue_CreateJsonHandle(&doc) == PA_S_OK);

  /* What the Reader attached, with markers and the line break kept. */
  CHECK(VORN_PA_JsonValue_Reader(doc, W("{\n  // before\n  \"a\": 1 /* same */\n}\n/* after */")) == PA_S_OK);
  CHECK(VORN_PA_JsonValue_GetAtKey(doc, &member, W("a")) == PA_S_OK);
  CHECK(comment_is(member, VORN_PA_COMMENT_BEFORE, W("// before\n")));
  CHECK(comment_is(member, VORN_PA_COMMENT_SAME_LINE, W("/* same */")));
  CHECK(comment_is(member, VORN_PA_COMMENT_AFTER, W("")));
  CHECK(comment_is(doc, VORN_PA_COMMENT_AFTER, W("/* after */")));

  /* The text copy-out: length query, then a cut copy. */
  CHECK(VORN_PA_JsonValue_GetComment(member, 0, NULL, &count) == PA_S_OK && count == 10);
  count = 4;
  CHECK(VORN_PA_JsonValue_GetComment(member, 0, text, &count) == PA_S_OK && count == 4);
  CHECK(same_text(text, W("// ")));

  for (i = 0; i < sizeof kAccepted / sizeof kAccepted[0]; ++i) check_accepted(kAccepted[i]);
  for (slot = 0; slot < 3; ++slot) CHECK(VORN_PA_JsonValue_PutComment(member, slot, W("/* kept */")) == PA_S_OK);
  for (i = 0; i < sizeof kRefused / sizeof kRefused[0]; ++i) check_refused(member, kRefused[i]);

  /* Slots beyond After, and a null text, are refused. */
  count = 16;
  CHECK(VORN_PA_JsonValue_GetComment(member, 3, text, &count) == PA_E_INVALID_ARG);
  CHECK(VORN_PA_JsonValue_PutComment(member, 3, W("// x")) == PA_E_INVALID_ARG);
  CHECK(VORN_PA_JsonValue_PutComment(member, 0, NULL) == PA_E_INVALID_ARG);
  CHECK(comment_is(member, 0, W("/* kept */")));

  /* The empty text removes a comment: the writers see none. */
  for (slot = 0; slot < 3; ++slot) CHECK(VORN_PA_JsonValue_PutComment(member, slot, W("")) == PA_S_OK);
  CHECK(VORN_PA_JsonValue_PutComment(doc, VORN_PA_COMMENT_AFTER, W("")) == PA_S_OK);
  CHECK(comment_is(member, 0, W("")));
  {
    PA_WCHAR styled[64];
    count = 64;
    CHECK(VORN_PA_JsonValue_StyleWriter(doc, styled, &count) == PA_S_OK);
    CHECK(same_text(styled, W("{\n   \"a\" : 1\n}\n")));
  }
  /* A comment survives the replacement of its value. */
  CHECK(VORN_PA_JsonValue_PutComment(member, 1, W("// unit")) == PA_S_OK);
  CHECK(VORN_PA_JsonValue_PutString(member, W("x")) == PA_S_OK);
  CHECK(comment_is(member, 1, W("// unit")));
  CHECK(VORN_PA_JsonValue_DestroyJsonHandle(&doc) == PA_S_OK);
  return c_check_report();
}
