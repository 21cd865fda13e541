#include "json/value/member_sorter.h"

#include <algorithm>
#include <cstring>

#include "json/value/entry_key.h"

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
  // <0, 0 or >0 as compareNames gives for the names at positions a and b.
  const auto compare = [this, members](std::uint32_t a, std::uint32_t b) noexcept {
    const Key& left = keys_[a];
    const Key& right = keys_[b];
    if (left.head != right.head) return left.head < right.head ? -1 : 1;
    if (holdsNul(left.head)) return 0;
    if (left.next != right.next) return left.next < right.next ? -1 : 1;
    if (holdsNul(left.next)) return 0;
    return compareNames(members[a].name() + 8, members[b].name() + 8);
  };
  std::sort(scratch_.begin(), scratch_.end(), [&compare](std::uint32_t a, std::uint32_t b) {
    const int byName = compare(a, b);
    return byName < 0 || (byName == 0 && a < b);
  });
  std::uint32_t distinct = count;
  for (std::uint32_t k = 0; k < count; ++k) {
    const bool repeated = k + 1 < count && compare(scratch_[k], scratch_[k + 1]) == 0;
    sorted_[k] = SortedMember{scratch_[k], repeated};
    if (repeated) --distinct;
  }
  return distinct;
}

// A remembered shape whose names are those of `members`, unit for unit.
const MemberSorter::Shape* MemberSorter::find(const Member* members, std::uint32_t count) const noexcept {
  for (const Shape& shape : shapes_) {
    if (shape.count != count || shape.digest != digest_) continue;
    if (std::memcmp(shape.keys.data(), keys_.data(), count * sizeof(Key)) != 0) continue;
    const WideChar* tail = shape.tails.data();
    bool same = true;
    for (std::uint32_t k = 0; k < count && same; ++k) {
      if (holdsNul(keys_[k].head) || holdsNul(keys_[k].next)) continue;
      const WideChar* rest = members[k].name() + 8;
      same = compareNames(rest, tail) == 0;
      tail += wideLength(tail) + 1;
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
  for (std::uint32_t k = 0; k < count; ++k) {
    if (holdsNul(keys_[k].head) || holdsNul(keys_[k].next)) continue;
    shape.tails.append(members[k].name() + 8);
    shape.tails.push_back(0);
  }
  shape.order = sorted_;
  shape.distinct = distinct;
  shape.count = count;
}

}  // namespace Json
