#pragma once
// The round trip of a commented document through the indented writer. For
// a text T that the Reader accepts, with S1 the indented text of what it
// read:
// - S1 reads back, and writes again as S1 unit for unit (a fixed point from
//   the first write on);
// - what S1 reads back to holds the same values as what T read to;
// - every comment of T is in S1, and S1 holds no comment T lacks. Comments
//   are compared as a multiset of their texts, with CR LF and CR turned into
//   LF and a line comment's final line feed dropped. A comment inside an
//   earlier value of a repeated member name may be missing from S1: the
//   later value replaces that value with everything in it.
// The comments of T are found by a scan of its own over the text, not by
// the Reader, so a comment the Reader drops shows.

#include <algorithm>
#include <cstddef>
#include <map>
#include <vector>

#include "fuzz_support.h"

namespace vorn_fuzz {

using CommentList = std::vector<PString>;

// The comments of an accepted JSON text, as the Reader reads them: up to the
// token after the root value. A comment inside the value of a member whose
// name comes again later in its object is replaceable.
class TextComments {
 public:
  explicit TextComments(const PString& text) : text_(text) {
    value();
    skip();  // the comments before the token after the root
  }
  const CommentList& all() const { return all_; }
  // The comments that are not replaceable.
  CommentList kept() const {
    CommentList kept;
    for (std::size_t k = 0; k < all_.size(); ++k) {
      if (!replaceable_[k]) kept.push_back(all_[k]);
    }
    return kept;
  }

 private:
  static bool isBreak(PA_WCHAR unit) { return unit == '\n' || unit == '\r'; }

  PA_WCHAR at(std::size_t position) const { return position < text_.size() ? text_[position] : PA_WCHAR(0); }

  // White space and comments; a comment the Reader cannot complete (an
  // unterminated block, a lone "/") ends the scan, as it ends the parse.
  void skip() {
    for (;;) {
      while (at(pos_) == ' ' || at(pos_) == '\t' || isBreak(at(pos_))) ++pos_;
      if (at(pos_) != '/') return;
      const std::size_t start = pos_;
      if (at(pos_ + 1) == '*') {
        const std::size_t close = text_.find(PString{'*', '/'}, pos_ + 2);
        if (close == PString::npos) return;
        pos_ = close + 2;
      } else if (at(pos_ + 1) == '/') {
        pos_ += 2;
        while (pos_ < text_.size() && !isBreak(text_[pos_])) ++pos_;
        if (pos_ < text_.size()) ++pos_;
      } else {
        return;
      }
      all_.push_back(normalizedComment(text_.substr(start, pos_ - start)));
      replaceable_.push_back(false);
    }
  }

  // One value; returns the range of all_ that lies inside its brackets.
  std::pair<std::size_t, std::size_t> value() {
    skip();
    const PA_WCHAR first = at(pos_);
    if (first == '"') {
      stringToken();
      return {all_.size(), all_.size()};
    }
    if (first != '{' && first != '[') {
      if (first == 't' || first == 'n') {
        pos_ += 4;
      } else if (first == 'f') {
        pos_ += 5;
      } else {
        while (pos_ < text_.size() && isNumberUnit(text_[pos_])) ++pos_;
      }
      return {all_.size(), all_.size()};
    }
    ++pos_;
    const std::size_t inside = all_.size();
    if (first == '[') {
      array();
    } else {
      object();
    }
    return {inside, all_.size()};
  }

  static bool isNumberUnit(PA_WCHAR unit) {
    return (unit >= '0' && unit <= '9') || unit == '.' || unit == 'e' || unit == 'E' || unit == '+' || unit == '-';
  }

  void array() {
    // The accepted dialect has no comment between the brackets of [].
    while (at(pos_) == ' ' || at(pos_) == '\t' || isBreak(at(pos_))) ++pos_;
    if (at(pos_) == ']') {
      ++pos_;
      return;
    }
    for (;;) {
      value();
      skip();
      if (at(pos_++) == ']') return;  // otherwise the comma
    }
  }

  void object() {
    // Where each name's value lay, in text order.
    std::map<PString, std::vector<std::pair<std::size_t, std::size_t>>> values;
    skip();
    if (at(pos_) == '}') {
      ++pos_;
      return;
    }
    for (;;) {
      skip();
      const std::size_t nameStart = pos_;
      stringToken();
      const PString name = decodedName(text_.substr(nameStart, pos_ - nameStart));
      skip();
      ++pos_;  // the colon
      values[name].push_back(value());
      skip();
      if (at(pos_++) == '}') break;  // otherwise the comma
    }
    for (const auto& occurrences : values) {
      for (std::size_t k = 0; k + 1 < occurrences.second.size(); ++k) {
        for (std::size_t c = occurrences.second[k].first; c < occurrences.second[k].second; ++c) {
          replaceable_[c] = true;
        }
      }
    }
  }

  void stringToken() {
    ++pos_;
    while (pos_ < text_.size() && text_[pos_] != '"') pos_ += text_[pos_] == '\\' ? 2 : 1;
    ++pos_;
  }

  // A member name as the Reader decodes it (escapes, cut at a NUL): the
  // name's token read as a string value.
  static PString decodedName(const PString& token) {
    Document name;
    FUZZ_CHECK(VORN_PA_JsonValue_Reader(name.get(), token.c_str()) == PA_S_OK);
    PString decoded;
    FUZZ_CHECK(wholeText(VORN_PA_JsonValue_GetString, name.get(), decoded));
    return decoded;
  }

  static PString normalizedComment(const PString& comment) {
    PString out;
    for (std::size_t k = 0; k < comment.size(); ++k) {
      if (comment[k] != '\r') {
        out.push_back(comment[k]);
      } else if (k + 1 == comment.size() || comment[k + 1] != '\n') {
        out.push_back('\n');
      }
    }
    if (out[1] == '/' && out.back() == '\n') out.pop_back();  // a line comment's line break
    return out;
  }

  const PString& text_;
  std::size_t pos_ = 0;
  CommentList all_;
  std::vector<bool> replaceable_;  // per comment of all_
};

// True when every text of `part` is in `whole` at least as often.
inline bool isSubMultiset(CommentList part, CommentList whole) {
  std::sort(part.begin(), part.end());
  std::sort(whole.begin(), whole.end());
  return std::includes(whole.begin(), whole.end(), part.begin(), part.end());
}

// The indented text of `doc` reads back and writes again as itself.
inline void checkIndentedFixedPoint(JsonHandle doc) {
  PString first;
  if (!wholeText(VORN_PA_JsonValue_StyleWriter, doc, first)) return;
  PString compact;
  FUZZ_CHECK(wholeText(VORN_PA_JsonValue_FastWriter, doc, compact));
  if (nestingOf(compact) > kNestingBound) return;
  Document again;
  FUZZ_CHECK(VORN_PA_JsonValue_Reader(again.get(), first.c_str()) == PA_S_OK);
  PString second;
  FUZZ_CHECK(wholeText(VORN_PA_JsonValue_StyleWriter, again.get(), second));
  FUZZ_CHECK(second == first);
}

// The whole property for `text`; nothing to check when the Reader refuses it.
inline void checkStyledRoundTrip(const PString& text) {
  Document doc;
  if (VORN_PA_JsonValue_Reader(doc.get(), text.c_str()) != PA_S_OK) return;
  PString indented, compact;
  if (!wholeText(VORN_PA_JsonValue_StyleWriter, doc.get(), indented)) return;
  FUZZ_CHECK(wholeText(VORN_PA_JsonValue_FastWriter, doc.get(), compact));

  Document again;
  FUZZ_CHECK(VORN_PA_JsonValue_Reader(again.get(), indented.c_str()) == PA_S_OK);
  PString indentedAgain, compactAgain;
  FUZZ_CHECK(wholeText(VORN_PA_JsonValue_StyleWriter, again.get(), indentedAgain));
  FUZZ_CHECK(indentedAgain == indented);
  FUZZ_CHECK(wholeText(VORN_PA_JsonValue_FastWriter, again.get(), compactAgain));
  FUZZ_CHECK(compactAgain == compact);

  const TextComments original(text);
  const TextComments written(indented);
  FUZZ_CHECK(isSubMultiset(original.kept(), written.all()));
  FUZZ_CHECK(isSubMultiset(written.all(), original.all()));
}

}  // namespace vorn_fuzz
