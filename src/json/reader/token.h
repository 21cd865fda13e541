#pragma once
// Tokens of JSON text: what the token reader found and where.

#include <cstdint>

#include "json/text/wide_text.h"

namespace Json {

enum class TokenKind : std::uint32_t {
  EndOfText = 0,  // the end of the text, or a NUL unit inside it
  ObjectOpen = 1,
  ObjectClose = 2,
  ArrayOpen = 3,
  ArrayClose = 4,
  String = 5,  // from the opening to the closing quotation mark, both included
  Number = 6,  // "-" or a digit, then any run of digits, ".", "e", "E", "+", "-"
  True = 7,
  False = 8,
  Null = 9,
  Comma = 10,
  Colon = 11,
  Comment = 12,  // a complete block or line comment
  Error = 13,    // a unit that starts no token, or a malformed string, comment or literal
};

// A token is a range of the reader's text: [start, end). Whitespace before
// it is not part of it.
struct Token {
  TokenKind kind = TokenKind::EndOfText;
  const WideChar* start = nullptr;
  const WideChar* end = nullptr;
  // String: its body holds no backslash and no NUL, so it is its own text.
  bool plain = false;
};

}  // namespace Json
