/* Drives the handle and scalar functions from C, as an outside caller. */
#include <string.h>

#include "c_check.h"
#include "vorn_pa_jsonvalue.h"

/* Runs the handle, scalar, text and sharing functions through their C declarations and compares
   each outcome with a fixed expectation. Each group builds its own documents from zeroed handles
   and destroys them before it returns, so the groups share only the digit string and whatever
   CHECK records. main runs them in turn and returns what c_check_report gives as the exit status. */
static const PA_WCHAR kDigits[] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 0};

static void check_handle_record(void) {
  JsonHandle handle;
  memset(&handle, 0, sizeof handle);
  /* The tag belongs to the caller: create and destroy must both leave this value as it was. */
  handle.tag = (uintptr_t)0xC0FFEEu;
  CHECK(VORN_PA_JsonValue_CreateJsonHandle(&handle) == PA_S_OK);
  CHECK(handle.tag == (uintptr_t)0xC0FFEEu);
  CHECK(handle.owner != NULL && handle.value != NULL);
  CHECK(VORN_PA_JsonValue_DestroyJsonHandle(&handle) == PA_S_OK);
  CHECK(handle.owner == NULL && handle.value == NULL && handle.tag == (uintptr_t)0xC0FFEEu);
  /* A second destroy on the emptied handle must still succeed. */
  CHECK(VORN_PA_JsonValue_DestroyJsonHandle(&handle) == PA_S_OK);
  /* Handles are passed by value as three pointer-sized words, so added fields or padding would
     break callers. */
  CHECK(sizeof(JsonHandle) == 3 * sizeof(void *));
}

static void check_scalars(void) {
  JsonHandle doc;
  int32_t i32 = 0;
  uint32_t u32 = 0;
  int64_t i64 = 0;
  uint64_t u64 = 0;
  double real = 0;
  uint8_t bytes[3] = {0xEE, 0xEE, 0xEE};
  memset(&doc, 0, sizeof doc);
  VORN_PA_JsonValue_CreateJsonHandle(&doc);

  CHECK(VORN_PA_JsonValue_PutInt(doc, -7) == PA_S_OK);
  CHECK(VORN_PA_JsonValue_GetInt(doc, &i32) == PA_S_OK && i32 == -7);
  CHECK(VORN_PA_JsonValue_GetUInt(doc, &u32) == PA_S_OK && u32 == 0); /* out of range: 0 */
  CHECK(VORN_PA_JsonValue_PutUInt(doc, 4000000000u) == PA_S_OK);
  CHECK(VORN_PA_JsonValue_GetUInt(doc, &u32) == PA_S_OK && u32 == 4000000000u);
  CHECK(VORN_PA_JsonValue_PutInt64(doc, INT64_MIN) == PA_S_OK);
  CHECK(VORN_PA_JsonValue_GetInt64(doc, &i64) == PA_S_OK && i64 == INT64_MIN);
  CHECK(VORN_PA_JsonValue_PutUInt64(doc, UINT64_MAX) == PA_S_OK);
  CHECK(VORN_PA_JsonValue_GetUInt64(doc, &u64) == PA_S_OK && u64 == UINT64_MAX);
  /* UINT64_MAX is 2^64 - 1, which a double cannot hold exactly; it rounds up to 2^64, the literal
     here. */
  CHECK(VORN_PA_JsonValue_GetDouble(doc, &real) == PA_S_OK && real == 18446744073709551616.0);
  CHECK(VORN_PA_JsonValue_PutDouble(doc, 2.5) == PA_S_OK);
  CHECK(VORN_PA_JsonValue_GetDouble(doc, &real) == PA_S_OK && real == 2.5);
  /* Only the low byte counts: 0x100 has a low byte of 0, so the value reads back as false. The
     0xEE bytes on either side show that the getters write a single byte. */
  CHECK(VORN_PA_JsonValue_PutBool(doc, 0x100) == PA_S_OK);
  CHECK(VORN_PA_JsonValue_GetBool(doc, &bytes[1]) == PA_S_OK);
  CHECK(bytes[0] == 0xEE && bytes[1] == 0 && bytes[2] == 0xEE);
  /* The stored value is false, yet the answer is 1, because the question is about the kind of
     value. */
  CHECK(VORN_PA_JsonValue_IsBool(doc, &bytes[1]) == PA_S_OK);
  CHECK(bytes[0] == 0xEE && bytes[1] == 1 && bytes[2] == 0xEE);
  CHECK(VORN_PA_JsonValue_DestroyJsonHandle(&doc) == PA_S_OK);
}

static void check_text_copy_out(void) {
  JsonHandle doc;
  PA_WCHAR buffer[16];
  uint32_t count = 0;
  int i;
  memset(&doc, 0, sizeof doc);
  VORN_PA_JsonValue_CreateJsonHandle(&doc);
  CHECK(VORN_PA_JsonValue_PutString(doc, kDigits) == PA_S_OK);

  /* The length query reports 10 without the terminator, whereas a capacity passed in has to
     include it. */
  CHECK(VORN_PA_JsonValue_GetString(doc, NULL, &count) == PA_S_OK && count == 10);
  /* The filler reveals any write past the terminator. */
  for (i = 0; i < 16; ++i) buffer[i] = 0x7777;
  /* Capacity 3 leaves room for two digits and the terminator. */
  count = 3;
  CHECK(VORN_PA_JsonValue_GetString(doc, buffer, &count) == PA_S_OK && count == 3);
  CHECK(buffer[0] == '0' && buffer[1] == '1' && buffer[2] == 0 && buffer[3] == 0x7777);
  count = 10; /* capacity L loses the last unit */
  CHECK(VORN_PA_JsonValue_GetString(doc, buffer, &count) == PA_S_OK);
  CHECK(buffer[8] == '8' && buffer[9] == 0);
  count = 11;
  CHECK(VORN_PA_JsonValue_GetString(doc, buffer, &count) == PA_S_OK);
  CHECK(buffer[9] == '9' && buffer[10] == 0 && buffer[11] == 0x7777);
  /* Capacity 1 has room for the terminator alone. */
  count = 1;
  CHECK(VORN_PA_JsonValue_GetString(doc, buffer, &count) == PA_S_OK && buffer[0] == 0);
  CHECK(VORN_PA_JsonValue_GetString(doc, buffer, NULL) == PA_E_INVALID_ARG);
  VORN_PA_JsonValue_DestroyJsonHandle(&doc);
}

static void check_sharing(void) {
  JsonHandle doc;
  JsonHandle share;
  JsonHandle copy;
  int32_t number = 0;
  memset(&doc, 0, sizeof doc);
  memset(&share, 0, sizeof share);
  memset(&copy, 0, sizeof copy);
  doc.tag = 5;
  VORN_PA_JsonValue_CreateJsonHandle(&doc);
  VORN_PA_JsonValue_PutInt(doc, 99);
  CHECK(VORN_PA_JsonValue_ShareJsonHandle(doc, &share) == PA_S_OK);
  /* Both handles point at the same value but have separate owners, so destroying one leaves the
     other usable. */
  CHECK(share.tag == 5 && share.value == doc.value && share.owner != doc.owner);
  VORN_PA_JsonValue_DestroyJsonHandle(&doc);
  CHECK(VORN_PA_JsonValue_GetInt(share, &number) == PA_S_OK && number == 99);
  /* The destroy above emptied doc, and an empty handle cannot be shared. */
  CHECK(VORN_PA_JsonValue_ShareJsonHandle(doc, &copy) == PA_E_INVALID_ARG);
  VORN_PA_JsonValue_CreateJsonHandle(&copy);
  CHECK(VORN_PA_JsonValue_PutJsonHandle(copy, share) == PA_S_OK);
  /* The number put into copy must outlive the handle it came from. */
  VORN_PA_JsonValue_DestroyJsonHandle(&share);
  CHECK(VORN_PA_JsonValue_GetInt(copy, &number) == PA_S_OK && number == 99);
  VORN_PA_JsonValue_DestroyJsonHandle(&copy);
}

static void check_result_codes(void) {
  CHECK(PA_S_OK == 0x20FF0000u);
  CHECK(PA_E_INVALID_ARG == 0xE0FF0007u);
  CHECK(PA_E_OUT_OF_MEMORY == 0xE0190016u);
  CHECK(PA_E_PARSE == 0xE0E00B01u);
  CHECK(PA_E_FAIL == 0xE0FF0001u);
  CHECK(PA_E_WIN32 == 0xE0F00000u);
}

int main(void) {
  check_handle_record();
  check_scalars();
  check_text_copy_out();
  check_sharing();
  check_result_codes();
  return c_check_report();
}
