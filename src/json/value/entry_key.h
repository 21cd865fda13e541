#pragma once
// Keys of an EntryMap: the index of an Array's sparse element, or the name of
// an Object's member with its ownership policy.

#include <cstdint>

#include "json/text/wide_text.h"

namespace Json {

enum class KeyPolicy : std::uint32_t {
  Borrowed = 0,             // points at text it does not own; copies borrow too
  Owned = 1,                // owns its name: held inside the key when short, else a malloc'ed copy
  BorrowedUntilCopied = 2,  // borrows, but every copy duplicates and owns the name
};

class EntryKey {
 public:
  // Units of an owned name held inside the key, its NUL included: most
  // member names, which are then compared without a pointer chase and cost
  // no allocation of their own.
  static constexpr std::uint32_t kInlineUnits = 16;

  explicit EntryKey(std::uint32_t index) noexcept : pointer_(nullptr), word_(index), inline_(0) {}
  EntryKey(const WideChar* name, KeyPolicy policy) noexcept
      : pointer_(name), word_(static_cast<std::uint32_t>(policy)), inline_(0) {}
  // Key copy rule: indices and Borrowed names are copied as they are; Owned and
  // BorrowedUntilCopied names are duplicated and the copy is Owned.
  EntryKey(const EntryKey& other);
  EntryKey& operator=(const EntryKey&) = delete;
  ~EntryKey();

  // The name; null for an index.
  const WideChar* name() const noexcept { return inline_ ? units_ : pointer_; }
  std::uint32_t index() const noexcept { return word_; }
  KeyPolicy policy() const noexcept { return static_cast<KeyPolicy>(word_); }

 private:
  union {
    const WideChar* pointer_;
    WideChar units_[kInlineUnits];
  };
  std::uint32_t word_;    // the index when there is no name, else the KeyPolicy
  std::uint32_t inline_;  // 1 when the name is held in units_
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
