// Looking values up without adding anything: by name, by index and by JSON
// Pointer, and a value's kind.

#include <cstdint>

#include "handle_api/handle_access.h"
#include "handle_api/json_pointer.h"

using vorn_api::guarded;
using vorn_api::valueOf;

namespace {

// Fills *target with a derived handle to `found` and sets the flag; a null
// `found` only clears the flag.
PA_RESULT reportFound(JsonHandle handle, JsonHandle* target, const Json::Value* found, std::uint8_t* flag) {
  // Not finding a value is still a success: the flag becomes 0 and *target keeps its former
  // contents, so callers must test the flag before using the handle.
  if (found == nullptr || found == &Json::staticNull) {
    *flag = 0;
    return PA_S_OK;
  }
  target->tag = handle.tag;
  // The derived handle borrows the owner record and takes no reference, so it does not keep the
  // document alive by itself.
  target->owner = handle.owner;
  // The lookup runs on a const value, but the resulting handle may also be passed to exports that
  // change it, hence the cast.
  target->value = vorn_api::opaque(const_cast<Json::Value*>(found));
  *flag = 1;
  return PA_S_OK;
}

}  // namespace

extern "C" {

VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_GetKind(JsonHandle handle, std::uint32_t* kind) {
  const Json::Value* value = valueOf(handle);
  if (value == nullptr || kind == nullptr) return PA_E_INVALID_ARG;
  *kind = static_cast<std::uint32_t>(value->kind());
  return PA_S_OK;
}

VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_FindAtKey(JsonHandle handle, JsonHandle* target,
                                                      const PA_WCHAR* name, std::uint8_t* found) {
  const Json::Value* value = valueOf(handle);
  if (value == nullptr || target == nullptr || name == nullptr || found == nullptr) return PA_E_INVALID_ARG;
  // Reading the name may need an allocated copy, so the body runs under guarded, which turns an
  // exception into PA_E_OUT_OF_MEMORY.
  return guarded([&] {
    const vorn_api::CallerText key(name);
    return reportFound(handle, target, &value->memberOrNull(key.get()), found);
  });
}

VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_FindAtIndex(JsonHandle handle, JsonHandle* target,
                                                        std::uint32_t index, std::uint8_t* found) {
  const Json::Value* value = valueOf(handle);
  if (value == nullptr || target == nullptr || found == nullptr) return PA_E_INVALID_ARG;
  return reportFound(handle, target, &value->elementOrNull(index), found);
}

VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_FindAtPointer(JsonHandle handle, JsonHandle* target,
                                                          const PA_WCHAR* pointer, std::uint8_t* found) {
  const Json::Value* value = valueOf(handle);
  if (value == nullptr || target == nullptr || pointer == nullptr || found == nullptr) return PA_E_INVALID_ARG;
  return guarded([&] {
    const vorn_api::CallerText text(pointer);
    // A malformed pointer such as "/a~2" is an argument error and leaves the flag untouched, while
    // a well-formed one that leads nowhere, such as "/7" on an array of three, returns PA_S_OK
    // with the flag at 0.
    if (!vorn_api::isWellFormedPointer(text.get())) return PA_E_INVALID_ARG;
    // The empty pointer resolves to the handle's own value, so the target then refers to the same
    // value as the source.
    return reportFound(handle, target, vorn_api::resolvePointer(*value, text.get()), found);
  });
}

}  // extern "C"
