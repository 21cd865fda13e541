#pragma once
// The text of a value that has no entries to walk, shared by both writers.

#include "json/value/value.h"

namespace Json {

// Appends the JSON text of a scalar, or "[]"/"{}" for an empty container. A
// String without a text gives nothing, not even quotation marks.
void appendScalarText(WideString& out, const Value& value);

}  // namespace Json
