// Containers filled in one go: a run of entries built elsewhere (the
// Reader's own stacks) relocated into storage made to measure.

#include <algorithm>
#include <cstring>
#include <numeric>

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

// Sorts `order` (positions into `members`) by name, equal names in text order.
void sortByName(const Member* members, std::vector<std::uint32_t>& order) noexcept {
  std::sort(order.begin(), order.end(), [members](std::uint32_t a, std::uint32_t b) {
    const int byName = compareNames(members[a].name(), members[b].name());
    return byName < 0 || (byName == 0 && a < b);
  });
}

std::uint32_t countDistinct(const Member* members, const std::vector<std::uint32_t>& order) noexcept {
  std::uint32_t distinct = 0;
  for (std::size_t k = 0; k < order.size(); ++k) {
    if (k == 0 || compareNames(members[order[k - 1]].name(), members[order[k]].name()) != 0) ++distinct;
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
                         std::vector<std::uint32_t>& order) {
  if (count == 0) return;
  if (strictlyAscending(members, count)) {
    Container* container = allocateContainer(true, count);
    std::memcpy(static_cast<void*>(container->members()), static_cast<const void*>(members),
                sizeof(Member) * count);
    container->count = count;
    payload_.container = container;
    return;
  }
  order.resize(count);
  std::iota(order.begin(), order.end(), 0u);
  sortByName(members, order);
  Container* container = allocateContainer(true, countDistinct(members, order));
  // Nothing can fail from here on. Each run of one name folds into its last
  // member, as if every occurrence had been assigned to one member in turn.
  std::uint32_t placed = 0;
  for (std::size_t k = 0; k < order.size(); ++k) {
    Member& member = members[order[k]];
    const bool lastOfName = k + 1 == order.size() ||
                            compareNames(member.name(), members[order[k + 1]].name()) != 0;
    if (!lastOfName) {
      Member& later = members[order[k + 1]];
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
