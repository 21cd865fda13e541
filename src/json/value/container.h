#pragma once
// Container: the storage of a non-empty Array or Object. The forms, and
// where each one lives:
//
// - The base run: the entries a container starts with, made to measure in
//   one piece with the Container header in front. A tree the Reader or a
//   deep copy builds takes the piece from a slab (json/value/slab.h; `block`
//   names its slab block), anything else from the heap (`block` null).
// - Array growth blocks (ContainerGrowth::blocks): heap runs of the
//   elements appended later at the next index, each as large as the array
//   was when it was made, in index order.
// - The sparse map (ContainerGrowth::map, an EntryMap): an Array's elements
//   at any other index, all beyond the dense ones, and an Object's members
//   added after it was built. Iteration merges it with the runs.
// - Member names: a name of fewer than Member::kInlineUnits units is held
//   inline in its member. A longer one of the base run is borrowed from the
//   name area that follows the run in the same piece; a member made
//   elsewhere may own a heap copy instead, and a map key owns its copy.
//
// An Array's base run holds elements 0 to count - 1 in index order; an
// Object's, members sorted by name. An empty Array or Object holds no
// Container at all. No entry ever moves while its container lives, whatever
// is added to it.

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "json/value/entry_map.h"
#include "json/value/member.h"
#include "json/value/value.h"

namespace Json {

class Slab;
struct SlabBlock;

// A run of elements appended after the base run, in index order.
struct GrowthBlock {
  Value* elements;
  std::uint32_t first;     // index of elements[0]
  std::uint32_t used;
  std::uint32_t capacity;
};

struct ContainerGrowth {
  std::vector<GrowthBlock> blocks;  // arrays only
  Container* nextToRelease = nullptr;  // see Container::growth
  std::uint32_t denseCount = 0;     // arrays: elements 0 .. denseCount - 1 all exist
  EntryMap map;                     // arrays: the sparse part; objects: members added later
  // Objects: which members of the base run were removed (by position; empty
  // until the first removal). A removed member keeps its name there, so the
  // run stays sorted, and holds a Null value; lookups and walks pass over it.
  std::vector<bool> removedFromBase;
  std::uint32_t removedCount = 0;

  bool isRemovedFromBase(std::size_t position) const noexcept {
    return removedCount != 0 && removedFromBase[position];
  }
};

// Aligned like the entries that follow it, on every build.
struct alignas(8) Container {
  std::uint32_t count;     // entries in the base run
  std::uint32_t isObject;  // 1 for an Object's members, 0 for an Array's elements
  // Null until something is added after the base run. While a tree is
  // released, containers waiting for their turn are linked through it, so a
  // tree of any depth is released without recursion and without allocating
  // (json/value/value_tree_release.cpp); the header stays three words.
  ContainerGrowth* growth;
  SlabBlock* block;        // the slab block of this piece; null for a heap one

  Value* elements() noexcept { return reinterpret_cast<Value*>(this + 1); }
  const Value* elements() const noexcept { return reinterpret_cast<const Value*>(this + 1); }
  Member* members() noexcept { return reinterpret_cast<Member*>(this + 1); }
  const Member* members() const noexcept { return reinterpret_cast<const Member*>(this + 1); }

  // Array: the number of elements from index 0 on without a gap.
  std::uint32_t denseCount() const noexcept { return growth == nullptr ? count : growth->denseCount; }
  // Every stored entry.
  std::size_t entryCount() const noexcept;
};

static_assert(sizeof(Container) % alignof(Member) == 0 && sizeof(Container) % alignof(Value) == 0,
              "entries follow the header without padding");

// A container with room for `capacity` entries of its kind and none built
// (count 0), and after them room for `nameUnits` units of member names kept
// apart (nameAreaOf): from the heap, or from `slab` when there is one.
// Throws std::bad_alloc.
Container* allocateContainer(bool isObject, std::uint32_t capacity, std::size_t nameUnits = 0);
Container* allocateContainer(Slab* slab, bool isObject, std::uint32_t capacity, std::size_t nameUnits);
// Gives back the memory of a container whose entries and growth are gone.
void releaseContainerMemory(Container* container) noexcept;
// The name area of an Object's container allocated for `capacity` members.
inline WideChar* nameAreaOf(Container& container, std::uint32_t capacity) noexcept {
  return reinterpret_cast<WideChar*>(container.members() + capacity);
}
// The growth part of `container`, created when missing. Throws std::bad_alloc.
ContainerGrowth& growthOf(Container& container);

}  // namespace Json
