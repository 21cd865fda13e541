// Allocation of container storage and of its growth part.

#include "json/value/container.h"

#include <cstddef>
#include <limits>

namespace Json {

Container* allocateContainer(bool isObject, std::uint32_t capacity, std::size_t nameUnits) {
  const std::size_t entrySize = isObject ? sizeof(Member) : sizeof(Value);
  // Sizes a 32-bit build cannot count are exhausted memory.
  constexpr std::size_t kLargest = std::numeric_limits<std::size_t>::max();
  if (capacity > (kLargest - sizeof(Container)) / entrySize) throw std::bad_alloc();
  const std::size_t entriesEnd = sizeof(Container) + entrySize * capacity;
  if (nameUnits > (kLargest - entriesEnd) / sizeof(WideChar)) throw std::bad_alloc();
  void* memory = ::operator new(entriesEnd + nameUnits * sizeof(WideChar));
  Container* container = static_cast<Container*>(memory);
  container->count = 0;
  container->isObject = isObject ? 1 : 0;
  container->growth = nullptr;
  container->nextToRelease = nullptr;
  return container;
}

ContainerGrowth& growthOf(Container& container) {
  if (container.growth == nullptr) {
    container.growth = new ContainerGrowth();
    container.growth->denseCount = container.count;
  }
  return *container.growth;
}

}  // namespace Json
