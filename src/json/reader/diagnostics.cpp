// Error records, and positions turned into offsets, lines and columns.

#include <utility>

#include "json/reader/reader.h"
#include "unicode/line_column.h"

namespace Json {
namespace {

// Tokens that the end of the text cut: had the text gone on, they would have
// gone on. Ill-formed bytes never continue a number or a literal, so an
// error in those stands before the bytes.
bool cutByEnd(const Token& token) noexcept {
  if (token.kind == TokenKind::EndOfText) return token.start == token.end;
  return token.kind == TokenKind::Error && (*token.start == u'"' || *token.start == u'/');
}

}  // namespace

bool Reader::recordError(const char* message, const Token& token, const WideChar* extra) {
  return recordError(std::string(message), token, extra);
}

bool Reader::recordError(std::string message, const Token& token, const WideChar* extra) {
  ErrorRecord record;
  record.token = token;
  record.message = std::move(message);
  record.extra = extra;
  if (window_ != nullptr) {
    record.unitsBefore = window_->unitsBefore(extra != nullptr ? extra : token.start);
    record.reachesFault = window_->faulted() && token.end == end_ && cutByEnd(token);
  }
  errors_.push_back(std::move(record));
  return false;
}

std::size_t Reader::offsetOf(const WideChar* position) const noexcept {
  if (begin_ == nullptr || position == nullptr || position < begin_) return 0;
  const WideChar* end = textEnd();
  if (position > end) position = end;
  return static_cast<std::size_t>(position - begin_);
}

TextLocation Reader::locate(const WideChar* position) const noexcept {
  if (begin_ == nullptr) return TextLocation{};
  const Unicode::LineColumn where =
      Unicode::lineColumnAt(begin_, static_cast<std::size_t>(textEnd() - begin_), offsetOf(position));
  TextLocation location;
  location.line = where.line;
  location.column = where.column;
  return location;
}

}  // namespace Json
