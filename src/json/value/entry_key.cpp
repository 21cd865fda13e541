/*
 * Copies and destroys map keys so that a heap name belongs to one key alone.
 */
#include "json/value/entry_key.h"

#include <cstdlib>
#include <cstring>

#include "json/value/duplicate_string.h"
#include "unicode/text_length.h"

namespace Json {

EntryKey::EntryKey(const EntryKey& other) : pointer_(other.pointer_), word_(other.word_), inline_(0) {
  const WideChar* name = other.name();
  if (name == nullptr || other.policy() == KeyPolicy::Borrowed) return;
  word_ = static_cast<std::uint32_t>(KeyPolicy::Owned);
  const std::size_t length = Unicode::unitsBeforeNul(name);
  // The length leaves out the NUL: 15 units still fit inside the key, 16 go to the heap.
  if (length < kInlineUnits) {
    std::memcpy(units_, name, (length + 1) * sizeof(WideChar));
    inline_ = 1;
  } else {
    pointer_ = duplicateString(name, kUpToNul);
  }
}

EntryKey::~EntryKey() {
  // An inline name must be ruled out first, as the union then holds text and no pointer.
  if (!inline_ && pointer_ != nullptr && policy() == KeyPolicy::Owned) {
    std::free(const_cast<WideChar*>(pointer_));
  }
}

}  // namespace Json
