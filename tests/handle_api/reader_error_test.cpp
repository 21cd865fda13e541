// GetReaderError: why the last Reader call on a document refused its text,
// and where; which calls set and clear it, and through which handles.

#include <gtest/gtest.h>

#include <string>

#include "handle_api/api_support.h"

using namespace vorn_test;

namespace {

constexpr std::uint32_t kCanary = 0xC0FFEE11u;
const char* const kValueExpected = "Syntax error: value, object or array expected.";

PA_RESULT parse(JsonHandle handle, const std::u16string& text) {
  const PString copy = P(text);
  return VORN_PA_JsonValue_Reader(handle, copy.c_str());
}

// Everything GetReaderError reports, read with the length query first.
struct Report {
  PA_RESULT result = 0;
  std::string message;
  std::uint32_t line = kCanary, column = kCanary, offset = kCanary;
};

Report reportOf(JsonHandle handle) {
  Report report;
  std::uint32_t length = kCanary;
  report.result = VORN_PA_JsonValue_GetReaderError(handle, nullptr, &length, &report.line,
                                                   &report.column, &report.offset);
  if (report.result != PA_S_OK) return report;
  PString buffer(std::size_t(length) + 1, 0x5A5A);
  std::uint32_t capacity = length + 1;
  EXPECT_EQ(VORN_PA_JsonValue_GetReaderError(handle, &buffer[0], &capacity, nullptr, nullptr, nullptr),
            PA_S_OK);
  EXPECT_EQ(buffer[length], 0);
  report.message = N(U(buffer.data(), length));
  return report;
}

void expectNoError(JsonHandle handle) {
  const Report report = reportOf(handle);
  EXPECT_EQ(report.result, PA_S_OK);
  EXPECT_EQ(report.message, "");
  EXPECT_EQ(report.line, 0u);
  EXPECT_EQ(report.column, 0u);
  EXPECT_EQ(report.offset, 0u);
}

void expectError(JsonHandle handle, const std::string& message, std::uint32_t line,
                 std::uint32_t column, std::uint32_t offset) {
  const Report report = reportOf(handle);
  EXPECT_EQ(report.result, PA_S_OK);
  EXPECT_EQ(report.message, message);
  EXPECT_EQ(report.line, line);
  EXPECT_EQ(report.column, column);
  EXPECT_EQ(report.offset, offset);
}

// One refused text per line: the message, and the position as line, column
// and offset. `mark` shows the offset under the text (line breaks as one
// column each).
struct RefusedCase {
  std::u16string text;
  const char* mark;
  std::string message;
  std::uint32_t line, column, offset;
};

const RefusedCase kRefused[] = {
    {u"", "^", kValueExpected, 1, 1, 0},
    {u"  \n ", "    ^", kValueExpected, 2, 2, 4},
    {u"[1,\n2 x]", "      ^", "Missing ',' or ']' in array declaration", 2, 3, 6},
    {u"[1,\r\n\r\n 2 }", "          ^", "Missing ',' or ']' in array declaration", 3, 4, 10},
    {u"[\r\r1 2]", "     ^", "Missing ',' or ']' in array declaration", 3, 3, 5},
    {u"{\"a\" 1}", "     ^", "Missing ':' after object member name", 1, 6, 5},
    {u"{\"a\":1,}", "       ^", "Missing '}' or object member name", 1, 8, 7},
    {u"[1, /* c */ ]", "            ^", kValueExpected, 1, 13, 12},
    {u"tru", "^", kValueExpected, 1, 1, 0},
    {u"[-]", " ^", "'-' is not a number.", 1, 2, 1},
    // String decoding errors point inside the string, after the bad unit.
    {u"\"a\\xb\"", "    ^", "Bad escape sequence in string", 1, 5, 4},
    {u"[\n\"\\u12G4\"]", "        ^", "Bad unicode escape sequence in string: hexadecimal digit expected.", 2, 7,
     8},
    // A character beyond the BMP is two code units, so two columns.
    {u"[\"\U0001F600\" x]", "      ^", "Missing ',' or ']' in array declaration", 1, 7, 6},
};

TEST(ReaderError, EachRefusalReportsItsMessageAndPosition) {
  for (const RefusedCase& c : kRefused) {
    SCOPED_TRACE(N(c.text) + "\n" + c.mark);
    Document doc;
    EXPECT_EQ(parse(*doc, c.text), PA_E_PARSE);
    expectError(*doc, c.message, c.line, c.column, c.offset);
  }
}

TEST(ReaderError, TooDeepATextReportsTheLevelThatWasRefused) {
  Document doc;
  const std::u16string text = std::u16string(1001, u'[') + std::u16string(1001, u']');
  ASSERT_EQ(parse(*doc, text), PA_E_PARSE);
  const Report report = reportOf(*doc);
  EXPECT_FALSE(report.message.empty());
  EXPECT_EQ(report.line, 1u);
  EXPECT_EQ(report.column, 1001u);
  EXPECT_EQ(report.offset, 1000u);
}

TEST(ReaderError, ANewDocumentHasNoErrorAndZerosOverwriteTheCallersNumbers) {
  Document doc;
  expectNoError(*doc);
}

TEST(ReaderError, TheDocumentKeepsItWhicheverHandleParsedAndReads) {
  Document doc;
  ASSERT_EQ(parse(*doc, u"{\"a\":{\"b\":[]},\"c\":1}"), PA_S_OK);
  const JsonHandle a = atKey(*doc, u"a");
  const JsonHandle b = atKey(a, u"b");
  const JsonHandle c = atKey(*doc, u"c");
  JsonHandle share{};
  ASSERT_EQ(VORN_PA_JsonValue_ShareJsonHandle(b, &share), PA_S_OK);

  // A refusal through a derived handle two levels down, and one through a
  // share of it, are seen by every handle of the document.
  ASSERT_EQ(parse(b, u"[1 2]"), PA_E_PARSE);
  for (const JsonHandle& handle : {*doc, a, b, c, share}) {
    expectError(handle, "Missing ',' or ']' in array declaration", 1, 4, 3);
  }
  ASSERT_EQ(parse(share, u"\n}"), PA_E_PARSE);
  expectError(c, kValueExpected, 2, 1, 1);

  // A success anywhere in the document clears it everywhere.
  ASSERT_EQ(parse(c, u"2"), PA_S_OK);
  for (const JsonHandle& handle : {*doc, a, share}) expectNoError(handle);
  VORN_PA_JsonValue_DestroyJsonHandle(&share);
}

TEST(ReaderError, OnlyReaderCallsThatGetPastTheirArgumentsChangeIt) {
  Document doc;
  ASSERT_EQ(parse(*doc, u"[1,"), PA_E_PARSE);
  const PString text = P(u"text");
  JsonHandle element = atIndex(*doc, 5);
  VORN_PA_JsonValue_PutString(element, text.c_str());
  VORN_PA_JsonValue_PutInt(*doc, 3);
  VORN_PA_JsonValue_Clear(*doc);
  std::uint32_t length = 0;
  VORN_PA_JsonValue_FastWriter(*doc, nullptr, &length);
  EXPECT_EQ(VORN_PA_JsonValue_Reader(*doc, nullptr), PA_E_INVALID_ARG);
  expectError(*doc, kValueExpected, 1, 4, 3);

  // A second refusal replaces the first.
  ASSERT_EQ(parse(*doc, u"{\"k\"}"), PA_E_PARSE);
  expectError(*doc, "Missing ':' after object member name", 1, 5, 4);
}

TEST(ReaderError, PutJsonHandleCopiesValuesButNotTheError) {
  Document refused;
  ASSERT_EQ(parse(*refused, u"[true, nul]"), PA_E_PARSE);
  Document copy;
  ASSERT_EQ(VORN_PA_JsonValue_PutJsonHandle(*copy, *refused), PA_S_OK);
  expectNoError(*copy);

  Document other;
  ASSERT_EQ(parse(*other, u"x"), PA_E_PARSE);
  ASSERT_EQ(VORN_PA_JsonValue_PutJsonHandle(*refused, *other), PA_S_OK);
  expectError(*refused, kValueExpected, 1, 8, 7);
}

TEST(ReaderError, TheMessageFollowsTheTextCopyOutProtocol) {
  Document doc;
  ASSERT_EQ(parse(*doc, u"[1,\n2 x]"), PA_E_PARSE);
  const std::string whole = "Missing ',' or ']' in array declaration";
  // A capacity of 0 with a buffer is a length query too; the buffer is left.
  PString buffer(64, 0x5A5A);
  std::uint32_t count = 0;
  ASSERT_EQ(VORN_PA_JsonValue_GetReaderError(*doc, &buffer[0], &count, nullptr, nullptr, nullptr),
            PA_S_OK);
  EXPECT_EQ(count, whole.size());
  EXPECT_EQ(buffer, PString(64, 0x5A5A));
  for (std::uint32_t capacity : {1u, 8u, 39u, 40u, 50u}) {
    SCOPED_TRACE(capacity);
    buffer.assign(64, 0x5A5A);
    count = capacity;
    ASSERT_EQ(VORN_PA_JsonValue_GetReaderError(*doc, &buffer[0], &count, nullptr, nullptr, nullptr),
              PA_S_OK);
    EXPECT_EQ(count, capacity);
    std::u16string want = W(whole.substr(0, capacity - 1));
    want.resize(capacity, u'\0');
    EXPECT_EQ(N(U(buffer.data(), capacity)), N(want));
    EXPECT_EQ(buffer.substr(capacity), PString(64 - capacity, 0x5A5A));
  }
  // Each position pointer is written only when given.
  std::uint32_t line = kCanary, offset = kCanary;
  count = 0;
  ASSERT_EQ(VORN_PA_JsonValue_GetReaderError(*doc, nullptr, &count, &line, nullptr, &offset), PA_S_OK);
  EXPECT_EQ(line, 2u);
  EXPECT_EQ(offset, 6u);
}

}  // namespace
