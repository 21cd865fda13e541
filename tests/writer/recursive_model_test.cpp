// Both writers keep their open containers on an explicit stack. This test
// checks them against the plain recursive formulation of the same layout,
// written with nothing but the read-only value interface, on random trees
// (sparse arrays, every comment slot, the one-line limit).

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "json/number_text/scalar_text.h"
#include "json/writer/fast_writer.h"
#include "json/writer/styled_writer.h"
#include "support/quoted_text.h"
#include "support/value_lookup.h"
#include "support/wide.h"
#include "writer/trees.h"

using namespace writer_test;
using Json::WideString;
using vorn_test::N;

namespace {

// Both callers deal with arrays and objects first, so null is what remains for the default branch.
WideString scalarText(const Value& value) {
  switch (value.kind()) {
    case ValueKind::Int: return Json::largestIntToText(value.getInt64());
    case ValueKind::UInt: return Json::largestUIntToText(value.getUInt64());
    case ValueKind::Double: return Json::doubleToText(value.getDouble());
    case ValueKind::String: return vorn_test::quoted(value.stringText());
    case ValueKind::Bool: return Json::boolToText(value.getBool());
    default: return u"null";
  }
}

// Recursive model of the compact layout, appended to out without the closing line feed, which the
// test adds itself. Comments are not read here, so a match also requires the fast writer to leave
// them out.
void compact(const Value& value, WideString& out) {
  if (value.isArray()) {
    out += u"[";
    const vorn_test::ElementLookup elements(value);
    for (std::uint64_t i = 0; i < value.size(); ++i) {
      if (i != 0) out += u",";
      compact(elements.at(static_cast<std::uint32_t>(i)), out);
    }
    out += u"]";
  } else if (value.isObject()) {
    out += u"{";
    bool first = true;
    for (const WideString& name : value.memberNames()) {
      if (!first) out += u",";
      first = false;
      out += vorn_test::quoted(name.c_str()) + u":";
      compact(value.memberOrNull(name.c_str()), out);
    }
    out += u"}";
  } else {
    out += scalarText(value);
  }
}

// Recursive model of the indented layout. leading(), value() and trailing() append to one shared
// out_ and look at its last unit to tell whether a line is open, so they have to run in that order
// for each value. out_ is never cleared, so an object serves a single write().
class Indented {
 public:
  WideString write(const Value& root) {
    leading(root);
    value(root);
    trailing(root);
    if (out_.back() != u'\n') out_ += u"\n";
    return out_;
  }

 private:
  static WideString normalized(const WideString& text) {
    WideString result;
    for (std::size_t i = 0; i < text.size(); ++i) {
      // A carriage return before a line feed is dropped and any other becomes a line feed, so
      // "\r\r\n" turns into two line feeds.
      if (text[i] != u'\r') {
        result += text[i];
      } else if (i + 1 >= text.size() || text[i + 1] != u'\n') {
        result += u'\n';
      }
    }
    return result;
  }
  static bool isBreak(char16_t unit) { return unit == u'\n' || unit == u'\r'; }
  // The comments of a slot one by one: a block comment through its "*/",
  // anything else through its line break; the white space between dropped.
  static std::vector<WideString> pieces(const Value& v, CommentSlot slot) {
    const WideString text = v.comment(slot);
    std::vector<WideString> result;
    std::size_t at = 0;
    for (;;) {
      while (at < text.size() && (text[at] == u' ' || text[at] == u'\t' || isBreak(text[at]))) ++at;
      if (at == text.size()) return result;
      std::size_t end = at;
      if (text.compare(at, 2, u"/*") == 0) {
        end = text.find(u"*/", at + 2);
        end = end == WideString::npos ? text.size() : end + 2;
      } else {
        while (end < text.size() && !isBreak(text[end])) ++end;
        // Only one break unit joins the piece. For "//\r\n" the piece is "//\r", normalized to end
        // in a line feed, and the leftover line feed is skipped as white space on the next turn.
        if (end < text.size()) ++end;
      }
      result.push_back(normalized(text.substr(at, end - at)));
      at = end;
    }
  }
  static bool isClosedBlock(const WideString& piece) {
    return piece.size() >= 4 && piece.compare(0, 2, u"/*") == 0 && piece.compare(piece.size() - 2, 2, u"*/") == 0;
  }
  // A comment on a line of its own, the line ended after it.
  void ownLine(const WideString& piece) {
    if (!out_.empty() && out_.back() != u'\n') out_ += u"\n";
    out_ += indent_ + piece;
    if (out_.back() != u'\n') out_ += u"\n";
  }
  void leading(const Value& v) {
    for (const WideString& piece : pieces(v, CommentSlot::Before)) ownLine(piece);
  }
  // Same-line comments share the value's line until one follows a line
  // comment or spans lines; from there on each takes a line of its own.
  void trailing(const Value& v) {
    bool onLine = true;
    for (const WideString& piece : pieces(v, CommentSlot::SameLine)) {
      // True only for a line feed before the last unit: in the 5 units of "// z\n" it is found at
      // 4, which is not below 4. Without a line feed find() gives npos, the largest value, so the
      // test is false as well.
      const bool spansLines = piece.find(u'\n') < piece.size() - 1;
      if (!onLine || spansLines) {
        ownLine(piece);
        onLine = false;
        continue;
      }
      out_ += u" " + piece;
      if (!isClosedBlock(piece)) {
        if (out_.back() != u'\n') out_ += u"\n";
        onLine = false;
      }
    }
    for (const WideString& piece : pieces(v, CommentSlot::After)) ownLine(piece);
  }
  // A space ends the text before a nested opening, which stays on its line.
  void startLine() {
    if (!out_.empty()) {
      if (out_.back() == u' ') return;
      if (out_.back() != u'\n') out_ += u"\n";
    }
    out_ += indent_;
  }
  // Takes the texts that need no line structure, empty containers included. While multiLine() is
  // measuring, the text goes to texts_ and out_ stays unchanged.
  void scalar(const WideString& text) {
    if (collecting_) {
      texts_.push_back(text);
    } else {
      out_ += text;
    }
  }
  void value(const Value& v) {
    if (v.isArray()) {
      array(v);
    } else if (v.isObject()) {
      const std::vector<WideString> names = v.memberNames();
      if (names.empty()) return scalar(u"{}");
      startLine();
      out_ += u"{";
      indent_ += u"   ";
      for (std::size_t i = 0; i < names.size(); ++i) {
        const Value& member = v.memberOrNull(names[i].c_str());
        leading(member);
        startLine();
        out_ += vorn_test::quoted(names[i].c_str()) + u" : ";
        value(member);
        if (i + 1 == names.size()) {
          trailing(member);
          break;
        }
        out_ += u",";
        trailing(member);
      }
      indent_.resize(indent_.size() - 3);
      startLine();
      out_ += u"}";
    } else {
      scalar(scalarText(v));
    }
  }
  bool multiLine(const Value& v) {
    const std::int64_t n = static_cast<std::int64_t>(v.size());
    // n elements of one unit each already take 3n + 2 units, so from n = 25 (75 >= 74) the answer
    // is settled without collecting. At n = 24 the sum below decides: 2 * 24 + 2 + 24 = 74, which
    // still breaks.
    bool answer = 3 * n >= 74;
    // An empty texts_ tells array() that nothing was collected and that the elements have to be
    // written by recursion.
    texts_.clear();
    const vorn_test::ElementLookup elements(v);
    // An element with a comment has no place on one line.
    for (std::int64_t i = 0; i < n && !answer; ++i) {
      const Value& e = elements.at(static_cast<std::uint32_t>(i));
      answer = ((e.isArray() || e.isObject()) && e.size() > 0) || vorn_test::hasComment(e, CommentSlot::Before) ||
               vorn_test::hasComment(e, CommentSlot::SameLine) || vorn_test::hasComment(e, CommentSlot::After);
    }
    if (!answer) {
      // Non-empty containers are excluded by now, so each value() call ends in scalar() and pushes
      // exactly one text, which back() then measures.
      collecting_ = true;
      // The brackets with their inner spaces take 4 units and the n - 1 separators 2 each, so 2n +
      // 2. "[ 1, 2, 3 ]" is 8 + 3 = 11.
      std::int64_t length = 2 * n + 2;
      for (std::int64_t i = 0; i < n; ++i) {
        value(elements.at(static_cast<std::uint32_t>(i)));
        length += static_cast<std::int64_t>(texts_.back().size());
      }
      collecting_ = false;
      answer = length >= 74;
    }
    return answer;
  }
  void array(const Value& v) {
    const std::uint64_t n = v.size();
    if (n == 0) return scalar(u"[]");
    if (multiLine(v)) {
      startLine();
      out_ += u"[";
      indent_ += u"   ";
      // Read before the loop because nested arrays clear and refill texts_. When the texts were
      // collected, no element goes through value() again, so they stay intact.
      const bool collected = !texts_.empty();
      const vorn_test::ElementLookup elements(v);
      for (std::uint64_t i = 0; i < n; ++i) {
        const Value& e = elements.at(static_cast<std::uint32_t>(i));
        leading(e);
        startLine();
        if (collected) {
          out_ += texts_[i];
        } else {
          value(e);
        }
        if (i + 1 == n) {
          trailing(e);
          break;
        }
        out_ += u",";
        trailing(e);
      }
      indent_.resize(indent_.size() - 3);
      startLine();
      out_ += u"]";
    } else {
      out_ += u"[ ";
      for (std::size_t i = 0; i < texts_.size(); ++i) out_ += (i == 0 ? u"" : u", ") + texts_[i];
      out_ += u" ]";
    }
  }

  WideString out_;
  WideString indent_;
  std::vector<WideString> texts_;
  bool collecting_ = false;
};

class RandomTree {
 public:
  // The fixed seed repeats the same trees from run to run, but the standard leaves the algorithm
  // of uniform_int_distribution to the library, so another library may produce others.
  explicit RandomTree(unsigned seed) : random_(seed) {}

  Value make(int depth) {
    Value value = depth > 0 && pick(3) == 0 ? container(depth) : scalar();
    static const std::u16string kComments[] = {u"// line\n", u"/* block */", u"/* ends in a space */ ", u"",
                                              u"/* cr\r\nlf\r */", u"// two\n// lines\n", u"// cut ",
                                              u"// cut", u"/* one */ /* two */", u"// x\n /* y */",
                                              u"/* a */\n\n// b\n\n/* c\nd */"};
    for (int slot = 0; slot < 3; ++slot) {
      // pick(11) has to match the number of entries in kComments.
      if (pick(6) == 0) value.setComment(kComments[pick(11)].c_str(), static_cast<CommentSlot>(slot));
    }
    return value;
  }

 private:
  // The distribution includes both ends, hence bound - 1; bound must be at least 1, or the
  // subtraction wraps.
  unsigned pick(unsigned bound) { return std::uniform_int_distribution<unsigned>(0, bound - 1)(random_); }

  Value scalar() {
    switch (pick(7)) {
      case 0: return Value();
      case 1: return Value(static_cast<int>(pick(2000)) - 1000);
      case 2: return Value(static_cast<double>(pick(1000)) / 8);
      case 3: return Value(pick(2) == 0);
      case 4: return Value(pick(2) == 0 ? ValueKind::Array : ValueKind::Object);
      default: return str(std::u16string(pick(40), static_cast<char16_t>(u'a' + pick(3))));
    }
  }

  Value container(int depth) {
    // One container in four gets 20 to 29 entries, around the 25 elements at which an array breaks
    // whatever it holds; the others get 0 to 4.
    const unsigned count = pick(4) == 0 ? 20 + pick(10) : pick(5);
    Value value(pick(2) == 0 ? ValueKind::Array : ValueKind::Object);
    std::uint32_t index = 0;
    for (unsigned i = 0; i < count; ++i) {
      Value element = make(depth - 1);
      Value& slot = value.isArray() ? value[index] : value[std::u16string(1, char16_t(u'a' + pick(26))).c_str()];
      place(slot, element);
      // A step of 2 to 6 leaves 1 to 5 unset indices behind.
      index += pick(4) == 0 ? 2 + pick(5) : 1;  // leave gaps now and then
    }
    return value;
  }

  std::mt19937 random_;
};

// The text as the exports make it: the length counted, then the text written
// into a buffer of exactly that many units.
template <typename Writer>
WideString countedThenWritten(const Writer& writer, const Value& tree) {
  Json::CountingSink counter;
  writer.writeTo(tree, counter);
  WideString text(static_cast<std::size_t>(counter.size()), u'\0');
  Json::BufferSink sink(&text[0], text.size());
  writer.writeTo(tree, sink);
  EXPECT_EQ(sink.size(), counter.size());
  EXPECT_EQ(sink.written(), text.size());
  return text;
}

TEST(RecursiveModel, BothWritersMatchItOnRandomTrees) {
  RandomTree trees(20240611);
  // Both writers are kept for all rounds, so state left over from one tree would spoil the next.
  Json::FastWriter fast;
  Json::StyledWriter styled;
  for (int round = 0; round < 400; ++round) {
    SCOPED_TRACE(round);
    const Value tree = trees.make(4);
    WideString expected;
    compact(tree, expected);
    expected += u"\n";
    ASSERT_EQ(N(fast.write(tree)), N(expected));
    const WideString indented = Indented().write(tree);
    ASSERT_EQ(N(styled.write(tree)), N(indented));
    // Counted and written in place, the texts are the same.
    ASSERT_EQ(N(countedThenWritten(fast, tree)), N(expected));
    ASSERT_EQ(N(countedThenWritten(styled, tree)), N(indented));
  }
}

}  // namespace
