// Compiled only: the public header must be clean C++17.
#include <cstddef>

#include "vorn_pa_jsonvalue.h"

// Pins the binary layout of JsonHandle at compile time, as tag, owner and value in that order
// without gaps: offsets 0, 8 and 16 with 8-byte pointers. A differing layout, code unit size or
// version stops the build.
static_assert(sizeof(JsonHandle) == 3 * sizeof(void*), "three pointer-sized words");
static_assert(offsetof(JsonHandle, tag) == 0, "tag first");
static_assert(offsetof(JsonHandle, owner) == sizeof(void*), "owner second");
static_assert(offsetof(JsonHandle, value) == 2 * sizeof(void*), "value third");
static_assert(sizeof(PA_WCHAR) == 2, "UTF-16 code unit");

#if VORN_PA_JSONVALUE_VERSION_MAJOR != VORN_PROJECT_VERSION_MAJOR || \
    VORN_PA_JSONVALUE_VERSION_MINOR != VORN_PROJECT_VERSION_MINOR || \
    VORN_PA_JSONVALUE_VERSION_PATCH != VORN_PROJECT_VERSION_PATCH
#  error "the version macros of the header differ from the project version in CMakeLists.txt"
#endif
