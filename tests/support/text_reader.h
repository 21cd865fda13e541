#pragma once
// A Reader for tests that parses a text it keeps: the error records and
// positions of the parse point into that text, so they stay valid however
// the test made the text. The product parses the caller's text in place.

#include <string>
#include <utility>

#include "json/reader/reader.h"
#include "json/value/value.h"

namespace vorn_test {

class TextReader : public Json::Reader {
 public:
  // Parses a copy of `text` into `root`, as Json::Reader::parseInPlace does.
  bool parseText(std::u16string text, Json::Value& root) {
    text_ = std::move(text);
    return parseInPlace(text_.data(), text_.data() + text_.size(), root);
  }

 private:
  std::u16string text_;
};

}  // namespace vorn_test
