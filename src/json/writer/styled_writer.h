#pragma once
// Json::StyledWriter: indented JSON text that carries the values' comments.

#include <cstdint>

#include "json/writer/text_sink.h"
#include "json/writer/utf8_sink.h"
#include "json/writer/writer.h"

namespace Json {

class StyledWriter : public Writer {
 public:
  // The indented text of `value`, ending with a line feed, put into `sink`:
  // counted (CountingSink), written into a caller's buffer (BufferSink) or
  // counted and kept (KeepingSink). Throws TextTooLong as soon as the text passes kMaxTextLength.
  template <typename Sink>
  void writeTo(const Value& value, Sink& sink) const;
  // The same text as a string.
  WideString write(const Value& value) const { return wholeText(*this, value); }

  // An array whose one-line text would be this long or longer is written
  // one element per line.
  static constexpr std::int32_t kLineWidthLimit = 74;
  // Spaces per level of nesting.
  static constexpr std::int32_t kIndentStep = 3;
};

extern template void StyledWriter::writeTo(const Value&, CountingSink&) const;
extern template void StyledWriter::writeTo(const Value&, BufferSink&) const;
extern template void StyledWriter::writeTo(const Value&, KeepingSink&) const;
extern template void StyledWriter::writeTo(const Value&, Utf8Sink&) const;

}  // namespace Json
