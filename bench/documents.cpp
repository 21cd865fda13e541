/*
 * Reads the JSON inputs as UTF-8 and derives larger or cut texts from them. Each Document is
 * completed in UTF-8 first and converted to UTF-16 last, so both forms hold the same text.
 * Malformed UTF-8 throws during that conversion.
 */
#include "documents.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "unicode/utf8.h"

#ifndef VORN_BENCH_DEFAULT_DATA_DIR
#define VORN_BENCH_DEFAULT_DATA_DIR "bench-data"
#endif

namespace bench {

std::u16string utf8ToUtf16(const std::string& utf8) {
  std::u16string out;
  if (!Unicode::toUtf16(utf8, out).valid) throw std::runtime_error("malformed UTF-8");
  return out;
}

std::string utf16ToUtf8(const std::u16string& utf16) { return Unicode::toUtf8(utf16); }

Document loadDocument(const std::string& folder, const std::string& name) {
  const std::string path = folder + "/" + name + ".json";
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path);
  Document document;
  document.name = name;
  document.utf8.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  document.utf16 = utf8ToUtf16(document.utf8);
  return document;
}

Document repeatInArray(const Document& document, int copies) {
  Document scaled;
  scaled.name = document.name + "_x" + std::to_string(copies);
  // One extra byte per copy covers its comma: three copies of 10 bytes reserve 35 and use 34.
  scaled.utf8.reserve(copies * (document.utf8.size() + 1) + 2);
  scaled.utf8.push_back('[');
  for (int k = 0; k < copies; ++k) {
    if (k != 0) scaled.utf8.push_back(',');
    scaled.utf8 += document.utf8;
  }
  scaled.utf8.push_back(']');
  scaled.utf16 = utf8ToUtf16(scaled.utf8);
  return scaled;
}

// The source must not be empty when utf8Bytes is above zero, or the filling loop would never end.
Document cipherPlainText(const Document& source, std::size_t utf8Bytes) {
  Document plain;
  plain.name = "cipher";
  while (plain.utf8.size() < utf8Bytes) plain.utf8 += source.utf8;
  // The byte at cut is the first one dropped. If a three-byte character fills bytes 8 to 10 and
  // cut is 10, it moves back to 8 and the whole character goes. When the text is exactly utf8Bytes
  // long, the index reads the string's terminating NUL and cut stays.
  std::size_t cut = utf8Bytes;
  // Step back over continuation bytes so the cut falls between characters.
  while (cut > 0 && (static_cast<unsigned char>(plain.utf8[cut]) & 0xC0) == 0x80) --cut;
  plain.utf8.resize(cut);
  plain.utf16 = utf8ToUtf16(plain.utf8);
  return plain;
}

std::string dataFolder() {
  const char* chosen = std::getenv("VORN_BENCH_DATA");
  // A variable that is set but empty counts as unset.
  return chosen != nullptr && *chosen != '\0' ? chosen : VORN_BENCH_DEFAULT_DATA_DIR;
}

const std::vector<std::string>& documentNames() {
  static const std::vector<std::string> names = {"canada", "citm_catalog", "twitter"};
  return names;
}

}  // namespace bench
