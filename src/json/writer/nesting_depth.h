#pragma once
// How deeply containers with entries nest in a tree.

#include <cstddef>

#include "json/value/value.h"

namespace Json {

// The largest number of non-empty containers on one path from `root` down
// (0 for a scalar or an empty container). A writer that puts its text
// straight into a caller's buffer sizes its stack of open containers by it
// before writing, so that running out of memory can only happen before the
// first unit is written.
std::size_t nestingDepth(const Value& root);

}  // namespace Json
