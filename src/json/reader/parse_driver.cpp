// The parse driver: reads values into the target tree without recursion,
// keeping the open arrays and objects as frames on the heap, and recovers
// from the first error by closing every open container from the inside out.

#include <utility>

#include "json/reader/reader.h"
#include "json/value/value.h"

namespace Json {
namespace {

constexpr const char* kValueExpected = "Syntax error: value, object or array expected.";
constexpr const char* kTooDeep = "Exceeded maximum nesting depth";

}  // namespace

bool Reader::parseText(const WideString& text, Value& root) { return parseText(WideString(text), root); }

bool Reader::parseText(WideString&& text, Value& root) {
  text_ = std::move(text);
  begin_ = text_.data();
  end_ = begin_ + text_.size();
  cursor_ = begin_;
  prevValue_ = nullptr;
  prevValueEnd_ = nullptr;
  breakScanFrom_ = nullptr;
  breakSeen_ = false;
  pendingComment_.clear();
  errors_.clear();
  frames_.clear();

  const bool parsed = parseRoot(root);
  // One more token, so that comments after the root are collected; it and
  // whatever follows it are ignored.
  nextSignificantToken();
  if (!pendingComment_.empty()) {
    root.setComment(pendingComment_.c_str(), CommentSlot::After);
    pendingComment_.clear();
  }
  return parsed;
}

bool Reader::parseRoot(Value& root) {
  Value* target = &root;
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

// Reads one value into *target. A scalar completes at once; an array or
// object opens a frame and moves `target` to its first entry.
Reader::Step Reader::readValue(Value*& target) {
  const Token token = nextSignificantToken();
  attachPendingBefore(*target);
  bool converted = true;
  switch (token.kind) {
    case TokenKind::ObjectOpen:
    case TokenKind::ArrayOpen:
      if (frames_.size() >= kMaxNestingDepth) {
        converted = recordError(kTooDeep, token);
        break;
      }
      return openContainer(token.kind == TokenKind::ObjectOpen, target);
    case TokenKind::Number: converted = convertNumber(token, *target); break;
    case TokenKind::String: converted = convertString(token, *target); break;
    case TokenKind::True: *target = Value(true); break;
    case TokenKind::False: *target = Value(false); break;
    case TokenKind::Null: *target = Value(); break;
    default: converted = recordError(kValueExpected, token); break;
  }
  completeValue(*target);
  return converted ? Step::ValueDone : Step::Failed;
}

Reader::Step Reader::openContainer(bool isObject, Value*& target) {
  Value& container = *target;
  container = Value(isObject ? ValueKind::Object : ValueKind::Array);
  frames_.push_back(Frame{&container, 0, isObject});
  if (isObject) {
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
Reader::Step Reader::continueContainer(Value*& target) {
  const Frame& frame = frames_.back();
  const Token token = nextSignificantToken();
  if (frame.isObject) {
    if (token.kind == TokenKind::ObjectClose) return closeContainer(target);
    if (token.kind != TokenKind::Comma) {
      recordError("Missing ',' or '}' in object declaration", token);
      return Step::Failed;
    }
    return enterMember(nextSignificantToken(), target);
  }
  if (token.kind == TokenKind::ArrayClose) return closeContainer(target);
  if (token.kind == TokenKind::Comma) return enterElement(target);
  recordError("Missing ',' or ']' in array declaration", token);
  return Step::Failed;
}

// A member name, its colon, and then the member itself as the next target.
// A name met twice reaches the same member, whose value is then replaced.
Reader::Step Reader::enterMember(const Token& nameToken, Value*& target) {
  if (nameToken.kind != TokenKind::String) {
    recordError("Missing '}' or object member name", nameToken);
    return Step::Failed;
  }
  memberName_.clear();
  if (!unescapeString(nameToken, memberName_)) return Step::Failed;
  // No comment may stand between a name and its colon.
  const Token colon = nextToken();
  if (colon.kind != TokenKind::Colon) {
    recordError("Missing ':' after object member name", colon);
    return Step::Failed;
  }
  // The name is handed over NUL-terminated, so it ends at its first NUL.
  target = &(*frames_.back().container)[memberName_.c_str()];
  return Step::ReadValue;
}

// Elements are created in ascending index order, each appended at the end.
Reader::Step Reader::enterElement(Value*& target) {
  Frame& frame = frames_.back();
  target = &(*frame.container)[frame.nextIndex++];
  return Step::ReadValue;
}

Reader::Step Reader::closeContainer(Value*& target) {
  target = frames_.back().container;
  frames_.pop_back();
  completeValue(*target);
  return Step::ValueDone;
}

// The error is recorded; each open container, innermost first, reads on to
// its closing token and counts as completed there.
void Reader::unwindAfterFailure() {
  while (!frames_.empty()) {
    const Frame frame = frames_.back();
    frames_.pop_back();
    recoverTo(frame.isObject ? TokenKind::ObjectClose : TokenKind::ArrayClose);
    completeValue(*frame.container);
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

void Reader::completeValue(Value& value) noexcept {
  prevValue_ = &value;
  prevValueEnd_ = cursor_;
  breakScanFrom_ = cursor_;
  breakSeen_ = false;
}

void Reader::attachPendingBefore(Value& target) {
  if (pendingComment_.empty()) return;
  target.setComment(pendingComment_.c_str(), CommentSlot::Before);
  pendingComment_.clear();
}

}  // namespace Json
