#include "json/value/value_deep_copy.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <tuple>

#include "json/value/comment_table.h"
#include "json/value/container.h"
#include "json/value/duplicate_string.h"
#include "json/value/entries.h"
#include "json/value/slab.h"
#include "unicode/text_length.h"

namespace Json {

void ValueDeepCopy::copyShell(const Value& source, Value& target, Work& work) {
  switch (source.kind()) {
    case ValueKind::String:
      if (source.payload_.text != nullptr) {
        target.payload_.text = duplicateStringInSlab(source.payload_.text, kUpToNul, work.texts);
        target.textStore_ = Value::kSlabText;
      }
      break;
    case ValueKind::Array:
    case ValueKind::Object: {
      const Container* from = source.payload_.container;
      if (from == nullptr || from->entryCount() == 0) break;
      // Reserve the queue slot first, so a failure cannot leave storage unqueued.
      if (work.pending.size() == work.pending.capacity()) work.pending.reserve(2 * work.pending.size() + 16);
      // An Array's dense elements go into its base run, its sparse ones into
      // a map as before; an Object's members all go into its base run.
      const std::size_t base = from->isObject ? from->entryCount() : from->denseCount();
      // An Object without growth keeps its long names in its own name area.
      std::size_t nameUnits = 0;
      if (from->isObject && from->growth == nullptr) {
        for (std::uint32_t k = 0; k < from->count; ++k) nameUnits += from->members()[k].apartNameUnits();
      }
      target.payload_.container =
          allocateContainer(&target == work.top ? nullptr : &work.containers,
                            from->isObject != 0, static_cast<std::uint32_t>(base), nameUnits);
      work.pending.emplace_back(&source, &target);
      break;
    }
    default:
      target.payload_ = source.payload_;
      break;
  }
  target.kind_ = source.kind_;
}

void ValueDeepCopy::copyEntries(const Value& source, Value& target, Work& work) {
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
          area += units;
        } else {
          member->copyNameOf(original);
        }
        ++into.count;
        copyValue(from.members()[k].value, member->value, work);
      }
    } else {
      for (std::uint32_t k = 0; k < from.count; ++k) {
        Value* element = new (into.elements() + into.count) Value();
        ++into.count;
        copyValue(from.elements()[k], *element, work);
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
      EntryMap& sparse = growthOf(into).map;
      copy = &sparse.emplace_hint(sparse.end(), std::piecewise_construct,
                                  std::forward_as_tuple(entry.index()), std::forward_as_tuple())
                  ->second;
    }
    copyValue(entry.value(), *copy, work);
  }
}

inline void ValueDeepCopy::copyValue(const Value& source, Value& target, Work& work) {
  if (source.comments_ == nullptr && source.kind() != ValueKind::String && !source.isContainer()) {
    target.payload_ = source.payload_;  // a plain scalar
    target.kind_ = source.kind_;
    return;
  }
  copyShell(source, target, work);
  copyComments(source, target);
}

void ValueDeepCopy::copyContent(const Value& source, Value& target) {
  // A lone string is copied to the heap: a slab block would hold far more
  // than the one text.
  if (source.kind() == ValueKind::String) {
    if (source.payload_.text != nullptr) {
      target.payload_.text = duplicateString(source.payload_.text, kUpToNul);
      target.textStore_ = Value::kHeapText;
    }
    target.kind_ = source.kind_;
    return;
  }
  Slab containers;
  Slab texts;
  Work work{containers, texts, {}, &target};
  copyShell(source, target, work);
  while (!work.pending.empty()) {
    const CopyJob job = work.pending.back();
    work.pending.pop_back();
    copyEntries(*job.first, *job.second, work);
  }
}

void ValueDeepCopy::copyComments(const Value& source, Value& target) {
  if (source.comments_ == nullptr) return;
  if (target.comments_ == nullptr) target.comments_ = new CommentTable();
  for (int slot = 0; slot < kCommentSlotCount; ++slot) {
    const WideChar* text = source.comments_->slots[slot];
    if (text != nullptr) target.setComment(text, static_cast<CommentSlot>(slot));
  }
}

}  // namespace Json
