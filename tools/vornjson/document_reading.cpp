#include "document_reading.h"

#include "strict_syntax.h"
#include "unicode/line_column.h"

namespace vornjson {
namespace {

std::string located(const std::u16string& text, std::size_t offset, const std::string& message) {
  const Unicode::LineColumn where = Unicode::lineColumnAt(text.data(), text.size(), offset);
  return std::to_string(where.line) + ":" + std::to_string(where.column) + ": " + message;
}

}  // namespace

bool readDocument(const std::string& bytes, Reading reading, Document& document, ReadText& read,
                  std::string& problem) {
  DecodeFailure failure;
  if (!decodeDocument(bytes, read.text, read.encoding, failure)) {
    problem = located(failure.decodedPrefix, failure.decodedPrefix.size(), failure.reason);
    return false;
  }
  if (reading == Reading::Strict) {
    SyntaxFault fault;
    if (!checkStrictSyntax(read.text, fault)) {
      problem = located(read.text, fault.offset, fault.message);
      return false;
    }
  }
  if (document.parse(read.text)) return true;
  const Document::ReaderError error = document.readerError();
  problem = std::to_string(error.line) + ":" + std::to_string(error.column) + ": " + error.message;
  return false;
}

}  // namespace vornjson
