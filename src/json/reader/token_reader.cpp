// The token reader: one token at a time from the cursor, with comments
// attached to their values as soon as they are complete.

#include <cstdint>

#include "json/reader/reader.h"
#include "json/reader/unit_classes.h"
#include "json/reader/unit_scan.h"
#include "json/value/value.h"

namespace Json {
namespace {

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
      if (unit[1] == 0 && endsText(unit + 1)) {
        if (!atWindowEdge(unit + 1)) return unterminated(unit + 1, token);
        slideKeeping(token, unit);
        continue;
      }
      plain = false;
      unit += 2;
      continue;
    }
    if (current == 0) {
      if (endsText(unit)) {
        if (!atWindowEdge(unit)) return unterminated(unit, token);
        slideKeeping(token, unit);
        continue;
      }
      plain = false;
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
