/* Compiled only: the public header must be clean strict C11. */
#include "vorn_pa_jsonvalue.h"

typedef char handle_is_three_words[sizeof(JsonHandle) == 3 * sizeof(void *) ? 1 : -1];
typedef char wchar_is_16_bits[sizeof(PA_WCHAR) == 2 ? 1 : -1];

#if VORN_PA_JSONVALUE_VERSION_MAJOR != VORN_PROJECT_VERSION_MAJOR || \
    VORN_PA_JSONVALUE_VERSION_MINOR != VORN_PROJECT_VERSION_MINOR || \
    VORN_PA_JSONVALUE_VERSION_PATCH != VORN_PROJECT_VERSION_PATCH
#  error "the version macros of the header differ from the project version in CMakeLists.txt"
#endif

