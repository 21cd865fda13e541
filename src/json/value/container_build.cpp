// Containers filled in one go: a run of entries built elsewhere (the
// Reader's own stacks) moved into storage made to measure.

#include <algorithm>
#include <new>
#include <utility>

#include "json/value/container.h"
#include "json/value/member_sorter.h"
#include "json/value/value.h"

namespace Json {
namespace {

bool strictlyAscending(const Member* members, std::uint32_t count) noexcept {
  for (std::uint32_t k = 1; k < count; ++k) {
    if (compareNames(members[k - 1].name(), members[k].name()) >= 0) return false;
  }
  return true;
}

// Builds `entry` anew at `place` (raw storage); the old entry ends there
// without being destroyed, as a relocated object does.
template <typename Entry>
Entry* relocate(Entry& entry, Entry* place) noexcept {
  return new (place) Entry(entry, Value::Relocation{});
}

}  // namespace

void Value::adoptElements(Value* elements, std::uint32_t count, Slab* slab) {
  if (count == 0) return;
  Container* container = allocateContainer(slab, false, count, 0);
  for (std::uint32_t k = 0; k < count; ++k) relocate(elements[k], container->elements() + k);
  container->count = count;
  payload_.container = container;
}

void Value::adoptMembers(Member* members, std::uint32_t count, const Member* unassigned,
                         MemberSorter& sorter, Slab* slab) {
  if (count == 0) return;
  if (strictlyAscending(members, count)) {
    std::size_t nameUnits = 0;
    for (std::uint32_t k = 0; k < count; ++k) nameUnits += members[k].apartNameUnits();
    Container* container = allocateContainer(slab, true, count, nameUnits);
    WideChar* area = nameAreaOf(*container, count);
    for (std::uint32_t k = 0; k < count; ++k) {
      relocate(members[k], container->members() + k)->moveNameInto(area);
    }
    container->count = count;
    payload_.container = container;
    return;
  }
  const std::uint32_t distinct = sorter.sort(members, count);
  const std::vector<SortedMember>& order = sorter.order();
  // The comments of each run of one name gather in its last member first,
  // since joining them allocates.
  for (std::uint32_t k = 0; k + 1 < count; ++k) {
    if (order[k].sameNameFollows) {
      members[order[k + 1].position].value.takeEarlierComments(members[order[k].position].value);
    }
  }
  std::size_t nameUnits = 0;
  for (const SortedMember& sorted : order) {
    if (!sorted.sameNameFollows) nameUnits += members[sorted.position].apartNameUnits();
  }
  Container* container = allocateContainer(slab, true, distinct, nameUnits);
  WideChar* area = nameAreaOf(*container, distinct);
  // Nothing can fail from here on. Each run of one name folds into its last
  // member, as if every occurrence had been assigned to one member in turn.
  std::uint32_t placed = 0;
  for (std::uint32_t k = 0; k < count; ++k) {
    Member& member = members[order[k].position];
    if (order[k].sameNameFollows) {
      Member& later = members[order[k + 1].position];
      if (&later == unassigned) later.value.swap(member.value);
      member.~Member();
      continue;
    }
    relocate(member, container->members() + placed)->moveNameInto(area);
    ++placed;
  }
  container->count = placed;
  payload_.container = container;
}

}  // namespace Json
