// The length query counts the text without building it, and the copy writes
// it straight into the caller's buffer: the two must agree unit for unit on
// every layout, and both must refuse a text over the 32-bit limit early.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "handle_api/api_support.h"
#include "json/writer/fast_writer.h"
#include "json/writer/styled_writer.h"
#include "writer/trees.h"

using namespace writer_test;
using namespace vorn_test;

namespace {

using WriterExport = PA_RESULT(VORN_PA_CALL*)(JsonHandle, PA_WCHAR*, std::uint32_t*);

constexpr PA_WCHAR kUntouched = static_cast<PA_WCHAR>(0x7777);

JsonHandle handleTo(const Value& value) {
  JsonHandle handle{};
  handle.value = reinterpret_cast<VORN_PA_Value*>(const_cast<Value*>(&value));
  return handle;
}

std::u16string times(int count, const std::u16string& piece) {
  std::u16string text;
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}

Value chain(int depth, const Value& innermost) {
  Value value = innermost;
  for (int level = 0; level < depth; ++level) value = level % 2 == 0 ? arr({value}) : obj({{u"k", value}});
  return value;
}

struct NamedDocument {
  const char* name;
  std::function<Value()> build;
};

const std::vector<NamedDocument>& documents() {
  static const std::vector<NamedDocument> table = {
      {"null", [] { return Value(); }},
      {"every comment slot", [] {
         return after(sameLine(before(obj({{u"a", after(sameLine(before(1, u"/* b */"), u"// s\r"), u"/* a */")},
                                           {u"b", arr({before(2, u"// x\n"), sameLine(str(u"q"), u"// cut ")})},
                                           {u"c", sameLine(Value(ValueKind::Object), u"/* e */")}}),
                                      u"// top\r\n"),
                               u"/* root */"),
                      u"// end");
       }},
      {"sparse arrays", [] { return obj({{u"short", sparse({{3, 1}})}, {u"long", sparse({{40, str(u"x")}})}}); }},
      {"23 elements", [] { return repeated(23, 1); }},
      {"24 elements", [] { return repeated(24, 1); }},
      {"25 elements", [] { return repeated(25, 1); }},
      {"long strings", [] { return arr({str(times(40, u"a\"")), str(times(40, u"\x01")), 2.5}); }},
      {"numbers", [] { return arr({-1, 0.1, 1e300, Value(std::uint64_t(18446744073709551615u)), 1.0 / 3}); }},
      {"deep chain", [] { return chain(300, before(7, u"/* deep */")); }},
  };
  return table;
}

struct NamedExport {
  const char* name;
  WriterExport write;
  std::function<std::u16string(const Value&)> built;
};

const std::vector<NamedExport>& writers() {
  static const std::vector<NamedExport> table = {
      {"FastWriter", VORN_PA_JsonValue_FastWriter, [](const Value& v) { return Json::FastWriter().write(v); }},
      {"StyleWriter", VORN_PA_JsonValue_StyleWriter, [](const Value& v) { return Json::StyledWriter().write(v); }},
  };
  return table;
}

TEST(LengthQuery, GivesTheLengthOfTheTextTheCopyWrites) {
  for (const NamedExport& writer : writers()) {
    for (const NamedDocument& document : documents()) {
      SCOPED_TRACE(std::string(writer.name) + ", " + document.name);
      const Value value = document.build();
      const std::u16string text = writer.built(value);
      const auto length = static_cast<std::uint32_t>(text.size());
      std::uint32_t queried = 99;
      ASSERT_EQ(writer.write(handleTo(value), nullptr, &queried), PA_S_OK);
      EXPECT_EQ(queried, length);
      // 0 is a length query too; 1 gets a NUL only; L loses the last unit;
      // L + 1 gets the whole text; L + 4 is padded with NULs.
      for (std::uint32_t capacity : {0u, 1u, length, length + 1, length + 4}) {
        SCOPED_TRACE(capacity);
        PString buffer(std::size_t(length) + 6, kUntouched);
        std::uint32_t count = capacity;
        ASSERT_EQ(writer.write(handleTo(value), &buffer[0], &count), PA_S_OK);
        PString expected(buffer.size(), kUntouched);
        if (capacity == 0) {
          EXPECT_EQ(count, length);
        } else {
          EXPECT_EQ(count, capacity);
          for (std::uint32_t at = 0; at < capacity; ++at) {
            expected[at] = at + 1 < capacity && at < length ? static_cast<PA_WCHAR>(text[at]) : 0;
          }
        }
        EXPECT_EQ(N(U(buffer.data(), buffer.size())), N(U(expected.data(), expected.size())));
      }
    }
  }
}

// `depth` single-element arrays built through GetAtIndex, null innermost.
void buildArrayChain(JsonHandle root, std::uint32_t depth) {
  JsonHandle cursor = root;
  for (std::uint32_t level = 0; level < depth; ++level) cursor = atIndex(cursor, 0);
}

TEST(LengthQuery, CountsAChainWhoseTextIsGigabytesLong) {
  // The innermost array is "[ null ]"; each of the D - 1 levels around it
  // opens with "[" and a line indented 3 units deeper, and closes on a line
  // of its own: L = 3(D - 1)^2 + 4(D - 1) + 9.
  constexpr std::uint64_t kDepth = 30000;
  Document doc;
  buildArrayChain(*doc, kDepth);
  std::uint32_t length = 0;
  ASSERT_EQ(VORN_PA_JsonValue_StyleWriter(*doc, nullptr, &length), PA_S_OK);
  EXPECT_EQ(length, 3 * (kDepth - 1) * (kDepth - 1) + 4 * (kDepth - 1) + 9);
  EXPECT_EQ(VORN_PA_JsonValue_FastWriter(*doc, nullptr, &length), PA_S_OK);
  EXPECT_EQ(length, 2 * kDepth + 5);
}

TEST(LengthQuery, BothCallsRefuseAChainWhoseTextPassesTheLimit) {
  // 3 x 40000^2 units is past 2^32: refused when the count passes the limit,
  // long before such a text could be built.
  Document doc;
  buildArrayChain(*doc, 40000);
  std::uint32_t count = 1234;
  EXPECT_EQ(VORN_PA_JsonValue_StyleWriter(*doc, nullptr, &count), PA_E_OUT_OF_MEMORY);
  EXPECT_EQ(count, 1234u);
  // The copy was cut to its capacity before the count passed the limit: the
  // buffer is left holding NULs only, never a part of the text.
  PString buffer(64, kUntouched);
  count = 64;
  EXPECT_EQ(VORN_PA_JsonValue_StyleWriter(*doc, &buffer[0], &count), PA_E_OUT_OF_MEMORY);
  EXPECT_EQ(count, 64u);
  EXPECT_EQ(buffer, PString(64, 0));
}

}  // namespace
