#include "strict_syntax.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "unicode/hex_digits.h"
#include "unicode/surrogates.h"
#include "unicode/line_column.h"
#include "unicode/utf8.h"

namespace vornjson {
namespace {

bool isDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }
bool isLetter(char16_t unit) { return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z'); }
using Unicode::isHighSurrogate;
using Unicode::isLowSurrogate;
using Unicode::isSurrogate;

// Units that stand for themselves inside a string: everything but the
// quotation mark, the backslash, control characters and surrogates.
struct PlainUnits {
  bool ascii[128];
};

constexpr PlainUnits makePlainUnits() {
  PlainUnits plain{};
  for (unsigned unit = 0; unit < 128; ++unit) plain.ascii[unit] = unit >= 0x20 && unit != '"' && unit != '\\';
  return plain;
}

constexpr PlainUnits kPlainUnits = makePlainUnits();

bool isPlainStringUnit(char16_t unit) { return unit < 128 ? kPlainUnits.ascii[unit] : !isSurrogate(unit); }

// Four units at a time, for the long runs of spaces and plain ASCII that
// most documents are made of. Each mask has the same value in every 16-bit
// lane, so the tests read the same in either byte order.
constexpr std::uint64_t kLanes = 0x0001000100010001u;

std::uint64_t loadFourUnits(const char16_t* at) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// Whether some lane is zero; exact when no lane exceeds 0x7FFF.
std::uint64_t someLaneZero(std::uint64_t word) { return (word - kLanes) & ~word & (kLanes * 0x8000); }

// Whether all four units are printable ASCII other than '"' and '\\'.
bool fourPlainAsciiUnits(std::uint64_t word) {
  if ((word & (kLanes * 0xFF80)) != 0) return false;                 // a unit above U+007F
  if (((word - kLanes * 0x20) & (kLanes * 0x8000)) != 0) return false;  // a unit below U+0020
  return someLaneZero(word ^ (kLanes * '"')) == 0 && someLaneZero(word ^ (kLanes * '\\')) == 0;
}

std::string hex4(std::uint32_t value) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (int shift = 12; shift >= 0; shift -= 4) text += kDigits[(value >> shift) & 0xF];
  return text;
}

// A unit as a message shows it: 'x' for printable ASCII, U+XXXX otherwise.
std::string shown(char16_t unit) {
  if (unit >= 0x21 && unit < 0x7F) return std::string("'") + static_cast<char>(unit) + "'";
  return "U+" + hex4(unit);
}

// Whether decimal digits (no sign, no leading zero) exceed `limit`, a string
// of digits of the same kind.
bool exceeds(const char16_t* digits, std::size_t count, const char* limit, std::size_t limitCount) {
  if (count != limitCount) return count > limitCount;
  for (std::size_t i = 0; i < count; ++i) {
    if (digits[i] != static_cast<char16_t>(limit[i])) return digits[i] > static_cast<char16_t>(limit[i]);
  }
  return false;
}

// The text of a member name whose escapes were checked: the units it stands
// for.
std::u16string decodeName(std::u16string_view raw) {
  std::u16string name;
  name.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] != u'\\') {
      name.push_back(raw[i]);
      continue;
    }
    const char16_t letter = raw[++i];
    switch (letter) {
      case u'b': name.push_back(u'\b'); break;
      case u'f': name.push_back(u'\f'); break;
      case u'n': name.push_back(u'\n'); break;
      case u'r': name.push_back(u'\r'); break;
      case u't': name.push_back(u'\t'); break;
      case u'u': {
        std::uint32_t code = 0;
        for (std::size_t k = 1; k <= 4; ++k) code = code * 16 + static_cast<std::uint32_t>(Unicode::hexDigitValue(raw[i + k]));
        name.push_back(static_cast<char16_t>(code));
        i += 4;
        break;
      }
      default: name.push_back(letter); break;  // '"', '\\' and '/'
    }
  }
  return name;
}

// The member names of one open object, to find a name used twice: the
// library keeps only the last member of a name, so a second one would lose
// the first. Small objects are searched in a list, larger ones through a map.
class MemberNames {
 public:
  void clear() {
    list_.clear();
    map_.clear();
  }

  // Adds `name`, first seen at `offset`; returns false with `firstOffset` set
  // when the object has it already.
  bool add(std::u16string_view name, std::size_t offset, std::size_t& firstOffset) {
    if (map_.empty()) {
      for (const Entry& entry : list_) {
        if (entry.name == name) {
          firstOffset = entry.offset;
          return false;
        }
      }
      list_.push_back({name, offset});
      if (list_.size() > kListLimit) {
        for (const Entry& entry : list_) map_.emplace(entry.name, entry.offset);
      }
      return true;
    }
    const auto placed = map_.emplace(name, offset);
    if (placed.second) return true;
    firstOffset = placed.first->second;
    return false;
  }

 private:
  static constexpr std::size_t kListLimit = 16;
  struct Entry {
    std::u16string_view name;
    std::size_t offset;
  };
  std::vector<Entry> list_;
  std::unordered_map<std::u16string_view, std::size_t> map_;
};

class StrictScanner {
 public:
  StrictScanner(const std::u16string& text, SyntaxFault& fault)
      : begin_(text.data()), end_(text.data() + text.size()), at_(begin_), fault_(fault) {}

  bool run();

 private:
  enum class Container : char { Array, Object };

  bool fail(const char16_t* where, std::string message) {
    fault_.offset = static_cast<std::size_t>(where - begin_);
    fault_.message = std::move(message);
    return false;
  }

  bool skipSpace();
  bool skipComment();
  bool value();
  bool enter(Container container);
  bool openArray(bool& empty);
  bool openObject(bool& empty);
  bool memberName();
  bool noteMemberName(const char16_t* start, bool escaped);
  bool afterValue(bool& done);
  bool string(bool isName, bool* escaped = nullptr);
  bool escape(const char16_t* stringStart, bool isName);
  bool number();
  bool realInRange(const char16_t* start, const char16_t* end);
  bool literal();
  bool unexpectedAtValue();
  bool endsInside();

  const char16_t* const begin_;
  const char16_t* const end_;
  const char16_t* at_;
  SyntaxFault& fault_;
  std::vector<Container> open_;     // the containers entered and not yet closed
  std::vector<MemberNames> names_;  // per nesting level, the names of an open object
  std::deque<std::u16string> decodedNames_;  // the names that held escapes, as they read
  bool afterComma_ = false;         // the value or name now expected follows a ','
  const char16_t* lastComment_ = nullptr;  // where the last comment skipped began
};

bool StrictScanner::run() {
  if (!skipSpace()) return false;
  if (at_ == end_) return fail(at_, "the document is empty");
  for (;;) {
    if (!value()) return false;
    bool done = false;
    if (!afterValue(done)) return false;
    if (done) return true;
  }
}

// White space and comments; fails only on a comment that is not one.
bool StrictScanner::skipSpace() {
  constexpr std::uint64_t kFourSpaces = kLanes * ' ';
  while (at_ != end_) {
    // Indentation comes in long runs of spaces.
    while (end_ - at_ >= 4 && loadFourUnits(at_) == kFourSpaces) at_ += 4;
    if (at_ == end_) break;
    const char16_t unit = *at_;
    if (unit == u' ' || unit == u'\n' || unit == u'\r' || unit == u'\t') {
      ++at_;
    } else if (unit == u'/') {
      if (!skipComment()) return false;
    } else {
      break;
    }
  }
  return true;
}

bool StrictScanner::skipComment() {
  const char16_t* start = at_;
  lastComment_ = start;
  if (end_ - at_ < 2 || (at_[1] != u'*' && at_[1] != u'/')) {
    return fail(start, "'/' that does not begin a comment ('/*' or '//')");
  }
  const bool block = at_[1] == u'*';
  at_ += 2;
  for (; at_ != end_; ++at_) {
    const char16_t unit = *at_;
    if (block && unit == u'*' && at_ + 1 != end_ && at_[1] == u'/') {
      at_ += 2;
      return true;
    }
    if (!block && (unit == u'\n' || unit == u'\r')) return true;
    if (isSurrogate(unit)) {
      if (isHighSurrogate(unit) && at_ + 1 != end_ && isLowSurrogate(at_[1])) {
        ++at_;
      } else {
        return fail(at_, "unpaired surrogate U+" + hex4(unit) + " in a comment");
      }
    }
  }
  return block ? fail(start, "unterminated comment") : true;
}

// A value at the cursor, white space already skipped. Arrays and objects are
// entered here without recursion: after an opening bracket the loop goes on
// to their first element or member, and afterValue closes them.
bool StrictScanner::value() {
  for (;;) {
    if (at_ == end_) return endsInside();
    const char16_t unit = *at_;
    if (unit == u'"') {
      afterComma_ = false;
      return string(false);
    }
    if (unit == u'-' || isDigit(unit)) return number();
    if (isLetter(unit)) return literal();
    if (unit != u'[' && unit != u'{') return unexpectedAtValue();
    bool empty = false;
    if (!(unit == u'[' ? openArray(empty) : openObject(empty))) return false;
    if (empty) return true;
  }
}

bool StrictScanner::enter(Container container) {
  if (open_.size() == VORN_PA_JSONVALUE_MAX_NESTING_DEPTH) {
    return fail(at_, "arrays and objects nest more than " + std::to_string(VORN_PA_JSONVALUE_MAX_NESTING_DEPTH) +
                         " levels deep, more than the library reads");
  }
  ++at_;
  open_.push_back(container);
  if (container == Container::Object) {
    if (names_.size() < open_.size()) names_.resize(open_.size());
    names_[open_.size() - 1].clear();
  }
  afterComma_ = false;
  return true;
}

// After "[": an empty array is closed at once; otherwise the cursor is left
// at the first element.
bool StrictScanner::openArray(bool& empty) {
  if (!enter(Container::Array)) return false;
  lastComment_ = nullptr;
  if (!skipSpace()) return false;
  empty = at_ != end_ && *at_ == u']';
  if (empty && lastComment_ != nullptr) {
    return fail(lastComment_, "a comment inside an empty array, which the library cannot read");
  }
  if (empty) {
    ++at_;
    open_.pop_back();
  }
  return true;
}

// After "{": an empty object is closed at once; otherwise the first member's
// name and ':' are passed and the cursor is left at its value.
bool StrictScanner::openObject(bool& empty) {
  if (!enter(Container::Object)) return false;
  if (!skipSpace()) return false;
  empty = at_ != end_ && *at_ == u'}';
  if (empty) {
    ++at_;
    open_.pop_back();
    return true;
  }
  return memberName() && skipSpace();
}

// A member name and its ':', white space before the name already skipped.
bool StrictScanner::memberName() {
  if (at_ == end_) return endsInside();
  const char16_t unit = *at_;
  if (unit != u'"') {
    if (unit == u'}' && afterComma_) return fail(at_, "a ',' before '}': a member name must follow it");
    if (unit == u'\'' || isLetter(unit)) return fail(at_, "member names need double quotes");
    return fail(at_, "expected a member name in double quotes, found " + shown(unit));
  }
  afterComma_ = false;
  const char16_t* start = at_;
  bool escaped = false;
  if (!string(true, &escaped) || !noteMemberName(start, escaped)) return false;
  while (at_ != end_ && (*at_ == u' ' || *at_ == u'\n' || *at_ == u'\r' || *at_ == u'\t')) ++at_;
  if (at_ != end_ && *at_ == u'/') {
    return fail(at_, "a comment between a member name and its ':', which the library cannot read");
  }
  if (at_ == end_) return endsInside();
  if (*at_ != u':') return fail(at_, "expected ':' after the member name, found " + shown(*at_));
  ++at_;
  return true;
}

// Registers the member name whose string began at `start` with the object
// now open, and fails on its second use.
bool StrictScanner::noteMemberName(const char16_t* start, bool escaped) {
  std::u16string_view name(start + 1, static_cast<std::size_t>(at_ - start - 2));
  if (escaped) {
    decodedNames_.push_back(decodeName(name));
    name = decodedNames_.back();
  }
  std::size_t first = 0;
  if (names_[open_.size() - 1].add(name, static_cast<std::size_t>(start - begin_), first)) return true;
  const Unicode::LineColumn where = Unicode::lineColumnAt(begin_, static_cast<std::size_t>(end_ - begin_), first);
  return fail(start, "duplicate member name \"" + Unicode::toUtf8(name) + "\" (first at " +
                         std::to_string(where.line) + ":" + std::to_string(where.column) +
                         "); only the last would be kept");
}

// After a complete value: closes containers, or passes a ',' and what must
// follow it. Sets `done` when the root value is complete and only white
// space and comments follow it.
bool StrictScanner::afterValue(bool& done) {
  for (;;) {
    if (!skipSpace()) return false;
    if (open_.empty()) {
      if (at_ != end_) return fail(at_, "text after the end of the document");
      done = true;
      return true;
    }
    if (at_ == end_) return endsInside();
    const bool inArray = open_.back() == Container::Array;
    const char16_t unit = *at_;
    if (unit == (inArray ? u']' : u'}')) {
      ++at_;
      open_.pop_back();
      continue;
    }
    if (unit == u',') {
      ++at_;
      afterComma_ = true;
      if (!skipSpace()) return false;
      return inArray || (memberName() && skipSpace());
    }
    return fail(at_, inArray ? "expected ',' or ']' after an array element, found " + shown(unit)
                             : "expected ',' or '}' after a member value, found " + shown(unit));
  }
}

bool StrictScanner::string(bool isName, bool* escaped) {
  const char16_t* start = at_++;
  for (;;) {
    // Most units are plain; take them four at a time, then one by one.
    while (end_ - at_ >= 4 && fourPlainAsciiUnits(loadFourUnits(at_))) at_ += 4;
    while (at_ != end_ && isPlainStringUnit(*at_)) ++at_;
    if (at_ == end_) return fail(start, "unterminated string");
    const char16_t unit = *at_;
    if (unit == u'"') {
      ++at_;
      return true;
    }
    if (unit == u'\\') {
      if (escaped != nullptr) *escaped = true;
      if (!escape(start, isName)) return false;
    } else if (unit == u'\n' || unit == u'\r') {
      return fail(at_, "line break inside a string (write it as \\n, or is a closing '\"' missing?)");
    } else if (unit < 0x20) {
      return fail(at_, "control character U+" + hex4(unit) + " inside a string (write it as \\u" + hex4(unit) + ")");
    } else if (isHighSurrogate(unit) && at_ + 1 != end_ && isLowSurrogate(at_[1])) {
      at_ += 2;
    } else {
      return fail(at_, "unpaired surrogate U+" + hex4(unit) + " in a string, which is no character");
    }
  }
}

// An escape at the cursor (a backslash) inside the string that began at
// `stringStart`.
bool StrictScanner::escape(const char16_t* stringStart, bool isName) {
  if (end_ - at_ < 2) return fail(stringStart, "unterminated string");
  const char16_t letter = at_[1];
  switch (letter) {
    case u'"': case u'\\': case u'/': case u'b': case u'f': case u'n': case u'r': case u't':
      at_ += 2;
      return true;
    case u'u':
      break;
    default:
      return fail(at_, "invalid escape '\\" + (letter >= 0x21 && letter < 0x7F ? std::string(1, static_cast<char>(letter)) : "U+" + hex4(letter)) +
                           "' in a string (valid: \\\" \\\\ \\/ \\b \\f \\n \\r \\t \\uXXXX)");
  }
  const auto quad = [&](const char16_t* at, std::uint32_t& value) {
    if (end_ - at < 6) return false;
    value = 0;
    for (int k = 2; k < 6; ++k) {
      const unsigned digit = Unicode::hexDigitValue(at[k]);
      if (digit == Unicode::kNotHexDigit) return false;
      value = value * 16 + digit;
    }
    return true;
  };
  std::uint32_t code = 0;
  if (!quad(at_, code)) return fail(at_, "'\\u' must be followed by four hexadecimal digits");
  if (code == 0) {
    return fail(at_, std::string("\\u0000 in a ") + (isName ? "member name" : "string") +
                         ": the library's strings end at their first NUL, so this text cannot be kept");
  }
  if (isLowSurrogate(code)) {
    return fail(at_, "\\u" + hex4(code) + " is the second half of a surrogate pair without a first half");
  }
  if (isHighSurrogate(code)) {
    std::uint32_t second = 0;
    const char16_t* next = at_ + 6;
    if (end_ - next < 2 || next[0] != u'\\' || next[1] != u'u' || !quad(next, second) || !isLowSurrogate(second)) {
      return fail(at_, "\\u" + hex4(code) + " is the first half of a surrogate pair, but no \\u escape of a second half (DC00 to DFFF) follows");
    }
    at_ = next + 6;
    return true;
  }
  at_ += 6;
  return true;
}

bool StrictScanner::number() {
  const char16_t* start = at_;
  const bool negative = *at_ == u'-';
  if (negative) ++at_;
  if (at_ == end_ || !isDigit(*at_)) {
    if (at_ != end_ && *at_ == u'.') return fail(start, "number has no digit before the decimal point");
    return fail(start, "'-' is not followed by a digit");
  }
  const char16_t* digits = at_;
  if (*at_ == u'0') {
    ++at_;
    if (at_ != end_ && isDigit(*at_)) return fail(start, "number has a leading zero");
  } else {
    while (at_ != end_ && isDigit(*at_)) ++at_;
  }
  const std::size_t integerDigits = static_cast<std::size_t>(at_ - digits);
  bool real = false;
  if (at_ != end_ && *at_ == u'.') {
    ++at_;
    if (at_ == end_ || !isDigit(*at_)) return fail(at_, "number has no digits after the decimal point");
    while (at_ != end_ && isDigit(*at_)) ++at_;
    real = true;
  }
  std::size_t exponentDigits = 0;
  if (at_ != end_ && (*at_ == u'e' || *at_ == u'E')) {
    ++at_;
    if (at_ != end_ && (*at_ == u'+' || *at_ == u'-')) ++at_;
    if (at_ == end_ || !isDigit(*at_)) return fail(at_, "number has no digits in its exponent");
    const char16_t* exponent = at_;
    while (at_ != end_ && isDigit(*at_)) ++at_;
    exponentDigits = static_cast<std::size_t>(at_ - exponent);
    real = true;
  }
  if (at_ != end_ && (*at_ == u'.' || *at_ == u'e' || *at_ == u'E' || *at_ == u'+' || *at_ == u'-')) {
    return fail(at_, "malformed number: " + shown(*at_) + " after its end");
  }
  afterComma_ = false;
  // An exponent of at most two digits and fewer than 200 mantissa digits
  // keep a real far inside a double's range (about 1e-308 to 1e308).
  if (real) return (exponentDigits < 3 && at_ - start < 200) || realInRange(start, at_);
  // The library keeps integers in 64 bits and never turns one into a real.
  if (negative ? exceeds(digits, integerDigits, "9223372036854775808", 19)
               : exceeds(digits, integerDigits, "18446744073709551615", 20)) {
    return fail(start, "integer too large for the library (" +
                           std::string(negative ? "below -2^63" : "above 2^64-1") + ")");
  }
  return true;
}

// A real the library would read as an infinity or as 0 is refused. Only
// numbers whose decimal exponent is near the ends of a double's range are
// converted to find out; all others are well inside it.
bool StrictScanner::realInRange(const char16_t* start, const char16_t* end) {
  long exponent = 0;       // the written exponent, saturated
  long magnitude = 0;      // digits before the point, less leading zeros after it
  bool nonZero = false;
  bool afterPoint = false;
  const char16_t* at = start;
  for (; at != end && *at != u'e' && *at != u'E'; ++at) {
    if (*at == u'.') {
      afterPoint = true;
    } else if (isDigit(*at)) {
      if (*at != u'0') nonZero = true;
      if (!afterPoint && nonZero) ++magnitude;
      if (afterPoint && !nonZero) --magnitude;
    }
  }
  if (!nonZero) return true;
  if (at != end) {
    ++at;
    const bool negative = *at == u'-';
    if (*at == u'+' || *at == u'-') ++at;
    for (; at != end; ++at) {
      if (exponent < 100000) exponent = exponent * 10 + (*at - u'0');
    }
    if (negative) exponent = -exponent;
  }
  const long decimalExponent = magnitude + exponent;
  if (decimalExponent > -300 && decimalExponent < 300) return true;
  std::string ascii(start, end);
  const double value = std::strtod(ascii.c_str(), nullptr);
  if (std::isinf(value)) return fail(start, "number too large for the library (beyond the range of a double)");
  if (value == 0.0) return fail(start, "number too close to zero for the library (it would read as 0)");
  return true;
}

bool StrictScanner::literal() {
  const char16_t* start = at_;
  while (at_ != end_ && (isLetter(*at_) || isDigit(*at_) || *at_ == u'_')) ++at_;
  const std::u16string_view word(start, static_cast<std::size_t>(at_ - start));
  if (word == u"true" || word == u"false" || word == u"null") {
    afterComma_ = false;
    return true;
  }
  std::string shownWord;
  for (std::size_t i = 0; i < word.size() && i < 24; ++i) shownWord += static_cast<char>(word[i]);
  if (word.size() > 24) shownWord += "...";
  return fail(start, "'" + shownWord +
                         "' is not a JSON value (a string needs double quotes; true, false and null are lowercase)");
}

bool StrictScanner::unexpectedAtValue() {
  const char16_t unit = *at_;
  if (afterComma_ && (unit == u']' || unit == u'}')) {
    return fail(at_, std::string("a ',' before '") + static_cast<char>(unit) + "': a value must follow it");
  }
  if (unit == u'\'') return fail(at_, "strings need double quotes, not single quotes");
  if (unit == u'+') return fail(at_, "a number cannot begin with '+'");
  if (unit == u'.') return fail(at_, "number has no digit before the decimal point");
  return fail(at_, std::string(afterComma_ ? "expected a value after ','" : "expected a value") + ", found " + shown(unit));
}

bool StrictScanner::endsInside() {
  if (open_.back() == Container::Array) return fail(end_, "the text ends inside an array (']' is missing)");
  return fail(end_, "the text ends inside an object ('}' is missing)");
}

}  // namespace

bool checkStrictSyntax(const std::u16string& text, SyntaxFault& fault) {
  return StrictScanner(text, fault).run();
}

}  // namespace vornjson
