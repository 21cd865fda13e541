#pragma once
// Member: one member of an Object as stored, its value and its name. Short
// names live inside the member; longer ones in a malloc'ed copy it owns.
// Members are relocated with memcpy (they hold no pointer into themselves),
// which lets a container take over a whole run of them at once.

#include <cstdint>
#include <cstring>

#include "json/value/value.h"

namespace Json {

class Member {
 public:
  // Units of a name held inside the member, its NUL included.
  static constexpr std::uint32_t kInlineUnits = 12;

  Member() noexcept : value(), units_{} {}
  Member(const Member&) = delete;
  Member& operator=(const Member&) = delete;
  ~Member() { releaseName(); }

  // The name, NUL-terminated. At least kInlineUnits units can be read from
  // it: an inline name is padded with NULs, and a name on the heap is longer.
  const WideChar* name() const noexcept { return isInline() ? units_ : heapName(); }
  // Stores `length` units of `text` as the name (the caller has cut it at its
  // first NUL). Only on a member without a name yet. Throws
  // std::runtime_error("Failed to allocate string value buffer"); the member
  // then keeps the empty name.
  void assignName(const WideChar* text, std::uint32_t length);
  // Gives this member (without a name yet) a copy of the name of `other`.
  // Throws as assignName does.
  void copyNameOf(const Member& other);

  Value value;

 private:
  // The last unit is 0 for an inline name (its NUL, or padding after it)
  // and kHeapMark when the first bytes hold the pointer to a heap name.
  static constexpr WideChar kHeapMark = 1;

  bool isInline() const noexcept { return units_[kInlineUnits - 1] != kHeapMark; }
  const WideChar* heapName() const noexcept {
    const WideChar* name;
    std::memcpy(&name, units_, sizeof name);
    return name;
  }
  void releaseName() noexcept;

  WideChar units_[kInlineUnits];
};

static_assert(Member::kInlineUnits >= 8, "sorting reads the first eight units of every name");
static_assert(sizeof(const WideChar*) <= (Member::kInlineUnits - 1) * sizeof(WideChar),
              "a heap name pointer must fit before the mark unit");

}  // namespace Json
