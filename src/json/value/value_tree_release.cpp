#include "json/value/value_tree_release.h"

#include <cstdint>
#include <cstdlib>
#include <new>

#include "json/value/comment_table.h"
#include "json/value/container.h"
#include "json/value/duplicate_string.h"

namespace Json {
namespace {

// The waiting list of a release runs through the containers' growth words:
// a container with growth keeps the link in it, one without holds the link
// in the word itself, marked by its low bit (a container is never at an odd
// address).
void putOnList(Container* container, Container*& waiting) noexcept {
  if (container->growth != nullptr) {
    container->growth->nextToRelease = waiting;
  } else {
    container->growth = reinterpret_cast<ContainerGrowth*>(reinterpret_cast<std::uintptr_t>(waiting) | 1u);
  }
  waiting = container;
}

// Takes the first container off the list and gives back its growth word.
Container* takeFromList(Container*& waiting) noexcept {
  Container* container = waiting;
  const auto word = reinterpret_cast<std::uintptr_t>(container->growth);
  if ((word & 1u) != 0) {
    waiting = reinterpret_cast<Container*>(word & ~static_cast<std::uintptr_t>(1u));
    container->growth = nullptr;
  } else {
    waiting = container->growth->nextToRelease;
  }
  return container;
}

}  // namespace

void ValueTreeRelease::releaseText(Value& value) noexcept {
  if (value.textStore_ == Value::kHeapText) {
    std::free(value.payload_.text);
  } else if (value.textStore_ == Value::kSlabText) {
    releaseSlabString(value.payload_.text);
  }
}

inline void ValueTreeRelease::releaseEntry(Value& value, Container*& waiting) noexcept {
  switch (value.kind()) {
    case ValueKind::String:
      releaseText(value);
      break;
    case ValueKind::Array:
    case ValueKind::Object:
      if (value.payload_.container != nullptr) putOnList(value.payload_.container, waiting);
      break;
    default:
      break;
  }
  value.kind_ = 0;
  value.textStore_ = Value::kNoText;
  value.payload_.container = nullptr;
  if (value.comments_ != nullptr) {
    destroyCommentTable(value.comments_);
    value.comments_ = nullptr;
  }
}

void ValueTreeRelease::releaseEntries(Container& container, Container*& waiting) noexcept {
  if (container.isObject) {
    Member* members = container.members();
    for (std::uint32_t k = 0; k < container.count; ++k) {
      releaseEntry(members[k].value, waiting);
      members[k].~Member();
    }
  } else {
    Value* elements = container.elements();
    for (std::uint32_t k = 0; k < container.count; ++k) releaseEntry(elements[k], waiting);
  }
  if (ContainerGrowth* growth = container.growth) {
    for (const GrowthBlock& block : growth->blocks) {
      for (std::uint32_t k = 0; k < block.used; ++k) releaseEntry(block.elements[k], waiting);
      ::operator delete(block.elements);
    }
    for (auto& entry : growth->map) releaseEntry(entry.second, waiting);
    delete growth;
  }
}

void ValueTreeRelease::releaseTree(Container* container) noexcept {
  Container* waiting = nullptr;
  putOnList(container, waiting);
  while (waiting != nullptr) {
    Container* current = takeFromList(waiting);
    releaseEntries(*current, waiting);
    releaseContainerMemory(current);
  }
}

}  // namespace Json
