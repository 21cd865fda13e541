#pragma once
// The stored entries of a container, in key order: the elements of an Array
// with their indices (missing indices have no entry), the members of an
// Object with their names. Walking a container outside the value model goes
// through this view only, so how entries are stored stays the value model's
// own business. A view and its iterators are valid until the container
// changes.

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "json/value/container.h"
#include "json/value/value.h"

namespace Json {

// One stored entry: an element (index) or a member (name) and its value.
class Entry {
 public:
  Entry(const Value* value, const WideChar* name, std::uint32_t index) noexcept
      : value_(value), name_(name), index_(index) {}
  // The index of an element; meaningless for a member.
  std::uint32_t index() const noexcept { return index_; }
  // The name of a member (NUL-terminated); null for an element.
  const WideChar* name() const noexcept { return name_; }
  const Value& value() const noexcept { return *value_; }

 private:
  const Value* value_;
  const WideChar* name_;
  std::uint32_t index_;
};

// Walks the base run, then (arrays) the growth blocks and the sparse map, or
// (objects) the base run and the map of later members merged by name. The
// common case, a step inside one run, is inline; the rest is in entries.cpp.
class EntryIterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = Entry;
  using difference_type = std::ptrdiff_t;
  using pointer = void;
  using reference = Entry;

  EntryIterator() = default;
  // The first entry of `container` (which may be null: no entries).
  explicit EntryIterator(const Container* container) noexcept;

  Entry operator*() const noexcept {
    if (inMap_) return Entry(&mapAt_->second, mapAt_->first.name(), mapAt_->first.index());
    if (isObject_) {
      const Member* member = static_cast<const Member*>(at_);
      return Entry(&member->value, member->name(), 0);
    }
    return Entry(static_cast<const Value*>(at_), nullptr, index_);
  }
  EntryIterator& operator++() noexcept {
    --remaining_;
    if (plainRun_ && remaining_ != 0) {
      if (isObject_) {
        at_ = static_cast<const Member*>(at_) + 1;
      } else {
        at_ = static_cast<const Value*>(at_) + 1;
        ++index_;
      }
      if (at_ != runEnd_) return *this;
      at_ = nullptr;
    }
    if (remaining_ != 0) advance();
    return *this;
  }
  // Iterators of one view compare by how many entries they have left.
  bool operator==(const EntryIterator& other) const noexcept { return remaining_ == other.remaining_; }
  bool operator!=(const EntryIterator& other) const noexcept { return remaining_ != other.remaining_; }

 private:
  void advance() noexcept;
  void startArrayRun() noexcept;
  void pickObjectEntry() noexcept;

  const Container* container_ = nullptr;
  const void* at_ = nullptr;      // the current entry of a run; null once runs are done
  const void* runEnd_ = nullptr;
  std::size_t remaining_ = 0;     // entries from this one to the end
  EntryMap::const_iterator mapAt_{};
  std::uint32_t index_ = 0;       // the index of an element in a run
  std::uint32_t nextBlock_ = 0;   // arrays: the growth block after the current run
  const Member* baseEnd_ = nullptr;  // objects: the end of the base run
  bool isObject_ = false;
  bool inMap_ = false;     // the current entry is *mapAt_
  bool plainRun_ = false;  // the current entry is in a run and the next one follows it there
};

class Entries {
 public:
  // The entries of `container`; no entries for a value of any other kind.
  explicit Entries(const Value& container) noexcept : container_(container.storage()) {}

  EntryIterator begin() const noexcept { return EntryIterator(container_); }
  EntryIterator end() const noexcept { return EntryIterator(); }
  bool empty() const noexcept { return count() == 0; }
  // The number of stored entries (for an Array not its size: missing
  // indices are not stored).
  std::size_t count() const noexcept { return container_ == nullptr ? 0 : container_->entryCount(); }

 private:
  const Container* container_;
};

inline std::size_t Container::entryCount() const noexcept {
  if (growth == nullptr) return count;
  return (isObject ? count - growth->removedCount : growth->denseCount) + growth->map.size();
}

inline EntryIterator::EntryIterator(const Container* container) noexcept : container_(container) {
  if (container == nullptr) return;
  remaining_ = container->entryCount();
  if (remaining_ == 0) return;
  isObject_ = container->isObject != 0;
  if (isObject_) {
    at_ = container->members();
    baseEnd_ = container->members() + container->count;
    if (container->growth == nullptr) {
      runEnd_ = baseEnd_;
      plainRun_ = true;
    } else {
      mapAt_ = container->growth->map.begin();
      pickObjectEntry();
    }
    return;
  }
  plainRun_ = true;
  if (container->count == 0) {
    startArrayRun();
  } else {
    at_ = container->elements();
    runEnd_ = container->elements() + container->count;
  }
}

inline Entries Value::entries() const noexcept { return Entries(*this); }

}  // namespace Json
