/* FastWriterUtf8 and StyleWriterUtf8 from strict C11: the bytes of
 * characters of every length, surrogate pairs and unpaired surrogates, and
 * the text copy-out in bytes, a cut character included. */
#include <string.h>

#include "c_check.h"
#include "c_text.h"
#include "vorn_pa_jsonvalue.h"

typedef PA_RESULT (*Utf8Writer)(JsonHandle, char *, uint32_t *);

/* {"k": "<text>"} written by `write`, compared with `expected`. */
static int writes(Utf8Writer write, JsonHandle doc, const char *expected) {
  char bytes[128];
  uint32_t length = 0, capacity;
  memset(bytes, 'Z', sizeof bytes);
  if (write(doc, NULL, &length) != PA_S_OK || length != strlen(expected)) return 0;
  capacity = length + 1;
  if (write(doc, bytes, &capacity) != PA_S_OK || capacity != length + 1) return 0;
  return memcmp(bytes, expected, length + 1) == 0 && bytes[length + 1] == 'Z';
}

static void put_member(JsonHandle doc, const PA_WCHAR *text) {
  JsonHandle member;
  CHECK(VORN_PA_JsonValue_GetAtKey(doc, &member, W("k")) == PA_S_OK);
  CHECK(VORN_PA_JsonValue_PutString(member, text) == PA_S_OK);
}

/* A string longer than the writers' pieces and blocks, with surrogate
 * pairs at every alignment and a lone high surrogate at its end: each pair
 * is one four-byte character wherever its halves fall. */
static void check_long_text(void) {
  enum { kRepeats = 300 };
  static PA_WCHAR text[3 * kRepeats + 2];
  static char expected[6 * kRepeats + 32];
  static char bytes[6 * kRepeats + 32];
  JsonHandle doc;
  size_t i, at = 0, length;
  uint32_t count;
  for (i = 0; i < kRepeats; ++i) {
    text[3 * i] = (PA_WCHAR)(i % 3 == 0 ? 0xE9 : 'a');
    text[3 * i + 1] = 0xD83D;
    text[3 * i + 2] = 0xDE00;
  }
  text[3 * kRepeats] = 0xD800;
  text[3 * kRepeats + 1] = 0;
  memcpy(expected, "{\"k\":\"", 6);
  at = 6;
  for (i = 0; i < kRepeats; ++i) {
    if (i % 3 == 0) {
      memcpy(expected + at, "\xC3\xA9", 2);
      at += 2;
    } else {
      expected[at++] = 'a';
    }
    memcpy(expected + at, "\xF0\x9F\x98\x80", 4);
    at += 4;
  }
  memcpy(expected + at, "\xEF\xBF\xBD\"}\n", 6);
  length = at + 6;
  memset(&doc, 0, sizeof doc);
  CHECK(VORN_PA_JsonValue_CreateJsonHandle(&doc) == PA_S_OK);
  put_member(doc, text);
  count = 0;
  CHECK(VORN_PA_JsonValue_FastWriterUtf8(doc, NULL, &count) == PA_S_OK && count == length);
  count = (uint32_t)length + 1;
  CHECK(VORN_PA_JsonValue_FastWriterUtf8(doc, bytes, &count) == PA_S_OK);
  CHECK(memcmp(bytes, expected, length) == 0 && bytes[length] == 0);
  /* Cut inside the text: the first C - 1 bytes, whatever they cut. */
  count = 1000;
  memset(bytes, 'Z', sizeof bytes);
  CHECK(VORN_PA_JsonValue_FastWriterUtf8(doc, bytes, &count) == PA_S_OK);
  CHECK(memcmp(bytes, expected, 999) == 0 && bytes[999] == 0 && bytes[1000] == 'Z');
  CHECK(VORN_PA_JsonValue_DestroyJsonHandle(&doc) == PA_S_OK);
}

int main(void) {
  static const PA_WCHAR ascii[] = {'a', 0};
  static const PA_WCHAR two[] = {0xE9, 0};               /* e acute: C3 A9 */
  static const PA_WCHAR three[] = {0x20AC, 0};           /* euro sign: E2 82 AC */
  static const PA_WCHAR pair[] = {0xD83D, 0xDE00, 0};    /* U+1F600: F0 9F 98 80 */
  static const PA_WCHAR lone_high[] = {0xD800, 'x', 0};  /* EF BF BD, then x */
  static const PA_WCHAR lone_low[] = {0xDC00, 0};
  static const PA_WCHAR high_at_end[] = {'x', 0xDBFF, 0};
  static const PA_WCHAR reversed[] = {0xDE00, 0xD83D, 0};
  static const struct {
    const PA_WCHAR *text;
    const char *compact;
  } cases[] = {
      {ascii, "{\"k\":\"a\"}\n"},
      {two, "{\"k\":\"\xC3\xA9\"}\n"},
      {three, "{\"k\":\"\xE2\x82\xAC\"}\n"},
      {pair, "{\"k\":\"\xF0\x9F\x98\x80\"}\n"},
      {lone_high, "{\"k\":\"\xEF\xBF\xBDx\"}\n"},
      {lone_low, "{\"k\":\"\xEF\xBF\xBD\"}\n"},
      {high_at_end, "{\"k\":\"x\xEF\xBF\xBD\"}\n"},
      {reversed, "{\"k\":\"\xEF\xBF\xBD\xEF\xBF\xBD\"}\n"},
  };
  JsonHandle doc;
  char bytes[16];
  uint32_t count = 0;
  size_t i;
  memset(&doc, 0, sizeof doc);
  CHECK(VORN_PA_JsonValue_CreateJsonHandle(&doc) == PA_S_OK);
  for (i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    put_member(doc, cases[i].text);
    CHECK(writes(VORN_PA_JsonValue_FastWriterUtf8, doc, cases[i].compact));
  }

  /* The indented form, comments included, in UTF-8. */
  CHECK(VORN_PA_JsonValue_Reader(doc, W("// caf\x00E9\n{\"k\": [1, \"\x20AC\"], \"z\": 2 /* \xD83D\xDE00 */\n}")) == PA_S_OK);
  CHECK(writes(VORN_PA_JsonValue_StyleWriterUtf8, doc,
               "// caf\xC3\xA9\n{\n   \"k\" : [ 1, \"\xE2\x82\xAC\" ],\n   \"z\" : 2 /* \xF0\x9F\x98\x80 */\n}\n"));

  /* Copy-out in bytes: capacity C takes C - 1 bytes, even half a
   * character, NUL after them; *count keeps its value. */
  CHECK(VORN_PA_JsonValue_DestroyJsonHandle(&doc) == PA_S_OK);
  CHECK(VORN_PA_JsonValue_CreateJsonHandle(&doc) == PA_S_OK);
  put_member(doc, two);
  memset(bytes, 'Z', sizeof bytes);
  count = 0;
  CHECK(VORN_PA_JsonValue_FastWriterUtf8(doc, bytes, &count) == PA_S_OK && count == 11);
  CHECK(bytes[0] == 'Z');
  count = 8;
  CHECK(VORN_PA_JsonValue_FastWriterUtf8(doc, bytes, &count) == PA_S_OK && count == 8);
  CHECK(memcmp(bytes, "{\"k\":\"\xC3\0", 8) == 0 && bytes[8] == 'Z');
  count = 14;
  CHECK(VORN_PA_JsonValue_FastWriterUtf8(doc, bytes, &count) == PA_S_OK && count == 14);
  CHECK(memcmp(bytes, "{\"k\":\"\xC3\xA9\"}\n\0\0\0", 14) == 0 && bytes[14] == 'Z');
  count = 1;
  CHECK(VORN_PA_JsonValue_StyleWriterUtf8(doc, bytes, &count) == PA_S_OK && count == 1 && bytes[0] == 0);

  CHECK(VORN_PA_JsonValue_FastWriterUtf8(doc, bytes, NULL) == PA_E_INVALID_ARG);
  check_long_text();
  CHECK(VORN_PA_JsonValue_DestroyJsonHandle(&doc) == PA_S_OK);
  return c_check_report();
}
