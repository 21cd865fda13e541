// Compiled only: the public header must be clean C++17.
#include <cstddef>

#include "vorn_pa_jsonvalue.h"

static_assert(sizeof(JsonHandle) == 3 * sizeof(void*), "three pointer-sized words");
static_assert(offsetof(JsonHandle, tag) == 0, "tag first");
static_assert(offsetof(JsonHandle, owner) == sizeof(void*), "owner second");
static_assert(offsetof(JsonHandle, value) == 2 * sizeof(void*), "value third");
static_assert(sizeof(PA_WCHAR) == 2, "UTF-16 code unit");
