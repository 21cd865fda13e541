#include "handle_api/reader_outcome.h"

#include <algorithm>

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
  try {
    // Each byte of the message is one code unit (the messages are ASCII).
    message_.resize(record.message.size());
    std::transform(record.message.begin(), record.message.end(), message_.begin(),
                   [](char byte) { return static_cast<Json::WideChar>(static_cast<unsigned char>(byte)); });
  } catch (...) {
    forget();
    state_ = State::Unknown;
    return;
  }
  // A decoding error points inside its string; every other error at the
  // start of its token.
  const Json::WideChar* position = record.extra != nullptr ? record.extra : record.token.start;
  const Json::TextLocation location = reader.locate(position);
  line_ = reportedLength(location.line);
  column_ = reportedLength(location.column);
  offset_ = reportedLength(reader.offsetOf(position));
  state_ = State::Refused;
}

void ReaderOutcome::forget() noexcept {
  state_ = State::NoError;
  message_.clear();
  line_ = column_ = offset_ = 0;
}

}  // namespace vorn_api
