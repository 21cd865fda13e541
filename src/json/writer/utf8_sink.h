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
#include "unicode/surrogates.h"

namespace Json {

class Utf8Sink {
 public:
  static constexpr bool kCountsOnly = false;

  Utf8Sink(char* buffer, std::size_t room) noexcept : buffer_(buffer), room_(buffer == nullptr ? 0 : room) {}

  // A lower bound of the bytes so far that grows with every unit given: the
  // bytes encoded, three for a high surrogate waiting for its pair, and one
  // for each unit still staged (which takes one to three).
  std::uint64_t size() const noexcept { return bytes_ + (pendingHigh_ != 0 ? 3 : 0) + staged_; }
  WideChar last() const noexcept { return last_; }
  // The bytes written into the buffer once finish() has run: the whole
  // text, or its first `room` bytes.
  std::size_t written() const noexcept {
    return bytes_ < room_ ? static_cast<std::size_t>(bytes_) : room_;
  }

  // Units are staged and encoded a block at a time, so that the many short
  // pieces a writer gives cost about what they cost a UTF-16 sink.
  void put(WideChar unit) {
    last_ = unit;
    if (staged_ == kStageUnits) flush();
    stage_[staged_++] = unit;
  }
  void append(const WideChar* text, std::size_t length) {
    if (length == 0) return;
    last_ = text[length - 1];
    if (length > kStageUnits - staged_) {
      flush();
      if (length >= kStageUnits) {
        encode(text, length);
        return;
      }
    }
    std::memcpy(stage_ + staged_, text, length * sizeof(WideChar));
    staged_ += length;
  }
  // Spaces go straight to the bytes: what is staged goes first.
  void appendSpaces(std::uint64_t count) {
    if (count == 0) return;
    last_ = u' ';
    flush();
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
    if (kStageUnits - staged_ < kMostUnits) flush();
    const std::size_t length = format(stage_ + staged_);
    if (length != 0) last_ = stage_[staged_ + length - 1];
    staged_ += length;
  }
  // Ends the text: what is staged is encoded, and a high surrogate still
  // waiting becomes U+FFFD.
  void finish() {
    flush();
    flushPending();
    checkLength();
  }

 private:
  static bool isHigh(WideChar unit) noexcept { return Unicode::isHighSurrogate(unit); }
  static bool isLow(WideChar unit) noexcept { return Unicode::isLowSurrogate(unit); }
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

  static constexpr std::size_t kStageUnits = 256;

  void flush() {
    if (staged_ == 0) return;
    const std::size_t length = staged_;
    staged_ = 0;
    encode(stage_, length);
  }
  // Encodes units after those before them: a waiting high surrogate first,
  // then straight into the buffer when it has room for the worst case (three
  // bytes a unit), only counted without a buffer, else byte by byte through
  // the room left.
  void encode(const WideChar* text, std::size_t length) {
    std::size_t at = 0;
    if (pendingHigh_ != 0) encodeUnit(text[at++]);
    const std::size_t left = length - at;
    if (left != 0 && bytes_ <= room_ && room_ - bytes_ >= 3 * static_cast<std::uint64_t>(left)) {
      char* const out = buffer_ + static_cast<std::size_t>(bytes_);
      bytes_ += static_cast<std::uint64_t>(encodeRun(text + at, left, out) - out);
    } else if (left != 0 && buffer_ == nullptr) {
      bytes_ += countRun(text + at, left);
    } else {
      for (; at < length; ++at) encodeUnit(text[at]);
    }
    checkLength();
  }

  // Encodes `length` units into `out`, which has room for 3 bytes a unit,
  // with no high surrogate waiting before them; one at the end is kept
  // waiting. Returns the end of the bytes.
  char* encodeRun(const WideChar* text, std::size_t length, char* out) noexcept {
    std::size_t at = 0;
    while (at < length) {
      // Blocks of up to sixteen units, copied without a test per unit and
      // then checked: most are ASCII.
      const std::size_t end = at + (length - at < 16 ? length - at : 16);
      unsigned bits = 0;
      for (std::size_t k = at; k < end; ++k) {
        bits |= text[k];
        out[k - at] = static_cast<char>(text[k]);
      }
      if (bits < 0x80) {
        out += end - at;
        at = end;
        continue;
      }
      for (; at < end; ++at) out = encodeOne(text, at, length, out);
    }
    return out;
  }
  // The unit at text[at], or the pair starting there (`at` then moves to
  // its second half); a high surrogate at the end is kept waiting.
  char* encodeOne(const WideChar* text, std::size_t& at, std::size_t length, char* out) noexcept {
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
  void encodeUnit(WideChar unit) noexcept {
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
  void checkLength() const {
    if (bytes_ + (pendingHigh_ != 0 ? 3 : 0) > Writer::kMaxTextLength) throw TextTooLong();
  }

  char* buffer_;
  std::size_t room_;
  std::uint64_t bytes_ = 0;
  WideChar pendingHigh_ = 0;  // a high surrogate whose pair may follow
  WideChar last_ = 0;
  std::size_t staged_ = 0;
  WideChar stage_[kStageUnits];
};

}  // namespace Json
