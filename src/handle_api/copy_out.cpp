/*
 * Copies engine text into a caller's buffer, where *count is the capacity on entry and is
 * overwritten only to answer a length query. The text and cipher forms share one helper that cuts,
 * pads and terminates, while the name-list form copies bare units.
 */
#include "handle_api/copy_out.h"

#include <algorithm>
#include <cstring>

namespace vorn_api {
namespace {

// Copies min(length, capacity - 1) units, pads with NUL, ends with NUL.
void copyTerminated(const Json::WideChar* text, std::size_t length, PA_WCHAR* buffer,
                    std::uint32_t capacity) {
  // Capacity must be at least 1, or the subtraction would wrap; both callers return earlier on 0.
  // With 10 units and capacity 4, 3 are copied and the padding writes the NUL at index 3.
  const std::size_t copied = std::min<std::size_t>(length, capacity - 1);
  if (copied != 0) std::memcpy(buffer, text, copied * sizeof(PA_WCHAR));
  padWithNul(buffer, copied, capacity);
}

}  // namespace

void padWithNul(PA_WCHAR* buffer, std::size_t written, std::uint32_t capacity) {
  for (std::size_t at = written; at < capacity; ++at) buffer[at] = 0;
}

void textCopyOut(const Json::WideChar* text, std::size_t length, PA_WCHAR* buffer,
                 std::uint32_t* count) {
  if (buffer == nullptr || *count == 0) {
    *count = reportedLength(length);
    return;
  }
  copyTerminated(text, length, buffer, *count);
}

void nameListCopyOut(const Json::WideChar* list, std::size_t length, PA_WCHAR* buffer,
                     std::uint32_t* count) {
  if (buffer == nullptr || *count == 0) {
    *count = reportedLength(length);
    return;
  }
  const std::size_t copied = std::min<std::size_t>(length, *count);
  if (copied != 0) std::memcpy(buffer, list, copied * sizeof(PA_WCHAR));
}

void cipherCopyOut(const Json::WideChar* text, std::size_t length, PA_WCHAR* buffer,
                   std::uint32_t* count) {
  if (buffer == nullptr) {
    *count = reportedLength(length + 1);
    return;
  }
  if (*count == 0) return;
  copyTerminated(text, length, buffer, *count);
}

}  // namespace vorn_api
