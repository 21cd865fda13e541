// The two writer exports: copy-out, arguments, derived handles, and trees
// that are very deep or very sparse.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "handle_api/api_support.h"
#include "json/value/entries.h"
#include "json/value/value.h"
#include "support/small_stack.h"

using namespace vorn_test;

namespace {

using WriterExport = PA_RESULT(VORN_PA_CALL*)(JsonHandle, PA_WCHAR*, std::uint32_t*);

struct NamedExport {
  const char* name;
  WriterExport write;
};

// The order matters to CopyOutAtEachCapacity, which pairs its expected texts with these by index.
const NamedExport kWriters[] = {{"FastWriter", VORN_PA_JsonValue_FastWriter},
                                {"StyleWriter", VORN_PA_JsonValue_StyleWriter}};

// Filler for buffers: the texts written here do not contain it, so a unit the export left alone
// can be told from one it wrote.
constexpr PA_WCHAR kUntouched = static_cast<PA_WCHAR>(0x7777);

// The whole text by the length-query-then-copy pattern.
PString wholeText(WriterExport write, JsonHandle handle) {
  std::uint32_t length = 0;
  EXPECT_EQ(write(handle, nullptr, &length), PA_S_OK);
  PString text(std::size_t(length) + 1, kUntouched);
  // One unit more than the reported length, which leaves out the closing NUL; that unit is checked
  // and then cut off by resize().
  std::uint32_t capacity = length + 1;
  EXPECT_EQ(write(handle, &text[0], &capacity), PA_S_OK);
  EXPECT_EQ(capacity, length + 1);
  EXPECT_EQ(text[length], 0);
  text.resize(length);
  return text;
}

std::u16string writtenBy(WriterExport write, JsonHandle handle) {
  const PString text = wholeText(write, handle);
  return U(text.data(), text.size());
}

// Counts the entries really held by the value behind the handle. Gaps are not among them, so the
// result can be far below GetSize, and a writer that filled gaps while reading would raise it.
std::size_t storedEntries(JsonHandle handle) {
  return reinterpret_cast<const Json::Value*>(handle.value)->entries().count();
}

TEST(WriterExports, NewHandleGivesNullAndALineFeed) {
  for (const NamedExport& writer : kWriters) {
    SCOPED_TRACE(writer.name);
    Document doc;
    // Starts off the right answer so that the export has to store it; a null buffer makes this a
    // length query even though the count is not 0.
    std::uint32_t length = 99;
    EXPECT_EQ(writer.write(*doc, nullptr, &length), PA_S_OK);
    EXPECT_EQ(length, 5u);
    EXPECT_EQ(N(writtenBy(writer.write, *doc)), N(u"null\n"));
  }
}

TEST(WriterExports, CopyOutAtEachCapacity) {
  Document doc;
  JsonHandle list = atKey(*doc, u"a");
  VORN_PA_JsonValue_PutInt(atIndex(list, 0), 1);
  VORN_PA_JsonValue_PutInt(atIndex(list, 1), 2);
  const std::u16string texts[] = {u"{\"a\":[1,2]}\n", u"{\n   \"a\" : [ 1, 2 ]\n}\n"};
  for (int w = 0; w < 2; ++w) {
    SCOPED_TRACE(kWriters[w].name);
    const std::u16string& text = texts[w];
    const std::uint32_t length = static_cast<std::uint32_t>(text.size());
    EXPECT_EQ(N(writtenBy(kWriters[w].write, *doc)), N(text));
    // 0 asks for the length; L loses the final line feed; L + 1 receives
    // everything; L + 3 is padded with NULs.
    for (std::uint32_t capacity : {0u, 1u, length, length + 1, length + 3}) {
      SCOPED_TRACE(capacity);
      PString buffer(std::size_t(length) + 5, kUntouched);
      std::uint32_t count = capacity;
      ASSERT_EQ(kWriters[w].write(*doc, &buffer[0], &count), PA_S_OK);
      PString expected(buffer.size(), kUntouched);
      if (capacity == 0) {
        EXPECT_EQ(count, length);  // a length query: the buffer stays as it was
      } else {
        EXPECT_EQ(count, capacity);
        for (std::uint32_t at = 0; at < capacity; ++at) {
          // The last unit within the capacity is a NUL, and so is everything after the text. With
          // the 12 units of the compact text, capacity 12 gives 11 units and a NUL, and capacity
          // 15 gives all 12 and three NULs.
          expected[at] = at + 1 < capacity && at < length ? static_cast<PA_WCHAR>(text[at]) : 0;
        }
      }
      EXPECT_EQ(N(U(buffer.data(), buffer.size())), N(U(expected.data(), expected.size())));
    }
  }
}

TEST(WriterExports, MissingArgumentsChangeNothing) {
  for (const NamedExport& writer : kWriters) {
    SCOPED_TRACE(writer.name);
    Document doc;
    PString buffer(4, kUntouched);
    EXPECT_EQ(writer.write(*doc, &buffer[0], nullptr), PA_E_INVALID_ARG);
    JsonHandle empty{};
    std::uint32_t count = 4;
    EXPECT_EQ(writer.write(empty, &buffer[0], &count), PA_E_INVALID_ARG);
    EXPECT_EQ(count, 4u);
    EXPECT_EQ(buffer, PString(4, kUntouched));
  }
}

TEST(WriterExports, WriteTheValueOfADerivedHandleAndCreateNothing) {
  Document doc;
  JsonHandle element = atIndex(atKey(*doc, u"o"), 2);
  VORN_PA_JsonValue_PutBool(atKey(element, u"k"), 1);
  JsonHandle list = atKey(*doc, u"o");
  EXPECT_EQ(N(writtenBy(VORN_PA_JsonValue_FastWriter, *doc)), N(u"{\"o\":[null,null,{\"k\":true}]}\n"));
  EXPECT_EQ(N(writtenBy(VORN_PA_JsonValue_StyleWriter, *doc)),
            N(u"{\n   \"o\" : [\n      null,\n      null,\n      {\n         \"k\" : true\n      }\n   ]\n}\n"));
  // A derived handle's value is written as a root, so its text starts at column 0 however deep it
  // sits in the document.
  EXPECT_EQ(N(writtenBy(VORN_PA_JsonValue_StyleWriter, element)), N(u"{\n   \"k\" : true\n}\n"));
  EXPECT_EQ(N(writtenBy(VORN_PA_JsonValue_FastWriter, list)), N(u"[null,null,{\"k\":true}]\n"));
  // Index 2 was set alone, so two of the three elements are gaps. The writers print them as null
  // but must not store them.
  EXPECT_EQ(VORN_PA_JsonValue_GetSize(list), 3u);
  EXPECT_EQ(storedEntries(list), 1u);
}

TEST(WriterExports, HugeSparseArrayIsRefusedAndLeftAsItWas) {
  Document doc;
  // 4000000000 gaps of at least five units each need 20000000000, far more than the 32-bit count
  // can report, though a single entry is stored.
  JsonHandle last = atIndex(*doc, 4000000000u);
  VORN_PA_JsonValue_PutInt(last, 7);
  for (const NamedExport& writer : kWriters) {
    SCOPED_TRACE(writer.name);
    std::uint32_t count = 1234;
    EXPECT_EQ(writer.write(*doc, nullptr, &count), PA_E_OUT_OF_MEMORY);
    EXPECT_EQ(count, 1234u);
    PString buffer(8, kUntouched);
    count = 8;
    EXPECT_EQ(writer.write(*doc, &buffer[0], &count), PA_E_OUT_OF_MEMORY);
    EXPECT_EQ(count, 8u);
    EXPECT_EQ(buffer, PString(8, kUntouched));
    EXPECT_EQ(VORN_PA_JsonValue_GetSize(*doc), 4000000001u);
    EXPECT_EQ(storedEntries(*doc), 1u);
    // The refusal concerns the length of the whole text: the one stored element can still be
    // written through its own handle.
    EXPECT_EQ(N(writtenBy(writer.write, last)), N(u"7\n"));
  }
}

// Compares a text with pieces appended one after another, without holding
// a second copy of a text that may be hundreds of megabytes long.
class ExpectedText {
 public:
  explicit ExpectedText(const PString& text) : text_(text) {}
  void add(const std::u16string& piece) {
    for (char16_t unit : piece) unit_(unit);
  }
  void spaces(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) unit_(u' ');
  }
  // The position of the first difference, or npos when the text is exactly
  // what was added.
  std::size_t firstDifference() const {
    if (mismatch_ != std::u16string::npos) return mismatch_;
    // With all added units matching, a longer text still differs, at the first unit past them; a
    // shorter one has already set mismatch_ in unit_().
    return at_ == text_.size() ? std::u16string::npos : at_;
  }

 private:
  void unit_(char16_t unit) {
    if (mismatch_ == std::u16string::npos && (at_ >= text_.size() || text_[at_] != static_cast<PA_WCHAR>(unit))) {
      mismatch_ = at_;
    }
    ++at_;
  }
  // Held by reference to avoid the copy, so the text must outlive this object.
  const PString& text_;
  std::size_t at_ = 0;
  std::size_t mismatch_ = std::u16string::npos;
};

// A chain of `depth` containers, arrays at even levels and objects (one
// member "k") at odd levels, built through derived handles, with 7 at the end.
void buildChain(JsonHandle root, std::uint32_t depth) {
  JsonHandle cursor = root;
  // A loop rather than recursion, since this runs on the small stack as well. Depth 2 gives
  // [{"k":7}].
  for (std::uint32_t level = 0; level < depth; ++level) {
    cursor = level % 2 == 0 ? atIndex(cursor, 0) : atKey(cursor, u"k");
  }
  VORN_PA_JsonValue_PutInt(cursor, 7);
}

TEST(WriterExports, FastWriterWritesAMillionLevelsOnASmallStack) {
  constexpr std::uint32_t kDepth = 1000000;
  runOnSmallStack([] {
    JsonHandle doc{};
    ASSERT_EQ(VORN_PA_JsonValue_CreateJsonHandle(&doc), PA_S_OK);
    buildChain(doc, kDepth);
    const PString text = wholeText(VORN_PA_JsonValue_FastWriter, doc);
    ExpectedText expected(text);
    for (std::uint32_t level = 0; level < kDepth; ++level) expected.add(level % 2 == 0 ? u"[" : u"{\"k\":");
    expected.add(u"7");
    // Unsigned countdown: the comparison comes before the decrement takes effect, so the body sees
    // kDepth - 1 down to 0 and closes the innermost container first.
    for (std::uint32_t level = kDepth; level-- > 0;) expected.add(level % 2 == 0 ? u"]" : u"}");
    expected.add(u"\n");
    EXPECT_EQ(expected.firstDifference(), std::u16string::npos);
    // Destroying the chain inside the lambda puts its teardown on the small stack too.
    VORN_PA_JsonValue_DestroyJsonHandle(&doc);
  });
}

TEST(WriterExports, StyleWriterWritesTenThousandLevelsOnASmallStack) {
  // The text grows with the square of the depth: about 600 MB at 10000
  // levels, more than a 32-bit process can hold next to its copy.
  const std::uint32_t depth = sizeof(void*) == 4 ? 4000 : 10000;
  // An innermost array would be written as "[ 7 ]" on one line, which the loops below do not
  // produce.
  ASSERT_EQ(depth % 2, 0u);  // the innermost container is an object
  runOnSmallStack([depth] {
    JsonHandle doc{};
    ASSERT_EQ(VORN_PA_JsonValue_CreateJsonHandle(&doc), PA_S_OK);
    buildChain(doc, depth);
    const PString text = wholeText(VORN_PA_JsonValue_StyleWriter, doc);
    ExpectedText expected(text);
    for (std::uint32_t level = 0; level < depth; ++level) {
      expected.add(level % 2 == 0 ? u"[\n" : u"{\n");
      // Each opening is followed by the indentation of its content, 3 units per open container; at
      // level 1 that is 6 spaces and then the name.
      expected.spaces(3 * (std::size_t(level) + 1));
      if (level % 2 == 1) expected.add(u"\"k\" : ");
    }
    expected.add(u"7");
    for (std::uint32_t level = depth; level-- > 0;) {
      expected.add(u"\n");
      expected.spaces(3 * std::size_t(level));
      expected.add(level % 2 == 0 ? u"]" : u"}");
    }
    expected.add(u"\n");
    EXPECT_EQ(expected.firstDifference(), std::u16string::npos);
    VORN_PA_JsonValue_DestroyJsonHandle(&doc);
  });
}

}  // namespace
