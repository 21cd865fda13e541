#pragma once
// ObjectMap: the ordered map that holds the elements of an Array (index keys)
// and the members of an Object (Owned name keys).

#include <map>

#include "json/value/member_key.h"
#include "json/value/value.h"

namespace Json {

using ObjectMapEntries = std::map<MemberKey, Value, MemberKeyLess>;

struct ObjectMap {
  ObjectMapEntries entries;
  // Links maps waiting to be released, so a tree of any depth is destroyed
  // without recursion and without allocating.
  ObjectMap* nextToRelease = nullptr;
};

}  // namespace Json
