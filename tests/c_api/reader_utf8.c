/* ReaderUtf8 from strict C11: well-formed texts read as Reader reads their
 * UTF-16 form (the document written back, and for a refusal its message,
 * line and column), with offsets in bytes; a BOM; every kind of ill-formed
 * UTF-8 with its line, column and byte offset; and long generated texts
 * whose pieces cut every kind of token. */
#include <stdlib.h>
#include <string.h>

#include "c_check.h"
#include "c_text.h"
#include "vorn_pa_jsonvalue.h"

/* The UTF-16 form of well-formed UTF-8 (the test's own decoding). */
static size_t to_units(const char *text, size_t length, PA_WCHAR *out) {
  const unsigned char *bytes = (const unsigned char *)text;
  size_t k = 0, n = 0;
  while (k < length) {
    unsigned long c = bytes[k];
    size_t extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3, i;
    if (extra > 0) c &= 0x3F >> extra;
    for (i = 1; i <= extra; ++i) c = (c << 6) | (bytes[k + i] & 0x3F);
    k += extra + 1;
    if (c >= 0x10000) {
      out[n++] = (PA_WCHAR)(0xD800 + ((c - 0x10000) >> 10));
      out[n++] = (PA_WCHAR)(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      out[n++] = (PA_WCHAR)c;
    }
  }
  out[n] = 0;
  return n;
}

/* StyleWriter's text of doc, allocated (the caller frees it). */
static PA_WCHAR *styled(JsonHandle doc) {
  uint32_t length = 0;
  PA_WCHAR *text;
  if (VORN_PA_JsonValue_StyleWriter(doc, NULL, &length) != PA_S_OK) return NULL;
  text = (PA_WCHAR *)malloc(((size_t)length + 1) * sizeof *text);
  if (text == NULL) return NULL;
  length += 1;
  if (VORN_PA_JsonValue_StyleWriter(doc, text, &length) != PA_S_OK) text[0] = 0;
  return text;
}

static int same_units(const PA_WCHAR *a, const PA_WCHAR *b) {
  while (*a != 0 && *a == *b) ++a, ++b;
  return *a == *b;
}

struct Refusal {
  PA_WCHAR message[128];
  uint32_t line, column, offset;
};

static void refusal_of(JsonHandle doc, struct Refusal *refusal) {
  uint32_t count = 128;
  memset(refusal, 0, sizeof *refusal);
  CHECK(VORN_PA_JsonValue_GetReaderError(doc, refusal->message, &count, &refusal->line, &refusal->column,
                                         &refusal->offset) == PA_S_OK);
}

/* Reads `length` bytes of well-formed UTF-8 with ReaderUtf8 and their UTF-16
 * form with Reader: the same result, the same document, the same message,
 * line and column; the byte offset must be `offset`. `skip` bytes at the
 * start (a BOM) are not given to Reader. Returns 1 when all agree. */
static int reads_as_utf16(const char *bytes, size_t length, size_t skip, PA_RESULT expected, uint32_t offset) {
  PA_WCHAR *units = (PA_WCHAR *)malloc((length + 1) * sizeof *units);
  JsonHandle ours, theirs;
  PA_RESULT got, reference;
  PA_WCHAR *ours_text, *theirs_text;
  struct Refusal a, b;
  int same;
  if (units == NULL) return 0;
  to_units(bytes + skip, length - skip, units);
  memset(&ours, 0, sizeof ours);
  memset(&theirs, 0, sizeof theirs);
  VORN_PA_JsonValue_CreateJsonHandle(&ours);
  VORN_PA_JsonValue_CreateJsonHandle(&theirs);
  got = VORN_PA_JsonValue_ReaderUtf8(ours, bytes, (uint32_t)length);
  reference = VORN_PA_JsonValue_Reader(theirs, units);
  ours_text = styled(ours);
  theirs_text = styled(theirs);
  refusal_of(ours, &a);
  refusal_of(theirs, &b);
  same = got == expected && reference == expected && ours_text != NULL && theirs_text != NULL &&
         same_units(ours_text, theirs_text) && same_units(a.message, b.message) && a.line == b.line &&
         a.column == b.column && a.offset == offset;
  if (!same) {
    fprintf(stderr, "  result %x/%x, line %u/%u, column %u/%u, offset %u (want %u)\n", (unsigned)got,
            (unsigned)reference, (unsigned)a.line, (unsigned)b.line, (unsigned)a.column, (unsigned)b.column,
            (unsigned)a.offset, (unsigned)offset);
  }
  free(ours_text);
  free(theirs_text);
  free(units);
  VORN_PA_JsonValue_DestroyJsonHandle(&ours);
  VORN_PA_JsonValue_DestroyJsonHandle(&theirs);
  return same;
}

/* Well-formed texts: as Reader reads them. The offset is in bytes. */
struct AgreeCase {
  const char *text;
  size_t length; /* 0: strlen */
  size_t skip;
  PA_RESULT result;
  uint32_t offset;
};

static const struct AgreeCase kAgree[] = {
    {"{\"caf\xC3\xA9\": [\"\xE2\x82\xAC\", \"\xF0\x9F\x98\x80\"], \"n\": -1.5e3} // \xE2\x98\xBA\n", 0, 0,
     PA_S_OK, 0},
    {"\xEF\xBB\xBF{\"a\": 1 /* \xC3\xA9 */}", 0, 3, PA_S_OK, 0},
    {"\xEF\xBB\xBF", 0, 3, PA_E_PARSE, 3},
    {"", 0, 0, PA_E_PARSE, 0},
    {"[1] \"unterminated", 0, 0, PA_S_OK, 0},
    /* "\xC3\xA9" is two bytes and one unit before the refused 2. */
    {"[\"\xC3\xA9\" 2]", 0, 0, PA_E_PARSE, 6},
    /* Four bytes, two units; then a bad escape, reported just after its letter. */
    {"[\"\xF0\x9F\x98\x80\",\n \"\\q\"]", 0, 0, PA_E_PARSE, 13},
    {"{\r\n\"\xC3\xA9\" 1}", 0, 0, PA_E_PARSE, 8},
    {"[1,\0 2]", 7, 0, PA_E_PARSE, 3},
    {"[1]\0\x80 ignored by both", 4, 0, PA_S_OK, 0},
};

static void check_agreement(void) {
  size_t i;
  for (i = 0; i < sizeof kAgree / sizeof kAgree[0]; ++i) {
    const struct AgreeCase *c = &kAgree[i];
    const size_t length = c->length != 0 ? c->length : strlen(c->text);
    if (!reads_as_utf16(c->text, length, c->skip, c->result, c->offset)) {
      fprintf(stderr, "agreement case %u failed\n", (unsigned)i);
      CHECK(0);
    }
  }
}

/* Ill-formed UTF-8: refused where its first byte stands, unless the parse
 * met an error before it. */
struct InvalidCase {
  const char *what;
  const char *text;
  const char *message;
  uint32_t line, column, offset;
};

static const char kInvalid[] = "Invalid UTF-8 byte sequence";
static const char kMissingComma[] = "Missing ',' or ']' in array declaration";

static const struct InvalidCase kInvalidCases[] = {
    {"stray continuation", "[1, \x80]", kInvalid, 1, 5, 4},
    {"cut short by a byte", "[\"\xC3" "A\"]", kInvalid, 1, 3, 2},
    {"cut short by the end, after the root", "[1]\n  \xE2\x82", kInvalid, 2, 3, 6},
    {"overlong two bytes", "\"\xC0\xAF\"", kInvalid, 1, 2, 1},
    {"overlong three bytes", "\"\xE0\x80\xAF\"", kInvalid, 1, 2, 1},
    {"overlong four bytes", "\"\xF0\x80\x80\xAF\"", kInvalid, 1, 2, 1},
    {"encoded surrogate", "\"\xED\xA0\x80\"", kInvalid, 1, 2, 1},
    {"above U+10FFFF", "\"\xF4\x90\x80\x80\"", kInvalid, 1, 2, 1},
    {"byte FF", "\xFF", kInvalid, 1, 1, 0},
    {"byte F5", "[\xF5\x80\x80\x80]", kInvalid, 1, 2, 1},
    {"after a BOM, which counts in bytes only", "\xEF\xBB\xBF[\x80]", kInvalid, 1, 2, 4},
    {"after a pair on its line", "[\"\xF0\x9F\x98\x80\", \xFF]", kInvalid, 1, 8, 9},
    {"in a block comment", "[1] /* \xFF */", kInvalid, 1, 8, 7},
    {"in an unterminated string", "[\"ab\xFF", kInvalid, 1, 5, 4},
    {"on the line after CR LF", "{\r\n\"a\": \xFF}", kInvalid, 2, 6, 8},
    {"a parse error before it wins", "[1 2 \xFF]", kMissingComma, 1, 4, 3},
    {"a number before it is read", "[-\xFF]", "'-' is not a number.", 1, 2, 1},
};

static int same_ascii(const PA_WCHAR *units, const char *ascii) {
  while (*ascii != 0 && *units == (PA_WCHAR)(unsigned char)*ascii) ++units, ++ascii;
  return *ascii == 0 && *units == 0;
}

static void check_invalid(void) {
  size_t i;
  JsonHandle doc;
  struct Refusal refusal;
  memset(&doc, 0, sizeof doc);
  CHECK(VORN_PA_JsonValue_CreateJsonHandle(&doc) == PA_S_OK);
  for (i = 0; i < sizeof kInvalidCases / sizeof kInvalidCases[0]; ++i) {
    const struct InvalidCase *c = &kInvalidCases[i];
    const PA_RESULT result = VORN_PA_JsonValue_ReaderUtf8(doc, c->text, (uint32_t)strlen(c->text));
    refusal_of(doc, &refusal);
    if (result != PA_E_PARSE || !same_ascii(refusal.message, c->message) || refusal.line != c->line ||
        refusal.column != c->column || refusal.offset != c->offset) {
      fprintf(stderr, "%s: result %x, line %u, column %u, offset %u\n", c->what, (unsigned)result,
              (unsigned)refusal.line, (unsigned)refusal.column, (unsigned)refusal.offset);
      CHECK(0);
    }
  }
  /* Bytes after the root are checked, and the root is kept. */
  CHECK(VORN_PA_JsonValue_ReaderUtf8(doc, "[7] \xC1\x81", 6) == PA_E_PARSE);
  CHECK(VORN_PA_JsonValue_GetSize(doc) == 1);
  CHECK(VORN_PA_JsonValue_ReaderUtf8(doc, NULL, 0) == PA_E_INVALID_ARG);
  CHECK(VORN_PA_JsonValue_DestroyJsonHandle(&doc) == PA_S_OK);
}

/* ---- long texts: every kind of token at every place of the pieces ------- */

struct Text {
  char *bytes;
  size_t length, capacity;
};

static void add(struct Text *text, const char *piece, size_t length) {
  if (text->length + length + 1 > text->capacity) {
    text->capacity = 2 * (text->length + length + 1);
    text->bytes = (char *)realloc(text->bytes, text->capacity);
    if (text->bytes == NULL) abort();
  }
  memcpy(text->bytes + text->length, piece, length);
  text->length += length;
  text->bytes[text->length] = 0;
}

static void adds(struct Text *text, const char *piece) { add(text, piece, strlen(piece)); }

static void add_repeated(struct Text *text, const char *piece, size_t times) {
  while (times-- > 0) adds(text, piece);
}

/* Elements of many kinds and lengths, long runs among them (a string, white
 * space, a comment and a number longer than any piece), ending in `tail`. */
static void generate(struct Text *text, const char *tail) {
  static const char *const kElements[] = {
      "\"s\xC3\xA9\"", "123456789.25e-3", "true", "false", "null", "/* c\xE2\x82\xAC */ 42",
      "{\"k\xF0\x9F\x98\x80\": -17, \"plain\": [ ]}", "\"e\\n\\u00e9\\uD83D\\uDE00\\\\\"",
      "// line \xE2\x98\xBA\n 7", "18446744073709551615", "-0.5"};
  size_t i;
  char number[32];
  text->length = 0;
  adds(text, "// head\n{\"items\": [");
  for (i = 0; i < 6000; ++i) {
    if (i > 0) adds(text, ",");
    add_repeated(text, " ", i % 13);
    if (i % 29 == 0) adds(text, "\n");
    adds(text, kElements[i % (sizeof kElements / sizeof kElements[0])]);
    if (i % 1000 == 500) {
      adds(text, ", \"");
      add_repeated(text, "long \xF0\x9F\x98\x80 text ", 3000);
      adds(text, "\",");
      add_repeated(text, " ", 40000);
      adds(text, "/*");
      add_repeated(text, "\xC3\xA9 comment ", 5000);
      adds(text, "*/ 1.");
      add_repeated(text, "0", 40000);
    }
    if (i % 7 == 0) {
      sprintf(number, " %u", (unsigned)(i * 2654435761u % 1000003u));
      adds(text, ",");
      adds(text, number);
    }
  }
  adds(text, tail);
}

static void check_long_texts(void) {
  struct Text text = {NULL, 0, 0};
  JsonHandle doc;
  struct Refusal refusal;
  size_t at;
  generate(&text, "]} // tail\n");
  CHECK(reads_as_utf16(text.bytes, text.length, 0, PA_S_OK, 0));
  /* Refused near the end, many pieces in: the same place as for Reader. */
  generate(&text, ", 1 2]}");
  CHECK(reads_as_utf16(text.bytes, text.length, 0, PA_E_PARSE, (uint32_t)(text.length - 3)));
  /* The same place holding an ill-formed byte: that byte's line and column. */
  at = text.length - 3;
  text.bytes[at] = 'x';
  memset(&doc, 0, sizeof doc);
  CHECK(VORN_PA_JsonValue_CreateJsonHandle(&doc) == PA_S_OK);
  {
    struct Refusal reference;
    CHECK(VORN_PA_JsonValue_ReaderUtf8(doc, text.bytes, (uint32_t)text.length) == PA_E_PARSE);
    refusal_of(doc, &reference);
    text.bytes[at] = (char)0xFE;
    CHECK(VORN_PA_JsonValue_ReaderUtf8(doc, text.bytes, (uint32_t)text.length) == PA_E_PARSE);
    refusal_of(doc, &refusal);
    CHECK(same_ascii(refusal.message, kInvalid));
    CHECK(refusal.line == reference.line && refusal.column == reference.column && refusal.offset == at);
  }
  CHECK(VORN_PA_JsonValue_DestroyJsonHandle(&doc) == PA_S_OK);
  free(text.bytes);
}

int main(void) {
  check_agreement();
  check_invalid();
  check_long_texts();
  return c_check_report();
}
