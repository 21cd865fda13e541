#pragma once
// Json::StyledWriter: indented JSON text that carries the values' comments.

#include <cstdint>

#include "json/writer/text_sink.h"
#include "json/writer/utf8_sink.h"
#include "json/writer/writer.h"

namespace Json {

class StyledWriter : public Writer {
 public:
  StyledWriter() = default;
  ~StyledWriter() override = default;

  // The indented text of `value`, ending with a line feed.
  WideString write(const Value& value) override;
  // The same text put into `sink`: counted (CountingSink), written into a
  // caller's buffer (BufferSink) or into a string (StringSink). Throws
  // TextTooLong as soon as the text passes kMaxTextLength.
  template <typename Sink>
  void writeTo(const Value& value, Sink& sink) const;

  // An array whose one-line text would be this long or longer is written
  // one element per line.
  static constexpr std::int32_t kLineWidthLimit = 74;
  // Spaces per level of nesting.
  static constexpr std::int32_t kIndentStep = 3;
};

extern template void StyledWriter::writeTo(const Value&, CountingSink&) const;
extern template void StyledWriter::writeTo(const Value&, BufferSink&) const;
extern template void StyledWriter::writeTo(const Value&, StringSink&) const;
extern template void StyledWriter::writeTo(const Value&, Utf8Sink&) const;

}  // namespace Json
