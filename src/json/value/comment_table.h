#pragma once
// The three comment slots of a value: owned malloc'ed texts or null.

#include "json/value/value.h"

namespace Json {

struct CommentTable {
  WideChar* slots[kCommentSlotCount] = {nullptr, nullptr, nullptr};
};

// Frees every text of the table, then the table.
void destroyCommentTable(CommentTable* table) noexcept;

}  // namespace Json
