#pragma once
// The release of a Json::Value tree, which must not recurse once per level of
// nesting and must not allocate.

#include "json/value/value.h"

namespace Json {

struct ValueTreeRelease {
  // Releases a container and every container below it in one pass over
  // their entries, iteratively.
  static void releaseTree(Container* container) noexcept;
  // Frees the text of a String, wherever it lives.
  static void releaseText(Value& value) noexcept;

 private:
  // Frees what a value owns, except a nested container, which goes onto the
  // waiting list instead.
  static void releaseEntry(Value& value, Container*& waiting) noexcept;
  static void releaseEntries(Container& container, Container*& waiting) noexcept;
};

}  // namespace Json
