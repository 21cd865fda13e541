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
  // For a text read through a window, whose positions above go stale as it
  // slides: the units of the text before the reported position (`extra`,
  // else the token's start), and whether the token runs into the ill-formed
  // bytes that end the decoded units (an unterminated string or comment, or
  // the end of the text), so that the real error is those bytes.
  std::size_t unitsBefore = 0;
  bool reachesFault = false;
};

// A position as people count it: both start at 1. Columns count UTF-16 code
// units; a line feed, a carriage return, or a carriage return followed by a
// line feed ends a line.
struct TextLocation {
  std::size_t line = 1;
  std::size_t column = 1;
};

}  // namespace Json
