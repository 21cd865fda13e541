#pragma once
// The texts of the elements of one short array, formed while the indented
// writer measures the array and reused when it writes it. Such an array has
// few elements, each a scalar or an empty container, so the texts live in a
// fixed table: the text of a number or literal is kept whole, a string is
// kept as its value and its length and is quoted again when written.
// Nothing here allocates.

#include <cstddef>
#include <cstdint>

#include "json/value/value.h"
#include "json/writer/quoting.h"
#include "json/writer/text_sink.h"
#include "json/writer/value_text.h"

namespace Json {

template <std::size_t kCapacity>
class ElementTexts {
 public:
  void clear() noexcept { count_ = 0; }
  bool empty() const noexcept { return count_ == 0; }
  std::size_t size() const noexcept { return count_; }

  // Forms the text of `element`, a scalar or an empty container, as the
  // next text (at most kCapacity of them); returns its length.
  std::uint64_t add(const Value& element) {
    Text& text = texts_[count_++];
    if (element.isString()) {
      text.string = element.stringText();
      CountingSink counter;
      putQuoted(counter, text.string);
      text.length = counter.size();
    } else {
      text.string = nullptr;
      text.length = formatNonStringText(element, text.units);
    }
    return text.length;
  }

  // Puts text number `index` into `out`.
  template <typename Sink>
  void putTo(Sink& out, std::size_t index) const {
    const Text& text = texts_[index];
    if (text.string != nullptr) {
      putQuoted(out, text.string);
    } else {
      out.append(text.units, static_cast<std::size_t>(text.length));
    }
  }

 private:
  struct Text {
    const WideChar* string;  // a String's own text, or null
    std::uint64_t length;
    WideChar units[kNumberTextUnits];  // the text of anything but a String
  };

  Text texts_[kCapacity];
  std::size_t count_ = 0;
};

}  // namespace Json
