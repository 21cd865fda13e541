#pragma once
// Json::Value: one JSON value of any kind, with its text, its elements or
// members, and up to three comments.

#include <cstdint>
#include <type_traits>
#include <vector>

#include "json/text/wide_text.h"

namespace Json {

enum class ValueKind : std::uint8_t {
  Null = 0,
  Int = 1,
  UInt = 2,
  Double = 3,
  String = 4,
  Bool = 5,
  Array = 6,
  Object = 7,
};

enum class CommentSlot : int { Before = 0, SameLine = 1, After = 2 };
constexpr int kCommentSlotCount = 3;

struct Container;
struct CommentTable;
class Entries;
class Member;
class MemberSorter;
class Slab;

class Value {
 public:
  // Construction. Texts are always duplicated; a value never borrows.
  constexpr Value() noexcept : payload_{}, kind_(0), textStore_(kNoText), comments_(nullptr) {}
  // Null, or an empty Array/Object (which allocates nothing); other kinds hold 0.
  explicit Value(ValueKind kind) noexcept;
  Value(std::int32_t number) noexcept;
  Value(std::uint32_t number) noexcept;
  Value(LargestInt number) noexcept;
  Value(LargestUInt number) noexcept;
  Value(double number) noexcept;
  Value(bool truth) noexcept;
  explicit Value(const WideChar* text);                        // up to the NUL
  Value(const WideChar* text, std::uint32_t length);           // exactly `length` units
  Value(const WideChar* text, std::uint32_t length, Slab& slab);  // the copy in `slab`
  Value(const Value& other);                                   // deep copy, comments included
  // Takes kind, content and comments; `other` is left Null without comments.
  Value(Value&& other) noexcept
      : payload_(other.payload_), kind_(other.kind_), textStore_(other.textStore_), comments_(other.comments_) {
    other.payload_.container = nullptr;
    other.kind_ = 0;
    other.textStore_ = kNoText;
    other.comments_ = nullptr;
  }
  ~Value() {
    if (holdsContent() || comments_ != nullptr) release();
  }

  // Copy-and-swap: the target takes the source's kind and content and keeps
  // its own comments. Works when the source lies inside the target.
  Value& operator=(const Value& other);
  // Same observable result as copy assignment, without the copy: `other`
  // is left Null and keeps its comments. Works when `other` lies inside
  // this value, since it is taken before this value's content goes.
  Value& operator=(Value&& other) noexcept {
    const Payload payload = other.payload_;
    const std::uint32_t kind = other.kind_;
    const std::uint32_t store = other.textStore_;
    other.payload_.container = nullptr;
    other.kind_ = 0;
    other.textStore_ = kNoText;
    if (holdsContent()) releaseContent();
    payload_ = payload;
    kind_ = kind;
    textStore_ = store;
    return *this;
  }
  // Relocation: a new value takes kind, content and comments of `other`,
  // whose lifetime the caller then ends without destroying it (nothing is
  // left for its destructor to do, and it is never used again). Cheaper
  // than a move when a whole run of values changes place.
  struct Relocation {};
  Value(Value& other, Relocation) noexcept
      : payload_(other.payload_), kind_(other.kind_), textStore_(other.textStore_), comments_(other.comments_) {}

  // Exchanges kind, content and text ownership; the comment tables stay.
  void swap(Value& other) noexcept;

  ValueKind kind() const noexcept { return static_cast<ValueKind>(kind_); }
  // The stored text of a String (may be null when it has none); null otherwise.
  const WideChar* stringText() const noexcept {
    return kind() == ValueKind::String ? payload_.text : nullptr;
  }
  // The stored elements or members of an Array or Object, in key order
  // (json/value/entries.h); no entries for every other kind.
  Entries entries() const noexcept;

  // Comments.
  void setComment(const WideChar* text, CommentSlot slot);
  // Stores a copy of `text` (up to its NUL, any text) in the slot, or
  // empties the slot for a null or empty text. On std::bad_alloc the value
  // keeps the comments it had (comment_replacement.cpp).
  void replaceComment(CommentSlot slot, const WideChar* text);
  WideString comment(CommentSlot slot) const;
  // The stored comment text, or null when the slot holds none.
  const WideChar* commentText(CommentSlot slot) const noexcept;

  // Conversions; failures throw std::runtime_error or std::out_of_range.
  WideString getString() const;
  std::int32_t getInt() const;
  std::uint32_t getUInt() const;
  LargestInt getInt64() const;
  LargestUInt getUInt64() const;
  double getDouble() const;
  bool getBool() const;

  // Kind tests and range predicates; none of them fails.
  bool isNull() const noexcept { return kind() == ValueKind::Null; }
  bool isBool() const noexcept { return kind() == ValueKind::Bool; }
  bool isString() const noexcept { return kind() == ValueKind::String; }
  bool isArray() const noexcept { return kind() == ValueKind::Array; }
  bool isObject() const noexcept { return kind() == ValueKind::Object; }
  bool isInt() const noexcept;
  bool isUInt() const noexcept;
  bool isInt64() const noexcept;
  bool isUInt64() const noexcept;
  bool isIntegral() const noexcept;
  bool isDouble() const noexcept;
  bool isNumeric() const noexcept;

  // Creating access: a Null value first becomes an empty Array (by index) or
  // Object (by name); a missing element or member is added as Null. A value of
  // another kind, or a null name, gives the value itself. Entries keep their
  // address while others are added.
  Value& operator[](std::uint32_t index);
  Value& operator[](const WideChar* name);
  // Read-only access: the stored element or the member, or staticNull (a
  // gap of a sparse Array is no stored element).
  const Value& elementOrNull(std::uint32_t index) const noexcept;
  const Value& memberOrNull(const WideChar* name) const noexcept;
  bool isMember(const WideChar* name) const noexcept;
  // Removal (value_removal.cpp). An Object loses the member `name` and its
  // subtree; no other member moves. An Array loses what is at `index` (a
  // gap included) and every later element moves down one index. Each returns
  // false and changes nothing when there is nothing to remove (another kind,
  // a missing name, an index at or beyond size()). Throws std::bad_alloc
  // before anything changes.
  bool removeMember(const WideChar* name);
  bool removeElement(std::uint32_t index);
  // Array: largest index + 1 (up to 2^32, hence 64 bits); Object: member count.
  std::uint64_t size() const noexcept;
  std::vector<WideString> memberNames() const;
  void clear() noexcept;

  // Filling a container in one go (json/value/container_build.cpp): the
  // Reader keeps the entries of an open container aside and hands them over
  // when it closes. Both take an empty Array or Object and move the entries
  // into storage made to measure, taken from `slab` (null: from the heap),
  // by relocation: the entries handed over end where they were, no longer
  // the caller's to destroy (on an exception they still are, and the
  // container is unchanged).
  // `elements`: indices 0 to count - 1 in order.
  void adoptElements(Value* elements, std::uint32_t count, Slab* slab);
  // `members`: in any order, names possibly repeated; names they keep apart
  // are copied into the container's name area. Of a repeated name the
  // last member's value wins, unless it is `unassigned` (a member whose value
  // was never set, or null), and each comment slot holds the texts of every
  // member that filled it, in text order. `sorter` puts the names in order.
  void adoptMembers(Member* members, std::uint32_t count, const Member* unassigned, MemberSorter& sorter,
                    Slab* slab);

  // Scalar payloads, valid only for the matching kind.
  LargestInt intPayload() const noexcept { return payload_.intValue; }
  LargestUInt uintPayload() const noexcept { return payload_.uintValue; }
  double doublePayload() const noexcept { return payload_.realValue; }
  bool boolPayload() const noexcept { return payload_.boolValue; }

 private:
  friend struct ValueDeepCopy;
  friend struct ValueTreeRelease;
  friend class Entries;

  // Where a String's text lives. A value never borrows a text: one without
  // a text store holds none.
  enum TextStore : std::uint32_t { kNoText = 0, kHeapText = 1, kSlabText = 2 };

  // The storage of a non-empty Array or Object; null for every other value.
  const Container* storage() const noexcept { return isContainer() ? payload_.container : nullptr; }

  bool isContainer() const noexcept {
    return kind() == ValueKind::Array || kind() == ValueKind::Object;
  }
  // True when the value owns a text or container storage.
  bool holdsContent() const noexcept {
    return (kind() == ValueKind::String && textStore_ != kNoText) || (isContainer() && payload_.container != nullptr);
  }
  // Frees the text or storage it owns and leaves the value Null; the
  // comments stay.
  void releaseContent() noexcept;
  // Frees content and comments.
  void release() noexcept;
  // Puts the comments of `earlier` (an earlier occurrence of this member's
  // name) before this value's own, slot by slot: a same-line text followed
  // by a space, the others by a line feed; a slot this value leaves empty
  // takes earlier's text as it is. Each slot of `earlier` is emptied as it
  // is taken. Throws when memory runs out for a joined text; the slots
  // taken so far stay taken.
  void takeEarlierComments(Value& earlier);

  union Payload {
    LargestInt intValue;
    LargestUInt uintValue;
    double realValue;
    bool boolValue;
    WideChar* text;
    Container* container;  // null for an empty Array or Object
  } payload_;
  std::uint32_t kind_ : 8;
  std::uint32_t textStore_ : 2;  // a TextStore
  CommentTable* comments_;
};

// A document holds a Value per element and member, so its size is kept on
// purpose: the 8-byte payload, one 32-bit word for the kind and text
// store, the comments pointer. 24 bytes with 64-bit pointers (Linux,
// 64-bit Windows), 16 with 32-bit ones (32-bit Windows).
static_assert(sizeof(Value) == (sizeof(void*) == 8 ? 24 : 16),
              "Value grew or shrank: every element and member pays for it");
// Entry stacks and containers move values with their move constructor, so
// growing a stack or handing entries over can never fail half-way.
static_assert(std::is_nothrow_move_constructible<Value>::value, "values move without throwing");

// The process-wide Null value: read-only access answers missing entries with
// it, and creating access copies it into new entries. Nothing modifies it.
extern const Value staticNull;

}  // namespace Json
