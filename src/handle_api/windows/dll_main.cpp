// The library's entry point for the Windows loader, and the layout of the
// handle record that callers of the DLL rely on.

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "vorn_pa_jsonvalue.h"

// A JsonHandle is three pointer-sized words, tag, owner and value, in this
// order with nothing between them: 12 bytes in the 32-bit x86 DLL, 24 in the
// x86-64 one. Callers built with other compilers allocate it and pass it by
// value.
#if defined(_WIN64)
constexpr std::size_t kWordBytes = 8;
static_assert(sizeof(JsonHandle) == 24, "JsonHandle is 24 bytes in the x86-64 DLL");
#else
constexpr std::size_t kWordBytes = 4;
static_assert(sizeof(JsonHandle) == 12, "JsonHandle is 12 bytes in the 32-bit x86 DLL");
#endif
static_assert(sizeof(void*) == kWordBytes, "a word of JsonHandle is a pointer");
static_assert(sizeof(JsonHandle::tag) == kWordBytes && sizeof(JsonHandle::owner) == kWordBytes &&
                  sizeof(JsonHandle::value) == kWordBytes,
              "each word of JsonHandle is a pointer wide");
static_assert(offsetof(JsonHandle, tag) == 0, "tag is the first word");
static_assert(offsetof(JsonHandle, owner) == kWordBytes, "owner is the second word");
static_assert(offsetof(JsonHandle, value) == 2 * kWordBytes, "value is the third word");
static_assert(std::is_same<PA_WCHAR, wchar_t>::value, "texts cross the boundary as wchar_t");
static_assert(sizeof(wchar_t) == 2, "wchar_t is a 16-bit UTF-16 code unit");

// The library wants no thread notifications and has nothing to set up or tear
// down here: its only global object, the shared null value, is constant-
// initialized and so exists before the loader calls in.
extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID /*reserved*/) {
  if (reason == DLL_PROCESS_ATTACH) DisableThreadLibraryCalls(module);
  return TRUE;
}
