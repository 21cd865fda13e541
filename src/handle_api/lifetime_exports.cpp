// Creating, sharing and destroying handles.

#include "handle_api/handle_access.h"

using vorn_api::valueOf;

extern "C" {

VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_CreateJsonHandle(JsonHandle* handle) {
  if (handle == nullptr) return PA_E_INVALID_ARG;
  auto* document = new (std::nothrow) vorn_api::Document();
  if (document == nullptr) return PA_E_OUT_OF_MEMORY;
  boost::shared_ptr<vorn_api::Document> reference;
  try {
    // The shared pointer allocates its reference count here; on failure it
    // destroys the document itself.
    reference = boost::shared_ptr<vorn_api::Document>(document);
  } catch (...) {
    handle->owner = nullptr;
    return PA_E_OUT_OF_MEMORY;
  }
  VORN_PA_SharedValue* owner = document->addOwner(reference);
  if (owner == nullptr) {
    handle->owner = nullptr;  // the reference still held here ends the document
    return PA_E_OUT_OF_MEMORY;
  }
  handle->owner = owner;
  handle->value = vorn_api::opaque(&document->root);
  return PA_S_OK;
}

VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_DestroyJsonHandle(JsonHandle* handle) {
  if (handle == nullptr || handle->owner == nullptr) return PA_S_OK;
  // The record stays with the document for derived handles that borrowed
  // it; the reference it held is released last, since the last release
  // destroys the document and every record with it.
  boost::shared_ptr<vorn_api::Document> reference = handle->owner->release();
  handle->owner = nullptr;
  handle->value = nullptr;
  reference.reset();
  return PA_S_OK;
}

VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_ShareJsonHandle(JsonHandle source, JsonHandle* target) {
  if (source.owner == nullptr || target == nullptr) return PA_E_INVALID_ARG;
  vorn_api::Document* document = source.owner->document;
  // The reference comes from the document rather than from the source's
  // record, which is empty when the source is a derived handle whose parent
  // was destroyed. Taking a reference never allocates.
  boost::shared_ptr<vorn_api::Document> reference;
  try {
    reference = document->shared_from_this();
  } catch (...) {
    return PA_E_INVALID_ARG;  // no owning handle keeps the document alive
  }
  VORN_PA_SharedValue* owner = document->reuseReleasedOwner(reference);
  if (owner == nullptr) owner = document->addOwner(reference);
  if (owner == nullptr) return PA_E_OUT_OF_MEMORY;
  target->tag = source.tag;
  target->owner = owner;
  target->value = source.value;
  return PA_S_OK;
}

}  // extern "C"
