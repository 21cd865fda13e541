#include "json/value/member_sorter.h"

#include <algorithm>
#include <cstring>

#include "json/value/entry_key.h"
#include "unicode/text_length.h"

namespace Json {
namespace {

// Four units from `name` as one number: the first in the high bits, so that
// numbers compare as the units do, a NUL (a name that ended) lowest.
std::uint64_t fourUnits(const WideChar* name) noexcept {
  return (std::uint64_t{name[0]} << 48) | (std::uint64_t{name[1]} << 32) | (std::uint64_t{name[2]} << 16) |
         std::uint64_t{name[3]};
}

bool holdsNul(std::uint64_t units) noexcept {
  return (units & 0xFFFF000000000000u) == 0 || (units & 0xFFFF00000000u) == 0 || (units & 0xFFFF0000u) == 0 ||
         (units & 0xFFFFu) == 0;
}

// True when `name` is the `length` units of `tail` and ends there. Stops at
// the first unit that differs, so it never reads past the NUL of `name`.
bool sameTail(const WideChar* name, const WideChar* tail, std::uint32_t length) noexcept {
  for (std::uint32_t i = 0; i < length; ++i) {
    if (name[i] != tail[i]) return false;
  }
  return name[length] == 0;
}

}  // namespace

// Every member name has at least eight readable units (see Member::name).
void MemberSorter::computeKeys(const Member* members, std::uint32_t count) {
  keys_.resize(count);
  std::uint64_t digest = count;
  for (std::uint32_t k = 0; k < count; ++k) {
    const WideChar* name = members[k].name();
    const std::uint64_t head = fourUnits(name);
    const std::uint64_t next = holdsNul(head) ? 0 : fourUnits(name + 4);
    keys_[k] = Key{head, next};
    digest = (digest ^ head ^ (next << 1)) * 0x100000001B3u;
  }
  digest_ = digest;
}

std::uint32_t MemberSorter::sort(const Member* members, std::uint32_t count) {
  computeKeys(members, count);
  if (count >= kLeastRemembered) {
    if (const Shape* shape = find(members, count)) {
      order_ = &shape->order;
      return shape->distinct;
    }
  }
  order_ = &sorted_;
  const std::uint32_t distinct = sortAfresh(members, count);
  if (count >= kLeastRemembered) remember(members, count, distinct);
  return distinct;
}

std::uint32_t MemberSorter::sortAfresh(const Member* members, std::uint32_t count) {
  scratch_.resize(count);
  sorted_.resize(count);
  for (std::uint32_t k = 0; k < count; ++k) scratch_[k] = k;
  // <0, 0 or >0 as compareNames gives for the names at positions a and b;
  // the member's own name is read only when the first eight units agree.
  const auto compare = [this, members](std::uint32_t a, std::uint32_t b) noexcept {
    const Key& left = keys_[a];
    const Key& right = keys_[b];
    if (left.head != right.head) return left.head < right.head ? -1 : 1;
    if (holdsNul(left.head)) return 0;
    if (left.next != right.next) return left.next < right.next ? -1 : 1;
    if (holdsNul(left.next)) return 0;
    return compareNames(members[a].name() + 8, members[b].name() + 8);
  };
  mergeRuns(count, [&compare](std::uint32_t a, std::uint32_t b) { return compare(a, b) < 0; });
  std::uint32_t distinct = count;
  for (std::uint32_t k = 0; k < count; ++k) {
    const bool repeated = k + 1 < count && compare(scratch_[k], scratch_[k + 1]) == 0;
    sorted_[k] = SortedMember{scratch_[k], repeated};
    if (repeated) --distinct;
  }
  return distinct;
}

// A natural merge sort of scratch_ (the positions in text order): the runs
// already in order are found in one pass, then merged pairwise. Names come
// in order more often than not, in whole objects or in long stretches, and
// each of those costs one comparison per member. Equal names keep their
// text order: a run never breaks between them, and a merge takes from the
// earlier run first.
template <typename Less>
void MemberSorter::mergeRuns(std::uint32_t count, const Less& less) {
  // A small object is sorted by insertion: as cheap on names in order, and
  // without the bookkeeping of runs that costs more than it saves there.
  if (count <= kInsertionSortMost) {
    for (std::uint32_t k = 1; k < count; ++k) {
      const std::uint32_t moving = scratch_[k];
      std::uint32_t at = k;
      for (; at != 0 && less(moving, scratch_[at - 1]); --at) scratch_[at] = scratch_[at - 1];
      scratch_[at] = moving;
    }
    return;
  }
  runs_.clear();
  runs_.push_back(0);
  for (std::uint32_t k = 1; k < count; ++k) {
    if (less(scratch_[k], scratch_[k - 1])) runs_.push_back(k);
  }
  if (runs_.size() == 1) return;
  runs_.push_back(count);
  merged_.resize(count);
  while (runs_.size() > 2) {
    // Runs i and i + 1 become one, for every even i; an odd last run is copied.
    std::size_t kept = 0;
    std::size_t i = 0;
    for (; i + 2 < runs_.size(); i += 2) {
      const auto first = scratch_.begin();
      std::merge(first + runs_[i], first + runs_[i + 1], first + runs_[i + 1], first + runs_[i + 2],
                 merged_.begin() + runs_[i], less);
      runs_[kept++] = runs_[i];
    }
    if (i + 1 < runs_.size()) {
      std::copy(scratch_.begin() + runs_[i], scratch_.begin() + runs_[i + 1], merged_.begin() + runs_[i]);
      runs_[kept++] = runs_[i];
    }
    runs_[kept++] = count;
    runs_.resize(kept);
    scratch_.swap(merged_);
  }
}

// A remembered shape whose names are those of `members`, unit for unit.
const MemberSorter::Shape* MemberSorter::find(const Member* members, std::uint32_t count) const noexcept {
  for (const Shape& shape : shapes_) {
    if (shape.count != count || shape.digest != digest_) continue;
    if (std::memcmp(shape.keys.data(), keys_.data(), count * sizeof(Key)) != 0) continue;
    const WideChar* tail = shape.tails.data();
    const std::uint32_t* length = shape.tailLengths.data();
    bool same = true;
    for (std::uint32_t k = 0; k < count && same; ++k) {
      if (holdsNul(keys_[k].head) || holdsNul(keys_[k].next)) continue;
      same = sameTail(members[k].name() + 8, tail, *length);
      tail += *length++ + 1;
    }
    if (same) return &shape;
  }
  return nullptr;
}

void MemberSorter::remember(const Member* members, std::uint32_t count, std::uint32_t distinct) {
  Shape& shape = shapes_[nextShape_];
  nextShape_ = (nextShape_ + 1) % kShapes;
  shape.count = 0;  // unusable until complete, should an allocation fail
  shape.keys = keys_;
  shape.digest = digest_;
  shape.tails.clear();
  shape.tailLengths.clear();
  for (std::uint32_t k = 0; k < count; ++k) {
    if (holdsNul(keys_[k].head) || holdsNul(keys_[k].next)) continue;
    const WideChar* tail = members[k].name() + 8;
    const std::size_t length = Unicode::unitsBeforeNul(tail);
    shape.tails.append(tail, length);
    shape.tails.push_back(0);
    shape.tailLengths.push_back(static_cast<std::uint32_t>(length));
  }
  shape.order = sorted_;
  shape.distinct = distinct;
  shape.count = count;
}

}  // namespace Json
