// The library's entry point for the Windows loader, and the layout of the
// handle record that callers of the DLL rely on.

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "vorn_pa_jsonvalue.h"

// A JsonHandle is three 32-bit words, tag, owner and value, in this order with
// nothing between them: callers built with other compilers allocate it and
// pass it by value as three argument words.
static_assert(sizeof(void*) == 4, "the DLL is built for 32-bit x86");
static_assert(sizeof(JsonHandle) == 12, "JsonHandle is 12 bytes");
static_assert(sizeof(JsonHandle::tag) == 4 && sizeof(JsonHandle::owner) == 4 &&
                  sizeof(JsonHandle::value) == 4,
              "each word of JsonHandle is 32 bits");
static_assert(offsetof(JsonHandle, tag) == 0, "tag is the first word");
static_assert(offsetof(JsonHandle, owner) == 4, "owner is the second word");
static_assert(offsetof(JsonHandle, value) == 8, "value is the third word");
static_assert(std::is_same<PA_WCHAR, wchar_t>::value, "texts cross the boundary as wchar_t");
static_assert(sizeof(wchar_t) == 2, "wchar_t is a 16-bit UTF-16 code unit");

// The library wants no thread notifications and has nothing to set up or tear
// down here: its only global object, the shared null value, is constant-
// initialized and so exists before the loader calls in.
extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID /*reserved*/) {
  if (reason == DLL_PROCESS_ATTACH) DisableThreadLibraryCalls(module);
  return TRUE;
}
