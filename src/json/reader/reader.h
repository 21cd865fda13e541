#pragma once
// Json::Reader: parses UTF-16 JSON text, with block and line comments, into
// a Json::Value in place, attaching the comments to the values around them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "json/text/wide_text.h"
#include "json/reader/entry_stack.h"
#include "json/reader/error_record.h"
#include "json/reader/name_store.h"
#include "json/reader/token.h"
#include "json/reader/unit_classes.h"
#include "json/reader/unit_scan.h"
#include "json/reader/utf8_window.h"
#include "json/value/member.h"
#include "json/value/entry_key.h"
#include "json/value/member_sorter.h"
#include "json/value/slab.h"
#include "json/value/value.h"

namespace Json {

class Reader {
 public:
  Reader() = default;
  // Error records point into the text of the parse, so a reader is not copied.
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  // Parses the caller's text [begin, end) into `root`, reading it in place: a
  // NUL must follow its last unit, and it must stay in place while the error
  // records and positions of this parse are used. `root` is not reset first:
  // it changes only as values are assigned to it, and on failure keeps what
  // was assigned before the error. Comments already held by `root` stay in
  // every slot the text does not fill. Returns true when the root value was
  // read without error; anything after it is ignored. On false,
  // errorRecords() holds exactly one record. Malformed text never throws;
  // exhausted resources do (the target then holds what was assigned so far:
  // each container still open keeps the entries read into it, unless memory
  // runs out for them too, and is left empty then).
  bool parseInPlace(const WideChar* begin, const WideChar* end, Value& root);
  // The same over a NUL-terminated text, which ends at its first NUL.
  bool parseTerminated(const WideChar* text, Value& root);
  // The same over the units of `window`, which slides over its text as the
  // parse goes: no UTF-16 copy of the whole text is made. The parse reads
  // the decoded units only; ill-formed bytes end them, and the error records
  // tell whether the parse reached that end (ErrorRecord::reachesFault).
  // The records' positions go stale as the window slides; their
  // unitsBefore stays.
  bool parseWindow(Utf8Window& window, Value& root);

  // The records of the last parse; empty after a successful one. Their
  // positions stay valid until the next parse or the reader's destruction.
  const std::vector<ErrorRecord>& errorRecords() const noexcept { return errors_; }

  // The text of the last parse: [textBegin(), textEnd()), a NUL after it.
  const WideChar* textBegin() const noexcept { return begin_; }
  const WideChar* textEnd() const noexcept;
  // Code units from the start of the text to `position` (a position of a
  // token or error record of the last parse).
  std::size_t offsetOf(const WideChar* position) const noexcept;
  // 1-based line and column of such a position.
  TextLocation locate(const WideChar* position) const noexcept;

 private:
  // Where a value being read lives: the root, or an entry of an open
  // container on one of the entry stacks. The stacks relocate their entries
  // as they grow, so the Reader keeps positions, not addresses.
  struct Slot {
    enum Where : std::uint32_t { InRoot, InElements, InMembers } where;
    std::uint32_t position;  // on the stack of `where`
  };
  // A container being filled: its entries are those of its stack from
  // firstEntry on, handed over to it when it closes.
  struct Frame {
    Slot container;
    std::uint32_t firstEntry;
    bool isObject;
    NameStore::Mark names;  // objects: the long names of their members follow it
  };
  // What the driver does next.
  enum class Step { ReadValue, ValueDone, Failed };

  // Parse driver (parse_driver.cpp). parseFrom is parseInPlace, where a
  // null `end` stands for a text that ends at its first NUL.
  bool parseFrom(const WideChar* begin, const WideChar* end, Value& root);
  bool parseRoot();
  Step readValue(Slot& target);
  Step openContainer(bool isObject, Slot& target);
  Step continueContainer(Slot& target);
  Step enterNextMember(Slot& target);
  Step enterMember(const Token& nameToken, Slot& target);
  Step enterElement(Slot& target);
  Step closeContainer(Slot& target);
  Step closeReadContainer(Slot& target);
  void attachClosingComments();
  void unwindAfterFailure();
  void closeAfterException() noexcept;
  void recoverTo(TokenKind closing);
  void completeValue(Slot slot) {
    if (!sameLineText_.empty()) flushSameLine();
    prevValue_ = slot;
    prevValueEnd_ = cursor_;
    breakScanFrom_ = cursor_;
    breakSeen_ = false;
  }
  void attachPendingBefore(Value& target);
  void flushSameLine();
  void addComment(Value& value, CommentSlot slot, WideString& text, WideChar separator, bool replace);
  Step completeRead(bool converted, Slot target);
  void finishSlabs() noexcept {
    containerSlab_.finish();
    textSlab_.finish();
  }
  void pushMember(const WideChar* name, std::uint32_t length);
  Value& valueAt(Slot slot) noexcept {
    switch (slot.where) {
      case Slot::InElements: return elements_[slot.position];
      case Slot::InMembers: return members_[slot.position].value;
      default: return *root_;
    }
  }

  // Token reader (token_reader.cpp).
  Token nextToken();
  Token nextSignificantToken() {
    Token token = nextToken();
    while (token.kind == TokenKind::Comment) token = nextToken();
    return token;
  }
  void skipWhitespace() { cursor_ = skipWhitespaceFrom(cursor_); }
  const WideChar* skipWhitespaceFrom(const WideChar* unit) {
    for (;;) {
      while (isWhitespace(*unit)) unit = unit_scan::skipSpaceGroups(unit + 1, scanLimit(unit + 1));
      if (*unit != 0 || !atWindowEdge(unit)) return unit;
      unit = slideWindow(unit);
    }
  }
  // Where a grouped scan from `unit` must stop reading. Every scan stops at
  // a NUL, and a NUL follows the text, so where groups may read past the
  // end the limit is only the end of the block that holds `unit`: a text
  // that a NUL ends is then read without measuring it first.
  const WideChar* scanLimit(const WideChar* unit) const noexcept {
    if (unit_scan::kGroupsMayReadPastTheEnd) return unit_scan::blockEnd(unit);
    return end_;
  }
  // True when the NUL at `nul` ends the text: the first NUL of a text that
  // a NUL ends (its end is not known until then), or the one at end_.
  bool endsText(const WideChar* nul) const noexcept { return nul == end_ || end_ == nullptr; }
  bool atEnd(const WideChar* unit) const noexcept { return *unit == 0 && endsText(unit); }
  // True at the end of a window that can slide on: the text goes on.
  bool atWindowEdge(const WideChar* unit) const noexcept {
    return window_ != nullptr && unit == end_ && window_->canSlide();
  }
  // Slides the window on, keeping the units from `keep` (and from a pinned
  // name); returns where the unit at `keep` now stands.
  const WideChar* slideWindow(const WideChar* keep);
  // Slides the window on, keeping `token` from its start; `unit` (inside it)
  // follows.
  void slideKeeping(Token& token, const WideChar*& unit);
  // True when `unit` is the end of the text; the end of a window that can
  // slide is first slid past, keeping `token`.
  bool endOfTextAt(Token& token, const WideChar*& unit) {
    while (atEnd(unit)) {
      if (!atWindowEdge(unit)) return true;
      slideKeeping(token, unit);
    }
    return false;
  }
  // Makes `units` units after `unit` readable, or the end of the text.
  void keepAhead(Token& token, const WideChar*& unit, std::ptrdiff_t units);
  const WideChar* scanString(const WideChar* unit, Token& token);
  const WideChar* scanComment(Token& token);
  void attachComment(const WideChar* start, const WideChar* end, bool isBlock);

  // Number decoding (number_decoding.cpp).
  bool convertNumber(const Token& token, Value& target);
  bool readNumber(Value& target);
  bool readNumberAfterSlide(Value& target);
  bool storeInteger(const Token& token, bool negative, const WideChar* digits, LargestUInt magnitude,
                    Value& target);
  bool convertReal(const Token& token, Value& target);

  // String decoding (string_decoding.cpp).
  bool convertString(const Token& token, Value& target);
  bool unescapeString(const Token& token, WideString& decoded);
  bool readCodePoint(const Token& token, const WideChar*& unit, const WideChar* stop,
                     std::uint32_t& codePoint);
  bool readHexQuad(const Token& token, const WideChar*& unit, const WideChar* stop,
                   std::uint32_t& quad);

  // Diagnostics (diagnostics.cpp). Both return false, for `return recordError(...)`.
  bool recordError(const char* message, const Token& token, const WideChar* extra = nullptr);
  bool recordError(std::string message, const Token& token, const WideChar* extra = nullptr);

  const WideChar* begin_ = nullptr;
  const WideChar* end_ = nullptr;  // null while a text that a NUL ends is read
  const WideChar* cursor_ = nullptr;  // the next unit to read
  // The window a UTF-8 text is read through, or null for a text in place.
  Utf8Window* window_ = nullptr;
  // The start of the member name whose colon is being read, which a slide
  // of the window keeps (and moves); null at other times.
  const WideChar* pinnedName_ = nullptr;

  Value* root_ = nullptr;
  std::vector<Frame> frames_;  // the open containers, innermost last
  EntryStack<Value> elements_;  // the elements of the open arrays
  EntryStack<Member> members_;  // the members of the open objects
  MemberSorter memberSorter_;  // puts the members of a closing object in order
  NameStore longNames_;  // the names of open objects' members too long to be held inside them
  // The member being read whose value has not been assigned yet (its value
  // failed, or the parse stopped before it was set), if any: it replaces no
  // earlier member of the same name.
  Slot unassignedMember_{Slot::InRoot, 0};
  // The containers and, apart from them, the strings of the tree being
  // built, until the parse ends.
  Slab containerSlab_;
  Slab textSlab_;
  std::vector<ErrorRecord> errors_;

  // The most recently completed value and the cursor just after it; set
  // once prevValueEnd_ is. Same-line comments go to it: they gather in
  // sameLineText_ and join its slot when the next value completes, a
  // container closes or the parse ends.
  Slot prevValue_{Slot::InRoot, 0};
  const WideChar* prevValueEnd_ = nullptr;
  // How far the stretch after prevValueEnd_ has been searched for a line
  // break, and whether one was found: each unit is searched once, however
  // many comments follow a value.
  const WideChar* breakScanFrom_ = nullptr;
  bool breakSeen_ = false;

  WideString pendingComment_;  // waits for the next value's Before slot, or the root's After slot
  WideString sameLineText_;    // same-line comments on their way to prevValue_
  // Whether the root's same-line slot was filled by this parse: one filled
  // before is replaced, one filled by it is added to.
  bool rootSameLineFilled_ = false;
  WideString decoded_;         // string values that hold escapes
  WideString memberName_;      // the member name being decoded
};

}  // namespace Json
