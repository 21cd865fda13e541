#include "json/value/entry_key.h"

#include <cstdlib>

#include "json/value/duplicate_string.h"

namespace Json {

EntryKey::EntryKey(const EntryKey& other) : name_(other.name_), word_(other.word_) {
  if (other.name_ != nullptr && other.policy() != KeyPolicy::Borrowed) {
    name_ = duplicateString(other.name_, kUpToNul);
    word_ = static_cast<std::uint32_t>(KeyPolicy::Owned);
  }
}

EntryKey::~EntryKey() {
  if (name_ != nullptr && policy() == KeyPolicy::Owned) {
    std::free(const_cast<WideChar*>(name_));
  }
}

}  // namespace Json
