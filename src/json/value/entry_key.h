#pragma once
// Keys of an EntryMap: the index of an Array's sparse element, or the name of
// an Object's member with its ownership policy.

#include <cstdint>

#include "json/number_text/wide_text.h"

namespace Json {

enum class KeyPolicy : std::uint32_t {
  Borrowed = 0,             // points at text it does not own; copies borrow too
  Owned = 1,                // owns a malloc'ed copy of its name
  BorrowedUntilCopied = 2,  // borrows, but every copy duplicates and owns the name
};

class EntryKey {
 public:
  explicit EntryKey(std::uint32_t index) noexcept : name_(nullptr), word_(index) {}
  EntryKey(const WideChar* name, KeyPolicy policy) noexcept
      : name_(name), word_(static_cast<std::uint32_t>(policy)) {}
  // Key copy rule: indices and Borrowed names are copied as they are; Owned and
  // BorrowedUntilCopied names are duplicated and the copy is Owned.
  EntryKey(const EntryKey& other);
  EntryKey& operator=(const EntryKey&) = delete;
  ~EntryKey();

  const WideChar* name() const noexcept { return name_; }
  std::uint32_t index() const noexcept { return word_; }
  KeyPolicy policy() const noexcept { return static_cast<KeyPolicy>(word_); }

 private:
  const WideChar* name_;
  std::uint32_t word_;  // the index when name_ is null, else the KeyPolicy
};

// Compares two names code unit by code unit as unsigned 16-bit numbers; a name
// that ends first is smaller. Returns <0, 0 or >0.
inline int compareNames(const WideChar* a, const WideChar* b) noexcept {
  while (*a != 0 && *a == *b) {
    ++a;
    ++b;
  }
  return static_cast<int>(*a) - static_cast<int>(*b);
}

// Key order: by name when the left key has one, otherwise by index.
struct EntryKeyLess {
  bool operator()(const EntryKey& a, const EntryKey& b) const noexcept {
    if (a.name() != nullptr) return compareNames(a.name(), b.name()) < 0;
    return a.index() < b.index();
  }
};

inline bool keysEqual(const EntryKey& a, const EntryKey& b) noexcept {
  if (a.name() != nullptr) return compareNames(a.name(), b.name()) == 0;
  return a.index() == b.index();
}

}  // namespace Json
