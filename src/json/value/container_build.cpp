// Containers filled in one go: a run of entries built elsewhere (the
// Reader's own stacks) relocated into storage made to measure.

#include <algorithm>
#include <cstring>

#include "json/value/container.h"
#include "json/value/value.h"

namespace Json {
namespace {

bool strictlyAscending(const Member* members, std::uint32_t count) noexcept {
  for (std::uint32_t k = 1; k < count; ++k) {
    if (compareNames(members[k - 1].name(), members[k].name()) >= 0) return false;
  }
  return true;
}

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

// <0, 0 or >0 as compareNames gives for the two names.
int compareKeys(const MemberSortKey& a, const MemberSortKey& b) noexcept {
  if (a.head != b.head) return a.head < b.head ? -1 : 1;
  if (holdsNul(a.head)) return 0;
  if (a.next != b.next) return a.next < b.next ? -1 : 1;
  if (holdsNul(a.next)) return 0;
  return compareNames(a.name + 8, b.name + 8);
}

// Sorts the members by name, equal names in text order, marks each key whose
// name the next one repeats, and returns the number of distinct names. Every
// member name has at least eight readable units (see Member::name).
std::uint32_t sortByName(const Member* members, std::uint32_t count, std::vector<MemberSortKey>& order) {
  order.resize(count);
  for (std::uint32_t k = 0; k < count; ++k) {
    const WideChar* name = members[k].name();
    const std::uint64_t head = fourUnits(name);
    order[k] = MemberSortKey{head, holdsNul(head) ? 0 : fourUnits(name + 4), name, k, false};
  }
  std::sort(order.begin(), order.end(), [](const MemberSortKey& a, const MemberSortKey& b) {
    const int byName = compareKeys(a, b);
    return byName < 0 || (byName == 0 && a.position < b.position);
  });
  std::uint32_t distinct = count;
  for (std::uint32_t k = 1; k < count; ++k) {
    if (compareKeys(order[k - 1], order[k]) == 0) {
      order[k - 1].sameNameFollows = true;
      --distinct;
    }
  }
  return distinct;
}

}  // namespace

void Value::adoptElements(Value* elements, std::uint32_t count) {
  if (count == 0) return;
  Container* container = allocateContainer(false, count);
  std::memcpy(static_cast<void*>(container->elements()), static_cast<const void*>(elements),
              sizeof(Value) * count);
  container->count = count;
  payload_.container = container;
}

void Value::adoptMembers(Member* members, std::uint32_t count, const Member* unassigned,
                         std::vector<MemberSortKey>& order) {
  if (count == 0) return;
  if (strictlyAscending(members, count)) {
    Container* container = allocateContainer(true, count);
    std::memcpy(static_cast<void*>(container->members()), static_cast<const void*>(members),
                sizeof(Member) * count);
    container->count = count;
    payload_.container = container;
    return;
  }
  Container* container = allocateContainer(true, sortByName(members, count, order));
  // Nothing can fail from here on. Each run of one name folds into its last
  // member, as if every occurrence had been assigned to one member in turn.
  std::uint32_t placed = 0;
  for (std::uint32_t k = 0; k < count; ++k) {
    Member& member = members[order[k].position];
    if (order[k].sameNameFollows) {
      Member& later = members[order[k + 1].position];
      if (&later == unassigned) later.value.swap(member.value);
      later.value.takeMissingComments(member.value);
      member.~Member();
      continue;
    }
    std::memcpy(static_cast<void*>(container->members() + placed), static_cast<const void*>(&member),
                sizeof(Member));
    ++placed;
  }
  container->count = placed;
  payload_.container = container;
}

}  // namespace Json
