// vornjson end to end: the program is run as a user runs it, and its exit
// status, standard output, standard error and files are checked.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "run_tool.h"

namespace {

using tooltest::readBytes;
using tooltest::RunOptions;
using tooltest::RunResult;
using tooltest::runTool;
using tooltest::writeBytes;

// Every diagnostic is exactly one line.
void expectOneErrorLine(const RunResult& run, const std::string& context) {
  // Has to come first and has to stop here: for an empty string size() - 1 wraps round to npos,
  // which is also what find returns, so the comparison below would pass. ASSERT leaves only this
  // helper; the calling test goes on.
  ASSERT_FALSE(run.err.empty()) << context;
  // The first line feed is also the last character, so there is exactly one line and it is
  // complete.
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << context << ": " << run.err;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Gives each test a scratch folder of its own, made before the test body and removed after it.
// Tests put their inputs there through file(), and the --in-place tests list the folder afterwards
// to see that no temporary file stays behind.
class Tool : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder is made from the name of the running test, so a folder left behind by a stopped
    // run can be traced to its test.
    folder = tooltest::makeScratchFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  // The quotes keep a path with spaces in one piece for the shell. This also runs after a failed
  // ASSERT, since that only leaves the test body.
  void TearDown() override { std::system(("rm -rf '" + folder + "'").c_str()); }

  // Returns the full path, so a call can stand directly in an argument list or be used to build
  // the expected diagnostic.
  std::string file(const std::string& name, const std::string& bytes) {
    const std::string path = folder + "/" + name;
    writeBytes(path, bytes);
    return path;
  }

  std::string folder;
};

// The macro is a string literal supplied by the build and joins with the one beside it. The format
// and compact tests rely on the sample's wording, so changing that file can break them.
const char kSample[] = VORN_EXAMPLES_DIR "/sample.json";

// ---------------------------------------------------------------------------
// Command line

TEST_F(Tool, UsageErrorsExitWithTwoAndOneLine) {
  // Valid JSON, so none of the failures below can be blamed on the document's content.
  const std::string doc = file("doc.json", "{\"a\": 1}");
  // Holds faults of the command line and of the pointer's syntax, and files that cannot be opened
  // or read. They share status 2, unlike a bad document or a path with no value, which give 1.
  const struct {
    std::vector<std::string> arguments;
    const char* messagePart;
  } cases[] = {
      {{}, "no command given"},
      {{"frobnicate"}, "unknown command 'frobnicate'"},
      {{"--frobnicate"}, "unknown option '--frobnicate'"},
      {{"format", "--frobnicate"}, "unknown option '--frobnicate' for format"},
      {{"compact", "--in-place", doc}, "unknown option '--in-place' for compact"},
      {{"get", doc, "/a", "x"}, "too many arguments"},
      {{"get", doc}, "too few arguments; usage: vornjson get FILE POINTER"},
      {{"set", doc, "/a"}, "too few arguments"},
      {{"set", "-", "/a", "1", "--in-place"}, "--in-place needs a file"},
      {{"set", doc, "/a", "1", "--in-place", "--lenient"}, "--lenient cannot be used with --in-place"},
      {{"del", doc}, "too few arguments; usage: vornjson del FILE POINTER [--in-place]"},
      {{"del", doc, "/a", "/b"}, "too many arguments"},
      {{"del", "-", "/a", "--in-place"}, "--in-place needs a file"},
      {{"del", doc, "/a", "--in-place", "--lenient"}, "--lenient cannot be used with --in-place"},
      {{"del", doc, "a"}, "must be empty or start with '/'"},
      {{"del", doc, ""}, "names the whole document, which cannot be deleted"},
      {{"get", doc, "a"}, "must be empty or start with '/'"},
      {{"get", doc, "/a~2"}, "'~' not followed by 0 or 1"},
      {{"format", folder + "/absent.json"}, "absent.json: cannot open"},
      {{"format", folder}, "cannot read"},
  };
  for (const auto& c : cases) {
    std::string context;
    // Joins the arguments for the failure message. For the first row, without arguments, it stays
    // empty.
    for (const std::string& argument : c.arguments) context += argument + " ";
    const RunResult run = runTool(c.arguments);
    EXPECT_EQ(run.status, 2) << context;
    EXPECT_TRUE(run.out.empty()) << context;
    EXPECT_TRUE(contains(run.err, c.messagePart)) << context << ": " << run.err;
    // These errors belong to the tool and not to a place in a document, so the line starts with
    // the program's name.
    EXPECT_EQ(run.err.rfind("vornjson: ", 0), 0u) << context;
    expectOneErrorLine(run, context);
  }
}

TEST_F(Tool, HelpAndVersionGoToStandardOutput) {
  RunResult run = runTool({"--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(contains(run.out, "Usage: vornjson COMMAND"));
  EXPECT_TRUE(contains(run.out, "Exit status: 0 success; 1 invalid document"));
  // Help that was asked for is a result, not an error, so it can be piped without redirecting
  // standard error.
  EXPECT_TRUE(run.err.empty());

  run = runTool({"--version"});
  EXPECT_EQ(run.status, 0);
  // The version macro is a string literal from the build, joined here with its neighbours, so the
  // test follows a new version without an edit.
  EXPECT_EQ(run.out, "vornjson " VORN_PROJECT_VERSION "\n");

  for (const char* command : {"format", "compact", "check", "get", "set", "del", "encrypt", "decrypt"}) {
    // Help wins over anything else on the line, even missing operands.
    run = runTool({command, "--help"});
    // The commands are given no operands, which for `get` or `set` would otherwise be a usage
    // error with status 2.
    EXPECT_EQ(run.status, 0) << command;
    EXPECT_EQ(run.out.rfind(std::string("Usage: vornjson ") + command, 0), 0u) << command;
    EXPECT_TRUE(contains(run.out, "Exit status")) << command;
    // Three line feeds in a row would be two blank lines.
    EXPECT_FALSE(contains(run.out, "\n\n\n")) << command << ": a double blank line";
  }
}

// ---------------------------------------------------------------------------
// format and compact

TEST_F(Tool, FormatKeepsCommentsAndCompactDropsThem) {
  const RunResult indented = runTool({"format", kSample});
  // The steps further down feed this output back to the tool, so the test stops here if there is
  // none.
  ASSERT_EQ(indented.status, 0) << indented.err;
  EXPECT_TRUE(contains(indented.out, "/* A sample configuration."));
  EXPECT_TRUE(contains(indented.out, "\"workers\" : 4 // one per core\n"));
  // The literal is split before "e" because a hexadecimal escape takes in as many hex digits as
  // follow: \x9Fe would be one escape, too large for a char.
  EXPECT_TRUE(contains(indented.out, "\"greeting\" : \"Gr\xC3\xBC\xC3\x9F" "e, \xE4\xB8\x96\xE7\x95\x8C \xE2\x98\xBA\""));

  const RunResult compact = runTool({"compact", kSample});
  ASSERT_EQ(compact.status, 0) << compact.err;
  // Looks through the entire output, strings included, so the sample must not hold a string with
  // "//" in it, such as a web address.
  EXPECT_FALSE(contains(compact.out, "//"));
  // The one line feed is the final one: compact output is a single line.
  EXPECT_EQ(compact.out.find('\n'), compact.out.size() - 1);

  // The indented text reads back to the same document, and formats to itself.
  const std::string formatted = file("formatted.json", indented.out);
  // If formatting had changed or lost a value, the two compact forms would differ. Comments cannot
  // disturb the comparison, since compact drops them.
  EXPECT_EQ(runTool({"compact", formatted}).out, compact.out);
  // Formatting its own output must change nothing, so running it repeatedly on a file does not
  // make comments or spacing drift.
  EXPECT_EQ(runTool({"format", formatted}).out, indented.out);
}

TEST_F(Tool, ReadsStandardInputForDashOrNoFile) {
  RunOptions options;
  // The trailing comment tells the two commands apart: compact drops it, format keeps it.
  options.input = "[1, 2] // tail\n";
  // With no file operand the tool reads standard input, as it does for "-".
  EXPECT_EQ(runTool({"compact"}, options).out, "[1,2]\n");
  EXPECT_EQ(runTool({"compact", "-"}, options).out, "[1,2]\n");
  EXPECT_EQ(runTool({"format", "-"}, options).out, "[ 1, 2 ] // tail\n");
}

TEST_F(Tool, InvalidDocumentSaysWhereAndExitsWithOne) {
  const std::string bad = file("bad.json", "{\n  \"a\": [1,\n  2,, 3]\n}\n");
  for (const char* command : {"format", "compact"}) {
    const RunResult run = runTool({command, bad});
    EXPECT_EQ(run.status, 1) << command;
    EXPECT_TRUE(run.out.empty()) << command;
    // Here the place follows "vornjson: " and the path. Only the start is compared, so the wording
    // of the fault is left to the strict reading tests.
    EXPECT_EQ(run.err.rfind("vornjson: " + bad + ":3:5: ", 0), 0u) << run.err;
    expectOneErrorLine(run, command);
  }
}

TEST_F(Tool, FailingToWriteStandardOutputIsAnError) {
  RunOptions options;
  // On Linux, writes to this device fail as if the disk were full. The tool has to notice the
  // failed write before it exits, or a truncated result would pass for success.
  options.stdoutPath = "/dev/full";
  const RunResult run = runTool({"format", kSample}, options);
  // Status 2 and not 1, since the document itself is fine.
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(contains(run.err, "standard output: cannot write")) << run.err;
}

// ---------------------------------------------------------------------------
// Input encodings

TEST_F(Tool, AcceptsBomAndUtf16AndPrintsUtf8) {
  const std::string utf8 = "{\"k\": \"\xC3\xA9\xF0\x9F\x98\x80\"}";
  // The same for all four inputs: output is UTF-8 without a mark, whatever the input's encoding
  // was.
  const std::string expected = "{\"k\":\"\xC3\xA9\xF0\x9F\x98\x80\"}\n";
  // {"k": "é😀"} as UTF-16, little and big endian.
  const std::u16string units = u"{\"k\": \"\u00E9\U0001F600\"}";
  // Each string starts with its mark; the loop then adds the same units in both byte orders.
  std::string little = "\xFF\xFE", big = "\xFE\xFF";
  for (const char16_t unit : units) {
    // U+00E9 becomes E9 00 here and 00 E9 in the line below. The emoji is two units, and each of
    // them is split in the same way.
    little += {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
    big += {static_cast<char>(unit >> 8), static_cast<char>(unit & 0xFF)};
  }
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"plain.json", utf8}, {"bom.json", "\xEF\xBB\xBF" + utf8}, {"le.json", little}, {"be.json", big}};
  for (const auto& c : cases) {
    const RunResult run = runTool({"compact", file(c.name, c.bytes)});
    EXPECT_EQ(run.status, 0) << c.name << ": " << run.err;
    EXPECT_EQ(run.out, expected) << c.name;
    EXPECT_EQ(runTool({"check", file(c.name, c.bytes)}).status, 0) << c.name;
  }
}

TEST_F(Tool, InvalidUtf8NamesTheByteOffset) {
  // E9 is é in Latin-1, but in UTF-8 it opens a three-byte sequence, which the '"' behind it
  // cannot continue. Thirteen ASCII bytes precede it, so its offset is 13, counted from 0, and its
  // column 14, counted from 1.
  const std::string bad = file("latin1.json", "{\"name\": \"caf\xE9\"}");
  RunResult run = runTool({"format", bad});
  EXPECT_EQ(run.status, 1);
  // `format` puts the program's name before the path, while `check` below starts with the path
  // itself.
  EXPECT_EQ(run.err, "vornjson: " + bad + ":1:14: invalid UTF-8 at byte offset 13\n");

  run = runTool({"check", bad});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, bad + ":1:14: invalid UTF-8 at byte offset 13\n");

}

// UTF-16 without a byte-order mark is named as such, whatever characters it
// holds: NUL bytes stand at every other position.
TEST_F(Tool, Utf16WithoutBomIsRecognisedWhateverTheCharacters) {
  // Three of the texts go beyond ASCII. In the Chinese one, eight of the twelve units other than
  // the brackets and quotes at the ends would not have to be NUL-padded, so a guess that wants a
  // NUL in each pair would miss it.
  const struct {
    const char* name;
    std::u16string text;
    bool littleEndian;
  } cases[] = {
      {"ascii-le.json", u"[1]", true},
      {"ascii-be.json", u"[1]", false},
      {"accents-le.json", u"[\"caf\u00E9 \u00FC\"]", true},
      {"accents-be.json", u"{\"\u00E9\": 1}", false},
      {"cjk-le.json", u"{\"name\": \"\u4E16\u754C\u4E16\u754C\"}", true},
      {"emoji-be.json", u"[\"\U0001F600\"]", false},
  };
  for (const auto& c : cases) {
    std::string bytes;
    for (const char16_t unit : c.text) {
      const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
      // No mark is written in front, which is the point of the test. '[' becomes 5B 00 or 00 5B,
      // and the place of the NUL is what tells the two orders apart.
      bytes += c.littleEndian ? std::string{low, high} : std::string{high, low};
    }
    const RunResult run = runTool({"check", file(c.name, bytes)});
    EXPECT_EQ(run.status, 1) << c.name;
    // The message must name the right byte order as well, so that the user knows which mark is
    // needed.
    const std::string hint = std::string("(UTF-16 text needs a byte-order mark: this looks like UTF-16 ") +
                             (c.littleEndian ? "little" : "big") + "-endian without one)";
    EXPECT_TRUE(contains(run.err, hint)) << c.name << ": " << run.err;
  }
  // A UTF-8 text with one NUL byte is no UTF-16.
  const RunResult nul = runTool({"check", file("nul.json", std::string("[\"abc\", \"d\0\"]", 13))});
  // The line feed right after the offset shows that the message ends there, without the hint about
  // UTF-16. Ten bytes, `["abc", "d`, stand before the NUL.
  EXPECT_TRUE(contains(nul.err, "NUL character at byte offset 10\n")) << nul.err;
}

// ---------------------------------------------------------------------------
// check

TEST_F(Tool, CheckReportsEachBadFileOnOneLine) {
  // Comments before and after the root, the last one without a line end, must not count as faults.
  const std::string good = file("good.json", "// ok\n{\"a\": [1, 2]} // and a comment after it");
  const std::string scalar = file("scalar.json", "\"any kind of root\"");
  const std::string comma = file("comma.json", "[1,\n  2,, 3]");
  const std::string escape = file("escape.json", "{\"a\": \"\\q\"}");
  const std::string empty = file("empty.json", "");

  RunResult run = runTool({"check", good, scalar});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.out.empty());
  // Nothing is printed for good files, so a script can rely on the status alone.
  EXPECT_TRUE(run.err.empty());

  // The good file stands between bad ones to show that it adds no line and does not stop the run.
  run = runTool({"check", comma, good, escape, empty});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.out.empty());
  // In the order of the arguments. For the second comma in comma.json the place is 2:5; for the
  // escape only the line is fixed here; an empty file is reported at its very start.
  const std::vector<std::string> expectedStarts = {comma + ":2:5: ", escape + ":1:", empty + ":1:1: "};
  std::size_t lineStart = 0;
  for (const std::string& start : expectedStarts) {
    const std::size_t lineEnd = run.err.find('\n', lineStart);
    // Without this stop a missing line would make lineEnd npos, and lineStart would wrap to 0 and
    // read the first line again.
    ASSERT_NE(lineEnd, std::string::npos) << run.err;
    const std::string line = run.err.substr(lineStart, lineEnd - lineStart);
    EXPECT_EQ(line.rfind(start, 0), 0u) << line;
    // Asks for more than five characters after the place, so a line that gives a position but no
    // reason fails.
    EXPECT_GT(line.size(), start.size() + 5) << "the reader's message is missing: " << line;
    lineStart = lineEnd + 1;
  }
  // All of standard error has been used up, so no line beyond the three expected ones was written.
  EXPECT_EQ(lineStart, run.err.size()) << run.err;
}

TEST_F(Tool, CheckGoesOnAfterAnUnreadableFile) {
  const std::string comma = file("comma.json", "[1,,2]");
  // The unreadable file comes first, so the second message can only appear if the run goes on
  // after it.
  const RunResult run = runTool({"check", folder + "/absent.json", comma});
  // One file could not be read (2) and one is invalid (1); the higher status is the one returned.
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(contains(run.err, "vornjson: " + folder + "/absent.json: cannot open")) << run.err;
  // A fault in a document starts with its path, whereas the failure to open above starts with
  // "vornjson: ".
  EXPECT_TRUE(contains(run.err, comma + ":1:4: ")) << run.err;
}

TEST_F(Tool, CheckAppliesTheNestingBound) {
  const std::string deepest = file("deep1000.json", std::string(1000, '[') + std::string(1000, ']'));
  // Closed properly, so depth is the only thing wrong with it. The fault is at column 1001, the
  // first bracket beyond the bound.
  const std::string tooDeep = file("deep1001.json", std::string(1001, '[') + std::string(1001, ']'));
  EXPECT_EQ(runTool({"check", deepest}).status, 0);
  const RunResult run = runTool({"check", tooDeep});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err.rfind(tooDeep + ":1:1001: ", 0), 0u) << run.err;
}

// ---------------------------------------------------------------------------
// get

TEST_F(Tool, GetPrintsStringsPlainAndOtherValuesAsJson) {
  // Holds names that need care in a pointer: one with '/', one with '~', an empty one and one that
  // looks like an array index.
  const std::string original =
      "{\"s\": \"two\\nlines \\u00e9\", \"n\": 0.5, \"i\": -3, \"t\": true, \"z\": null,"
      " \"a\": [1, {\"b\": [2]}], \"o\": {}, \"a/b\": 1, \"m~n\": 2, \"\": \"empty name\", \"0\": \"zero\"}";
  const std::string doc = file("doc.json", original);
  // In a pointer ~1 stands for '/' and ~0 for '~'. "/" is the member with the empty name, not the
  // root, and "/0" finds the member "0" because its parent is an object. A string is printed
  // without quotes and with its escapes resolved, so /s gives two lines; 0.5 is written as 0.50.
  const struct {
    const char* pointer;
    const char* out;
  } cases[] = {
      {"/s", "two\nlines \xC3\xA9\n"}, {"/n", "0.50\n"},         {"/i", "-3\n"},
      {"/t", "true\n"},                {"/z", "null\n"},         {"/a", "[1,{\"b\":[2]}]\n"},
      {"/a/1/b/0", "2\n"},             {"/o", "{}\n"},           {"/a~1b", "1\n"},
      {"/m~0n", "2\n"},               {"/", "empty name\n"},   {"/0", "zero\n"},
  };
  for (const auto& c : cases) {
    const RunResult run = runTool({"get", doc, c.pointer});
    EXPECT_EQ(run.status, 0) << c.pointer << ": " << run.err;
    EXPECT_EQ(run.out, c.out) << c.pointer;
  }
  // The empty pointer names the whole document, and then the output is what `compact` gives.
  EXPECT_EQ(runTool({"get", doc, ""}).out, runTool({"compact", doc}).out);
  // `get` must leave its input as it was, byte for byte.
  EXPECT_EQ(readBytes(doc), original);
}

TEST_F(Tool, GetOfAMissingPathIsAnError) {
  const std::string original = "{\"a\": [1, 2], \"n\": null, \"o\": {}}";
  const std::string doc = file("doc.json", original);
  // The message names the first step that fails, not the whole pointer: for /o/x/y it is '/o/x'.
  // An index has no leading zero, so 01 is refused even though the array has an element 1, and
  // '-', which `set` takes as the place after the last element, names nothing that could be read.
  const struct {
    const char* pointer;
    const char* message;
  } cases[] = {
      {"/b", "no value at '/b': the document has no member 'b'"},
      {"/a/2", "no value at '/a/2': the array '/a' has 2 elements"},
      {"/a/01", "no value at '/a/01': '01' is not an index of the array '/a'"},
      {"/n/x", "no value at '/n/x': '/n' is null, not an array or object"},
      {"/a/0/x", "no value at '/a/0/x': '/a/0' is a number, not an array or object"},
      {"/a/-", "no value at '/a/-': '-' is not an index of the array '/a'"},
      {"/o/x/y", "no value at '/o/x': '/o' has no member 'x'"},
      {"/o/", "no value at '/o/': '/o' has no member ''"},
  };
  for (const auto& c : cases) {
    const RunResult run = runTool({"get", doc, c.pointer});
    EXPECT_EQ(run.status, 1) << c.pointer;
    EXPECT_TRUE(run.out.empty()) << c.pointer;
    // Compared in full. There is no line and column here, because the document is valid and only
    // the path leads nowhere.
    EXPECT_EQ(run.err, "vornjson: " + doc + ": " + c.message + "\n") << c.pointer;
  }
  EXPECT_EQ(readBytes(doc), original);
}

// ---------------------------------------------------------------------------
// set

TEST_F(Tool, SetReplacesOrAddsAndPrintsTheIndentedDocument) {
  const std::string doc = file("doc.json", "{\"a\": [1, 2], \"k\": 1 // kept\n}");
  // Each row starts from the same unchanged file, so the rows do not build on each other. Index 2
  // of a two-element array and '-' both append. The result lists members in the order of their
  // names, which is why "added" comes between "a" and "k", and -1.5 is written as -1.50.
  const struct {
    const char* pointer;
    const char* json;
    const char* compact;  // the document afterwards
  } cases[] = {
      {"/k", "\"new\"", "{\"a\":[1,2],\"k\":\"new\"}\n"},
      {"/added", "{\"x\": [true]}", "{\"a\":[1,2],\"added\":{\"x\":[true]},\"k\":1}\n"},
      {"/a/0", "null", "{\"a\":[null,2],\"k\":1}\n"},
      {"/a/2", "3", "{\"a\":[1,2,3],\"k\":1}\n"},
      {"/a/-", "-1.5", "{\"a\":[1,2,-1.50],\"k\":1}\n"},
      {"", "[0]", "[0]\n"},
  };
  for (const auto& c : cases) {
    const RunResult run = runTool({"set", doc, c.pointer, c.json});
    ASSERT_EQ(run.status, 0) << c.pointer << ": " << run.err;
    // The printed document is compacted before it is compared, so the rows check the content and
    // not the layout or the kept comment.
    const std::string result = file("result.json", run.out);
    EXPECT_EQ(runTool({"compact", result}).out, c.compact) << c.pointer;
  }
  // The replaced value keeps its comment, and the input file is unchanged.
  EXPECT_TRUE(contains(runTool({"set", doc, "/k", "2"}).out, "\"k\" : 2 // kept\n"));
  // Without --in-place the result goes to standard output only.
  EXPECT_EQ(readBytes(doc), "{\"a\": [1, 2], \"k\": 1 // kept\n}");
}

TEST_F(Tool, SetNeedsAnExistingParent) {
  const std::string original = "{\"a\": [1, 2], \"s\": \"x\"}";
  const std::string doc = file("doc.json", original);
  // Only the last step of a pointer may be new: /missing/x fails because nothing is created on the
  // way to it. /a/3 would leave a gap behind two elements. A malformed pointer is a usage error
  // with status 2, the other rows give 1.
  const struct {
    const char* pointer;
    const char* json;
    int status;
    const char* messagePart;
  } cases[] = {
      {"/missing/x", "1", 1, "no value at '/missing': the document has no member 'missing'"},
      {"/a/3", "1", 1, "cannot set '/a/3': the array '/a' has 2 elements; an index up to 2 or '-' is allowed"},
      {"/a/01", "1", 1, "cannot set '/a/01': '01' is not an index of the array '/a'"},
      {"/s/x", "1", 1, "cannot set '/s/x': '/s' is a string, not an array or object"},
      {"/a/0", "[1,", 1, "VALUE:1:4: the text ends inside an array"},
      {"/a/0", "", 1, "VALUE:1:1: the document is empty"},
      {"a", "1", 2, "must be empty or start with '/'"},
  };
  for (const auto& c : cases) {
    // The fault must be found before any file is touched, so --in-place changes neither the
    // message nor the status.
    for (const bool inPlace : {false, true}) {
      std::vector<std::string> arguments = {"set", doc, c.pointer, c.json};
      if (inPlace) arguments.push_back("--in-place");
      const RunResult run = runTool(arguments);
      EXPECT_EQ(run.status, c.status) << c.pointer;
      EXPECT_TRUE(run.out.empty()) << c.pointer;
      EXPECT_TRUE(contains(run.err, c.messagePart)) << c.pointer << ": " << run.err;
      expectOneErrorLine(run, c.pointer);
      // Checked after each run, since the next one reads the same file and would otherwise start
      // from a damaged document.
      EXPECT_EQ(readBytes(doc), original) << c.pointer;
    }
  }
  // The in-place attempts left no temporary file beside the document.
  EXPECT_EQ(tooltest::folderEntries(folder), std::vector<std::string>{"doc.json"});
}

TEST_F(Tool, SetInPlaceReplacesTheFile) {
  const std::string doc = file("doc.json", "// settings\n{\"k\": 1}\n");
  ::chmod(doc.c_str(), 0640);
  // Taken while the file still has its old content, so that both runs start from the same input
  // and must agree byte for byte.
  const std::string expected = runTool({"set", doc, "/k", "2"}).out;

  const RunResult run = runTool({"set", doc, "/k", "2", "--in-place"});
  EXPECT_EQ(run.status, 0) << run.err;
  // With --in-place the document goes to the file and not to standard output as well.
  EXPECT_TRUE(run.out.empty());
  EXPECT_EQ(readBytes(doc), expected);
  struct stat info {};
  ASSERT_EQ(::stat(doc.c_str(), &info), 0);
  // The mask keeps the permission bits with set-user-ID, set-group-ID and sticky, and drops the
  // file type that st_mode also holds. 0640 has to be carried over to the new file on purpose, as
  // a fresh file gets its mode from its creator.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(tooltest::folderEntries(folder), std::vector<std::string>{"doc.json"});
}

TEST_F(Tool, SetInPlaceThroughALinkReplacesTheLinkedFile) {
  const std::string doc = file("doc.json", "{\"k\": 1}");
  const std::string link = folder + "/link.json";
  // The target is relative and is resolved from the link's own folder, not from the folder the
  // tool runs in.
  ASSERT_EQ(::symlink("doc.json", link.c_str()), 0);
  ASSERT_EQ(runTool({"set", link, "/k", "2", "--in-place"}).status, 0);
  struct stat info {};
  // lstat describes the link itself; stat would follow it and report a regular file in any case. A
  // tool that renamed its new file over the link's path would fail here.
  ASSERT_EQ(::lstat(link.c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  // Read through the real name, so the new value has reached the linked file.
  EXPECT_EQ(runTool({"compact", doc}).out, "{\"k\":2}\n");
}

TEST_F(Tool, SetInPlaceKeepsTheFileEncoding) {
  // {"k": 1} as UTF-16 big endian with its byte-order mark.
  const std::string doc = file("doc.json", std::string("\xFE\xFF\0{\0\"\0k\0\"\0:\0" "1\0}", 16));
  // The same change without --in-place first, so a failure below can be put down to writing the
  // file.
  ASSERT_EQ(runTool({"set", doc, "/k", "\"\xC3\xA9\""}).status, 0);
  ASSERT_EQ(runTool({"set", doc, "/k", "\"\xC3\xA9\"", "--in-place"}).status, 0);
  const std::string bytes = readBytes(doc);
  ASSERT_GE(bytes.size(), 2u);
  // The mark comes back as FE FF, so neither the byte order nor the mark itself was lost.
  EXPECT_EQ(bytes.substr(0, 2), "\xFE\xFF");
  // The string "é" as three big-endian units, 00 22, 00 E9 and 00 22. The length 6 is needed
  // because the literal begins with a NUL.
  EXPECT_TRUE(contains(bytes, std::string("\0\"\0\xE9\0\"", 6)));
  EXPECT_EQ(runTool({"compact", doc}).out, "{\"k\":\"\xC3\xA9\"}\n");
}

TEST_F(Tool, SetInPlaceKeepsOwnerGroupAndMode) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
  const std::string doc = file("doc.json", "{\"k\": 1}\n");
  // Set-user-ID and set-group-ID bits too, which a change of owner clears.
  ASSERT_EQ(::chown(doc.c_str(), 4242, 4343), 0);
  // Has to follow the chown, which would clear the two upper bits again. The tool faces the same
  // order when it prepares the new file.
  ASSERT_EQ(::chmod(doc.c_str(), 06640), 0);
  const RunResult run = runTool({"set", doc, "/k", "2", "--in-place"});
  ASSERT_EQ(run.status, 0) << run.err;
  struct stat info {};
  ASSERT_EQ(::stat(doc.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 4242u);
  EXPECT_EQ(info.st_gid, 4343u);
  // Octal 6000 is set-user-ID and set-group-ID, and 0640 the ordinary permissions; all of them
  // must survive.
  EXPECT_EQ(info.st_mode & 07777, 06640u);
  EXPECT_EQ(runTool({"compact", doc}).out, "{\"k\":2}\n");
}

// A user who may write the folder but does not own the file cannot give the
// new file its owner: nothing is written.
TEST_F(Tool, SetInPlaceWritesNothingWhereTheOwnerCannotBeKept) {
  if (::geteuid() != 0) GTEST_SKIP() << "running the tool as another user needs root";
  std::string unreachable;
  // The other user must be able to pass through the folders above this one. Where that is not
  // possible the run would fail for a different reason, so the test is skipped.
  if (!tooltest::othersCanReach(folder, unreachable)) GTEST_SKIP() << "the test's folder: " << unreachable;
  const std::string original = "{\"k\": 1}\n";
  const std::string doc = file("doc.json", original);
  // Lets the other user create files here, which leaves the file's owner as the only obstacle.
  ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
  RunOptions options;
  // The tool runs under this user, while the file belongs to root, who runs the test.
  options.userId = 65534;
  const RunResult run = runTool({"set", doc, "/k", "2", "--in-place"}, options);
  EXPECT_EQ(run.status, 2) << run.err;
  EXPECT_EQ(run.err, "vornjson: " + doc +
                         ": cannot keep its owner and group (user 0, group 0) on the new file: Operation not "
                         "permitted (only a privileged user can give a file to another user or group); nothing "
                         "was written\n");
  // The owner has to be settled before the new file takes the old one's place, or the content
  // would already have changed when the error appears.
  EXPECT_EQ(readBytes(doc), original);
  EXPECT_EQ(tooltest::folderEntries(folder), std::vector<std::string>{"doc.json"});
}

TEST_F(Tool, SetInPlaceRefusesAFileWithSeveralHardLinks) {
  const std::string original = "{\"k\": 1}\n";
  const std::string doc = file("doc.json", original);
  // A second name for the same file. Putting a new file under doc.json would leave other.json with
  // the old one.
  ASSERT_EQ(::link(doc.c_str(), (folder + "/other.json").c_str()), 0);
  const RunResult run = runTool({"set", doc, "/k", "2", "--in-place"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "vornjson: " + doc +
                         ": has 2 hard links; replacing it would leave the other names with the old content, so "
                         "nothing was written\n");
  EXPECT_EQ(readBytes(doc), original);
  // The extra parentheses are needed because the preprocessor would otherwise split the macro's
  // arguments at the comma inside the braces.
  EXPECT_EQ(tooltest::folderEntries(folder), (std::vector<std::string>{"doc.json", "other.json"}));
}

TEST_F(Tool, SetInPlaceKeepsCrLfLineEnds) {
  // CR LF ends the lines and also stands inside the block comment, so the line breaks within
  // comments are covered too.
  const std::string doc = file("doc.json", "// settings\r\n{\r\n  \"k\": 1, // note\r\n  /* two\r\n  lines */ \"a\": [1]\r\n}\r\n");
  // The printed form, which uses plain line feeds. If a CR were left in it, the conversion below
  // would give CR CR LF and the comparison would fail.
  const std::string lineFeeds = runTool({"set", doc, "/k", "2"}).out;
  ASSERT_EQ(runTool({"set", doc, "/k", "2", "--in-place"}).status, 0);
  const std::string bytes = readBytes(doc);
  // The library's layout, with CR LF for each line feed and nothing else.
  std::string expected;
  // Each line feed becomes two bytes and any other byte is copied, for example "{\n" to "{\r\n".
  for (const char unit : lineFeeds) expected += unit == '\n' ? std::string("\r\n") : std::string(1, unit);
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(runTool({"compact", doc}).out, "{\"a\":[1],\"k\":2}\n");

  // Mostly line feeds: the file is written with line feeds.
  const std::string mixed = file("mixed.json", "{\n\"k\": 1,\n\"a\": 2\r\n}\n");
  // Three of the four line ends are LF and one is CR LF, so the majority decides and the single CR
  // must go as well.
  ASSERT_EQ(runTool({"set", mixed, "/k", "2", "--in-place"}).status, 0);
  EXPECT_EQ(readBytes(mixed).find('\r'), std::string::npos);
}

// The temporary's name is unique: a leftover of the fixed name an older
// version used, or anything else beside the file, is in no one's way.
TEST_F(Tool, SetInPlaceIsNotBlockedByWhatStandsBesideTheFile) {
  const std::string doc = file("doc.json", "{\"k\": 1}");
  const std::string leftover = doc + ".vornjson-tmp";
  // A folder and not a file, so that an attempt to create, overwrite or rename a file to this name
  // would fail.
  ASSERT_EQ(::mkdir(leftover.c_str(), 0755), 0);
  const RunResult run = runTool({"set", doc, "/k", "2", "--in-place"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(runTool({"compact", doc}).out, "{\"k\":2}\n");
  // The leftover is still there, so the tool did not clear it away, and its own temporary is gone.
  EXPECT_EQ(tooltest::folderEntries(folder), (std::vector<std::string>{"doc.json", "doc.json.vornjson-tmp"}));
}

// `ulimit -f` as a shell sets it: a write beyond the limit would raise
// SIGXFSZ, which the tool ignores so that the write fails with EFBIG, the
// temporary is removed and the message says why.
TEST_F(Tool, SetInPlaceBeyondTheFileSizeLimitWritesNothing) {
  // About 3000 bytes, already above the limit used below. The limit applies to what the tool
  // writes, not to what it reads.
  const std::string original = "{\"k\": \"" + std::string(3000, 'x') + "\"}";
  const std::string doc = file("doc.json", original);
  RunOptions options;
  options.fileSizeLimit = 1024;
  // The short array brings the new file under 1024 bytes, so the limit by itself does not get in
  // the way.
  const RunResult fits = runTool({"set", doc, "/k", "[1, 2, 3]", "--in-place"}, options);
  EXPECT_EQ(fits.status, 0) << fits.err;
  // The state that the failing run must leave alone. It is no longer `original`, since the first
  // run succeeded.
  const std::string shortened = readBytes(doc);
  // 2000 characters cannot fit in 1024, so the write to the temporary fails part of the way.
  const RunResult wide = runTool({"set", doc, "/k", "\"" + std::string(2000, 'y') + "\"", "--in-place"}, options);
  // No signal ended the tool. If SIGXFSZ had, there would be no message and the temporary would
  // stay behind.
  EXPECT_EQ(wide.signal, 0);
  EXPECT_EQ(wide.status, 2);
  // Compared only up to the fixed part of the temporary's name, because the rest differs from run
  // to run.
  EXPECT_EQ(wide.err.rfind("vornjson: " + doc + ": cannot write the new content to " + doc + ".vornjson-", 0), 0u)
      << wide.err;
  EXPECT_TRUE(contains(wide.err, ": File too large (the new content is larger than the file size limit, ulimit -f); "
                                 "nothing was written\n"))
      << wide.err;
  expectOneErrorLine(wide, "size limit");
  EXPECT_EQ(readBytes(doc), shortened);
  EXPECT_EQ(tooltest::folderEntries(folder), std::vector<std::string>{"doc.json"});
}

// ---------------------------------------------------------------------------
// encrypt and decrypt

TEST_F(Tool, EncryptAndDecryptRoundTrip) {
  // Has characters of one, two and four bytes in UTF-8, 12 bytes in all. The literal is split so
  // that the "e" is not taken into the escape before it.
  const std::string text = "Gr\xC3\xBC\xC3\x9F" "e \xF0\x9F\x98\x80";
  const RunResult encrypted = runTool({"encrypt", text});
  ASSERT_EQ(encrypted.status, 0) << encrypted.err;
  // Two uppercase digits per UTF-8 byte and one for the enciphered NUL.
  ASSERT_EQ(encrypted.out.size(), 2 * (text.size() + 1) + 1);
  // The first character that is no uppercase hex digit is the final line feed. With 12 bytes the
  // output is 2 * 13 + 1 = 27 characters long.
  EXPECT_EQ(encrypted.out.find_first_not_of("0123456789ABCDEF"), encrypted.out.size() - 1);
  const std::string cipher = encrypted.out.substr(0, encrypted.out.size() - 1);

  EXPECT_EQ(runTool({"decrypt", cipher}).out, text + "\n");
  // Standard input loses its final line break only.
  RunOptions options;
  options.input = text + "\n";
  // The same cipher text as for the argument, so the line feed at the end of the input was not
  // enciphered.
  EXPECT_EQ(runTool({"encrypt"}, options).out, encrypted.out);
  // CR LF at the end counts as one line break and goes as a whole; a CR left behind would not be a
  // hex digit.
  options.input = cipher + "\r\n";
  EXPECT_EQ(runTool({"decrypt", "-"}, options).out, text + "\n");
  // Lowercase digits decipher alike.
  std::string lower = cipher;
  // tolower is undefined for negative values, and char may be signed, hence the cast to unsigned
  // char.
  for (char& digit : lower) digit = static_cast<char>(std::tolower(static_cast<unsigned char>(digit)));
  EXPECT_EQ(runTool({"decrypt", lower}).out, text + "\n");
}

TEST_F(Tool, DecryptRefusesWhatIsNoCipherText) {
  const std::string emptyCipher = runTool({"encrypt", ""}).out;
  // The NUL is enciphered even for an empty text, which gives two digits and the line feed.
  ASSERT_EQ(emptyCipher.size(), 3u);
  // Passes the two digits without the line feed. The empty text comes back as a bare line end,
  // with status 0, so it is told apart from a refusal.
  const RunResult empty = runTool({"decrypt", emptyCipher.substr(0, 2)});
  EXPECT_EQ(empty.status, 0) << empty.err;
  EXPECT_EQ(empty.out, "\n");

  // In turn: no digits at all, although even an empty text has two; letters that are not hex
  // digits; a space between digits; and an odd number of digits, which cannot make whole bytes.
  for (const char* bad : {"", "zz", "12 34", "0"}) {
    const RunResult run = runTool({"decrypt", bad});
    EXPECT_EQ(run.status, 1) << bad;
    EXPECT_TRUE(contains(run.err, "not a cipher text of this library")) << bad << ": " << run.err;
    expectOneErrorLine(run, bad);
  }
}

}  // namespace
