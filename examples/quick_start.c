/* Quick start: create a document, parse JSON text into it, navigate to
 * values, change them, write the document out and destroy it. */
#include <stdio.h>
#include <stdlib.h>

#include "vorn_pa_jsonvalue.h"

/* UTF-16 string literals: PA_WCHAR is char16_t, or wchar_t on Windows. */
#if defined(_WIN32)
#  define W(text) L##text
#else
#  define W(text) u##text
#endif

/* Prints UTF-16 text as UTF-8. */
static void print_utf16(const PA_WCHAR *text) {
  for (; *text != 0; ++text) {
    unsigned long c = (unsigned long)*text;
    if (c >= 0xD800 && c <= 0xDBFF && text[1] >= 0xDC00 && text[1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + ((unsigned long)text[1] - 0xDC00);
      ++text;
    }
    if (c < 0x80) {
      putchar((int)c);
    } else if (c < 0x800) {
      putchar((int)(0xC0 | (c >> 6)));
      putchar((int)(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      putchar((int)(0xE0 | (c >> 12)));
      putchar((int)(0x80 | ((c >> 6) & 0x3F)));
      putchar((int)(0x80 | (c & 0x3F)));
    } else {
      putchar((int)(0xF0 | (c >> 18)));
      putchar((int)(0x80 | ((c >> 12) & 0x3F)));
      putchar((int)(0x80 | ((c >> 6) & 0x3F)));
      putchar((int)(0x80 | (c & 0x3F)));
    }
  }
}

int main(void) {
  static const PA_WCHAR text[] = W(
      "// Connection settings\n"
      "{\n"
      "  \"host\": \"example.org\",\n"
      "  \"retries\": 3, // per request\n"
      "  \"ports\": [80, 443]\n"
      "}\n");
  JsonHandle doc = {0, NULL, NULL};
  JsonHandle retries, ports, port, host;
  int32_t number = 0;
  uint32_t length = 0;
  PA_WCHAR *out = NULL;
  int status = 1;

  /* Create: an owning handle of a new document, which holds null. */
  if (VORN_PA_JsonValue_CreateJsonHandle(&doc) != PA_S_OK) return 1;

  /* Parse: the document now holds the object; the comments stay with it. */
  if (VORN_PA_JsonValue_Reader(doc, text) != PA_S_OK) goto done;

  /* Navigate: GetAtKey and GetAtIndex give derived handles, which borrow the
   * document and are never destroyed. They create what is missing, so test
   * with isMember (or GetSize) first when a value may be absent. */
  if (!VORN_PA_JsonValue_isMember(doc, W("retries"))) goto done;
  if (VORN_PA_JsonValue_GetAtKey(doc, &retries, W("retries")) != PA_S_OK) goto done;
  if (VORN_PA_JsonValue_GetInt(retries, &number) != PA_S_OK) goto done;
  printf("retries: %d\n", (int)number);
  if (VORN_PA_JsonValue_GetAtKey(doc, &ports, W("ports")) != PA_S_OK) goto done;
  printf("ports: %u\n", (unsigned)VORN_PA_JsonValue_GetSize(ports));

  /* Change: replace a number, append an element, rename the host. */
  if (VORN_PA_JsonValue_PutInt(retries, number + 2) != PA_S_OK) goto done;
  if (VORN_PA_JsonValue_GetAtIndex(ports, &port, VORN_PA_JsonValue_GetSize(ports)) != PA_S_OK) goto done;
  if (VORN_PA_JsonValue_PutInt(port, 8080) != PA_S_OK) goto done;
  if (VORN_PA_JsonValue_GetAtKey(doc, &host, W("host")) != PA_S_OK) goto done;
  if (VORN_PA_JsonValue_PutString(host, W("example.net")) != PA_S_OK) goto done;

  /* Write: ask for the length L (no terminator counted), then fetch the text
   * with room for L + 1 units. */
  if (VORN_PA_JsonValue_StyleWriter(doc, NULL, &length) != PA_S_OK) goto done;
  out = (PA_WCHAR *)malloc(((size_t)length + 1) * sizeof *out);
  if (out == NULL) goto done;
  length += 1;
  if (VORN_PA_JsonValue_StyleWriter(doc, out, &length) != PA_S_OK) goto done;
  print_utf16(out);
  status = 0;

done:
  free(out);
  /* Destroy: releases the document; its derived handles die with it. */
  VORN_PA_JsonValue_DestroyJsonHandle(&doc);
  if (status != 0) fprintf(stderr, "quick_start: a call failed\n");
  return status;
}
