// Quoting a string: the escapes, and the block scan that finds the units to
// escape, in each form this build has, against a plain unit-by-unit search.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "json/writer/escape_scan.h"
#include "support/quoted_text.h"
#include "support/wide.h"

using vorn_test::N;

namespace {

TEST(QuoteString, EscapesExactlyTheJsonSpecialUnits) {
  struct Case {
    std::u16string text;
    std::u16string quoted;
  };
  const Case cases[] = {
      {u"", u"\"\""},
      {u"a/b", u"\"a/b\""},
      {u"tab\there", u"\"tab\\there\""},
      {u"\"\\\b\f\n\r\t", u"\"\\\"\\\\\\b\\f\\n\\r\\t\""},
      {u"\x1B", u"\"\\u001B\""},
      {u"\x01\x1F\x0B", u"\"\\u0001\\u001F\\u000B\""},
      {u"\x7F\u00E9\xD800", u"\"\x7F\u00E9\xD800\""},
      // Units that share a byte with a special unit, or differ from one in
      // the top bit only, are not special.
      {u"\x2200\x5C00\x8022\x805C\x801F\x0120", u"\"\x2200\x5C00\x8022\x805C\x801F\x0120\""},
      {u"a long run of plain text before \"one\" and after it, \\ too",
       u"\"a long run of plain text before \\\"one\\\" and after it, \\\\ too\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(N(vorn_test::quoted(c.text.c_str())), N(c.quoted)) << N(c.text);
  }
  EXPECT_TRUE(vorn_test::quoted(nullptr).empty());
}

using Scan = const Json::WideChar* (*)(const Json::WideChar*);

struct ScanForm {
  const char* name;
  Scan scan;
};

std::vector<ScanForm> scanForms() {
  std::vector<ScanForm> forms = {{"portable", Json::findEscapeOrEndPortable},
                                 {"chosen", Json::findEscapeOrEnd}};
#if defined(VORN_HAVE_SSE2_ESCAPE_SCAN)
  forms.push_back({"sse2", Json::findEscapeOrEndSse2});
#endif
  return forms;
}

const Json::WideChar* firstEscape(const Json::WideChar* text) {
  while (!Json::needsEscape(*text)) ++text;
  return text;
}

// Units next to the special ones in value, in byte pattern and in lane top bit.
const char16_t kEdgeUnits[] = {0x0000, 0x0001, 0x001F, 0x0020, 0x0021, 0x0022, 0x0023, 0x005B,
                               0x005C, 0x005D, 0x007F, 0x0100, 0x2200, 0x5C00, 0x1F00, 0x8000,
                               0x8001, 0x801F, 0x8020, 0x8022, 0x805C, 0xFFDF, 0xFFFF};

// Every alignment of the text's start within a block, every length up to a
// few blocks, and each edge unit at every position: all forms find what the
// plain search finds.
TEST(EscapeScan, EveryFormFindsTheFirstUnitToEscapeAtEveryOffset) {
  alignas(16) char16_t buffer[96];
  for (const ScanForm& form : scanForms()) {
    SCOPED_TRACE(form.name);
    for (std::size_t start = 0; start < 8; ++start) {
      for (std::size_t length = 0; length < 40; ++length) {
        for (char16_t edge : kEdgeUnits) {
          for (std::size_t at = 0; at <= length; ++at) {
            for (std::size_t k = 0; k < 96; ++k) buffer[k] = u'x';
            char16_t* text = buffer + start;
            text[length] = 0;
            if (at < length) text[at] = edge;
            ASSERT_EQ(form.scan(text), firstEscape(text))
                << "start " << start << " length " << length << " unit " << std::hex
                << unsigned(edge) << " at " << std::dec << at;
          }
        }
      }
    }
  }
}

// Units ahead of the text in its first block are never taken for its own.
TEST(EscapeScan, UnitsBeforeTheTextAreIgnored) {
  alignas(16) char16_t buffer[32];
  for (const ScanForm& form : scanForms()) {
    for (std::size_t start = 1; start < 16; ++start) {
      for (std::size_t k = 0; k < 32; ++k) buffer[k] = u'"';
      for (std::size_t k = start; k < 31; ++k) buffer[k] = u'a';
      buffer[31] = 0;
      EXPECT_EQ(form.scan(buffer + start), buffer + 31) << form.name << " start " << start;
    }
  }
}

TEST(EscapeScan, RandomTextsAgreeWithThePlainSearch) {
  std::mt19937 random(20261225);
  std::vector<char16_t> text;
  for (int round = 0; round < 20000; ++round) {
    const std::size_t length = random() % 200;
    text.assign(length + 1, 0);
    const unsigned specialEvery = 1 + random() % 64;
    for (std::size_t k = 0; k < length; ++k) {
      char16_t unit = static_cast<char16_t>(0x20 + random() % 0xFFE0);
      if (random() % specialEvery == 0) unit = kEdgeUnits[random() % (sizeof kEdgeUnits / 2)];
      text[k] = unit;
    }
    const std::size_t start = random() % (length + 1);
    for (const ScanForm& form : scanForms()) {
      ASSERT_EQ(form.scan(text.data() + start), firstEscape(text.data() + start)) << form.name;
    }
  }
}

}  // namespace
