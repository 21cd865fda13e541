#pragma once
// The text of a value that has no entries to walk, shared by both writers
// and put into any sink (text_sink.h). Numbers are formed in a small fixed
// buffer, so counting a text allocates nothing.

#include <cstddef>

#include "json/number_text/scalar_text.h"
#include "json/value/value.h"
#include "json/writer/quoting.h"

namespace Json {

// The text of a value other than a String: a number, a literal, or "[]" and
// "{}" for an empty container; written into `out` (kNumberTextUnits units of
// room), returning its length.
inline std::size_t formatNonStringText(const Value& value, WideChar* out) {
  const WideChar* literal;
  switch (value.kind()) {
    case ValueKind::Int: return formatLargestInt(value.intPayload(), out);
    case ValueKind::UInt: return formatLargestUInt(value.uintPayload(), out);
    case ValueKind::Double: return formatDouble(value.doublePayload(), out);
    case ValueKind::Bool: literal = value.boolPayload() ? u"true" : u"false"; break;
    case ValueKind::Array: literal = u"[]"; break;
    case ValueKind::Object: literal = u"{}"; break;
    default: literal = u"null"; break;
  }
  std::size_t length = 0;
  for (; literal[length] != 0; ++length) out[length] = literal[length];
  return length;
}

// The JSON text of a scalar, or "[]"/"{}" for an empty container. A sink
// that only counts is given the length of an integer's text, which is found
// without forming the text.
template <typename Sink>
void putScalarText(Sink& out, const Value& value) {
  if (value.isString()) {
    putQuoted(out, value.stringText());
    return;
  }
  if constexpr (Sink::kCountsOnly) {
    if (value.kind() == ValueKind::Int) {
      const LargestInt number = value.intPayload();
      const int remainder = static_cast<int>(number % 10);  // negative for a negative number
      const int lastDigit = remainder < 0 ? -remainder : remainder;
      out.skip(largestIntTextLength(number), static_cast<WideChar>(u'0' + lastDigit));
      return;
    }
    if (value.kind() == ValueKind::UInt) {
      const LargestUInt number = value.uintPayload();
      out.skip(largestUIntTextLength(number), static_cast<WideChar>(u'0' + number % 10));
      return;
    }
  }
  out.template appendFormatted<kNumberTextUnits>(
      [&value](WideChar* text) { return formatNonStringText(value, text); });
}

}  // namespace Json
