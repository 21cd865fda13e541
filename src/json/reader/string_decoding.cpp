// String tokens into String values and member names: the standard escapes,
// and \u escapes with surrogate pairs, decoded into UTF-16.

#include <cstdint>
#include <stdexcept>

#include "json/reader/reader.h"
#include "json/reader/string_decoding.h"
#include "json/reader/unit_scan.h"
#include "json/value/value.h"
#include "unicode/hex_digits.h"
#include "unicode/surrogates.h"

namespace Json {
namespace {

const WideChar* findBackslash(const WideChar* unit, const WideChar* stop) noexcept {
  unit = unit_scan::skipGroupsWithoutBackslash(unit, stop);
  while (unit != stop && *unit != u'\\') ++unit;
  return unit;
}

// A String value keeps a counted text; lengths the value cannot count are
// an exhausted resource, not malformed text.
std::uint32_t stringLength(std::size_t length) {
  if (length >= 0x7FFFFFFF) throw std::length_error("JSON string too long");
  return static_cast<std::uint32_t>(length);
}

}  // namespace

void appendCodePoint(WideString& text, std::uint32_t codePoint) {
  if (codePoint < 0x10000) {
    text.push_back(static_cast<WideChar>(codePoint));
    return;
  }
  const std::uint32_t offset = codePoint - 0x10000;
  text.push_back(static_cast<WideChar>(0xD800 + (offset >> 10)));
  text.push_back(static_cast<WideChar>(0xDC00 + (offset & 0x3FF)));
}

// A body without escapes goes into the value straight from the text.
bool Reader::convertString(const Token& token, Value& target) {
  const WideChar* body = token.start + 1;
  const WideChar* stop = token.end - 1;
  if (token.plain || findBackslash(body, stop) == stop) {
    target = Value(body, stringLength(static_cast<std::size_t>(stop - body)), textSlab_);
    return true;
  }
  decoded_.clear();
  if (!unescapeString(token, decoded_)) return false;
  target = Value(decoded_.data(), stringLength(decoded_.size()), textSlab_);
  return true;
}

// Appends the decoded body of a String token to `decoded`. Units other than
// escapes pass through as they stand, control characters and unpaired
// surrogates included. Decoding never lengthens the text, so the room
// reserved at the start is enough.
bool Reader::unescapeString(const Token& token, WideString& decoded) {
  const WideChar* unit = token.start + 1;
  const WideChar* stop = token.end - 1;
  decoded.reserve(decoded.size() + static_cast<std::size_t>(stop - unit));
  for (;;) {
    const WideChar* backslash = findBackslash(unit, stop);
    decoded.append(unit, backslash);
    if (backslash == stop) return true;
    // The token reader guarantees a unit after every backslash.
    unit = backslash + 1;
    const WideChar letter = *unit++;
    switch (letter) {
      case u'"': decoded.push_back(u'"'); break;
      case u'/': decoded.push_back(u'/'); break;
      case u'\\': decoded.push_back(u'\\'); break;
      case u'b': decoded.push_back(u'\b'); break;
      case u'f': decoded.push_back(u'\f'); break;
      case u'n': decoded.push_back(u'\n'); break;
      case u'r': decoded.push_back(u'\r'); break;
      case u't': decoded.push_back(u'\t'); break;
      case u'u': {
        std::uint32_t codePoint = 0;
        if (!readCodePoint(token, unit, stop, codePoint)) return false;
        appendCodePoint(decoded, codePoint);
        break;
      }
      default:
        return recordError("Bad escape sequence in string", token, unit);
    }
  }
}

// After "\u": one escape, or a high surrogate and a second \u escape whose
// low 10 bits complete the pair (its range is not checked). A low surrogate
// alone is a code point of its own.
bool Reader::readCodePoint(const Token& token, const WideChar*& unit, const WideChar* stop,
                           std::uint32_t& codePoint) {
  std::uint32_t first = 0;
  if (!readHexQuad(token, unit, stop, first)) return false;
  if (!Unicode::isHighSurrogate(first)) {
    codePoint = first;
    return true;
  }
  if (stop - unit < 6) {
    return recordError("additional six characters expected to parse unicode surrogate pair.",
                       token, unit);
  }
  bool secondEscape = false;
  if (*unit++ == u'\\') secondEscape = *unit++ == u'u';
  if (!secondEscape) {
    return recordError(
        "expecting another \\u token to begin the second half of a unicode surrogate pair", token,
        unit);
  }
  std::uint32_t second = 0;
  if (!readHexQuad(token, unit, stop, second)) return false;
  codePoint = 0x10000 + ((first & 0x3FF) << 10) + (second & 0x3FF);
  return true;
}

bool Reader::readHexQuad(const Token& token, const WideChar*& unit, const WideChar* stop,
                         std::uint32_t& quad) {
  if (stop - unit < 4) {
    return recordError("Bad unicode escape sequence in string: four digits expected.", token,
                       unit);
  }
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) {
    const unsigned digit = Unicode::hexDigitValue(*unit++);
    if (digit == Unicode::kNotHexDigit) {
      return recordError("Bad unicode escape sequence in string: hexadecimal digit expected.",
                         token, unit);
    }
    value = value * 16 + digit;
  }
  quad = value;
  return true;
}

}  // namespace Json
