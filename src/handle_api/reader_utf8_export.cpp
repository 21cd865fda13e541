// Parsing UTF-8 JSON text into the value a handle refers to, through a
// window that decodes it a piece at a time.

#include <cstddef>
#include <cstdint>

#include "handle_api/handle_access.h"
#include "json/reader/reader.h"
#include "unicode/line_column.h"

namespace {

constexpr const char* kInvalidUtf8 = "Invalid UTF-8 byte sequence";
constexpr std::uint32_t kBomBytes = 3;

bool startsWithBom(const char* text, std::uint32_t length) {
  return length >= kBomBytes && static_cast<unsigned char>(text[0]) == 0xEF &&
         static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF;
}

// The text after its BOM, and where it stands in the caller's bytes.
struct Utf8Text {
  const char* bytes;
  std::size_t count;
  std::size_t skipped;  // the BOM's bytes, counted in every offset reported
};

// The first error of the text, in text order: the parse's, unless the
// parse ran into ill-formed bytes or ended before them. Returns false when
// there is none.
bool keepFirstError(const Utf8Text& text, const Json::Reader& reader, bool parsed, Json::Utf8Window& window,
                    vorn_api::ReaderOutcome& outcome) {
  const auto& records = reader.errorRecords();
  const bool parseErrorFirst = !parsed && !records.empty() && !records.front().reachesFault;
  if (parseErrorFirst) {
    const Unicode::Utf8Place place =
        Unicode::utf8PlaceOf(text.bytes, text.count, records.front().unitsBefore, text.count);
    outcome.keepRefusal(records.front().message.c_str(), place.where.line, place.where.column,
                        place.offset + text.skipped);
    return true;
  }
  if (parsed && window.validateRest()) return false;
  if (!window.faulted()) {
    outcome.markUnknown();  // a refusal without a record: not reached
    return true;
  }
  const Unicode::Utf8Place place =
      Unicode::utf8PlaceOf(text.bytes, text.count, static_cast<std::size_t>(-1), window.faultOffset());
  outcome.keepRefusal(kInvalidUtf8, place.where.line, place.where.column, place.offset + text.skipped);
  return true;
}

}  // namespace

extern "C" {

VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_ReaderUtf8(JsonHandle handle, const char* text, std::uint32_t length) {
  Json::Value* value = vorn_api::valueOf(handle);
  if (value == nullptr || text == nullptr) return PA_E_INVALID_ARG;
  vorn_api::Document* document = vorn_api::documentOf(handle);
  vorn_api::ReaderOutcome scratch;
  vorn_api::ReaderOutcome& outcome = document != nullptr ? document->readerOutcome : scratch;
  try {
    const std::size_t bom = startsWithBom(text, length) ? kBomBytes : 0;
    const Utf8Text source{text + bom, length - bom, bom};
    Json::Utf8Window window(source.bytes, source.count);
    Json::Reader reader;
    const bool parsed = reader.parseWindow(window, *value);
    if (!keepFirstError(source, reader, parsed, window, outcome)) {
      outcome.clear();
      return PA_S_OK;
    }
    return PA_E_PARSE;
  } catch (...) {
    outcome.markUnknown();
    return PA_E_OUT_OF_MEMORY;
  }
}

}  // extern "C"
