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
  std::free(stored);
  stored = nullptr;
  if (text[0] != 0 && text[0] != u'/') throw std::runtime_error("Comments must start with /");
  stored = duplicateString(text, kUpToNul);
}

const WideChar* Value::commentText(CommentSlot slot) const noexcept {
  return comments_ == nullptr ? nullptr : comments_->slots[static_cast<int>(slot)];
}

void Value::takeMissingComments(Value& earlier) noexcept {
  if (earlier.comments_ == nullptr) return;
  if (comments_ == nullptr) {
    comments_ = earlier.comments_;
    earlier.comments_ = nullptr;
    return;
  }
  for (int slot = 0; slot < kCommentSlotCount; ++slot) {
    if (comments_->slots[slot] == nullptr) std::swap(comments_->slots[slot], earlier.comments_->slots[slot]);
  }
}

WideString Value::comment(CommentSlot slot) const {
  const WideChar* text = commentText(slot);
  return text == nullptr ? WideString() : WideString(text);
}

}  // namespace Json
