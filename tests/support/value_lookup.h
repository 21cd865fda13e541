#pragma once
// Read-only lookups of Json::Value that only tests need: an Array's element
// by index without creating it, and whether a comment slot is filled.

#include <cstdint>
#include <unordered_map>

#include "json/value/entries.h"
#include "json/value/value.h"

namespace vorn_test {

// The stored elements of an Array, by index, from one walk of its entries;
// missing indices, and every index of a value of another kind, give staticNull.
class ElementLookup {
 public:
  explicit ElementLookup(const Json::Value& array) {
    if (!array.isArray()) return;
    for (const Json::Entry entry : array.entries()) stored_.emplace(entry.index(), &entry.value());
  }
  const Json::Value& at(std::uint32_t index) const {
    const auto found = stored_.find(index);
    return found == stored_.end() ? Json::staticNull : *found->second;
  }

 private:
  std::unordered_map<std::uint32_t, const Json::Value*> stored_;
};

inline const Json::Value& elementOrNull(const Json::Value& array, std::uint32_t index) {
  return ElementLookup(array).at(index);
}

inline bool hasComment(const Json::Value& value, Json::CommentSlot slot) {
  return value.commentText(slot) != nullptr;
}

}  // namespace vorn_test
