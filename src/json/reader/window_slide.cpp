// Sliding the window a UTF-8 text is read through, and moving the positions
// the parse holds with it. Kept apart from the scans, which only call here
// at the end of a window.

#include "json/reader/reader.h"
#include "json/reader/unit_classes.h"

namespace Json {

void Reader::keepAhead(Token& token, const WideChar*& unit, std::ptrdiff_t units) {
  while (end_ - unit < units && window_->canSlide()) slideKeeping(token, unit);
}

void Reader::slideKeeping(Token& token, const WideChar*& unit) {
  const std::ptrdiff_t into = unit - token.start;
  token.start = slideWindow(token.start);
  unit = token.start + into;
}

// Positions the parse holds move with the kept units; the stretch after the
// previous value that is about to go is searched for a line break first.
const WideChar* Reader::slideWindow(const WideChar* keep) {
  const WideChar* from = keep;
  if (pinnedName_ != nullptr && pinnedName_ < from) from = pinnedName_;
  if (prevValueEnd_ != nullptr && !breakSeen_ && breakScanFrom_ < from) {
    breakSeen_ = containsLineBreak(breakScanFrom_, from);
  }
  const auto past = [from](const WideChar* position) {
    return position > from ? position - from : std::ptrdiff_t{0};
  };
  const std::ptrdiff_t keepAt = past(keep);
  const std::ptrdiff_t cursorAt = past(cursor_);
  const std::ptrdiff_t breakAt = past(breakScanFrom_);
  const std::ptrdiff_t nameAt = past(pinnedName_);
  window_->slide(from);
  const WideChar* base = window_->begin();
  begin_ = base;
  end_ = window_->end();
  cursor_ = base + cursorAt;
  if (pinnedName_ != nullptr) pinnedName_ = base + nameAt;
  if (prevValueEnd_ != nullptr) {
    prevValueEnd_ = base;
    breakScanFrom_ = base + breakAt;
  }
  return base + keepAt;
}

}  // namespace Json
