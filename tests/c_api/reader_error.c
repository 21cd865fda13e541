/* GetReaderError through the shared library, from strict C11: the message,
 * the position and the length query, as a C caller reports a refused text. */
#include <string.h>

#include "c_check.h"
#include "c_text.h"
#include "vorn_pa_jsonvalue.h"

int main(void) {
  JsonHandle doc, member;
  PA_WCHAR message[64];
  uint32_t count = 0, line = 0, column = 0, offset = 0;
  memset(&doc, 0, sizeof doc);
  CHECK(VORN_PA_JsonValue_CreateJsonHandle(&doc) == PA_S_OK);
  CHECK(VORN_PA_JsonValue_GetAtKey(doc, &member, W("a")) == PA_S_OK);

  /* Refused through the member, reported through the document. */
  CHECK(VORN_PA_JsonValue_Reader(member, W("{\"k\": \"\\x\"}")) == PA_E_PARSE);
  CHECK(VORN_PA_JsonValue_GetReaderError(doc, NULL, &count, &line, &column, &offset) == PA_S_OK);
  CHECK(count == 29 && line == 1 && column == 10 && offset == 9);
  count = 64;
  CHECK(VORN_PA_JsonValue_GetReaderError(member, message, &count, NULL, NULL, NULL) == PA_S_OK);
  CHECK(count == 64 && same_text(message, W("Bad escape sequence in string")));

  /* A success clears it. */
  CHECK(VORN_PA_JsonValue_Reader(doc, W("[1]")) == PA_S_OK);
  CHECK(VORN_PA_JsonValue_GetReaderError(doc, message, &count, &line, &column, &offset) == PA_S_OK);
  CHECK(message[0] == 0 && line == 0 && column == 0 && offset == 0);
  CHECK(VORN_PA_JsonValue_GetReaderError(doc, message, NULL, NULL, NULL, NULL) == PA_E_INVALID_ARG);
  CHECK(VORN_PA_JsonValue_DestroyJsonHandle(&doc) == PA_S_OK);
  return c_check_report();
}
