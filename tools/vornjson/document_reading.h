#pragma once
// Reading a document as the commands do: decoding its bytes, the strict
// check unless the lenient reading is asked for, and the library's Reader.

#include <string>

#include "document.h"
#include "text_encoding.h"

namespace vornjson {

enum class Reading {
  Strict,   // RFC 8259 plus comments, checked by the tool before the library reads
  Lenient,  // exactly what the library's Reader export accepts
};

// What a successful read found besides the document, so that an in-place
// rewrite can keep it.
struct ReadText {
  Encoding encoding = Encoding::Utf8;
  bool crLfLineEnds = false;  // most of its lines end in CR LF
};

// Decodes `bytes` and reads them into `document`. On failure returns false
// with `problem` set to "LINE:COLUMN: message" (the line and column of the
// fault in the decoded text, 1-based, columns in UTF-16 units). A text the
// strict check refuses is not given to the library at all. The bytes are
// taken, and they and the decoded text are released as soon as they are no
// longer needed, so that a large file is not held three times over.
bool readDocument(std::string bytes, Reading reading, Document& document, ReadText& read, std::string& problem);

// Whether `bytes` are a document, as readDocument would decide, with the
// same `problem` on failure. The strict reading decides without the library
// and builds no document.
bool checkDocument(std::string bytes, Reading reading, std::string& problem);

// checkDocument of the file at `path`. The strict reading of a UTF-8 file
// decodes it a piece at a time, so that only its text is held whole. Throws
// the platform's I/O ToolError when the file cannot be read.
bool checkFile(const std::string& path, Reading reading, std::string& problem);

}  // namespace vornjson
