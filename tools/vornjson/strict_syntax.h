#pragma once
// The tool's strict reading: standard JSON (RFC 8259) with block and line
// comments wherever white space may stand, and nothing that the library
// would read otherwise than it is written. The library's Reader is more
// lenient (it ignores text after the root value, passes raw control
// characters, reads "1.2.3" as 1.2, ...); this check runs first, in one pass
// over the text, so that what the tool writes is what the user wrote.

#include <cstddef>
#include <string>

#include "vorn_pa_jsonvalue.h"

namespace vornjson {

struct SyntaxFault {
  std::size_t offset = 0;  // the UTF-16 unit where the fault stands
  std::string message;     // one line, in a user's words
};

// Returns true when `text` is one strict JSON value, with comments, that the
// library reads as written; otherwise false with the first fault. Refused
// besides what RFC 8259 refuses: \u0000 (the library's strings end at their
// first NUL), unpaired surrogates, raw or escaped (they are no characters),
// integers beyond 64 bits and reals beyond the range of a double (the
// library cannot hold them), a comment between the brackets of an empty
// array or between a member name and its ':' (the library's Reader refuses
// those), and nesting deeper than VORN_PA_JSONVALUE_MAX_NESTING_DEPTH, the
// Reader's own bound (the check refuses such texts itself, so the Reader
// never runs on them).
bool checkStrictSyntax(const std::u16string& text, SyntaxFault& fault);

}  // namespace vornjson
