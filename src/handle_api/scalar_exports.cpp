// Reading, testing and replacing the value a handle refers to.

#include <cstdint>
#include <new>

#include "handle_api/copy_out.h"
#include "handle_api/handle_access.h"
#include "unicode/text_length.h"

using vorn_api::guarded;
using vorn_api::valueOf;

namespace {

// A getter writes the conversion's result, or the zero of its type when the
// conversion fails; a failed conversion is not an error of the call. Memory
// running out while a String's text is read is no answer about the value, so
// it is reported and nothing is written.
template <typename Result, typename Convert>
PA_RESULT getScalar(JsonHandle handle, Result* result, Convert convert) {
  const Json::Value* value = valueOf(handle);
  if (value == nullptr || result == nullptr) return PA_E_INVALID_ARG;
  // The order of the handlers matters: the catch-all would also take bad_alloc and turn exhausted
  // memory into a plausible zero.
  try {
    *result = static_cast<Result>(convert(*value));
  } catch (const std::bad_alloc&) {
    return PA_E_OUT_OF_MEMORY;
  } catch (...) {
    *result = Result(0);
  }
  // Reached after a conversion and after the zero that replaces a failed one, so a caller who must
  // tell a real 0 from a failure has to test the kind first.
  return PA_S_OK;
}

// Shared body of the Is... exports. The test runs outside any try block, so it must not throw: an
// exception would leave through the C interface. The answer is exactly 1 or 0.
template <typename Test>
PA_RESULT testKind(JsonHandle handle, std::uint8_t* result, Test test) {
  const Json::Value* value = valueOf(handle);
  if (value == nullptr || result == nullptr) return PA_E_INVALID_ARG;
  *result = test(*value) ? 1 : 0;
  return PA_S_OK;
}

// Assigns a new scalar; its construction cannot fail.
template <typename Scalar>
PA_RESULT putScalar(JsonHandle handle, Scalar scalar) {
  Json::Value* value = valueOf(handle);
  // The only failure a scalar Put can report; after this check the assignment replaces whatever
  // the value held, containers included.
  if (value == nullptr) return PA_E_INVALID_ARG;
  *value = Json::Value(scalar);
  return PA_S_OK;
}

}  // namespace

extern "C" {

// Gives the text of any value: a String's own text, an empty text for arrays and objects, and the
// getString conversion for the remaining kinds. Conversion and copying both run inside guarded,
// because building the text can throw.
VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_GetString(JsonHandle handle, PA_WCHAR* buffer,
                                                      std::uint32_t* count) {
  const Json::Value* value = valueOf(handle);
  if (value == nullptr || count == nullptr) return PA_E_INVALID_ARG;
  return guarded([&] {
    if (value->isString()) {
      // Copied out straight from the stored text.
      const Json::WideChar* text = value->stringText();
      // A String without stored text counts as empty. The length is measured up to the first NUL,
      // so a stored "ab", NUL, "c" is handed out as the 2 units "ab".
      vorn_api::textCopyOut(text, text == nullptr ? 0 : Unicode::unitsBeforeNul(text), buffer, count);
    } else {
      // Containers are singled out before getString is called, so asking for their text yields an
      // empty string and not a conversion error.
      const Json::WideString text =
          value->isArray() || value->isObject() ? Json::WideString() : value->getString();
      vorn_api::textCopyOut(text.data(), text.size(), buffer, count);
    }
    return PA_S_OK;
  });
}

VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_GetInt(JsonHandle handle, std::int32_t* result) {
  return getScalar(handle, result, [](const Json::Value& v) { return v.getInt(); });
}

VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_GetUInt(JsonHandle handle, std::uint32_t* result) {
  return getScalar(handle, result, [](const Json::Value& v) { return v.getUInt(); });
}

VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_GetInt64(JsonHandle handle, std::int64_t* result) {
  return getScalar(handle, result, [](const Json::Value& v) { return v.getInt64(); });
}

VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_GetUInt64(JsonHandle handle, std::uint64_t* result) {
  return getScalar(handle, result, [](const Json::Value& v) { return v.getUInt64(); });
}

VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_GetDouble(JsonHandle handle, double* result) {
  return getScalar(handle, result, [](const Json::Value& v) { return v.getDouble(); });
}

VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_GetBool(JsonHandle handle, std::uint8_t* result) {
  // The conversion yields 1 or 0 before it is narrowed to a byte, so callers can compare the
  // result with 1.
  return getScalar(handle, result, [](const Json::Value& v) { return v.getBool() ? 1 : 0; });
}

// This and the kind tests after it write their answer through result; the return code tells only
// whether the arguments were usable.
VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_IsNull(JsonHandle handle, std::uint8_t* result) {
  return testKind(handle, result, [](const Json::Value& v) { return v.isNull(); });
}

VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_IsBool(JsonHandle handle, std::uint8_t* result) {
  return testKind(handle, result, [](const Json::Value& v) { return v.isBool(); });
}

VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_IsInt(JsonHandle handle, std::uint8_t* result) {
  return testKind(handle, result, [](const Json::Value& v) { return v.isInt(); });
}

VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_IsUInt(JsonHandle handle, std::uint8_t* result) {
  return testKind(handle, result, [](const Json::Value& v) { return v.isUInt(); });
}

VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_IsIntegral(JsonHandle handle, std::uint8_t* result) {
  return testKind(handle, result, [](const Json::Value& v) { return v.isIntegral(); });
}

VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_IsDouble(JsonHandle handle, std::uint8_t* result) {
  return testKind(handle, result, [](const Json::Value& v) { return v.isDouble(); });
}

VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_IsNumeric(JsonHandle handle, std::uint8_t* result) {
  return testKind(handle, result, [](const Json::Value& v) { return v.isNumeric(); });
}

VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_IsString(JsonHandle handle, std::uint8_t* result) {
  return testKind(handle, result, [](const Json::Value& v) { return v.isString(); });
}

VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_IsArray(JsonHandle handle, std::uint8_t* result) {
  return testKind(handle, result, [](const Json::Value& v) { return v.isArray(); });
}

VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_IsObject(JsonHandle handle, std::uint8_t* result) {
  return testKind(handle, result, [](const Json::Value& v) { return v.isObject(); });
}

// Unlike the numeric setters this one goes through guarded, since copying the caller's text may
// need memory. The new value is built completely before the assignment starts, so a failure while
// building it leaves the old value in place.
VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_PutString(JsonHandle handle, const PA_WCHAR* text) {
  Json::Value* value = valueOf(handle);
  if (value == nullptr || text == nullptr) return PA_E_INVALID_ARG;
  return guarded([&] {
    *value = Json::Value(vorn_api::CallerText(text).get());
    return PA_S_OK;
  });
}

// The argument's type selects the Json::Value constructor, so signed and unsigned numbers go
// through separate exports and are not merged into one wider type.
VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_PutInt(JsonHandle handle, std::int32_t number) {
  return putScalar(handle, number);
}

VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_PutUInt(JsonHandle handle, std::uint32_t number) {
  return putScalar(handle, number);
}

VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_PutInt64(JsonHandle handle, std::int64_t number) {
  // std::int64_t is long on some platforms and long long on others; the cast names the JSON
  // library's own widest type, so the constructor chosen does not depend on that.
  return putScalar(handle, static_cast<Json::LargestInt>(number));
}

VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_PutUInt64(JsonHandle handle, std::uint64_t number) {
  return putScalar(handle, static_cast<Json::LargestUInt>(number));
}

VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_PutDouble(JsonHandle handle, double number) {
  return putScalar(handle, number);
}

VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_PutBool(JsonHandle handle, std::uint32_t boolean) {
  // Only the low byte counts: 2 and 0x101 store true, while 0x100 stores false. The comparison
  // also makes the argument a bool, so a Boolean is stored and not a number.
  return putScalar(handle, (boolean & 0xFFu) != 0);
}

// Copies the source's value over the target's. Both handles arrive by value and neither record is
// altered: the target's handle still refers to the same place, which now holds the new content.
VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_PutJsonHandle(JsonHandle target, JsonHandle source) {
  Json::Value* into = valueOf(target);
  const Json::Value* from = valueOf(source);
  if (into == nullptr || from == nullptr) return PA_E_INVALID_ARG;
  // Copying a whole tree can run out of memory, hence the guard that the scalar setters do
  // without.
  return guarded([&] {
    *into = *from;  // the copy is complete before the target changes
    return PA_S_OK;
  });
}

}  // extern "C"
