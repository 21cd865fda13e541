#pragma once
// A string between quotation marks with JSON escapes, put into any sink
// (text_sink.h): member names, String values, and the texts the indented
// writer measures. Runs of units that need no escape go to the sink whole,
// found a block of units at a time.

#include <cstddef>

#include "json/writer/escape_scan.h"

namespace Json {

// The escape of a unit for which needsEscape holds, into `out`: a reverse
// solidus and a letter for the seven units that have one, \u00XX (uppercase
// hexadecimal digits) for the other control units. Returns its length, 2 or 6.
std::size_t formatEscape(WideChar unit, WideChar* out) noexcept;

// Puts `text` quoted; an absent text puts nothing, not even quotation marks.
template <typename Sink>
void putQuoted(Sink& out, const WideChar* text) {
  if (text == nullptr) return;
  out.put(u'"');
  for (const WideChar* run = text;;) {
    const WideChar* unit = findEscapeOrEnd(run);
    out.append(run, static_cast<std::size_t>(unit - run));
    if (*unit == 0) break;
    WideChar escape[6];
    out.append(escape, formatEscape(*unit, escape));
    run = unit + 1;
  }
  out.put(u'"');
}

}  // namespace Json
