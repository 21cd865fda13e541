#pragma once
// The tool's text encodings: documents arrive as UTF-8 (with or without a
// byte-order mark) or as UTF-16 with a byte-order mark; the library works on
// UTF-16; what the tool prints is UTF-8.

#include <cstddef>
#include <string>

namespace vornjson {

// How a document was stored, so that an in-place rewrite can keep it.
enum class Encoding { Utf8, Utf8WithBom, Utf16LittleEndian, Utf16BigEndian };

// Why bytes could not be decoded: the byte offset of the fault (from the
// start of the bytes, byte-order mark included), a one-line reason that
// names it, and the text decoded before the fault (for a line and column).
struct DecodeFailure {
  std::size_t byteOffset = 0;
  std::string reason;
  std::u16string decodedPrefix;
};

// Decodes a whole document. UTF-16 is recognised by its byte-order mark
// alone; everything else must be well-formed UTF-8. A NUL character is
// refused as well, since the library reads texts up to their first NUL.
// Unpaired surrogates of UTF-16 input pass unchanged. Returns false and
// fills `failure` when the bytes cannot be decoded.
bool decodeDocument(const std::string& bytes, std::u16string& text, Encoding& encoding,
                    DecodeFailure& failure);

// Decodes a command-line argument, which is UTF-8 without a byte-order mark.
bool decodeUtf8Argument(const std::string& bytes, std::u16string& text);

// UTF-8 of a text; an unpaired surrogate becomes U+FFFD.
std::string encodeUtf8(const std::u16string& text);

// The text in the given encoding, with the byte-order mark that encoding
// carries. UTF-16 keeps unpaired surrogates as they are.
std::string encodeAs(Encoding encoding, const std::u16string& text);

// Whether a text's lines end in CR LF: it has more CR LF line ends than
// lone line feeds. A text without line ends does not.
bool endsLinesWithCrLf(const std::u16string& text);

// The text with every line feed that no carriage return precedes turned into
// CR LF.
std::u16string withCrLfLineEnds(const std::u16string& text);

}  // namespace vornjson
