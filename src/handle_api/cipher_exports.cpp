// The text cipher's exports: argument checks, reading the caller's text, and
// the cipher copy-out. Every failure inside, exhausted memory included, ends
// in an empty result handed back by the same copy-out.

#include <algorithm>
#include <cstdint>
#include <string>
#include <type_traits>

#include "text_cipher/text_cipher.h"
#include "vorn_pa_jsonvalue.h"

namespace {

// The caller's NUL-terminated text as char16_t units: where PA_WCHAR is
// char16_t the text itself, otherwise (wchar_t on Windows) a copy made unit by
// unit, since it is never read through a pointer of the other type.
template <typename Unit>
std::u16string copyCallerText(const Unit* text) {
  const Unit* end = text;
  while (*end != 0) ++end;
  std::u16string copy(static_cast<std::size_t>(end - text), u'\0');
  std::transform(text, end, copy.begin(), [](Unit unit) { return static_cast<char16_t>(unit); });
  return copy;
}

template <typename Transform>
std::u16string runOnCallerText(const PA_WCHAR* text, Transform transform) {
  if constexpr (std::is_same_v<PA_WCHAR, char16_t>) {
    return transform(text);
  } else {
    return transform(copyCallerText(text).c_str());
  }
}

// Cipher copy-out: a null buffer asks for the length with the terminator
// counted; a capacity C > 0 receives min(L, C - 1) units, NUL padding and a
// NUL at index C - 1; a capacity of 0 receives nothing. *count is written
// only by the length query.
void copyOut(const std::u16string& result, PA_WCHAR* buffer, std::uint32_t* count) noexcept {
  if (buffer == nullptr) {
    *count = static_cast<std::uint32_t>(result.size() + 1);
    return;
  }
  const std::uint32_t capacity = *count;
  if (capacity == 0) return;
  const std::size_t copied = std::min<std::size_t>(result.size(), capacity - 1);
  std::transform(result.begin(), result.begin() + static_cast<std::ptrdiff_t>(copied), buffer,
                 [](char16_t unit) { return static_cast<PA_WCHAR>(unit); });
  std::fill(buffer + copied, buffer + capacity, static_cast<PA_WCHAR>(0));
}

template <typename Transform>
void runCipherExport(const PA_WCHAR* text, PA_WCHAR* buffer, std::uint32_t* count,
                     Transform transform) noexcept {
  if (text == nullptr || count == nullptr) return;
  std::u16string result;
  try {
    result = runOnCallerText(text, transform);
  } catch (...) {
    result.clear();
  }
  copyOut(result, buffer, count);
}

}  // namespace

extern "C" {

VORN_PA_API void VORN_PA_CALL VORN_PA_JsonValue_Encrypt(const PA_WCHAR* text, PA_WCHAR* buffer,
                                                        uint32_t* count) {
  runCipherExport(text, buffer, count, TextCipher::encryptText);
}

VORN_PA_API void VORN_PA_CALL VORN_PA_JsonValue_Decrypt(const PA_WCHAR* text, PA_WCHAR* buffer,
                                                        uint32_t* count) {
  runCipherExport(text, buffer, count, TextCipher::decryptText);
}

}  // extern "C"
