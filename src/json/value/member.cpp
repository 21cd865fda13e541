/*
 * Gives members their names and frees them: short ones sit in units_, longer ones are reached
 * through a pointer stored there, with the last unit marking who owns the text.
 */
#include "json/value/member.h"

#include <cstdlib>

#include "json/value/duplicate_string.h"
#include "unicode/text_length.h"

namespace Json {

void Member::assignName(const WideChar* text, std::uint32_t length) {
  // 11 units still fit with their NUL; 12 need a copy.
  if (length < kInlineUnits) {
    if (length != 0) std::memcpy(units_, text, length * sizeof(WideChar));
    return;  // the units after the name are still 0: its NUL and the padding
  }
  const WideChar* copy = duplicateString(text, length);
  std::memcpy(units_, &copy, sizeof copy);
  units_[kInlineUnits - 1] = kHeapMark;
}

void Member::copyNameOf(const Member& other) {
  if (other.isInline()) {
    std::memcpy(units_, other.units_, sizeof units_);
    return;
  }
  const WideChar* copy = duplicateString(other.apartName(), kUpToNul);
  std::memcpy(units_, &copy, sizeof copy);
  units_[kInlineUnits - 1] = kHeapMark;
}

void Member::moveNameInto(WideChar*& area) noexcept {
  if (isInline()) return;
  const WideChar* name = apartName();
  const std::size_t units = Unicode::unitsBeforeNul(name) + 1;
  std::memcpy(area, name, units * sizeof(WideChar));
  // Must follow the copying, since an owned name is freed here, and precede borrowName, which
  // overwrites the pointer and mark this reads.
  releaseName();
  borrowName(area);
  area += units;
}

void Member::releaseName() noexcept {
  if (units_[kInlineUnits - 1] == kHeapMark) std::free(const_cast<WideChar*>(apartName()));
}

}  // namespace Json
