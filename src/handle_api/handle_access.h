#pragma once
// What every export needs: the handle's objects behind the opaque words,
// text crossing the boundary, and the rule that no exception leaves.

#include <new>

#include "handle_api/caller_text.h"
#include "handle_api/document.h"
#include "json/value/value.h"
#include "vorn_pa_jsonvalue.h"

namespace vorn_api {

inline Json::Value* valueOf(const JsonHandle& handle) {
  return reinterpret_cast<Json::Value*>(handle.value);
}

// The document a handle belongs to, through its `owner` word (for a derived
// handle the borrowed one, which lives as long as the document); null for a
// record without owner.
inline Document* documentOf(const JsonHandle& handle) {
  return handle.owner != nullptr ? handle.owner->document : nullptr;
}

inline VORN_PA_Value* opaque(Json::Value* value) { return reinterpret_cast<VORN_PA_Value*>(value); }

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
