#pragma once
// CommentPieces: the comments one comment slot holds, one at a time. The
// Reader joins the comments of a slot with a line feed (or, on a value's
// line, a space); the indented writer lays each out on its own, so it
// splits the text again: a line comment runs through its line feed or
// carriage return (or to the end), a block comment through its "*/"; the
// white space between comments is dropped. Text that is neither (only a
// caller of the value model can store it) runs to the end of its line, like
// a line comment, so nothing of it is lost.

#include <cstddef>

#include "json/text/wide_text.h"

namespace Json {

struct CommentPiece {
  const WideChar* begin;
  const WideChar* end;
  // A block comment closed by its "*/": text may follow it on its line.
  bool closedBlock;
  // A line break inside the piece, not at its end.
  bool holdsLineBreak;
  bool endsInLineBreak() const noexcept { return end[-1] == u'\n' || end[-1] == u'\r'; }
};

class CommentPieces {
 public:
  // `text` is NUL-terminated, or null for an empty slot.
  explicit CommentPieces(const WideChar* text) noexcept : at_(text) { skipSpace(); }

  // Fills `piece` with the next comment; false when there is none left.
  bool next(CommentPiece& piece) noexcept {
    if (at_ == nullptr || *at_ == 0) return false;
    piece.begin = at_;
    piece.closedBlock = false;
    if (at_[0] == u'/' && at_[1] == u'*') {
      at_ += 2;
      while (*at_ != 0 && !(at_[0] == u'*' && at_[1] == u'/')) ++at_;
      if (*at_ != 0) {
        at_ += 2;
        piece.closedBlock = true;
      }
    } else {
      while (*at_ != 0 && !isLineBreak(*at_)) ++at_;
      if (*at_ != 0) ++at_;
    }
    piece.end = at_;
    piece.holdsLineBreak = false;
    const WideChar* last = piece.closedBlock ? piece.end : piece.end - 1;
    for (const WideChar* unit = piece.begin; unit < last; ++unit) {
      if (isLineBreak(*unit)) piece.holdsLineBreak = true;
    }
    skipSpace();
    return true;
  }

 private:
  static bool isLineBreak(WideChar unit) noexcept { return unit == u'\n' || unit == u'\r'; }
  void skipSpace() noexcept {
    if (at_ == nullptr) return;
    while (*at_ == u' ' || *at_ == u'\t' || isLineBreak(*at_)) ++at_;
  }

  const WideChar* at_;
};

}  // namespace Json
