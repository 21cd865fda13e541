#pragma once
// The comments a tree carries, as a multiset of comment texts, for checking
// that writing a document with StyleWriter and reading it back keeps every
// comment: none may disappear or merge into another, while a comment may
// land in another slot (a Before comment can become the previous value's
// same-line comment, an After comment the next value's Before comment).
// Each text is compared in the form a write and a read give back:
// - a slot that holds several comments joined by line feeds or spaces (the
//   Reader joins the comments of one slot) counts as its parts;
// - carriage returns count as line feeds, as the writer writes them;
// - a line comment counts without the line break that ends it, which the
//   Reader keeps and which a line comment cut by the end of its text lacks.

#include <algorithm>
#include <string>
#include <vector>

#include "json/value/entries.h"
#include "json/value/value.h"

namespace vorn_census {

using Census = std::vector<std::u16string>;

inline std::u16string withLineFeeds(const char16_t* text) {
  std::u16string out;
  for (const char16_t* unit = text; *unit != 0; ++unit) {
    if (*unit != u'\r') {
      out.push_back(*unit);
    } else if (unit[1] != u'\n') {
      out.push_back(u'\n');
    }
  }
  return out;
}

// Adds the comments of one slot's text to `census`.
inline void addParts(const char16_t* slotText, Census& census) {
  const std::u16string text = withLineFeeds(slotText);
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] == u'\n' || text[at] == u' ' || text[at] == u'\t') {  // between two comments
      ++at;
      continue;
    }
    std::size_t end;
    if (text.compare(at, 2, u"/*") == 0) {
      end = text.find(u"*/", at + 2);
      end = end == std::u16string::npos ? text.size() : end + 2;
      census.push_back(text.substr(at, end - at));
    } else if (text.compare(at, 2, u"//") == 0) {
      end = text.find(u'\n', at + 2);
      if (end == std::u16string::npos) end = text.size();
      census.push_back(text.substr(at, end - at));
      if (end != text.size()) ++end;  // its line break
    } else {
      // Not a comment the Reader could have made: counted whole.
      census.push_back(text.substr(at));
      end = text.size();
    }
    at = end;
  }
}

// Every comment of `root` and the values below it, sorted.
inline Census commentCensus(const Json::Value& root) {
  Census census;
  std::vector<const Json::Value*> pending{&root};
  while (!pending.empty()) {
    const Json::Value* value = pending.back();
    pending.pop_back();
    for (int slot = 0; slot < Json::kCommentSlotCount; ++slot) {
      const char16_t* text = value->commentText(static_cast<Json::CommentSlot>(slot));
      if (text != nullptr) addParts(text, census);
    }
    for (const Json::Entry entry : value->entries()) pending.push_back(&entry.value());
  }
  std::sort(census.begin(), census.end());
  return census;
}

}  // namespace vorn_census
