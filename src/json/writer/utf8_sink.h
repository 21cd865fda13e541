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
#include "unicode/utf8.h"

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

  static constexpr std::size_t kStageUnits = 256;

  void flush() {
    if (staged_ == 0) return;
    const std::size_t length = staged_;
    staged_ = 0;
    encode(stage_, length);
  }
  // Encodes units after those before them: a waiting high surrogate first,
  // then as many whole characters as the buffer's room takes, the one cut by
  // the end of the room byte by byte, and the rest only counted. A high
  // surrogate at the end is kept waiting for its pair.
  void encode(const WideChar* text, std::size_t length) {
    std::size_t at = 0;
    if (pendingHigh_ != 0) encodeUnit(text[at++]);
    std::size_t end = length;
    const bool endsInHigh = end > at && isHigh(text[end - 1]);
    if (endsInHigh) --end;
    if (at < end && bytes_ < room_) {
      const Unicode::Utf8Progress done = Unicode::encodeUtf8Into(
          text + at, end - at, buffer_ + static_cast<std::size_t>(bytes_), room_ - static_cast<std::size_t>(bytes_));
      bytes_ += done.written;
      at += done.read;
      // The character the room cut: its first bytes still go in.
      if (at < end) {
        const std::size_t used = at + 1 < end && isHigh(text[at]) && isLow(text[at + 1]) ? 2 : 1;
        putUnits(text + at, used);
        at += used;
      }
    }
    if (at < end) bytes_ += Unicode::encodeUtf8(text + at, end - at, nullptr);
    if (endsInHigh) pendingHigh_ = text[length - 1];
    checkLength();
  }

  // The UTF-8 of one character's units through the buffer's room, byte by
  // byte: a text cut by the room still gets its first bytes.
  void putUnits(const WideChar* units, std::size_t count) noexcept {
    char bytes[4];
    const std::size_t length = Unicode::encodeUtf8(units, count, bytes);
    for (std::size_t i = 0; i < length; ++i) {
      if (bytes_ < room_) buffer_[bytes_] = bytes[i];
      ++bytes_;
    }
  }
  void flushPending() noexcept {
    if (pendingHigh_ == 0) return;
    pendingHigh_ = 0;
    const WideChar replacement = 0xFFFD;
    putUnits(&replacement, 1);
  }
  void encodeUnit(WideChar unit) noexcept {
    if (pendingHigh_ != 0 && isLow(unit)) {
      const WideChar pair[2] = {pendingHigh_, unit};
      pendingHigh_ = 0;
      putUnits(pair, 2);
      return;
    }
    flushPending();
    if (isHigh(unit)) {
      pendingHigh_ = unit;
    } else {
      putUnits(&unit, 1);  // a lone low surrogate becomes U+FFFD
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
