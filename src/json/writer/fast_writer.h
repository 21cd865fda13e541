#pragma once
// Json::FastWriter: compact JSON text on one line, without comments.

#include "json/writer/text_sink.h"
#include "json/writer/utf8_sink.h"
#include "json/writer/writer.h"

namespace Json {

class FastWriter : public Writer {
 public:
  // The compact text of `value` and one line feed, put into `sink`: counted
  // (CountingSink), written into a caller's buffer (BufferSink) or counted
  // and kept (KeepingSink). Throws
  // TextTooLong as soon as the text passes kMaxTextLength.
  template <typename Sink>
  void writeTo(const Value& value, Sink& sink) const;
  // The same text as a string.
  WideString write(const Value& value) const { return wholeText(*this, value); }

 private:
  // Joins a member name and its value with ": " instead of ":". Always false:
  // nothing in the library sets it.
  bool colonSpace_ = false;
};

extern template void FastWriter::writeTo(const Value&, CountingSink&) const;
extern template void FastWriter::writeTo(const Value&, BufferSink&) const;
extern template void FastWriter::writeTo(const Value&, KeepingSink&) const;
extern template void FastWriter::writeTo(const Value&, Utf8Sink&) const;

}  // namespace Json
