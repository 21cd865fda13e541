// Writing the value a handle refers to as compact or indented JSON text in
// UTF-8, with the text copy-out protocol counted in bytes.

#include <cstdint>
#include <cstring>

#include "handle_api/copy_out.h"
#include "handle_api/handle_access.h"
#include "json/writer/fast_writer.h"
#include "json/writer/styled_writer.h"
#include "json/writer/utf8_sink.h"

namespace {

// One walk of the tree, encoding as it goes: a length query only counts the
// bytes; a copy writes the first capacity - 1 of them (even where that cuts
// a character) and NUL in every byte after them. A failure after bytes had
// been written leaves NULs only in the buffer.
template <typename Writer>
PA_RESULT writeUtf8(JsonHandle handle, char* buffer, std::uint32_t* count) {
  const Json::Value* value = vorn_api::valueOf(handle);
  if (value == nullptr || count == nullptr) return PA_E_INVALID_ARG;
  return vorn_api::guarded([&] {
    const Writer writer;
    if (buffer == nullptr || *count == 0) {
      Json::Utf8Sink sink(nullptr, 0);
      writer.writeTo(*value, sink);
      sink.finish();
      *count = vorn_api::reportedLength(sink.size());
      return PA_S_OK;
    }
    const std::uint32_t capacity = *count;
    Json::Utf8Sink sink(buffer, capacity - 1);
    try {
      writer.writeTo(*value, sink);
      sink.finish();
    } catch (...) {
      if (sink.written() != 0) std::memset(buffer, 0, capacity);
      throw;
    }
    std::memset(buffer + sink.written(), 0, capacity - sink.written());
    return PA_S_OK;
  });
}

}  // namespace

extern "C" {

VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_FastWriterUtf8(JsonHandle handle, char* buffer,
                                                           std::uint32_t* count) {
  return writeUtf8<Json::FastWriter>(handle, buffer, count);
}

VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_StyleWriterUtf8(JsonHandle handle, char* buffer,
                                                            std::uint32_t* count) {
  return writeUtf8<Json::StyledWriter>(handle, buffer, count);
}

}  // extern "C"
