// Faults found by the fuzz targets and the allocation-failure run, each
// pinned by the case that showed it. (The getters' answer to exhausted
// memory is pinned in the allocation-failure program, which can make an
// allocation fail.)

#include <gtest/gtest.h>

#include "reliability/reliability_support.h"

using namespace vorn_test;

namespace {

// The indented text of `doc` parses again to the same compact text.
void expectIndentedTextReadsBack(JsonHandle doc) {
  const std::u16string indented = fingerprint(doc);
  Document again;
  EXPECT_EQ(parse(*again, indented), PA_S_OK) << N(indented);
  EXPECT_EQ(N(compactText(again.get())), N(compactText(doc)));
}

// A line comment that runs to the end of its text without a line break and
// ends in a space was written with the space last on the line; the writer
// then started the next member (or the closing bracket) on that line, inside
// the comment.
TEST(Regressions, StyleWriterEndsTheLineOfALineCommentThatEndsInASpace) {
  Document doc;
  ASSERT_EQ(parse(*doc, u"{\"a\":0,\"b\":1}"), PA_S_OK);
  ASSERT_EQ(parse(atKey(doc.get(), u"a"), u"1 // c "), PA_S_OK);
  EXPECT_EQ(N(fingerprint(doc.get())), N(u"{\n   \"a\" : 1, // c \n   \"b\" : 1\n}\n"));
  expectIndentedTextReadsBack(doc.get());

  // The same comment on the last element of a text that stops there.
  Document cut;
  ASSERT_EQ(parse(*cut, u"[[1 // c "), PA_E_PARSE);
  expectIndentedTextReadsBack(cut.get());

  // A block comment ending in a space still keeps the next text on its line.
  Document block;
  ASSERT_EQ(parse(*block, u"[[1], /* c */ 2]"), PA_S_OK);
  EXPECT_EQ(N(fingerprint(block.get())), N(u"[\n   [ 1 ], /* c */\n   2\n]\n"));
}

}  // namespace
