// vornjson del end to end: what it removes, what it refuses, and that an
// in-place delete keeps the other values' comments, the file's encoding and
// its line ends.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "run_tool.h"

namespace {

using tooltest::readBytes;
using tooltest::RunResult;
using tooltest::runTool;
using tooltest::writeBytes;

// Runs the tool's del command on small documents and checks its exit status, both output streams
// and the bytes left in the file. Each test writes its input into a scratch folder of its own
// through the Del fixture, then calls runTool with the path and a pointer. Without --in-place the
// result is printed and the file must not change; with it nothing is printed and the file holds
// the result. Content is compared in compact form, while comments, encodings and line ends are
// compared byte for byte.
bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Gives each test a folder that is made before its body and removed after it, also when an ASSERT
// ends the body early.
class Del : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = tooltest::makeScratchFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  // The single quotes keep a path with spaces one argument for the shell.
  void TearDown() override { std::system(("rm -rf '" + folder + "'").c_str()); }

  // Returns the full path to hand to the tool. The same name gives the same path again, so
  // compactOf reuses one result.json within a test.
  std::string file(const std::string& name, const std::string& bytes) {
    const std::string path = folder + "/" + name;
    writeBytes(path, bytes);
    return path;
  }

  // The document's compact text, as the tool reads it from `bytes`.
  std::string compactOf(const std::string& bytes) { return runTool({"compact", file("result.json", bytes)}).out; }

  std::string folder;
};

// The object "o" holds names that could pass for array positions ("0", "-"), the empty name, and
// names with / and ~, which a pointer must write as ~1 and ~0. The members are out of alphabetical
// order on purpose of the comparison: compact output lists them sorted, so "k" comes before "o"
// there.
const char kDocument[] =
    "{\"a\": [10, 20, 30], \"o\": {\"x\": 1, \"0\": 2, \"-\": 3, \"\": 4, \"a/b\": 5, \"m~n\": 6},"
    " \"deep\": [[1, [2, 3]]], \"k\": null}";

TEST_F(Del, RemovesTheMemberOrElementThePointerNames) {
  const std::string doc = file("doc.json", kDocument);
  // A pointer is followed one token at a time: /deep/0/1/0 goes to [1,[2,3]], then to [2,3], then
  // to the 2, and leaves [[1,[3]]].
  const struct {
    const char* pointer;
    const char* compact;  // the document afterwards
  } cases[] = {
      {"/k", "{\"a\":[10,20,30],\"deep\":[[1,[2,3]]],\"o\":{\"\":4,\"-\":3,\"0\":2,\"a/b\":5,\"m~n\":6,\"x\":1}}\n"},
      {"/a/0", "{\"a\":[20,30],\"deep\":[[1,[2,3]]],\"k\":null,\"o\":{\"\":4,\"-\":3,\"0\":2,\"a/b\":5,\"m~n\":6,\"x\":1}}\n"},
      {"/a/1", "{\"a\":[10,30],\"deep\":[[1,[2,3]]],\"k\":null,\"o\":{\"\":4,\"-\":3,\"0\":2,\"a/b\":5,\"m~n\":6,\"x\":1}}\n"},
      {"/a/2", "{\"a\":[10,20],\"deep\":[[1,[2,3]]],\"k\":null,\"o\":{\"\":4,\"-\":3,\"0\":2,\"a/b\":5,\"m~n\":6,\"x\":1}}\n"},
      {"/deep/0/1/0", "{\"a\":[10,20,30],\"deep\":[[1,[3]]],\"k\":null,\"o\":{\"\":4,\"-\":3,\"0\":2,\"a/b\":5,\"m~n\":6,\"x\":1}}\n"},
      {"/deep/0", "{\"a\":[10,20,30],\"deep\":[],\"k\":null,\"o\":{\"\":4,\"-\":3,\"0\":2,\"a/b\":5,\"m~n\":6,\"x\":1}}\n"},
      // In an object every token is a name: "0", "-" and "" as well.
      {"/o/0", "{\"a\":[10,20,30],\"deep\":[[1,[2,3]]],\"k\":null,\"o\":{\"\":4,\"-\":3,\"a/b\":5,\"m~n\":6,\"x\":1}}\n"},
      {"/o/-", "{\"a\":[10,20,30],\"deep\":[[1,[2,3]]],\"k\":null,\"o\":{\"\":4,\"0\":2,\"a/b\":5,\"m~n\":6,\"x\":1}}\n"},
      {"/o/", "{\"a\":[10,20,30],\"deep\":[[1,[2,3]]],\"k\":null,\"o\":{\"-\":3,\"0\":2,\"a/b\":5,\"m~n\":6,\"x\":1}}\n"},
      {"/o/a~1b", "{\"a\":[10,20,30],\"deep\":[[1,[2,3]]],\"k\":null,\"o\":{\"\":4,\"-\":3,\"0\":2,\"m~n\":6,\"x\":1}}\n"},
      {"/o/m~0n", "{\"a\":[10,20,30],\"deep\":[[1,[2,3]]],\"k\":null,\"o\":{\"\":4,\"-\":3,\"0\":2,\"a/b\":5,\"x\":1}}\n"},
      {"/o", "{\"a\":[10,20,30],\"deep\":[[1,[2,3]]],\"k\":null}\n"},
  };
  for (const auto& c : cases) {
    const RunResult run = runTool({"del", doc, c.pointer});
    ASSERT_EQ(run.status, 0) << c.pointer << ": " << run.err;
    EXPECT_TRUE(run.err.empty()) << c.pointer;
    // The printed text goes through the tool a second time, so it must parse, and its layout plays
    // no part in the comparison.
    EXPECT_EQ(compactOf(run.out), c.compact) << c.pointer;
  }
  EXPECT_EQ(readBytes(doc), kDocument);
}

// Exactly the message and status get gives for the same pointer, and the
// file stays as it was, with or without --in-place.
TEST_F(Del, APointerToNothingIsTheErrorGetReports) {
  const std::string doc = file("doc.json", kDocument);
  // The message names the first step that fails, so /nope/x is reported as '/nope'. 4294967296 is
  // 2 to the 32nd: cut to 32 bits it would become 0 and wrongly find an element. In /o/m~1n the
  // path stays escaped while the member name is shown decoded, 'm/n'.
  const struct {
    const char* pointer;
    const char* message;
  } cases[] = {
      {"/nope", "no value at '/nope': the document has no member 'nope'"},
      {"/nope/x", "no value at '/nope': the document has no member 'nope'"},
      {"/a/3", "no value at '/a/3': the array '/a' has 3 elements"},
      {"/a/-", "no value at '/a/-': '-' is not an index of the array '/a'"},
      {"/a/01", "no value at '/a/01': '01' is not an index of the array '/a'"},
      {"/a/4294967296", "no value at '/a/4294967296': the array '/a' has 3 elements"},
      {"/k/x", "no value at '/k/x': '/k' is null, not an array or object"},
      {"/a/0/x", "no value at '/a/0/x': '/a/0' is a number, not an array or object"},
      {"/o/m~1n", "no value at '/o/m~1n': '/o' has no member 'm/n'"},
      {"/deep/0/1/2", "no value at '/deep/0/1/2': the array '/deep/0/1' has 2 elements"},
  };
  for (const auto& c : cases) {
    // The message starts with the document's path, which depends on the scratch folder, so the
    // full line is built here.
    const std::string expected = "vornjson: " + doc + ": " + c.message + "\n";
    const RunResult get = runTool({"get", doc, c.pointer});
    EXPECT_EQ(get.status, 1) << c.pointer;
    EXPECT_EQ(get.err, expected) << c.pointer;
    for (const bool inPlace : {false, true}) {
      std::vector<std::string> arguments = {"del", doc, c.pointer};
      if (inPlace) arguments.push_back("--in-place");
      const RunResult run = runTool(arguments);
      EXPECT_EQ(run.status, 1) << c.pointer << (inPlace ? " --in-place" : "");
      EXPECT_TRUE(run.out.empty()) << c.pointer;
      EXPECT_EQ(run.err, expected) << c.pointer << (inPlace ? " --in-place" : "");
    }
  }
  EXPECT_EQ(readBytes(doc), kDocument);
  // The exact listing also catches a temporary file left behind by a refused in-place delete.
  EXPECT_EQ(tooltest::folderEntries(folder), std::vector<std::string>{"doc.json"});
}

TEST_F(Del, TheWholeDocumentCannotBeDeleted) {
  const std::string doc = file("doc.json", kDocument);
  for (const bool inPlace : {false, true}) {
    std::vector<std::string> arguments = {"del", doc, ""};
    if (inPlace) arguments.push_back("--in-place");
    const RunResult run = runTool(arguments);
    // Status 2 sets this refusal apart from the 1 given for a pointer that finds nothing, and its
    // message carries no file path.
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.out.empty());
    EXPECT_EQ(run.err,
              "vornjson: the pointer '' names the whole document, which cannot be deleted (to replace it: "
              "vornjson set FILE '' VALUE)\n");
  }
  EXPECT_EQ(readBytes(doc), kDocument);
  EXPECT_EQ(tooltest::folderEntries(folder), std::vector<std::string>{"doc.json"});
}

// The removed value's comment goes with it; every other comment stays on
// its value, also on the elements that move down by one.
TEST_F(Del, KeepsTheCommentsOfTheOtherValues) {
  // Comments stand in each kind of place here: at the head, before a name, after a value and after
  // the comma that follows a value.
  const std::string doc = file("doc.json",
                               "// head\n"
                               "{\n"
                               "  \"list\": [1, // one\n"
                               "    2, // two\n"
                               "    3 // three\n"
                               "  ],\n"
                               "  /* before k */ \"k\": true, // k's own\n"
                               "  \"z\": 0 // zed\n"
                               "}\n");
  // The expected texts use the tool's own layout, with three-space indents and sorted names, so
  // "k" moves ahead of "list". Deleting /k takes both of its comments along, the one before and
  // the one after.
  const struct {
    const char* pointer;
    const char* formatted;
  } cases[] = {
      {"/list/0",
       "// head\n{\n   /* before k */\n   \"k\" : true, // k's own\n   \"list\" : [\n      2, // two\n      3 // three\n   ],\n"
       "   \"z\" : 0 // zed\n}\n"},
      {"/list/1",
       "// head\n{\n   /* before k */\n   \"k\" : true, // k's own\n   \"list\" : [\n      1, // one\n      3 // three\n   ],\n"
       "   \"z\" : 0 // zed\n}\n"},
      {"/list/2",
       "// head\n{\n   /* before k */\n   \"k\" : true, // k's own\n   \"list\" : [\n      1, // one\n      2 // two\n   ],\n"
       "   \"z\" : 0 // zed\n}\n"},
      {"/k",
       "// head\n{\n   \"list\" : [\n      1, // one\n      2, // two\n      3 // three\n   ],\n"
       "   \"z\" : 0 // zed\n}\n"},
  };
  const std::string original = readBytes(doc);
  for (const auto& c : cases) {
    const RunResult printed = runTool({"del", doc, c.pointer});
    ASSERT_EQ(printed.status, 0) << c.pointer << ": " << printed.err;
    EXPECT_EQ(printed.out, c.formatted) << c.pointer;
    // In place, the file holds what was printed.
    const RunResult run = runTool({"del", doc, c.pointer, "--in-place"});
    ASSERT_EQ(run.status, 0) << c.pointer << ": " << run.err;
    EXPECT_TRUE(run.out.empty()) << c.pointer;
    EXPECT_EQ(readBytes(doc), c.formatted) << c.pointer;
    EXPECT_EQ(tooltest::folderEntries(folder), std::vector<std::string>{"doc.json"}) << c.pointer;
    // The in-place run has changed the file; without this the next pointer would be applied to an
    // already shortened document.
    writeBytes(doc, original);
  }
}

// UTF-16 code units of a UTF-8 text.
std::u16string utf16Of(const std::string& utf8) {
  std::u16string units;
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned char lead = static_cast<unsigned char>(utf8[i]);
    // The lead byte alone gives the length: 0xC3 means 2, 0xE2 means 3, 0xF0 means 4. The input
    // must be well formed, since nothing here checks the bytes that follow.
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // The shift leaves the lead's payload bits, 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. For C3
    // A9 that is 3, then 3 * 64 + 0x29 = 0xE9.
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    // Beyond the BMP a surrogate pair is needed: 0x1F600 less 0x10000 is 0xF600, whose upper bits
    // give 0xD83D and lower ten bits 0xDE00.
    if (code >= 0x10000) {
      units += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
      units += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      units += static_cast<char16_t>(code);
    }
    i += length;
  }
  return units;
}

enum class Form { Utf8, Utf8Bom, Utf16Le, Utf16Be };

// A UTF-8 text with line feeds as a file of that form and those line ends.
std::string fileBytes(const std::string& utf8, Form form, bool crLf) {
  std::string text;
  // Line ends are widened before encoding, so in UTF-16 the carriage return becomes a full unit
  // too. The text must hold bare line feeds only.
  for (const char unit : utf8) text += unit == '\n' && crLf ? std::string("\r\n") : std::string(1, unit);
  if (form == Form::Utf8) return text;
  if (form == Form::Utf8Bom) return "\xEF\xBB\xBF" + text;
  const bool little = form == Form::Utf16Le;
  std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
  for (const char16_t unit : utf16Of(text)) {
    // Splitting by value makes the result independent of the host's byte order: 0x00E9 is written
    // E9 00 or 00 E9. The braced strings below keep zero bytes, which a C string would end at.
    const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
    bytes += little ? std::string{low, high} : std::string{high, low};
  }
  return bytes;
}

TEST_F(Del, InPlaceKeepsTheEncodingAndTheLineEnds) {
  // The two-byte and four-byte characters make the encodings differ beyond ASCII; the latter
  // becomes a surrogate pair in UTF-16.
  const std::string text =
      "// caf\xC3\xA9\n{\n  \"list\": [1, 2, 3], // \xF0\x9F\x98\x80\n  \"name\": \"\xC3\xA9t\xC3\xA9\"\n}\n";
  const std::string plain = file("plain.json", text);
  const RunResult printed = runTool({"del", plain, "/list/1"});
  ASSERT_EQ(printed.status, 0) << printed.err;
  // The loop below measures every form against this printed text, so it is first checked to have
  // lost the 2 and kept the comment.
  ASSERT_TRUE(contains(printed.out, "[ 1, 3 ], // \xF0\x9F\x98\x80\n")) << printed.out;

  const struct {
    const char* name;
    Form form;
    bool crLf;
  } cases[] = {
      {"utf8-lf.json", Form::Utf8, false},          {"utf8-crlf.json", Form::Utf8, true},
      {"utf8-bom-lf.json", Form::Utf8Bom, false},   {"utf8-bom-crlf.json", Form::Utf8Bom, true},
      {"utf16le-lf.json", Form::Utf16Le, false},    {"utf16le-crlf.json", Form::Utf16Le, true},
      {"utf16be-lf.json", Form::Utf16Be, false},    {"utf16be-crlf.json", Form::Utf16Be, true},
  };
  for (const auto& c : cases) {
    const std::string doc = file(c.name, fileBytes(text, c.form, c.crLf));
    const RunResult run = runTool({"del", doc, "/list/1", "--in-place"});
    ASSERT_EQ(run.status, 0) << c.name << ": " << run.err;
    // Encoding the printed text in the input's own form makes a lost byte order mark, swapped
    // bytes or a changed line end show up as a difference.
    EXPECT_EQ(readBytes(doc), fileBytes(printed.out, c.form, c.crLf)) << c.name;
  }
}

}  // namespace
