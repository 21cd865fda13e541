/*
 * Copies and frees keys: copying a name that is not Borrowed duplicates it and makes the copy
 * Owned, and the destructor frees only Owned names.
 */
#include "json/value/member_key.h"

#include <cstdlib>

#include "json/value/duplicate_string.h"

namespace Json {

MemberKey::MemberKey(const MemberKey& other) : name_(other.name_), word_(other.word_) {
  if (other.name_ != nullptr && other.policy() != KeyPolicy::Borrowed) {
    name_ = duplicateString(other.name_, kUpToNul);
    word_ = static_cast<std::uint32_t>(KeyPolicy::Owned);
  }
}

MemberKey::~MemberKey() {
  if (name_ != nullptr && policy() == KeyPolicy::Owned) {
    std::free(const_cast<WideChar*>(name_));
  }
}

}  // namespace Json
