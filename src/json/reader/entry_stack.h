#pragma once
// EntryStack: the entries of the containers the Reader has open, innermost
// last. Entries move with their move constructor when the stack grows; a
// closing container takes its entries over the same way, and the stack then
// forgets them.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <type_traits>
#include <new>
#include <utility>

namespace Json {

template <typename Entry>
class EntryStack {
  static_assert(std::is_nothrow_move_constructible<Entry>::value, "growing the stack must not fail half-way");

 public:
  EntryStack() = default;
  EntryStack(const EntryStack&) = delete;
  EntryStack& operator=(const EntryStack&) = delete;
  ~EntryStack() {
    clear();
    std::free(entries_);
  }

  std::uint32_t size() const noexcept { return size_; }
  Entry& operator[](std::uint32_t position) noexcept { return entries_[position]; }
  Entry* at(std::uint32_t position) noexcept { return entries_ + position; }

  // Room for one more entry, not yet built: build it there, then commit().
  // Throws std::bad_alloc; the stack is unchanged then.
  Entry* prepare() {
    if (size_ == capacity_) grow();
    return entries_ + size_;
  }
  void commit() noexcept { ++size_; }
  // A new default entry on top.
  Entry& push() {
    Entry* entry = new (prepare()) Entry();
    commit();
    return *entry;
  }
  // Drops the entries from `position` on without destroying them: they were
  // relocated or destroyed by whoever took them.
  void forgetFrom(std::uint32_t position) noexcept { size_ = position; }
  // Destroys the entries from `position` on.
  void destroyFrom(std::uint32_t position) noexcept {
    while (size_ > position) entries_[--size_].~Entry();
  }
  void clear() noexcept { destroyFrom(0); }

 private:
  void grow() {
    const std::size_t capacity = capacity_ == 0 ? 64 : 2 * static_cast<std::size_t>(capacity_);
    // Positions are 32-bit, and a 32-bit build cannot count every size.
    if (capacity > 0xFFFFFFFFu || capacity > static_cast<std::size_t>(-1) / sizeof(Entry)) {
      throw std::bad_alloc();
    }
    void* larger = std::malloc(capacity * sizeof(Entry));
    if (larger == nullptr) throw std::bad_alloc();
    Entry* moved = static_cast<Entry*>(larger);
    for (std::uint32_t k = 0; k < size_; ++k) {
      new (moved + k) Entry(std::move(entries_[k]));
      entries_[k].~Entry();
    }
    std::free(entries_);
    entries_ = static_cast<Entry*>(larger);
    capacity_ = static_cast<std::uint32_t>(capacity);
  }

  Entry* entries_ = nullptr;
  std::uint32_t size_ = 0;
  std::uint32_t capacity_ = 0;
};

}  // namespace Json
