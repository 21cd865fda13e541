// The compact writer: exact texts for every kind of value.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "json/value/entries.h"
#include "json/writer/fast_writer.h"
#include "support/wide.h"
#include "writer/trees.h"

using namespace writer_test;
using vorn_test::N;

namespace {

// Checks the compact writer against a table of trees and their exact texts, then against reuse,
// long gaps and texts too long to count. Each row holds a function that builds its tree, which the
// table test calls just before writing. The later tests build their own trees and also look at
// what a write leaves behind: the writer's next output and the number of entries in the array.
struct Case {
  const char* name;
  std::function<Value()> build;
  std::u16string expected;  // without the final line feed
};

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const std::vector<Case>& cases() {
  static const std::vector<Case> table = {
      {"null", [] { return Value(); }, u"null"},
      {"int zero", [] { return Value(0); }, u"0"},
      {"int minus one", [] { return Value(-1); }, u"-1"},
      {"int64 min", [] { return Value(std::numeric_limits<Json::LargestInt>::min()); },
       u"-9223372036854775808"},
      {"int64 max", [] { return Value(std::numeric_limits<Json::LargestInt>::max()); },
       u"9223372036854775807"},
      {"uint64 max", [] { return Value(std::numeric_limits<Json::LargestUInt>::max()); },
       u"18446744073709551615"},
      {"uint32 max", [] { return Value(std::uint32_t(4294967295u)); }, u"4294967295"},
      {"double zero", [] { return Value(0.0); }, u"0.0"},
      {"double negative zero", [] { return Value(-0.0); }, u"-0.0"},
      {"double half", [] { return Value(2.5); }, u"2.50"},
      {"double exponent", [] { return Value(1e16); }, u"1.000000000000000e+16"},
      {"double nan", [] { return Value(std::nan("")); }, u"null"},
      {"double infinity", [] { return Value(-HUGE_VAL); }, u"-1e+9999"},
      {"true", [] { return Value(true); }, u"true"},
      {"false", [] { return Value(false); }, u"false"},
      {"empty string", [] { return str(u""); }, u"\"\""},
      {"escapes", [] { return str(u"q\"b\\s/\b\f\n\r\t\x1B\x01"); },
       u"\"q\\\"b\\\\s/\\b\\f\\n\\r\\t\\u001B\\u0001\""},
      {"non-ASCII unchanged", [] { return str(u"\u00E9\u007F\xD800z"); }, u"\"\u00E9\u007F\xD800z\""},
      // quoteString of an absent text is empty: not even quotation marks.
      {"string without text", [] { return Value(ValueKind::String); }, u""},
      {"empty array", [] { return Value(ValueKind::Array); }, u"[]"},
      {"empty object", [] { return Value(ValueKind::Object); }, u"{}"},
      {"array", [] { return arr({1, 2.5, str(u"x"), true, Value()}); }, u"[1,2.50,\"x\",true,null]"},
      {"sparse leading gap", [] { return sparse({{2, 7}}); }, u"[null,null,7]"},
      {"sparse inner gaps", [] { return sparse({{0, 1}, {3, 2}, {4, 3}}); }, u"[1,null,null,2,3]"},
      {"object in key order", [] { return obj({{u"b", arr({1, 2.5, str(u"x")})}, {u"a", Value()}}); },
       u"{\"a\":null,\"b\":[1,2.50,\"x\"]}"},
      {"names by code unit", [] { return obj({{u"\u00E9", 1}, {u"abc", 2}, {u"ab", 3}, {u"a", 4}, {u"B", 5}}); },
       u"{\"B\":5,\"a\":4,\"ab\":3,\"abc\":2,\"\u00E9\":1}"},
      {"escaped name", [] { return obj({{u"a\"\n", 1}}); }, u"{\"a\\\"\\n\":1}"},
      {"nested", [] {
         // The last element has an entry at index 1 only, so its text starts with a null for index
         // 0: [null,{"z":0}].
         return arr({Value(ValueKind::Array), Value(ValueKind::Object), arr({arr({1})}),
                     obj({{u"k", obj({{u"k", Value(ValueKind::Array)}})}}), sparse({{1, obj({{u"z", 0}})}})});
       },
       u"[[],{},[[1]],{\"k\":{\"k\":[]}},[null,{\"z\":0}]]"},
      {"comments never written", [] {
         // Comments sit on the root, a member, an array element and a string. The one on the
         // element 1 ends in a line feed, so writing it would also break the one-line form.
         return before(after(obj({{u"a", sameLine(before(arr({after(1, u"// x\n")}), u"/* b */"), u"// s")},
                                  {u"b", before(str(u"t"), u"// c")}}),
                             u"// end"),
                       u"/* top */");
       },
       u"{\"a\":[1],\"b\":\"t\"}"},
  };
  return table;
}

TEST(FastWriter, WritesEachCaseOnOneLineEndedByALineFeed) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    const Value value = c.build();
    Json::FastWriter writer;
    // The line feed is added here, so the rows hold only the value's text. A mismatch does not
    // stop the loop, and the trace names the row that failed.
    EXPECT_EQ(N(writer.write(value)), N(c.expected + u"\n"));
  }
}

// Anything left over from an earlier write would show up in the next text, so a different tree is
// written between the two writes of the first one.
TEST(FastWriter, OneWriterGivesTheSameWholeTextEveryTime) {
  const Value first = obj({{u"a", arr({1, 2})}});
  const Value second = sparse({{1, str(u"x")}});
  Json::FastWriter writer;
  EXPECT_EQ(N(writer.write(first)), N(u"{\"a\":[1,2]}\n"));
  EXPECT_EQ(N(writer.write(second)), N(u"[null,\"x\"]\n"));
  // Exactly the length of the text: 11 units for {"a":[1,2]} and one for the line feed.
  std::u16string buffer(12, u'\0');
  Json::BufferSink sink(&buffer[0], buffer.size());
  writer.writeTo(first, sink);
  EXPECT_EQ(N(buffer), N(u"{\"a\":[1,2]}\n"));
}

TEST(FastWriter, LongGapsAreWrittenAsNulls) {
  const Value value = sparse({{0, 1}, {100000, 2}});
  Json::FastWriter writer;
  const Json::WideString text = writer.write(value);
  std::u16string expected = u"[1,";
  // Indexes 1 to 99999 are the gap, giving 99999 nulls between the two stored elements.
  for (int i = 1; i < 100000; ++i) expected += u"null,";
  expected += u"2]\n";
  // Compared as a plain condition, so a failure does not print two texts of about 500000 units
  // each.
  EXPECT_TRUE(text == expected);
  EXPECT_EQ(value.entries().count(), 2u);  // nothing was created
}

TEST(FastWriter, RefusesAnArrayWhoseTextCannotBeCounted) {
  // 5 x 858993460 + 2 units: just over 0xFFFFFFFE.
  for (std::uint32_t index : {858993459u, 4000000000u, 4294967295u}) {
    SCOPED_TRACE(index);
    Value value = obj({{u"a", 1}});
    // Stores one entry however large the index is, so the tree stays tiny while its text would be
    // huge. At 858993459 the nulls before the 7 alone take 5 x 858993459 = 4294967295 units. At
    // 4000000000 a 32-bit product would wrap to 2820130816 and seem to fit, so the count needs
    // more than 32 bits.
    value[u"b"][index] = 7;
    Json::FastWriter writer;
    EXPECT_THROW(writer.write(value), Json::TextTooLong);
    // The refused write must leave the array as it was, with no entries made for the gap.
    EXPECT_EQ(value[u"b"].entries().count(), 1u);
  }
}

}  // namespace
