// Where comments go: the Before, SameLine and After slots by the line
// breaks around them, in accepted and in refused text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reader_support.h"

using Json::CommentSlot;
using reader_test::Parse;
using namespace std::string_literals;

namespace {

struct Placement {
  std::string text;
  bool parsed;
  std::string tree;
};

const std::vector<Placement> kPlacements = {
    // Own line before the root: Before, with the line feed that ended it.
    {"// top\n1", true, "1<B:// top\\n>"},
    // After the root on its line: SameLine; on a later line: After.
    {"1 // same", true, "1<S:// same>"},
    {"1 // same\n", true, "1<S:// same\\n>"},
    {"1\n// later", true, "1<A:// later>"},
    {"1 /*a*/\r/*b*/", true, "1<S:/*a*/><A:/*b*/>"},
    // Two comments in one slot are joined by a line feed.
    {"/*a*/ /*b*/ 1", true, "1<B:/*a*/\\n/*b*/>"},
    {"// a\n// b\n1", true, "1<B:// a\\n\\n// b\\n>"},
    // A block comment that holds a line break is never SameLine, and every
    // comment after it sees that line break.
    {"1 /*a\nb*/", true, "1<A:/*a\\nb*/>"},
    {"1 /*a*/ /*b\n*/ /*c*/", true, "1<S:/*a*/><A:/*b\\n*/\\n/*c*/>"},
    // Comments on the value's line all stay with it, one space apart.
    {"[1 /*a*/ /*b*/ ,2]", true, "[1<S:/*a*/ /*b*/>,2]"},
    {"[1 /*a*/ // b\n]", true, "[1<S:/*a*/ // b\\n>]"},
    // Between array elements: on element 0's line it is element 0's, on the
    // next line it is element 1's Before comment.
    {"[1, /*c*/ 2]", true, "[1<S:/*c*/>,2]"},
    {"[1,\n/*c*/ 2]", true, "[1,2<B:/*c*/>]"},
    {"[1, // x\n 2]", true, "[1<S:// x\\n>,2]"},
    {"[/*first*/ 1]", true, "[1<B:/*first*/>]"},
    {"[[1] /*c*/, 2]", true, "[[1]<S:/*c*/>,2]"},
    {"{\"a\":1, // x\n\"b\":2}", true, "{\"a\":1<S:// x\\n>,\"b\":2}"},
    {"{\"a\": /*v*/ 1 /*s*/ }", true, "{\"a\":1<B:/*v*/><S:/*s*/>}"},
    {"// top\n{\"a\": 1 // one\n}\n// end", true, "{\"a\":1<S:// one\\n>}<B:// top\\n><A:// end>"},
    {"[1]/*x*/", true, "[1]<S:/*x*/>"},
    // Comments after a container's last entry, before its close, follow
    // that entry: the greatest index, or the greatest name.
    {"[1\n/*c*/]", true, "[1<A:/*c*/>]"},
    {"[1,\n[2\n/*c*/\n/*d*/]\n]", true, "[1,[2<A:/*c*/\\n/*d*/>]]"},
    {"{\"b\":1,\"a\":2\n// c\n}", true, "{\"a\":2,\"b\":1<A:// c\\n>}"},
    {"{\"a\":1,\"a\":2\n/*c*/}", true, "{\"a\":2<A:/*c*/>}"},
    // In an empty object they are its same-line comment, before any that
    // follow it on its line.
    {"{ /* none */ }", true, "{}<S:/* none */>"},
    {"{\"o\":{\n// none\n} /*s*/}", true, "{\"o\":{}<S:// none\\n /*s*/>}"},
    // Comments after the ignored token are never read.
    {"1 x /*c*/", true, "1"},
    {"1\n2 /*c*/", true, "1"},
    // A NUL in a comment ends the stored text.
    {"1 // a\0b"s, true, "1<S:// a>"},
    // Refused text: comments met while recovering are attached as usual,
    // and pending comments become the root's After comment.
    {"[1, x /*c*/ ]", false, "[1,null<S:/*c*/>]"},
    // A bracket met while recovering keeps nothing inside its container.
    {"[x\n/*c*/]", false, "[null]<A:/*c*/>"},
    {"[[x]\n/*c*/]", false, "[[null]]<A:/*c*/>"},
    {"/*a*/ ]", false, "\"old\"<B:/*a*/>"},
    {"/*a*/ ] /*b*/", false, "\"old\"<B:/*a*/><S:/*b*/>"},
    {"[1 2 /*c*/]", false, "[1<S:/*c*/>]"},
};

TEST(ReaderComments, GoToTheirSlots) {
  for (const Placement& c : kPlacements) {
    const Parse parse(vorn_test::W(c.text));
    SCOPED_TRACE(vorn_test::N(vorn_test::W(c.text)));
    EXPECT_EQ(parse.parsed, c.parsed) << parse.message();
    EXPECT_EQ(parse.tree(), c.tree);
  }
}

TEST(ReaderComments, SlotsTheTextDoesNotFillKeepTheirComments) {
  Json::Value initial(u"old");
  initial.setComment(u"/*before*/", CommentSlot::Before);
  initial.setComment(u"/*same*/", CommentSlot::SameLine);
  initial.setComment(u"/*after*/", CommentSlot::After);
  const Parse parse(vorn_test::W("[1] // new"), std::move(initial));
  EXPECT_TRUE(parse.parsed);
  EXPECT_EQ(parse.tree(), "[1]<B:/*before*/><S:// new><A:/*after*/>");
}

TEST(ReaderComments, ABeforeCommentInTheTextReplacesTheTargets) {
  Json::Value initial(u"old");
  initial.setComment(u"/*before*/", CommentSlot::Before);
  const Parse parse(vorn_test::W("/*new*/ 2"), std::move(initial));
  EXPECT_TRUE(parse.parsed);
  EXPECT_EQ(parse.tree(), "2<B:/*new*/>");
}

// Within one parse a comment never replaces another; a comment the target
// held before the parse is replaced by the first the parse puts there.
TEST(ReaderComments, OneParseAddsToWhatItPutThereAndReplacesWhatWasThereBefore) {
  const struct {
    std::string text;
    std::string tree;
  } cases[] = {
      {"{ /*in*/ } /*after*/", "{}<B:/*before*/><S:/*in*/ /*after*/><A:/*after*/>"},
      {"{} /*a*/ /*b*/", "{}<B:/*before*/><S:/*a*/ /*b*/><A:/*after*/>"},
      {"/*new*/ [1\n/*c*/]\n/*end*/", "[1<A:/*c*/>]<B:/*new*/><S:/*same*/><A:/*end*/>"},
  };
  for (const auto& c : cases) {
    Json::Value initial(u"old");
    initial.setComment(u"/*before*/", CommentSlot::Before);
    initial.setComment(u"/*same*/", CommentSlot::SameLine);
    initial.setComment(u"/*after*/", CommentSlot::After);
    const Parse parse(vorn_test::W(c.text), std::move(initial));
    EXPECT_TRUE(parse.parsed) << c.text;
    EXPECT_EQ(parse.tree(), c.tree) << c.text;
  }
}

TEST(ReaderComments, ManyCommentsOnOneLineAllGoToTheSameValue) {
  // Each comment is checked against the stretch since the value ended; the
  // result must not depend on how many came before it.
  std::string text = "[1", kept = "/*c*/";
  for (int i = 0; i < 2000; ++i) text += " /*c*/";
  for (int i = 1; i < 2000; ++i) kept += " /*c*/";
  text += "\n/*next*/, 2]";
  const Parse parse(text);
  EXPECT_TRUE(parse.parsed);
  EXPECT_EQ(parse.tree(), "[1<S:" + kept + ">,2<B:/*next*/>]");
}

}  // namespace
