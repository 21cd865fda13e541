#pragma once
// Where a writer's text goes. Both writers are templates over a sink, so the
// length a caller asks for and the text it then receives come from one and
// the same walk of the tree:
// - CountingSink counts the units and keeps none of them;
// - BufferSink writes into a caller's buffer of fixed room and counts what
//   does not fit;
// - KeepingSink counts the units and keeps them too, in blocks of its own,
//   up to a bound; past the bound, or when memory for them runs out, it lets
//   them go and only counts.
// A sink whose kCountsOnly is true may be given a length and a last unit
// (skip) in place of a text. Every sink refuses a text that passes Writer::kMaxTextLength (TextTooLong)
// as soon as its count passes it, and remembers the last unit it was given,
// which the indented writer's layout rules look at.

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "json/writer/writer.h"

namespace Json {

class CountingSink {
 public:
  static constexpr bool kCountsOnly = true;

  std::uint64_t size() const noexcept { return count_; }
  // The last unit given, or 0 before the first.
  WideChar last() const noexcept { return last_; }

  void put(WideChar unit) {
    add(1);
    last_ = unit;
  }
  void append(const WideChar* text, std::size_t length) {
    if (length == 0) return;
    add(length);
    last_ = text[length - 1];
  }
  void appendSpaces(std::uint64_t count) {
    if (count == 0) return;
    add(count);
    last_ = u' ';
  }
  // Counts a text of `length` (at least 1) units ending in `last`.
  void skip(std::size_t length, WideChar last) {
    add(length);
    last_ = last;
  }
  // Puts the text that `format` writes into a buffer of `kMostUnits` units
  // and whose length it returns.
  template <std::size_t kMostUnits, typename Format>
  void appendFormatted(Format format) {
    WideChar text[kMostUnits];
    append(text, format(text));
  }

 private:
  void add(std::uint64_t units) {
    count_ += units;
    if (count_ > Writer::kMaxTextLength) throw TextTooLong();
  }

  std::uint64_t count_ = 0;
  WideChar last_ = 0;
};

class BufferSink {
 public:
  static constexpr bool kCountsOnly = false;

  // Writes at most `room` units from `buffer` on; the rest is only counted.
  BufferSink(WideChar* buffer, std::size_t room) noexcept
      : begin_(buffer), at_(buffer), roomEnd_(buffer + room) {}

  std::uint64_t size() const noexcept { return written() + cutUnits_; }
  WideChar last() const noexcept {
    if (cutUnits_ != 0) return cutLast_;
    return at_ == begin_ ? WideChar(0) : at_[-1];
  }
  // The units written into the buffer: the whole text, or its first `room`
  // units when it was cut.
  std::size_t written() const noexcept { return static_cast<std::size_t>(at_ - begin_); }

  void put(WideChar unit) {
    if (at_ != roomEnd_) {
      *at_++ = unit;
      return;
    }
    cut(1, unit);
  }
  void append(const WideChar* text, std::size_t length) {
    const std::size_t room = static_cast<std::size_t>(roomEnd_ - at_);
    if (length <= room) {
      // Most pieces are a few units long: a plain loop beats a call.
      if (length < 16) {
        for (std::size_t i = 0; i < length; ++i) at_[i] = text[i];
      } else {
        std::memcpy(at_, text, length * sizeof(WideChar));
      }
      at_ += length;
      return;
    }
    if (room != 0) std::memcpy(at_, text, room * sizeof(WideChar));
    at_ = roomEnd_;
    cut(length - room, text[length - 1]);
  }
  void appendSpaces(std::uint64_t count) {
    const std::size_t room = static_cast<std::size_t>(roomEnd_ - at_);
    if (count <= room) {
      for (WideChar* end = at_ + count; at_ != end; ++at_) *at_ = u' ';
      return;
    }
    for (; at_ != roomEnd_; ++at_) *at_ = u' ';
    cut(count - room, u' ');
  }
  // Formats in place when the buffer has room for the longest text.
  template <std::size_t kMostUnits, typename Format>
  void appendFormatted(Format format) {
    if (static_cast<std::size_t>(roomEnd_ - at_) >= kMostUnits) {
      at_ += format(at_);
      return;
    }
    WideChar text[kMostUnits];
    append(text, format(text));
  }

 private:
  void cut(std::uint64_t units, WideChar last) {
    cutUnits_ += units;
    cutLast_ = last;
    if (size() > Writer::kMaxTextLength) throw TextTooLong();
  }

  WideChar* begin_;
  WideChar* at_;
  WideChar* roomEnd_;
  std::uint64_t cutUnits_ = 0;  // units that did not fit
  WideChar cutLast_ = 0;        // the last of them
};

// A text a KeepingSink kept: its units but the runs of spaces, in blocks of
// KeepingSink::kBlockUnits units, and where each run of spaces stands.
struct KeptUnits {
  struct SpaceRun {
    std::uint32_t at;  // the position in the text where the run starts
    std::uint32_t count;
  };
  std::vector<std::unique_ptr<WideChar[]>> blocks;
  std::vector<SpaceRun> spaceRuns;
  std::uint64_t length = 0;

  // Writes the first `count` units of the text (at most length) to `out`.
  void copyTo(WideChar* out, std::uint64_t count) const noexcept;
};

class KeepingSink {
 public:
  static constexpr bool kCountsOnly = false;

  // The kept units go into blocks of this many units: blocks of one size,
  // small enough to come from the allocator's pools, where one growing
  // buffer would be copied on every growth. Long runs of spaces (the
  // indentation of deep trees) are kept as a position and a count, so a text
  // that is mostly indentation takes little memory.
  static constexpr std::size_t kBlockUnits = 16384;
  // Shorter runs of spaces are kept as units: a run kept aside costs more
  // to keep and to copy out than a few units.
  static constexpr std::uint64_t kShortestSpaceRun = 64;

  // Keeps a text of at most `mostKeptUnits` units.
  explicit KeepingSink(std::uint64_t mostKeptUnits) noexcept : mostKept_(mostKeptUnits) {}

  std::uint64_t size() const noexcept { return count_; }
  WideChar last() const noexcept { return last_; }
  // Whether every unit given is kept.
  bool keeping() const noexcept { return keeping_; }
  // The kept text (size() units while keeping()), handed over.
  KeptUnits takeText() noexcept {
    kept_.length = count_;
    return std::move(kept_);
  }

  void put(WideChar unit) {
    if (keeping_ && room()) *at_++ = unit;
    add(1);
    last_ = unit;
  }
  void append(const WideChar* text, std::size_t length) {
    if (length == 0) return;
    if (keeping_) keep(text, length);
    add(length);
    last_ = text[length - 1];
  }
  void appendSpaces(std::uint64_t count) {
    if (count == 0) return;
    if (keeping_) {
      if (count < kShortestSpaceRun) {
        keepSpacesInline(static_cast<std::size_t>(count));
      } else {
        keepSpaces(count);
      }
    }
    add(count);
    last_ = u' ';
  }
  template <std::size_t kMostUnits, typename Format>
  void appendFormatted(Format format) {
    if (keeping_ && blockRoom() >= kMostUnits) {
      const std::size_t length = format(at_);
      at_ += length;
      add(length);
      last_ = at_[-1];
      return;
    }
    WideChar text[kMostUnits];
    append(text, format(text));
  }

 private:
  std::size_t blockRoom() const noexcept { return static_cast<std::size_t>(blockEnd_ - at_); }

  void keep(const WideChar* text, std::size_t length) noexcept {
    while (length != 0 && room()) {
      const std::size_t piece = std::min(length, blockRoom());
      std::memcpy(at_, text, piece * sizeof(WideChar));
      at_ += piece;
      text += piece;
      length -= piece;
    }
  }
  void keepSpacesInline(std::size_t count) noexcept {
    while (count != 0 && room()) {
      const std::size_t piece = std::min(count, blockRoom());
      for (std::size_t k = 0; k < piece; ++k) at_[k] = u' ';
      at_ += piece;
      count -= piece;
    }
  }
  void keepSpaces(std::uint64_t count) noexcept {
    if (count_ + count > mostKept_) {
      stopKeeping();
      return;
    }
    try {
      kept_.spaceRuns.push_back({static_cast<std::uint32_t>(count_), static_cast<std::uint32_t>(count)});
    } catch (...) {
      stopKeeping();
    }
  }
  void add(std::uint64_t units) {
    count_ += units;
    if (count_ > Writer::kMaxTextLength) throw TextTooLong();
  }
  // Makes room for one more unit: in the current block, or in a new one once
  // it is full (so every block but the last is full); false, with keeping
  // stopped and the kept text released, when that would pass the bound or
  // memory runs out.
  bool room() noexcept {
    if (blockRoom() != 0) return true;
    if (count_ + kBlockUnits > mostKept_) return stopKeeping();
    try {
      kept_.blocks.push_back(std::unique_ptr<WideChar[]>(new WideChar[kBlockUnits]));
    } catch (...) {
      return stopKeeping();
    }
    at_ = kept_.blocks.back().get();
    blockEnd_ = at_ + kBlockUnits;
    return true;
  }
  bool stopKeeping() noexcept {
    keeping_ = false;
    kept_ = KeptUnits();
    at_ = blockEnd_ = nullptr;
    return false;
  }

  std::uint64_t mostKept_;
  KeptUnits kept_;
  WideChar* at_ = nullptr;
  WideChar* blockEnd_ = nullptr;
  std::uint64_t count_ = 0;
  WideChar last_ = 0;
  bool keeping_ = true;
};

// The whole text that `writer` gives for `value`, counted first and then
// written into a string made to that length: the same two walks a caller of
// the copy-out makes. Defined here, inline, so that nothing of it is in the
// library unless a caller uses it.
template <typename TextWriter>
WideString wholeText(const TextWriter& writer, const Value& value) {
  CountingSink counter;
  writer.writeTo(value, counter);
  WideString text(static_cast<std::size_t>(counter.size()), u'\0');
  BufferSink sink(&text[0], text.size());
  writer.writeTo(value, sink);
  return text;
}

}  // namespace Json
