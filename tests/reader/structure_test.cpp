// Accepted documents, refused documents with their error record, and what
// the target holds afterwards.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reader_support.h"
#include "support/token_kind_name.h"

using Json::TokenKind;
using reader_test::Parse;
using namespace std::string_literals;

namespace {

struct Accepted {
  std::string text;
  std::string tree;
};

// Every case starts from the String "old" as the target.
const std::vector<Accepted> kAccepted = {
    // Any kind at the root.
    {"true", "true"},
    {"false", "false"},
    {"null", "null"},
    {"42", "42"},
    {"\"s\"", "\"s\""},
    {" \t\r\n 7 \t\r\n", "7"},
    // Empty containers, with whitespace between the brackets.
    {"[]", "[]"},
    {"[ \t\r\n]", "[]"},
    {"{}", "{}"},
    {"{ \n }", "{}"},
    // A comment in an empty object is its same-line comment.
    {"{/*c*/}", "{}<S:/*c*/>"},
    {"[[[]]]", "[[[]]]"},
    {"{\"a\":1,\"b\":[true,null],\"c\":{}}", "{\"a\":1,\"b\":[true,null],\"c\":{}}"},
    // Members in key order, not text order.
    {"{\"b\":1,\"a\":2,\"B\":3}", "{\"B\":3,\"a\":2,\"b\":1}"},
    // A name met twice: one member, the later value, the earlier comment.
    {"{\"a\":1,\"a\":2}", "{\"a\":2}"},
    {"{/*x*/\"a\":[1],\"a\":2}", "{\"a\":2<B:/*x*/>}"},
    {"{\"a\" : /*c*/ 1}", "{\"a\":1<B:/*c*/>}"},
    // What follows the root value is read as one token and ignored.
    {"true x", "true"},
    {"truex", "true"},
    {"nullnull", "null"},
    {"{} }", "{}"},
    {"1 2", "1"},
    {"[1] [2", "[1]"},
    {"1 \"unterminated", "1"},
    {"1 /* unterminated", "1"},
    {"1 +", "1"},
    // A NUL unit ends the text for the root value.
    {"1\0 x"s, "1"},
    {"[1]\0 ]"s, "[1]"},
};

TEST(ReaderAccepts, DocumentsGiveTheirTree) {
  for (const Accepted& c : kAccepted) {
    const Parse parse(vorn_test::W(c.text));
    EXPECT_TRUE(parse.parsed) << vorn_test::N(vorn_test::W(c.text)) << ": " << parse.message();
    EXPECT_EQ(parse.tree(), c.tree) << vorn_test::N(vorn_test::W(c.text));
    EXPECT_TRUE(parse.reader.errorRecords().empty());
  }
}

struct Refused {
  std::string text;
  std::string marker;  // see Parse::marker
  TokenKind kind;
  std::string message;
  std::string tree;  // the target afterwards; it starts as "old"
};

const char* const kValueExpected = "Syntax error: value, object or array expected.";
const char* const kMissingName = "Missing '}' or object member name";
const char* const kMissingColon = "Missing ':' after object member name";
const char* const kMissingObjectComma = "Missing ',' or '}' in object declaration";
const char* const kMissingArrayComma = "Missing ',' or ']' in array declaration";

const std::vector<Refused> kRefused = {
    // No value at all: the target keeps kind and content.
    {"", "^", TokenKind::EndOfText, kValueExpected, "\"old\""},
    {"  \n\t", "    ^", TokenKind::EndOfText, kValueExpected, "\"old\""},
    {"x", "^", TokenKind::Error, kValueExpected, "\"old\""},
    {"]", "^", TokenKind::ArrayClose, kValueExpected, "\"old\""},
    {"}", "^", TokenKind::ObjectClose, kValueExpected, "\"old\""},
    {",", "^", TokenKind::Comma, kValueExpected, "\"old\""},
    {":", "^", TokenKind::Colon, kValueExpected, "\"old\""},
    {"\0 1"s, "^", TokenKind::EndOfText, kValueExpected, "\"old\""},
    // Literal prefixes cut short or misspelt: an Error token of one letter.
    {"tr", "^", TokenKind::Error, kValueExpected, "\"old\""},
    {"fals", "^", TokenKind::Error, kValueExpected, "\"old\""},
    {"nul", "^", TokenKind::Error, kValueExpected, "\"old\""},
    {"True", "^", TokenKind::Error, kValueExpected, "\"old\""},
    {"nil", "^", TokenKind::Error, kValueExpected, "\"old\""},
    // "+" and "." start no token.
    {"+1", "^", TokenKind::Error, kValueExpected, "\"old\""},
    {".5", "^", TokenKind::Error, kValueExpected, "\"old\""},
    // Malformed strings and comments are Error tokens running to the end.
    {"\"abc", "^~~~", TokenKind::Error, kValueExpected, "\"old\""},
    {"\"ab\\", "^~~~", TokenKind::Error, kValueExpected, "\"old\""},
    {"/*abc", "^~~~~", TokenKind::Error, kValueExpected, "\"old\""},
    {"/*/", "^~~", TokenKind::Error, kValueExpected, "\"old\""},
    {"/x 1", "^~", TokenKind::Error, kValueExpected, "\"old\""},
    {"/", "^", TokenKind::Error, kValueExpected, "\"old\""},
    // Arrays: filled as far as they got.
    {"[1,2", "    ^", TokenKind::EndOfText, kMissingArrayComma, "[1,2]"},
    {"[1,2,x]", "     ^", TokenKind::Error, kValueExpected, "[1,2,null]"},
    {"[1 2]", "   ^", TokenKind::Number, kMissingArrayComma, "[1]"},
    {"[1 /*c*/ 2]", "         ^", TokenKind::Number, kMissingArrayComma, "[1<S:/*c*/>]"},
    {"[1,]", "   ^", TokenKind::ArrayClose, kValueExpected, "[1,null]"},
    {"[", " ^", TokenKind::EndOfText, kValueExpected, "[null]"},
    {"[/*c*/]", "      ^", TokenKind::ArrayClose, kValueExpected, "[null<B:/*c*/>]"},
    {"[1,2,\0 3]"s, "     ^", TokenKind::EndOfText, kValueExpected, "[1,2,null]"},
    {"[1}", "  ^", TokenKind::ObjectClose, kMissingArrayComma, "[1]"},
    // Objects.
    {"{\"a\":1,}", "       ^", TokenKind::ObjectClose, kMissingName, "{\"a\":1}"},
    {"{\"\":1,}", "      ^", TokenKind::ObjectClose, kMissingName, "{\"\":1}"},
    {"{1:2}", " ^", TokenKind::Number, kMissingName, "{}"},
    {"{,}", " ^", TokenKind::Comma, kMissingName, "{}"},
    {"{\"a\" 1}", "     ^", TokenKind::Number, kMissingColon, "{}"},
    {"{\"a\":1,\"b\"}", "          ^", TokenKind::ObjectClose, kMissingColon, "{\"a\":1}"},
    {"{\"a\" /*c*/ : 1}", "     ^~~~~", TokenKind::Comment, kMissingColon, "{}<A:/*c*/>"},
    {"{\"a\":}", "     ^", TokenKind::ObjectClose, kValueExpected, "{\"a\":null}"},
    {"{\"a\":1 /*c*/ 2}", "             ^", TokenKind::Number, kMissingObjectComma,
     "{\"a\":1<S:/*c*/>}"},
    {"{\"a\":1", "      ^", TokenKind::EndOfText, kMissingObjectComma, "{\"a\":1}"},
    {"{\"a\":1]", "      ^", TokenKind::ArrayClose, kMissingObjectComma, "{\"a\":1}"},
    {"{\"a\":1,\"b\":x,\"c\":3}", "           ^", TokenKind::Error, kValueExpected,
     "{\"a\":1,\"b\":null}"},
    // The innermost container fails; each enclosing one recovers to its own
    // closing token.
    {"{\"a\":[1,2}", "         ^", TokenKind::ObjectClose, kMissingArrayComma, "{\"a\":[1,2]}"},
    {"[[1,x],[2]]", "    ^", TokenKind::Error, kValueExpected, "[[1,null]]"},
};

TEST(ReaderRefuses, DocumentsRecordOneErrorAndKeepWhatWasFilled) {
  for (const Refused& c : kRefused) {
    const std::u16string text = vorn_test::W(c.text);
    const Parse parse(text);
    SCOPED_TRACE(vorn_test::N(text));
    EXPECT_FALSE(parse.parsed);
    EXPECT_EQ(parse.message(), c.message);
    EXPECT_EQ(parse.marker(), c.marker) << "\n" << vorn_test::N(text);
    EXPECT_EQ(vorn_test::tokenKindName(parse.kind()), std::string(vorn_test::tokenKindName(c.kind)));
    EXPECT_EQ(parse.tree(), c.tree);
  }
}

TEST(ReaderRefuses, RecoveryAfterAnInnerErrorReadsOnToEachClosingToken) {
  // The inner array recovers to its "]" and counts as completed there, so
  // the comment read while the object recovers is the array's; the comment
  // after the object's "}" is the root's.
  const Parse parse("{\"a\":[x, 1] /*c*/, \"b\": 2} /*after*/");
  EXPECT_FALSE(parse.parsed);
  EXPECT_EQ(parse.tree(), "{\"a\":[null]<S:/*c*/>}<S:/*after*/>");
}

TEST(ReaderRefuses, EmptyTextLeavesTheTargetsCommentsAndContent) {
  Json::Value initial(7);
  initial.setComment(u"//keep\n", Json::CommentSlot::Before);
  const Parse parse(std::u16string(), std::move(initial));
  EXPECT_FALSE(parse.parsed);
  EXPECT_EQ(parse.tree(), "7<B://keep\\n>");
}

TEST(ReaderRecords, ARepeatedParseKeepsOnlyItsOwnRecord) {
  vorn_test::TextReader reader;
  Json::Value root;
  EXPECT_FALSE(reader.parseText(vorn_test::W("[1 2]"), root));
  EXPECT_FALSE(reader.parseText(vorn_test::W("x"), root));
  ASSERT_EQ(reader.errorRecords().size(), 1u);
  EXPECT_EQ(reader.offsetOf(reader.errorRecords()[0].token.start), 0u);
  EXPECT_TRUE(reader.parseText(vorn_test::W("1"), root));
  EXPECT_TRUE(reader.errorRecords().empty());
}

TEST(ReaderRecords, PositionsTurnIntoLinesAndColumns) {
  vorn_test::TextReader reader;
  Json::Value root;
  const std::u16string text = vorn_test::W("[1,\n 2,\r\n  3,\r   4 x]");
  EXPECT_FALSE(reader.parseText(text, root));
  ASSERT_EQ(reader.errorRecords().size(), 1u);
  const Json::Token& token = reader.errorRecords()[0].token;
  EXPECT_EQ(reader.offsetOf(token.start), text.find(u'x'));
  const Json::TextLocation location = reader.locate(token.start);
  EXPECT_EQ(location.line, 4u);
  EXPECT_EQ(location.column, 6u);
  const Json::TextLocation first = reader.locate(reader.textBegin());
  EXPECT_EQ(first.line, 1u);
  EXPECT_EQ(first.column, 1u);
  // The line feed of a carriage return and line feed pair ends the same line.
  const Json::TextLocation lineFeed = reader.locate(reader.textBegin() + text.find(u"\r\n") + 1);
  EXPECT_EQ(lineFeed.line, 2u);
  EXPECT_EQ(lineFeed.column, 5u);
}

}  // namespace
