// Walking arrays and objects through derived handles.

#include <cstdint>

#include "handle_api/copy_out.h"
#include "handle_api/handle_access.h"

using vorn_api::guarded;
using vorn_api::valueOf;

namespace {

// Hands out handles to parts of a JSON tree and answers questions about its containers. A derived
// handle keeps its parent's tag and owner and replaces only the value pointer, which refers to the
// child inside the same tree, not to a copy. A write through it therefore changes the parent's
// document. Each call checks its handle first; calls without a result code answer 0 or do nothing
// when it has no value.
void fillDerived(JsonHandle parent, JsonHandle* target, Json::Value& result) {
  target->tag = parent.tag;
  target->owner = parent.owner;
  target->value = vorn_api::opaque(&result);
}

}  // namespace

extern "C" {

VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_GetAtIndex(JsonHandle handle, JsonHandle* target,
                                                       std::uint32_t index) {
  Json::Value* value = valueOf(handle);
  if (value == nullptr || target == nullptr) return PA_E_INVALID_ARG;
  return guarded([&] {
    Json::Value& element = (*value)[index];
    // Filled last, so a lookup that throws leaves the caller's record untouched. The handle came
    // in by value, so target may point to the record it was copied from.
    fillDerived(handle, target, element);
    return PA_S_OK;
  });
}

VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_GetAtKey(JsonHandle handle, JsonHandle* target,
                                                     const PA_WCHAR* name) {
  Json::Value* value = valueOf(handle);
  if (value == nullptr || target == nullptr) return PA_E_INVALID_ARG;
  return guarded([&] {
    const vorn_api::CallerText key(name);
    // Bound by reference because the member's address goes into the new handle; a copy would be
    // gone when the lambda returns.
    Json::Value& member = (*value)[key.get()];
    fillDerived(handle, target, member);
    return PA_S_OK;
  });
}

VORN_PA_EXTERN(std::uint32_t) VORN_PA_JsonValue_isMember(JsonHandle handle, const PA_WCHAR* name) {
  const Json::Value* value = valueOf(handle);
  // A 0 also stands for a bad handle, a null name or an exception below, not just for an absent
  // member.
  if (value == nullptr || name == nullptr) return 0;
  try {
    return value->isMember(vorn_api::CallerText(name).get()) ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

VORN_PA_EXTERN(std::uint32_t) VORN_PA_JsonValue_GetSize(JsonHandle handle) {
  const Json::Value* value = valueOf(handle);
  if (value == nullptr) return 0;
  return vorn_api::reportedLength(value->size());
}

VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_GetMemberNames(JsonHandle handle, PA_WCHAR* buffer,
                                                           std::uint32_t* count) {
  const Json::Value* value = valueOf(handle);
  if (value == nullptr || count == nullptr) return PA_E_INVALID_ARG;
  return guarded([&] {
    // The names in key order, each followed by a NUL, and one more NUL.
    Json::WideString list;
    for (const Json::WideString& name : value->memberNames()) {
      list.append(name);
      list.push_back(u'\0');
    }
    list.push_back(u'\0');
    // The size passed on includes the NULs: names "a" and "bc" give 6 units, and an empty name
    // list gives 1.
    vorn_api::nameListCopyOut(list.data(), list.size(), buffer, count);
    return PA_S_OK;
  });
}

VORN_PA_EXTERN(void) VORN_PA_JsonValue_Clear(JsonHandle handle) {
  Json::Value* value = valueOf(handle);
  if (value != nullptr) value->clear();
}

}  // extern "C"
