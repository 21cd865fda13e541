// Containers filled in one go: a run of entries built elsewhere (the
// Reader's own stacks) relocated into storage made to measure.

#include <algorithm>
#include <cstring>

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
                         MemberSorter& sorter) {
  if (count == 0) return;
  if (strictlyAscending(members, count)) {
    std::size_t nameUnits = 0;
    for (std::uint32_t k = 0; k < count; ++k) nameUnits += members[k].apartNameUnits();
    Container* container = allocateContainer(true, count, nameUnits);
    std::memcpy(static_cast<void*>(container->members()), static_cast<const void*>(members),
                sizeof(Member) * count);
    WideChar* area = nameAreaOf(*container, count);
    for (std::uint32_t k = 0; k < count; ++k) container->members()[k].moveNameInto(area);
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
  Container* container = allocateContainer(true, distinct, nameUnits);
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
    std::memcpy(static_cast<void*>(container->members() + placed), static_cast<const void*>(&member),
                sizeof(Member));
    container->members()[placed].moveNameInto(area);
    ++placed;
  }
  container->count = placed;
  payload_.container = container;
}

}  // namespace Json
