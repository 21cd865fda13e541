// Parse, write, parse again, write again: the second text equals the first,
// for the benchmark documents in compact and indented form, and for
// documents with comments in indented form.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "json/writer/fast_writer.h"
#include "json/writer/styled_writer.h"
#include "reader_support.h"
#include "vorn_pa_jsonvalue.h"

using reader_test::describe;

namespace {

// Well-formed UTF-8 (as the fixture files are) to UTF-16.
std::u16string utf16FromUtf8(const std::string& bytes) {
  std::u16string text;
  text.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const unsigned char lead = static_cast<unsigned char>(bytes[i]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    std::uint32_t codePoint = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      codePoint = (codePoint << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
    }
    i += static_cast<std::size_t>(length);
    if (codePoint < 0x10000) {
      text.push_back(static_cast<char16_t>(codePoint));
    } else {
      codePoint -= 0x10000;
      text.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
      text.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
    }
  }
  return text;
}

std::u16string readFixture(const std::string& name) {
  std::ifstream file(std::string(VORN_TEST_DATA_DIR) + "/" + name, std::ios::binary);
  EXPECT_TRUE(file.good()) << name;
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return utf16FromUtf8(bytes.str());
}

// Parses `text`, writes it with `Writer`, parses that and writes again.
template <typename Writer>
void expectFixedPoint(const std::u16string& text, const std::string& label) {
  vorn_test::TextReader reader;
  Json::Value first;
  ASSERT_TRUE(reader.parseText(text, first)) << label << ": " << reader.errorRecords()[0].message;
  Writer writer;
  const std::u16string firstText = writer.write(first);
  Json::Value second;
  ASSERT_TRUE(reader.parseText(firstText, second)) << label << ": " << reader.errorRecords()[0].message;
  const std::u16string secondText = writer.write(second);
  EXPECT_TRUE(firstText == secondText) << label;
  EXPECT_EQ(describe(first), describe(second)) << label;
}

const char* const kFixtures[] = {"canada.json", "citm_catalog.json", "twitter.json"};

TEST(ReaderRoundTrip, BenchmarkDocumentsAreAFixedPointOfCompactWriting) {
  for (const char* name : kFixtures) expectFixedPoint<Json::FastWriter>(readFixture(name), name);
}

TEST(ReaderRoundTrip, BenchmarkDocumentsAreAFixedPointOfIndentedWriting) {
  for (const char* name : kFixtures) expectFixedPoint<Json::StyledWriter>(readFixture(name), name);
}

TEST(ReaderRoundTrip, ScalarsThatNeedCareReadBackAsWritten) {
  // Infinities are written as 1e+9999; 17 digits where 16 would not read back.
  const std::u16string text = vorn_test::W(
      "[1e+9999,-1e+9999,0.1,5e-324,1.7976931348623157e308,-0.0,2147483648,"
      "-9223372036854775808,18446744073709551615,\"\\u0001\\\"\\\\\\u00e9\\ud83d\\ude00\"]");
  expectFixedPoint<Json::FastWriter>(text, "scalars");
  // An infinity held by a value reads back from the writer's text.
  vorn_test::TextReader reader;
  Json::Value value;
  const std::u16string infinity =
      Json::FastWriter().write(Json::Value(-std::numeric_limits<double>::infinity()));
  ASSERT_TRUE(reader.parseText(infinity, value)) << vorn_test::N(infinity);
  EXPECT_EQ(describe(value), "-infd");
}

const char* const kCommented =
    "// header\n"
    "/* second header line */\n"
    "{\n"
    "   \"a\" : 1, // same line as a\n"
    "   /* before b */\n"
    "   \"b\" : [ 1, 2, \"x\" ],\n"
    "   \"c\" : {\n"
    "      // before d\n"
    "      \"d\" : null\n"
    "   },\n"
    "   \"long\" : [ \"aaaaaaaaaaaaaaaaaaaa\", \"bbbbbbbbbbbbbbbbbbbb\", // first line\n"
    "              /* before c */ \"cccccccccccccccccccc\", \"dddddddddddddddddddd\" ]\n"
    "} // after the root\n"
    "// at the end\n";

TEST(ReaderRoundTrip, CommentsSurviveIndentedWritingAndASecondParse) {
  const std::u16string text = vorn_test::W(kCommented);
  vorn_test::TextReader reader;
  Json::Value first;
  ASSERT_TRUE(reader.parseText(text, first)) << reader.errorRecords()[0].message;
  const std::string tree = describe(first);
  // Every comment of the text is in the tree. (The elements of an array
  // short enough for one line would lose theirs: that form has no room.)
  for (const char* comment : {"// header", "/* second header line */", "// same line as a",
                              "/* before b */", "/* before c */", "// before d", "// first line",
                              "// after the root", "// at the end"}) {
    EXPECT_NE(tree.find(comment), std::string::npos) << comment << " in " << tree;
  }
  Json::StyledWriter writer;
  const std::u16string written = writer.write(first);
  Json::Value second;
  ASSERT_TRUE(reader.parseText(written, second))
      << reader.errorRecords()[0].message << "\n" << vorn_test::N(written);
  EXPECT_EQ(describe(second), tree) << vorn_test::N(written);
  EXPECT_TRUE(writer.write(second) == written) << vorn_test::N(written);
}

// Through the C interface: text in, indented text with its comments out,
// compact text without them.
class TextExports : public ::testing::Test {
 protected:
  using BoundaryText = std::basic_string<PA_WCHAR>;

  void SetUp() override { ASSERT_EQ(VORN_PA_JsonValue_CreateJsonHandle(&handle), PA_S_OK); }
  void TearDown() override { VORN_PA_JsonValue_DestroyJsonHandle(&handle); }

  static BoundaryText P(const std::string& ascii) {
    BoundaryText text;
    for (unsigned char unit : ascii) text.push_back(static_cast<PA_WCHAR>(unit));
    return text;
  }
  static std::string narrow(const BoundaryText& text) {
    std::string out;
    for (PA_WCHAR unit : text) out.push_back(static_cast<char>(unit));
    return out;
  }
  // Fetches a writer's text by the copy-out protocol: length, then text.
  template <typename Export>
  static std::string fetch(Export write, JsonHandle from) {
    std::uint32_t count = 0;
    EXPECT_EQ(write(from, nullptr, &count), PA_S_OK);
    BoundaryText buffer(count + 1, PA_WCHAR(0));
    std::uint32_t capacity = count + 1;
    EXPECT_EQ(write(from, &buffer[0], &capacity), PA_S_OK);
    buffer.resize(count);
    return narrow(buffer);
  }

  JsonHandle handle{};
};

TEST_F(TextExports, CommentsComeBackIndentedButNotCompact) {
  ASSERT_EQ(VORN_PA_JsonValue_Reader(handle, P("// top\n{\"a\": 1, // one\n \"b\": 2}").c_str()), PA_S_OK);
  const std::string styled = fetch(VORN_PA_JsonValue_StyleWriter, handle);
  EXPECT_NE(styled.find("// top"), std::string::npos) << styled;
  EXPECT_NE(styled.find("// one"), std::string::npos) << styled;
  EXPECT_EQ(fetch(VORN_PA_JsonValue_FastWriter, handle), "{\"a\":1,\"b\":2}\n");
  // The indented text parses back into the same text.
  ASSERT_EQ(VORN_PA_JsonValue_Reader(handle, P(styled).c_str()), PA_S_OK);
  EXPECT_EQ(fetch(VORN_PA_JsonValue_StyleWriter, handle), styled);
}

TEST_F(TextExports, ParsingIntoAMemberShowsInTheParentsText) {
  ASSERT_EQ(VORN_PA_JsonValue_Reader(handle, P("{\"a\": 1, \"b\": 2}").c_str()), PA_S_OK);
  JsonHandle member{};
  ASSERT_EQ(VORN_PA_JsonValue_GetAtKey(handle, &member, P("a").c_str()), PA_S_OK);
  ASSERT_EQ(VORN_PA_JsonValue_Reader(member, P("[true, {\"x\": \"y\"}]").c_str()), PA_S_OK);
  EXPECT_EQ(fetch(VORN_PA_JsonValue_FastWriter, handle), "{\"a\":[true,{\"x\":\"y\"}],\"b\":2}\n");
}

}  // namespace
