#pragma once
// What every export needs: the handle's objects behind the opaque words,
// text crossing the boundary, and the rule that no exception leaves.

#include <new>

#include "handle_api/caller_text.h"
#include "handle_api/document.h"
#include "json/value/value.h"
#include "vorn_pa_jsonvalue.h"

namespace vorn_api {

// The document a handle belongs to, through its `owner` word (for a derived
// handle the borrowed one, which lives as long as the document); null for a
// record without owner.
inline Document* documentOf(const JsonHandle& handle) {
  return handle.owner != nullptr ? handle.owner->document : nullptr;
}

// The value a handle refers to, for an export that may change it: any text
// a writer kept for its document (kept_text.h) is dropped first. Every export
// but the writers reaches the value this way.
inline Json::Value* valueOf(const JsonHandle& handle) {
  if (handle.value == nullptr) return nullptr;
  if (Document* document = documentOf(handle)) document->keptText.drop();
  return reinterpret_cast<Json::Value*>(handle.value);
}

// The value a handle refers to, for the writers, which only read it and
// leave a kept text in place.
inline const Json::Value* writtenValueOf(const JsonHandle& handle) {
  return reinterpret_cast<const Json::Value*>(handle.value);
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
