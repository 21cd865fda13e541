#pragma once
// Container: the storage of a non-empty Array or Object, one allocation made
// to measure for the entries it starts with (the base run), plus what was
// added later through creating access (ContainerGrowth). An empty Array or
// Object holds no Container at all.
//
// Array: the base run holds elements 0 to count - 1 in index order. Elements
// appended later at the next index go into growth blocks that never move;
// elements at any other index go into an ordered map (the sparse part), whose
// indices all lie beyond the dense ones.
//
// Object: the base run holds members sorted by name, and the names too long
// to be held inside a member follow the run in the same allocation. Members
// added later go into an ordered map beside it; iteration merges the two.
//
// No entry ever moves while its container lives, whatever is added to it.

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "json/value/member.h"
#include "json/value/object_map.h"
#include "json/value/value.h"

namespace Json {

// A run of elements appended after the base run, in index order.
struct GrowthBlock {
  Value* elements;
  std::uint32_t first;     // index of elements[0]
  std::uint32_t used;
  std::uint32_t capacity;
};

struct ContainerGrowth {
  std::vector<GrowthBlock> blocks;  // arrays only
  std::uint32_t denseCount = 0;     // arrays: elements 0 .. denseCount - 1 all exist
  ObjectMapEntries map;             // arrays: the sparse part; objects: members added later
  // Objects: which members of the base run were removed (by position; empty
  // until the first removal). A removed member keeps its name there, so the
  // run stays sorted, and holds a Null value; lookups and walks pass over it.
  std::vector<bool> removedFromBase;
  std::uint32_t removedCount = 0;

  bool isRemovedFromBase(std::size_t position) const noexcept {
    return removedCount != 0 && removedFromBase[position];
  }
};

struct Container {
  std::uint32_t count;     // entries in the base run
  std::uint32_t isObject;  // 1 for an Object's members, 0 for an Array's elements
  ContainerGrowth* growth; // null until something is added after the base run
  // Links containers waiting to be released, so a tree of any depth is
  // released without recursion and without allocating.
  Container* nextToRelease;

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
// apart (nameAreaOf). Throws std::bad_alloc.
Container* allocateContainer(bool isObject, std::uint32_t capacity, std::size_t nameUnits = 0);
// The name area of an Object's container allocated for `capacity` members.
inline WideChar* nameAreaOf(Container& container, std::uint32_t capacity) noexcept {
  return reinterpret_cast<WideChar*>(container.members() + capacity);
}
// The growth part of `container`, created when missing. Throws std::bad_alloc.
ContainerGrowth& growthOf(Container& container);

}  // namespace Json
