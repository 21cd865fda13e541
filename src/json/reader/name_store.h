#pragma once
// NameStore: the long member names of the objects the Reader has open, kept
// until their object closes and copies them into its own storage. Names are
// stored last in, first out, in blocks that never move, so a member on the
// Reader's stack can point at its name; a block is reused once freed.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "json/text/wide_text.h"

namespace Json {

class NameStore {
 public:
  // Where the store stands; release() frees every name stored after it.
  struct Mark {
    std::size_t block;
    std::size_t used;
  };

  Mark mark() const noexcept { return Mark{current_, used_}; }
  void release(Mark mark) noexcept {
    current_ = mark.block;
    used_ = mark.used;
  }
  void clear() noexcept { release(Mark{0, 0}); }

  // A NUL-terminated copy of `length` units of `text`, valid until released.
  // Throws std::bad_alloc.
  const WideChar* store(const WideChar* text, std::uint32_t length) {
    const std::size_t units = static_cast<std::size_t>(length) + 1;
    if (blocks_.empty() || blocks_[current_].size - used_ < units) moveToBlockFor(units);
    WideChar* name = blocks_[current_].units.get() + used_;
    std::memcpy(name, text, length * sizeof(WideChar));
    name[length] = 0;
    used_ += units;
    return name;
  }

 private:
  static constexpr std::size_t kBlockUnits = 16384;

  struct Block {
    std::unique_ptr<WideChar[]> units;
    std::size_t size;
  };

  // Makes the block after the current one (a new one if none fits) current.
  void moveToBlockFor(std::size_t units) {
    const std::size_t next = blocks_.empty() ? 0 : current_ + 1;
    if (next == blocks_.size() || blocks_[next].size < units) {
      const std::size_t size = units > kBlockUnits ? units : kBlockUnits;
      blocks_.reserve(blocks_.size() + 1);
      Block block{std::unique_ptr<WideChar[]>(new WideChar[size]), size};
      blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(next), std::move(block));
    }
    current_ = next;
    used_ = 0;
  }

  std::vector<Block> blocks_;
  std::size_t current_ = 0;
  std::size_t used_ = 0;
};

}  // namespace Json
