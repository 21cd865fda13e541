#pragma once
// Where and why a text is not a valid document. The library's Reader export
// only says whether a text was accepted; the position and the message come
// from the engine's reader, which the tool runs again on a refused text.

#include <cstddef>
#include <string>

namespace vornjson {

struct ParseDiagnostic {
  std::size_t line = 1;    // 1-based
  std::size_t column = 1;  // 1-based, in UTF-16 units
  std::string message;
};

// Parses `text` with the engine's reader and describes its error. Meant for
// texts the Reader export refused; for a text it accepts after all, the
// message says so at 1:1.
ParseDiagnostic diagnoseParse(const std::u16string& text);

}  // namespace vornjson
