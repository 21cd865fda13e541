// Allocation of container storage and of its growth part.

#include "json/value/container.h"

#include <cstddef>
#include <cstdlib>
#include <limits>

#include "json/value/slab.h"

namespace Json {
namespace {

// The bytes of a container for `capacity` entries and `nameUnits` name
// units. Sizes a 32-bit build cannot count are exhausted memory.
std::size_t containerBytes(bool isObject, std::uint32_t capacity, std::size_t nameUnits) {
  const std::size_t entrySize = isObject ? sizeof(Member) : sizeof(Value);
  constexpr std::size_t kLargest = std::numeric_limits<std::size_t>::max();
  // Dividing the limit instead of multiplying the capacity keeps the test itself from wrapping,
  // and makes the product on the next line fit.
  if (capacity > (kLargest - sizeof(Container)) / entrySize) throw std::bad_alloc();
  const std::size_t entriesEnd = sizeof(Container) + entrySize * capacity;
  if (nameUnits > (kLargest - entriesEnd - kSlabPieceAlign) / sizeof(WideChar)) throw std::bad_alloc();
  return entriesEnd + nameUnits * sizeof(WideChar);
}

// The count starts at 0 whatever the capacity, because the entry storage is still raw: an entry
// may be counted only once it is constructed.
Container* emptyContainerAt(void* memory, bool isObject, SlabBlock* block) noexcept {
  Container* container = static_cast<Container*>(memory);
  container->count = 0;
  container->isObject = isObject ? 1 : 0;
  container->growth = nullptr;
  container->block = block;
  return container;
}

}  // namespace

Container* allocateContainer(bool isObject, std::uint32_t capacity, std::size_t nameUnits) {
  void* memory = std::malloc(containerBytes(isObject, capacity, nameUnits));
  if (memory == nullptr) throw std::bad_alloc();
  // A null block marks memory that came from malloc and belongs to no slab.
  return emptyContainerAt(memory, isObject, nullptr);
}

Container* allocateContainer(Slab* slab, bool isObject, std::uint32_t capacity, std::size_t nameUnits) {
  if (slab == nullptr) return allocateContainer(isObject, capacity, nameUnits);
  SlabBlock* block = nullptr;
  // The call also fills in `block`, which the container must remember so that its memory can be
  // returned to the right place.
  void* memory = slab->allocate(containerBytes(isObject, capacity, nameUnits), block);
  return emptyContainerAt(memory, isObject, block);
}

// Gives back the storage only. Entries are not destroyed and the growth part is not deleted here,
// so both must be dealt with beforehand.
void releaseContainerMemory(Container* container) noexcept {
  releaseSlabPiece(container->block, container);
}

ContainerGrowth& growthOf(Container& container) {
  if (container.growth == nullptr) {
    container.growth = new ContainerGrowth();
    // Dense indices continue after the built elements: with a count of 3, the first appended
    // element gets index 3.
    container.growth->denseCount = container.count;
  }
  return *container.growth;
}

}  // namespace Json
