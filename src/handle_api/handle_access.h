#pragma once
// What every export needs: the handle's objects behind the opaque words,
// text crossing the boundary, and the rule that no exception leaves.

#include <boost/shared_ptr.hpp>
#include <cstring>
#include <new>
#include <type_traits>

#include "json/value/value.h"
#include "vorn_pa_jsonvalue.h"

// The shared owner behind a handle's `owner` word.
struct VORN_PA_SharedValue {
  boost::shared_ptr<Json::Value> document;
};

namespace vorn_api {

inline Json::Value* valueOf(const JsonHandle& handle) {
  return reinterpret_cast<Json::Value*>(handle.value);
}

inline VORN_PA_Value* opaque(Json::Value* value) { return reinterpret_cast<VORN_PA_Value*>(value); }

static_assert(sizeof(PA_WCHAR) == sizeof(Json::WideChar), "PA_WCHAR must be a 16-bit code unit");
constexpr bool kBoundaryIsEngineText = std::is_same<PA_WCHAR, Json::WideChar>::value;

inline std::size_t boundaryLength(const PA_WCHAR* text) {
  std::size_t length = 0;
  while (text[length] != 0) ++length;
  return length;
}

// The caller's NUL-terminated text as engine text (a copy).
inline Json::WideString boundaryText(const PA_WCHAR* text) {
  Json::WideString copy(boundaryLength(text), u'\0');
  if (!copy.empty()) std::memcpy(&copy[0], text, copy.size() * sizeof(PA_WCHAR));
  return copy;
}

// Runs an export body; an exhausted resource becomes PA_E_OUT_OF_MEMORY and
// nothing else can escape.
template <typename Body>
PA_RESULT guarded(Body body) noexcept {
  try {
    return body();
  } catch (...) {
    return PA_E_OUT_OF_MEMORY;
  }
}

}  // namespace vorn_api
