#pragma once
// The three ways an export hands text back to its caller.

#include <cstdint>

#include "json/text/wide_text.h"
#include "vorn_pa_jsonvalue.h"

namespace vorn_api {

// Text copy-out: a null buffer or a capacity of 0 asks for the length
// (terminator not counted); otherwise all *count units are written, the text
// cut to *count - 1 units, NUL-padded and terminated.
void textCopyOut(const Json::WideChar* text, std::size_t length, PA_WCHAR* buffer,
                 std::uint32_t* count);

// The end of a text copy-out whose first `written` units are already in the
// buffer: NUL in every position from there up to capacity - 1.
void padWithNul(PA_WCHAR* buffer, std::size_t written, std::uint32_t capacity);

// Name-list copy-out: as a length query above; otherwise min(*count, length)
// units are copied and nothing else is written.
void nameListCopyOut(const Json::WideChar* list, std::size_t length, PA_WCHAR* buffer,
                     std::uint32_t* count);

// Cipher copy-out: only a null buffer asks for the length, which counts the
// terminator; a capacity of 0 receives nothing; otherwise as the text copy-out.
void cipherCopyOut(const Json::WideChar* text, std::size_t length, PA_WCHAR* buffer,
                   std::uint32_t* count);

// Lengths reported through a 32-bit count saturate at its largest value. The
// argument is 64 bits wide so that an array size of 2^32, which does not fit a
// 32-bit size_t, saturates too instead of wrapping to 0.
inline std::uint32_t reportedLength(std::uint64_t length) {
  return length > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(length);
}

}  // namespace vorn_api
