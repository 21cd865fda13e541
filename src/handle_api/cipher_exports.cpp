// The text cipher's exports: argument checks, reading the caller's text, and
// the cipher copy-out. Every failure inside, exhausted memory included, ends
// in an empty result handed back by the same copy-out.

#include <cstdint>
#include <string>

#include "handle_api/caller_text.h"
#include "handle_api/copy_out.h"
#include "text_cipher/text_cipher.h"
#include "vorn_pa_jsonvalue.h"

namespace {

template <typename Transform>
void runCipherExport(const PA_WCHAR* text, PA_WCHAR* buffer, std::uint32_t* count,
                     Transform transform) noexcept {
  if (text == nullptr || count == nullptr) return;
  std::u16string result;
  try {
    result = transform(vorn_api::CallerText(text).get());
  } catch (...) {
    result.clear();
  }
  vorn_api::cipherCopyOut(result.data(), result.size(), buffer, count);
}

}  // namespace

extern "C" {

VORN_PA_EXTERN(void) VORN_PA_JsonValue_Encrypt(const PA_WCHAR* text, PA_WCHAR* buffer,
                                               uint32_t* count) {
  runCipherExport(text, buffer, count, TextCipher::encryptText);
}

VORN_PA_EXTERN(void) VORN_PA_JsonValue_Decrypt(const PA_WCHAR* text, PA_WCHAR* buffer,
                                               uint32_t* count) {
  runCipherExport(text, buffer, count, TextCipher::decryptText);
}

}  // extern "C"
