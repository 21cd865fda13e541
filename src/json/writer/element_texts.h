#pragma once
// The texts of the elements of one short array, formed while the array is
// measured and reused when it is written. They are kept back to back in one
// buffer, so collecting them allocates nothing once the buffer has grown.

#include <cstddef>
#include <vector>

#include "json/number_text/wide_text.h"

namespace Json {

class ElementTexts {
 public:
  void clear() noexcept {
    units_.clear();
    ends_.clear();
  }
  void reserve(std::size_t count) { ends_.reserve(count); }
  bool empty() const noexcept { return ends_.empty(); }
  std::size_t size() const noexcept { return ends_.size(); }

  // The buffer that the next text is appended to; finishText() ends it.
  WideString& pending() noexcept { return units_; }
  // Ends the text appended since the previous text and returns its length.
  std::size_t finishText() {
    const std::size_t start = ends_.empty() ? 0 : ends_.back();
    ends_.push_back(units_.size());
    return units_.size() - start;
  }

  // Appends text number `index` to `out`.
  void appendTo(WideString& out, std::size_t index) const {
    const std::size_t start = index == 0 ? 0 : ends_[index - 1];
    out.append(units_, start, ends_[index] - start);
  }

 private:
  WideString units_;
  std::vector<std::size_t> ends_;
};

}  // namespace Json
