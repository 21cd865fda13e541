// A text that a NUL ends is read without measuring it first: its scans stop
// reading groups of units at the end of each 4 KiB block and go on in the
// next. Each text here is placed so that the block boundary falls at every
// unit of its long runs (spaces, string bodies, digits, the end of the text)
// in turn, and must read exactly as the same text read with its length.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "support/text_reader.h"
#include "reader_support.h"

namespace {

struct Outcome {
  bool parsed;
  std::string tree;
  std::string message;
  std::size_t errorOffset;
  std::size_t textLength;
};

Outcome outcomeOf(const Json::Reader& reader, bool parsed, const Json::Value& root) {
  const bool failed = !reader.errorRecords().empty();
  return Outcome{parsed, reader_test::describe(root), failed ? reader.errorRecords().front().message : "",
                 failed ? reader.offsetOf(reader.errorRecords().front().token.start) : 0,
                 static_cast<std::size_t>(reader.textEnd() - reader.textBegin())};
}

const std::vector<std::u16string> kTexts = {
    u"[\"" + std::u16string(40, u'x') + u"\", 1]",
    u"{\"" + std::u16string(30, u'k') + u"\":" + std::u16string(30, u' ') + u"12345678901234567890.5e3}",
    u"[" + std::u16string(45, u' ') + u"-1234567890123456789]",
    u"[\"" + std::u16string(30, u'y') + u"\\n" + std::u16string(10, u'z') + u"\"]",
    u"[\"" + std::u16string(40, u'x'),           // a string cut by the end
    u"[1, 2" + std::u16string(40, u' '),          // an array cut by the end
    u"\"" + std::u16string(20, u'q') + u"\\",      // a backslash at the end
    u"[1] /* " + std::u16string(20, u'c'),        // an unterminated comment after the root
    u"123456789012345678",
};

TEST(TerminatedText, ReadsAsTheSameTextWithItsLengthWhereverABlockEnds) {
  constexpr std::size_t kBlockUnits = 4096 / sizeof(char16_t);
  // Two blocks, aligned, so that a text can be put across the boundary.
  const std::size_t units = 2 * kBlockUnits;
  std::unique_ptr<char16_t[]> storage(new char16_t[units + kBlockUnits]);
  const auto address = reinterpret_cast<std::uintptr_t>(storage.get());
  char16_t* blocks = storage.get() + (kBlockUnits - (address / sizeof(char16_t)) % kBlockUnits) % kBlockUnits;
  char16_t* boundary = blocks + kBlockUnits;
  for (const std::u16string& text : kTexts) {
    vorn_test::TextReader counted;
    Json::Value countedRoot;
    const bool countedParsed = counted.parseText(text, countedRoot);
    const Outcome expected = outcomeOf(counted, countedParsed, countedRoot);
    for (std::size_t before = 0; before <= text.size() + 1; ++before) {
      char16_t* start = boundary - before;
      std::fill(blocks, blocks + units, u'~');  // units after the NUL that are no part of the text
      std::memcpy(start, text.data(), text.size() * sizeof(char16_t));
      start[text.size()] = 0;
      vorn_test::TextReader reader;
      Json::Value root;
      const bool parsed = reader.parseTerminated(start, root);
      const Outcome got = outcomeOf(reader, parsed, root);
      SCOPED_TRACE(reader_test::describe(countedRoot) + ", " + std::to_string(before) + " units before the boundary");
      EXPECT_EQ(got.parsed, expected.parsed);
      EXPECT_EQ(got.tree, expected.tree);
      EXPECT_EQ(got.message, expected.message);
      EXPECT_EQ(got.errorOffset, expected.errorOffset);
      EXPECT_EQ(got.textLength, text.size());
    }
  }
}

}  // namespace
