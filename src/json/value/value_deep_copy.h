#pragma once
// The deep copy of a Json::Value tree, which must not recurse once per level
// of nesting.

#include <utility>
#include <vector>

#include "json/value/value.h"

namespace Json {

struct ValueDeepCopy {
  // Makes `target` (a Null value without content) a deep copy of `source`'s
  // kind and content, with the comments of every nested element and member
  // but without the comments of `source` itself. Every copied container is
  // made to measure; the containers below `target` share slab blocks of
  // their own, and so do the strings (apart from the containers, so that
  // replacing every string gives the memory of the old ones back). The top
  // container is taken from the heap: it would otherwise keep a block of
  // its descendants alive after they are replaced. On an exception `target` holds a consistent partial
  // copy that its owner destroys.
  static void copyContent(const Value& source, Value& target);
  // Copies the comment table of `source` into `target`.
  static void copyComments(const Value& source, Value& target);

 private:
  using CopyJob = std::pair<const Value*, Value*>;
  struct Work {
    Slab& containers;
    Slab& texts;
    std::vector<CopyJob> pending;
    const Value* top;  // the target of the whole copy
  };
  // Copies kind and payload of one value; a container gets storage of its
  // entry count and is queued so that its entries are copied later.
  static void copyShell(const Value& source, Value& target, Work& work);
  static void copyEntries(const Value& source, Value& target, Work& work);
  // copyShell and copyComments of one entry, with plain scalars inline.
  static void copyValue(const Value& source, Value& target, Work& work);
};

}  // namespace Json
