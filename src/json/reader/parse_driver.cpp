// The parse driver: reads values into the target tree without recursion,
// keeping the open arrays and objects as frames and their entries on stacks
// of its own, each container taking its entries over when it closes; it
// recovers from the first error by closing every open container from the
// inside out.

#include <new>

#include "json/reader/reader.h"
#include "json/reader/unit_classes.h"
#include "json/reader/unit_scan.h"
#include "json/value/value.h"
#include "unicode/text_length.h"
// The nesting bound, VORN_PA_JSONVALUE_MAX_NESTING_DEPTH. The parse keeps its
// containers on the heap; the bound is for every reader of the tree it builds.
#include "vorn_pa_jsonvalue.h"

namespace Json {
namespace {

constexpr const char* kValueExpected = "Syntax error: value, object or array expected.";
constexpr const char* kTooDeep = "Exceeded maximum nesting depth";

}  // namespace

// Where grouped scans may read past the end, the text is not measured
// first: its first NUL ends it wherever the scans meet it.
bool Reader::parseTerminated(const WideChar* text, Value& root) {
  if (!unit_scan::kGroupsMayReadPastTheEnd) return parseInPlace(text, text + unit_scan::terminatedLength(text), root);
  return parseFrom(text, nullptr, root);
}

const WideChar* Reader::textEnd() const noexcept {
  if (end_ == nullptr && begin_ != nullptr) return begin_ + unit_scan::terminatedLength(begin_);
  return end_;
}

bool Reader::parseInPlace(const WideChar* begin, const WideChar* end, Value& root) {
  return parseFrom(begin, end, root);
}

bool Reader::parseWindow(Utf8Window& window, Value& root) {
  struct Detach {
    Reader& reader;
    ~Detach() { reader.window_ = nullptr; }
  } detach{*this};
  window_ = &window;
  return parseFrom(window.begin(), window.end(), root);
}

bool Reader::parseFrom(const WideChar* begin, const WideChar* end, Value& root) {
  begin_ = begin;
  end_ = end;
  cursor_ = begin_;
  pinnedName_ = nullptr;
  root_ = &root;
  prevValue_ = Slot{Slot::InRoot, 0};
  prevValueEnd_ = nullptr;
  breakScanFrom_ = nullptr;
  breakSeen_ = false;
  unassignedMember_ = Slot{Slot::InRoot, 0};
  pendingComment_.clear();
  sameLineText_.clear();
  rootSameLineFilled_ = false;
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
  if (!sameLineText_.empty()) flushSameLine();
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
    return completeRead(converted, target);
  }
  const Token token = nextSignificantToken();
  Value& value = valueAt(target);
  attachPendingBefore(value);
  bool converted = true;
  switch (token.kind) {
    case TokenKind::ObjectOpen:
    case TokenKind::ArrayOpen:
      if (frames_.size() >= VORN_PA_JSONVALUE_MAX_NESTING_DEPTH) {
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
  return completeRead(converted, target);
}

// A value read into `target` is complete, or failed and left as it was.
Reader::Step Reader::completeRead(bool converted, Slot target) {
  if (converted) unassignedMember_ = Slot{Slot::InRoot, 0};
  completeValue(target);
  return converted ? Step::ValueDone : Step::Failed;
}

Reader::Step Reader::openContainer(bool isObject, Slot& target) {
  valueAt(target) = Value(isObject ? ValueKind::Object : ValueKind::Array);
  unassignedMember_ = Slot{Slot::InRoot, 0};
  frames_.push_back(Frame{target, isObject ? members_.size() : elements_.size(), isObject, longNames_.mark()});
  if (isObject) {
    skipWhitespace();
    if (*cursor_ == u'"') return enterNextMember(target);
    const Token token = nextSignificantToken();
    if (token.kind == TokenKind::ObjectClose) return closeReadContainer(target);
    return enterMember(token, target);
  }
  // Only whitespace may stand between the brackets of an empty array; after
  // anything else the first element is read.
  skipWhitespace();
  if (*cursor_ == u']') {
    ++cursor_;
    return closeReadContainer(target);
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
    return closeReadContainer(target);
  }
  const Token token = nextSignificantToken();
  if (frame.isObject) {
    if (token.kind == TokenKind::ObjectClose) return closeReadContainer(target);
    if (token.kind != TokenKind::Comma) {
      recordError("Missing ',' or '}' in object declaration", token);
      return Step::Failed;
    }
    return enterNextMember(target);
  }
  if (token.kind == TokenKind::ArrayClose) return closeReadContainer(target);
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
  // No comment may stand between a name and its colon. A window that slides
  // meanwhile keeps the name's units, and moves pinnedName_ with them.
  pinnedName_ = nameToken.start;
  skipWhitespace();
  if (*cursor_ == u':') {
    ++cursor_;
  } else {
    const Token colon = nextToken();
    if (colon.kind != TokenKind::Colon) {
      pinnedName_ = nullptr;
      recordError("Missing ':' after object member name", colon);
      return Step::Failed;
    }
  }
  const WideChar* name = pinnedName_;
  pinnedName_ = nullptr;
  if (nameToken.plain) {
    pushMember(name + 1, static_cast<std::uint32_t>(nameToken.end - nameToken.start - 2));
  } else {
    pushMember(memberName_.c_str(), static_cast<std::uint32_t>(Unicode::unitsBeforeNul(memberName_.c_str())));
  }
  target = Slot{Slot::InMembers, members_.size() - 1};
  unassignedMember_ = target;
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

// The closing bracket of a container read without error: the comments read
// after its last entry stay inside it.
Reader::Step Reader::closeReadContainer(Slot& target) {
  if (!pendingComment_.empty()) attachClosingComments();
  return closeContainer(target);
}

// Comments waiting at the close of the innermost container follow the entry
// written last (the greatest index, or the greatest name and of that name
// the occurrence that wins), or, in an empty container, the container itself.
void Reader::attachClosingComments() {
  const Frame& frame = frames_.back();
  Value* last = nullptr;
  if (frame.isObject && members_.size() > frame.firstEntry) {
    std::uint32_t greatest = frame.firstEntry;
    for (std::uint32_t k = greatest + 1; k < members_.size(); ++k) {
      if (compareNames(members_[k].name(), members_[greatest].name()) >= 0) greatest = k;
    }
    last = &members_[greatest].value;
  } else if (!frame.isObject && elements_.size() > frame.firstEntry) {
    last = &elements_[elements_.size() - 1];
  }
  if (last != nullptr) {
    addComment(*last, CommentSlot::After, pendingComment_, u'\n', false);
  } else {
    const bool inRoot = frame.container.where == Slot::InRoot;
    addComment(valueAt(frame.container), CommentSlot::SameLine, pendingComment_, u' ',
               inRoot && !rootSameLineFilled_);
    if (inRoot) rootSameLineFilled_ = true;
  }
  pendingComment_.clear();
}

// Same-line comments gathered since the last value completed join its slot.
void Reader::flushSameLine() {
  if (sameLineText_.empty()) return;
  const bool inRoot = prevValue_.where == Slot::InRoot;
  addComment(valueAt(prevValue_), CommentSlot::SameLine, sameLineText_, u' ', inRoot && !rootSameLineFilled_);
  if (inRoot) rootSameLineFilled_ = true;
  sameLineText_.clear();
}

// Sets `text` as the comment of `slot`, after what the slot already holds
// and `separator`, unless the slot holds nothing, an empty text, or a text
// to be replaced (one the root held before this parse). `text` is changed.
void Reader::addComment(Value& value, CommentSlot slot, WideString& text, WideChar separator, bool replace) {
  const WideChar* earlier = replace ? nullptr : value.commentText(slot);
  if (earlier != nullptr && earlier[0] != 0) {
    text.insert(text.begin(), separator);
    text.insert(0, earlier);
  }
  value.setComment(text.c_str(), slot);
}

// The innermost container takes its entries over and completes.
Reader::Step Reader::closeContainer(Slot& target) {
  if (!sameLineText_.empty()) flushSameLine();
  const Frame frame = frames_.back();
  Value& container = valueAt(frame.container);
  // The outermost container comes from the heap: in a slab block it would
  // keep that block, full of its descendants, alive after they are replaced.
  Slab* slab = frames_.size() == 1 ? nullptr : &containerSlab_;
  if (frame.isObject) {
    const std::uint32_t count = members_.size() - frame.firstEntry;
    const bool unassignedHere = unassignedMember_.where == Slot::InMembers &&
                                unassignedMember_.position >= frame.firstEntry &&
                                unassignedMember_.position < members_.size();
    const Member* unassigned = unassignedHere ? members_.at(unassignedMember_.position) : nullptr;
    container.adoptMembers(members_.at(frame.firstEntry), count, unassigned, memberSorter_, slab);
    members_.forgetFrom(frame.firstEntry);
    longNames_.release(frame.names);
    if (unassignedHere) unassignedMember_ = Slot{Slot::InRoot, 0};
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
    // A comment memory cannot keep is dropped, not the entries.
    try {
      flushSameLine();
    } catch (...) {
      sameLineText_.clear();
    }
    try {
      closeContainer(closed);
    } catch (...) {
      // The gathered comments may belong to an entry destroyed here.
      sameLineText_.clear();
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
