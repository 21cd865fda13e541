#pragma once
// The ordered map behind the entries a container receives after it was
// built: the sparse elements of an Array (index keys) and the members added
// to an Object later (Owned name keys).

#include <map>

#include "json/value/member_key.h"
#include "json/value/value.h"

namespace Json {

using ObjectMapEntries = std::map<MemberKey, Value, MemberKeyLess>;

}  // namespace Json
