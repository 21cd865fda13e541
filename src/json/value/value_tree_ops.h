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
  // but without the comments of `source` itself. Every copied container is
  // made to measure. On an exception `target` holds a consistent partial
  // copy that its owner destroys.
  static void copyContent(const Value& source, Value& target);
  // Copies the comment table of `source` into `target`.
  static void copyComments(const Value& source, Value& target);
  // Releases a container and every container below it in one pass over
  // their entries, iteratively.
  static void releaseTree(Container* container) noexcept;

 private:
  using CopyJob = std::pair<const Value*, Value*>;
  // Copies kind and payload of one value; a container gets storage of its
  // entry count and is queued so that its entries are copied later.
  static void copyShell(const Value& source, Value& target, std::vector<CopyJob>& pending);
  static void copyEntries(const Value& source, Value& target, std::vector<CopyJob>& pending);
  // copyShell and copyComments of one entry, with plain scalars inline.
  static void copyValue(const Value& source, Value& target, std::vector<CopyJob>& pending);
  // Frees what a value owns, except a nested container, which goes onto the
  // waiting list instead.
  static void releaseEntry(Value& value, Container*& waiting) noexcept;
};

}  // namespace Json
