#include "text_encoding.h"

#include <cstdint>
#include <string_view>

#include "unicode/utf8.h"

namespace vornjson {
namespace {

// Whether undecodable bytes look like UTF-16 without a byte-order mark: NUL
// bytes are many and nearly all at even or nearly all at odd offsets, as the
// high (or low) halves of the units of JSON's ASCII punctuation are. A few
// stand on the other side where a unit's other half is 0 (U+4E00, U+DE00).
// Returns "little-endian", "big-endian" or null.
const char* utf16Guess(const std::string& bytes) {
  std::size_t even = 0, odd = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\0') ++(i % 2 == 0 ? even : odd);
  }
  const std::size_t major = even > odd ? even : odd, minor = even > odd ? odd : even;
  const std::size_t pairs = bytes.size() / 2;
  if (major == 0 || major < 4 * minor || 4 * major < pairs) return nullptr;
  return odd > even ? "little-endian" : "big-endian";
}

void addUtf16Hint(const std::string& bytes, DecodeFailure& failure) {
  if (const char* order = utf16Guess(bytes)) {
    failure.reason += std::string(" (UTF-16 text needs a byte-order mark: this looks like UTF-16 ") +
                      order + " without one)";
  }
}

// Refuses the first NUL of a decoded text. `offsetOf` turns the NUL's unit
// index into its byte offset for the message.
template <typename OffsetOf>
bool refuseNul(const std::u16string& text, OffsetOf offsetOf, DecodeFailure& failure) {
  const std::size_t nul = text.find(u'\0');
  if (nul == std::u16string::npos) return true;
  failure.byteOffset = offsetOf(nul);
  failure.reason = "NUL character at byte offset " + std::to_string(failure.byteOffset);
  failure.decodedPrefix = text.substr(0, nul);
  return false;
}

}  // namespace

bool decodeDocument(const std::string& bytes, std::u16string& text, Encoding& encoding,
                    DecodeFailure& failure) {
  text.clear();
  const auto byteAt = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
  const bool littleEndian = bytes.size() >= 2 && byteAt(0) == 0xFF && byteAt(1) == 0xFE;
  const bool bigEndian = bytes.size() >= 2 && byteAt(0) == 0xFE && byteAt(1) == 0xFF;
  if (littleEndian || bigEndian) {
    encoding = littleEndian ? Encoding::Utf16LittleEndian : Encoding::Utf16BigEndian;
    const std::size_t units = (bytes.size() - 2) / 2;
    text.reserve(units);
    for (std::size_t i = 0; i < units; ++i) {
      const std::uint8_t first = byteAt(2 + 2 * i), second = byteAt(3 + 2 * i);
      text.push_back(static_cast<char16_t>(littleEndian ? first | (second << 8)
                                                        : (first << 8) | second));
    }
    if (bytes.size() % 2 != 0) {
      failure.byteOffset = bytes.size() - 1;
      failure.reason = "UTF-16 text ends in half a unit at byte offset " +
                       std::to_string(failure.byteOffset);
      failure.decodedPrefix = text;
      return false;
    }
    return refuseNul(text, [](std::size_t unit) { return 2 + 2 * unit; }, failure);
  }

  const bool bom = bytes.size() >= 3 && byteAt(0) == 0xEF && byteAt(1) == 0xBB && byteAt(2) == 0xBF;
  encoding = bom ? Encoding::Utf8WithBom : Encoding::Utf8;
  const std::size_t start = bom ? 3 : 0;
  const Unicode::Utf8Decoding decoding =
      Unicode::toUtf16(std::string_view(bytes).substr(start), text);
  if (!decoding.valid) {
    failure.byteOffset = start + decoding.read;
    failure.reason = "invalid UTF-8 at byte offset " + std::to_string(failure.byteOffset);
    failure.decodedPrefix = text;
    addUtf16Hint(bytes, failure);
    return false;
  }
  // In UTF-8 a NUL character is a zero byte and nothing else encodes one,
  // so the first zero byte is where it stands.
  const std::size_t nulByte = bytes.find('\0');
  if (refuseNul(text, [&](std::size_t) { return nulByte; }, failure)) return true;
  addUtf16Hint(bytes, failure);
  return false;
}

bool decodeUtf8Argument(const std::string& bytes, std::u16string& text) {
  return Unicode::toUtf16(bytes, text).valid;
}

std::string encodeUtf8(const std::u16string& text) { return Unicode::toUtf8(text); }

std::string encodeAs(Encoding encoding, const std::u16string& text) {
  switch (encoding) {
    case Encoding::Utf8:
      return encodeUtf8(text);
    case Encoding::Utf8WithBom:
      return "\xEF\xBB\xBF" + encodeUtf8(text);
    case Encoding::Utf16LittleEndian:
    case Encoding::Utf16BigEndian:
      break;
  }
  const bool little = encoding == Encoding::Utf16LittleEndian;
  std::string out;
  out.reserve(2 + 2 * text.size());
  out += little ? "\xFF\xFE" : "\xFE\xFF";
  for (const char16_t unit : text) {
    const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
    out.push_back(little ? low : high);
    out.push_back(little ? high : low);
  }
  return out;
}

bool endsLinesWithCrLf(const std::u16string& text) {
  std::size_t crLf = 0, lineFeeds = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'\n') continue;
    ++(i > 0 && text[i - 1] == u'\r' ? crLf : lineFeeds);
  }
  return crLf > lineFeeds;
}

std::u16string withCrLfLineEnds(const std::u16string& text) {
  std::u16string out;
  out.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r')) out.push_back(u'\r');
    out.push_back(text[i]);
  }
  return out;
}

}  // namespace vornjson
