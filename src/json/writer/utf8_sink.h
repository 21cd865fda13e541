#pragma once
// Utf8Sink: a writer's text as UTF-8, encoded as the units arrive, so no
// UTF-16 copy of the text is ever built. The first `room` bytes go into a
// caller's buffer (none without one); every byte is counted. A surrogate
// pair is one character of four bytes, even when its halves arrive in two
// pieces; a surrogate that is not part of a pair becomes U+FFFD (EF BF BD).
// Like the UTF-16 sinks it refuses a text that passes Writer::kMaxTextLength,
// counted in bytes here, and remembers the last unit it was given.

#include <cstddef>
#include <cstdint>

#include "json/writer/writer.h"

namespace Json {

class Utf8Sink {
 public:
  Utf8Sink(char* buffer, std::size_t room) noexcept : buffer_(buffer), room_(buffer == nullptr ? 0 : room) {}

  // The bytes so far; a high surrogate still waiting for its pair counts as
  // the three bytes of U+FFFD, so the size grows with every unit given.
  std::uint64_t size() const noexcept { return bytes_ + (pendingHigh_ != 0 ? 3 : 0); }
  WideChar last() const noexcept { return last_; }
  // The bytes written into the buffer: the whole text, or its first `room` bytes.
  std::size_t written() const noexcept {
    return bytes_ < room_ ? static_cast<std::size_t>(bytes_) : room_;
  }

  void put(WideChar unit) {
    encode(unit);
    last_ = unit;
    checkLength();
  }
  void append(const WideChar* text, std::size_t length) {
    if (length == 0) return;
    std::size_t at = 0;
    while (at < length) {
      // Runs of ASCII, the bulk of most texts, go straight to the buffer.
      if (pendingHigh_ == 0) at = copyAscii(text, at, length);
      if (at < length) encode(text[at++]);
    }
    last_ = text[length - 1];
    checkLength();
  }
  void appendSpaces(std::uint64_t count) {
    if (count == 0) return;
    flushPending();
    for (std::uint64_t i = 0; i < count; ++i) byte(' ');
    last_ = u' ';
    checkLength();
  }
  template <std::size_t kMostUnits, typename Format>
  void appendFormatted(Format format) {
    WideChar text[kMostUnits];
    append(text, format(text));
  }
  // Ends the text: a high surrogate still waiting becomes U+FFFD.
  void finish() {
    flushPending();
    checkLength();
  }

 private:
  static bool isHigh(WideChar unit) noexcept { return unit >= 0xD800 && unit <= 0xDBFF; }
  static bool isLow(WideChar unit) noexcept { return unit >= 0xDC00 && unit <= 0xDFFF; }

  std::size_t copyAscii(const WideChar* text, std::size_t at, std::size_t length) noexcept {
    while (at < length && text[at] < 0x80) {
      if (bytes_ < room_) buffer_[bytes_] = static_cast<char>(text[at]);
      ++bytes_;
      ++at;
    }
    return at;
  }
  void byte(unsigned value) noexcept {
    if (bytes_ < room_) buffer_[bytes_] = static_cast<char>(static_cast<unsigned char>(value));
    ++bytes_;
  }
  void codePoint(std::uint32_t c) noexcept {
    if (c < 0x80) {
      byte(c);
    } else if (c < 0x800) {
      byte(0xC0 | (c >> 6));
      byte(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      byte(0xE0 | (c >> 12));
      byte(0x80 | ((c >> 6) & 0x3F));
      byte(0x80 | (c & 0x3F));
    } else {
      byte(0xF0 | (c >> 18));
      byte(0x80 | ((c >> 12) & 0x3F));
      byte(0x80 | ((c >> 6) & 0x3F));
      byte(0x80 | (c & 0x3F));
    }
  }
  void flushPending() noexcept {
    if (pendingHigh_ == 0) return;
    pendingHigh_ = 0;
    codePoint(0xFFFD);
  }
  void encode(WideChar unit) noexcept {
    if (pendingHigh_ != 0 && isLow(unit)) {
      codePoint(0x10000 + ((static_cast<std::uint32_t>(pendingHigh_) - 0xD800) << 10) + (unit - 0xDC00u));
      pendingHigh_ = 0;
      return;
    }
    flushPending();
    if (isHigh(unit)) {
      pendingHigh_ = unit;
    } else {
      codePoint(isLow(unit) ? 0xFFFDu : unit);
    }
  }
  void checkLength() const {
    if (size() > Writer::kMaxTextLength) throw TextTooLong();
  }

  char* buffer_;
  std::size_t room_;
  std::uint64_t bytes_ = 0;
  WideChar pendingHigh_ = 0;  // a high surrogate whose pair may follow
  WideChar last_ = 0;
};

}  // namespace Json
