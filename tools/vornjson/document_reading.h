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

// What a successful read found besides the document.
struct ReadText {
  Encoding encoding = Encoding::Utf8;
  std::u16string text;  // the decoded text
};

// Decodes `bytes` and reads them into `document`. On failure returns false
// with `problem` set to "LINE:COLUMN: message" (the line and column of the
// fault in the decoded text, 1-based, columns in UTF-16 units). A text the
// strict check refuses is not given to the library at all.
bool readDocument(const std::string& bytes, Reading reading, Document& document, ReadText& read,
                  std::string& problem);

}  // namespace vornjson
