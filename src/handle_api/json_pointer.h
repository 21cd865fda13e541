#pragma once
// JSON Pointers (RFC 6901) over engine text: a pointer is checked as a whole
// before any of it is followed, then walked one reference token at a time
// without adding anything to the document.

#include <cstdint>

#include "json/text/wide_text.h"
#include "json/value/value.h"

namespace vorn_api {

// True for the empty pointer and for one that starts with '/' and has a '0'
// or a '1' after every '~'.
bool isWellFormedPointer(const Json::WideChar* pointer) noexcept;

// The index an array reference token spells: "0", or decimal digits without
// a leading zero, at most 4294967295. False for anything else ("-", "01",
// "+1", the empty token, a larger number).
bool arrayIndexOf(const Json::WideString& token, std::uint32_t& index) noexcept;

// The value that the well-formed `pointer` refers to from `start`, or null
// when no stored value is there (a missing member, an element beyond the
// array or in one of its gaps, a token applied to a scalar). On an Object
// every token is a member name; on an Array a token must be an index.
// Throws std::bad_alloc when a token cannot be decoded for lack of memory.
const Json::Value* resolvePointer(const Json::Value& start, const Json::WideChar* pointer);

}  // namespace vorn_api
