/* Loads vorn_pa_jsonvalue.dll at run time, as the larger application that
 * embeds it does, and works through function pointers only: it is not linked
 * with the import library.
 * - Every export the public header declares resolves by name and by its
 *   fixed ordinal, to the same address; the ordinal past the last and
 *   near-miss names resolve to nothing.
 * - A scenario calls the exports through the pointers: handles passed by
 *   value as three words next to 32- and 64-bit arguments, derived handles,
 *   shares, copies, the reader and its error, the writers and the cipher,
 *   lookups, removal, comments and the UTF-8 writers.
 * - The DLL unloads and loads again and still works.
 * Usage: c_load_library_client [path of the DLL]  (default: found by name) */
#include <windows.h>

#include <string.h>
#include <wchar.h>

#include "c_check.h"
#include "vorn_pa_jsonvalue.h"
#include "vorn_pa_jsonvalue_exports.h"

#define API_NAME(name) "VORN_PA_JsonValue_" #name

/* A generic function pointer: GetProcAddress results pass through it on the
 * way to their real type. */
typedef void (*AnyFunction)(void);

static HMODULE library;

static AnyFunction by_name(const char *name) {
  return (AnyFunction)GetProcAddress(library, name);
}

static AnyFunction by_ordinal(unsigned ordinal) {
  return (AnyFunction)GetProcAddress(library, MAKEINTRESOURCEA(ordinal));
}

/* ---- the export table as a client sees it ------------------------------ */

struct Export {
  unsigned ordinal;
  const char *name;
};

#define EXPORT_ENTRY(ordinal, name) {ordinal, #name},
static const struct Export kExports[] = {VORN_EXPORTS(EXPORT_ENTRY)};
#define EXPORT_COUNT (sizeof kExports / sizeof kExports[0])

static void check_resolution(void) {
  size_t i;
  CHECK(EXPORT_COUNT == VORN_EXPORT_COUNT);
  for (i = 0; i < EXPORT_COUNT; ++i) {
    AnyFunction named = by_name(kExports[i].name);
    AnyFunction numbered = by_ordinal(kExports[i].ordinal);
    if (named == NULL || named != numbered) {
      fprintf(stderr, "%s (ordinal %u): %s by name, %s by ordinal\n", kExports[i].name,
              kExports[i].ordinal, named ? "found" : "missing",
              numbered == NULL ? "missing" : numbered == named ? "the same" : "another function");
    }
    CHECK(named != NULL);
    CHECK(named == numbered);
  }
  /* The ordinals rise from 1 without a gap; the one after the last leads
   * nowhere. */
  CHECK(kExports[0].ordinal == 1);
  for (i = 1; i < EXPORT_COUNT; ++i) CHECK(kExports[i].ordinal > kExports[i - 1].ordinal);
  CHECK(kExports[EXPORT_COUNT - 1].ordinal == VORN_EXPORT_LAST_ORDINAL);
  CHECK(EXPORT_COUNT == VORN_EXPORT_LAST_ORDINAL);
  CHECK(by_ordinal(VORN_EXPORT_LAST_ORDINAL + 1) == NULL);
  /* Names are exact and undecorated; the entry point is not exported. */
  CHECK(by_name("VORN_PA_JsonValue_IsMember") == NULL);
  CHECK(by_name("_VORN_PA_JsonValue_GetSize") == NULL);
  CHECK(by_name("VORN_PA_JsonValue_GetSize@12") == NULL);
  CHECK(by_name("DllMain") == NULL);
  CHECK(by_name("DllMain@12") == NULL);
}

/* ---- typed pointers to the exports -------------------------------------- */

/* The pointer types come from the header's declarations; __typeof__ does not
 * evaluate its operand, so no import is referenced. */
#define SLOT(name) __typeof__(&VORN_PA_JsonValue_##name) name

static struct {
  SLOT(CreateJsonHandle);
  SLOT(DestroyJsonHandle);
  SLOT(ShareJsonHandle);
  SLOT(GetString);
  SLOT(GetInt);
  SLOT(GetUInt64);
  SLOT(GetInt64);
  SLOT(GetDouble);
  SLOT(GetBool);
  SLOT(IsNull);
  SLOT(PutString);
  SLOT(PutInt);
  SLOT(PutInt64);
  SLOT(PutUInt64);
  SLOT(PutDouble);
  SLOT(PutBool);
  SLOT(PutJsonHandle);
  SLOT(GetAtIndex);
  SLOT(GetAtKey);
  SLOT(isMember);
  SLOT(GetSize);
  SLOT(GetMemberNames);
  SLOT(Clear);
  SLOT(Reader);
  SLOT(FastWriter);
  SLOT(StyleWriter);
  SLOT(Encrypt);
  SLOT(Decrypt);
  SLOT(GetReaderError);
  SLOT(GetKind);
  SLOT(FindAtKey);
  SLOT(FindAtIndex);
  SLOT(FindAtPointer);
  SLOT(RemoveAtKey);
  SLOT(RemoveAtIndex);
  SLOT(GetComment);
  SLOT(PutComment);
  SLOT(ReaderUtf8);
  SLOT(FastWriterUtf8);
  SLOT(StyleWriterUtf8);
} api;

static int resolved;

#define RESOLVE(name)                                                      \
  do {                                                                     \
    api.name = (__typeof__(api.name))by_name(API_NAME(name));              \
    if (api.name == NULL) {                                                \
      fprintf(stderr, "cannot resolve %s\n", API_NAME(name));              \
      resolved = 0;                                                        \
    }                                                                      \
  } while (0)

static int resolve_api(void) {
  resolved = 1;
  RESOLVE(CreateJsonHandle);
  RESOLVE(DestroyJsonHandle);
  RESOLVE(ShareJsonHandle);
  RESOLVE(GetString);
  RESOLVE(GetInt);
  RESOLVE(GetUInt64);
  RESOLVE(GetInt64);
  RESOLVE(GetDouble);
  RESOLVE(GetBool);
  RESOLVE(IsNull);
  RESOLVE(PutString);
  RESOLVE(PutInt);
  RESOLVE(PutInt64);
  RESOLVE(PutUInt64);
  RESOLVE(PutDouble);
  RESOLVE(PutBool);
  RESOLVE(PutJsonHandle);
  RESOLVE(GetAtIndex);
  RESOLVE(GetAtKey);
  RESOLVE(isMember);
  RESOLVE(GetSize);
  RESOLVE(GetMemberNames);
  RESOLVE(Clear);
  RESOLVE(Reader);
  RESOLVE(FastWriter);
  RESOLVE(StyleWriter);
  RESOLVE(Encrypt);
  RESOLVE(Decrypt);
  RESOLVE(GetReaderError);
  RESOLVE(GetKind);
  RESOLVE(FindAtKey);
  RESOLVE(FindAtIndex);
  RESOLVE(FindAtPointer);
  RESOLVE(RemoveAtKey);
  RESOLVE(RemoveAtIndex);
  RESOLVE(GetComment);
  RESOLVE(PutComment);
  RESOLVE(ReaderUtf8);
  RESOLVE(FastWriterUtf8);
  RESOLVE(StyleWriterUtf8);
  return resolved;
}

/* ---- helpers ------------------------------------------------------------ */

static int same_text(const PA_WCHAR *a, const PA_WCHAR *b) {
  while (*a != 0 && *a == *b) ++a, ++b;
  return *a == *b;
}

static size_t text_length(const PA_WCHAR *text) {
  size_t n = 0;
  while (text[n] != 0) ++n;
  return n;
}

typedef PA_RESULT(VORN_PA_CALL *TextExport)(JsonHandle, PA_WCHAR *, uint32_t *);

/* Text copy-out in full: length query, then a buffer of L + 1 units. */
static int read_text(TextExport function, JsonHandle handle, PA_WCHAR *buffer, uint32_t capacity) {
  uint32_t count = 0;
  if (function(handle, NULL, &count) != PA_S_OK || count + 1 > capacity) return 0;
  count += 1;
  return function(handle, buffer, &count) == PA_S_OK;
}

/* ---- the scenario ------------------------------------------------------- */

static void check_documents(void) {
  static const PA_WCHAR kExpectedNames[] = L"count\0flag\0list\0name\0";
  JsonHandle doc, name, count, list, first, hole, last, flag, keep, copy;
  PA_WCHAR text[64];
  uint32_t units = 0;
  int32_t i32 = 0;
  int64_t i64 = 0;
  uint64_t u64 = 0;
  double real = 0;
  uint8_t truth = 0xEE;

  memset(&doc, 0, sizeof doc);
  memset(&copy, 0, sizeof copy);
  doc.tag = (uintptr_t)0xA5C3E10Fu;
  copy.tag = 7;
  CHECK(api.CreateJsonHandle(&doc) == PA_S_OK);
  CHECK(doc.tag == (uintptr_t)0xA5C3E10Fu && doc.owner != NULL && doc.value != NULL);
  CHECK(api.IsNull(doc, &truth) == PA_S_OK && truth == 1);

  /* {"count": -42, "flag": true, "list": [max, null, 0.5], "name": "wine"} */
  CHECK(api.GetAtKey(doc, &name, L"name") == PA_S_OK);
  CHECK(name.tag == doc.tag && name.owner == doc.owner && name.value != doc.value);
  CHECK(api.PutString(name, L"wine") == PA_S_OK);
  CHECK(api.GetAtKey(doc, &count, L"count") == PA_S_OK && api.PutInt(count, -42) == PA_S_OK);
  CHECK(api.GetAtKey(doc, &list, L"list") == PA_S_OK);
  CHECK(api.GetAtIndex(list, &last, 2) == PA_S_OK && api.PutDouble(last, 0.5) == PA_S_OK);
  CHECK(api.GetAtIndex(list, &first, 0) == PA_S_OK);
  CHECK(api.PutUInt64(first, UINT64_MAX) == PA_S_OK);
  CHECK(api.GetAtKey(doc, &flag, L"flag") == PA_S_OK && api.PutBool(flag, 0x101) == PA_S_OK);

  CHECK(api.GetSize(doc) == 4 && api.GetSize(list) == 3);
  CHECK(api.isMember(doc, L"list") == 1 && api.isMember(doc, L"List") == 0);
  CHECK(api.isMember(list, L"list") == 0);
  CHECK(read_text(api.GetString, name, text, 64) && same_text(text, L"wine"));
  CHECK(text_length(text) == 4);
  CHECK(api.GetInt(count, &i32) == PA_S_OK && i32 == -42);
  CHECK(api.GetInt64(count, &i64) == PA_S_OK && i64 == -42);
  CHECK(api.GetUInt64(first, &u64) == PA_S_OK && u64 == UINT64_MAX);
  CHECK(api.GetDouble(last, &real) == PA_S_OK && real == 0.5);
  CHECK(api.GetBool(flag, &truth) == PA_S_OK && truth == 1);
  CHECK(api.GetAtIndex(list, &hole, 1) == PA_S_OK);
  CHECK(api.IsNull(hole, &truth) == PA_S_OK && truth == 1);
  CHECK(read_text(api.GetString, first, text, 64) && same_text(text, L"18446744073709551615"));

  /* The name list with its NUL units; a short capacity gets just that many. */
  CHECK(api.GetMemberNames(doc, NULL, &units) == PA_S_OK);
  CHECK(units == sizeof kExpectedNames / sizeof kExpectedNames[0]);
  CHECK(api.GetMemberNames(doc, text, &units) == PA_S_OK);
  CHECK(memcmp(text, kExpectedNames, sizeof kExpectedNames) == 0);

  /* A share of a derived handle keeps the whole document alive. */
  CHECK(api.ShareJsonHandle(last, &keep) == PA_S_OK);
  CHECK(keep.tag == doc.tag && keep.value == last.value && keep.owner != doc.owner);
  CHECK(api.CreateJsonHandle(&copy) == PA_S_OK);
  CHECK(api.PutJsonHandle(copy, list) == PA_S_OK);
  CHECK(api.DestroyJsonHandle(&doc) == PA_S_OK);
  CHECK(doc.owner == NULL && doc.value == NULL && doc.tag == (uintptr_t)0xA5C3E10Fu);
  CHECK(api.GetDouble(keep, &real) == PA_S_OK && real == 0.5);
  CHECK(api.DestroyJsonHandle(&keep) == PA_S_OK);

  /* The deep copy outlived its source. */
  CHECK(api.GetSize(copy) == 3);
  CHECK(api.GetAtIndex(copy, &last, 0) == PA_S_OK);
  CHECK(api.GetUInt64(last, &u64) == PA_S_OK && u64 == UINT64_MAX);
  CHECK(api.PutInt64(last, INT64_MIN) == PA_S_OK);
  CHECK(api.GetInt64(last, &i64) == PA_S_OK && i64 == INT64_MIN);
  api.Clear(copy);
  CHECK(api.GetSize(copy) == 0);
  CHECK(api.DestroyJsonHandle(&copy) == PA_S_OK && copy.tag == 7);
}

static void check_text_round_trip(void) {
  JsonHandle doc, member;
  PA_WCHAR text[128];
  uint32_t units = 5;
  uint8_t truth = 0;
  memset(&doc, 0, sizeof doc);
  CHECK(api.CreateJsonHandle(&doc) == PA_S_OK);
  CHECK(api.Reader(doc, L" {\"b\": [1, -2, \"x\\n\", null], \"a\": true} ") == PA_S_OK);
  CHECK(read_text(api.FastWriter, doc, text, 128));
  CHECK(same_text(text, L"{\"a\":true,\"b\":[1,-2,\"x\\n\",null]}\n"));
  CHECK(api.GetAtKey(doc, &member, L"a") == PA_S_OK);
  CHECK(api.GetBool(member, &truth) == PA_S_OK && truth == 1);
  CHECK(api.Reader(doc, L"{\"a\": ") == PA_E_PARSE);
  /* Why, and where: the end of the text, 6 units in. */
  {
    uint32_t count = 0, line = 0, column = 0, offset = 0;
    CHECK(api.GetReaderError(member, NULL, &count, &line, &column, &offset) == PA_S_OK);
    CHECK(count == 46 && line == 1 && column == 7 && offset == 6);
    count = 128;
    CHECK(api.GetReaderError(doc, text, &count, NULL, NULL, NULL) == PA_S_OK && count == 128);
    CHECK(same_text(text, L"Syntax error: value, object or array expected."));
  }
  /* The indented form carries the comment back out. */
  CHECK(api.Reader(doc, L"// the answer\n{\"a\": 42}") == PA_S_OK);
  CHECK(read_text(api.StyleWriter, doc, text, 128));
  CHECK(wcsstr(text, L"// the answer") != NULL);
  CHECK(wcsstr(text, L"42") != NULL);
  CHECK(text_length(text) > 0 && text[text_length(text) - 1] == L'\n');
  CHECK(api.GetReaderError(doc, NULL, &units, NULL, NULL, NULL) == PA_S_OK && units == 0);
  CHECK(api.DestroyJsonHandle(&doc) == PA_S_OK);
}

static void check_cipher_round_trip(void) {
  static const PA_WCHAR kPlain[] = L"caf\x00E9 \xD83D\xDE00 wine";
  PA_WCHAR cipher[128];
  PA_WCHAR plain[64];
  uint32_t count = 0;
  size_t i, n;
  api.Encrypt(kPlain, NULL, &count);
  CHECK(count > 1 && count <= 128);
  if (count <= 1 || count > 128) return;
  api.Encrypt(kPlain, cipher, &count);
  n = text_length(cipher);
  CHECK(n > 0 && n % 2 == 0);
  for (i = 0; i < n; ++i) {
    CHECK((cipher[i] >= L'0' && cipher[i] <= L'9') || (cipher[i] >= L'A' && cipher[i] <= L'F'));
  }
  count = 0;
  api.Decrypt(cipher, NULL, &count);
  CHECK(count == text_length(kPlain) + 1);
  if (count != text_length(kPlain) + 1) return;
  api.Decrypt(cipher, plain, &count);
  CHECK(same_text(plain, kPlain));
}

/* The exports from 41 on: handles by value next to byte flags, 32-bit
 * indices and char buffers. */
static void check_later_exports(void) {
  JsonHandle doc, found, list;
  PA_WCHAR text[64];
  char bytes[64];
  uint32_t kind = 99, count = 64;
  uint8_t flag = 0xEE;
  memset(&doc, 0, sizeof doc);
  CHECK(api.CreateJsonHandle(&doc) == PA_S_OK);
  CHECK(api.Reader(doc, L"{\"a/b\": [1, 2, 3], \"x\": \"caf\x00E9\"}") == PA_S_OK);
  CHECK(api.GetKind(doc, &kind) == PA_S_OK && kind == VORN_PA_KIND_OBJECT);
  CHECK(api.FindAtPointer(doc, &list, L"/a~1b", &flag) == PA_S_OK && flag == 1);
  CHECK(api.FindAtIndex(list, &found, 2, &flag) == PA_S_OK && flag == 1);
  CHECK(api.FindAtKey(doc, &found, L"missing", &flag) == PA_S_OK && flag == 0);
  CHECK(api.RemoveAtIndex(list, 0, &flag) == PA_S_OK && flag == 1 && api.GetSize(list) == 2);
  CHECK(api.PutComment(list, VORN_PA_COMMENT_SAME_LINE, L"// two left") == PA_S_OK);
  CHECK(api.GetComment(list, VORN_PA_COMMENT_SAME_LINE, text, &count) == PA_S_OK);
  CHECK(same_text(text, L"// two left"));
  CHECK(api.RemoveAtKey(doc, L"missing", &flag) == PA_S_OK && flag == 0);
  count = 64;
  CHECK(api.FastWriterUtf8(doc, bytes, &count) == PA_S_OK);
  CHECK(strcmp(bytes, "{\"a/b\":[2,3],\"x\":\"caf\xC3\xA9\"}\n") == 0);
  CHECK(api.RemoveAtKey(doc, L"x", &flag) == PA_S_OK && flag == 1);
  count = 0;
  CHECK(api.StyleWriterUtf8(doc, NULL, &count) == PA_S_OK);
  CHECK(count == strlen("{\n   \"a/b\" : [ 2, 3 ] // two left\n}\n"));
  /* UTF-8 in: a BOM passed over, then a refusal placed in units and bytes. */
  CHECK(api.ReaderUtf8(doc, "\xEF\xBB\xBF[\"\xC3\xA9\"]", 9) == PA_S_OK);
  CHECK(api.GetAtIndex(doc, &found, 0) == PA_S_OK);
  count = 64;
  CHECK(api.GetString(found, text, &count) == PA_S_OK && same_text(text, L"\x00E9"));
  CHECK(api.ReaderUtf8(doc, "[\"\xC3\xA9\" 1]", 8) == PA_E_PARSE);
  {
    uint32_t line = 0, column = 0, offset = 0;
    count = 0;
    CHECK(api.GetReaderError(doc, NULL, &count, &line, &column, &offset) == PA_S_OK);
    CHECK(line == 1 && column == 6 && offset == 6);
  }
  CHECK(api.DestroyJsonHandle(&doc) == PA_S_OK);
}

static int load(const wchar_t *path) {
  library = LoadLibraryW(path);
  if (library == NULL) {
    fprintf(stderr, "LoadLibraryW failed: error %lu\n", (unsigned long)GetLastError());
    return 0;
  }
  return 1;
}

int main(int argc, char **argv) {
  wchar_t path[MAX_PATH] = L"vorn_pa_jsonvalue.dll";
  JsonHandle handle;
  if (argc > 1 && MultiByteToWideChar(CP_ACP, 0, argv[1], -1, path, MAX_PATH) == 0) {
    fprintf(stderr, "bad path argument\n");
    return 1;
  }

  if (!load(path)) return 1;
  check_resolution();
  if (!resolve_api()) return 1;
  check_documents();
  check_text_round_trip();
  check_cipher_round_trip();
  check_later_exports();
  CHECK(FreeLibrary(library) != 0);

  /* Loaded again, the library starts afresh. */
  if (!load(path)) return 1;
  CHECK(resolve_api());
  memset(&handle, 0, sizeof handle);
  CHECK(api.CreateJsonHandle(&handle) == PA_S_OK);
  CHECK(api.PutInt(handle, 5) == PA_S_OK && api.GetSize(handle) == 0);
  CHECK(api.DestroyJsonHandle(&handle) == PA_S_OK);
  CHECK(FreeLibrary(library) != 0);
  return c_check_report();
}
