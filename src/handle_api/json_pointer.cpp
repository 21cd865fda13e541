/*
 * Follows a JSON Pointer by decoding one token at a time and stepping from the current value to a
 * member or element, stopping at the first step that finds nothing. Decoding relies on the caller
 * having passed the pointer through isWellFormedPointer first.
 */
#include "handle_api/json_pointer.h"

namespace vorn_api {
namespace {

// Decodes the reference token that starts at `at` (just after its '/') into
// `token` and returns where it ends: the next '/' or the terminating NUL.
const Json::WideChar* readToken(const Json::WideChar* at, Json::WideString& token) {
  token.clear();
  for (; *at != 0 && *at != u'/'; ++at) {
    if (*at != u'~') {
      token.push_back(*at);
      continue;
    }
    // Each escape is decoded once, left to right, so "~01" becomes "~1" and not "/".
    ++at;  // a well-formed pointer has '0' or '1' here
    token.push_back(*at == u'0' ? u'~' : u'/');
  }
  return at;
}

const Json::Value* step(const Json::Value& from, const Json::WideString& token) noexcept {
  const Json::Value* next = nullptr;
  if (from.isObject()) {
    next = &from.memberOrNull(token.c_str());
  } else if (from.isArray()) {
    std::uint32_t index = 0;
    if (!arrayIndexOf(token, index)) return nullptr;
    next = &from.elementOrNull(index);
  }
  // Absence is told by the address of staticNull, not by kind, so a stored JSON null still counts
  // as found.
  return next == &Json::staticNull ? nullptr : next;
}

}  // namespace

bool isWellFormedPointer(const Json::WideChar* pointer) noexcept {
  if (*pointer == 0) return true;
  if (*pointer != u'/') return false;
  for (const Json::WideChar* at = pointer; *at != 0; ++at) {
    if (*at == u'~' && at[1] != u'0' && at[1] != u'1') return false;
  }
  return true;
}

bool arrayIndexOf(const Json::WideString& token, std::uint32_t& index) noexcept {
  // Ten digits keep the 64-bit sum from overflowing; 4294967296 passes this test and is refused by
  // the range check below.
  if (token.empty() || token.size() > 10) return false;
  if (token[0] == u'0' && token.size() > 1) return false;
  std::uint64_t number = 0;
  for (Json::WideChar unit : token) {
    if (unit < u'0' || unit > u'9') return false;
    number = number * 10 + static_cast<std::uint64_t>(unit - u'0');
  }
  if (number > UINT32_MAX) return false;
  index = static_cast<std::uint32_t>(number);
  return true;
}

const Json::Value* resolvePointer(const Json::Value& start, const Json::WideChar* pointer) {
  const Json::Value* current = &start;
  Json::WideString token;
  // For "/a/0" the tokens are "a" and "0"; "/" alone gives one empty token, and the empty pointer
  // returns the start value.
  for (const Json::WideChar* at = pointer; *at == u'/' && current != nullptr;) {
    at = readToken(at + 1, token);
    current = step(*current, token);
  }
  return current;
}

}  // namespace vorn_api
