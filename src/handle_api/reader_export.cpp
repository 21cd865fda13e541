// Parsing JSON text into the value a handle refers to.

#include <utility>

#include "handle_api/handle_access.h"
#include "json/reader/reader.h"

using vorn_api::guarded;
using vorn_api::valueOf;

extern "C" {

VORN_PA_API PA_RESULT VORN_PA_CALL VORN_PA_JsonValue_Reader(JsonHandle handle, const PA_WCHAR* text) {
  Json::Value* value = valueOf(handle);
  if (value == nullptr || text == nullptr) return PA_E_INVALID_ARG;
  return guarded([&] {
    // The reader parses the caller's text in place: it stays put until this
    // call returns, and the reader and its error records end here.
    const vorn_api::CallerText source(text);
    Json::Reader reader;
    const bool parsed = reader.parseTerminated(source.get(), *value);
    return parsed ? PA_S_OK : PA_E_PARSE;
  });
}

}  // extern "C"
