// Writing the value a handle refers to as compact or indented JSON text.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>

#include "handle_api/copy_out.h"
#include "handle_api/handle_access.h"
#include "handle_api/kept_text.h"
#include "json/writer/fast_writer.h"
#include "json/writer/styled_writer.h"
#include "json/writer/text_sink.h"

namespace {

using vorn_api::WriterKind;

// A length query: the text is counted and, when it is not too long and its
// document can hold it, kept for the copy call that follows.
template <typename Writer>
void answerQuery(const Json::Value& value, vorn_api::Document* document, WriterKind kind,
                 std::uint32_t* count) {
  const Writer writer;
  if (document == nullptr) {
    Json::CountingSink sink;
    writer.writeTo(value, sink);
    *count = vorn_api::reportedLength(sink.size());
    return;
  }
  Json::KeepingSink sink(vorn_api::KeptText::kMostKeptUnits);
  writer.writeTo(value, sink);
  *count = vorn_api::reportedLength(sink.size());
  if (!sink.keeping()) return;
  std::unique_ptr<vorn_api::WrittenText> kept(new (std::nothrow) vorn_api::WrittenText{
      &value, kind, sink.takeText()});
  if (kept != nullptr) document->keptText.keep(std::move(kept));
}

// Writes the text straight into the caller's buffer, cut to its capacity.
// A failure before anything was written leaves buffer and *count untouched;
// one after text had been written (a text that passes the length limit after
// it was cut) leaves NULs only in the buffer, so the caller never finds a
// partial text there.
template <typename Writer>
void writeInto(const Json::Value& value, PA_WCHAR* buffer, std::uint32_t capacity) {
  Json::BufferSink sink(reinterpret_cast<Json::WideChar*>(buffer), capacity - 1);
  try {
    Writer().writeTo(value, sink);
  } catch (...) {
    if (sink.written() != 0) vorn_api::padWithNul(buffer, 0, capacity);
    throw;
  }
  vorn_api::padWithNul(buffer, sink.written(), capacity);
}

// The text copy-out of a kept text: min(L, C - 1) units, then NULs up to
// and at index C - 1.
void copyOutKept(const Json::KeptUnits& kept, PA_WCHAR* buffer, std::uint32_t capacity) {
  const std::uint64_t copied = std::min<std::uint64_t>(kept.length, capacity - 1);
  kept.copyTo(reinterpret_cast<Json::WideChar*>(buffer), copied);
  vorn_api::padWithNul(buffer, static_cast<std::size_t>(copied), capacity);
}

// The text copy-out. A copy call right after a length query of the same
// value and writer, with nothing else done to the document in between,
// hands over the text the query kept; otherwise it writes the tree.
template <typename Writer>
PA_RESULT writeOut(JsonHandle handle, PA_WCHAR* buffer, std::uint32_t* count, WriterKind kind) {
  const Json::Value* value = vorn_api::writtenValueOf(handle);
  if (value == nullptr || count == nullptr) return PA_E_INVALID_ARG;
  vorn_api::Document* document = vorn_api::documentOf(handle);
  return vorn_api::guarded([&] {
    if (buffer == nullptr || *count == 0) {
      answerQuery<Writer>(*value, document, kind, count);
      return PA_S_OK;
    }
    if (document != nullptr) {
      const std::unique_ptr<vorn_api::WrittenText> kept = document->keptText.take(value, kind);
      if (kept != nullptr) {
        copyOutKept(kept->text, buffer, *count);
        return PA_S_OK;
      }
    }
    writeInto<Writer>(*value, buffer, *count);
    return PA_S_OK;
  });
}

}  // namespace

extern "C" {

VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_FastWriter(JsonHandle handle, PA_WCHAR* buffer,
                                                       std::uint32_t* count) {
  return writeOut<Json::FastWriter>(handle, buffer, count, WriterKind::Compact);
}

VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_StyleWriter(JsonHandle handle, PA_WCHAR* buffer,
                                                        std::uint32_t* count) {
  return writeOut<Json::StyledWriter>(handle, buffer, count, WriterKind::Indented);
}

}  // extern "C"
