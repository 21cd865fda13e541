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

#include "json/value/object_map.h"
#include "json/value/value.h"

namespace Json {

// One stored entry: an element (index) or a member (name) and its value.
class Entry {
 public:
  explicit Entry(const ObjectMapEntries::value_type& node) noexcept : node_(&node) {}
  // The index of an element; meaningless for a member.
  std::uint32_t index() const noexcept { return node_->first.index(); }
  // The name of a member (NUL-terminated); null for an element.
  const WideChar* name() const noexcept { return node_->first.name(); }
  const Value& value() const noexcept { return node_->second; }

 private:
  const ObjectMapEntries::value_type* node_;
};

class EntryIterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = Entry;
  using difference_type = std::ptrdiff_t;
  using pointer = void;
  using reference = Entry;

  EntryIterator() = default;
  explicit EntryIterator(ObjectMapEntries::const_iterator at) noexcept : at_(at) {}

  Entry operator*() const noexcept { return Entry(*at_); }
  EntryIterator& operator++() noexcept {
    ++at_;
    return *this;
  }
  bool operator==(const EntryIterator& other) const noexcept { return at_ == other.at_; }
  bool operator!=(const EntryIterator& other) const noexcept { return at_ != other.at_; }

 private:
  ObjectMapEntries::const_iterator at_{};
};

class Entries {
 public:
  // The entries of `container`; no entries for a value of any other kind.
  explicit Entries(const Value& container) noexcept : map_(container.objectMap()) {}

  EntryIterator begin() const noexcept {
    return map_ == nullptr ? EntryIterator() : EntryIterator(map_->entries.begin());
  }
  EntryIterator end() const noexcept {
    return map_ == nullptr ? EntryIterator() : EntryIterator(map_->entries.end());
  }
  bool empty() const noexcept { return map_ == nullptr || map_->entries.empty(); }
  // The number of stored entries (for an Array not its size: missing
  // indices are not stored).
  std::size_t count() const noexcept { return map_ == nullptr ? 0 : map_->entries.size(); }

 private:
  const ObjectMap* map_;
};

inline Entries Value::entries() const noexcept { return Entries(*this); }

}  // namespace Json
