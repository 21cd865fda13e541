/*
 * Parses a refused text again to turn the reader's first recorded error into a line, column and
 * message.
 */
#include "parse_diagnostics.h"

#include "json/reader/reader.h"
#include "json/value/value.h"

namespace vornjson {

ParseDiagnostic diagnoseParse(const std::u16string& text) {
  ParseDiagnostic diagnostic;
  Json::Reader reader;
  Json::Value root;
  // The check for an empty list guarantees that front() below has a record to return. On this path
  // line and column keep their defaults, 1:1.
  if (reader.parseText(text, root) ||
      reader.errorRecords().empty()) {
    diagnostic.message = "the text was refused, but no reason was recorded";
    return diagnostic;
  }
  const Json::ErrorRecord& record = reader.errorRecords().front();
  // A string decoding error points inside its token; the others at the token.
  const Json::TextLocation location =
      reader.locate(record.extra != nullptr ? record.extra : record.token.start);
  diagnostic.line = location.line;
  diagnostic.column = location.column;
  diagnostic.message = record.message;
  return diagnostic;
}

}  // namespace vornjson
