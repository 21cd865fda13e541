#pragma once
// A bounded UTF-16 window over UTF-8 bytes, for reading a UTF-8 text without
// a UTF-16 copy of all of it: the bytes are decoded strictly, a piece at a
// time, into a buffer the Reader scans as it scans any text. When a scan
// meets the window's end the Reader slides the window: the units it still
// needs move to the front and the next piece is decoded after them. The
// buffer grows only while one token is longer than half of it.

#include <cstddef>
#include <memory>

#include "json/text/wide_text.h"

namespace Json {

class Utf8Window {
 public:
  // Units of the first buffer: large enough that sliding costs little
  // against the scans, small enough to stay in the processor's caches.
  static constexpr std::size_t kPieceUnits = 16384;
  // Room for one character of any length after the units kept by a slide.
  static constexpr std::size_t kSmallestPiece = 8;

  // The `count` bytes at `bytes`, which stay in place while the window is
  // used, in pieces of `pieceUnits` (at least kSmallestPiece) units. Decodes
  // the first piece.
  Utf8Window(const char* bytes, std::size_t count, std::size_t pieceUnits = kPieceUnits);
  Utf8Window(const Utf8Window&) = delete;
  Utf8Window& operator=(const Utf8Window&) = delete;

  // The decoded units: [begin(), end()), a NUL after them.
  const WideChar* begin() const noexcept { return buffer_.get(); }
  const WideChar* end() const noexcept { return end_; }

  // True while bytes remain that sliding would decode: neither the end of
  // the text nor an ill-formed sequence has been reached.
  bool canSlide() const noexcept { return next_ < count_ && !faulted_; }
  // Moves the units from `keep` (inside the window) on to the front and
  // decodes the next piece after them: the unit at keep + n is then at
  // begin() + n. Every other position in the window is gone.
  void slide(const WideChar* keep);

  // Units of the text before `position`, a position in the window.
  std::size_t unitsBefore(const WideChar* position) const noexcept {
    return discarded_ + static_cast<std::size_t>(position - buffer_.get());
  }
  // Whether an ill-formed sequence ends the decoded units, and at which byte
  // it starts.
  bool faulted() const noexcept { return faulted_; }
  std::size_t faultOffset() const noexcept { return next_; }
  // After the parse: checks the bytes not decoded yet, without decoding
  // them into the window. False at the first ill-formed sequence, which
  // faultOffset() then gives.
  bool validateRest() noexcept;

 private:
  void decodePiece() noexcept;
  std::size_t pieceEnd() const noexcept;

  const unsigned char* bytes_;
  std::size_t count_;
  std::size_t next_ = 0;  // the first byte not decoded yet
  bool faulted_ = false;
  std::unique_ptr<WideChar[]> buffer_;
  std::size_t capacity_;  // units, not counting the NUL after them
  WideChar* end_;
  std::size_t discarded_ = 0;  // units of the text before the buffer's first
};

}  // namespace Json
