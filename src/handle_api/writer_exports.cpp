// Writing the value a handle refers to as compact or indented JSON text.

#include <cstdint>
#include <new>

#include "handle_api/copy_out.h"
#include "handle_api/handle_access.h"
#include "json/writer/fast_writer.h"
#include "json/writer/styled_writer.h"

namespace {

// A caller that passes a buffer usually passes the length it queried before,
// plus one; the text is built into that much room from the start. Larger
// capacities than this are not trusted for a reservation.
constexpr std::uint32_t kLargestReservation = 1u << 26;

// Builds the whole text with a fresh writer, then hands it back by the text
// copy-out. A failure (exhausted memory, a text too long for a 32-bit count)
// leaves buffer and *count untouched, since nothing is copied before the
// text is complete.
template <typename Writer>
PA_RESULT writeOut(JsonHandle handle, PA_WCHAR* buffer, std::uint32_t* count) {
  const Json::Value* value = vorn_api::valueOf(handle);
  if (value == nullptr || count == nullptr) return PA_E_INVALID_ARG;
  return vorn_api::guarded([&] {
    Writer writer;
    if (buffer != nullptr && *count != 0) {
      try {
        writer.reserveOutput(*count < kLargestReservation ? *count : kLargestReservation);
      } catch (const std::bad_alloc&) {
        // Only a hint: the text then grows as it is written.
      }
    }
    const Json::WideString& text = writer.writeText(*value);
    vorn_api::textCopyOut(text.data(), text.size(), buffer, count);
    return PA_S_OK;
  });
}

}  // namespace

extern "C" {

VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_FastWriter(JsonHandle handle, PA_WCHAR* buffer,
                                                       std::uint32_t* count) {
  return writeOut<Json::FastWriter>(handle, buffer, count);
}

VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_StyleWriter(JsonHandle handle, PA_WCHAR* buffer,
                                                        std::uint32_t* count) {
  return writeOut<Json::StyledWriter>(handle, buffer, count);
}

}  // extern "C"
