#pragma once
// Helpers shared by the reliability tests: whole texts through the
// length-query-then-copy pattern, and a fingerprint of a document.

#include <cstdint>
#include <string>

#include "handle_api/api_support.h"
#include "vorn_pa_jsonvalue.h"

namespace vorn_test {

using TextExport = PA_RESULT (*)(JsonHandle, PA_WCHAR*, std::uint32_t*);

// The whole text of GetString, FastWriter or StyleWriter; "<error>" when a
// call fails.
inline std::u16string wholeText(TextExport write, JsonHandle handle) {
  std::uint32_t length = 0;
  if (write(handle, nullptr, &length) != PA_S_OK) return u"<error>";
  PString text(std::size_t(length) + 1, 0);
  std::uint32_t capacity = length + 1;
  if (write(handle, &text[0], &capacity) != PA_S_OK) return u"<error>";
  return U(text.data(), length);
}

inline std::u16string compactText(JsonHandle handle) {
  return wholeText(VORN_PA_JsonValue_FastWriter, handle);
}

// The indented text, which carries the comments too: two documents with the
// same fingerprint have the same kinds, contents and comments.
inline std::u16string fingerprint(JsonHandle handle) {
  return wholeText(VORN_PA_JsonValue_StyleWriter, handle);
}

// Parses `text` into the handle; the result code.
inline PA_RESULT parse(JsonHandle handle, const std::u16string& text) {
  const PString boundary = P(text);
  return VORN_PA_JsonValue_Reader(handle, boundary.c_str());
}

}  // namespace vorn_test
