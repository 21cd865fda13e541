// Error records, and positions turned into offsets, lines and columns.

#include <utility>

#include "json/reader/reader.h"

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
  const WideChar* end = textEnd();
  if (position > end) position = end;
  return static_cast<std::size_t>(position - begin_);
}

TextLocation Reader::locate(const WideChar* position) const noexcept {
  const WideChar* target = begin_ + offsetOf(position);
  const WideChar* end = textEnd();
  TextLocation location;
  const WideChar* lineStart = begin_;
  for (const WideChar* unit = begin_; unit != target; ++unit) {
    // A carriage return directly followed by a line feed ends its line
    // together with it.
    const bool ends = *unit == u'\n' || (*unit == u'\r' && (unit + 1 == end || unit[1] != u'\n'));
    if (ends) {
      ++location.line;
      lineStart = unit + 1;
    }
  }
  location.column = static_cast<std::size_t>(target - lineStart) + 1;
  return location;
}

}  // namespace Json
