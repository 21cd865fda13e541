// The token reader: one token at a time from the cursor, with comments
// attached to their values as soon as they are complete.

#include <cstdint>

#include "json/reader/reader.h"
#include "json/reader/unit_classes.h"
#include "json/reader/unit_scan.h"
#include "json/value/value.h"

namespace Json {
namespace {

inline bool isLineBreak(WideChar unit) noexcept { return unit == u'\n' || unit == u'\r'; }

bool containsLineBreak(const WideChar* from, const WideChar* to) noexcept {
  for (; from != to; ++from) {
    if (isLineBreak(*from)) return true;
  }
  return false;
}

// An Error token for a string the end of the text cuts; `end` is that end.
const WideChar* unterminated(const WideChar* end, Token& token) noexcept {
  token.kind = TokenKind::Error;
  return end;
}

}  // namespace

// The text is followed by a NUL, which is no whitespace, no digit and no
// letter of a literal: scans stop there without comparing against end_.
Token Reader::nextToken() {
  const WideChar* unit = skipWhitespaceFrom(cursor_);
  Token token;
  token.start = unit;
  const WideChar first = *unit;
  if (first != 0 || !endsText(unit)) ++unit;
  switch (first) {
    case u'{': token.kind = TokenKind::ObjectOpen; break;
    case u'}': token.kind = TokenKind::ObjectClose; break;
    case u'[': token.kind = TokenKind::ArrayOpen; break;
    case u']': token.kind = TokenKind::ArrayClose; break;
    case u',': token.kind = TokenKind::Comma; break;
    case u':': token.kind = TokenKind::Colon; break;
    case 0: token.kind = TokenKind::EndOfText; break;
    case u'"':
      unit = scanString(unit, token);
      break;
    case u'-': case u'0': case u'1': case u'2': case u'3': case u'4':
    case u'5': case u'6': case u'7': case u'8': case u'9':
      for (;;) {
        while (continuesNumber(*unit)) ++unit;
        if (!atWindowEdge(unit)) break;
        slideKeeping(token, unit);
      }
      token.kind = TokenKind::Number;
      break;
    // A literal cut short or misspelt is an Error token of its first letter.
    case u't':
      if (window_ != nullptr) keepAhead(token, unit, 3);
      if (unit[0] == u'r' && unit[1] == u'u' && unit[2] == u'e') {
        unit += 3;
        token.kind = TokenKind::True;
      } else {
        token.kind = TokenKind::Error;
      }
      break;
    case u'f':
      if (window_ != nullptr) keepAhead(token, unit, 4);
      if (unit[0] == u'a' && unit[1] == u'l' && unit[2] == u's' && unit[3] == u'e') {
        unit += 4;
        token.kind = TokenKind::False;
      } else {
        token.kind = TokenKind::Error;
      }
      break;
    case u'n':
      if (window_ != nullptr) keepAhead(token, unit, 3);
      if (unit[0] == u'u' && unit[1] == u'l' && unit[2] == u'l') {
        unit += 3;
        token.kind = TokenKind::Null;
      } else {
        token.kind = TokenKind::Error;
      }
      break;
    case u'/':
      unit = scanComment(token);
      break;
    default:
      token.kind = TokenKind::Error;
      break;
  }
  cursor_ = unit;
  token.end = unit;
  return token;
}

// `unit` follows the opening quotation mark. Returns the end of the token:
// just past the closing quotation mark, or the end of the text (Error).
const WideChar* Reader::scanString(const WideChar* unit, Token& token) {
  bool plain = true;
  for (;;) {
    unit = unit_scan::skipPlainStringGroups(unit, scanLimit(unit));
    const WideChar current = *unit;
    if (current == u'"') {
      token.kind = TokenKind::String;
      token.plain = plain;
      return unit + 1;
    }
    if (current == u'\\') {
      // The escaped unit belongs to the string whatever it is.
      const WideChar* escaped = unit + 1;
      if (endOfTextAt(token, escaped)) return unterminated(escaped, token);
      plain = false;
      unit = escaped + 1;
      continue;
    }
    if (current == 0) {
      if (endOfTextAt(token, unit)) return unterminated(unit, token);
      // A NUL inside the string, or the first unit after a slide.
      if (*unit == 0) {
        plain = false;
        ++unit;
      }
      continue;
    }
    ++unit;
  }
}

// The token starts at the comment's first unit. Returns the end of the
// token; a complete comment is attached before returning.
const WideChar* Reader::scanComment(Token& token) {
  const WideChar* unit = token.start + 1;
  token.kind = TokenKind::Error;
  if (endOfTextAt(token, unit)) return unit;
  const WideChar second = *unit++;
  if (second == u'*') {
    for (;;) {
      if (endOfTextAt(token, unit)) return unit;  // unterminated: an Error token up to the end
      const WideChar current = *unit++;
      if (current == u'*') {
        if (endOfTextAt(token, unit)) return unit;
        if (*unit == u'/') {
          ++unit;
          break;
        }
      }
    }
  } else if (second == u'/') {
    // Up to and including the line break, which becomes part of the text.
    while (!endOfTextAt(token, unit)) {
      if (isLineBreak(*unit++)) break;
    }
  } else {
    return unit;  // "/" and the unit after it
  }
  token.kind = TokenKind::Comment;
  attachComment(token.start, unit, second == u'*');
  return unit;
}

bool Reader::endOfTextAt(Token& token, const WideChar*& unit) {
  while (atEnd(unit)) {
    if (!atWindowEdge(unit)) return true;
    slideKeeping(token, unit);
  }
  return false;
}

void Reader::keepAhead(Token& token, const WideChar*& unit, std::ptrdiff_t units) {
  while (end_ - unit < units && window_->canSlide()) slideKeeping(token, unit);
}

void Reader::slideKeeping(Token& token, const WideChar*& unit) {
  const std::ptrdiff_t into = unit - token.start;
  token.start = slideWindow(token.start);
  unit = token.start + into;
}

// Positions the parse holds move with the kept units; the stretch after the
// previous value that is about to go is searched for a line break first.
const WideChar* Reader::slideWindow(const WideChar* keep) {
  const WideChar* from = keep;
  if (heldToken_ != nullptr && heldToken_->start < from) from = heldToken_->start;
  if (prevValueEnd_ != nullptr && !breakSeen_ && breakScanFrom_ < from) {
    breakSeen_ = containsLineBreak(breakScanFrom_, from);
  }
  const auto past = [from](const WideChar* position) {
    return position > from ? position - from : std::ptrdiff_t{0};
  };
  const std::ptrdiff_t keepAt = past(keep);
  const std::ptrdiff_t cursorAt = past(cursor_);
  const std::ptrdiff_t breakAt = past(breakScanFrom_);
  std::ptrdiff_t heldStart = 0, heldEnd = 0;
  if (heldToken_ != nullptr) {
    heldStart = past(heldToken_->start);
    heldEnd = past(heldToken_->end);
  }
  window_->slide(from);
  const WideChar* base = window_->begin();
  begin_ = base;
  end_ = window_->end();
  cursor_ = base + cursorAt;
  if (prevValueEnd_ != nullptr) {
    prevValueEnd_ = base;
    breakScanFrom_ = base + breakAt;
  }
  if (heldToken_ != nullptr) {
    heldToken_->start = base + heldStart;
    heldToken_->end = base + heldEnd;
  }
  return base + keepAt;
}

// A comment on the line where the previous value ended (a block comment
// only if it stays on that line) becomes that value's same-line comment,
// after the ones before it on that line; every other comment waits in
// pendingComment_ for the next value or the closing bracket.
void Reader::attachComment(const WideChar* start, const WideChar* end, bool isBlock) {
  bool sameLine = false;
  if (prevValueEnd_ != nullptr) {
    if (!breakSeen_) {
      breakSeen_ = containsLineBreak(breakScanFrom_, start);
      breakScanFrom_ = start;
    }
    sameLine = !breakSeen_ && !(isBlock && containsLineBreak(start, end));
  }
  if (sameLine) {
    if (!sameLineText_.empty()) sameLineText_.push_back(u' ');
    sameLineText_.append(start, end);
  } else {
    if (!pendingComment_.empty()) pendingComment_.push_back(u'\n');
    pendingComment_.append(start, end);
  }
}

}  // namespace Json
