// Creating, sharing and destroying handles.

#include "handle_api/handle_access.h"

using vorn_api::valueOf;

extern "C" {

VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_CreateJsonHandle(JsonHandle* handle) {
  if (handle == nullptr) return PA_E_INVALID_ARG;
  auto* document = new (std::nothrow) vorn_api::Document();
  if (document == nullptr) return PA_E_OUT_OF_MEMORY;
  auto* shared = new (std::nothrow) VORN_PA_SharedValue();
  if (shared == nullptr) {
    handle->owner = nullptr;
    delete document;
    return PA_E_OUT_OF_MEMORY;
  }
  try {
    // The shared pointer allocates its reference count here; on failure it
    // destroys the document itself.
    shared->document = boost::shared_ptr<vorn_api::Document>(document);
  } catch (...) {
    handle->owner = nullptr;
    delete shared;
    return PA_E_OUT_OF_MEMORY;
  }
  handle->owner = shared;
  handle->value = vorn_api::opaque(&document->root);
  return PA_S_OK;
}

VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_DestroyJsonHandle(JsonHandle* handle) {
  if (handle == nullptr || handle->owner == nullptr) return PA_S_OK;
  delete handle->owner;  // releases one reference; the last destroys the document
  handle->owner = nullptr;
  handle->value = nullptr;
  return PA_S_OK;
}

VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_ShareJsonHandle(JsonHandle source, JsonHandle* target) {
  if (source.owner == nullptr || target == nullptr) return PA_E_INVALID_ARG;
  auto* shared = new (std::nothrow) VORN_PA_SharedValue();
  if (shared == nullptr) return PA_E_OUT_OF_MEMORY;
  shared->document = source.owner->document;  // copying a shared pointer never allocates
  target->tag = source.tag;
  target->owner = shared;
  target->value = source.value;
  return PA_S_OK;
}

}  // extern "C"
