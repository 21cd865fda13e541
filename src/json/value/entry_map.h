#pragma once
// EntryMap: the ordered map of the entries a container receives after it was
// built, for both kinds: the sparse elements of an Array (index keys) and the
// members added to an Object later (name keys).

#include <map>

#include "json/value/entry_key.h"
#include "json/value/value.h"

namespace Json {

using EntryMap = std::map<EntryKey, Value, EntryKeyLess>;

}  // namespace Json
