// Allocation of container storage and of its growth part.

#include "json/value/container.h"

#include <cstddef>
#include <limits>

namespace Json {

Container* allocateContainer(bool isObject, std::uint32_t capacity) {
  const std::size_t entrySize = isObject ? sizeof(Member) : sizeof(Value);
  // Sizes a 32-bit build cannot count are exhausted memory.
  if (capacity > (std::numeric_limits<std::size_t>::max() - sizeof(Container)) / entrySize) {
    throw std::bad_alloc();
  }
  void* memory = ::operator new(sizeof(Container) + entrySize * capacity);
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
