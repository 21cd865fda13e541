#include "handle_api/reader_outcome.h"

#include <algorithm>
#include <cstring>

#include "handle_api/copy_out.h"
#include "json/reader/reader.h"

namespace vorn_api {

void ReaderOutcome::keepRefusal(const Json::Reader& reader) noexcept {
  const auto& records = reader.errorRecords();
  if (records.empty()) {
    state_ = State::Unknown;
    return;
  }
  const Json::ErrorRecord& record = records.front();
  // A decoding error points inside its string; every other error at the
  // start of its token.
  const Json::WideChar* position = record.extra != nullptr ? record.extra : record.token.start;
  const Json::TextLocation location = reader.locate(position);
  keepRefusal(record.message.c_str(), location.line, location.column, reader.offsetOf(position));
}

void ReaderOutcome::keepRefusal(const char* message, std::size_t line, std::size_t column,
                                std::size_t offset) noexcept {
  try {
    // Each byte of the message is one code unit (the messages are ASCII).
    const std::size_t length = std::strlen(message);
    message_.resize(length);
    std::transform(message, message + length, message_.begin(),
                   [](char byte) { return static_cast<Json::WideChar>(static_cast<unsigned char>(byte)); });
  } catch (...) {
    forget();
    state_ = State::Unknown;
    return;
  }
  line_ = reportedLength(line);
  column_ = reportedLength(column);
  offset_ = reportedLength(offset);
  state_ = State::Refused;
}

void ReaderOutcome::forget() noexcept {
  state_ = State::NoError;
  message_.clear();
  line_ = column_ = offset_ = 0;
}

}  // namespace vorn_api
