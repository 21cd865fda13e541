/*
 * Takes a document's bytes through decoding, the strict check where asked for, and the library's
 * parse, and turns a failure at any of these stages into one "LINE:COLUMN: message" text. A stage
 * runs only if the one before it succeeded. The buffers are moved from stage to stage and emptied
 * on the way, so that bytes and text need not be held together.
 */
#include "document_reading.h"

#include "piecewise_decoding.h"
#include "platform.h"
#include "strict_syntax.h"
#include "unicode/line_column.h"

namespace vornjson {
namespace {

std::string located(const std::u16string& text, std::size_t offset, const std::string& message) {
  const Unicode::LineColumn where = Unicode::lineColumnAt(text.data(), text.size(), offset);
  return std::to_string(where.line) + ":" + std::to_string(where.column) + ": " + message;
}

// Decodes the bytes, releasing them, and runs the strict check when asked.
bool checkStrictly(const std::u16string& text, std::string& problem) {
  SyntaxFault fault;
  if (checkStrictSyntax(text, fault)) return true;
  problem = located(text, fault.offset, fault.message);
  return false;
}

bool decodeAndCheck(std::string bytes, Reading reading, std::u16string& text, Encoding& encoding,
                    std::string& problem) {
  DecodeFailure failure;
  if (!decodeDocument(bytes, text, encoding, failure)) {
    // Decoding stopped right after decodedPrefix, so its size, used as the offset, gives the
    // position of the fault.
    problem = located(failure.decodedPrefix, failure.decodedPrefix.size(), failure.reason);
    return false;
  }
  // Swapping with a temporary frees the buffer, which clear() need not do, before the strict check
  // runs.
  std::string().swap(bytes);
  return reading == Reading::Lenient || checkStrictly(text, problem);
}

bool parseInto(Document& document, std::u16string text, std::string& problem) {
  const bool parsed = document.parse(text);
  std::u16string().swap(text);
  if (parsed) return true;
  const Document::ReaderError error = document.readerError();
  problem = std::to_string(error.line) + ":" + std::to_string(error.column) + ": " + error.message;
  return false;
}

}  // namespace

bool readDocument(std::string bytes, Reading reading, Document& document, ReadText& read, std::string& problem) {
  std::u16string text;
  if (!decodeAndCheck(std::move(bytes), reading, text, read.encoding, problem)) return false;
  // Must come before the move below, which may leave text empty.
  read.crLfLineEnds = endsLinesWithCrLf(text);
  return parseInto(document, std::move(text), problem);
}

bool checkDocument(std::string bytes, Reading reading, std::string& problem) {
  std::u16string text;
  Encoding encoding = Encoding::Utf8;
  if (!decodeAndCheck(std::move(bytes), reading, text, encoding, problem)) return false;
  if (reading == Reading::Strict) return true;
  Document document;
  return parseInto(document, std::move(text), problem);
}

}  // namespace vornjson

namespace vornjson {

bool checkFile(const std::string& path, Reading reading, std::string& problem) {
  if (reading == Reading::Strict) {
    std::u16string text;
    // False from the piecewise decoding is not yet an error: the file is then read whole below. A
    // strict fault is final and returns here.
    if (decodeUtf8FileInPieces(path, text)) return checkStrictly(text, problem);
  }
  return checkDocument(readFile(path), reading, problem);
}

}  // namespace vornjson
