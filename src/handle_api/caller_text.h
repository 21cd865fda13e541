#pragma once
// Texts crossing the boundary: the caller's PA_WCHAR units as engine text.

#include <cstddef>
#include <cstring>
#include <type_traits>

#include "json/text/wide_text.h"
#include "unicode/text_length.h"
#include "vorn_pa_jsonvalue.h"

namespace vorn_api {

static_assert(sizeof(PA_WCHAR) == sizeof(Json::WideChar), "PA_WCHAR must be a 16-bit code unit");
constexpr bool kBoundaryIsEngineText = std::is_same<PA_WCHAR, Json::WideChar>::value;

// The caller's NUL-terminated text as engine text (a copy).
inline Json::WideString boundaryText(const PA_WCHAR* text) {
  Json::WideString copy(Unicode::unitsBeforeNul(text), u'\0');
  if (!copy.empty()) std::memcpy(&copy[0], text, copy.size() * sizeof(PA_WCHAR));
  return copy;
}

// The caller's NUL-terminated text (or null) seen as engine text: the text
// itself where the boundary's code unit is the engine's, otherwise a copy,
// since it is never read through a pointer of the other type.
class CallerText {
 public:
  explicit CallerText(const PA_WCHAR* text) {
    if constexpr (kBoundaryIsEngineText) {
      pointer_ = reinterpret_cast<const Json::WideChar*>(text);
    } else if (text != nullptr) {
      copy_ = boundaryText(text);
      pointer_ = copy_.c_str();
    }
  }
  const Json::WideChar* get() const { return pointer_; }

 private:
  Json::WideString copy_;
  const Json::WideChar* pointer_ = nullptr;
};

}  // namespace vorn_api
