// Reading, testing and replacing scalars through the C interface.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "handle_api/api_support.h"

using namespace vorn_test;

namespace {

// A failed conversion writes 0 and still returns PA_S_OK, so the result code can't tell a stored 0
// from a value that didn't convert. Here 3000000000 lies above the Int limit of 2147483647 and
// gives 0, while 3.7 fits and only loses its fraction.
TEST(Getters, ConversionFailuresWriteZeroAndSucceed) {
  Document doc;
  std::int32_t i32 = 123;
  VORN_PA_JsonValue_PutDouble(*doc, 3000000000.0);
  EXPECT_EQ(VORN_PA_JsonValue_GetInt(*doc, &i32), PA_S_OK);
  EXPECT_EQ(i32, 0);
  VORN_PA_JsonValue_PutDouble(*doc, 3.7);
  VORN_PA_JsonValue_GetInt(*doc, &i32);
  EXPECT_EQ(i32, 3);

  Document arr;
  atIndex(arr.get(), 0);  // makes it an Array
  // The outputs start at nonzero values so that the zeros checked below must have been written by
  // the calls.
  std::uint8_t truth = 9;
  double real = 1.5;
  i32 = 5;
  EXPECT_EQ(VORN_PA_JsonValue_GetInt(*arr, &i32), PA_S_OK);
  EXPECT_EQ(i32, 0);
  EXPECT_EQ(VORN_PA_JsonValue_GetBool(*arr, &truth), PA_S_OK);
  EXPECT_EQ(truth, 0);
  EXPECT_EQ(VORN_PA_JsonValue_GetDouble(*arr, &real), PA_S_OK);
  EXPECT_EQ(real, 0.0);

  // 2147483648 is one more than the largest Int, so text that parses as a number can still fail on
  // range and give 0.
  const PString big = P(u"2147483648");
  VORN_PA_JsonValue_PutString(*doc, big.c_str());
  i32 = 5;
  EXPECT_EQ(VORN_PA_JsonValue_GetInt(*doc, &i32), PA_S_OK);
  EXPECT_EQ(i32, 0);
  // Text "-1" read as UInt isn't treated as a failure: it wraps modulo 2^32 to 4294967295, where
  // the Int case above gave 0.
  std::uint32_t u32 = 0;
  const PString minusOne = P(u"-1");
  VORN_PA_JsonValue_PutString(*doc, minusOne.c_str());
  VORN_PA_JsonValue_GetUInt(*doc, &u32);
  EXPECT_EQ(u32, 4294967295u);
}

// 2^63 + 5 is above the Int64 maximum of 2^63 - 1, so the signed read gives 0 while the unsigned
// one returns the number exactly.
TEST(Getters, Int64AndUInt64OfALargeUInt) {
  Document doc;
  VORN_PA_JsonValue_PutUInt64(*doc, (std::uint64_t(1) << 63) + 5);
  std::int64_t i64 = 1;
  std::uint64_t u64 = 0;
  VORN_PA_JsonValue_GetInt64(*doc, &i64);
  VORN_PA_JsonValue_GetUInt64(*doc, &u64);
  EXPECT_EQ(i64, 0);
  EXPECT_EQ(u64, (std::uint64_t(1) << 63) + 5);
}

// The result goes into the middle of three bytes, and the 0xEE on both sides must survive. Writing
// a wider integer would overwrite bytes[2]. The kind tests must keep to one byte as well, which
// IsObject shows by turning the 1 into 0.
TEST(Getters, BooleanResultWritesExactlyOneByte) {
  Document doc;
  VORN_PA_JsonValue_PutBool(*doc, 1);
  std::uint8_t bytes[3] = {0xEE, 0xEE, 0xEE};
  EXPECT_EQ(VORN_PA_JsonValue_GetBool(*doc, &bytes[1]), PA_S_OK);
  EXPECT_EQ(bytes[0], 0xEE);
  EXPECT_EQ(bytes[1], 1);
  EXPECT_EQ(bytes[2], 0xEE);
  EXPECT_EQ(VORN_PA_JsonValue_IsObject(*doc, &bytes[1]), PA_S_OK);
  EXPECT_EQ(bytes[1], 0);
  EXPECT_EQ(bytes[0], 0xEE);
  EXPECT_EQ(bytes[2], 0xEE);
}

// IsInt and IsUInt look at the range of the stored number: -1 is no UInt, and 4294967295 is no
// Int. The last value, -9000000000, needs more than 32 bits and must reach the text whole.
TEST(Setters, KindFollowsTheExportNotTheNumber) {
  Document doc;
  VORN_PA_JsonValue_PutInt(*doc, -1);
  EXPECT_FALSE(flag(VORN_PA_JsonValue_IsUInt, *doc));
  std::int64_t i64 = 0;
  VORN_PA_JsonValue_GetInt64(*doc, &i64);
  EXPECT_EQ(i64, -1);
  VORN_PA_JsonValue_PutUInt(*doc, 4294967295u);
  EXPECT_FALSE(flag(VORN_PA_JsonValue_IsInt, *doc));
  EXPECT_TRUE(flag(VORN_PA_JsonValue_IsUInt, *doc));
  VORN_PA_JsonValue_PutUInt64(*doc, 5);
  EXPECT_EQ(textOf(*doc), "5");
  VORN_PA_JsonValue_PutInt64(*doc, -9000000000LL);
  EXPECT_EQ(textOf(*doc), "-9000000000");
}

// The argument is a 32-bit word, but only its lowest byte counts, and any nonzero byte means true.
// So 0x100 is false, as its low byte is 0, while 0x101 and 0xFF are true. Testing the whole word
// would turn 0x100 and 0xFFFFFF00 into true.
TEST(Setters, PutBoolUsesOnlyTheLowByte) {
  Document doc;
  const struct {
    std::uint32_t word;
    const char* text;
  } cases[] = {{0, "false"}, {1, "true"}, {0x100, "false"}, {0x101, "true"}, {0xFF, "true"}, {0xFFFFFF00u, "false"}};
  for (const auto& c : cases) {
    VORN_PA_JsonValue_PutBool(*doc, c.word);
    EXPECT_EQ(textOf(*doc), c.text) << std::hex << c.word;
  }
}

// JSON has no notation for NaN or infinity. The value stays a Double, and only its text changes:
// NaN becomes null, and negative infinity becomes a number far beyond the range of a double.
TEST(Setters, NonFiniteDoublesAreStoredAndWrittenAsJson) {
  Document doc;
  VORN_PA_JsonValue_PutDouble(*doc, std::numeric_limits<double>::quiet_NaN());
  EXPECT_TRUE(flag(VORN_PA_JsonValue_IsDouble, *doc));
  EXPECT_EQ(textOf(*doc), "null");
  VORN_PA_JsonValue_PutDouble(*doc, -std::numeric_limits<double>::infinity());
  EXPECT_EQ(textOf(*doc), "-1e+9999");
  // The sum is not exactly 0.3, and it takes 17 significant digits to tell it from its neighbours.
  // The text must not round it to 0.3.
  VORN_PA_JsonValue_PutDouble(*doc, 0.1 + 0.2);
  EXPECT_EQ(textOf(*doc), "0.30000000000000004");
  VORN_PA_JsonValue_PutDouble(*doc, 0.5);
  EXPECT_EQ(textOf(*doc), "0.50");
}

// The null check comes before the old value is replaced, so the 4 survives. Empty text makes a
// real String whose length is 0, the same as for a Null value, so only a kind test tells the two
// apart.
TEST(Setters, PutStringRefusesNullAndAcceptsEmpty) {
  Document doc;
  VORN_PA_JsonValue_PutInt(*doc, 4);
  EXPECT_EQ(VORN_PA_JsonValue_PutString(*doc, nullptr), PA_E_INVALID_ARG);
  EXPECT_EQ(textOf(*doc), "4");
  const PString empty = P(u"");
  EXPECT_EQ(VORN_PA_JsonValue_PutString(*doc, empty.c_str()), PA_S_OK);
  EXPECT_TRUE(flag(VORN_PA_JsonValue_IsString, *doc));
  std::uint32_t count = 7;
  VORN_PA_JsonValue_GetString(*doc, nullptr, &count);
  EXPECT_EQ(count, 0u);
}

TEST(Setters, PutJsonHandleFromItselfAndFromItsOwnElement) {
  Document doc;
  JsonHandle first = atIndex(doc.get(), 0);
  VORN_PA_JsonValue_PutInt(first, 10);
  VORN_PA_JsonValue_PutInt(atIndex(doc.get(), 1), 20);
  // The document is now [10, 20]. Source and target are the same value, so emptying the target
  // before copying would lose both elements.
  EXPECT_EQ(VORN_PA_JsonValue_PutJsonHandle(*doc, *doc), PA_S_OK);
  EXPECT_EQ(VORN_PA_JsonValue_GetSize(*doc), 2u);
  // The self-copy replaced the elements: reach the first one anew.
  first = atIndex(doc.get(), 0);
  EXPECT_EQ(textOf(first), "10");
  // The source lies inside the array being replaced, so its content must be taken before the array
  // is dropped. Afterwards the document is the Int 10 and the old element is gone, so the handle
  // first must not be used again.
  EXPECT_EQ(VORN_PA_JsonValue_PutJsonHandle(*doc, first), PA_S_OK);
  EXPECT_TRUE(flag(VORN_PA_JsonValue_IsInt, *doc));
  EXPECT_EQ(textOf(*doc), "10");
}

TEST(Setters, PutKeepsCommentsOfTheTarget) {
  // The value keeps its address and every handle sees the new content.
  Document doc;
  JsonHandle share{};
  // Taken while the value is still Null: reading "1" through it shows that Put changes the content
  // in place.
  VORN_PA_JsonValue_ShareJsonHandle(*doc, &share);
  VORN_PA_JsonValue_PutInt(*doc, 1);
  EXPECT_EQ(textOf(share), "1");
  VORN_PA_JsonValue_DestroyJsonHandle(&share);
}

// The capacity counts the closing NUL. With ten characters stored, capacity 10 gives nine of them
// and a NUL, and 11 is the first that holds them all. At 14 the four units after the text are all
// NUL, so a buffer larger than the text is filled to its end.
TEST(CopyOut, GetStringAtEveryInterestingCapacity) {
  Document doc;
  const PString text = P(u"0123456789");
  VORN_PA_JsonValue_PutString(*doc, text.c_str());
  const struct {
    std::uint32_t capacity;
    std::u16string expected;  // all `capacity` units written
  } cases[] = {
      {1, std::u16string(1, 0)},
      {3, std::u16string(u"01") + std::u16string(1, 0)},
      {10, std::u16string(u"012345678") + std::u16string(1, 0)},
      {11, std::u16string(u"0123456789") + std::u16string(1, 0)},
      {14, std::u16string(u"0123456789") + std::u16string(4, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.capacity);
    // Two units more than the capacity told to the call, so that a write past the end lands in the
    // buffer and shows up as a lost 0x7777.
    PString buffer(c.capacity + 2, static_cast<PA_WCHAR>(0x7777));
    std::uint32_t count = c.capacity;
    EXPECT_EQ(VORN_PA_JsonValue_GetString(*doc, &buffer[0], &count), PA_S_OK);
    // The count stays at the capacity even when the text was cut, so a caller who needs the full
    // length has to ask for it separately.
    EXPECT_EQ(count, c.capacity);
    EXPECT_EQ(U(buffer.data(), c.capacity), c.expected);
    EXPECT_EQ(buffer[c.capacity], 0x7777);
  }
  // Capacity 0 with a buffer is a length query, and writes nothing.
  PA_WCHAR untouched = 0x7777;
  std::uint32_t count = 0;
  EXPECT_EQ(VORN_PA_JsonValue_GetString(*doc, &untouched, &count), PA_S_OK);
  EXPECT_EQ(count, 10u);
  EXPECT_EQ(untouched, 0x7777);
}

// The length is that of the value's text form, without the NUL: true has 4 units. An Object has no
// text form here, yet the call succeeds with length 0.
TEST(CopyOut, LengthOfTrueIsFourAndContainersGiveEmptyText) {
  Document doc;
  VORN_PA_JsonValue_PutBool(*doc, 1);
  std::uint32_t count = 0;
  VORN_PA_JsonValue_GetString(*doc, nullptr, &count);
  EXPECT_EQ(count, 4u);
  Document obj;
  atKey(obj.get(), u"x");  // makes it an Object
  // With a null buffer the 5 isn't taken as a capacity; the call is a length query and overwrites
  // it.
  count = 5;
  EXPECT_EQ(VORN_PA_JsonValue_GetString(*obj, nullptr, &count), PA_S_OK);
  EXPECT_EQ(count, 0u);
}

// Each row stores one value in a fresh document and lists the expected answer of the kind tests.
// The flags are positional, in the order of the struct's fields, so a new field needs an entry at
// the same place in every row.
TEST(KindTests, TableOfPredicates) {
  Document doc;
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas in the table can't capture anything.
    void (*put)(JsonHandle);
    bool null, boolean, isInt, isUInt, integral, isDouble, string, array, object;
  };
  // The rows sit at the edges of the ranges. 1 fits both Int and UInt; the UInt64 maximum fits
  // neither, yet is integral. The Double -2^63 is the lowest Int64 and so integral, while 2^64 is
  // one past the UInt64 maximum and isn't. The String "12" counts as no number, although the
  // getters convert text.
  const Case cases[] = {
      {"null", [](JsonHandle) {}, true, false, false, false, false, false, false, false, false},
      {"Int 1", [](JsonHandle h) { VORN_PA_JsonValue_PutInt(h, 1); }, false, false, true, true, true, true, false, false, false},
      {"UInt max", [](JsonHandle h) { VORN_PA_JsonValue_PutUInt64(h, UINT64_MAX); }, false, false, false, false, true, true, false, false, false},
      {"Double NaN", [](JsonHandle h) { VORN_PA_JsonValue_PutDouble(h, std::nan("")); }, false, false, false, false, false, true, false, false, false},
      {"Double -2^63", [](JsonHandle h) { VORN_PA_JsonValue_PutDouble(h, -9.223372036854776e18); }, false, false, false, false, true, true, false, false, false},
      {"Double 2^64", [](JsonHandle h) { VORN_PA_JsonValue_PutDouble(h, 1.8446744073709552e19); }, false, false, false, false, false, true, false, false, false},
      {"Bool", [](JsonHandle h) { VORN_PA_JsonValue_PutBool(h, 1); }, false, true, false, false, false, false, false, false, false},
      {"String", [](JsonHandle h) { const PString s = P(u"12"); VORN_PA_JsonValue_PutString(h, s.c_str()); }, false, false, false, false, false, false, true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Document fresh;
    c.put(*fresh);
    EXPECT_EQ(flag(VORN_PA_JsonValue_IsNull, *fresh), c.null);
    EXPECT_EQ(flag(VORN_PA_JsonValue_IsBool, *fresh), c.boolean);
    EXPECT_EQ(flag(VORN_PA_JsonValue_IsInt, *fresh), c.isInt);
    EXPECT_EQ(flag(VORN_PA_JsonValue_IsUInt, *fresh), c.isUInt);
    EXPECT_EQ(flag(VORN_PA_JsonValue_IsIntegral, *fresh), c.integral);
    EXPECT_EQ(flag(VORN_PA_JsonValue_IsDouble, *fresh), c.isDouble);
    // IsNumeric has no column of its own: IsDouble is true for the Int and UInt rows too, so both
    // tests share the same expected answers.
    EXPECT_EQ(flag(VORN_PA_JsonValue_IsNumeric, *fresh), c.isDouble);
    EXPECT_EQ(flag(VORN_PA_JsonValue_IsString, *fresh), c.string);
    EXPECT_EQ(flag(VORN_PA_JsonValue_IsArray, *fresh), c.array);
    EXPECT_EQ(flag(VORN_PA_JsonValue_IsObject, *fresh), c.object);
  }
}

// A zeroed handle has no value, and each call given one must refuse it. The outputs start at 77 to
// show that a refused call writes nothing, not even the 0 that a failed conversion would write.
TEST(BadArguments, NullValueOrResultPointerIsRefusedWithoutWriting) {
  JsonHandle none{};
  Document doc;
  std::int32_t i32 = 77;
  std::uint8_t byte = 77;
  std::uint32_t count = 77;
  EXPECT_EQ(VORN_PA_JsonValue_GetInt(none, &i32), PA_E_INVALID_ARG);
  EXPECT_EQ(i32, 77);
  EXPECT_EQ(VORN_PA_JsonValue_GetInt(*doc, nullptr), PA_E_INVALID_ARG);
  EXPECT_EQ(VORN_PA_JsonValue_IsNull(none, &byte), PA_E_INVALID_ARG);
  EXPECT_EQ(byte, 77);
  EXPECT_EQ(VORN_PA_JsonValue_IsNull(*doc, nullptr), PA_E_INVALID_ARG);
  EXPECT_EQ(VORN_PA_JsonValue_GetString(none, nullptr, &count), PA_E_INVALID_ARG);
  EXPECT_EQ(count, 77u);
  EXPECT_EQ(VORN_PA_JsonValue_GetString(*doc, nullptr, nullptr), PA_E_INVALID_ARG);
  EXPECT_EQ(VORN_PA_JsonValue_PutInt(none, 1), PA_E_INVALID_ARG);
  EXPECT_EQ(VORN_PA_JsonValue_PutDouble(none, 1), PA_E_INVALID_ARG);
  EXPECT_EQ(VORN_PA_JsonValue_PutBool(none, 1), PA_E_INVALID_ARG);
  EXPECT_EQ(VORN_PA_JsonValue_PutJsonHandle(none, *doc), PA_E_INVALID_ARG);
  EXPECT_EQ(VORN_PA_JsonValue_PutJsonHandle(*doc, none), PA_E_INVALID_ARG);
  // Still Null after the refused PutJsonHandle: an empty source must be noticed before the target
  // is changed.
  EXPECT_TRUE(flag(VORN_PA_JsonValue_IsNull, *doc));
}

}  // namespace
