/*
 * Constructs, copies, swaps and frees values. Each constructor first delegates to another, so it
 * fills in a finished value, and the kind tells which union member is live. Deep copies go through
 * ValueDeepCopy and content is freed through ValueTreeRelease; release() also destroys the comment
 * table, which assignment and swap leave in place.
 */
#include "json/value/value.h"

#include <cstdlib>
#include <new>
#include <utility>

#include "json/value/comment_table.h"
#include "json/value/duplicate_string.h"
#include "json/value/container.h"
#include "json/value/value_deep_copy.h"
#include "json/value/value_tree_release.h"

namespace Json {

const Value staticNull;

Value::Value(ValueKind kind) noexcept : Value() { kind_ = static_cast<std::uint8_t>(kind); }

Value::Value(std::int32_t number) noexcept : Value() {
  kind_ = static_cast<std::uint8_t>(ValueKind::Int);
  payload_.intValue = number;
}

Value::Value(std::uint32_t number) noexcept : Value() {
  kind_ = static_cast<std::uint8_t>(ValueKind::UInt);
  payload_.uintValue = number;
}

Value::Value(LargestInt number) noexcept : Value() {
  kind_ = static_cast<std::uint8_t>(ValueKind::Int);
  payload_.intValue = number;
}

Value::Value(LargestUInt number) noexcept : Value() {
  kind_ = static_cast<std::uint8_t>(ValueKind::UInt);
  payload_.uintValue = number;
}

Value::Value(double number) noexcept : Value() {
  kind_ = static_cast<std::uint8_t>(ValueKind::Double);
  payload_.realValue = number;
}

Value::Value(bool truth) noexcept : Value() {
  kind_ = static_cast<std::uint8_t>(ValueKind::Bool);
  payload_.boolValue = truth;
}

Value::Value(const WideChar* text) : Value(text, kUpToNul) {}

Value::Value(const WideChar* text, std::uint32_t length) : Value() {
  // Comes before the kind is set: if it throws, the destructor still runs, since the delegated
  // constructor has finished, and must find a Null value.
  payload_.text = duplicateString(text, length);
  kind_ = static_cast<std::uint8_t>(ValueKind::String);
  textStore_ = kHeapText;
}

Value::Value(const WideChar* text, std::uint32_t length, Slab& slab) : Value() {
  payload_.text = duplicateStringInSlab(text, length, slab);
  kind_ = static_cast<std::uint8_t>(ValueKind::String);
  textStore_ = kSlabText;
}

Value::Value(const Value& other) : Value() {
  if (!other.isContainer() && other.kind() != ValueKind::String && other.comments_ == nullptr) {
    payload_ = other.payload_;  // a plain scalar: nothing to allocate
    kind_ = other.kind_;
    return;
  }
  try {
    ValueDeepCopy::copyContent(other, *this);
    ValueDeepCopy::copyComments(other, *this);
  } catch (...) {
    // Clears what it frees, so the destructor that runs after the rethrow does not free it twice.
    release();
    throw;
  }
}

Value& Value::operator=(const Value& other) {
  // Built aside, so a failed copy leaves the target unchanged; the old content goes with `copy`
  // after the swap, when a source inside it has been read.
  Value copy;
  ValueDeepCopy::copyContent(other, copy);
  swap(copy);
  return *this;
}

void Value::swap(Value& other) noexcept {
  std::swap(payload_, other.payload_);
  // Bit-fields cannot bind to the references std::swap takes, hence the locals.
  const std::uint32_t kind = kind_;
  const std::uint32_t store = textStore_;
  kind_ = other.kind_;
  textStore_ = other.textStore_;
  other.kind_ = kind;
  other.textStore_ = store;
}

void Value::releaseContent() noexcept {
  if (kind() == ValueKind::String) {
    ValueTreeRelease::releaseText(*this);
  } else if (isContainer() && payload_.container != nullptr) {
    ValueTreeRelease::releaseTree(payload_.container);
  }
  // Null again, so holdsContent() is false and a repeated call frees nothing.
  kind_ = 0;
  textStore_ = kNoText;
  payload_.container = nullptr;
}

void Value::release() noexcept {
  releaseContent();
  if (comments_ != nullptr) {
    destroyCommentTable(comments_);
    comments_ = nullptr;
  }
}

}  // namespace Json
