#pragma once
// MemberSorter: puts the members of an object being closed into name order.
// Documents repeat the same object shape (the same names in the same text
// order) again and again, so the sorter remembers the order it found for the
// last few shapes and reuses it when every name matches.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "json/value/member.h"
#include "json/text/wide_text.h"

namespace Json {

// One member in name order: where it stands in text order, and whether the
// member after it in name order has the same name.
struct SortedMember {
  std::uint32_t position;
  bool sameNameFollows;
};

class MemberSorter {
 public:
  // Sorts members [0, count) by name, equal names in text order. Returns the
  // number of distinct names; the order is in order() until the next call.
  // Throws std::bad_alloc.
  std::uint32_t sort(const Member* members, std::uint32_t count);
  const std::vector<SortedMember>& order() const noexcept { return *order_; }

 private:
  // A name's first eight units as two numbers that order like the units do.
  struct Key {
    std::uint64_t head;  // units 0 to 3, the first in the high bits
    std::uint64_t next;  // units 4 to 7; 0 when the name ends in the first four
  };
  struct Shape {
    std::uint32_t count = 0;  // 0: unused
    std::uint64_t digest = 0; // of the keys
    std::vector<Key> keys;    // in text order
    WideString tails;         // the units after the eighth of each longer name, each with its NUL
    std::vector<std::uint32_t> tailLengths;  // of those tails, in the same order
    std::vector<SortedMember> order;
    std::uint32_t distinct = 0;
  };
  // Shapes of fewer members are sorted afresh: it costs less than a lookup.
  static constexpr std::uint32_t kLeastRemembered = 6;
  // Objects up to this size are sorted by insertion, larger ones by merging
  // the runs already in order.
  static constexpr std::uint32_t kInsertionSortMost = 12;
  static constexpr std::size_t kShapes = 8;

  void computeKeys(const Member* members, std::uint32_t count);
  const Shape* find(const Member* members, std::uint32_t count) const noexcept;
  std::uint32_t sortAfresh(const Member* members, std::uint32_t count);
  template <typename Less>
  void mergeRuns(std::uint32_t count, const Less& less);
  void remember(const Member* members, std::uint32_t count, std::uint32_t distinct);

  std::vector<Key> keys_;  // of the members being sorted, in text order
  std::uint64_t digest_ = 0;
  std::vector<SortedMember> sorted_;
  std::vector<std::uint32_t> scratch_;  // positions being put in order
  std::vector<std::uint32_t> merged_;   // the positions of a merge step
  std::vector<std::uint32_t> runs_;     // where each ascending run of scratch_ starts
  const std::vector<SortedMember>* order_ = &sorted_;
  Shape shapes_[kShapes];
  std::size_t nextShape_ = 0;
};

}  // namespace Json
