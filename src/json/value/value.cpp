#include "json/value/value.h"

#include <cstdlib>
#include <new>
#include <utility>

#include "json/value/comment_table.h"
#include "json/value/duplicate_string.h"
#include "json/value/container.h"
#include "json/value/value_tree_ops.h"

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
  payload_.text = duplicateString(text, length);
  kind_ = static_cast<std::uint8_t>(ValueKind::String);
  ownsText_ = 1;
}

Value::Value(const Value& other) : Value() {
  if (!other.isContainer() && other.kind() != ValueKind::String && other.comments_ == nullptr) {
    payload_ = other.payload_;  // a plain scalar: nothing to allocate
    kind_ = other.kind_;
    return;
  }
  try {
    ValueTreeOps::copyContent(other, *this);
    ValueTreeOps::copyComments(other, *this);
  } catch (...) {
    release();
    throw;
  }
}

Value::Value(Value&& other) noexcept : Value() {
  swap(other);
  std::swap(comments_, other.comments_);
}

Value& Value::operator=(const Value& other) {
  Value copy;
  ValueTreeOps::copyContent(other, copy);
  swap(copy);
  return *this;
}

void Value::swap(Value& other) noexcept {
  std::swap(payload_, other.payload_);
  const std::uint32_t kind = kind_;
  const std::uint32_t owns = ownsText_;
  kind_ = other.kind_;
  ownsText_ = other.ownsText_;
  other.kind_ = kind;
  other.ownsText_ = owns;
}

void Value::releaseContent() noexcept {
  if (kind() == ValueKind::String && ownsText_ && payload_.text != nullptr) {
    std::free(payload_.text);
  } else if (isContainer() && payload_.container != nullptr) {
    ValueTreeOps::releaseTree(payload_.container);
  }
  kind_ = 0;
  ownsText_ = 0;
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
