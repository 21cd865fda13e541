// Exhausted memory at every allocation the library makes. One scenario
// takes every export through a mid-size document: parsed, navigated,
// changed, copied, written, its names listed, encrypted and decrypted. It is
// run again and again with the k-th allocation inside the library failing
// (k = 1, 2, 3, ... until a run completes without a failure), and once more
// for every k with all allocations from the k-th on failing. For every k:
// no exception leaves an export, the failed call gives the answer its
// documentation states, the documents are still whole afterwards (both
// writers work and the compact text parses back to itself), and once every
// handle is destroyed no block is left.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <string>

#include "failing_allocator.h"
#include "support/documents.h"
#include "reliability/reliability_support.h"

using namespace vorn_test;

namespace {

constexpr PA_WCHAR kCanary = 0xCAFE;
constexpr std::uint32_t kCountCanary = 0xC0FFEE11u;

// The mid-size document with a bulk member appended: containers of every
// size, long member names and texts, comments and duplicate names, enough
// of them that the parse and the copies keep allocating (a container takes
// one allocation for all its entries).
std::u16string scenarioDocument() {
  std::u16string text = midSizeDocument();
  std::u16string bulk = u",\n  \"bulk\" : [\n";
  constexpr int kEntries = 40;
  for (int k = 0; k < kEntries; ++k) {
    const std::u16string number = W(std::to_string(k));
    bulk += u"    /* entry " + number + u" */ { \"a member name long enough for the heap " + number +
            u"\" : \"a text value long enough for the heap " + number + u"\", \"n\" : " + number +
            u", \"list\" : [ " + number + u", \"x\", [], {}, [ null ] ], \"n\" : -" + number +
            u" }" + (k + 1 == kEntries ? u"" : u",") + u" // after " + number + u"\n";
  }
  bulk += u"  ]\n";
  text.insert(text.rfind(u'}'), bulk);
  return text;
}

// Ends a run after the failed call has been checked.
struct Stop {};

// What the terminate handler reports if an exception does escape.
const char* g_step = "";
std::uint64_t g_k = 0;

class Scenario {
 public:
  ~Scenario() {
    for (JsonHandle* owning : {&a_, &b_, &c_}) VORN_PA_JsonValue_DestroyJsonHandle(owning);
  }

  // The whole scenario; the transcript of everything read.
  void run();
  const std::u16string& transcript() const { return transcript_; }
  // After a run, stopped or complete: every document still held is whole.
  void checkDocumentsAreWhole();
  // Destroys every owning handle through the exports.
  void destroyAll() {
    for (JsonHandle* owning : {&a_, &b_, &c_}) VORN_PA_JsonValue_DestroyJsonHandle(owning);
  }

 private:
  // Runs one export call with allocations numbered and possibly failing.
  template <typename Call>
  auto inject(const char* what, bool& failed, Call call) -> decltype(call()) {
    g_step = what;
    vorn_alloc::InjectionWindow window;
    try {
      auto result = call();
      failed = window.failed();
      return result;
    } catch (...) {
      ADD_FAILURE() << what << ": an exception left the export";
      throw Stop{};
    }
  }
  template <typename Call>
  bool injectVoid(const char* what, Call call) {
    bool failed = false;
    inject(what, failed, [&] {
      call();
      return 0;
    });
    return failed;
  }

  // A call that changes `document` only on success: on a failure it reports
  // exhausted memory and the document is as before.
  PA_RESULT changing(const char* what, JsonHandle document, PA_RESULT expected,
                     const std::function<PA_RESULT()>& call) {
    const std::u16string before = fingerprint(document);
    bool failed = false;
    const PA_RESULT result = inject(what, failed, call);
    if (failed && result == PA_E_OUT_OF_MEMORY) {
      EXPECT_EQ(N(fingerprint(document)), N(before)) << what << ": changed by a failed call";
      throw Stop{};
    }
    EXPECT_EQ(result, expected) << what;
    return result;
  }

  // A call whose failure leaves the document in a state checked afterwards
  // (a parse keeps what it assigned, a new element may have been begun).
  PA_RESULT partial(const char* what, PA_RESULT expected, const std::function<PA_RESULT()>& call) {
    bool failed = false;
    const PA_RESULT result = inject(what, failed, call);
    if (failed && result == PA_E_OUT_OF_MEMORY) throw Stop{};
    EXPECT_EQ(result, expected) << what;
    return result;
  }

  JsonHandle derived(const char* what, JsonHandle parent, const std::u16string& name) {
    JsonHandle child{};
    const PString key = P(name);
    changing(what, parent, PA_S_OK,
             [&] { return VORN_PA_JsonValue_GetAtKey(parent, &child, key.c_str()); });
    return child;
  }
  JsonHandle derived(const char* what, JsonHandle parent, std::uint32_t index) {
    JsonHandle child{};
    changing(what, parent, PA_S_OK, [&] { return VORN_PA_JsonValue_GetAtIndex(parent, &child, index); });
    return child;
  }

  // A text copy-out (GetString, FastWriter, StyleWriter, GetMemberNames):
  // the length query, then the copy. A failed call reports exhausted memory
  // and writes neither the count nor the buffer.
  std::u16string textOut(const char* what, TextExport write, JsonHandle handle) {
    std::uint32_t length = kCountCanary;
    bool failed = false;
    PA_RESULT result = inject(what, failed, [&] { return write(handle, nullptr, &length); });
    if (failed && result == PA_E_OUT_OF_MEMORY) {
      EXPECT_EQ(length, kCountCanary) << what << ": count written by a failed call";
      throw Stop{};
    }
    EXPECT_EQ(result, PA_S_OK) << what;
    PString buffer(std::size_t(length) + 1, kCanary);
    std::uint32_t capacity = length + 1;
    result = inject(what, failed, [&] { return write(handle, &buffer[0], &capacity); });
    if (failed && result == PA_E_OUT_OF_MEMORY) {
      EXPECT_EQ(buffer, PString(buffer.size(), kCanary)) << what << ": buffer written by a failed call";
      throw Stop{};
    }
    EXPECT_EQ(result, PA_S_OK) << what;
    return U(buffer.data(), length);
  }

  // FindAtKey, FindAtIndex or FindAtPointer of a value that is there: a
  // failed call reports exhausted memory and writes neither the target nor
  // the flag.
  JsonHandle find(const char* what, const std::function<PA_RESULT(JsonHandle*, std::uint8_t*)>& call) {
    JsonHandle target;
    std::memset(&target, 0x5A, sizeof target);
    const JsonHandle untouched = target;
    std::uint8_t found = 0xEE;
    bool failed = false;
    const PA_RESULT result = inject(what, failed, [&] { return call(&target, &found); });
    if (failed && result == PA_E_OUT_OF_MEMORY) {
      EXPECT_EQ(std::memcmp(&target, &untouched, sizeof target), 0) << what << ": target written";
      EXPECT_EQ(found, 0xEE) << what << ": flag written";
      throw Stop{};
    }
    EXPECT_EQ(result, PA_S_OK) << what;
    EXPECT_EQ(found, 1) << what;
    return target;
  }

  // A UTF-8 writer, as textOut; the bytes are noted one unit each.
  std::u16string bytesOut(const char* what, PA_RESULT (*write)(JsonHandle, char*, std::uint32_t*),
                          JsonHandle handle) {
    std::uint32_t length = kCountCanary;
    bool failed = false;
    PA_RESULT result = inject(what, failed, [&] { return write(handle, nullptr, &length); });
    if (failed && result == PA_E_OUT_OF_MEMORY) {
      EXPECT_EQ(length, kCountCanary) << what << ": count written by a failed call";
      throw Stop{};
    }
    EXPECT_EQ(result, PA_S_OK) << what;
    std::string buffer(std::size_t(length) + 1, '\x5A');
    std::uint32_t capacity = length + 1;
    result = inject(what, failed, [&] { return write(handle, &buffer[0], &capacity); });
    if (failed && result == PA_E_OUT_OF_MEMORY) {
      EXPECT_EQ(buffer, std::string(buffer.size(), '\x5A')) << what << ": buffer written by a failed call";
      throw Stop{};
    }
    EXPECT_EQ(result, PA_S_OK) << what;
    return std::u16string(buffer.begin(), buffer.begin() + length);
  }

  // Encrypt or Decrypt: every failure gives the empty text, which the length
  // query reports as 1 and a copy stores as NULs only.
  std::u16string cipher(const char* what, void (*run)(const PA_WCHAR*, PA_WCHAR*, std::uint32_t*),
                        const std::u16string& input) {
    const PString text = P(input);
    std::uint32_t length = 0;
    // A failure that the runtime absorbed gives the whole text; the
    // transcript check of the completed run then holds it to account.
    if (injectVoid(what, [&] { run(text.c_str(), nullptr, &length); }) && length == 1) throw Stop{};
    PString buffer(length, kCanary);
    std::uint32_t capacity = length;
    if (injectVoid(what, [&] { run(text.c_str(), &buffer[0], &capacity); }) && buffer[0] == 0) {
      EXPECT_EQ(buffer, PString(length, 0)) << what << ": a failure must give the empty text";
      throw Stop{};
    }
    EXPECT_EQ(capacity, length);
    return U(buffer.data(), length - 1);
  }

  // GetReaderError: its message by the text copy-out, and its position.
  std::u16string readerError(const char* what, JsonHandle handle) {
    static std::uint32_t line, column, offset;
    line = column = offset = kCountCanary;
    const TextExport message = [](JsonHandle h, PA_WCHAR* buffer, std::uint32_t* count) {
      return VORN_PA_JsonValue_GetReaderError(h, buffer, count, &line, &column, &offset);
    };
    const std::u16string text = textOut(what, message, handle);
    return text + vorn_test::W(" at " + std::to_string(line) + ":" + std::to_string(column) + " (" +
                               std::to_string(offset) + ")");
  }

  template <typename Result>
  Result number(const char* what, PA_RESULT (*get)(JsonHandle, Result*), JsonHandle handle) {
    Result result{};
    partial(what, PA_S_OK, [&] { return get(handle, &result); });
    return result;
  }

  std::uint8_t kind(const char* what, PA_RESULT (*test)(JsonHandle, std::uint8_t*), JsonHandle handle) {
    std::uint8_t result = 0xAA;
    partial(what, PA_S_OK, [&] { return test(handle, &result); });
    return result;
  }

  void note(const std::u16string& text) { transcript_ += text + u"\n"; }
  void note(double number) { note(vorn_test::W(std::to_string(number))); }

  JsonHandle a_{}, b_{}, c_{};
  std::u16string transcript_;
};

void Scenario::run() {
  // Lifetime: a new document, parsed, and a second owner.
  {
    JsonHandle before = a_;
    bool failed = false;
    const PA_RESULT result = inject("CreateJsonHandle", failed, [&] { return VORN_PA_JsonValue_CreateJsonHandle(&a_); });
    if (failed && result == PA_E_OUT_OF_MEMORY) {
      EXPECT_TRUE(a_.owner == nullptr && (a_.value == before.value));
      throw Stop{};
    }
    ASSERT_EQ(result, PA_S_OK);
  }
  const PString document = P(scenarioDocument());
  partial("Reader", PA_S_OK, [&] { return VORN_PA_JsonValue_Reader(a_, document.c_str()); });
  {
    JsonHandle target;
    std::memset(&target, 0x5A, sizeof target);
    const JsonHandle untouched = target;
    bool failed = false;
    const PA_RESULT result = inject("ShareJsonHandle", failed, [&] { return VORN_PA_JsonValue_ShareJsonHandle(a_, &target); });
    if (failed && result == PA_E_OUT_OF_MEMORY) {
      EXPECT_EQ(std::memcmp(&target, &untouched, sizeof target), 0);
      throw Stop{};
    }
    ASSERT_EQ(result, PA_S_OK);
    b_ = target;
  }

  // Navigation and enumeration.
  const JsonHandle items = derived("GetAtKey items", b_, u"items");
  const JsonHandle third = derived("GetAtIndex 2", items, 2);
  const JsonHandle label = derived("GetAtKey label", third, u"label");
  const JsonHandle settings = derived("GetAtKey settings", a_, u"settings");
  const JsonHandle numberText = derived("GetAtKey numberText", settings, u"numberText");
  {
    const PString name = P(u"settings");
    bool failed = false;
    const std::uint32_t member = inject("isMember", failed, [&] { return VORN_PA_JsonValue_isMember(a_, name.c_str()); });
    if (failed && member == 0) throw Stop{};  // no result code: 0 is the only answer left
    EXPECT_EQ(member, 1u);
    bool sizeFailed = false;
    const std::uint32_t size = inject("GetSize", sizeFailed, [&] { return VORN_PA_JsonValue_GetSize(items); });
    EXPECT_FALSE(sizeFailed);
    EXPECT_EQ(size, 4u);
  }
  note(textOut("GetMemberNames", VORN_PA_JsonValue_GetMemberNames, a_));
  note(textOut("GetMemberNames of an element", VORN_PA_JsonValue_GetMemberNames, third));

  // Scalar access.
  note(textOut("GetString", VORN_PA_JsonValue_GetString, label));
  const JsonHandle ratio = derived("GetAtKey ratio", settings, u"ratio");
  note(textOut("GetString of a number", VORN_PA_JsonValue_GetString, ratio));
  note(number("GetInt64 of a long text", VORN_PA_JsonValue_GetInt64, numberText));
  note(number("GetUInt64 of a long text", VORN_PA_JsonValue_GetUInt64, numberText));
  note(number("GetDouble of a long text", VORN_PA_JsonValue_GetDouble, numberText));
  note(number("GetInt of a long text", VORN_PA_JsonValue_GetInt, numberText));
  note(number("GetUInt of a long text", VORN_PA_JsonValue_GetUInt, numberText));
  note(number("GetBool of a long text", VORN_PA_JsonValue_GetBool, numberText));
  const JsonHandle limit = derived("GetAtKey limit", settings, u"limit");
  note(number("GetUInt", VORN_PA_JsonValue_GetUInt, limit));
  const std::pair<const char*, PA_RESULT (*)(JsonHandle, std::uint8_t*)> kinds[] = {
      {"IsNull", VORN_PA_JsonValue_IsNull},         {"IsBool", VORN_PA_JsonValue_IsBool},
      {"IsInt", VORN_PA_JsonValue_IsInt},           {"IsUInt", VORN_PA_JsonValue_IsUInt},
      {"IsIntegral", VORN_PA_JsonValue_IsIntegral}, {"IsDouble", VORN_PA_JsonValue_IsDouble},
      {"IsNumeric", VORN_PA_JsonValue_IsNumeric},   {"IsString", VORN_PA_JsonValue_IsString},
      {"IsArray", VORN_PA_JsonValue_IsArray},       {"IsObject", VORN_PA_JsonValue_IsObject},
  };
  for (const auto& test : kinds) note(kind(test.first, test.second, limit));

  // Changes: a new member with a long name and text, every setter, a sparse
  // element, and a member given twice over.
  const JsonHandle added = derived("GetAtKey new member", settings, u"a member name long enough for the heap");
  const PString longText = P(u"a text long enough that its copy needs the heap");
  const JsonHandle id = derived("GetAtKey id", third, u"id");
  const JsonHandle version = derived("GetAtKey version", a_, u"version");
  const JsonHandle sparse = derived("GetAtIndex 6", items, 6);
  derived("GetAtIndex 4, appended", items, 4);
  const JsonHandle bulk = derived("GetAtKey bulk", a_, u"bulk");
  for (std::uint32_t index = 40; index < 60; ++index) derived("GetAtIndex, appended to bulk", bulk, index);
  const JsonHandle price = derived("GetAtKey price", third, u"price");
  const JsonHandle stock = derived("GetAtKey stock", third, u"stock");
  const JsonHandle tags = derived("GetAtKey tags", third, u"tags");
  changing("PutString", a_, PA_S_OK, [&] { return VORN_PA_JsonValue_PutString(added, longText.c_str()); });
  changing("PutInt", a_, PA_S_OK, [&] { return VORN_PA_JsonValue_PutInt(id, -7); });
  changing("PutUInt", a_, PA_S_OK, [&] { return VORN_PA_JsonValue_PutUInt(limit, 7); });
  changing("PutInt64", a_, PA_S_OK, [&] { return VORN_PA_JsonValue_PutInt64(version, -1); });
  changing("PutUInt64", a_, PA_S_OK, [&] { return VORN_PA_JsonValue_PutUInt64(sparse, 1u << 31); });
  changing("PutDouble", a_, PA_S_OK, [&] { return VORN_PA_JsonValue_PutDouble(price, 0.1); });
  changing("PutBool", a_, PA_S_OK, [&] { return VORN_PA_JsonValue_PutBool(stock, 1); });
  changing("PutString over a container", a_, PA_S_OK,
           [&] { return VORN_PA_JsonValue_PutString(tags, longText.c_str()); });

  // A second document: a deep copy, a copy between its members, a parse into
  // one of them, and a clear.
  {
    bool failed = false;
    const PA_RESULT result = inject("CreateJsonHandle c", failed, [&] { return VORN_PA_JsonValue_CreateJsonHandle(&c_); });
    if (failed && result == PA_E_OUT_OF_MEMORY) throw Stop{};
    ASSERT_EQ(result, PA_S_OK);
  }
  changing("PutJsonHandle deep copy", c_, PA_S_OK, [&] { return VORN_PA_JsonValue_PutJsonHandle(c_, a_); });
  const JsonHandle copiedItems = derived("GetAtKey items of c", c_, u"items");
  const JsonHandle matrix = derived("GetAtKey matrix of c", c_, u"matrix");
  changing("PutJsonHandle between members", c_, PA_S_OK,
           [&] { return VORN_PA_JsonValue_PutJsonHandle(matrix, copiedItems); });
  const PString small = P(u"// a new comment\n{ \"x\" : [ 1.5, \"two\", { \"three\" : null } ] /* same */ }");
  const JsonHandle copiedSettings = derived("GetAtKey settings of c", c_, u"settings");
  partial("Reader into a member", PA_S_OK, [&] { return VORN_PA_JsonValue_Reader(copiedSettings, small.c_str()); });
  const PString refused = P(u"[ 1, 2, { \"unfinished\" : ");
  const JsonHandle copiedVersion = derived("GetAtKey version of c", c_, u"version");
  {
    bool failed = false;
    const PA_RESULT result =
        inject("Reader refused", failed, [&] { return VORN_PA_JsonValue_Reader(copiedVersion, refused.c_str()); });
    if (failed) {
      // Out of memory in the parse, or while keeping its error: the parse's
      // own answer stands, and the error is unknown, never "no error".
      EXPECT_TRUE(result == PA_E_OUT_OF_MEMORY || result == PA_E_PARSE) << "Reader refused";
      std::uint32_t length = kCountCanary;
      EXPECT_EQ(VORN_PA_JsonValue_GetReaderError(c_, nullptr, &length, nullptr, nullptr, nullptr),
                PA_E_OUT_OF_MEMORY);
      EXPECT_EQ(length, kCountCanary);
      throw Stop{};
    }
    EXPECT_EQ(result, PA_E_PARSE) << "Reader refused";
  }
  note(readerError("GetReaderError", c_));
  partial("Reader that clears the error", PA_S_OK,
          [&] { return VORN_PA_JsonValue_Reader(copiedVersion, small.c_str()); });
  note(readerError("GetReaderError after a success", copiedSettings));
  if (injectVoid("Clear", [&] { VORN_PA_JsonValue_Clear(copiedItems); })) {
    ADD_FAILURE() << "Clear allocated";
    throw Stop{};
  }

  // Text out, and the cipher over it.
  const std::u16string compact = textOut("FastWriter", VORN_PA_JsonValue_FastWriter, a_);
  note(compact);
  note(textOut("StyleWriter", VORN_PA_JsonValue_StyleWriter, c_));
  note(textOut("StyleWriter of an element", VORN_PA_JsonValue_StyleWriter, copiedSettings));
  note(textOut("FastWriter of an element", VORN_PA_JsonValue_FastWriter, copiedSettings));
  note(textOut("FastWriter of c", VORN_PA_JsonValue_FastWriter, c_));
  note(textOut("StyleWriter of a", VORN_PA_JsonValue_StyleWriter, a_));
  // The indented text, comments and all, read back into a member.
  const PString indentedA = P(textOut("StyleWriter of a again", VORN_PA_JsonValue_StyleWriter, a_));
  partial("Reader of an indented text", PA_S_OK,
          [&] { return VORN_PA_JsonValue_Reader(copiedSettings, indentedA.c_str()); });
  note(textOut("StyleWriter after", VORN_PA_JsonValue_StyleWriter, c_));
  const std::u16string cipherText = cipher("Encrypt", VORN_PA_JsonValue_Encrypt, compact);
  note(cipherText);
  EXPECT_EQ(cipher("Decrypt", VORN_PA_JsonValue_Decrypt, cipherText), compact);

  // Kinds, lookups, comments, removal and the UTF-8 writers.
  {
    std::uint32_t kindOfItems = 99;
    partial("GetKind", PA_S_OK, [&] { return VORN_PA_JsonValue_GetKind(items, &kindOfItems); });
    EXPECT_EQ(kindOfItems, 6u);
  }
  const PString labelName = P(u"label");
  const JsonHandle foundLabel = find("FindAtKey", [&](JsonHandle* target, std::uint8_t* found) {
    return VORN_PA_JsonValue_FindAtKey(third, target, labelName.c_str(), found);
  });
  note(textOut("GetString of a found member", VORN_PA_JsonValue_GetString, foundLabel));
  find("FindAtIndex", [&](JsonHandle* target, std::uint8_t* found) {
    return VORN_PA_JsonValue_FindAtIndex(items, target, 2, found);
  });
  const PString pointer = P(u"/items/2/a~1long~0name that goes to the heap/x");
  {
    JsonHandle target{};
    std::uint8_t found = 0xEE;
    partial("FindAtPointer not found", PA_S_OK,
            [&] { return VORN_PA_JsonValue_FindAtPointer(a_, &target, pointer.c_str(), &found); });
    EXPECT_EQ(found, 0);
  }
  const PString labelPointer = P(u"/items/2/label");
  note(textOut("GetString of a pointer's value", VORN_PA_JsonValue_GetString,
               find("FindAtPointer", [&](JsonHandle* target, std::uint8_t* found) {
                 return VORN_PA_JsonValue_FindAtPointer(a_, target, labelPointer.c_str(), found);
               })));
  const PString comment = P(u"/* a comment long enough that its copy needs the heap */");
  changing("PutComment", a_, PA_S_OK, [&] { return VORN_PA_JsonValue_PutComment(label, 0, comment.c_str()); });
  note(textOut("GetComment", [](JsonHandle h, PA_WCHAR* buffer, std::uint32_t* count) {
    return VORN_PA_JsonValue_GetComment(h, 0, buffer, count);
  }, label));
  const PString noComment = P(u"");
  changing("PutComment empty", a_, PA_S_OK, [&] { return VORN_PA_JsonValue_PutComment(label, 0, noComment.c_str()); });
  std::uint8_t removed = 0xEE;
  const PString matrixName = P(u"matrix");
  changing("RemoveAtKey built member", c_, PA_S_OK,
           [&] { return VORN_PA_JsonValue_RemoveAtKey(c_, matrixName.c_str(), &removed); });
  EXPECT_EQ(removed, 1);
  const PString addedName = P(u"a member name long enough for the heap");
  changing("RemoveAtKey added member", a_, PA_S_OK,
           [&] { return VORN_PA_JsonValue_RemoveAtKey(settings, addedName.c_str(), &removed); });
  changing("RemoveAtIndex first", a_, PA_S_OK, [&] { return VORN_PA_JsonValue_RemoveAtIndex(bulk, 0, &removed); });
  derived("GetAtIndex far in bulk", bulk, 70);
  changing("RemoveAtIndex last after a gap", a_, PA_S_OK,
           [&] { return VORN_PA_JsonValue_RemoveAtIndex(bulk, 70, &removed); });
  EXPECT_EQ(VORN_PA_JsonValue_GetSize(bulk), 70u);
  note(bytesOut("FastWriterUtf8", VORN_PA_JsonValue_FastWriterUtf8, a_));
  const std::u16string styledBytes = bytesOut("StyleWriterUtf8", VORN_PA_JsonValue_StyleWriterUtf8, c_);
  note(styledBytes);

  // UTF-8 in: the indented text read back, a string longer than the
  // reader's first window, and a refusal at an ill-formed byte.
  std::string utf8(styledBytes.size(), '\0');
  for (std::size_t k = 0; k < styledBytes.size(); ++k) utf8[k] = static_cast<char>(styledBytes[k] & 0xFF);
  partial("ReaderUtf8 of an indented text", PA_S_OK, [&] {
    return VORN_PA_JsonValue_ReaderUtf8(copiedSettings, utf8.data(), static_cast<std::uint32_t>(utf8.size()));
  });
  const std::string longUtf8 = "[\"" + std::string(40000, 'a') + "\xC3\xA9\"]";
  partial("ReaderUtf8 of a long string", PA_S_OK, [&] {
    return VORN_PA_JsonValue_ReaderUtf8(copiedSettings, longUtf8.data(), static_cast<std::uint32_t>(longUtf8.size()));
  });
  {
    const std::string refusedUtf8 = "{\"a\": [1, \"\xC3\xA9\", \xFF]}";
    bool failed = false;
    const PA_RESULT result = inject("ReaderUtf8 refused", failed, [&] {
      return VORN_PA_JsonValue_ReaderUtf8(copiedVersion, refusedUtf8.data(),
                                          static_cast<std::uint32_t>(refusedUtf8.size()));
    });
    if (failed) {
      EXPECT_TRUE(result == PA_E_OUT_OF_MEMORY || result == PA_E_PARSE) << "ReaderUtf8 refused";
      std::uint32_t length = kCountCanary;
      EXPECT_EQ(VORN_PA_JsonValue_GetReaderError(c_, nullptr, &length, nullptr, nullptr, nullptr),
                PA_E_OUT_OF_MEMORY);
      EXPECT_EQ(length, kCountCanary);
      throw Stop{};
    }
    EXPECT_EQ(result, PA_E_PARSE) << "ReaderUtf8 refused";
  }
  note(readerError("GetReaderError after ReaderUtf8", c_));

  // A copy of an element into its own ancestor, then the owners go.
  changing("PutJsonHandle into an ancestor", a_, PA_S_OK, [&] { return VORN_PA_JsonValue_PutJsonHandle(items, third); });
  note(textOut("FastWriter after", VORN_PA_JsonValue_FastWriter, b_));
  injectVoid("DestroyJsonHandle b", [&] { return VORN_PA_JsonValue_DestroyJsonHandle(&b_); });
  injectVoid("DestroyJsonHandle a", [&] { return VORN_PA_JsonValue_DestroyJsonHandle(&a_); });
  EXPECT_EQ(a_.owner, nullptr);
}

void Scenario::checkDocumentsAreWhole() {
  for (JsonHandle* owning : {&a_, &b_, &c_}) {
    if (owning->owner == nullptr) continue;
    const std::u16string compact = compactText(*owning);
    const std::u16string indented = fingerprint(*owning);
    ASSERT_NE(compact, u"<error>");
    ASSERT_NE(indented, u"<error>");
    Document again;
    EXPECT_EQ(parse(*again, compact), PA_S_OK);
    EXPECT_EQ(N(compactText(again.get())), N(compact));
    Document fromIndented;
    EXPECT_EQ(parse(*fromIndented, indented), PA_S_OK);
    EXPECT_EQ(N(compactText(fromIndented.get())), N(compact));
  }
}

// One run with the plan in force; true when it completed. The transcript is
// copied into room reserved before the blocks are counted.
bool runOnce(std::u16string* transcript) {
  if (transcript != nullptr) transcript->reserve(1 << 16);
  const std::int64_t liveBefore = vorn_alloc::liveBlocks();
  bool completed = true;
  {
    Scenario scenario;
    try {
      scenario.run();
    } catch (const Stop&) {
      completed = false;
    }
    g_step = "checking the documents";
    vorn_alloc::disarm();
    scenario.checkDocumentsAreWhole();
    scenario.destroyAll();
    if (transcript != nullptr) transcript->assign(scenario.transcript());
  }
  EXPECT_EQ(vorn_alloc::liveBlocks(), liveBefore) << "blocks left after the run";
  return completed && !::testing::Test::HasFailure();
}

[[noreturn]] void reportTermination() {
  std::fprintf(stderr, "terminate called during \"%s\" with k = %llu\n", g_step,
               static_cast<unsigned long long>(g_k));
  std::abort();
}

class AllocationFailures : public ::testing::TestWithParam<vorn_alloc::FailureMode> {
 protected:
  void SetUp() override {
    std::set_terminate(reportTermination);
    // A first run without failures sets up whatever the runtime builds once
    // (locale facets, stream buffers) and gives the expected transcript.
    vorn_alloc::disarm();
    std::u16string warmUp;
    ASSERT_TRUE(runOnce(&warmUp));
    ASSERT_TRUE(runOnce(&reference_));
    ASSERT_EQ(warmUp, reference_);
  }
  std::u16string reference_;
};

TEST_P(AllocationFailures, EveryKGivesTheDocumentedAnswerAndLeavesNoBlock) {
  std::uint64_t k = 1;
  for (;; ++k) {
    g_k = k;
    SCOPED_TRACE("k = " + std::to_string(k));
    vorn_alloc::plan(k, GetParam());
    std::u16string transcript;
    const bool completed = runOnce(&transcript);
    vorn_alloc::disarm();
    if (::testing::Test::HasFailure()) break;
    // A run that went on to the end, because the runtime absorbed the
    // failure (the exception machinery has an emergency pool) or a call
    // recovered from it, must have read exactly what a run without failures
    // reads.
    if (completed) {
      EXPECT_EQ(N(transcript), N(reference_));
    }
    if (vorn_alloc::failures() == 0) {
      // Fewer than k allocations: the run went through untouched.
      EXPECT_TRUE(completed);
      break;
    }
  }
  // The scenario is worth this test only if it allocates a lot.
  EXPECT_GT(k, 500u);
  std::printf("%llu allocations in the scenario\n", static_cast<unsigned long long>(k - 1));
}

// Regression: the numeric getters took exhausted memory while reading a
// String's text for a failed conversion and answered 0 with PA_S_OK, a wrong
// number the caller could not tell from a real one.
TEST(AllocationFailureRegressions, GetterOfALongNumberTextReportsExhaustedMemoryInsteadOfZero) {
  Document doc;
  const PString text = P(u"   1234567890123 and a tail long enough for the heap");
  ASSERT_EQ(VORN_PA_JsonValue_PutString(*doc, text.c_str()), PA_S_OK);
  std::int64_t number = 5;
  vorn_alloc::plan(1, vorn_alloc::FailureMode::AllFromK);
  PA_RESULT result;
  {
    vorn_alloc::InjectionWindow window;
    result = VORN_PA_JsonValue_GetInt64(doc.get(), &number);
  }
  vorn_alloc::disarm();
  ASSERT_GT(vorn_alloc::failures(), 0u);
  EXPECT_EQ(result, PA_E_OUT_OF_MEMORY);
  EXPECT_EQ(number, 5);
  EXPECT_EQ(VORN_PA_JsonValue_GetInt64(doc.get(), &number), PA_S_OK);
  EXPECT_EQ(number, 1234567890123);
}

INSTANTIATE_TEST_SUITE_P(Modes, AllocationFailures,
                         ::testing::Values(vorn_alloc::FailureMode::Only, vorn_alloc::FailureMode::AllFromK),
                         [](const ::testing::TestParamInfo<vorn_alloc::FailureMode>& info) {
                           return info.param == vorn_alloc::FailureMode::Only ? "OnlyTheKth" : "AllFromTheKth";
                         });

}  // namespace
