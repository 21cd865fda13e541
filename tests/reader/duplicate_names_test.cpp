// A member name met twice in one object: one member, the later value, and
// the comments of every occurrence, a later one replacing an earlier one slot
// by slot. A later occurrence whose value fails to parse leaves the earlier
// value in place.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reader/reader_support.h"

using namespace std::string_literals;
using reader_test::Parse;

namespace {

struct Case {
  std::string text;
  bool parsed;
  std::string tree;  // the target afterwards; it starts as "old"
};

const std::vector<Case> kCases = {
    {"{\"a\":1,\"a\":2}", true, "{\"a\":2}"},
    {"{\"a\":1,\"b\":0,\"a\":2,\"a\":3}", true, "{\"a\":3,\"b\":0}"},
    {"{\"c\":1,\"a\":2,\"b\":3,\"a\":4,\"c\":5}", true, "{\"a\":4,\"b\":3,\"c\":5}"},
    // Container values: the later one replaces the earlier one whole.
    {"{\"a\":{\"x\":1},\"a\":[2]}", true, "{\"a\":[2]}"},
    {"{\"a\":[1,2],\"a\":{\"y\":2}}", true, "{\"a\":{\"y\":2}}"},
    {"{\"o\":{\"k\":1,\"k\":2},\"o\":{\"k\":3,\"j\":4,\"k\":5}}", true, "{\"o\":{\"j\":4,\"k\":5}}"},
    // Names are compared after decoding, and cut at their first NUL.
    {"{\"\\u0061\":1,\"a\":2}", true, "{\"a\":2}"},
    {"{\"a\\u0000x\":1,\"a\":2}", true, "{\"a\":2}"},
    {"{\"a member name too long to be short\":1,\"a member name too long to be short\":2}", true,
     "{\"a member name too long to be short\":2}"},
    // Comments: what the earlier occurrence got stays unless the later one
    // fills the same slot.
    {"{\"a\":1 /*s1*/,\"a\":2}", true, "{\"a\":2<S:/*s1*/>}"},
    {"{\"a\":1 /*s1*/,\"a\":2 /*s2*/}", true, "{\"a\":2<S:/*s2*/>}"},
    {"{\"a\":\n/*b1*/ 1,\n\"a\":\n/*b2*/ 2}", true, "{\"a\":2<B:/*b2*/>}"},
    {"{\"a\":\n/*b1*/ 1 /*s1*/,\n\"a\": 2}", true, "{\"a\":2<B:/*b1*/><S:/*s1*/>}"},
    {"{\"a\":\n/*b1*/ 1,\n\"a\": 2 /*s2*/}", true, "{\"a\":2<B:/*b1*/><S:/*s2*/>}"},
    {"{\"a\":1, \"a\": [ /*c*/ 2 ]}", true, "{\"a\":[2]<S:/*c*/>}"},
    // A later occurrence that fails keeps the earlier value.
    {"{\"a\":1,\"a\":x}", false, "{\"a\":1}"},
    {"{\"a\":1,\"a\":}", false, "{\"a\":1}"},
    {"{\"a\":1,\"a\":-}", false, "{\"a\":1}"},
    {"{\"a\":1,\"a\":\"\\x\"}", false, "{\"a\":1}"},
    {"{\"a\":1,\"a\"}", false, "{\"a\":1}"},
    {"{\"a\":1 /*s1*/,\"a\":x}", false, "{\"a\":1<S:/*s1*/>}"},
    {"{\"b\":1,\"a\":[1],\"a\":[2,x]}", false, "{\"a\":[2,null],\"b\":1}"},
    {"{\"a\":{\"k\":1},\"a\":{\"k\":2,\"k\":x}}", false, "{\"a\":{\"k\":2}}"},
};

TEST(DuplicateNames, LaterValueWinsAndCommentsStaySlotBySlot) {
  for (const Case& c : kCases) {
    const Parse parse(vorn_test::W(c.text));
    EXPECT_EQ(parse.parsed, c.parsed) << c.text << ": " << parse.message();
    EXPECT_EQ(parse.tree(), c.tree) << c.text;
  }
}

}  // namespace
