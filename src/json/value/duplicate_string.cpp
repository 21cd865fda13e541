#include "json/value/duplicate_string.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "unicode/text_length.h"

namespace Json {

WideChar* duplicateString(const WideChar* text, std::uint32_t length) {
  if (length == kUpToNul) {
    std::size_t counted = Unicode::unitsBeforeNul(text);
    length = counted >= 0x7FFFFFFFu ? 0x7FFFFFFFu : static_cast<std::uint32_t>(counted);
  }
  if (length >= 0x7FFFFFFFu) length = 0x7FFFFFFEu;
  const std::size_t bytes = 2 * static_cast<std::size_t>(length) + 2;
  auto* copy = static_cast<WideChar*>(std::malloc(bytes));
  if (copy == nullptr) throw std::runtime_error("Failed to allocate string value buffer");
  if (length != 0) std::memcpy(copy, text, 2 * static_cast<std::size_t>(length));
  copy[length] = 0;
  return copy;
}

}  // namespace Json
