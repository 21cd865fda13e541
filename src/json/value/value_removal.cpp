// Removing one member of an Object or one element of an Array. A removed
// subtree is released at once. Nothing that stays behind in an Object
// moves; in an Array the elements after the removed index move down by one,
// taking their comments along, and the gaps of a sparse array stay gaps.

#include <cstddef>
#include <new>
#include <utility>

#include "json/value/container.h"
#include "json/value/value.h"

namespace Json {
namespace {

// Replaces `slot` with a plain Null without comments, releasing what it held.
void emptySlot(Value& slot) noexcept {
  slot.~Value();
  new (&slot) Value();
}

// The dense elements of an Array in index order: the base run, then the
// growth blocks.
class DenseSlots {
 public:
  explicit DenseSlots(Container& container) noexcept : container_(container) {}

  Value& at(std::uint32_t index) noexcept {
    if (index < container_.count) return container_.elements()[index];
    for (GrowthBlock& block : container_.growth->blocks) {
      if (index - block.first < block.used) return block.elements[index - block.first];
    }
    return container_.elements()[0];  // not reached: every dense index is stored
  }

  // Drops the last dense element, which the caller has emptied. A growth
  // block left without elements is freed, so appending starts again in the
  // block that holds the new last element.
  void dropLast() noexcept {
    ContainerGrowth* growth = container_.growth;
    if (growth != nullptr && !growth->blocks.empty()) {
      GrowthBlock& block = growth->blocks.back();
      if (--block.used == 0) {
        ::operator delete(block.elements);
        growth->blocks.pop_back();
      }
    } else {
      --container_.count;
    }
    if (growth != nullptr) --growth->denseCount;
  }

 private:
  Container& container_;
};

// Gives every sparse element above `index` the index below its own. The map
// nodes are re-keyed where they are, so nothing is allocated.
void shiftSparseDown(EntryMap& sparse, std::uint32_t index) noexcept {
  EntryMap shifted;
  auto from = sparse.upper_bound(EntryKey(index));
  while (from != sparse.end()) {
    auto node = sparse.extract(from++);
    EntryKey& key = node.key();
    const std::uint32_t lower = key.index() - 1;
    key.~EntryKey();
    new (&key) EntryKey(lower);
    shifted.insert(shifted.end(), std::move(node));
  }
  sparse.merge(shifted);
}

// The position of `member` in the base run of `container`, or count when it
// lives elsewhere (in the map of later members).
std::size_t basePosition(const Container& container, const Value* member) noexcept {
  const Member* first = container.members();
  for (std::size_t position = 0; position < container.count; ++position) {
    if (&first[position].value == member) return position;
  }
  return container.count;
}

}  // namespace

bool Value::removeMember(const WideChar* name) {
  if (!isObject() || name == nullptr || payload_.container == nullptr) return false;
  const Value* found = &memberOrNull(name);
  if (found == &staticNull) return false;
  Container& container = *payload_.container;
  const std::size_t position = basePosition(container, found);
  if (position == container.count) {
    EntryMap& later = container.growth->map;
    later.erase(later.find(EntryKey(name, KeyPolicy::Borrowed)));
    return true;
  }
  // The marks are made room for first: that is all that can fail.
  ContainerGrowth& growth = growthOf(container);
  if (growth.removedFromBase.empty()) growth.removedFromBase.resize(container.count, false);
  emptySlot(container.members()[position].value);
  growth.removedFromBase[position] = true;
  ++growth.removedCount;
  return true;
}

bool Value::removeElement(std::uint32_t index) {
  if (!isArray() || index >= size()) return false;
  Container& container = *payload_.container;
  const std::uint64_t oldSize = size();
  // Removing the last index must not let the size fall past the gaps before
  // it: the element before it is stored (as Null) if it is a gap, which is
  // the only step that can fail.
  if (index == oldSize - 1 && index != 0) (*this)[index - 1];
  const std::uint32_t dense = container.denseCount();
  if (index < dense) {
    DenseSlots slots(container);
    emptySlot(slots.at(index));
    for (std::uint32_t at = index; at + 1 < dense; ++at) {
      Value& next = slots.at(at + 1);
      new (&slots.at(at)) Value(std::move(next));
    }
    emptySlot(slots.at(dense - 1));
    slots.dropLast();
  } else {
    EntryMap& sparse = container.growth->map;
    auto stored = sparse.find(EntryKey(index));
    if (stored != sparse.end()) sparse.erase(stored);
  }
  if (container.growth != nullptr) shiftSparseDown(container.growth->map, index);
  return true;
}

}  // namespace Json
