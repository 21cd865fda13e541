#pragma once
// The outcome of the most recent Reader call on a document, kept for
// GetReaderError: nothing, a refusal with its message and position, or
// unknown (the call, or keeping its error, ran out of memory).

#include <cstddef>
#include <cstdint>

#include "json/text/wide_text.h"

namespace Json {
class Reader;
}

namespace vorn_api {

class ReaderOutcome {
 public:
  enum class State : std::uint8_t { NoError, Refused, Unknown };

  // After a parse that succeeded. Only a document that kept an error pays
  // more than this one test.
  void clear() noexcept {
    if (state_ != State::NoError) forget();
  }
  // After a parse that failed: keeps the reader's first error record. If the
  // message cannot be stored the outcome becomes unknown.
  void keepRefusal(const Json::Reader& reader) noexcept;
  // After a parse that failed, with its ASCII message and its place given.
  // If the message cannot be stored the outcome becomes unknown.
  void keepRefusal(const char* message, std::size_t line, std::size_t column, std::size_t offset) noexcept;
  // After a Reader call that ran out of memory.
  void markUnknown() noexcept { state_ = State::Unknown; }

  State state() const noexcept { return state_; }
  const Json::WideString& message() const noexcept { return message_; }
  std::uint32_t line() const noexcept { return line_; }
  std::uint32_t column() const noexcept { return column_; }
  std::uint32_t offset() const noexcept { return offset_; }

 private:
  void forget() noexcept;

  State state_ = State::NoError;
  Json::WideString message_;
  std::uint32_t line_ = 0;
  std::uint32_t column_ = 0;
  std::uint32_t offset_ = 0;
};

}  // namespace vorn_api
