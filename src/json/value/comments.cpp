/*
 * Stores, joins and reads a value's comments in a table that is allocated on first use, so a null
 * table means no comments. Each slot owns its own malloc'ed text, which is why texts are
 * duplicated on the way in and either freed or handed over on the way out.
 */
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "json/value/comment_table.h"
#include "json/value/duplicate_string.h"
#include "json/value/value.h"

namespace Json {

void destroyCommentTable(CommentTable* table) noexcept {
  for (WideChar* text : table->slots) std::free(text);
  delete table;
}

void Value::setComment(const WideChar* text, CommentSlot slot) {
  if (comments_ == nullptr) comments_ = new CommentTable();
  WideChar*& stored = comments_->slots[static_cast<int>(slot)];
  // The slot is cleared before the check, so a refused text leaves it null, not dangling. `text`
  // must be neither null nor the stored comment itself.
  std::free(stored);
  stored = nullptr;
  if (text[0] != 0 && text[0] != u'/') throw std::runtime_error("Comments must start with /");
  stored = duplicateString(text, kUpToNul);
}

const WideChar* Value::commentText(CommentSlot slot) const noexcept {
  return comments_ == nullptr ? nullptr : comments_->slots[static_cast<int>(slot)];
}

void Value::takeEarlierComments(Value& earlier) {
  if (earlier.comments_ == nullptr) return;
  if (comments_ == nullptr) {
    comments_ = earlier.comments_;
    earlier.comments_ = nullptr;
    return;
  }
  for (int slot = 0; slot < kCommentSlotCount; ++slot) {
    WideChar*& own = comments_->slots[slot];
    WideChar*& taken = earlier.comments_->slots[slot];
    if (taken == nullptr || taken[0] == 0) continue;
    if (own == nullptr || own[0] == 0) {
      // The swap hands over ownership without copying; `earlier` keeps the null or empty text.
      std::swap(own, taken);
      continue;
    }
    const WideChar separator = slot == static_cast<int>(CommentSlot::SameLine) ? u' ' : u'\n';
    WideString joined(taken);
    joined.push_back(separator);
    joined.append(own);
    WideChar* copy = duplicateString(joined.data(), static_cast<std::uint32_t>(joined.size()));
    std::free(own);
    own = copy;
    std::free(taken);
    taken = nullptr;
  }
}

WideString Value::comment(CommentSlot slot) const {
  const WideChar* text = commentText(slot);
  return text == nullptr ? WideString() : WideString(text);
}

}  // namespace Json
