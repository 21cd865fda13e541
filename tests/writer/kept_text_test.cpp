// The text a writer's length query keeps for the copy that follows: the copy
// gives what a fresh write gives, whatever was done to the document between
// the two calls, through whichever handle; for another value or the other
// writer it writes afresh; threads that only write share it safely.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "handle_api/api_support.h"
#include "handle_api/handle_access.h"
#include "json/writer/text_sink.h"

using namespace vorn_test;

namespace {

using WriterExport = PA_RESULT(VORN_PA_CALL*)(JsonHandle, PA_WCHAR*, std::uint32_t*);

struct NamedExport {
  const char* name;
  WriterExport write;
};

const NamedExport kWriters[] = {{"FastWriter", VORN_PA_JsonValue_FastWriter},
                                {"StyleWriter", VORN_PA_JsonValue_StyleWriter}};

std::uint32_t queried(WriterExport write, JsonHandle handle) {
  std::uint32_t length = 0;
  EXPECT_EQ(write(handle, nullptr, &length), PA_S_OK);
  return length;
}

// A copy call with room for `capacity` units, the text up to its first NUL.
std::u16string copied(WriterExport write, JsonHandle handle, std::uint32_t capacity = 1 << 20) {
  PString buffer(capacity, static_cast<PA_WCHAR>(0x7777));
  std::uint32_t count = capacity;
  EXPECT_EQ(write(handle, &buffer[0], &count), PA_S_OK);
  EXPECT_EQ(count, capacity);
  EXPECT_EQ(buffer[capacity - 1], 0);
  return U(buffer.c_str(), std::char_traits<PA_WCHAR>::length(buffer.c_str()));
}

void parse(JsonHandle handle, const std::u16string& text) {
  ASSERT_EQ(VORN_PA_JsonValue_Reader(handle, P(text).c_str()), PA_S_OK);
}

const char16_t kText[] = u"{\"list\": [1, 2.5, \"x\"], \"name\": \"n\", \"inner\": {\"k\": true}}";

struct Change {
  const char* what;
  std::function<void(JsonHandle root)> apply;
};

// Changes through the root's owning handle, a second owning handle, and
// derived handles at several depths.
const std::vector<Change>& changes() {
  static const std::vector<Change> list = {
      {"PutInt on a derived member", [](JsonHandle root) { VORN_PA_JsonValue_PutInt(atKey(root, u"name"), 7); }},
      {"PutString two levels down",
       [](JsonHandle root) { VORN_PA_JsonValue_PutString(atKey(atKey(root, u"inner"), u"k"), P(u"s").c_str()); }},
      {"PutDouble on an element", [](JsonHandle root) { VORN_PA_JsonValue_PutDouble(atIndex(atKey(root, u"list"), 0), 0.5); }},
      {"PutBool", [](JsonHandle root) { VORN_PA_JsonValue_PutBool(atKey(root, u"name"), 0); }},
      {"GetAtKey adds a member", [](JsonHandle root) { atKey(root, u"added"); }},
      {"GetAtIndex adds an element", [](JsonHandle root) { atIndex(atKey(root, u"list"), 5); }},
      {"Clear of a derived object", [](JsonHandle root) { VORN_PA_JsonValue_Clear(atKey(root, u"inner")); }},
      {"Reader into the root", [](JsonHandle root) { parse(root, u"[3]"); }},
      {"Reader into a member", [](JsonHandle root) { parse(atKey(root, u"inner"), u"{\"z\": null}"); }},
      {"PutJsonHandle into a member",
       [](JsonHandle root) {
         Document other;
         parse(*other, u"[true, false]");
         VORN_PA_JsonValue_PutJsonHandle(atKey(root, u"name"), *other);
       }},
      {"PutInt through a shared owning handle",
       [](JsonHandle root) {
         JsonHandle shared{};
         ASSERT_EQ(VORN_PA_JsonValue_ShareJsonHandle(root, &shared), PA_S_OK);
         VORN_PA_JsonValue_PutInt(atKey(shared, u"name"), 8);
         VORN_PA_JsonValue_DestroyJsonHandle(&shared);
       }},
  };
  return list;
}

// A query keeps its text for that value and writer, and any other export
// on the document, even one that only reads, lets it go.
TEST(KeptText, AQueryKeepsItsTextUntilTheDocumentIsUsedAgain) {
  Document doc;
  parse(*doc, kText);
  const JsonHandle inner = atKey(*doc, u"inner");
  vorn_api::KeptText& kept = vorn_api::documentOf(*doc)->keptText;
  const auto* root = vorn_api::writtenValueOf(*doc);
  queried(VORN_PA_JsonValue_StyleWriter, *doc);
  EXPECT_EQ(kept.take(root, vorn_api::WriterKind::Compact), nullptr);
  queried(VORN_PA_JsonValue_StyleWriter, *doc);
  EXPECT_EQ(kept.take(vorn_api::writtenValueOf(inner), vorn_api::WriterKind::Indented), nullptr);
  queried(VORN_PA_JsonValue_StyleWriter, *doc);
  const auto taken = kept.take(root, vorn_api::WriterKind::Indented);
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->text.length, copied(VORN_PA_JsonValue_StyleWriter, *doc).size());
  queried(VORN_PA_JsonValue_FastWriter, inner);
  VORN_PA_JsonValue_GetSize(*doc);
  EXPECT_EQ(kept.take(vorn_api::writtenValueOf(inner), vorn_api::WriterKind::Compact), nullptr);
}

TEST(KeptText, ACopyAfterAChangeGivesTheChangedText) {
  for (const NamedExport& writer : kWriters) {
    for (const Change& change : changes()) {
      SCOPED_TRACE(std::string(writer.name) + ": " + change.what);
      Document doc;
      parse(*doc, kText);
      const std::u16string before = copied(writer.write, *doc);
      queried(writer.write, *doc);
      change.apply(*doc);
      const std::u16string after = copied(writer.write, *doc);
      EXPECT_NE(N(after), N(before));
      EXPECT_EQ(N(after), N(copied(writer.write, *doc)));  // a fresh write
    }
  }
}

TEST(KeptText, ACopyOfAnotherValueOrByTheOtherWriterWritesItsOwnText) {
  Document doc;
  parse(*doc, kText);
  const JsonHandle inner = atKey(*doc, u"inner");
  const std::u16string compactRoot = copied(VORN_PA_JsonValue_FastWriter, *doc);
  const std::u16string indentedRoot = copied(VORN_PA_JsonValue_StyleWriter, *doc);
  const std::u16string compactInner = copied(VORN_PA_JsonValue_FastWriter, inner);

  queried(VORN_PA_JsonValue_FastWriter, *doc);
  EXPECT_EQ(N(copied(VORN_PA_JsonValue_StyleWriter, *doc)), N(indentedRoot));
  queried(VORN_PA_JsonValue_FastWriter, *doc);
  EXPECT_EQ(N(copied(VORN_PA_JsonValue_FastWriter, inner)), N(compactInner));
  queried(VORN_PA_JsonValue_FastWriter, inner);
  EXPECT_EQ(N(copied(VORN_PA_JsonValue_FastWriter, *doc)), N(compactRoot));
  // A query answered from the kept text is followed by a second copy that
  // writes the text again.
  queried(VORN_PA_JsonValue_FastWriter, *doc);
  EXPECT_EQ(N(copied(VORN_PA_JsonValue_FastWriter, *doc)), N(compactRoot));
  EXPECT_EQ(N(copied(VORN_PA_JsonValue_FastWriter, *doc)), N(compactRoot));
}

// Cut copies and texts that span several of the kept blocks (a string
// longer than a block, many lines of indentation) give what a copy without a
// kept text gives, unit for unit.
TEST(KeptText, CutAndLongCopiesMatchTheWriteWithoutAKeptText) {
  std::u16string longText = u"[\"";
  longText.append(Json::KeepingSink::kBlockUnits + 100, u'a');
  longText += u"\", {\"deep\": [[{\"deeper\": [[\"x\", {\"y\": 1}]]}]]}, [";
  for (int k = 0; k < 3000; ++k) longText += (k == 0 ? u"" : u",") + std::u16string(u"[1.25, {\"k\": [\"v\", 2]}]");
  // Thirty levels of arrays: indentation of up to 90 spaces, kept aside as
  // runs.
  longText += u"], " + std::u16string(30, u'[') + u"[1, 2]" + std::u16string(30, u']') + u"]";
  Document doc;
  parse(*doc, longText);
  for (const NamedExport& writer : kWriters) {
    SCOPED_TRACE(writer.name);
    const std::uint32_t length = queried(writer.write, *doc);
    ASSERT_GT(length, 2 * Json::KeepingSink::kBlockUnits);
    const std::u16string whole = copied(writer.write, *doc, length + 1);
    ASSERT_EQ(whole.size(), length);
    for (std::uint32_t capacity : {1u, 2u, 5u, static_cast<std::uint32_t>(Json::KeepingSink::kBlockUnits),
                                   static_cast<std::uint32_t>(Json::KeepingSink::kBlockUnits) + 1, length,
                                   length + 1, length + 9}) {
      queried(writer.write, *doc);
      const std::u16string kept = copied(writer.write, *doc, capacity);
      EXPECT_TRUE(kept == whole.substr(0, capacity - 1)) << "capacity " << capacity;
    }
    // Cut inside the first and the last lines: in and around runs of
    // indentation, short ones kept as units and long ones kept aside.
    for (std::uint32_t capacity = length - 1500; capacity <= length + 1; capacity += 3) {
      queried(writer.write, *doc);
      const std::u16string kept = copied(writer.write, *doc, capacity);
      ASSERT_TRUE(kept == whole.substr(0, capacity - 1)) << "capacity " << capacity;
    }
    for (std::uint32_t capacity = 1; capacity < 400; ++capacity) {
      queried(writer.write, *doc);
      const std::u16string kept = copied(writer.write, *doc, capacity);
      ASSERT_TRUE(kept == whole.substr(0, capacity - 1)) << "capacity " << capacity;
    }
  }
}

// A text longer than the sink may keep is only counted, and the count is
// the same.
TEST(KeptText, ASinkPastItsBoundOnlyCounts) {
  Json::KeepingSink sink(2 * Json::KeepingSink::kBlockUnits);
  const std::u16string piece(1000, u'b');
  std::uint64_t expected = 0;
  while (expected < 3 * Json::KeepingSink::kBlockUnits) {
    sink.append(piece.data(), piece.size());
    sink.appendSpaces(7);
    expected += piece.size() + 7;
  }
  EXPECT_FALSE(sink.keeping());
  EXPECT_EQ(sink.size(), expected);
  EXPECT_EQ(sink.last(), u' ');
  EXPECT_TRUE(sink.takeText().blocks.empty());
}

// Writers may run on many threads at once on one document (they do not
// change it), with other calls that do not change it in between: each copy
// gives the whole text.
TEST(KeptText, ThreadsThatOnlyReadShareTheDocument) {
  Document doc;
  parse(*doc, kText);
  const std::u16string compact = copied(VORN_PA_JsonValue_FastWriter, *doc);
  const std::u16string indented = copied(VORN_PA_JsonValue_StyleWriter, *doc);
  std::vector<std::thread> threads;
  std::vector<int> wrong(8, 0);
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      const bool styled = t % 2 != 0;
      const WriterExport write = styled ? VORN_PA_JsonValue_StyleWriter : VORN_PA_JsonValue_FastWriter;
      const std::u16string& expected = styled ? indented : compact;
      for (int k = 0; k < 2000; ++k) {
        std::uint32_t length = 0;
        write(*doc, nullptr, &length);
        if (k % 3 == 0) VORN_PA_JsonValue_GetSize(*doc);
        PString buffer(length + 1, 0);
        std::uint32_t count = length + 1;
        write(*doc, &buffer[0], &count);
        if (length != expected.size() || U(buffer.data(), length) != expected) ++wrong[t];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < 8; ++t) EXPECT_EQ(wrong[t], 0) << "thread " << t;
}

}  // namespace
