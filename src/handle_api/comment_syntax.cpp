#include "handle_api/comment_syntax.h"

namespace vorn_api {
namespace {

bool isSpace(Json::WideChar unit) noexcept {
  return unit == u' ' || unit == u'\t' || unit == u'\n' || unit == u'\r';
}

// The end of the comment that starts at `slash` (a '/'), or null when no
// complete comment starts there.
const Json::WideChar* commentEnd(const Json::WideChar* slash) noexcept {
  if (slash[1] == u'/') {
    const Json::WideChar* at = slash + 2;
    while (*at != 0 && *at != u'\n' && *at != u'\r') ++at;
    return at;
  }
  if (slash[1] != u'*') return nullptr;
  for (const Json::WideChar* at = slash + 2; *at != 0; ++at) {
    if (at[0] == u'*' && at[1] == u'/') return at + 2;
  }
  return nullptr;
}

}  // namespace

bool isCommentText(const Json::WideChar* text) noexcept {
  bool sawComment = false;
  const Json::WideChar* at = text;
  while (*at != 0) {
    if (isSpace(*at)) {
      ++at;
      continue;
    }
    if (*at != u'/') return false;
    at = commentEnd(at);
    if (at == nullptr) return false;
    sawComment = true;
  }
  return sawComment;
}

}  // namespace vorn_api
