#include "json/value/value_tree_ops.h"

#include <tuple>

#include "json/value/comment_table.h"
#include "json/value/duplicate_string.h"
#include "json/value/object_map.h"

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
    case ValueKind::Object:
      // Reserve the queue slot first, so a failure cannot leave a map unqueued.
      if (pending.size() == pending.capacity()) pending.reserve(2 * pending.size() + 16);
      target.payload_.map = new ObjectMap();
      pending.emplace_back(source.payload_.map, target.payload_.map);
      break;
    default:
      target.payload_ = source.payload_;
      break;
  }
  target.kind_ = source.kind_;
}

void ValueTreeOps::copyContent(const Value& source, Value& target) {
  std::vector<CopyJob> pending;
  copyShell(source, target, pending);
  while (!pending.empty()) {
    const CopyJob job = pending.back();
    pending.pop_back();
    ObjectMapEntries& into = job.second->entries;
    for (const auto& entry : job.first->entries) {
      auto placed = into.emplace_hint(into.end(), std::piecewise_construct,
                                      std::forward_as_tuple(entry.first), std::forward_as_tuple());
      copyShell(entry.second, placed->second, pending);
      copyComments(entry.second, placed->second);
    }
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

void ValueTreeOps::releaseMaps(ObjectMap* map) noexcept {
  ObjectMap* waiting = map;
  while (waiting != nullptr) {
    ObjectMap* current = waiting;
    waiting = current->nextToRelease;
    // Detach nested maps onto the waiting list, so destroying the entries
    // below never descends more than one level.
    for (auto& entry : current->entries) {
      Value& element = entry.second;
      if (element.isContainer()) {
        element.payload_.map->nextToRelease = waiting;
        waiting = element.payload_.map;
        element.payload_.map = nullptr;
        element.kind_ = 0;
      }
    }
    delete current;
  }
}

}  // namespace Json
