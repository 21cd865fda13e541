#pragma once
// Whole-tree operations of Json::Value that must not recurse once per level
// of nesting: deep copy and release.

#include <utility>
#include <vector>

#include "json/value/value.h"

namespace Json {

struct ValueTreeOps {
  // Makes `target` (a Null value without content) a deep copy of `source`'s
  // kind and content, with the comments of every nested element and member
  // but without the comments of `source` itself. On an exception `target`
  // holds a consistent partial copy that its owner destroys.
  static void copyContent(const Value& source, Value& target);
  // Copies the comment table of `source` into `target`.
  static void copyComments(const Value& source, Value& target);
  // Releases a map and every map below it, iteratively.
  static void releaseMaps(ObjectMap* map) noexcept;

 private:
  using CopyJob = std::pair<const ObjectMap*, ObjectMap*>;
  // Copies kind and payload of one value; a container gets a new empty map
  // and is queued so that its entries are copied later.
  static void copyShell(const Value& source, Value& target, std::vector<CopyJob>& pending);
};

}  // namespace Json
