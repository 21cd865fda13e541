// Error records, and positions turned into offsets, lines and columns.

#include <utility>

#include "json/reader/reader.h"
#include "unicode/line_column.h"

namespace Json {

const char* tokenKindName(TokenKind kind) noexcept {
  switch (kind) {
    case TokenKind::EndOfText: return "EndOfText";
    case TokenKind::ObjectOpen: return "ObjectOpen";
    case TokenKind::ObjectClose: return "ObjectClose";
    case TokenKind::ArrayOpen: return "ArrayOpen";
    case TokenKind::ArrayClose: return "ArrayClose";
    case TokenKind::String: return "String";
    case TokenKind::Number: return "Number";
    case TokenKind::True: return "True";
    case TokenKind::False: return "False";
    case TokenKind::Null: return "Null";
    case TokenKind::Comma: return "Comma";
    case TokenKind::Colon: return "Colon";
    case TokenKind::Comment: return "Comment";
    case TokenKind::Error: return "Error";
  }
  return "?";
}

bool Reader::recordError(const char* message, const Token& token, const WideChar* extra) {
  return recordError(std::string(message), token, extra);
}

bool Reader::recordError(std::string message, const Token& token, const WideChar* extra) {
  ErrorRecord record;
  record.token = token;
  record.message = std::move(message);
  record.extra = extra;
  errors_.push_back(std::move(record));
  return false;
}

std::size_t Reader::offsetOf(const WideChar* position) const noexcept {
  if (begin_ == nullptr || position == nullptr || position < begin_) return 0;
  if (position > end_) position = end_;
  return static_cast<std::size_t>(position - begin_);
}

TextLocation Reader::locate(const WideChar* position) const noexcept {
  if (begin_ == nullptr) return TextLocation{};
  const Unicode::LineColumn where =
      Unicode::lineColumnAt(begin_, static_cast<std::size_t>(end_ - begin_), offsetOf(position));
  TextLocation location;
  location.line = where.line;
  location.column = where.column;
  return location;
}

}  // namespace Json
