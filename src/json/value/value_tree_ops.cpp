/*
 * Copies and frees whole value trees with explicit work lists in place of recursion, so deep
 * nesting uses no extra call stack. A copy gives each container empty storage of the right size
 * and queues the source and target pair; a loop then fills one queued container at a time, which
 * may queue more. A release links the waiting containers through a field of their own, so queuing
 * one needs no allocation. Both deal with an entry's scalar, text and comments at once and
 * postpone just the nested containers.
 */
#include "json/value/value_tree_ops.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <tuple>

#include "json/value/comment_table.h"
#include "json/value/container.h"
#include "json/value/duplicate_string.h"
#include "json/value/entries.h"
#include "unicode/text_length.h"

namespace Json {

void ValueTreeOps::copyShell(const Value& source, Value& target, std::vector<CopyJob>& pending) {
  switch (source.kind()) {
    case ValueKind::String:
      if (source.payload_.text != nullptr) {
        target.payload_.text = duplicateString(source.payload_.text, kUpToNul);
        target.ownsText_ = 1;
      }
      break;
    case ValueKind::Array:
    case ValueKind::Object: {
      const Container* from = source.payload_.container;
      // An empty container gets no storage and no job: the target ends up with the kind alone and
      // a null container.
      if (from == nullptr || from->entryCount() == 0) break;
      // Reserve the queue slot first, so a failure cannot leave storage unqueued.
      if (pending.size() == pending.capacity()) pending.reserve(2 * pending.size() + 16);
      // An Array's dense elements go into its base run, its sparse ones into
      // a map as before; an Object's members all go into its base run.
      const std::size_t base = from->isObject ? from->entryCount() : from->denseCount();
      // An Object without growth keeps its long names in its own name area.
      std::size_t nameUnits = 0;
      // This condition must match the branch without growth in copyEntries, which alone fills the
      // name area. With apart names of 10 and 14 units, 24 are reserved here.
      if (from->isObject && from->growth == nullptr) {
        for (std::uint32_t k = 0; k < from->count; ++k) nameUnits += from->members()[k].apartNameUnits();
      }
      target.payload_.container =
          allocateContainer(from->isObject != 0, static_cast<std::uint32_t>(base), nameUnits);
      pending.emplace_back(&source, &target);
      break;
    }
    default:
      target.payload_ = source.payload_;
      break;
  }
  // The kind is set last, so if an allocation above throws, the target still has its old Null kind
  // and its payload is not taken for text or a container.
  target.kind_ = source.kind_;
}

void ValueTreeOps::copyEntries(const Value& source, Value& target, std::vector<CopyJob>& pending) {
  const Container& from = *source.payload_.container;
  Container& into = *target.payload_.container;
  // A container without growth: its base run, entry by entry.
  if (from.growth == nullptr) {
    if (from.isObject) {
      WideChar* area = nameAreaOf(into, from.count);
      for (std::uint32_t k = 0; k < from.count; ++k) {
        Member* member = new (into.members() + into.count) Member();
        const Member& original = from.members()[k];
        if (original.nameIsApart()) {
          const std::size_t units = original.apartNameUnits();
          std::memcpy(area, original.name(), units * sizeof(WideChar));
          member->borrowName(area);
          // The next apart name starts right behind this one: after a name of 10 units, at offset
          // 10.
          area += units;
        } else {
          member->copyNameOf(original);
        }
        // Counted before its value is copied, so that a failure in copyValue leaves this member
        // within the range that a release visits.
        ++into.count;
        copyValue(from.members()[k].value, member->value, pending);
      }
    } else {
      for (std::uint32_t k = 0; k < from.count; ++k) {
        Value* element = new (into.elements() + into.count) Value();
        ++into.count;
        copyValue(from.elements()[k], *element, pending);
      }
    }
    return;
  }
  // Otherwise in key order through the entries view: an Array's dense
  // elements into the base run and its sparse ones into a map, an Object's
  // members all into the base run.
  const std::uint32_t dense = from.isObject ? 0 : from.denseCount();
  for (const Entry entry : source.entries()) {
    Value* copy;
    if (from.isObject) {
      Member* member = new (into.members() + into.count) Member();
      member->assignName(entry.name(), static_cast<std::uint32_t>(Unicode::unitsBeforeNul(entry.name())));
      ++into.count;
      copy = &member->value;
    } else if (entry.index() < dense) {
      copy = new (into.elements() + into.count) Value();
      ++into.count;
    } else {
      // Keys arrive in ascending order, so the end is always the right hint and no search is
      // needed. With 3 dense elements and one at index 10, indexes 0 to 2 fill the base run and 10
      // lands here.
      ObjectMapEntries& sparse = growthOf(into).map;
      copy = &sparse.emplace_hint(sparse.end(), std::piecewise_construct,
                                  std::forward_as_tuple(entry.index()), std::forward_as_tuple())
                  ->second;
    }
    copyValue(entry.value(), *copy, pending);
  }
}

inline void ValueTreeOps::copyValue(const Value& source, Value& target, std::vector<CopyJob>& pending) {
  if (source.comments_ == nullptr && source.kind() != ValueKind::String && !source.isContainer()) {
    target.payload_ = source.payload_;  // a plain scalar
    target.kind_ = source.kind_;
    return;
  }
  copyShell(source, target, pending);
  copyComments(source, target);
}

void ValueTreeOps::copyContent(const Value& source, Value& target) {
  std::vector<CopyJob> pending;
  copyShell(source, target, pending);
  // Last in, first out. The queued target pointers stay valid because base runs are allocated at
  // full size and map nodes do not move when others are added.
  while (!pending.empty()) {
    const CopyJob job = pending.back();
    pending.pop_back();
    copyEntries(*job.first, *job.second, pending);
  }
}

void ValueTreeOps::copyComments(const Value& source, Value& target) {
  if (source.comments_ == nullptr) return;
  if (target.comments_ == nullptr) target.comments_ = new CommentTable();
  for (int slot = 0; slot < kCommentSlotCount; ++slot) {
    const WideChar* text = source.comments_->slots[slot];
    if (text != nullptr) target.setComment(text, static_cast<CommentSlot>(slot));
  }
}

inline void ValueTreeOps::releaseEntry(Value& value, Container*& waiting) noexcept {
  switch (value.kind()) {
    case ValueKind::String:
      if (value.ownsText_) std::free(value.payload_.text);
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
  // The value is left as a plain Null, so the destructors that run later, of the member or of the
  // map, find nothing to release a second time.
  value.kind_ = 0;
  value.ownsText_ = 0;
  value.payload_.container = nullptr;
  if (value.comments_ != nullptr) {
    destroyCommentTable(value.comments_);
    value.comments_ = nullptr;
  }
}

void ValueTreeOps::releaseTree(Container* container) noexcept {
  container->nextToRelease = nullptr;
  Container* waiting = container;
  while (waiting != nullptr) {
    Container* current = waiting;
    // The link is read before the entries are visited, since they push nested containers onto the
    // front of the list, and before the container's memory is freed.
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
        // The block is freed as raw memory without running element destructors, so releaseEntry
        // has to free everything an element owns.
        for (std::uint32_t k = 0; k < block.used; ++k) releaseEntry(block.elements[k], waiting);
        ::operator delete(block.elements);
      }
      for (auto& entry : growth->map) releaseEntry(entry.second, waiting);
      delete growth;
    }
    ::operator delete(current);
  }
}

}  // namespace Json
