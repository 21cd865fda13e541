// Reading and replacing the comments kept with a value.

#include <cstdint>

#include "handle_api/comment_syntax.h"
#include "handle_api/copy_out.h"
#include "handle_api/handle_access.h"
#include "unicode/text_length.h"

using vorn_api::guarded;
using vorn_api::valueOf;

namespace {

// Both exports compare the slot number with this bound before slotOf casts it, since the cast
// itself checks nothing.
constexpr std::uint32_t kSlotCount = static_cast<std::uint32_t>(Json::kCommentSlotCount);

Json::CommentSlot slotOf(std::uint32_t slot) { return static_cast<Json::CommentSlot>(slot); }

}  // namespace

extern "C" {

VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_GetComment(JsonHandle handle, std::uint32_t slot,
                                                       PA_WCHAR* buffer, std::uint32_t* count) {
  // valueOf drops the document's kept writer text even though this call only reads, and does so
  // before the other arguments are checked.
  const Json::Value* value = valueOf(handle);
  if (value == nullptr || count == nullptr || slot >= kSlotCount) return PA_E_INVALID_ARG;
  const Json::WideChar* text = value->commentText(slotOf(slot));
  // A slot with no comment reads as empty text: a length query reports 0, and a buffer of 4 units
  // receives four NULs.
  if (text == nullptr) text = u"";
  vorn_api::textCopyOut(text, Unicode::unitsBeforeNul(text), buffer, count);
  return PA_S_OK;
}

VORN_PA_EXTERN(PA_RESULT) VORN_PA_JsonValue_PutComment(JsonHandle handle, std::uint32_t slot,
                                                       const PA_WCHAR* text) {
  Json::Value* value = valueOf(handle);
  if (value == nullptr || text == nullptr || slot >= kSlotCount) return PA_E_INVALID_ARG;
  return guarded([&] {
    const vorn_api::CallerText comment(text);
    // Empty text bypasses the syntax check, which would reject it, and goes on to replaceComment;
    // white space alone is refused and leaves the slot as it was.
    if (comment.get()[0] != 0 && !vorn_api::isCommentText(comment.get())) return PA_E_INVALID_ARG;
    value->replaceComment(slotOf(slot), comment.get());
    return PA_S_OK;
  });
}

}  // extern "C"
