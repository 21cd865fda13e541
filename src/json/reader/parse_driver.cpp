// The parse driver: reads values into the target tree without recursion,
// keeping the open arrays and objects as frames and their entries on stacks
// of its own, each container taking its entries over when it closes; it
// recovers from the first error by closing every open container from the
// inside out.

#include <new>
#include <utility>

#include "json/reader/reader.h"
#include "json/reader/unit_classes.h"
#include "json/reader/unit_scan.h"
#include "json/value/value.h"

namespace Json {
namespace {

constexpr const char* kValueExpected = "Syntax error: value, object or array expected.";
constexpr const char* kTooDeep = "Exceeded maximum nesting depth";

}  // namespace

bool Reader::parseText(const WideString& text, Value& root) { return parseText(WideString(text), root); }

bool Reader::parseText(WideString&& text, Value& root) {
  text_ = std::move(text);
  return parseInPlace(text_.data(), text_.data() + text_.size(), root);
}

bool Reader::parseTerminated(const WideChar* text, Value& root) {
  return parseInPlace(text, text + unit_scan::terminatedLength(text), root);
}

bool Reader::parseInPlace(const WideChar* begin, const WideChar* end, Value& root) {
  begin_ = begin;
  end_ = end;
  cursor_ = begin_;
  root_ = &root;
  prevValue_ = Slot{Slot::InRoot, 0};
  prevValueEnd_ = nullptr;
  breakScanFrom_ = nullptr;
  breakSeen_ = false;
  failedSlot_ = Slot{Slot::InRoot, 0};
  pendingComment_.clear();
  errors_.clear();
  frames_.clear();
  elements_.clear();
  members_.clear();
  longNames_.clear();

  bool parsed;
  try {
    parsed = parseRoot();
  } catch (...) {
    closeAfterException();
    finishSlabs();
    throw;
  }
  finishSlabs();
  // One more token, so that comments after the root are collected; it and
  // whatever follows it are ignored.
  nextSignificantToken();
  if (!pendingComment_.empty()) {
    root.setComment(pendingComment_.c_str(), CommentSlot::After);
    pendingComment_.clear();
  }
  return parsed;
}

bool Reader::parseRoot() {
  Slot target{Slot::InRoot, 0};
  Step step = Step::ReadValue;
  for (;;) {
    switch (step) {
      case Step::ReadValue:
        step = readValue(target);
        break;
      case Step::ValueDone:
        if (frames_.empty()) return true;
        step = continueContainer(target);
        break;
      case Step::Failed:
        unwindAfterFailure();
        return false;
    }
  }
}

// Reads one value into the target slot. A scalar completes at once; an
// array or object opens a frame and moves `target` to its first entry.
Reader::Step Reader::readValue(Slot& target) {
  // Numbers and strings, the most common values, are read straight from the
  // cursor; no comment can stand before a unit that starts one.
  skipWhitespace();
  if (startsNumber(*cursor_) || *cursor_ == u'"') {
    Value& value = valueAt(target);
    attachPendingBefore(value);
    bool converted;
    if (*cursor_ == u'"') {
      Token token;
      token.start = cursor_;
      cursor_ = scanString(cursor_ + 1, token);
      token.end = cursor_;
      converted = token.kind == TokenKind::String ? convertString(token, value)
                                                  : recordError(kValueExpected, token);
    } else {
      converted = readNumber(value);
    }
    completeValue(target);
    if (converted) return Step::ValueDone;
    failedSlot_ = target;
    return Step::Failed;
  }
  const Token token = nextSignificantToken();
  Value& value = valueAt(target);
  attachPendingBefore(value);
  bool converted = true;
  switch (token.kind) {
    case TokenKind::ObjectOpen:
    case TokenKind::ArrayOpen:
      if (frames_.size() >= kMaxNestingDepth) {
        converted = recordError(kTooDeep, token);
        break;
      }
      return openContainer(token.kind == TokenKind::ObjectOpen, target);
    case TokenKind::Number: converted = convertNumber(token, value); break;
    case TokenKind::String: converted = convertString(token, value); break;
    case TokenKind::True: value = Value(true); break;
    case TokenKind::False: value = Value(false); break;
    case TokenKind::Null: value = Value(); break;
    default: converted = recordError(kValueExpected, token); break;
  }
  completeValue(target);
  if (converted) return Step::ValueDone;
  failedSlot_ = target;
  return Step::Failed;
}

Reader::Step Reader::openContainer(bool isObject, Slot& target) {
  valueAt(target) = Value(isObject ? ValueKind::Object : ValueKind::Array);
  frames_.push_back(Frame{target, isObject ? members_.size() : elements_.size(), isObject, longNames_.mark()});
  if (isObject) {
    skipWhitespace();
    if (*cursor_ == u'"') return enterNextMember(target);
    const Token token = nextSignificantToken();
    if (token.kind == TokenKind::ObjectClose) return closeContainer(target);
    return enterMember(token, target);
  }
  // Only whitespace may stand between the brackets of an empty array; after
  // anything else the first element is read.
  skipWhitespace();
  if (*cursor_ == u']') {
    ++cursor_;
    return closeContainer(target);
  }
  return enterElement(target);
}

// After an entry of the innermost container: a separator leads to the next
// entry, a closing token completes the container.
Reader::Step Reader::continueContainer(Slot& target) {
  const Frame& frame = frames_.back();
  // A separator or closing bracket right after the entry (whitespace aside)
  // is taken at once; anything else goes through the token reader.
  skipWhitespace();
  const WideChar next = *cursor_;
  if (next == u',') {
    ++cursor_;
    return frame.isObject ? enterNextMember(target) : enterElement(target);
  }
  if (next == (frame.isObject ? u'}' : u']')) {
    ++cursor_;
    return closeContainer(target);
  }
  const Token token = nextSignificantToken();
  if (frame.isObject) {
    if (token.kind == TokenKind::ObjectClose) return closeContainer(target);
    if (token.kind != TokenKind::Comma) {
      recordError("Missing ',' or '}' in object declaration", token);
      return Step::Failed;
    }
    return enterNextMember(target);
  }
  if (token.kind == TokenKind::ArrayClose) return closeContainer(target);
  if (token.kind == TokenKind::Comma) return enterElement(target);
  recordError("Missing ',' or ']' in array declaration", token);
  return Step::Failed;
}

// The member whose name starts at the next token. A name right at the
// cursor (whitespace aside) is scanned at once: no comment stands before it.
Reader::Step Reader::enterNextMember(Slot& target) {
  skipWhitespace();
  if (*cursor_ != u'"') return enterMember(nextSignificantToken(), target);
  Token name;
  name.start = cursor_;
  cursor_ = scanString(cursor_ + 1, name);
  name.end = cursor_;
  return enterMember(name, target);
}

// A member name, its colon, and then the member itself as the next target.
// A name met twice gives a second member; the container resolves the two
// when it closes.
Reader::Step Reader::enterMember(const Token& nameToken, Slot& target) {
  if (nameToken.kind != TokenKind::String) {
    recordError("Missing '}' or object member name", nameToken);
    return Step::Failed;
  }
  // A plain name is taken from the text as it stands; any other is decoded
  // first (a bad escape fails even after a NUL) and ends at its first NUL.
  if (!nameToken.plain) {
    memberName_.clear();
    if (!unescapeString(nameToken, memberName_)) return Step::Failed;
  }
  // No comment may stand between a name and its colon.
  skipWhitespace();
  if (*cursor_ == u':') {
    ++cursor_;
  } else {
    const Token colon = nextToken();
    if (colon.kind != TokenKind::Colon) {
      recordError("Missing ':' after object member name", colon);
      return Step::Failed;
    }
  }
  if (nameToken.plain) {
    pushMember(nameToken.start + 1, static_cast<std::uint32_t>(nameToken.end - nameToken.start - 2));
  } else {
    pushMember(memberName_.c_str(), static_cast<std::uint32_t>(wideLength(memberName_.c_str())));
  }
  target = Slot{Slot::InMembers, members_.size() - 1};
  return Step::ReadValue;
}

// A long name waits in longNames_ until its object closes; a short one goes
// into the member.
void Reader::pushMember(const WideChar* name, std::uint32_t length) {
  Member* member = new (members_.prepare()) Member();
  if (length < Member::kInlineUnits) {
    member->assignName(name, length);
  } else {
    member->borrowName(longNames_.store(name, length));
  }
  members_.commit();
}

// Elements are read in ascending index order, each pushed on top.
Reader::Step Reader::enterElement(Slot& target) {
  elements_.push();
  target = Slot{Slot::InElements, elements_.size() - 1};
  return Step::ReadValue;
}

// The innermost container takes its entries over and completes.
Reader::Step Reader::closeContainer(Slot& target) {
  const Frame frame = frames_.back();
  Value& container = valueAt(frame.container);
  // The outermost container comes from the heap: in a slab block it would
  // keep that block, full of its descendants, alive after they are replaced.
  Slab* slab = frames_.size() == 1 ? nullptr : &containerSlab_;
  if (frame.isObject) {
    const std::uint32_t count = members_.size() - frame.firstEntry;
    const bool failedHere = failedSlot_.where == Slot::InMembers &&
                            failedSlot_.position >= frame.firstEntry && failedSlot_.position < members_.size();
    const Member* unassigned = failedHere ? members_.at(failedSlot_.position) : nullptr;
    container.adoptMembers(members_.at(frame.firstEntry), count, unassigned, memberSorter_, slab);
    members_.forgetFrom(frame.firstEntry);
    longNames_.release(frame.names);
    if (failedHere) failedSlot_ = Slot{Slot::InRoot, 0};
  } else {
    container.adoptElements(elements_.at(frame.firstEntry), elements_.size() - frame.firstEntry, slab);
    elements_.forgetFrom(frame.firstEntry);
  }
  frames_.pop_back();
  target = frame.container;
  completeValue(target);
  return Step::ValueDone;
}

// The error is recorded; each open container, innermost first, reads on to
// its closing token and counts as completed there.
void Reader::unwindAfterFailure() {
  Slot closed{Slot::InRoot, 0};
  while (!frames_.empty()) {
    recoverTo(frames_.back().isObject ? TokenKind::ObjectClose : TokenKind::ArrayClose);
    closeContainer(closed);
  }
}

// Exhausted resources end the parse at once: each open container, innermost
// first, still takes over the entries it has, as far as memory allows; one
// that cannot is left empty.
void Reader::closeAfterException() noexcept {
  Slot closed{Slot::InRoot, 0};
  while (!frames_.empty()) {
    try {
      closeContainer(closed);
    } catch (...) {
      const Frame frame = frames_.back();
      if (frame.isObject) {
        members_.destroyFrom(frame.firstEntry);
        longNames_.release(frame.names);
      } else {
        elements_.destroyFrom(frame.firstEntry);
      }
      frames_.pop_back();
    }
  }
}

// Reads tokens up to and including one of kind `closing` or the end of the
// text. Comments met on the way are attached as usual.
void Reader::recoverTo(TokenKind closing) {
  for (;;) {
    const TokenKind kind = nextToken().kind;
    if (kind == closing || kind == TokenKind::EndOfText) return;
  }
}

void Reader::attachPendingBefore(Value& target) {
  if (pendingComment_.empty()) return;
  target.setComment(pendingComment_.c_str(), CommentSlot::Before);
  pendingComment_.clear();
}

}  // namespace Json
