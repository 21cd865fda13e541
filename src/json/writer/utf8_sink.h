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
#include <cstring>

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
    last_ = unit;
    if (unit < 0x80 && pendingHigh_ == 0) {
      if (bytes_ < room_) buffer_[bytes_] = static_cast<char>(unit);
      ++bytes_;
    } else {
      encode(unit);
    }
    checkLength();
  }
  void append(const WideChar* text, std::size_t length) {
    if (length == 0) return;
    last_ = text[length - 1];
    std::size_t at = 0;
    if (pendingHigh_ != 0) encode(text[at++]);
    if (at < length) appendRun(text + at, length - at);
    checkLength();
  }
  void appendSpaces(std::uint64_t count) {
    if (count == 0) return;
    last_ = u' ';
    flushPending();
    if (bytes_ <= room_ && room_ - bytes_ >= count) {
      std::memset(buffer_ + static_cast<std::size_t>(bytes_), ' ', static_cast<std::size_t>(count));
      bytes_ += count;
      return;
    }
    std::uint64_t left = count;
    for (; left != 0 && bytes_ < room_; --left) buffer_[bytes_++] = ' ';
    bytes_ += left;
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
  static std::uint32_t pairOf(WideChar high, WideChar low) noexcept {
    return 0x10000 + ((static_cast<std::uint32_t>(high) - 0xD800) << 10) + (low - 0xDC00u);
  }
  static char* putCodePoint(std::uint32_t c, char* out) noexcept {
    if (c < 0x80) {
      *out++ = static_cast<char>(c);
    } else if (c < 0x800) {
      *out++ = static_cast<char>(0xC0 | (c >> 6));
      *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      *out++ = static_cast<char>(0xE0 | (c >> 12));
      *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
      *out++ = static_cast<char>(0xF0 | (c >> 18));
      *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
  }
  static std::size_t bytesOf(std::uint32_t c) noexcept { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

  // Units after any waiting surrogate was dealt with: straight into the
  // buffer when it has room for the worst case (three bytes a unit), only
  // counted without a buffer, else byte by byte through the room left.
  void appendRun(const WideChar* text, std::size_t length) {
    if (bytes_ <= room_ && room_ - bytes_ >= 3 * static_cast<std::uint64_t>(length)) {
      char* const out = buffer_ + static_cast<std::size_t>(bytes_);
      bytes_ += static_cast<std::uint64_t>(encodeRun(text, length, out) - out);
    } else if (buffer_ == nullptr) {
      bytes_ += countRun(text, length);
    } else {
      for (std::size_t at = 0; at < length; ++at) encode(text[at]);
    }
  }

  // Encodes `length` units into `out`, which has room for 3 bytes a unit,
  // with no high surrogate waiting before them; one at the end is kept
  // waiting. Returns the end of the bytes.
  char* encodeRun(const WideChar* text, std::size_t length, char* out) noexcept {
    for (std::size_t at = 0; at < length; ++at) {
      // Four ASCII units at a time while they last.
      while (length - at >= 4) {
        std::uint64_t four;
        std::memcpy(&four, text + at, sizeof four);
        if ((four & 0xFF80FF80FF80FF80u) != 0) break;
        out[0] = static_cast<char>(text[at]);
        out[1] = static_cast<char>(text[at + 1]);
        out[2] = static_cast<char>(text[at + 2]);
        out[3] = static_cast<char>(text[at + 3]);
        out += 4;
        at += 4;
      }
      if (at == length) break;
      const WideChar unit = text[at];
      if (unit < 0x80) {
        *out++ = static_cast<char>(unit);
      } else if (!isHigh(unit) && !isLow(unit)) {
        out = putCodePoint(unit, out);
      } else if (isHigh(unit) && at + 1 < length && isLow(text[at + 1])) {
        out = putCodePoint(pairOf(unit, text[at + 1]), out);
        ++at;
      } else if (isHigh(unit) && at + 1 == length) {
        pendingHigh_ = unit;
      } else {
        out = putCodePoint(0xFFFD, out);
      }
    }
    return out;
  }
  // The same, counting the bytes only.
  std::uint64_t countRun(const WideChar* text, std::size_t length) noexcept {
    std::uint64_t bytes = 0;
    for (std::size_t at = 0; at < length; ++at) {
      const WideChar unit = text[at];
      if (unit < 0x80) {
        ++bytes;
      } else if (!isHigh(unit) && !isLow(unit)) {
        bytes += bytesOf(unit);
      } else if (isHigh(unit) && at + 1 < length && isLow(text[at + 1])) {
        bytes += 4;
        ++at;
      } else if (isHigh(unit) && at + 1 == length) {
        pendingHigh_ = unit;
      } else {
        bytes += 3;
      }
    }
    return bytes;
  }

  // One code point through the buffer's room, byte by byte.
  void codePoint(std::uint32_t c) noexcept {
    char bytes[4];
    const std::size_t count = static_cast<std::size_t>(putCodePoint(c, bytes) - bytes);
    for (std::size_t i = 0; i < count; ++i) {
      if (bytes_ < room_) buffer_[bytes_] = bytes[i];
      ++bytes_;
    }
  }
  void flushPending() noexcept {
    if (pendingHigh_ == 0) return;
    pendingHigh_ = 0;
    codePoint(0xFFFD);
  }
  void encode(WideChar unit) noexcept {
    if (pendingHigh_ != 0 && isLow(unit)) {
      codePoint(pairOf(pendingHigh_, unit));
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
  // Bytes written into the buffer cannot pass the limit (the buffer's room
  // is below it); only the bytes counted beyond it are checked.
  void checkLength() const {
    if (bytes_ > room_ && size() > Writer::kMaxTextLength) throw TextTooLong();
  }

  char* buffer_;
  std::size_t room_;
  std::uint64_t bytes_ = 0;
  WideChar pendingHigh_ = 0;  // a high surrogate whose pair may follow
  WideChar last_ = 0;
};

}  // namespace Json
