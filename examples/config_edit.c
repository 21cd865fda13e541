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

/* The file's bytes, their count in *length; NULL when the file cannot be
 * read. */
static char *read_bytes(const char *path, uint32_t *length) {
  FILE *file = fopen(path, "rb");
  char *bytes = NULL;
  size_t used = 0, room = 0, got;
  if (file == NULL) return NULL;
  do {
    if (used == room) {
      char *bigger = (char *)realloc(bytes, room = 2 * room + 4096);
      if (bigger == NULL) break;
      bytes = bigger;
    }
    got = fread(bytes + used, 1, room - used, file);
    used += got;
  } while (got > 0);
  fclose(file);
  *length = (uint32_t)used;
  return bytes;
}

/* Why ReaderUtf8 refused the text, as FILE:LINE:COLUMN: message (the
 * messages are ASCII). */
static void report_refusal(JsonHandle doc, const char *path) {
  PA_WCHAR message[128];
  uint32_t count = 128, line = 0, column = 0, offset = 0, i;
  if (VORN_PA_JsonValue_GetReaderError(doc, message, &count, &line, &column, &offset) != PA_S_OK) return;
  fprintf(stderr, "%s:%u:%u: ", path, (unsigned)line, (unsigned)column);
  for (i = 0; message[i] != 0; ++i) fputc((char)message[i], stderr);
  fprintf(stderr, " (byte %u)\n", (unsigned)offset);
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
  char *text, *out = NULL;
  uint32_t length = 0, capacity;
  uint8_t found = 0, removed = 0;
  FILE *file;
  int status = 1;

  if (argc != 2 || (text = read_bytes(argv[1], &length)) == NULL) {
    fprintf(stderr, "usage: config_edit FILE\n");
    return 2;
  }
  if (VORN_PA_JsonValue_CreateJsonHandle(&doc) != PA_S_OK) return 1;
  /* UTF-8 in, a BOM passed over; a refusal says where, in lines and bytes. */
  switch (VORN_PA_JsonValue_ReaderUtf8(doc, text, length)) {
    case PA_S_OK: break;
    case PA_E_PARSE: report_refusal(doc, argv[1]); goto done;
    default: goto done;
  }

  /* Read, with defaults: lookups never add what is missing. */
  printf("workers: %d, backlog: %d\n", (int)int_or(doc, W("/workers"), 1),
         (int)int_or(doc, W("/listen/backlog"), 128));

  /* Change a value found by its pointer, and remove another. */
  if (VORN_PA_JsonValue_FindAtPointer(doc, &port, W("/listen/port"), &found) != PA_S_OK || !found) goto done;
  if (VORN_PA_JsonValue_PutInt(port, 9090) != PA_S_OK) goto done;
  if (VORN_PA_JsonValue_FindAtPointer(doc, &features, W("/features"), &found) != PA_S_OK || !found) goto done;
  if (VORN_PA_JsonValue_RemoveAtKey(features, W("tracing"), &removed) != PA_S_OK) goto done;

  /* Write the file back as UTF-8, comments and all: length, then text. */
  length = 0;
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
