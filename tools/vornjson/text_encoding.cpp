#include "text_encoding.h"

#include <cstdint>

namespace vornjson {
namespace {

// Decodes well-formed UTF-8 from bytes[start, end) onto `text`. On a fault
// returns false with the offset of the first byte of the ill-formed sequence.
bool appendUtf8(const std::string& bytes, std::size_t start, std::u16string& text,
                std::size_t& faultOffset) {
  const std::size_t end = bytes.size();
  std::size_t at = start;
  while (at < end) {
    const std::uint8_t lead = static_cast<std::uint8_t>(bytes[at]);
    if (lead < 0x80) {
      text.push_back(static_cast<char16_t>(lead));
      ++at;
      continue;
    }
    // The well-formed sequences: the lead byte fixes the length and the
    // range of the second byte, which keeps out overlong forms, surrogates
    // and code points above U+10FFFF.
    std::size_t length = 0;
    std::uint8_t secondLow = 0x80, secondHigh = 0xBF;
    std::uint32_t codePoint = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      codePoint = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      codePoint = lead & 0x0Fu;
      if (lead == 0xE0) secondLow = 0xA0;
      if (lead == 0xED) secondHigh = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      codePoint = lead & 0x07u;
      if (lead == 0xF0) secondLow = 0x90;
      if (lead == 0xF4) secondHigh = 0x8F;
    } else {
      faultOffset = at;
      return false;
    }
    if (end - at < length) {
      faultOffset = at;
      return false;
    }
    for (std::size_t i = 1; i < length; ++i) {
      const std::uint8_t next = static_cast<std::uint8_t>(bytes[at + i]);
      const std::uint8_t low = i == 1 ? secondLow : 0x80;
      const std::uint8_t high = i == 1 ? secondHigh : 0xBF;
      if (next < low || next > high) {
        faultOffset = at;
        return false;
      }
      codePoint = (codePoint << 6) | (next & 0x3Fu);
    }
    if (codePoint < 0x10000) {
      text.push_back(static_cast<char16_t>(codePoint));
    } else {
      codePoint -= 0x10000;
      text.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
      text.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
    }
    at += length;
  }
  return true;
}

void appendCodePointUtf8(std::string& out, std::uint32_t codePoint) {
  if (codePoint < 0x80) {
    out.push_back(static_cast<char>(codePoint));
  } else if (codePoint < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else if (codePoint < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  }
}

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Refuses the first NUL of a decoded text. `offsetOf` turns the NUL's unit
// index into its byte offset for the message.
template <typename OffsetOf>
bool refuseNul(const std::u16string& text, OffsetOf offsetOf, DecodeFailure& failure) {
  const std::size_t nul = text.find(u'\0');
  if (nul == std::u16string::npos) return true;
  failure.byteOffset = offsetOf(nul);
  failure.reason = "NUL character at byte offset " + std::to_string(failure.byteOffset);
  // UTF-16 without a byte-order mark reads as UTF-8 with NUL bytes early on.
  if (failure.byteOffset < 4) failure.reason += " (UTF-16 text needs a byte-order mark)";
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
  text.reserve(bytes.size());
  std::size_t fault = 0;
  if (!appendUtf8(bytes, bom ? 3 : 0, text, fault)) {
    failure.byteOffset = fault;
    failure.reason = "invalid UTF-8 at byte offset " + std::to_string(fault);
    failure.decodedPrefix = text;
    return false;
  }
  // In UTF-8 a NUL character is a zero byte and nothing else encodes one,
  // so the first zero byte is where it stands.
  const std::size_t nulByte = bytes.find('\0');
  return refuseNul(text, [&](std::size_t) { return nulByte; }, failure);
}

bool decodeUtf8Argument(const std::string& bytes, std::u16string& text) {
  text.clear();
  std::size_t fault = 0;
  return appendUtf8(bytes, 0, text, fault);
}

std::string encodeUtf8(const std::u16string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (isHighSurrogate(unit) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
      const std::uint32_t codePoint =
          0x10000 + ((static_cast<std::uint32_t>(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      appendCodePointUtf8(out, codePoint);
      ++i;
    } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
      appendCodePointUtf8(out, 0xFFFD);
    } else {
      appendCodePointUtf8(out, unit);
    }
  }
  return out;
}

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

void locateEnd(const std::u16string& text, std::size_t& line, std::size_t& column) {
  line = 1;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool ends =
        text[i] == u'\n' || (text[i] == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n'));
    if (ends) {
      ++line;
      lineStart = i + 1;
    }
  }
  column = text.size() - lineStart + 1;
}

}  // namespace vornjson
