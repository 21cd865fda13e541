#pragma once
// A string quoted by the writers' quoting, as a whole string, for tests that
// build expected texts.

#include <string>

#include "json/writer/quoting.h"
#include "json/writer/text_sink.h"

namespace vorn_test {

// The quoted form of `text`; empty for an absent text.
inline std::u16string quoted(const char16_t* text) {
  Json::CountingSink counter;
  Json::putQuoted(counter, text);
  std::u16string out(static_cast<std::size_t>(counter.size()), u'\0');
  Json::BufferSink sink(&out[0], out.size());
  Json::putQuoted(sink, text);
  return out;
}

}  // namespace vorn_test
