// Every export against every missing or degenerate argument: null pointers,
// a handle whose `value` is null, a source without `owner` for Share, null
// names, and capacities of 0, 1, 2 and just below the length. Each case gives
// the answer the header documents, and where nothing may change the
// document, the caller's records and buffers keep their canary patterns.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "reliability/reliability_support.h"

using namespace vorn_test;

namespace {

// The canary is a unit that none of the expected texts contains, so a unit still equal to it was
// not written.
constexpr PA_WCHAR kCanary = 0xCAFE;
// A fixture's count starts at this value, which as a capacity is far more than the 64 units of the
// buffer. Calls that must succeed in writing text therefore set the count first, and only calls
// that must be refused run with it unchanged.
constexpr std::uint32_t kCountCanary = 0xC0FFEE11u;
// This has to stay above the longest text copied out here, the 53 units of the styled array, with
// room left for canary units behind it.
constexpr std::size_t kBufferUnits = 64;

// The text carries a comment ahead of the root and one on the line of member "a", after its comma.
// The GetComment and StyleWriter cases expect the second to belong to the array.
const std::u16string kDocument =
    u"/* head */\n{\n  \"a\" : [ 1, \"x\", { \"b\" : null } ], // same\n  \"s\" : \"text\"\n}\n";
const std::u16string kCompact = u"{\"a\":[1,\"x\",{\"b\":null}],\"s\":\"text\"}\n";
// The length is given because the text holds NULs: without it the string would end after "a". Each
// name is closed by a NUL and one more NUL closes the list, which makes 1 + 1 + 1 + 1 + 1 = 5
// units.
const std::u16string kNames(u"a\0s\0\0", 5);

// A record whose every word is a pattern the library must not write.
JsonHandle canaryRecord() {
  // Filling the raw bytes covers any padding as well as the fields, and sameRecord compares both.
  JsonHandle record;
  std::memset(&record, 0x5A, sizeof record);
  return record;
}

// The comparison is by bytes, so a changed tag counts as much as a changed pointer.
bool sameRecord(const JsonHandle& a, const JsonHandle& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Each case gets a fresh fixture, so a count or buffer changed by one case does not reach the
// next. The derived handles point into the document held by doc and are not released on their own.
struct Fixture {
  Document doc;
  JsonHandle array{};      // derived: the member "a", an Array
  JsonHandle text{};       // derived: the member "s", the String "text"
  JsonHandle nullValue{};  // tag and owner set, value null
  // Starts as 64 canary units, so a case can tell exactly where writing stopped.
  PString buffer = PString(kBufferUnits, kCanary);
  std::uint32_t count = kCountCanary;

  // The parse is checked with EXPECT because the fatal assertions of GoogleTest cannot be used in
  // a constructor. The test asserts the compact text before it runs a case, which stops it if the
  // document was not built.
  Fixture() {
    EXPECT_EQ(parse(*doc, kDocument), PA_S_OK);
    array = atKey(doc.get(), u"a");
    text = atKey(doc.get(), u"s");
    // Tag and owner are filled in so that the null value is the one thing wrong with this handle,
    // and a refusal must come from checking it.
    nullValue.tag = 0x7A6;
    // Never a valid address: reading through it would crash the test.
    nullValue.owner = reinterpret_cast<VORN_PA_SharedValue*>(std::uintptr_t{0x10});
    nullValue.value = nullptr;
  }

  // True when buffer[from...] still holds the canary.
  bool untouchedFrom(std::size_t from) const {
    // With from equal to the buffer size the loop has nothing to look at and the answer is true.
    for (std::size_t at = from; at < buffer.size(); ++at) {
      if (buffer[at] != kCanary) return false;
    }
    return true;
  }
  // This fits only cases that leave the count at its canary. Cases that set a capacity use
  // untouchedFrom and compare the count themselves.
  bool untouched() const { return untouchedFrom(0) && count == kCountCanary; }
  // The unit count is passed on, so NULs inside the range are kept and can be compared.
  std::u16string written(std::size_t units) const { return U(buffer.data(), units); }
  // A caller-side text that lives as long as the fixture.
  const PA_WCHAR* name(const std::u16string& text) {
    names.push_back(P(text));
    return names.back().c_str();
  }
  // A deque leaves its existing elements in place when one is added at the back, so pointers from
  // earlier name() calls stay valid. A vector could move the strings, and short ones may keep
  // their units inside the string object.
  std::deque<PString> names;
};

// The table outlives the functions that fill it, so the checks capture what they need by value. A
// reference to a local of a builder would dangle by the time the case runs.
struct Case {
  std::string name;  // "<export>: <argument>"
  std::function<void(Fixture&)> check;
};

using ResultExport8 = PA_RESULT (*)(JsonHandle, std::uint8_t*);

// Result is deduced from the export's own signature, so one template serves the integer, double
// and one-byte flag results alike.
template <typename Result>
void addResultPointerCases(std::vector<Case>& cases, const std::string& name,
                           PA_RESULT (*get)(JsonHandle, Result*)) {
  // The result is filled with a byte pattern and compared as bytes, which shows a partial write
  // too and needs no value comparison that depends on the type.
  cases.push_back({name + ": null value", [get](Fixture& f) {
                     Result result;
                     std::memset(&result, 0x5A, sizeof result);
                     Result canary = result;
                     EXPECT_EQ(get(f.nullValue, &result), PA_E_INVALID_ARG);
                     EXPECT_EQ(std::memcmp(&result, &canary, sizeof result), 0);
                   }});
  // The null result is paired with a handle that has a value, unlike the case above.
  cases.push_back({name + ": null result", [get](Fixture& f) {
                     EXPECT_EQ(get(f.doc.get(), nullptr), PA_E_INVALID_ARG);
                   }});
}

// GetString, FastWriter and StyleWriter: text copy-out of `expected`.
void addTextCopyOutCases(std::vector<Case>& cases, const std::string& name, TextExport write,
                         std::function<JsonHandle(Fixture&)> handleOf, std::u16string expected) {
  // The length leaves out the terminator: a length query for "text" answers 4, although a complete
  // copy with its NUL takes 5 units.
  const std::uint32_t length = static_cast<std::uint32_t>(expected.size());
  // The count still holds its huge canary here, so a call that failed to refuse would believe it
  // had ample room and its writes would show in the buffer.
  cases.push_back({name + ": null value", [write](Fixture& f) {
                     EXPECT_EQ(write(f.nullValue, &f.buffer[0], &f.count), PA_E_INVALID_ARG);
                     EXPECT_TRUE(f.untouched());
                   }});
  // The handle comes from handleOf when the case runs, because it belongs to a fixture that does
  // not exist while the table is being built.
  cases.push_back({name + ": null count", [=](Fixture& f) {
                     EXPECT_EQ(write(handleOf(f), &f.buffer[0], nullptr), PA_E_INVALID_ARG);
                     EXPECT_TRUE(f.untouched());
                   }});
  // The count holds its canary on entry, so with a null buffer its incoming value must be ignored
  // and replaced by the length.
  cases.push_back({name + ": null buffer asks for the length", [=](Fixture& f) {
                     EXPECT_EQ(write(handleOf(f), nullptr, &f.count), PA_S_OK);
                     EXPECT_EQ(f.count, length);
                   }});
  // Capacity 0 is a length query even with a buffer given. The count is rewritten by the call,
  // which is why only the buffer is checked for canaries.
  cases.push_back({name + ": capacity 0 asks for the length", [=](Fixture& f) {
                     f.count = 0;
                     EXPECT_EQ(write(handleOf(f), &f.buffer[0], &f.count), PA_S_OK);
                     EXPECT_EQ(f.count, length);
                     EXPECT_TRUE(f.untouchedFrom(0));
                   }});
  // The largest capacity is the length itself, one short of what text and terminator need, so each
  // of these copies is cut.
  for (std::uint32_t capacity : {1u, 2u, length}) {
    cases.push_back({name + ": capacity " + std::to_string(capacity), [=](Fixture& f) {
                       f.count = capacity;
                       EXPECT_EQ(write(handleOf(f), &f.buffer[0], &f.count), PA_S_OK);
                       // A cut copy does not report the full length: the count comes back as the
                       // capacity that was passed in.
                       EXPECT_EQ(f.count, capacity);
                       // One unit of the capacity goes to the terminator. For "text", capacity 1
                       // gives just the NUL, 2 gives "t" and NUL, and 4 gives "tex" and NUL.
                       // Capacities start at 1, so the subtraction cannot wrap.
                       std::u16string want = expected.substr(0, capacity - 1);
                       want.push_back(u'\0');
                       EXPECT_EQ(N(f.written(capacity)), N(want));
                       EXPECT_TRUE(f.untouchedFrom(capacity));
                     }});
  }
}

// The name list has its own cases because it is cut differently from the other texts: a short
// buffer receives a plain prefix of the list, with no terminator put in its last unit.
void addNameListCases(std::vector<Case>& cases) {
  const std::string name = "GetMemberNames";
  // The closing NULs count as part of the list, so the length query answers 5, unlike the text
  // exports, which leave their terminator out.
  const std::uint32_t length = static_cast<std::uint32_t>(kNames.size());
  cases.push_back({name + ": null value", [](Fixture& f) {
                     EXPECT_EQ(VORN_PA_JsonValue_GetMemberNames(f.nullValue, &f.buffer[0], &f.count),
                               PA_E_INVALID_ARG);
                     EXPECT_TRUE(f.untouched());
                   }});
  cases.push_back({name + ": null count", [](Fixture& f) {
                     EXPECT_EQ(VORN_PA_JsonValue_GetMemberNames(f.doc.get(), &f.buffer[0], nullptr),
                               PA_E_INVALID_ARG);
                     EXPECT_TRUE(f.untouched());
                   }});
  cases.push_back({name + ": null buffer asks for the length", [=](Fixture& f) {
                     EXPECT_EQ(VORN_PA_JsonValue_GetMemberNames(f.doc.get(), nullptr, &f.count), PA_S_OK);
                     EXPECT_EQ(f.count, length);
                   }});
  cases.push_back({name + ": capacity 0 asks for the length", [=](Fixture& f) {
                     f.count = 0;
                     EXPECT_EQ(VORN_PA_JsonValue_GetMemberNames(f.doc.get(), &f.buffer[0], &f.count),
                               PA_S_OK);
                     EXPECT_EQ(f.count, length);
                     EXPECT_TRUE(f.untouchedFrom(0));
                   }});
  // Capacity 4 drops only the NUL that closes the list, and capacity 10 leaves room to spare.
  // Together they show the cut and the untouched rest of a larger buffer.
  for (std::uint32_t capacity : {1u, 2u, length - 1, length + 5}) {
    cases.push_back({name + ": capacity " + std::to_string(capacity), [=](Fixture& f) {
                       f.count = capacity;
                       EXPECT_EQ(VORN_PA_JsonValue_GetMemberNames(f.doc.get(), &f.buffer[0], &f.count),
                                 PA_S_OK);
                       // The count keeps the capacity even when the list is shorter: it stays 10
                       // although 5 units were written, so it does not tell how much was copied.
                       EXPECT_EQ(f.count, capacity);
                       // Capacity 1 copies "a" with no NUL after it, capacity 2 copies "a" and its
                       // NUL, and capacity 10 copies the 5 units there are.
                       const std::size_t copied = std::min<std::size_t>(capacity, length);
                       EXPECT_EQ(N(f.written(copied)), N(kNames.substr(0, copied)));
                       EXPECT_TRUE(f.untouchedFrom(copied));
                     }});
  }
}

// GetReaderError of the fixture's document, which has no error kept: the
// empty text by the text copy-out, zeros in the positions given.
void addReaderErrorCases(std::vector<Case>& cases) {
  const std::string name = "GetReaderError";
  // One variable stands in for all three positions, since a write through any of them would change
  // it.
  cases.push_back({name + ": null value", [](Fixture& f) {
                     std::uint32_t line = kCountCanary;
                     EXPECT_EQ(VORN_PA_JsonValue_GetReaderError(f.nullValue, &f.buffer[0], &f.count, &line,
                                                                &line, &line),
                               PA_E_INVALID_ARG);
                     EXPECT_TRUE(f.untouched());
                     EXPECT_EQ(line, kCountCanary);
                   }});
  // The record still has a valid value, so the refusal rests on the owner alone. Reader, in
  // contrast, accepts a record without owner and keeps no error for it.
  cases.push_back({name + ": null owner", [](Fixture& f) {
                     JsonHandle record = f.array;
                     record.owner = nullptr;
                     std::uint32_t line = kCountCanary;
                     EXPECT_EQ(VORN_PA_JsonValue_GetReaderError(record, &f.buffer[0], &f.count, &line,
                                                                &line, &line),
                               PA_E_INVALID_ARG);
                     EXPECT_TRUE(f.untouched());
                     EXPECT_EQ(line, kCountCanary);
                   }});
  // The positions must stay unwritten as well, so the count has to be checked before any output is
  // stored.
  cases.push_back({name + ": null count", [](Fixture& f) {
                     std::uint32_t line = kCountCanary;
                     EXPECT_EQ(VORN_PA_JsonValue_GetReaderError(f.text, &f.buffer[0], nullptr, &line,
                                                                &line, &line),
                               PA_E_INVALID_ARG);
                     EXPECT_TRUE(f.untouched());
                     EXPECT_EQ(line, kCountCanary);
                   }});
  // The three positions are optional: with all of them null the call still succeeds.
  cases.push_back({name + ": null positions", [](Fixture& f) {
                     f.count = 0;
                     EXPECT_EQ(VORN_PA_JsonValue_GetReaderError(f.doc.get(), nullptr, &f.count, nullptr,
                                                                nullptr, nullptr),
                               PA_S_OK);
                     EXPECT_EQ(f.count, 0u);
                   }});
  // The text is empty, so capacity 2 leaves room beyond the terminator, and that unit is expected
  // to be zero as well.
  for (std::uint32_t capacity : {1u, 2u}) {
    cases.push_back({name + ": capacity " + std::to_string(capacity), [=](Fixture& f) {
                       f.count = capacity;
                       // The positions start as canaries, so the zeros found below must have been
                       // written by the call. The handle is the derived array, which gets the same
                       // answer as the root would.
                       std::uint32_t position[3] = {kCountCanary, kCountCanary, kCountCanary};
                       EXPECT_EQ(VORN_PA_JsonValue_GetReaderError(f.array, &f.buffer[0], &f.count,
                                                                  &position[0], &position[1], &position[2]),
                                 PA_S_OK);
                       EXPECT_EQ(f.count, capacity);
                       EXPECT_EQ(N(f.written(capacity)), N(std::u16string(capacity, u'\0')));
                       EXPECT_TRUE(f.untouchedFrom(capacity));
                       for (std::uint32_t number : position) EXPECT_EQ(number, 0u);
                     }});
  }
}

using CipherExport = void (*)(const PA_WCHAR*, PA_WCHAR*, std::uint32_t*);

// Runs the export twice: a null output asks for the length with terminator, and the second call
// fills a buffer of exactly that size.
std::u16string cipherResult(CipherExport run, const PString& input) {
  std::uint32_t length = 0;
  run(input.c_str(), nullptr, &length);
  PString out(length, 0);
  run(input.c_str(), &out[0], &length);
  // The terminator is dropped from the result. A length of 0 is handled apart because 0 - 1 would
  // wrap to a huge unsigned count.
  return U(out.data(), length == 0 ? 0 : length - 1);
}

// Encrypt and Decrypt: cipher copy-out of the result for `input`.
void addCipherCases(std::vector<Case>& cases, const std::string& name, CipherExport run,
                    std::function<PString()> inputOf, std::u16string expected) {
  // This length has no terminator in it, while the cipher's length query adds one, hence the
  // length + 1 below.
  const std::uint32_t length = static_cast<std::uint32_t>(expected.size());
  // The cipher exports return nothing, so a refusal can only be seen by the buffer and the count
  // staying as they were, with and without an output buffer.
  cases.push_back({name + ": null text", [run](Fixture& f) {
                     run(nullptr, &f.buffer[0], &f.count);
                     EXPECT_TRUE(f.untouched());
                     run(nullptr, nullptr, &f.count);
                     EXPECT_TRUE(f.untouched());
                   }});
  // Without a count there is neither a capacity to go by nor a place for the length, so both call
  // forms must simply return.
  cases.push_back({name + ": null count", [=](Fixture& f) {
                     const PString input = inputOf();
                     run(input.c_str(), &f.buffer[0], nullptr);
                     run(input.c_str(), nullptr, nullptr);
                     EXPECT_TRUE(f.untouched());
                   }});
  // The answer is a buffer size ready for use: 5 for "text" and 11 for its 10-unit cipher text.
  // The text exports would answer 4 and 10.
  cases.push_back({name + ": null buffer asks for the length with terminator", [=](Fixture& f) {
                     const PString input = inputOf();
                     run(input.c_str(), nullptr, &f.count);
                     EXPECT_EQ(f.count, length + 1);
                   }});
  // With a buffer given, capacity 0 is taken literally and the count stays 0. The text exports
  // treat the same call as a length query.
  cases.push_back({name + ": capacity 0 receives nothing", [=](Fixture& f) {
                     const PString input = inputOf();
                     f.count = 0;
                     run(input.c_str(), &f.buffer[0], &f.count);
                     EXPECT_EQ(f.count, 0u);
                     EXPECT_TRUE(f.untouchedFrom(0));
                   }});
  // Capacity equal to the length is one unit short of a full copy. Decrypting to "text" with
  // capacity 4 gives "tex" and a NUL.
  for (std::uint32_t capacity : {1u, 2u, length}) {
    cases.push_back({name + ": capacity " + std::to_string(capacity), [=](Fixture& f) {
                       // The input is kept in a named variable so that its units outlive the call
                       // that reads them.
                       const PString input = inputOf();
                       f.count = capacity;
                       run(input.c_str(), &f.buffer[0], &f.count);
                       EXPECT_EQ(f.count, capacity);
                       std::u16string want = expected.substr(0, capacity - 1);
                       want.push_back(u'\0');
                       EXPECT_EQ(N(f.written(capacity)), N(want));
                       EXPECT_TRUE(f.untouchedFrom(capacity));
                     }});
  }
}

using Utf8Export = PA_RESULT (*)(JsonHandle, char*, std::uint32_t*);

// A UTF-8 writer seen as a UTF-16 one, for ASCII texts, whose bytes are
// their units: the bytes written go unit by unit into the caller's buffer,
// so the copy-out cases above apply. A call that fails must leave its byte
// buffer as it found it.
template <Utf8Export write>
PA_RESULT widenedUtf8(JsonHandle handle, PA_WCHAR* buffer, std::uint32_t* count) {
  // Either null pointer is passed on as a null buffer, so a length query answers through the count
  // and a null count reaches the export as null.
  if (buffer == nullptr || count == nullptr) return write(handle, nullptr, count);
  // The canary count of the cases that must fail is far beyond the
  // fixture's buffer, which is all the room there is, as for UTF-16.
  const std::uint32_t capacity = std::min<std::uint32_t>(*count, kBufferUnits);
  // One byte more than the capacity is allocated and filled with the pattern. It is the guard that
  // shows a write just past the end.
  std::string bytes(capacity + 1, '\x5A');
  const PA_RESULT result = write(handle, &bytes[0], count);
  // Compared before the result is looked at, because a refused call must not have changed a single
  // byte.
  const bool untouched = bytes == std::string(capacity + 1, '\x5A');
  // The value 0xDEAD stands for a broken rule: it makes the result comparison in the calling case
  // fail, which is how this adapter reports without an assertion of its own.
  if (result != PA_S_OK) return untouched ? result : 0xDEAD;
  if (bytes[capacity] != '\x5A') return 0xDEAD;  // wrote past its capacity
  // Bytes within the capacity are copied, terminator included, and capacity 0 copies none, so the
  // canaries in the caller's buffer stay. The capacities in use do not exceed the text length, so
  // no leftover pattern bytes are carried over as text.
  for (std::uint32_t at = 0; at < capacity; ++at) buffer[at] = static_cast<unsigned char>(bytes[at]);
  return result;
}

// FindAtKey, FindAtIndex, FindAtPointer: every missing pointer, and a
// malformed pointer, write neither the target nor the flag.
void addFindCases(std::vector<Case>& cases) {
  using Find = std::function<PA_RESULT(Fixture&, JsonHandle, JsonHandle*, std::uint8_t*)>;
  // The wrappers give the three lookups one signature by fixing the key, index or pointer. Each
  // fixed argument finds something when used on the right handle: "a" and "/a/0" from the root,
  // index 0 in the array.
  const std::pair<const char*, Find> finds[] = {
      {"FindAtKey", [](Fixture& f, JsonHandle h, JsonHandle* t, std::uint8_t* flag) {
         return VORN_PA_JsonValue_FindAtKey(h, t, f.name(u"a"), flag);
       }},
      {"FindAtIndex", [](Fixture&, JsonHandle h, JsonHandle* t, std::uint8_t* flag) {
         return VORN_PA_JsonValue_FindAtIndex(h, t, 0, flag);
       }},
      {"FindAtPointer", [](Fixture& f, JsonHandle h, JsonHandle* t, std::uint8_t* flag) {
         return VORN_PA_JsonValue_FindAtPointer(h, t, f.name(u"/a/0"), flag);
       }},
  };
  for (const auto& find : finds) {
    const std::string name = find.first;
    // Copied out of the local table, because the checks below run long after this function has
    // returned.
    const Find call = find.second;
    cases.push_back({name + ": null value", [call](Fixture& f) {
                       JsonHandle target = canaryRecord();
                       std::uint8_t flag = 0xEE;
                       EXPECT_EQ(call(f, f.nullValue, &target, &flag), PA_E_INVALID_ARG);
                       EXPECT_TRUE(sameRecord(target, canaryRecord()));
                       EXPECT_EQ(flag, 0xEE);
                     }});
    // Both the array and the root are tried, so each lookup meets the kind of value its argument
    // fits and cannot be refused merely for being used on the wrong kind.
    cases.push_back({name + ": null target", [call](Fixture& f) {
                       std::uint8_t flag = 0xEE;
                       EXPECT_EQ(call(f, f.array, nullptr, &flag), PA_E_INVALID_ARG);
                       EXPECT_EQ(call(f, f.doc.get(), nullptr, &flag), PA_E_INVALID_ARG);
                       EXPECT_EQ(flag, 0xEE);
                     }});
    // The lookup would have an element to hand out here, yet without a flag to report it the
    // target must stay unwritten.
    cases.push_back({name + ": null flag", [call](Fixture& f) {
                       JsonHandle target = canaryRecord();
                       EXPECT_EQ(call(f, f.array, &target, nullptr), PA_E_INVALID_ARG);
                       EXPECT_EQ(call(f, f.doc.get(), &target, nullptr), PA_E_INVALID_ARG);
                       EXPECT_TRUE(sameRecord(target, canaryRecord()));
                     }});
  }
  // FindAtKey refuses a null name, whereas GetAtKey answers one with the value itself.
  cases.push_back({"FindAtKey: null name", [](Fixture& f) {
                     JsonHandle target = canaryRecord();
                     std::uint8_t flag = 0xEE;
                     EXPECT_EQ(VORN_PA_JsonValue_FindAtKey(f.doc.get(), &target, nullptr, &flag), PA_E_INVALID_ARG);
                     EXPECT_TRUE(sameRecord(target, canaryRecord()));
                     EXPECT_EQ(flag, 0xEE);
                   }});
  // In JSON Pointer a non-empty pointer starts with "/", and "~" must be followed by 0 or 1. The
  // last text names a member that does not exist before its bad escape, so the escape must be
  // refused rather than reported as not found.
  for (const std::u16string pointer : {u"a", u"/a~", u"/a~2/0", u"/nothing/~x"}) {
    cases.push_back({"FindAtPointer: malformed " + N(pointer), [pointer](Fixture& f) {
                       JsonHandle target = canaryRecord();
                       std::uint8_t flag = 0xEE;
                       EXPECT_EQ(VORN_PA_JsonValue_FindAtPointer(f.doc.get(), &target, f.name(pointer), &flag),
                                 PA_E_INVALID_ARG);
                       EXPECT_TRUE(sameRecord(target, canaryRecord()));
                       EXPECT_EQ(flag, 0xEE);
                     }});
  }
  cases.push_back({"FindAtPointer: null pointer", [](Fixture& f) {
                     JsonHandle target = canaryRecord();
                     std::uint8_t flag = 0xEE;
                     EXPECT_EQ(VORN_PA_JsonValue_FindAtPointer(f.doc.get(), &target, nullptr, &flag),
                               PA_E_INVALID_ARG);
                     EXPECT_TRUE(sameRecord(target, canaryRecord()));
                     EXPECT_EQ(flag, 0xEE);
                   }});
}

void addRemovalAndCommentCases(std::vector<Case>& cases) {
  cases.push_back({"RemoveAtKey: null value", [](Fixture& f) {
                     std::uint8_t flag = 0xEE;
                     EXPECT_EQ(VORN_PA_JsonValue_RemoveAtKey(f.nullValue, f.name(u"a"), &flag), PA_E_INVALID_ARG);
                     EXPECT_EQ(flag, 0xEE);
                   }});
  // The document does have a member "a", so a removal carried out before the flag is checked would
  // show up in the fingerprint taken after the case.
  cases.push_back({"RemoveAtKey: null name or flag removes nothing", [](Fixture& f) {
                     std::uint8_t flag = 0xEE;
                     EXPECT_EQ(VORN_PA_JsonValue_RemoveAtKey(f.doc.get(), nullptr, &flag), PA_E_INVALID_ARG);
                     EXPECT_EQ(flag, 0xEE);
                     EXPECT_EQ(VORN_PA_JsonValue_RemoveAtKey(f.doc.get(), f.name(u"a"), nullptr), PA_E_INVALID_ARG);
                   }});
  cases.push_back({"RemoveAtIndex: null value", [](Fixture& f) {
                     std::uint8_t flag = 0xEE;
                     EXPECT_EQ(VORN_PA_JsonValue_RemoveAtIndex(f.nullValue, 0, &flag), PA_E_INVALID_ARG);
                     EXPECT_EQ(flag, 0xEE);
                   }});
  // Element 0 exists, so here too an early removal would be noticed by the comparison that follows
  // each case.
  cases.push_back({"RemoveAtIndex: null flag removes nothing", [](Fixture& f) {
                     EXPECT_EQ(VORN_PA_JsonValue_RemoveAtIndex(f.array, 0, nullptr), PA_E_INVALID_ARG);
                   }});
  // Both missing pointers are tried one at a time, each with the other argument valid.
  cases.push_back({"GetKind: null value or kind", [](Fixture& f) {
                     std::uint32_t kind = kCountCanary;
                     EXPECT_EQ(VORN_PA_JsonValue_GetKind(f.nullValue, &kind), PA_E_INVALID_ARG);
                     EXPECT_EQ(kind, kCountCanary);
                     EXPECT_EQ(VORN_PA_JsonValue_GetKind(f.array, nullptr), PA_E_INVALID_ARG);
                   }});
  // The member "a" has the same-line comment "// same\n".
  addTextCopyOutCases(cases, "GetComment", [](JsonHandle h, PA_WCHAR* b, std::uint32_t* c) {
                        // Slot 1 is the same-line comment. The lambda fixes the slot to fit the
                        // common text signature, and it captures nothing so that it can convert to
                        // a plain function pointer.
                        return VORN_PA_JsonValue_GetComment(h, 1, b, c);
                      },
                      [](Fixture& f) { return f.array; }, u"// same\n");
  // Slots run from 0 to 2, so 3 is the first number past the end.
  cases.push_back({"GetComment: slot 3", [](Fixture& f) {
                     EXPECT_EQ(VORN_PA_JsonValue_GetComment(f.array, 3, &f.buffer[0], &f.count), PA_E_INVALID_ARG);
                     EXPECT_TRUE(f.untouched());
                   }});
  // Each call has one bad argument and is otherwise valid, so no refusal can hide behind another.
  cases.push_back({"PutComment: null value, null text, slot 3", [](Fixture& f) {
                     EXPECT_EQ(VORN_PA_JsonValue_PutComment(f.nullValue, 0, f.name(u"// x")), PA_E_INVALID_ARG);
                     EXPECT_EQ(VORN_PA_JsonValue_PutComment(f.array, 0, nullptr), PA_E_INVALID_ARG);
                     EXPECT_EQ(VORN_PA_JsonValue_PutComment(f.array, 3, f.name(u"// x")), PA_E_INVALID_ARG);
                   }});
  // Refused are texts that are no comment at all, a block comment that is not closed, and a line
  // comment with more text on the line after it, which would end up outside the comment when
  // written out.
  for (const std::u16string text : {u"x", u" ", u"/* open", u"// a\nb"}) {
    cases.push_back({"PutComment: refused " + N(text), [text](Fixture& f) {
                       // The text is refused in every slot, not just in the one where a line
                       // comment would be awkward.
                       for (std::uint32_t slot = 0; slot < 3; ++slot) {
                         EXPECT_EQ(VORN_PA_JsonValue_PutComment(f.array, slot, f.name(text)), PA_E_INVALID_ARG);
                       }
                     }});
  }
}

// Builds the whole table. Most entries only store a check for later, but the cipher entries at the
// end call Encrypt at once to learn the expected text.
std::vector<Case> allCases() {
  std::vector<Case> cases;

  // Handle lifetime.
  cases.push_back({"CreateJsonHandle: null record", [](Fixture&) {
                     EXPECT_EQ(VORN_PA_JsonValue_CreateJsonHandle(nullptr), PA_E_INVALID_ARG);
                   }});
  cases.push_back({"DestroyJsonHandle: null record", [](Fixture&) {
                     EXPECT_EQ(VORN_PA_JsonValue_DestroyJsonHandle(nullptr), PA_S_OK);
                   }});
  // The value is left non-null to show that without an owner nothing is cleared: the record must
  // come back byte for byte the same.
  cases.push_back({"DestroyJsonHandle: null owner leaves the record", [](Fixture& f) {
                     JsonHandle record = f.nullValue;
                     record.owner = nullptr;
                     record.value = f.doc.get().value;
                     const JsonHandle before = record;
                     EXPECT_EQ(VORN_PA_JsonValue_DestroyJsonHandle(&record), PA_S_OK);
                     EXPECT_TRUE(sameRecord(record, before));
                   }});
  // The first call releases the share and nulls owner and value, so the second finds no owner and
  // does nothing. The document's own reference is not affected, as the comparison after the case
  // confirms.
  cases.push_back({"DestroyJsonHandle: twice on one record", [](Fixture& f) {
                     JsonHandle share{};
                     ASSERT_EQ(VORN_PA_JsonValue_ShareJsonHandle(f.doc.get(), &share), PA_S_OK);
                     EXPECT_EQ(VORN_PA_JsonValue_DestroyJsonHandle(&share), PA_S_OK);
                     EXPECT_EQ(VORN_PA_JsonValue_DestroyJsonHandle(&share), PA_S_OK);
                     EXPECT_EQ(share.owner, nullptr);
                     EXPECT_EQ(share.value, nullptr);
                   }});
  cases.push_back({"ShareJsonHandle: null owner leaves the target", [](Fixture& f) {
                     JsonHandle source = f.doc.get();
                     source.owner = nullptr;
                     JsonHandle target = canaryRecord();
                     EXPECT_EQ(VORN_PA_JsonValue_ShareJsonHandle(source, &target), PA_E_INVALID_ARG);
                     EXPECT_TRUE(sameRecord(target, canaryRecord()));
                   }});
  cases.push_back({"ShareJsonHandle: null target", [](Fixture& f) {
                     EXPECT_EQ(VORN_PA_JsonValue_ShareJsonHandle(f.doc.get(), nullptr), PA_E_INVALID_ARG);
                   }});
  // Sharing depends on the owner only, so the null value is copied as it is. The new share still
  // has to be destroyed, which works without a value.
  cases.push_back({"ShareJsonHandle: null value is not examined", [](Fixture& f) {
                     JsonHandle source = f.doc.get();
                     source.value = nullptr;
                     JsonHandle target = canaryRecord();
                     EXPECT_EQ(VORN_PA_JsonValue_ShareJsonHandle(source, &target), PA_S_OK);
                     EXPECT_EQ(target.tag, source.tag);
                     EXPECT_NE(target.owner, nullptr);
                     EXPECT_EQ(target.value, nullptr);
                     EXPECT_EQ(VORN_PA_JsonValue_DestroyJsonHandle(&target), PA_S_OK);
                   }});

  // Scalar access.
  addTextCopyOutCases(cases, "GetString", VORN_PA_JsonValue_GetString,
                      [](Fixture& f) { return f.text; }, u"text");
  addResultPointerCases(cases, "GetInt", VORN_PA_JsonValue_GetInt);
  addResultPointerCases(cases, "GetUInt", VORN_PA_JsonValue_GetUInt);
  addResultPointerCases(cases, "GetInt64", VORN_PA_JsonValue_GetInt64);
  addResultPointerCases(cases, "GetUInt64", VORN_PA_JsonValue_GetUInt64);
  addResultPointerCases(cases, "GetDouble", VORN_PA_JsonValue_GetDouble);
  addResultPointerCases(cases, "GetBool", VORN_PA_JsonValue_GetBool);
  // These exports share one signature with a one-byte result, so a table of names and functions
  // can feed the same two cases for each of them.
  const std::pair<const char*, ResultExport8> kindTests[] = {
      {"IsNull", VORN_PA_JsonValue_IsNull},         {"IsBool", VORN_PA_JsonValue_IsBool},
      {"IsInt", VORN_PA_JsonValue_IsInt},           {"IsUInt", VORN_PA_JsonValue_IsUInt},
      {"IsIntegral", VORN_PA_JsonValue_IsIntegral}, {"IsDouble", VORN_PA_JsonValue_IsDouble},
      {"IsNumeric", VORN_PA_JsonValue_IsNumeric},   {"IsString", VORN_PA_JsonValue_IsString},
      {"IsArray", VORN_PA_JsonValue_IsArray},       {"IsObject", VORN_PA_JsonValue_IsObject},
  };
  for (const auto& test : kindTests) addResultPointerCases(cases, test.first, test.second);

  cases.push_back({"PutString: null value", [](Fixture& f) {
                     EXPECT_EQ(VORN_PA_JsonValue_PutString(f.nullValue, f.name(u"x")), PA_E_INVALID_ARG);
                   }});
  // A null text is refused both on the Object at the root and on a String, and neither may be
  // changed on the way.
  cases.push_back({"PutString: null text", [](Fixture& f) {
                     EXPECT_EQ(VORN_PA_JsonValue_PutString(f.doc.get(), nullptr), PA_E_INVALID_ARG);
                     EXPECT_EQ(VORN_PA_JsonValue_PutString(f.text, nullptr), PA_E_INVALID_ARG);
                   }});
  cases.push_back({"PutInt: null value", [](Fixture& f) {
                     EXPECT_EQ(VORN_PA_JsonValue_PutInt(f.nullValue, 1), PA_E_INVALID_ARG);
                   }});
  cases.push_back({"PutUInt: null value", [](Fixture& f) {
                     EXPECT_EQ(VORN_PA_JsonValue_PutUInt(f.nullValue, 1), PA_E_INVALID_ARG);
                   }});
  cases.push_back({"PutInt64: null value", [](Fixture& f) {
                     EXPECT_EQ(VORN_PA_JsonValue_PutInt64(f.nullValue, 1), PA_E_INVALID_ARG);
                   }});
  cases.push_back({"PutUInt64: null value", [](Fixture& f) {
                     EXPECT_EQ(VORN_PA_JsonValue_PutUInt64(f.nullValue, 1), PA_E_INVALID_ARG);
                   }});
  cases.push_back({"PutDouble: null value", [](Fixture& f) {
                     EXPECT_EQ(VORN_PA_JsonValue_PutDouble(f.nullValue, 1.5), PA_E_INVALID_ARG);
                   }});
  cases.push_back({"PutBool: null value", [](Fixture& f) {
                     EXPECT_EQ(VORN_PA_JsonValue_PutBool(f.nullValue, 1), PA_E_INVALID_ARG);
                   }});
  cases.push_back({"PutJsonHandle: null target value", [](Fixture& f) {
                     EXPECT_EQ(VORN_PA_JsonValue_PutJsonHandle(f.nullValue, f.doc.get()), PA_E_INVALID_ARG);
                   }});
  // The source must be checked before the target is altered, or the root or the array would
  // already have lost its content when the call is refused.
  cases.push_back({"PutJsonHandle: null source value", [](Fixture& f) {
                     EXPECT_EQ(VORN_PA_JsonValue_PutJsonHandle(f.doc.get(), f.nullValue), PA_E_INVALID_ARG);
                     EXPECT_EQ(VORN_PA_JsonValue_PutJsonHandle(f.array, f.nullValue), PA_E_INVALID_ARG);
                   }});

  // Navigation and enumeration.
  cases.push_back({"GetAtIndex: null value leaves the target", [](Fixture& f) {
                     JsonHandle target = canaryRecord();
                     EXPECT_EQ(VORN_PA_JsonValue_GetAtIndex(f.nullValue, &target, 0), PA_E_INVALID_ARG);
                     EXPECT_TRUE(sameRecord(target, canaryRecord()));
                   }});
  // Index 7 lies past the three elements. The size is read afterwards because a call that made
  // room before checking the target would leave a longer array behind.
  cases.push_back({"GetAtIndex: null target adds no element", [](Fixture& f) {
                     EXPECT_EQ(VORN_PA_JsonValue_GetAtIndex(f.array, nullptr, 7), PA_E_INVALID_ARG);
                     EXPECT_EQ(VORN_PA_JsonValue_GetSize(f.array), 3u);
                   }});
  cases.push_back({"GetAtKey: null value leaves the target", [](Fixture& f) {
                     JsonHandle target = canaryRecord();
                     EXPECT_EQ(VORN_PA_JsonValue_GetAtKey(f.nullValue, &target, f.name(u"a")), PA_E_INVALID_ARG);
                     EXPECT_TRUE(sameRecord(target, canaryRecord()));
                   }});
  // The name is new to the document, so a member created before the target is checked would be
  // found by isMember.
  cases.push_back({"GetAtKey: null target adds no member", [](Fixture& f) {
                     EXPECT_EQ(VORN_PA_JsonValue_GetAtKey(f.doc.get(), nullptr, f.name(u"new")), PA_E_INVALID_ARG);
                     EXPECT_EQ(VORN_PA_JsonValue_isMember(f.doc.get(), f.name(u"new")), 0u);
                   }});
  // A null name is not an error here: the target becomes a copy of the handle passed in. It has
  // the same owner without being a share of its own, so it is not destroyed.
  cases.push_back({"GetAtKey: null name gives the value itself", [](Fixture& f) {
                     JsonHandle target = canaryRecord();
                     EXPECT_EQ(VORN_PA_JsonValue_GetAtKey(f.doc.get(), &target, nullptr), PA_S_OK);
                     EXPECT_EQ(target.tag, f.doc.get().tag);
                     EXPECT_EQ(target.owner, f.doc.get().owner);
                     EXPECT_EQ(target.value, f.doc.get().value);
                   }});
  // The answer is returned directly and there is no result code, so a null value looks the same as
  // an absent member.
  cases.push_back({"isMember: null value", [](Fixture& f) {
                     EXPECT_EQ(VORN_PA_JsonValue_isMember(f.nullValue, f.name(u"a")), 0u);
                   }});
  cases.push_back({"isMember: null name", [](Fixture& f) {
                     EXPECT_EQ(VORN_PA_JsonValue_isMember(f.doc.get(), nullptr), 0u);
                   }});
  cases.push_back({"GetSize: null value", [](Fixture& f) {
                     EXPECT_EQ(VORN_PA_JsonValue_GetSize(f.nullValue), 0u);
                   }});
  addNameListCases(cases);
  // Clear returns nothing to compare. The case passes if the call comes back and the document is
  // found unchanged afterwards.
  cases.push_back({"Clear: null value", [](Fixture& f) { VORN_PA_JsonValue_Clear(f.nullValue); }});

  // JSON text in and out.
  addTextCopyOutCases(cases, "FastWriter", VORN_PA_JsonValue_FastWriter,
                      [](Fixture& f) { return f.doc.get(); }, kCompact);
  addTextCopyOutCases(cases, "StyleWriter", VORN_PA_JsonValue_StyleWriter,
                      [](Fixture& f) { return f.array; },
                      u"[\n   1,\n   \"x\",\n   {\n      \"b\" : null\n   }\n] // same\n");
  cases.push_back({"Reader: null value", [](Fixture& f) {
                     EXPECT_EQ(VORN_PA_JsonValue_Reader(f.nullValue, f.name(u"1")), PA_E_INVALID_ARG);
                   }});
  // Refused for the root and for a derived handle. The old content has to stay, so the text must
  // be checked before the target is reset.
  cases.push_back({"Reader: null text", [](Fixture& f) {
                     EXPECT_EQ(VORN_PA_JsonValue_Reader(f.doc.get(), nullptr), PA_E_INVALID_ARG);
                     EXPECT_EQ(VORN_PA_JsonValue_Reader(f.array, nullptr), PA_E_INVALID_ARG);
                   }});
  // The first text writes the same "text" the member already holds, and the second fails before
  // any value is read, which leaves the target alone. That is why the document still matches its
  // fingerprint at the end.
  cases.push_back({"Reader: a record without owner is parsed into, keeping no error", [](Fixture& f) {
                     JsonHandle record = f.text;
                     record.owner = nullptr;
                     EXPECT_EQ(VORN_PA_JsonValue_Reader(record, f.name(u"\"text\"")), PA_S_OK);
                     EXPECT_EQ(VORN_PA_JsonValue_Reader(record, f.name(u"]")), PA_E_PARSE);
                   }});

  cases.push_back({"ReaderUtf8: null value", [](Fixture& f) {
                     EXPECT_EQ(VORN_PA_JsonValue_ReaderUtf8(f.nullValue, "1", 1), PA_E_INVALID_ARG);
                     (void)f;
                   }});
  // The text fails at its third unit and leaves an error in place. Two calls with a null text, of
  // length 0 and 5, must then be refused without clearing or replacing that error.
  cases.push_back({"ReaderUtf8: null text, the kept error stays", [](Fixture& f) {
                     std::uint32_t count = 0, line = 0, column = 0, offset = 0;
                     EXPECT_EQ(VORN_PA_JsonValue_ReaderUtf8(f.doc.get(), "  ]", 3), PA_E_PARSE);
                     EXPECT_EQ(VORN_PA_JsonValue_ReaderUtf8(f.doc.get(), nullptr, 0), PA_E_INVALID_ARG);
                     EXPECT_EQ(VORN_PA_JsonValue_ReaderUtf8(f.array, nullptr, 5), PA_E_INVALID_ARG);
                     EXPECT_EQ(VORN_PA_JsonValue_GetReaderError(f.doc.get(), nullptr, &count, &line, &column, &offset),
                               PA_S_OK);
                     // The message "Syntax error: value, object or array expected." has 46 units,
                     // and the "]" after two spaces stands at offset 2.
                     EXPECT_EQ(count, 46u);
                     EXPECT_EQ(offset, 2u);
                   }});
  // The byte 0xFF cannot occur in UTF-8, so the second text fails at once and the member keeps the
  // "text" stored by the first.
  cases.push_back({"ReaderUtf8: a record without owner is parsed into, keeping no error", [](Fixture& f) {
                     JsonHandle record = f.text;
                     record.owner = nullptr;
                     EXPECT_EQ(VORN_PA_JsonValue_ReaderUtf8(record, "\"text\"", 6), PA_S_OK);
                     EXPECT_EQ(VORN_PA_JsonValue_ReaderUtf8(record, "\xFF", 1), PA_E_PARSE);
                   }});

  addReaderErrorCases(cases);

  // Kinds, lookups, removal and comments.
  addFindCases(cases);
  addRemovalAndCommentCases(cases);
  addTextCopyOutCases(cases, "FastWriterUtf8", widenedUtf8<VORN_PA_JsonValue_FastWriterUtf8>,
                      [](Fixture& f) { return f.doc.get(); }, kCompact);
  addTextCopyOutCases(cases, "StyleWriterUtf8", widenedUtf8<VORN_PA_JsonValue_StyleWriterUtf8>,
                      [](Fixture& f) { return f.text; }, u"\"text\"\n");

  // Text cipher.
  const PString plain = P(u"text");
  // The expected cipher text is the export's own complete answer, so the Encrypt cases check how
  // it is cut and copied. The Decrypt cases then tie it back to the plain "text".
  const std::u16string cipher = cipherResult(VORN_PA_JsonValue_Encrypt, plain);
  // Fixes the size for a 4-unit text, so that an empty or cut answer is not silently taken as the
  // expectation for all the cases below.
  EXPECT_EQ(cipher.size(), 10u);
  addCipherCases(cases, "Encrypt", VORN_PA_JsonValue_Encrypt, [plain] { return plain; }, cipher);
  addCipherCases(cases, "Decrypt", VORN_PA_JsonValue_Decrypt, [cipher] { return P(cipher); }, u"text");
  return cases;
}

// The table is built on first use, inside a running test, so an expectation that fails during
// building is reported by that test. Both tests then share the one table.
const std::vector<Case>& cases() {
  static const std::vector<Case> all = allCases();
  return all;
}

// Takes the part before the first colon: "GetString: null count" gives "GetString". Later colons
// do not matter, and a name without one is returned whole.
std::string exportOf(const Case& c) { return c.name.substr(0, c.name.find(':')); }

TEST(BadArguments, EveryCaseGivesItsAnswerAndChangesNothing) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    Fixture f;
    const JsonHandle docBefore = f.doc.get();
    // Record and fingerprint are taken before the check runs, since they are what the document is
    // compared with afterwards.
    const std::u16string before = fingerprint(f.doc.get());
    // Makes sure the case starts from the intended document. If the parse in the fixture failed,
    // the test ends here instead of blaming the case.
    ASSERT_EQ(compactText(f.doc.get()), kCompact);
    c.check(f);
    // This comparison holds for the successful cases too, so a case added to the table must leave
    // the document as it found it or restore it.
    EXPECT_TRUE(sameRecord(f.doc.get(), docBefore));
    EXPECT_EQ(N(fingerprint(f.doc.get())), N(before));
  }
}

// Compares the table with a list kept by hand. An export added to the list needs at least one
// case, and a case for a new export needs an entry in the list.
TEST(BadArguments, TheTableCoversEveryExport) {
  const std::set<std::string> exports = {
      "CreateJsonHandle", "DestroyJsonHandle", "ShareJsonHandle", "GetString",   "GetInt",
      "GetUInt",          "GetInt64",          "GetUInt64",       "GetDouble",   "GetBool",
      "IsNull",           "IsBool",            "IsInt",           "IsUInt",      "IsIntegral",
      "IsDouble",         "IsNumeric",         "IsString",        "IsArray",     "IsObject",
      "PutString",        "PutInt",            "PutUInt",         "PutInt64",    "PutUInt64",
      "PutDouble",        "PutBool",           "PutJsonHandle",   "GetAtIndex",  "GetAtKey",
      "isMember",         "GetSize",           "GetMemberNames",  "Clear",       "FastWriter",
      "StyleWriter",      "Reader",            "Encrypt",         "Decrypt",     "GetReaderError",
      "GetKind",          "FindAtKey",         "FindAtIndex",     "FindAtPointer", "RemoveAtKey",
      "RemoveAtIndex",    "GetComment",        "PutComment",      "ReaderUtf8",  "FastWriterUtf8",
      "StyleWriterUtf8"};
  // A set drops repeated names, so an entry typed twice in place of another would show up as a
  // smaller count.
  ASSERT_EQ(exports.size(), 51u);
  std::set<std::string> covered;
  for (const Case& c : cases()) {
    // A misspelt prefix is reported here with the full name of its case, which the comparison of
    // the two sets below would not give.
    EXPECT_EQ(exports.count(exportOf(c)), 1u) << c.name;
    covered.insert(exportOf(c));
  }
  // Equality also catches the other direction, an export in the list that has no case at all.
  EXPECT_EQ(covered, exports);
}

}  // namespace
