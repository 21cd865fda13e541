/* A tour of the scalar functions: create a document, put and read back each
 * kind of scalar, share the document and destroy the handles in turn. */
#include <stdio.h>
#include <string.h>

#include "vorn_pa_jsonvalue.h"

/* Fetches the text in two GetString calls: the first, with a null buffer, yields only the length,
   and the second copies into the fixed local buffer. Numbers can be passed too, as main does to
   show their text form. */
static void print_text(const char *label, JsonHandle handle) {
  PA_WCHAR text[64];
  uint32_t count = 0;
  char narrow[64];
  uint32_t i;
  VORN_PA_JsonValue_GetString(handle, NULL, &count); /* length query */
  /* The count leaves out the terminator, so 63 units still fit (63 + 1 = 64) while 64 are turned
     away. */
  if (count + 1 > sizeof text / sizeof text[0]) {
    printf("%-10s (text too long)\n", label);
    return;
  }
  count += 1; /* room for the terminator */
  VORN_PA_JsonValue_GetString(handle, text, &count);
  /* Stops one short of the array's end to keep a byte for the terminator. Replacement is per
     UTF-16 unit, so a surrogate pair prints as two question marks. */
  for (i = 0; text[i] != 0 && i + 1 < sizeof narrow; ++i) {
    narrow[i] = text[i] < 0x80 ? (char)text[i] : '?';
  }
  narrow[i] = '\0';
  printf("%-10s \"%s\"\n", label, narrow);
}

int main(void) {
  static const PA_WCHAR greeting[] = {'h', 'e', 'l', 'l', 'o', 0};
  JsonHandle doc;
  JsonHandle share;
  int32_t i32 = 0;
  int64_t i64 = 0;
  double real = 0.0;
  uint8_t truth = 0;
  memset(&doc, 0, sizeof doc);
  memset(&share, 0, sizeof share);

  if (VORN_PA_JsonValue_CreateJsonHandle(&doc) != PA_S_OK) return 1;
  VORN_PA_JsonValue_IsNull(doc, &truth);
  printf("new handle is null: %s\n", truth ? "yes" : "no");

  VORN_PA_JsonValue_PutInt(doc, -42);
  VORN_PA_JsonValue_GetInt(doc, &i32);
  printf("PutInt(-42)      GetInt      -> %d\n", (int)i32);

  /* This is 2^64 - 1, beyond int64_t, so it is shown as text. */
  VORN_PA_JsonValue_PutUInt64(doc, 18446744073709551615u);
  print_text("PutUInt64(max)", doc);

  /* Below the int32_t minimum of -2147483648, hence the 64-bit pair. */
  VORN_PA_JsonValue_PutInt64(doc, -9000000000);
  VORN_PA_JsonValue_GetInt64(doc, &i64);
  printf("PutInt64(-9e9)   GetInt64    -> %lld\n", (long long)i64);

  VORN_PA_JsonValue_PutDouble(doc, 0.5);
  VORN_PA_JsonValue_GetDouble(doc, &real);
  printf("PutDouble(0.5)   GetDouble   -> %g\n", real);
  print_text("as text", doc);

  VORN_PA_JsonValue_PutBool(doc, 1);
  VORN_PA_JsonValue_GetBool(doc, &truth);
  printf("PutBool(1)       GetBool     -> %d\n", truth);

  VORN_PA_JsonValue_PutString(doc, greeting);
  print_text("PutString", doc);

  /* The share must be taken while doc is still live; it then keeps the string readable after doc
     is destroyed, and needs its own destroy call. */
  VORN_PA_JsonValue_ShareJsonHandle(doc, &share);
  VORN_PA_JsonValue_DestroyJsonHandle(&doc);
  print_text("via share", share);
  VORN_PA_JsonValue_DestroyJsonHandle(&share);
  printf("both handles destroyed\n");
  return 0;
}
