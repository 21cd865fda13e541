#pragma once
// Json::FastWriter: compact JSON text on one line, without comments.

#include <cstddef>

#include "json/writer/writer.h"

namespace Json {

class FastWriter : public Writer {
 public:
  FastWriter() = default;
  ~FastWriter() override = default;

  // The compact text of `value` and one line feed, as a copy.
  WideString write(const Value& value) override;
  // The same text, left in the writer: valid until the next call or the
  // writer's destruction. Spares the copy when the caller only reads it.
  const WideString& writeText(const Value& value);
  // Makes room for a text of `units` code units ahead of writeText, so a
  // caller that knows the length spares the buffer's regrowth.
  void reserveOutput(std::size_t units) { outputText_.reserve(units); }

 private:
  // Appends the text of `root` and everything below it, without recursion:
  // open containers wait on an explicit stack.
  void appendValue(const Value& root);

  WideString outputText_;
  // Joins a member name and its value with ": " instead of ":". Always false:
  // nothing in the library sets it.
  bool colonSpace_ = false;
};

}  // namespace Json
