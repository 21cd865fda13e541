// Sequences of export calls on a few handle records, chosen by the input.
// Each operation byte picks an export and the following bytes its records
// and arguments. The harness keeps a model of every record: empty, owning
// (with the document it keeps alive) or derived (with the owning record whose
// `owner` it borrowed), and the path from the document's root to the value it
// refers to. It calls an export only with records that the interface's rules
// allow at that point:
// - a document lives while one of its owning records does;
// - a Put, a Reader (Reader or ReaderUtf8) or a Clear on a value ends every
//   record that refers below it (a Put and a Reader replace its content, a
//   Clear destroys it),
//   while the record of the value itself stays usable;
// - a derived record's `owner` is the borrowed one, which serves Share,
//   Reader and GetReaderError for as long as its document lives, even after
//   the owning record it came from is destroyed;
// - an owning record is destroyed before its record is filled again;
// - a removal ends the records of the removed value and below it, and for
//   an Array those of every later element, while the rest stay usable;
// - a Find never changes the document, and fills its target only when it
//   finds the value (which GetAtKey or GetAtIndex would give too).
// Every Put, Clear, Reader, both writers, GetMemberNames and GetString run
// with random capacities into buffers of exactly that size, so that a write
// past the capacity is a sanitizer report. Around every Reader call, each
// record of the document reports the error of the document's last Reader
// call, whatever happened to the document since. At the end every live document is
// written, parsed again and compared (its comments too, unless PutComment
// stored some: several comments on one line may merge when read back, which
// is allowed; the text must still read), and every record is released: the
// address sanitizer's leak check then finds any block left.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "styled_round_trip.h"
#include "unicode/utf8.h"

using namespace vorn_fuzz;

namespace {

constexpr std::size_t kRecords = 6;

// One step from a value to an element or member.
struct Step {
  bool isIndex;
  std::uint32_t index;
  PString name;
  bool operator==(const Step& other) const {
    return isIndex == other.isIndex && (isIndex ? index == other.index : name == other.name);
  }
};
using Path = std::vector<Step>;

bool isStrictPrefix(const Path& prefix, const Path& path) {
  return prefix.size() < path.size() && std::equal(prefix.begin(), prefix.end(), path.begin());
}

struct Record {
  enum class State { Empty, Owning, Derived } state = State::Empty;
  JsonHandle handle{};
  int document = -1;       // which document the value lies in
  std::uint64_t ownerId = 0;  // owning: its own id; derived: the borrowed one
  Path path;               // from the document's root
  bool valueUsable = false;
};

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::uint32_t word() {
    std::uint32_t w = 0;
    for (int i = 0; i < 4; ++i) w = (w << 8) | byte();
    return w;
  }
  std::uint64_t wide() { return (std::uint64_t(word()) << 32) | word(); }

  // A text of up to 31 units: arbitrary units but NUL, or JSON pieces.
  PString text() {
    const std::uint8_t header = byte();
    const std::size_t length = header % 32;
    PString out;
    if (header & 0x80) {
      static const char* const kPieces[] = {
          "{", "}", "[", "]", ",", ":", " ", "\"a\"", "\"b\"", "1", "-2.5e3", "true", "false", "null",
          "/* c */", "// c\n", "\"\\u00e9\"", "\"\\ud83d\\ude00\"", "18446744073709551615", "0.1", "\n", "\"\"",
          "1e+9999", "\"x\\ny\"", "\"\\ud800\"", "-0", "[]", "{}", "\"a\":", "\"k\":[", "\r", "x"};
      for (std::size_t i = 0; i < length; ++i) {
        for (const char* unit = kPieces[byte() % 32]; *unit != 0; ++unit) out.push_back(PA_WCHAR(*unit));
      }
    } else {
      for (std::size_t i = 0; i < length; ++i) {
        std::uint16_t unit = static_cast<std::uint16_t>((byte() << 8) | byte());
        if (unit == 0) unit = 0x20;
        out.push_back(static_cast<PA_WCHAR>(unit));
      }
    }
    return out;
  }

  // Member names from a small set, so that names meet again; sometimes any.
  PString name() {
    static const char16_t* const kNames[] = {u"a", u"b", u"", u"k", u"\u00e9", u"\xD800", u"B",
                                             u"a member name that is long enough for the heap"};
    const std::uint8_t pick = byte();
    if (pick >= 0xF0) return text();
    PString out;
    for (const char16_t* unit = kNames[pick % 8]; *unit != 0; ++unit) out.push_back(static_cast<PA_WCHAR>(*unit));
    return out;
  }

  std::uint32_t index() {
    static const std::uint32_t kFar[] = {64, 1000, 4095, 0xFFFFFFFFu};
    const std::uint8_t pick = byte();
    return pick < 0xF0 ? pick % 8 : kFar[pick % 4];
  }

  // A capacity for a copy-out: none (null buffer), 0 to 3, or near the length.
  // Returns false for a null buffer.
  bool capacity(std::uint32_t length, std::uint32_t& out) {
    const std::uint8_t pick = byte() % 8;
    switch (pick) {
      case 0: return false;
      case 1: out = 0; return true;
      case 2: out = 1; return true;
      case 3: out = 2; return true;
      case 4: out = length == 0 ? 0 : length - 1; return true;
      case 5: out = length; return true;
      case 6: out = length + 1; return true;
      default: out = length + 7; return true;
    }
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

class Harness {
 public:
  explicit Harness(Input& in) : in_(in) {}
  ~Harness() { finish(); }

  void step();

 private:
  Record& pick() { return records_[in_.byte() % kRecords]; }

  bool documentAlive(int document) const { return documentAliveWithout(document, nullptr); }
  // Whether an owning record other than `left` keeps `document` alive.
  bool documentAliveWithout(int document, const Record* left) const {
    for (const Record& r : records_) {
      if (&r != left && r.state == Record::State::Owning && r.document == document) return true;
    }
    return false;
  }
  // A record whose value may be used now.
  bool usable(const Record& r) const {
    return r.state != Record::State::Empty && r.valueUsable && documentAlive(r.document);
  }

  // The value at `path` of `document` is replaced or cleared: every record
  // below it ends.
  void endBelow(const Record& changed) {
    for (Record& r : records_) {
      if (r.state != Record::State::Empty && r.document == changed.document &&
          isStrictPrefix(changed.path, r.path)) {
        r.valueUsable = false;
      }
    }
  }

  // Releases an owning record before its record is filled again.
  void vacate(Record& r) {
    if (r.state == Record::State::Owning) destroy(r);
    r = Record();
  }

  void destroy(Record& r) {
    FUZZ_CHECK(VORN_PA_JsonValue_DestroyJsonHandle(&r.handle) == PA_S_OK);
    FUZZ_CHECK(r.handle.owner == nullptr && r.handle.value == nullptr);
    r.state = Record::State::Empty;
    r.valueUsable = false;
  }

  void create();
  void share();
  void navigate(bool byIndex);
  void put();
  void read();
  void textOut();
  void names();
  void scalars();
  void cipher();
  void badArguments();
  void find();
  void findByPointer();
  void remove();
  void comment();
  void utf8Out();
  // Ends every record of `document` whose path starts with `base` and one
  // more step for which `ends` is true.
  template <typename Ends>
  void endStepsBelow(const Record& base, Ends ends) {
    for (Record& r : records_) {
      if (r.state == Record::State::Empty || r.document != base.document) continue;
      if (r.path.size() > base.path.size() && isStrictPrefix(base.path, r.path) && ends(r.path[base.path.size()])) {
        r.valueUsable = false;
      }
    }
  }
  void checkDocument(const Record& r);
  void checkReaderError(int document);
  void checkUtf8AgreesWithUtf16(const std::string& bytes);
  void finish();

  Input& in_;
  Record records_[kRecords];
  int nextDocument_ = 0;
  std::uint64_t nextOwner_ = 1;
  std::set<int> refusedDocuments_;  // whose last Reader call refused its text
  std::set<int> commentedDocuments_;  // where PutComment stored a comment
  static constexpr int kMaxCopies = 8;
  int copies_ = 0;
};

void Harness::step() {
  switch (in_.byte() % 20) {
    case 0: create(); break;
    case 1: share(); break;
    case 2: {
      Record& r = pick();
      if (r.state == Record::State::Owning) destroy(r);
      else if (r.state == Record::State::Empty) FUZZ_CHECK(VORN_PA_JsonValue_DestroyJsonHandle(&r.handle) == PA_S_OK);
      break;
    }
    case 3: case 4: navigate(true); break;
    case 5: case 6: navigate(false); break;
    case 7: case 8: put(); break;
    case 9: read(); break;
    case 10: {
      Record& r = pick();
      if (!usable(r)) break;
      VORN_PA_JsonValue_Clear(r.handle);
      endBelow(r);
      break;
    }
    case 11: textOut(); break;
    case 12: names(); break;
    case 13: scalars(); break;
    case 14: cipher(); break;
    case 16: in_.byte() % 2 ? find() : findByPointer(); break;
    case 17: remove(); break;
    case 18: comment(); break;
    case 19: utf8Out(); break;
    default: badArguments(); break;
  }
}

// FindAtKey or FindAtIndex: found exactly where GetAtKey or GetAtIndex
// would give a value one step down without adding it.
void Harness::find() {
  Record& parent = pick();
  Record& target = pick();
  if (&parent == &target || !usable(parent)) return;
  const bool byIndex = in_.byte() % 2 == 0;
  Step step{byIndex, 0, PString()};
  if (byIndex) step.index = in_.index();
  else step.name = in_.name();
  vacate(target);
  if (!usable(parent)) return;
  const Record from = parent;
  const std::uint32_t size = VORN_PA_JsonValue_GetSize(from.handle);
  std::uint8_t found = 0xEE;
  const PA_RESULT result =
      byIndex ? VORN_PA_JsonValue_FindAtIndex(from.handle, &target.handle, step.index, &found)
              : VORN_PA_JsonValue_FindAtKey(from.handle, &target.handle, step.name.c_str(), &found);
  FUZZ_CHECK(result == PA_S_OK && found <= 1);
  FUZZ_CHECK(VORN_PA_JsonValue_GetSize(from.handle) == size);
  if (!byIndex) FUZZ_CHECK(found == VORN_PA_JsonValue_isMember(from.handle, step.name.c_str()));
  if (found == 0) {
    FUZZ_CHECK(target.handle.owner == nullptr && target.handle.value == nullptr);
    return;
  }
  FUZZ_CHECK(target.handle.tag == from.handle.tag && target.handle.owner == from.handle.owner);
  JsonHandle again{};
  FUZZ_CHECK((byIndex ? VORN_PA_JsonValue_GetAtIndex(from.handle, &again, step.index)
                      : VORN_PA_JsonValue_GetAtKey(from.handle, &again, step.name.c_str())) == PA_S_OK);
  FUZZ_CHECK(again.value == target.handle.value);
  target.state = Record::State::Derived;
  target.document = from.document;
  target.ownerId = from.ownerId;
  target.path = from.path;
  target.path.push_back(step);
  target.valueUsable = true;
}

// FindAtPointer over one or two tokens: the same value as the Find calls
// one step at a time, and a malformed pointer refused.
void Harness::findByPointer() {
  Record& r = pick();
  const int tokens = 1 + in_.byte() % 2;
  PString pointer;
  std::vector<PString> names;
  for (int i = 0; i < tokens; ++i) {
    const PString name = in_.byte() % 2 ? in_.name() : PString(1, PA_WCHAR(u'0' + in_.byte() % 3));
    names.push_back(name);
    pointer.push_back(u'/');
    for (PA_WCHAR unit : name) {
      if (unit == u'~' || unit == u'/') {
        pointer.push_back(u'~');
        pointer.push_back(unit == u'~' ? u'0' : u'1');
      } else {
        pointer.push_back(unit);
      }
    }
  }
  const bool malformed = in_.byte() % 8 == 0;
  if (malformed) pointer.push_back(u'~');
  if (!usable(r)) return;
  JsonHandle target{};
  std::uint8_t found = 0xEE;
  const PA_RESULT result = VORN_PA_JsonValue_FindAtPointer(r.handle, &target, pointer.c_str(), &found);
  if (malformed) {
    FUZZ_CHECK(result == PA_E_INVALID_ARG && found == 0xEE && target.value == nullptr);
    return;
  }
  FUZZ_CHECK(result == PA_S_OK);
  // The same walk one step at a time.
  JsonHandle at = r.handle;
  bool stepFound = true;
  for (const PString& name : names) {
    std::uint32_t kind = 0;
    FUZZ_CHECK(VORN_PA_JsonValue_GetKind(at, &kind) == PA_S_OK && kind <= 7);
    JsonHandle next{};
    std::uint8_t flag = 0;
    if (kind == 6) {
      bool digits = !name.empty() && (name.size() == 1 || name[0] != u'0') && name.size() <= 10;
      for (PA_WCHAR unit : name) digits = digits && unit >= u'0' && unit <= u'9';
      std::uint64_t index = 0;
      for (PA_WCHAR unit : name) index = digits ? index * 10 + std::uint64_t(unit - u'0') : 0;
      if (digits && index <= 0xFFFFFFFFu) {
        FUZZ_CHECK(VORN_PA_JsonValue_FindAtIndex(at, &next, std::uint32_t(index), &flag) == PA_S_OK);
      }
    } else {
      FUZZ_CHECK(VORN_PA_JsonValue_FindAtKey(at, &next, name.c_str(), &flag) == PA_S_OK);
    }
    if (flag != 1) {
      stepFound = false;
      break;
    }
    at = next;
  }
  FUZZ_CHECK(found == (stepFound ? 1 : 0));
  if (stepFound) FUZZ_CHECK(target.value == at.value);
}

// RemoveAtKey or RemoveAtIndex; the records the removal ends are ended.
void Harness::remove() {
  Record& r = pick();
  const bool byIndex = in_.byte() % 2 == 0;
  const std::uint32_t index = in_.index();
  const PString name = in_.name();
  if (!usable(r)) return;
  std::uint8_t isArray = 0;
  FUZZ_CHECK(VORN_PA_JsonValue_IsArray(r.handle, &isArray) == PA_S_OK);
  const std::uint32_t size = VORN_PA_JsonValue_GetSize(r.handle);
  std::uint8_t removed = 0xEE;
  if (byIndex) {
    // GetSize reports 4294967295 for the size 2^32 too, whose last index is
    // stored: that index is removable as well.
    JsonHandle last{};
    std::uint8_t lastStored = 0;
    if (isArray && size == 0xFFFFFFFFu && index == 0xFFFFFFFFu) {
      FUZZ_CHECK(VORN_PA_JsonValue_FindAtIndex(r.handle, &last, index, &lastStored) == PA_S_OK);
    }
    FUZZ_CHECK(VORN_PA_JsonValue_RemoveAtIndex(r.handle, index, &removed) == PA_S_OK);
    FUZZ_CHECK(removed == (isArray && (index < size || lastStored) ? 1 : 0));
    if (removed == 0) return;
    if (size != 0xFFFFFFFFu) FUZZ_CHECK(VORN_PA_JsonValue_GetSize(r.handle) == size - 1);
    endStepsBelow(r, [index](const Step& step) { return step.isIndex && step.index >= index; });
    return;
  }
  const std::uint32_t wasMember = VORN_PA_JsonValue_isMember(r.handle, name.c_str());
  FUZZ_CHECK(VORN_PA_JsonValue_RemoveAtKey(r.handle, name.c_str(), &removed) == PA_S_OK);
  FUZZ_CHECK(removed == wasMember);
  if (removed == 0) return;
  FUZZ_CHECK(VORN_PA_JsonValue_isMember(r.handle, name.c_str()) == 0);
  FUZZ_CHECK(VORN_PA_JsonValue_GetSize(r.handle) == size - 1);
  endStepsBelow(r, [&name](const Step& step) { return !step.isIndex && step.name == name; });
}

// PutComment of a random text: stored as it is, or refused with the slot
// unchanged; GetComment gives what the slot holds.
void Harness::comment() {
  Record& r = pick();
  const std::uint32_t slot = in_.byte() % 4;
  const PString text = in_.text();
  if (!usable(r)) return;
  const TextExport getComment = [](JsonHandle h, PA_WCHAR* buffer, std::uint32_t* count) {
    return VORN_PA_JsonValue_GetComment(h, 0, buffer, count);
  };
  PString before;
  FUZZ_CHECK(wholeText(getComment, r.handle, before));
  const PA_RESULT result = VORN_PA_JsonValue_PutComment(r.handle, slot, text.c_str());
  if (slot == 3) {
    FUZZ_CHECK(result == PA_E_INVALID_ARG);
    return;
  }
  FUZZ_CHECK(result == PA_S_OK || result == PA_E_INVALID_ARG);
  if (result == PA_S_OK && !text.empty()) commentedDocuments_.insert(r.document);
  if (slot == 0) {
    PString stored;
    FUZZ_CHECK(wholeText(getComment, r.handle, stored));
    FUZZ_CHECK(stored == (result == PA_S_OK ? text : before));
  }
}

// A UTF-8 writer against the UTF-8 form of the UTF-16 writer's text, with a
// random capacity and a canary byte after it.
void Harness::utf8Out() {
  Record& r = pick();
  const bool styled = in_.byte() % 2 != 0;
  if (!usable(r)) return;
  PString whole;
  if (!wholeText(styled ? VORN_PA_JsonValue_StyleWriter : VORN_PA_JsonValue_FastWriter, r.handle, whole)) return;
  const std::string expected = Unicode::toUtf8(std::u16string(whole.begin(), whole.end()));
  const auto write = styled ? VORN_PA_JsonValue_StyleWriterUtf8 : VORN_PA_JsonValue_FastWriterUtf8;
  std::uint32_t length = 0;
  FUZZ_CHECK(write(r.handle, nullptr, &length) == PA_S_OK && length == expected.size());
  std::uint32_t capacity = 0;
  if (!in_.capacity(length, capacity) || capacity == 0) return;
  std::string buffer(std::size_t(capacity) + 1, '\x5A');
  std::uint32_t count = capacity;
  FUZZ_CHECK(write(r.handle, &buffer[0], &count) == PA_S_OK && count == capacity);
  const std::size_t copied = std::min<std::size_t>(length, capacity - 1);
  FUZZ_CHECK(buffer.compare(0, copied, expected, 0, copied) == 0);
  for (std::size_t at = copied; at < capacity; ++at) FUZZ_CHECK(buffer[at] == 0);
  FUZZ_CHECK(buffer[capacity] == '\x5A');
}

void Harness::create() {
  Record& r = pick();
  vacate(r);
  r.handle.tag = in_.byte();
  FUZZ_CHECK(VORN_PA_JsonValue_CreateJsonHandle(&r.handle) == PA_S_OK);
  r.state = Record::State::Owning;
  r.document = nextDocument_++;
  r.ownerId = nextOwner_++;
  r.path.clear();
  r.valueUsable = true;
  std::uint8_t isNull = 0;
  FUZZ_CHECK(VORN_PA_JsonValue_IsNull(r.handle, &isNull) == PA_S_OK && isNull == 1);
}

void Harness::share() {
  Record& source = pick();
  Record& target = pick();
  if (&source == &target || source.state == Record::State::Empty) return;
  // Releasing the target must leave the source's document alive.
  if (!documentAliveWithout(source.document, &target)) return;
  const Record from = source;
  vacate(target);
  FUZZ_CHECK(VORN_PA_JsonValue_ShareJsonHandle(from.handle, &target.handle) == PA_S_OK);
  FUZZ_CHECK(target.handle.tag == from.handle.tag && target.handle.value == from.handle.value);
  target.state = Record::State::Owning;
  target.document = from.document;
  target.ownerId = nextOwner_++;
  target.path = from.path;
  target.valueUsable = from.valueUsable && documentAlive(from.document);
}

void Harness::navigate(bool byIndex) {
  Record& parent = pick();
  Record& target = pick();
  if (&parent == &target || !usable(parent)) return;
  const Record from = parent;
  Step step{byIndex, 0, PString()};
  bool nullName = false;
  if (byIndex) {
    step.index = in_.index();
  } else {
    step.name = in_.name();
    nullName = in_.byte() % 16 == 0;
  }
  vacate(target);
  // Releasing the target may have ended the parent's document.
  if (!usable(parent)) return;
  const PA_RESULT result =
      byIndex ? VORN_PA_JsonValue_GetAtIndex(from.handle, &target.handle, step.index)
              : VORN_PA_JsonValue_GetAtKey(from.handle, &target.handle, nullName ? nullptr : step.name.c_str());
  FUZZ_CHECK(result == PA_S_OK);
  FUZZ_CHECK(target.handle.tag == from.handle.tag && target.handle.owner == from.handle.owner);
  target.state = Record::State::Derived;
  target.document = from.document;
  target.ownerId = from.ownerId;
  target.path = from.path;
  // The value itself comes back when it is of another kind (or for a null
  // name); otherwise one step down.
  if (target.handle.value != from.handle.value) target.path.push_back(step);
  target.valueUsable = true;
  if (!byIndex && !nullName && target.handle.value != from.handle.value) {
    FUZZ_CHECK(VORN_PA_JsonValue_isMember(from.handle, step.name.c_str()) == 1);
  }
}

void Harness::put() {
  Record& r = pick();
  const std::uint8_t kind = in_.byte() % 9;
  if (!usable(r)) return;
  PA_RESULT result = PA_S_OK;
  switch (kind) {
    case 0: {
      const PString text = in_.text();
      result = VORN_PA_JsonValue_PutString(r.handle, text.c_str());
      break;
    }
    case 1: result = VORN_PA_JsonValue_PutInt(r.handle, static_cast<std::int32_t>(in_.word())); break;
    case 2: result = VORN_PA_JsonValue_PutUInt(r.handle, in_.word()); break;
    case 3: result = VORN_PA_JsonValue_PutInt64(r.handle, static_cast<std::int64_t>(in_.wide())); break;
    case 4: result = VORN_PA_JsonValue_PutUInt64(r.handle, in_.wide()); break;
    case 5: {
      const std::uint64_t bits = in_.wide();
      double number;
      std::memcpy(&number, &bits, sizeof number);
      result = VORN_PA_JsonValue_PutDouble(r.handle, number);
      break;
    }
    case 6: result = VORN_PA_JsonValue_PutBool(r.handle, in_.word()); break;
    default: {
      // A copy of any usable value, the target itself and its own elements
      // and ancestors included.
      // Copies into their own elements double a document each time: a few
      // per input keep documents small enough to write quickly.
      Record& source = pick();
      if (!usable(source) || copies_ == kMaxCopies) return;
      ++copies_;
      result = VORN_PA_JsonValue_PutJsonHandle(r.handle, source.handle);
      break;
    }
  }
  FUZZ_CHECK(result == PA_S_OK);
  endBelow(r);
}

void Harness::read() {
  Record& r = pick();
  const PString text = in_.text();
  const std::uint8_t form = in_.byte();
  if (!usable(r)) return;
  checkReaderError(r.document);
  PA_RESULT result;
  if (form % 4 == 0) {
    // ReaderUtf8 on the text's UTF-8 form, one byte of it made ill-formed
    // when the input says so.
    std::string bytes = Unicode::toUtf8(std::u16string(text.begin(), text.end()));
    const bool spoilt = (form & 4) != 0 && !bytes.empty();
    if (spoilt) bytes[(form >> 3) % bytes.size()] = '\xFF';
    if (!spoilt) checkUtf8AgreesWithUtf16(bytes);
    result = VORN_PA_JsonValue_ReaderUtf8(r.handle, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    if (spoilt) FUZZ_CHECK(result == PA_E_PARSE);
  } else {
    result = VORN_PA_JsonValue_Reader(r.handle, text.c_str());
  }
  FUZZ_CHECK(result == PA_S_OK || result == PA_E_PARSE);
  checkStyledRoundTrip(text);
  endBelow(r);
  refusedDocuments_.erase(r.document);
  if (result == PA_E_PARSE) refusedDocuments_.insert(r.document);
  checkReaderError(r.document);
}

// ReaderUtf8 on well-formed bytes and Reader on their UTF-16 form, each
// into a new document, agree: the result, the document, its comments, the
// message, line and column.
void Harness::checkUtf8AgreesWithUtf16(const std::string& bytes) {
  std::u16string units;
  FUZZ_CHECK(Unicode::toUtf16(bytes, units).valid);
  if (units.find(u'\0') != std::u16string::npos) return;  // Reader stops at a NUL, ReaderUtf8 does not
  const PString text(units.begin(), units.end());
  JsonHandle ours{}, theirs{};
  FUZZ_CHECK(VORN_PA_JsonValue_CreateJsonHandle(&ours) == PA_S_OK);
  FUZZ_CHECK(VORN_PA_JsonValue_CreateJsonHandle(&theirs) == PA_S_OK);
  const PA_RESULT got = VORN_PA_JsonValue_ReaderUtf8(ours, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  FUZZ_CHECK(got == VORN_PA_JsonValue_Reader(theirs, text.c_str()));
  PString oursText, theirsText;
  if (wholeText(VORN_PA_JsonValue_StyleWriter, ours, oursText) &&
      wholeText(VORN_PA_JsonValue_StyleWriter, theirs, theirsText)) {
    FUZZ_CHECK(oursText == theirsText);
  }
  std::uint32_t lines[2], columns[2], offsets[2], lengths[2] = {0, 0};
  FUZZ_CHECK(VORN_PA_JsonValue_GetReaderError(ours, nullptr, &lengths[0], &lines[0], &columns[0], &offsets[0]) ==
             PA_S_OK);
  FUZZ_CHECK(VORN_PA_JsonValue_GetReaderError(theirs, nullptr, &lengths[1], &lines[1], &columns[1], &offsets[1]) ==
             PA_S_OK);
  FUZZ_CHECK(lengths[0] == lengths[1] && lines[0] == lines[1] && columns[0] == columns[1]);
  FUZZ_CHECK(offsets[0] >= offsets[1]);  // bytes, never fewer than units
  FUZZ_CHECK(VORN_PA_JsonValue_DestroyJsonHandle(&ours) == PA_S_OK);
  FUZZ_CHECK(VORN_PA_JsonValue_DestroyJsonHandle(&theirs) == PA_S_OK);
}

// Every usable record of `document` reports the outcome
// of the document's last Reader call: a message and a position after a
// refusal, otherwise the empty text and zeros.
void Harness::checkReaderError(int document) {
  const bool refused = refusedDocuments_.count(document) != 0;
  for (const Record& r : records_) {
    if (r.document != document || !usable(r)) continue;
    std::uint32_t length = 0x5A5A5A5Au, line = 0x5A5A5A5Au, column = line, offset = line;
    FUZZ_CHECK(VORN_PA_JsonValue_GetReaderError(r.handle, nullptr, &length, &line, &column, &offset) ==
               PA_S_OK);
    if (refused) {
      FUZZ_CHECK(length > 0 && line >= 1 && column >= 1 && offset >= line - 1 && column <= offset + 1);
    } else {
      FUZZ_CHECK(length == 0 && line == 0 && column == 0 && offset == 0);
    }
  }
}

// GetString, FastWriter or StyleWriter with a random capacity, against the
// whole text.
void Harness::textOut() {
  static const TextExport kExports[] = {VORN_PA_JsonValue_GetString, VORN_PA_JsonValue_FastWriter,
                                        VORN_PA_JsonValue_StyleWriter};
  Record& r = pick();
  const TextExport write = kExports[in_.byte() % 3];
  if (!usable(r)) return;
  PString whole;
  if (!wholeText(write, r.handle, whole)) return;
  const std::uint32_t length = static_cast<std::uint32_t>(whole.size());
  std::uint32_t capacity = 0;
  if (!in_.capacity(length, capacity)) {
    std::uint32_t count = 0x5A5A5A5Au;
    FUZZ_CHECK(write(r.handle, nullptr, &count) == PA_S_OK && count == length);
    return;
  }
  std::vector<PA_WCHAR> buffer(capacity);
  PA_WCHAR none = 0x5A5A;
  PA_WCHAR* into = capacity == 0 ? &none : buffer.data();
  std::uint32_t count = capacity;
  FUZZ_CHECK(write(r.handle, into, &count) == PA_S_OK);
  if (capacity == 0) {
    FUZZ_CHECK(count == length && none == 0x5A5A);
    return;
  }
  FUZZ_CHECK(count == capacity);
  const std::size_t copied = std::min<std::size_t>(length, capacity - 1);
  FUZZ_CHECK(std::equal(whole.begin(), whole.begin() + copied, buffer.begin()));
  for (std::size_t at = copied; at < capacity; ++at) FUZZ_CHECK(buffer[at] == 0);
}

void Harness::names() {
  Record& r = pick();
  if (!usable(r)) return;
  std::uint32_t length = 0;
  FUZZ_CHECK(VORN_PA_JsonValue_GetMemberNames(r.handle, nullptr, &length) == PA_S_OK);
  FUZZ_CHECK(length >= 1);
  std::uint32_t capacity = 0;
  if (!in_.capacity(length, capacity)) return;
  // One unit more than the capacity holds a canary that must stay.
  std::vector<PA_WCHAR> buffer(std::size_t(capacity) + 1, static_cast<PA_WCHAR>(0x5A5A));
  std::uint32_t count = capacity;
  FUZZ_CHECK(VORN_PA_JsonValue_GetMemberNames(r.handle, buffer.data(), &count) == PA_S_OK);
  if (capacity == 0) {
    FUZZ_CHECK(count == length && buffer[0] == 0x5A5A);
    return;
  }
  FUZZ_CHECK(count == capacity);
  const std::size_t copied = std::min<std::uint32_t>(capacity, length);
  for (std::size_t at = copied; at <= capacity; ++at) FUZZ_CHECK(buffer[at] == 0x5A5A);
  if (capacity >= length) {
    FUZZ_CHECK(buffer[length - 1] == 0);
    FUZZ_CHECK(length == 1 || buffer[length - 2] == 0);
  }
}

void Harness::scalars() {
  Record& r = pick();
  const std::uint8_t which = in_.byte();
  if (!usable(r)) return;
  std::uint8_t flag = 0x77;
  switch (which % 10) {
    case 0: { std::int32_t v; FUZZ_CHECK(VORN_PA_JsonValue_GetInt(r.handle, &v) == PA_S_OK); break; }
    case 1: { std::uint32_t v; FUZZ_CHECK(VORN_PA_JsonValue_GetUInt(r.handle, &v) == PA_S_OK); break; }
    case 2: { std::int64_t v; FUZZ_CHECK(VORN_PA_JsonValue_GetInt64(r.handle, &v) == PA_S_OK); break; }
    case 3: { std::uint64_t v; FUZZ_CHECK(VORN_PA_JsonValue_GetUInt64(r.handle, &v) == PA_S_OK); break; }
    case 4: { double v; FUZZ_CHECK(VORN_PA_JsonValue_GetDouble(r.handle, &v) == PA_S_OK); break; }
    case 5: FUZZ_CHECK(VORN_PA_JsonValue_GetBool(r.handle, &flag) == PA_S_OK && flag <= 1); break;
    case 6: {
      static PA_RESULT (*const kTests[])(JsonHandle, std::uint8_t*) = {
          VORN_PA_JsonValue_IsNull,    VORN_PA_JsonValue_IsBool,   VORN_PA_JsonValue_IsInt,
          VORN_PA_JsonValue_IsUInt,    VORN_PA_JsonValue_IsIntegral, VORN_PA_JsonValue_IsDouble,
          VORN_PA_JsonValue_IsNumeric, VORN_PA_JsonValue_IsString, VORN_PA_JsonValue_IsArray,
          VORN_PA_JsonValue_IsObject};
      FUZZ_CHECK(kTests[which / 10 % 10](r.handle, &flag) == PA_S_OK && flag <= 1);
      break;
    }
    case 7: {
      const PString name = in_.name();
      FUZZ_CHECK(VORN_PA_JsonValue_isMember(r.handle, name.c_str()) <= 1);
      break;
    }
    default: {
      const std::uint32_t size = VORN_PA_JsonValue_GetSize(r.handle);
      std::uint8_t container = 0;
      VORN_PA_JsonValue_IsArray(r.handle, &container);
      std::uint8_t object = 0;
      VORN_PA_JsonValue_IsObject(r.handle, &object);
      if (!container && !object) FUZZ_CHECK(size == 0);
      break;
    }
  }
}

void Harness::cipher() {
  const PString text = in_.text();
  std::uint32_t length = 0;
  VORN_PA_JsonValue_Encrypt(text.c_str(), nullptr, &length);
  std::vector<PA_WCHAR> cipherText(length);
  VORN_PA_JsonValue_Encrypt(text.c_str(), cipherText.data(), &length);
  std::uint32_t back = 0;
  VORN_PA_JsonValue_Decrypt(cipherText.data(), nullptr, &back);
  FUZZ_CHECK(back >= 1 && back <= text.size() * 2 + 1);
}

// Missing arguments on a usable record: refused, and nothing written.
void Harness::badArguments() {
  Record& r = pick();
  const std::uint8_t which = in_.byte() % 9;
  if (!usable(r)) return;
  JsonHandle noValue = r.handle;
  noValue.value = nullptr;
  std::uint32_t count = 0x5A5A5A5Au;
  PA_WCHAR unit = 0x5A5A;
  switch (which) {
    case 0: FUZZ_CHECK(VORN_PA_JsonValue_GetAtIndex(r.handle, nullptr, 1) == PA_E_INVALID_ARG); break;
    case 1: FUZZ_CHECK(VORN_PA_JsonValue_GetAtKey(r.handle, nullptr, nullptr) == PA_E_INVALID_ARG); break;
    case 2: FUZZ_CHECK(VORN_PA_JsonValue_FastWriter(noValue, &unit, &count) == PA_E_INVALID_ARG); break;
    case 3: FUZZ_CHECK(VORN_PA_JsonValue_StyleWriter(r.handle, &unit, nullptr) == PA_E_INVALID_ARG); break;
    case 4: FUZZ_CHECK(VORN_PA_JsonValue_Reader(r.handle, nullptr) == PA_E_INVALID_ARG); break;
    case 5: FUZZ_CHECK(VORN_PA_JsonValue_PutString(r.handle, nullptr) == PA_E_INVALID_ARG); break;
    case 6: FUZZ_CHECK(VORN_PA_JsonValue_PutJsonHandle(r.handle, noValue) == PA_E_INVALID_ARG); break;
    case 7: FUZZ_CHECK(VORN_PA_JsonValue_ReaderUtf8(r.handle, nullptr, 1) == PA_E_INVALID_ARG); break;
    default: FUZZ_CHECK(VORN_PA_JsonValue_GetMemberNames(r.handle, &unit, nullptr) == PA_E_INVALID_ARG); break;
  }
  FUZZ_CHECK(count == 0x5A5A5A5Au && unit == 0x5A5A);
}

// A live document's compact text parses again to itself (unless it nests
// deeper than the reader takes, or is too long to write).
void Harness::checkDocument(const Record& r) {
  PString compact;
  if (!wholeText(VORN_PA_JsonValue_FastWriter, r.handle, compact)) return;
  PString indented;
  FUZZ_CHECK(wholeText(VORN_PA_JsonValue_StyleWriter, r.handle, indented));
  if (nestingOf(compact) > kNestingBound) return;
  checkWrittenTextsParseBack(compact, indented);
  if (commentedDocuments_.count(r.document) == 0) checkCommentsSurvive(r.handle, indented);
  checkIndentedFixedPoint(r.handle);
}

void Harness::finish() {
  for (Record& r : records_) {
    if (usable(r)) checkDocument(r);
  }
  for (Record& r : records_) {
    if (r.state == Record::State::Owning) destroy(r);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in(data, size);
  Harness harness(in);
  // Enough steps for long sequences, few enough that one input stays quick.
  for (int steps = 0; steps < 256 && !in.empty(); ++steps) harness.step();
  return 0;
}
