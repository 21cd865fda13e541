#pragma once
// Helpers for driving the exports from C++ tests the way a C caller does.

#include <cstring>
#include <string>

#include "support/wide.h"
#include "vorn_pa_jsonvalue.h"

namespace vorn_test {

using PString = std::basic_string<PA_WCHAR>;

// A caller-side text in the boundary's code unit type.
inline PString P(const std::u16string& text) {
  PString out(text.size(), 0);
  for (std::size_t i = 0; i < text.size(); ++i) out[i] = static_cast<PA_WCHAR>(text[i]);
  return out;
}

inline std::u16string U(const PA_WCHAR* text, std::size_t length) {
  std::u16string out(length, 0);
  for (std::size_t i = 0; i < length; ++i) out[i] = static_cast<char16_t>(text[i]);
  return out;
}

// An owning handle destroyed at scope end.
class Document {
 public:
  Document() {
    std::memset(&handle_, 0, sizeof handle_);
    VORN_PA_JsonValue_CreateJsonHandle(&handle_);
  }
  ~Document() { VORN_PA_JsonValue_DestroyJsonHandle(&handle_); }
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;
  JsonHandle& operator*() { return handle_; }
  JsonHandle get() const { return handle_; }

 private:
  JsonHandle handle_;
};

// The whole text of GetString by the length-query-then-copy pattern.
inline std::string textOf(JsonHandle handle) {
  std::uint32_t count = 0;
  if (VORN_PA_JsonValue_GetString(handle, nullptr, &count) != PA_S_OK) return "<error>";
  PString buffer(count + 1, 0);
  std::uint32_t capacity = count + 1;
  VORN_PA_JsonValue_GetString(handle, &buffer[0], &capacity);
  return N(U(buffer.data(), count));
}

inline JsonHandle atKey(JsonHandle parent, const std::u16string& name) {
  JsonHandle child{};
  const PString key = P(name);
  VORN_PA_JsonValue_GetAtKey(parent, &child, key.c_str());
  return child;
}

inline JsonHandle atIndex(JsonHandle parent, std::uint32_t index) {
  JsonHandle child{};
  VORN_PA_JsonValue_GetAtIndex(parent, &child, index);
  return child;
}

inline bool flag(PA_RESULT (*test)(JsonHandle, std::uint8_t*), JsonHandle handle) {
  std::uint8_t result = 0xAA;
  test(handle, &result);
  return result == 1;
}

}  // namespace vorn_test
