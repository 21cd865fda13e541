#pragma once
// Json::Writer: the common base of the compact and the indented writer, the
// limits both keep to. It has no state and no virtual functions: each writer
// is a template over where its text goes (text_sink.h).

#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "json/text/wide_text.h"
#include "json/value/value.h"

namespace Json {

// Thrown by a writer when the text of a value would be longer than
// Writer::kMaxTextLength. The writers find this from lower bounds (an array
// of n elements takes at least 5n + 1 units whatever it holds), so an array
// far too large is refused before its text is built.
class TextTooLong : public std::length_error {
 public:
  TextTooLong() : std::length_error("JSON text too long for a 32-bit count") {}
};

class Writer {
 public:
  // The longest text a writer produces, final line feed included. The text
  // is handed to callers through a 32-bit count of code units, and a caller
  // who wants all of it passes a capacity of length + 1, which must fit in
  // that count too.
  static constexpr std::uint64_t kMaxTextLength = 0xFFFFFFFEu;

  // The nesting a writer makes room for before it writes its first unit, so
  // that a text written straight into a caller's buffer runs out of memory
  // before it starts rather than half way, unless the tree nests deeper.
  static constexpr std::size_t kReservedDepth = 64;

  // Refuses a text that is known to reach at least `length` units.
  static void requireLength(std::uint64_t length) {
    if (length > kMaxTextLength) throw TextTooLong();
  }
  // The least length of the text of an array of `size` elements: each
  // element takes at least 4 units ("null"), a separator stands between two
  // of them, and the brackets enclose them.
  static std::uint64_t leastArrayLength(std::uint64_t size) { return 5 * size + 1; }
};

}  // namespace Json
