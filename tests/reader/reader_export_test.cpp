// The Reader export through the C interface: arguments, results and the
// state the handle's value is left in.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reader_support.h"
#include "support/small_stack.h"
#include "vorn_pa_jsonvalue.h"

namespace {

using BoundaryText = std::basic_string<PA_WCHAR>;

// PA_WCHAR is char16_t on some systems and wchar_t on others.
BoundaryText P(const std::string& ascii) {
  BoundaryText text;
  // Each byte becomes one unit without decoding, which is right for ASCII only. The unsigned loop
  // variable keeps bytes above 127 from being sign-extended.
  for (unsigned char unit : ascii) text.push_back(static_cast<PA_WCHAR>(unit));
  return text;
}

// Gives each test its own handle; read parses into the handle's value, and tree describes what
// that value then holds.
class ReaderExport : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(VORN_PA_JsonValue_CreateJsonHandle(&handle), PA_S_OK); }
  void TearDown() override { VORN_PA_JsonValue_DestroyJsonHandle(&handle); }

  // The temporary string lives until the call returns, so the pointer is valid just that long.
  PA_RESULT read(const std::string& text) { return VORN_PA_JsonValue_Reader(handle, P(text).c_str()); }
  // Relies on handle.value carrying the address of a Json::Value.
  std::string tree() const { return reader_test::describe(*reinterpret_cast<Json::Value*>(handle.value)); }

  JsonHandle handle{};
};

TEST_F(ReaderExport, MissingArgumentsChangeNothing) {
  ASSERT_EQ(VORN_PA_JsonValue_PutInt(handle, 5), PA_S_OK);
  EXPECT_EQ(VORN_PA_JsonValue_Reader(handle, nullptr), PA_E_INVALID_ARG);
  // Zero-initialised and never passed to the create call, so it refers to no value.
  JsonHandle empty{};
  EXPECT_EQ(VORN_PA_JsonValue_Reader(empty, P("1").c_str()), PA_E_INVALID_ARG);
  EXPECT_EQ(tree(), "5");
}

TEST_F(ReaderExport, ResultsAndWhatTheValueHoldsAfterwards) {
  struct Case {
    std::string text;
    PA_RESULT result;
    std::string tree;  // the value starts as the Int 5
  };
  // A failed parse keeps what it had built: "[1,2" leaves both elements and an unfinished member
  // stays null. Text with no usable root value leaves the 5. "true x" succeeds because the token
  // after the root is ignored.
  const std::vector<Case> cases = {
      {"[1,2", PA_E_PARSE, "[1,2]"},
      {"", PA_E_PARSE, "5"},
      {" \t\r\n ", PA_E_PARSE, "5"},
      {"x", PA_E_PARSE, "5"},
      {"true x", PA_S_OK, "true"},
      {"12", PA_S_OK, "12"},
      {"\"s\"", PA_S_OK, "\"s\""},
      {"{\"a\":", PA_E_PARSE, "{\"a\":null}"},
      {"// c\n{\"a\": [1, 2.5] /* s */}\n", PA_S_OK, "{\"a\":[1,2.5d]<S:/* s */>}<B:// c\\n>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A new handle for each case, since comment slots that a text does not fill keep their old
    // comments. The last handle is left for TearDown.
    ASSERT_EQ(VORN_PA_JsonValue_DestroyJsonHandle(&handle), PA_S_OK);
    ASSERT_EQ(VORN_PA_JsonValue_CreateJsonHandle(&handle), PA_S_OK);
    ASSERT_EQ(VORN_PA_JsonValue_PutInt(handle, 5), PA_S_OK);
    EXPECT_EQ(read(c.text), c.result);
    EXPECT_EQ(tree(), c.tree);
  }
}

TEST_F(ReaderExport, ADerivedHandleReplacesOnlyItsMember) {
  ASSERT_EQ(read("{\"a\": 1, \"b\": 2}"), PA_S_OK);
  JsonHandle member{};
  ASSERT_EQ(VORN_PA_JsonValue_GetAtKey(handle, &member, P("a").c_str()), PA_S_OK);
  // The member handle reaches the value inside the parent's tree, so the change shows through the
  // parent's handle.
  EXPECT_EQ(VORN_PA_JsonValue_Reader(member, P("[true]").c_str()), PA_S_OK);
  EXPECT_EQ(tree(), "{\"a\":[true],\"b\":2}");
}

TEST_F(ReaderExport, ABeforeCommentStaysWhenTheNewTextHasNone) {
  ASSERT_EQ(read("// c\n1"), PA_S_OK);
  EXPECT_EQ(read("2"), PA_S_OK);
  EXPECT_EQ(tree(), "2<B:// c\\n>");
}

TEST_F(ReaderExport, NestingBoundHoldsOnASmallStack) {
  vorn_test::runOnSmallStack([this] {
    // Both reads use one handle, so the refused text is parsed into a value already 1000 levels
    // deep.
    EXPECT_EQ(read(std::string(1000, '[') + std::string(1000, ']')), PA_S_OK);
    EXPECT_EQ(read(std::string(1001, '[') + std::string(1001, ']')), PA_E_PARSE);
  });
}

}  // namespace
