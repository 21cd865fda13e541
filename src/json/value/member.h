#pragma once
// Member: one member of an Object as stored, its value and its name. Short
// names live inside the member; a longer one either in a malloc'ed copy the
// member owns, or in text that outlives the member and is not its own (the
// name area at the end of its container, or the Reader's names while the
// member waits on the Reader's stack).

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "json/value/value.h"
#include "unicode/text_length.h"

namespace Json {

class Member {
 public:
  // Units of a name held inside the member, its NUL included.
  static constexpr std::uint32_t kInlineUnits = 12;

  Member() noexcept : value(), units_{} {}
  // Takes the name (an owned copy included) and the value; `other` is left
  // without a name, holding Null.
  Member(Member&& other) noexcept : value(std::move(other.value)) {
    std::memcpy(units_, other.units_, sizeof units_);
    std::memset(other.units_, 0, sizeof other.units_);
  }
  // Relocation, as for values: `other` ends without being destroyed.
  Member(Member& other, Value::Relocation relocation) noexcept : value(other.value, relocation) {
    std::memcpy(units_, other.units_, sizeof units_);
  }
  Member(const Member&) = delete;
  Member& operator=(const Member&) = delete;
  ~Member() { releaseName(); }

  // The name, NUL-terminated. At least kInlineUnits units can be read from
  // it: an inline name is padded with NULs, and one kept apart is longer.
  const WideChar* name() const noexcept { return isInline() ? units_ : apartName(); }
  // True when the name is kept apart from the member (kInlineUnits units or more).
  bool nameIsApart() const noexcept { return !isInline(); }
  // Stores `length` units of `text` as the name (the caller has cut it at its
  // first NUL). Only on a member without a name yet. Throws
  // std::runtime_error("Failed to allocate string value buffer"); the member
  // then keeps the empty name.
  void assignName(const WideChar* text, std::uint32_t length);
  // Gives this member (without a name yet) a copy of the name of `other`.
  // Throws as assignName does.
  void copyNameOf(const Member& other);
  // Makes `name` (NUL-terminated, at least kInlineUnits - 1 units long) the
  // name of this member, which has none yet, without copying it: it must
  // outlive the member.
  void borrowName(const WideChar* name) noexcept {
    std::memcpy(units_, &name, sizeof name);
    units_[kInlineUnits - 1] = kBorrowedMark;
  }

  // Copies a name kept apart into `area` (advanced past its NUL) and makes
  // the member borrow it there; an owned copy is freed. An inline name stays.
  void moveNameInto(WideChar*& area) noexcept;
  // The units moveNameInto needs: the name and its NUL, or 0 for an inline name.
  std::size_t apartNameUnits() const noexcept { return isInline() ? 0 : Unicode::unitsBeforeNul(apartName()) + 1; }

  Value value;

 private:
  // The last unit is 0 for an inline name (its NUL, or padding after it);
  // otherwise the first bytes hold a pointer to the name, owned (kHeapMark)
  // or not (kBorrowedMark).
  static constexpr WideChar kHeapMark = 1;
  static constexpr WideChar kBorrowedMark = 2;

  bool isInline() const noexcept { return units_[kInlineUnits - 1] == 0; }
  const WideChar* apartName() const noexcept {
    const WideChar* name;
    std::memcpy(&name, units_, sizeof name);
    return name;
  }
  void releaseName() noexcept;

  WideChar units_[kInlineUnits];
};

static_assert(std::is_nothrow_move_constructible<Member>::value, "members move without throwing");
static_assert(Member::kInlineUnits >= 8, "sorting reads the first eight units of every name");
static_assert(sizeof(const WideChar*) <= (Member::kInlineUnits - 1) * sizeof(WideChar),
              "a heap name pointer must fit before the mark unit");

}  // namespace Json
