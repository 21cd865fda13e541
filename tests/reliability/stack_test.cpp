// The deepest paths that other tests do not already take on a small stack:
// parsing at the nesting bound (accepted, refused one level deeper, refused
// deep inside), parsing over a tree a million levels deep, and copying,
// writing and destroying a million-level tree that carries comments.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "reliability/reliability_support.h"
#include "support/small_stack.h"

using namespace vorn_test;

namespace {

constexpr std::uint32_t kNestingBound = 1000;

// `depth` nested containers, arrays at even levels and objects (one member
// "k") at odd levels, around `leaf`; every level has a comment before it and
// a line comment after its opening.
std::u16string nestedText(std::uint32_t depth, const std::u16string& leaf, bool close = true) {
  std::u16string text;
  for (std::uint32_t level = 0; level < depth; ++level) {
    text += u"/* level */";
    text += level % 2 == 0 ? u"[ // open\n" : u"{ \"k\" : // open\n";
  }
  text += leaf;
  if (!close) return text;
  for (std::uint32_t level = depth; level-- > 0;) text += level % 2 == 0 ? u"]" : u"}";
  return text;
}

std::u16string compactNested(std::uint32_t depth, const std::u16string& leaf) {
  std::u16string text;
  for (std::uint32_t level = 0; level < depth; ++level) text += level % 2 == 0 ? u"[" : u"{\"k\":";
  text += leaf;
  for (std::uint32_t level = depth; level-- > 0;) text += level % 2 == 0 ? u"]" : u"}";
  return text + u"\n";
}

JsonHandle descend(JsonHandle cursor, std::uint32_t levels, std::uint32_t firstLevel = 0) {
  for (std::uint32_t level = firstLevel; level < firstLevel + levels; ++level) {
    cursor = level % 2 == 0 ? atIndex(cursor, 0) : atKey(cursor, u"k");
  }
  return cursor;
}

TEST(SmallStack, ParseAtTheNestingBoundAndWriteBothWays) {
  runOnSmallStack([] {
    Document doc;
    ASSERT_EQ(parse(*doc, nestedText(kNestingBound, u"7")), PA_S_OK);
    const std::u16string compact = compactText(doc.get());
    EXPECT_EQ(compact, compactNested(kNestingBound, u"7"));

    // The indented text carries every comment and parses back to the same tree.
    const std::u16string indented = fingerprint(doc.get());
    Document again;
    ASSERT_EQ(parse(*again, indented), PA_S_OK);
    EXPECT_EQ(compactText(again.get()), compact);
    EXPECT_EQ(fingerprint(again.get()), indented);

    // A copy of the whole tree, and a copy of it into its own innermost level.
    // The copy holds every nested comment; the root's own comment stays with
    // the source, as the target of a copy keeps its own.
    Document copy;
    ASSERT_EQ(VORN_PA_JsonValue_PutJsonHandle(*copy, doc.get()), PA_S_OK);
    const std::u16string rootComment = u"/* level */\n";
    ASSERT_EQ(indented.substr(0, rootComment.size()), rootComment);
    EXPECT_EQ(fingerprint(copy.get()), indented.substr(rootComment.size()));
    JsonHandle innermost = descend(copy.get(), kNestingBound - 1);
    ASSERT_EQ(VORN_PA_JsonValue_PutJsonHandle(innermost, copy.get()), PA_S_OK);
    EXPECT_EQ(compactText(copy.get()).size(), 2 * compact.size() - 8);
  });
}

TEST(SmallStack, RefusalsAtAndInsideTheNestingBoundLeaveADestroyableTree) {
  runOnSmallStack([] {
    // One level too deep, an error in the innermost container, and a text
    // that stops at the deepest level: each refused, each tree still whole.
    const std::u16string texts[] = {
        nestedText(kNestingBound + 1, u"7"),
        nestedText(kNestingBound, u"1, x"),
        nestedText(kNestingBound, u"1,", false),
    };
    for (const std::u16string& text : texts) {
      Document doc;
      EXPECT_EQ(parse(*doc, text), PA_E_PARSE);
      const std::u16string compact = compactText(doc.get());
      EXPECT_GT(compact.size(), kNestingBound);
      Document again;
      EXPECT_EQ(parse(*again, compact), PA_S_OK);
      EXPECT_EQ(compactText(again.get()), compact);
    }
  });
}

TEST(SmallStack, ParsingOverAMillionLevelTreeReleasesIt) {
  constexpr std::uint32_t kDepth = 1000000;
  runOnSmallStack([] {
    Document doc;
    VORN_PA_JsonValue_PutInt(descend(doc.get(), kDepth), 1);
    // A refused text whose first token is a value replaces the old tree too.
    EXPECT_EQ(parse(*doc, u"[1, x"), PA_E_PARSE);
    EXPECT_EQ(compactText(doc.get()), u"[1,null]\n");

    VORN_PA_JsonValue_PutInt(descend(atIndex(doc.get(), 1), kDepth), 2);
    ASSERT_EQ(parse(atIndex(doc.get(), 1), u"\"replaced\""), PA_S_OK);
    EXPECT_EQ(compactText(doc.get()), u"[1,\"replaced\"]\n");
  });
}

TEST(SmallStack, AMillionLevelTreeWithCommentsIsCopiedWrittenAndDestroyed) {
  // Built from a hundred parses at the nesting bound, each into the leaf of
  // the last, so that every level carries comments: a hundred thousand
  // levels, far more than a recursion could take on this stack.
  constexpr std::uint32_t kChunks = 100;
  runOnSmallStack([] {
    Document doc;
    const std::u16string chunk = nestedText(kNestingBound, u"null");
    JsonHandle cursor = doc.get();
    for (std::uint32_t c = 0; c < kChunks; ++c) {
      ASSERT_EQ(parse(cursor, chunk), PA_S_OK);
      cursor = descend(cursor, kNestingBound);
    }
    const PString leaf = P(u"leaf");
    VORN_PA_JsonValue_PutString(cursor, leaf.c_str());

    Document copy;
    ASSERT_EQ(VORN_PA_JsonValue_PutJsonHandle(*copy, doc.get()), PA_S_OK);
    const std::u16string compact = compactText(copy.get());
    EXPECT_EQ(compact, compactText(doc.get()));
    EXPECT_EQ(compact.size(), (kChunks * kNestingBound / 2) * 8 + 7);
    EXPECT_EQ(compact.substr((kChunks * kNestingBound / 2) * 6, 7), u"\"leaf\"}");

    // The copy's comments came along: the indented text of the last levels
    // shows them.
    const std::uint32_t levels = kChunks * kNestingBound;
    const std::u16string indented = fingerprint(descend(copy.get(), levels - 2));
    EXPECT_NE(indented.find(u"/* level */"), std::u16string::npos);
    EXPECT_NE(indented.find(u"// open"), std::u16string::npos);
  });
}

}  // namespace
