/*
 * Sets or removes one comment of a value so that a failed allocation leaves the existing comment
 * as it was.
 */
#include <cstdlib>
#include <new>

#include "json/value/comment_table.h"
#include "json/value/duplicate_string.h"
#include "json/value/value.h"

namespace Json {

void Value::replaceComment(CommentSlot slot, const WideChar* text) {
  const int at = static_cast<int>(slot);
  // Null and empty text both remove the comment; the table stays allocated even with no text left.
  if (text == nullptr || text[0] == 0) {
    if (comments_ == nullptr) return;
    std::free(comments_->slots[at]);
    comments_->slots[at] = nullptr;
    return;
  }
  // Everything that can fail comes before the old text goes.
  WideChar* copy = duplicateString(text, kUpToNul);
  if (comments_ == nullptr) {
    comments_ = new (std::nothrow) CommentTable();
    // The copy is still a raw pointer here, so it is freed before the throw.
    if (comments_ == nullptr) {
      std::free(copy);
      throw std::bad_alloc();
    }
  }
  // Since the copy already exists, `text` may even point into the old comment.
  std::free(comments_->slots[at]);
  comments_->slots[at] = copy;
}

}  // namespace Json
