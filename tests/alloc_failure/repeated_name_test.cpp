// A member name met twice, with memory running out while its later
// occurrence is read (its value, its Before comment, or the record of its
// error): the member keeps the value assigned before the failure, never the
// Null that the later occurrence starts as.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "failing_allocator.h"
#include "handle_api/api_support.h"

using namespace vorn_test;

namespace {

std::string compactOf(JsonHandle handle) {
  std::uint32_t length = 0;
  if (VORN_PA_JsonValue_FastWriter(handle, nullptr, &length) != PA_S_OK) return "<error>";
  PString text(std::size_t(length) + 1, 0);
  std::uint32_t capacity = length + 1;
  if (VORN_PA_JsonValue_FastWriter(handle, &text[0], &capacity) != PA_S_OK) return "<error>";
  return std::string(text.begin(), text.begin() + length);  // ASCII only
}

struct Case {
  const char* what;
  std::u16string text;
  std::string earlier;  // the document when the later occurrence is lost
};

const std::string kLong = "a string value long enough to need the heap";

const std::vector<Case>& cases() {
  static const std::vector<Case> table = {
      {"the later value's text", u"{\"a\":1,\"a\":\"" + W(kLong) + u"\"}", "{\"a\":1}\n"},
      {"the later occurrence's Before comment", u"{\"a\":1,\n/* a comment long enough for the heap */ \"a\":\"x\"}",
       "{\"a\":1}\n"},
      {"the record of the later value's error", u"{\"a\":[1,{\"b\":\"x\"}],\"a\":x}", "{\"a\":[1,{\"b\":\"x\"}]}\n"},
  };
  return table;
}

TEST(RepeatedNameUnderFailures, TheEarlierValueStaysWhenTheLaterOneIsLost) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    const PString text = P(c.text);
    bool earlierSeen = false;
    for (std::uint64_t k = 1;; ++k) {
      SCOPED_TRACE("k = " + std::to_string(k));
      Document doc;
      vorn_alloc::plan(k, vorn_alloc::FailureMode::Only);
      PA_RESULT result;
      {
        vorn_alloc::InjectionWindow window;
        result = VORN_PA_JsonValue_Reader(*doc, text.c_str());
      }
      const bool failed = vorn_alloc::failures() != 0;
      vorn_alloc::disarm();
      if (!failed) break;
      if (result != PA_E_OUT_OF_MEMORY) continue;  // the failure was absorbed
      const std::string tree = compactOf(*doc);
      EXPECT_EQ(tree.find("\"a\":null"), std::string::npos) << tree;
      if (tree == c.earlier) earlierSeen = true;
    }
    EXPECT_TRUE(earlierSeen) << "no failing allocation lost the later occurrence";
  }
}

}  // namespace
