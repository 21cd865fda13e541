/* UTF-16 literals and their comparison for the C test programs. */
#ifndef VORN_C_TEXT_H
#define VORN_C_TEXT_H

#include "vorn_pa_jsonvalue.h"

/* A PA_WCHAR literal: wchar_t is UTF-16 on Windows, char16_t elsewhere. */
#if defined(_WIN32)
#  define W(text) L##text
#else
#  define W(text) u##text
#endif

static inline int same_text(const PA_WCHAR *a, const PA_WCHAR *b) {
  while (*a != 0 && *a == *b) ++a, ++b;
  return *a == *b;
}

#endif
