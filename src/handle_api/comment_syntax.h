#pragma once
// What a caller may store as a comment: text that the writers can put
// between JSON tokens without breaking the document.

#include "json/text/wide_text.h"

namespace vorn_api {

// True when `text` (up to its NUL) is one or more complete comments, block
// comments closed by "*/" or line comments running to a line feed, a
// carriage return or the end of the text, with nothing but white space
// (space, tab, line feed, carriage return) before, between and after them.
// The empty text and white space alone are not comments.
bool isCommentText(const Json::WideChar* text) noexcept;

}  // namespace vorn_api
