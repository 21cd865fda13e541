#pragma once
// The benchmark's input texts: the documents read from the data folder, their
// UTF-16 forms, the scaled documents, and the cipher's plain text. Everything
// here is built once, before any timed region.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// One input document in both encodings. The UTF-16 text is NUL-terminated by
// std::u16string, as the C interface needs.
struct Document {
  std::string name;      // file name without ".json"
  std::string utf8;      // as read from the file
  std::u16string utf16;  // the same text in UTF-16
};

// Decodes well-formed UTF-8 into UTF-16. Throws std::runtime_error on
// malformed input, which the documents never hold.
std::u16string utf8ToUtf16(const std::string& utf8);

// Encodes UTF-16 (surrogates paired as they are in the documents) as UTF-8.
std::string utf16ToUtf8(const std::u16string& utf16);

// Reads `<folder>/<name>.json`. Throws std::runtime_error when it cannot.
Document loadDocument(const std::string& folder, const std::string& name);

// The document `copies` times inside one array: "[" doc "," doc ... "]".
// A factor of 1 gives "[" doc "]", so every size has the same shape.
Document repeatInArray(const Document& document, int copies);

// A plain text for the cipher whose UTF-8 form is `utf8Bytes` bytes long
// (or up to three less, to end on a whole character): the document's text
// repeated, so it mixes ASCII with multi-byte characters as real text does.
Document cipherPlainText(const Document& source, std::size_t utf8Bytes);

// The folder with the documents: $VORN_BENCH_DATA, else the build's default.
std::string dataFolder();

// The documents the tables are about, in report order.
const std::vector<std::string>& documentNames();

}  // namespace bench
