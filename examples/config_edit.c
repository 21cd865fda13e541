/* Edits a commented UTF-8 configuration in place: reads a value with a
 * default, changes one found by its JSON Pointer, removes another and writes
 * the file back as UTF-8 with its comments.
 * Usage: config_edit FILE */
#include <stdio.h>
#include <stdlib.h>

#include "vorn_pa_jsonvalue.h"

#if defined(_WIN32)
#  define W(text) L##text
#else
#  define W(text) u##text
#endif

/* The file's bytes as NUL-terminated UTF-16, the Reader's text; NULL when
 * the file cannot be read. Bytes that are not UTF-8 become U+FFFD. */
static PA_WCHAR *read_utf16(const char *path) {
  FILE *file = fopen(path, "rb");
  PA_WCHAR *text = NULL;
  size_t used = 0, room = 0;
  int c;
  if (file == NULL) return NULL;
  while ((c = getc(file)) != EOF) {
    unsigned long point = (unsigned long)c;
    int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (c >= 0xC0) point &= 0x3Fu >> more;
    if (c >= 0x80 && c < 0xC0) point = 0xFFFD;
    while (more-- > 0) point = (point << 6) | ((unsigned long)getc(file) & 0x3F);
    if (used + 3 > room) {
      PA_WCHAR *bigger = (PA_WCHAR *)realloc(text, (room = 2 * room + 256) * sizeof *text);
      if (bigger == NULL) break;
      text = bigger;
    }
    if (point >= 0x10000) {
      text[used++] = (PA_WCHAR)(0xD800 + ((point - 0x10000) >> 10));
      point = 0xDC00 + (point & 0x3FF);
    }
    text[used++] = (PA_WCHAR)point;
  }
  fclose(file);
  if (text != NULL) text[used] = 0;
  return text;
}

/* The integer at `pointer`, or `fallback` when there is none. */
static int32_t int_or(JsonHandle doc, const PA_WCHAR *pointer, int32_t fallback) {
  JsonHandle value;
  uint8_t found = 0, is_int = 0;
  int32_t number = fallback;
  if (VORN_PA_JsonValue_FindAtPointer(doc, &value, pointer, &found) != PA_S_OK || !found) return fallback;
  if (VORN_PA_JsonValue_IsInt(value, &is_int) != PA_S_OK || !is_int) return fallback;
  VORN_PA_JsonValue_GetInt(value, &number);
  return number;
}

int main(int argc, char **argv) {
  JsonHandle doc = {0, NULL, NULL};
  JsonHandle port, features;
  PA_WCHAR *text;
  char *out = NULL;
  uint32_t length = 0, capacity;
  uint8_t found = 0, removed = 0;
  FILE *file;
  int status = 1;

  if (argc != 2 || (text = read_utf16(argv[1])) == NULL) {
    fprintf(stderr, "usage: config_edit FILE\n");
    return 2;
  }
  if (VORN_PA_JsonValue_CreateJsonHandle(&doc) != PA_S_OK) return 1;
  if (VORN_PA_JsonValue_Reader(doc, text) != PA_S_OK) goto done;

  /* Read, with defaults: lookups never add what is missing. */
  printf("workers: %d, backlog: %d\n", (int)int_or(doc, W("/workers"), 1),
         (int)int_or(doc, W("/listen/backlog"), 128));

  /* Change a value found by its pointer, and remove another. */
  if (VORN_PA_JsonValue_FindAtPointer(doc, &port, W("/listen/port"), &found) != PA_S_OK || !found) goto done;
  if (VORN_PA_JsonValue_PutInt(port, 9090) != PA_S_OK) goto done;
  if (VORN_PA_JsonValue_FindAtPointer(doc, &features, W("/features"), &found) != PA_S_OK || !found) goto done;
  if (VORN_PA_JsonValue_RemoveAtKey(features, W("tracing"), &removed) != PA_S_OK) goto done;

  /* Write the file back as UTF-8, comments and all: length, then text. */
  if (VORN_PA_JsonValue_StyleWriterUtf8(doc, NULL, &length) != PA_S_OK) goto done;
  if ((out = (char *)malloc((size_t)length + 1)) == NULL) goto done;
  capacity = length + 1;
  if (VORN_PA_JsonValue_StyleWriterUtf8(doc, out, &capacity) != PA_S_OK) goto done;
  if ((file = fopen(argv[1], "wb")) == NULL) goto done;
  if (fwrite(out, 1, length, file) == length) status = 0;
  if (fclose(file) != 0) status = 1;
  fputs(out, stdout);

done:
  free(out);
  free(text);
  VORN_PA_JsonValue_DestroyJsonHandle(&doc);
  if (status != 0) fprintf(stderr, "config_edit: a call failed\n");
  return status;
}
