#pragma once
// Compact builders for the value trees of the writer tests.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "json/value/value.h"

namespace writer_test {

using Json::CommentSlot;
using Json::Value;
using Json::ValueKind;

// Stores a copy of `source` in `slot` together with source's own comments,
// which plain assignment would leave behind.
inline void place(Value& slot, const Value& source) {
  slot = source;
  for (int index = 0; index < Json::kCommentSlotCount; ++index) {
    const auto which = static_cast<CommentSlot>(index);
    if (const char16_t* text = source.commentText(which)) slot.setComment(text, which);
  }
}

// An array of the given elements at indices 0, 1, 2...
inline Value arr(std::initializer_list<Value> elements) {
  Value array(ValueKind::Array);
  std::uint32_t index = 0;
  for (const Value& element : elements) place(array[index++], element);
  return array;
}

// An array whose only stored elements are the given (index, value) pairs.
inline Value sparse(std::initializer_list<std::pair<std::uint32_t, Value>> elements) {
  Value array(ValueKind::Array);
  for (const auto& element : elements) place(array[element.first], element.second);
  return array;
}

inline Value obj(std::initializer_list<std::pair<std::u16string, Value>> members) {
  Value object(ValueKind::Object);
  for (const auto& member : members) place(object[member.first.c_str()], member.second);
  return object;
}

inline Value str(const std::u16string& text) { return Value(text.c_str()); }

// `count` copies of `element`.
inline Value repeated(std::uint32_t count, const Value& element) {
  Value array(ValueKind::Array);
  for (std::uint32_t index = 0; index < count; ++index) place(array[index], element);
  return array;
}

// `value` with a comment in `slot`.
inline Value note(Value value, CommentSlot slot, const std::u16string& text) {
  value.setComment(text.c_str(), slot);
  return value;
}
inline Value before(Value value, const std::u16string& text) {
  return note(std::move(value), CommentSlot::Before, text);
}
inline Value sameLine(Value value, const std::u16string& text) {
  return note(std::move(value), CommentSlot::SameLine, text);
}
inline Value after(Value value, const std::u16string& text) {
  return note(std::move(value), CommentSlot::After, text);
}

}  // namespace writer_test
