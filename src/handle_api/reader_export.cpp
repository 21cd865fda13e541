// Parsing JSON text into the value a handle refers to, and reporting why the
// last parse of a document refused its text.

#include "handle_api/copy_out.h"
#include "handle_api/handle_access.h"
#include "json/reader/reader.h"

using vorn_api::documentOf;
using vorn_api::ReaderOutcome;
using vorn_api::valueOf;

extern "C" {

VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_Reader(JsonHandle handle, const PA_WCHAR* text) {
  Json::Value* value = valueOf(handle);
  if (value == nullptr || text == nullptr) return PA_E_INVALID_ARG;
  // A record the library did not fill may have no owner: it is parsed into
  // all the same, with no document to keep the outcome in.
  vorn_api::Document* document = documentOf(handle);
  try {
    // The reader parses the caller's text in place: it stays put until this
    // call returns. The reader ends here; the document keeps what
    // GetReaderError reports.
    const vorn_api::CallerText source(text);
    Json::Reader reader;
    if (reader.parseTerminated(source.get(), *value)) {
      if (document != nullptr) document->readerOutcome.clear();
      return PA_S_OK;
    }
    if (document != nullptr) document->readerOutcome.keepRefusal(reader);
    return PA_E_PARSE;
  } catch (...) {
    if (document != nullptr) document->readerOutcome.markUnknown();
    return PA_E_OUT_OF_MEMORY;
  }
}

VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_GetReaderError(JsonHandle handle, PA_WCHAR* message,
                                                           std::uint32_t* count, std::uint32_t* line,
                                                           std::uint32_t* column, std::uint32_t* offset) {
  // `owner` is read only for a handle that has a value.
  if (valueOf(handle) == nullptr || count == nullptr) return PA_E_INVALID_ARG;
  const vorn_api::Document* document = documentOf(handle);
  if (document == nullptr) return PA_E_INVALID_ARG;
  const ReaderOutcome& outcome = document->readerOutcome;
  if (outcome.state() == ReaderOutcome::State::Unknown) return PA_E_OUT_OF_MEMORY;
  // With no error kept, the message is empty and the position all zeros.
  const Json::WideString& text = outcome.message();
  vorn_api::textCopyOut(text.data(), text.size(), message, count);
  if (line != nullptr) *line = outcome.line();
  if (column != nullptr) *column = outcome.column();
  if (offset != nullptr) *offset = outcome.offset();
  return PA_S_OK;
}

}  // extern "C"
