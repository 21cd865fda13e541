// Writing the value a handle refers to as compact or indented JSON text.

#include <cstdint>

#include "handle_api/copy_out.h"
#include "handle_api/handle_access.h"
#include "json/writer/fast_writer.h"
#include "json/writer/styled_writer.h"
#include "json/writer/text_sink.h"

namespace {

// The text copy-out in one walk of the tree: a length query counts the text
// without keeping any of it; a copy writes the text straight into the
// caller's buffer, cut to its capacity. A failure before anything was written
// leaves buffer and *count untouched; one after text had been written (a text
// that passes the length limit after it was cut) leaves NULs only in the
// buffer, so the caller never finds a partial text there.
template <typename Writer>
PA_RESULT writeOut(JsonHandle handle, PA_WCHAR* buffer, std::uint32_t* count) {
  const Json::Value* value = vorn_api::valueOf(handle);
  if (value == nullptr || count == nullptr) return PA_E_INVALID_ARG;
  return vorn_api::guarded([&] {
    const Writer writer;
    if (buffer == nullptr || *count == 0) {
      Json::CountingSink sink;
      writer.writeTo(*value, sink);
      *count = vorn_api::reportedLength(sink.size());
      return PA_S_OK;
    }
    const std::uint32_t capacity = *count;
    Json::BufferSink sink(reinterpret_cast<Json::WideChar*>(buffer), capacity - 1);
    try {
      writer.writeTo(*value, sink);
    } catch (...) {
      if (sink.written() != 0) vorn_api::padWithNul(buffer, 0, capacity);
      throw;
    }
    vorn_api::padWithNul(buffer, sink.written(), capacity);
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
