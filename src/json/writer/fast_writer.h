#pragma once
// Json::FastWriter: compact JSON text on one line, without comments.

#include "json/writer/text_sink.h"
#include "json/writer/utf8_sink.h"
#include "json/writer/writer.h"

namespace Json {

class FastWriter : public Writer {
 public:
  FastWriter() = default;
  ~FastWriter() override = default;

  // The compact text of `value` and one line feed.
  WideString write(const Value& value) override;
  // The same text put into `sink`: counted (CountingSink), written into a
  // caller's buffer (BufferSink) or into a string (StringSink). Throws
  // TextTooLong as soon as the text passes kMaxTextLength.
  template <typename Sink>
  void writeTo(const Value& value, Sink& sink) const;

 private:
  // Joins a member name and its value with ": " instead of ":". Always false:
  // nothing in the library sets it.
  bool colonSpace_ = false;
};

extern template void FastWriter::writeTo(const Value&, CountingSink&) const;
extern template void FastWriter::writeTo(const Value&, BufferSink&) const;
extern template void FastWriter::writeTo(const Value&, StringSink&) const;
extern template void FastWriter::writeTo(const Value&, Utf8Sink&) const;

}  // namespace Json
