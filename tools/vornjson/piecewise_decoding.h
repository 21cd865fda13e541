#pragma once
// Decoding a file a piece at a time, so that its bytes and its decoded text
// are never held whole side by side.

#include <string>

namespace vornjson {

// Decodes a file of well-formed UTF-8 (a byte-order mark is skipped) without
// a NUL character into `text`. Returns false, with `text` unspecified, for
// anything else (UTF-16, a fault, a file that grew while read): the caller
// then reads the file whole with decodeDocument, which names the fault.
// Throws the platform's I/O ToolError when the file cannot be read.
bool decodeUtf8FileInPieces(const std::string& path, std::u16string& text);

}  // namespace vornjson
