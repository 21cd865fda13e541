// Removing a member or an element with its subtree.

#include <cstdint>

#include "handle_api/handle_access.h"

using vorn_api::guarded;
using vorn_api::valueOf;

extern "C" {

// Takes one child out of the value a handle refers to, by key or by index, and reports through a
// byte flag whether anything was removed. The result code covers only bad arguments and failures,
// so callers must read the flag as well.
VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_RemoveAtKey(JsonHandle handle, const PA_WCHAR* name,
                                                        std::uint8_t* removed) {
  Json::Value* value = valueOf(handle);
  if (value == nullptr || name == nullptr || removed == nullptr) return PA_E_INVALID_ARG;
  return guarded([&] {
    const vorn_api::CallerText key(name);
    *removed = value->removeMember(key.get()) ? 1 : 0;
    // Success even when the flag is 0.
    return PA_S_OK;
  });
}

VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_RemoveAtIndex(JsonHandle handle, std::uint32_t index,
                                                          std::uint8_t* removed) {
  Json::Value* value = valueOf(handle);
  if (value == nullptr || removed == nullptr) return PA_E_INVALID_ARG;
  // An exception here leaves the flag unwritten.
  return guarded([&] {
    *removed = value->removeElement(index) ? 1 : 0;
    return PA_S_OK;
  });
}

}  // extern "C"
