#include "json/value/value_tree_release.h"

#include <cstdlib>
#include <new>

#include "json/value/comment_table.h"
#include "json/value/container.h"
#include "json/value/duplicate_string.h"

namespace Json {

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
      if (value.payload_.container != nullptr) {
        value.payload_.container->nextToRelease = waiting;
        waiting = value.payload_.container;
      }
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

void ValueTreeRelease::releaseTree(Container* container) noexcept {
  container->nextToRelease = nullptr;
  Container* waiting = container;
  while (waiting != nullptr) {
    Container* current = waiting;
    waiting = current->nextToRelease;
    if (current->isObject) {
      Member* members = current->members();
      for (std::uint32_t k = 0; k < current->count; ++k) {
        releaseEntry(members[k].value, waiting);
        members[k].~Member();
      }
    } else {
      Value* elements = current->elements();
      for (std::uint32_t k = 0; k < current->count; ++k) releaseEntry(elements[k], waiting);
    }
    if (ContainerGrowth* growth = current->growth) {
      for (const GrowthBlock& block : growth->blocks) {
        for (std::uint32_t k = 0; k < block.used; ++k) releaseEntry(block.elements[k], waiting);
        ::operator delete(block.elements);
      }
      for (auto& entry : growth->map) releaseEntry(entry.second, waiting);
      delete growth;
    }
    releaseContainerMemory(current);
  }
}

}  // namespace Json
