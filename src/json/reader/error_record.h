#pragma once
// Why a parse failed: the token the error is reported against, an ASCII
// message, and for string decoding errors a position inside the token.

#include <cstddef>
#include <string>

#include "json/reader/token.h"

namespace Json {

struct ErrorRecord {
  Token token;                     // a copy; its positions point into the reader's text
  std::string message;             // ASCII
  const WideChar* extra = nullptr; // a position inside the token, or null when absent
};

// A position as people count it: both start at 1. Columns count UTF-16 code
// units; a line feed, a carriage return, or a carriage return followed by a
// line feed ends a line.
struct TextLocation {
  std::size_t line = 1;
  std::size_t column = 1;
};

}  // namespace Json
