// The indented writer: layout, the one-line/multi-line decision and comments.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "json/writer/styled_writer.h"
#include "support/wide.h"
#include "writer/trees.h"

using namespace writer_test;
using vorn_test::N;

namespace {

// Lines, each ended by a line feed.
std::u16string lines(std::initializer_list<std::u16string> all) {
  std::u16string text;
  for (const auto& line : all) text += line + u"\n";
  return text;
}

std::u16string times(int count, const std::u16string& piece) {
  std::u16string text;
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}

// "[ 1, 1, ... ]" with `count` ones, or the same elements one per line.
std::u16string onesOnOneLine(int count) { return u"[ 1" + times(count - 1, u", 1") + u" ]\n"; }
std::u16string onesOnLines(int count) { return u"[\n" + times(count - 1, u"   1,\n") + u"   1\n]\n"; }

// A tree is built only when its case runs, and expected holds the whole text, final line feed
// included.
struct Case {
  const char* name;
  std::function<Value()> build;
  std::u16string expected;
};

const std::vector<Case>& layoutCases() {
  // Built on the first call and kept for the rest of the run, so the returned reference stays
  // valid.
  static const std::vector<Case> table = {
      {"scalar root", [] { return Value(1); }, u"1\n"},
      {"string root", [] { return str(u"a\tb"); }, u"\"a\\tb\"\n"},
      {"null root", [] { return Value(); }, u"null\n"},
      {"double root", [] { return Value(0.1); }, u"0.10\n"},
      {"empty array root", [] { return Value(ValueKind::Array); }, u"[]\n"},
      {"empty object root", [] { return Value(ValueKind::Object); }, u"{}\n"},
      {"the layout example", [] {
         // The members are given out of order and expected by key: deep, list, name, obj. The
         // non-empty [ 1 ] forces deep onto several lines, while that inner array and list each
         // stay on one.
         return obj({{u"obj", obj({{u"k", true}})},
                     {u"name", str(u"x")},
                     {u"list", arr({1, 2, 3})},
                     {u"deep", arr({arr({1}), Value(ValueKind::Object)})}});
       },
       lines({u"{", u"   \"deep\" : [", u"      [ 1 ],", u"      {}", u"   ],", u"   \"list\" : [ 1, 2, 3 ],",
              u"   \"name\" : \"x\",", u"   \"obj\" : {", u"      \"k\" : true", u"   }", u"}"})},
      // The one-line form of n one-digit elements is 3n + 2 units long.
      {"23 elements fit on one line", [] { return repeated(23, 1); }, onesOnOneLine(23)},
      {"24 elements reach the limit", [] { return repeated(24, 1); }, onesOnLines(24)},
      {"25 elements always break", [] { return repeated(25, 1); }, onesOnLines(25)},
      {"25 empty containers break", [] { return repeated(25, Value(ValueKind::Object)); },
       u"[\n" + times(24, u"   {},\n") + u"   {}\n]\n"},
      // Two strings: 2 x 2 + 2 units of brackets and separators, plus the quoted texts.
      {"one-line text of 73 units", [] { return arr({str(times(30, u"a")), str(times(33, u"b"))}); },
       u"[ \"" + times(30, u"a") + u"\", \"" + times(33, u"b") + u"\" ]\n"},
      {"one-line text of 74 units", [] { return arr({str(times(30, u"a")), str(times(34, u"b"))}); },
       u"[\n   \"" + times(30, u"a") + u"\",\n   \"" + times(34, u"b") + u"\"\n]\n"},
      {"empty containers stay on one line", [] { return arr({Value(ValueKind::Array), Value(ValueKind::Object)}); },
       u"[ [], {} ]\n"},
      {"a non-empty container breaks a short array", [] { return arr({arr({1})}); },
       lines({u"[", u"   [ 1 ]", u"]"})},
      {"long texts collected in a member", [] {
         // The quoted texts take 32 + 32 + 3 units and the brackets and separators 2 x 3 + 2 = 8,
         // together 75, where 74 is already enough to break.
         return obj({{u"s", arr({str(times(30, u"x")), str(times(30, u"y")), str(u"z")})}});
       },
       lines({u"{", u"   \"s\" : [", u"      \"" + times(30, u"x") + u"\",", u"      \"" + times(30, u"y") + u"\",",
              u"      \"z\"", u"   ]", u"}"})},
      {"short sparse array", [] { return sparse({{2, 7}}); }, u"[ null, null, 7 ]\n"},
      {"long sparse array", [] { return sparse({{29, 7}}); }, u"[\n" + times(29, u"   null,\n") + u"   7\n]\n"},
      {"sparse array with a container", [] { return sparse({{1, obj({{u"a", 1}})}, {3, arr({2})}}); },
       lines({u"[", u"   null,", u"   {", u"      \"a\" : 1", u"   },", u"   null,", u"   [ 2 ]", u"]"})},
      {"objects in arrays in objects", [] {
         // Both arrays hold a non-empty container and therefore break, though their texts are
         // short. Five open containers around "c" put it 15 spaces in.
         return obj({{u"a", arr({obj({{u"b", arr({obj({{u"c", Value()}})})}})})}});
       },
       lines({u"{", u"   \"a\" : [", u"      {", u"         \"b\" : [", u"            {",
              u"               \"c\" : null", u"            }", u"         ]", u"      }", u"   ]", u"}"})},
      {"members in key order", [] { return obj({{u"b", 1}, {u"a", Value(ValueKind::Array)}, {u"B", 2.5}}); },
       lines({u"{", u"   \"B\" : 2.50,", u"   \"a\" : [],", u"   \"b\" : 1", u"}"})},
      {"escaped name", [] { return obj({{u"a\"b", 1}}); }, lines({u"{", u"   \"a\\\"b\" : 1", u"}"})},
  };
  return table;
}

// Comments: where each slot lands for roots, members and elements. Before
// and After comments take lines of their own at their value's indentation;
// same-line comments follow the value (and its comma).
const std::vector<Case>& commentCases() {
  static const std::vector<Case> table = {
      {"root slots", [] { return after(sameLine(before(1, u"// b"), u"/* s */"), u"// a"); },
       u"// b\n1 /* s */\n// a\n"},
      {"root object with a line comment before", [] { return before(obj({{u"a", 1}}), u"// top\n"); },
       u"// top\n{\n   \"a\" : 1\n}\n"},
      {"member slots", [] {
         // A member's comma comes before its same-line comment, but the last member has none, so
         // "c" shows the comment right after the value. The line feed in "// sb\n" ends the line
         // and is not doubled.
         return obj({{u"a", after(sameLine(before(1, u"/* ba */"), u"/* sa */"), u"/* aa */")},
                     {u"b", sameLine(before(2, u"// bb\n"), u"// sb\n")},
                     {u"c", after(sameLine(3, u"/* sc */"), u"// ac")}});
       },
       u"{\n   /* ba */\n   \"a\" : 1, /* sa */\n   /* aa */\n   // bb\n   \"b\" : 2, // sb\n   \"c\" : 3 /* sc */\n"
       u"   // ac\n}\n"},
      {"comments of a container member", [] {
         // The Before comment goes above the member's name, not between name and brace; the
         // same-line comment waits for the closing brace.
         return obj({{u"o", sameLine(before(obj({{u"k", true}}), u"/* o */"), u"/* so */")}});
       },
       u"{\n   /* o */\n   \"o\" : {\n      \"k\" : true\n   } /* so */\n}\n"},
      {"element slots, collected texts", [] {
         return arr({before(str(times(30, u"x")), u"/* b */"), sameLine(str(times(30, u"y")), u"/* s */"),
                     after(str(times(30, u"z")), u"/* a */")});
       },
       u"[\n   /* b */\n   \"" + times(30, u"x") + u"\",\n   \"" + times(30, u"y") + u"\", /* s */\n   \"" +
           times(30, u"z") + u"\"\n   /* a */\n]\n"},
      {"element slots, nested containers", [] {
         return arr({before(arr({1}), u"/* b */"), sameLine(2, u"/* s */"), after(3, u"/* a */")});
       },
       u"[\n   /* b */\n   [ 1 ],\n   2, /* s */\n   3\n   /* a */\n]\n"},
      {"comments of elements take a short array onto several lines", [] {
         // Without comments this would be "[ 1, 2, 3 ]", 11 units; a comment on an element is
         // enough to break the array. The line comment of the array itself follows the closing
         // bracket.
         return sameLine(arr({before(1, u"/* x */"), sameLine(2, u"/* y */"), after(3, u"/* z */")}), u"// kept");
       },
       u"[\n   /* x */\n   1,\n   2, /* y */\n   3\n   /* z */\n] // kept\n"},
      // A slot's text is split into its comments; the white space around
      // them is the writer's.
      {"spaces after a same-line comment are not written", [] {
         return obj({{u"a", sameLine(1, u"/* x */ ")}, {u"b", 2}});
       },
       u"{\n   \"a\" : 1, /* x */\n   \"b\" : 2\n}\n"},
      {"an empty comment writes nothing", [] { return obj({{u"a", sameLine(1, u"")}}); }, u"{\n   \"a\" : 1\n}\n"},
      {"same for an element", [] { return arr({sameLine(arr({1}), u"/* x */ "), 2}); },
       u"[\n   [ 1 ], /* x */\n   2\n]\n"},
      {"joined Before comments, each on its line", [] {
         // Blank lines between comments vanish, but the inside of a block is copied as it is: the
         // 3 spaces before "inner" come from the comment and would be 6 if that line were
         // indented.
         return obj({{u"k", before(1, u"// c1\n\n// c2\n\n/* c3\n   inner */")}});
       },
       u"{\n   // c1\n   // c2\n   /* c3\n   inner */\n   \"k\" : 1\n}\n"},
      {"same-line comments after a line comment go on lines of their own", [] {
         // x, y and z share the line of the value. z is a line comment, so w cannot follow it
         // there and takes an indented line of its own.
         return obj({{u"a", sameLine(1, u"/* x */ /* y */ // z\n /* w */")}, {u"b", after(2, u"/* t */")}});
       },
       u"{\n   \"a\" : 1, /* x */ /* y */ // z\n   /* w */\n   \"b\" : 2\n   /* t */\n}\n"},
      {"a same-line comment spanning lines goes on a line of its own", [] {
         // d would fit on the line, but it follows a comment that spans lines, and once one has
         // moved down the rest do too. The second line of that comment starts at column 0, as
         // given.
         return sameLine(arr({sameLine(1, u"/* a */ /* b\nc */ /* d */")}), u"/* e */");
       },
       u"[\n   1 /* a */\n   /* b\nc */\n   /* d */\n] /* e */\n"},
      {"text ending in a line break ends with it", [] { return after(sameLine(0, u"// s\n"), u"//\n"); },
       u"0 // s\n//\n"},
      {"carriage returns become line feeds", [] {
         // "\r\n" counts as one break and so does a lone "\r", so "c\r\r\n" is followed by an
         // empty line. The final "\r" of the line comment becomes the text's last line feed and no
         // second one is added.
         return sameLine(before(1, u"/* a\r\nb\rc\r\r\n*/"), u"// s\r");
       },
       u"/* a\nb\nc\n\n*/\n1 // s\n"},
      {"carriage returns in member and element comments", [] {
         return obj({{u"a", after(arr({arr({}), before(arr({1}), u"//\r\n")}), u"/*\r*/")}});
       },
       u"{\n   \"a\" : [\n      [],\n      //\n      [ 1 ]\n   ]\n   /*\n*/\n}\n"},
  };
  return table;
}

void expectCases(const std::vector<Case>& table) {
  for (const Case& c : table) {
    SCOPED_TRACE(c.name);
    const Value value = c.build();
    // A new writer for each case keeps one case from influencing the next; reuse is tested on its
    // own below.
    Json::StyledWriter writer;
    EXPECT_EQ(N(writer.write(value)), N(c.expected));
  }
}

TEST(StyledWriter, LaysOutEachCase) { expectCases(layoutCases()); }

TEST(StyledWriter, PutsCommentsInTheirPlaces) { expectCases(commentCases()); }

TEST(StyledWriter, OneWriterStartsAfreshOnEveryWrite) {
  Json::StyledWriter writer;
  // The first tree has a comment and three nested containers, so text, indentation or collected
  // elements left behind would show in the short second text.
  const Value first = before(obj({{u"a", arr({obj({{u"b", 1}})})}}), u"// c");
  const Value second = arr({1, 2});
  const Json::WideString text = writer.write(first);
  EXPECT_EQ(N(writer.write(second)), N(u"[ 1, 2 ]\n"));
  EXPECT_EQ(N(writer.write(first)), N(text));
}

TEST(StyledWriter, RefusesAnArrayWhoseTextCannotBeCounted) {
  for (std::uint32_t index : {858993459u, 4000000000u}) {
    SCOPED_TRACE(index);
    Value value = arr({1});
    // The inner array stores a single element; its length comes from the gaps before it. At index
    // 858993459 the gaps, four letters and a comma each, make 5 x 858993459 = 4294967295 units,
    // the largest 32-bit count, and the 7 and the brackets go beyond it.
    value[1u][index] = 7;
    Json::StyledWriter writer;
    EXPECT_THROW(writer.write(value), Json::TextTooLong);
  }
}

TEST(StyledWriter, RefusesAGapWhoseIndentedLinesCannotBeCounted) {
  // 500000000 elements take 2.5e9 units compactly, which fits, but each
  // one after the first takes a line of its own with three spaces more.
  Value value = arr({1});
  // In an array inside an array each gap's line is six spaces, null, a comma and a line feed, 12
  // units, so 500000000 gaps need 6000000000, past the 4294967295 that 32 bits can count.
  value[1u][500000000u] = 7;
  Json::StyledWriter writer;
  EXPECT_THROW(writer.write(value), Json::TextTooLong);
}

}  // namespace
