#pragma once
// The text of a value that has no entries to walk, and of a member name,
// shared by both writers and put into any sink (text_sink.h). Numbers are
// formed in a small fixed buffer, so counting a text allocates nothing.

#include <cstddef>

#include "json/value/value.h"
#include "json/number_text/scalar_text.h"

namespace Json {

// A string between quotation marks with JSON escapes; runs of units that
// need no escape go to the sink whole. An absent text gives nothing, not
// even quotation marks.
template <typename Sink>
void putQuoted(Sink& out, const WideChar* text) {
  if (text == nullptr) return;
  out.put(u'"');
  const WideChar* run = text;
  for (;;) {
    // The terminating NUL is below 0x20 too, so one test per unit finds
    // both the end and the next unit to escape.
    const WideChar* unit = run;
    while (!needsEscape(*unit)) ++unit;
    out.append(run, static_cast<std::size_t>(unit - run));
    if (*unit == 0) break;
    WideChar escape[6];
    out.append(escape, formatEscape(*unit, escape));
    run = unit + 1;
  }
  out.put(u'"');
}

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

// The JSON text of a scalar, or "[]"/"{}" for an empty container.
template <typename Sink>
void putScalarText(Sink& out, const Value& value) {
  if (value.isString()) {
    putQuoted(out, value.stringText());
    return;
  }
  out.template appendFormatted<kNumberTextUnits>(
      [&value](WideChar* text) { return formatNonStringText(value, text); });
}

}  // namespace Json
