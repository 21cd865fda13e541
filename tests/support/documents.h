#pragma once
// A mid-size document that uses every feature of the text: comments in every
// slot, escapes, characters outside the Basic Multilingual Plane, integers at
// their bounds, reals, nesting, empty containers and long texts.

#include <string>

namespace vorn_test {

inline std::u16string midSizeDocument() {
  return u"/* catalogue, version 3 */\n"
         u"{\n"
         u"  \"name\" : \"Warehouse catalogue with a long enough name\", // same line\n"
         u"  \"version\" : 3,\n"
         u"  // before items\n"
         u"  \"items\" : [\n"
         u"    { \"id\" : 1, \"label\" : \"first item \\u00e9\\u4e2d\", \"price\" : 12.5,\n"
         u"      \"tags\" : [ \"red\", \"green\", \"blue\" ], \"stock\" : null },\n"
         u"    { \"id\" : 2147483648, \"label\" : \"second \\\"quoted\\\" \\\\ item\", \"price\" : -0.25,\n"
         u"      \"tags\" : [], \"stock\" : { \"north\" : 4, \"south\" : 0 } },\n"
         u"    { \"id\" : -9223372036854775808, \"label\" : \"emoji \\ud83d\\ude00 and \U0001F600\",\n"
         u"      \"price\" : 1e300, \"tags\" : [ [ 1, 2 ], [ 3 ], [] ], \"stock\" : true },\n"
         u"    /* before the fourth */ { \"id\" : 18446744073709551615, \"label\" : \"tab\\tnew\\nline\",\n"
         u"      \"price\" : 1.25e-5, \"tags\" : [ false ], \"stock\" : {} }\n"
         u"  ],\n"
         u"  \"matrix\" : [ [ 1, 2, 3 ], [ 4, 5, 6 ], [ 7, 8, 9 ] ],\n"
         u"  \"settings\" : {\n"
         u"    \"enabled\" : true, /* same line block */\n"
         u"    \"ratio\" : 0.75,\n"
         u"    \"limit\" : 4294967295,\n"
         u"    \"numberText\" : \"   1234567890123 and more\",\n"
         u"    \"nested\" : { \"deeper\" : { \"deepest\" : [ \"a long string at the bottom\" ] } }\n"
         u"  },\n"
         u"  \"escapes\" : \"\\/\\b\\f\\r\\\"\"\n"
         u"}\n"
         u"// after the root\n";
}

}  // namespace vorn_test
