// vornjson reads strictly by default (RFC 8259 plus comments) and, with
// --lenient, exactly as the library's Reader does. Each case runs `check` on
// standard input both ways.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_tool.h"

namespace {

using tooltest::RunOptions;
using tooltest::RunResult;
using tooltest::runTool;

// One row of the table: a text and what each reading must say about it. The test compares the
// whole diagnostic, so a changed word in the tool's message, or a shifted column, fails the row.
struct ReadingCase {
  const char* input;
  // Lines and columns count from 1. In `[1+2]` the '+' is the third character, hence "1:3".
  const char* strict;   // "LINE:COLUMN: message" of the default reading
  const char* lenient;  // the same with --lenient; "" where the Reader accepts the text
};

const ReadingCase kRefusedByDefault[] = {
    // Numbers outside RFC 8259's grammar, which the Reader reads as something else.
    {"[1+2]", "1:3: malformed number: '+' after its end", ""},
    {"[0.1.2]", "1:5: malformed number: '.' after its end", ""},
    {"{\"price\": 1.2.3}", "1:14: malformed number: '.' after its end", ""},
    {"[1eE2]", "1:4: number has no digits in its exponent", ""},
    {"[-01]", "1:2: number has a leading zero", ""},
    {"[007]", "1:2: number has a leading zero", ""},
    {"[-.123]", "1:2: number has no digit before the decimal point", ""},
    {"[2.e3]", "1:4: number has no digits after the decimal point", ""},
    {"[1.]", "1:4: number has no digits after the decimal point", ""},
    {"[1e+]", "1:5: number has no digits in its exponent", ""},
    {"[-]", "1:2: '-' is not followed by a digit", "1:2: '-' is not a number."},
    {"+1", "1:1: a number cannot begin with '+'", "1:1: Syntax error: value, object or array expected."},
    {".5", "1:1: number has no digit before the decimal point",
     "1:1: Syntax error: value, object or array expected."},
    // Numbers the library cannot hold.
    {"18446744073709551616", "1:1: integer too large for the library (above 2^64-1)",
     "1:1: '18446744073709551616' is overflow."},
    {"[-9223372036854775809]", "1:2: integer too large for the library (below -2^63)",
     "1:2: '-9223372036854775809' is overflow."},
    {"[1e400]", "1:2: number too large for the library (beyond the range of a double)", ""},
    {"[-2.5e-400]", "1:2: number too close to zero for the library (it would read as 0)", ""},
    // NUL: the library's strings end at their first NUL.
    {"[\"a\\u0000b\"]",
     "1:4: \\u0000 in a string: the library's strings end at their first NUL, so this text cannot be kept", ""},
    {"{\"k\\u0000x\":1,\"k\":2}",
     "1:4: \\u0000 in a member name: the library's strings end at their first NUL, so this text cannot be kept",
     ""},
    // Surrogates escaped alone.
    {"[\"\\uD83D\\uD83D\"]",
     "1:3: \\uD83D is the first half of a surrogate pair, but no \\u escape of a second half (DC00 to DFFF) follows",
     ""},
    {"[\"\\uD800\\u0041\"]",
     "1:3: \\uD800 is the first half of a surrogate pair, but no \\u escape of a second half (DC00 to DFFF) follows",
     ""},
    {"[\"\\uD800x\"]",
     "1:3: \\uD800 is the first half of a surrogate pair, but no \\u escape of a second half (DC00 to DFFF) follows",
     "1:9: additional six characters expected to parse unicode surrogate pair."},
    {"[\"ab\\uDC00\"]", "1:5: \\uDC00 is the second half of a surrogate pair without a first half", ""},
    // Raw control characters in strings.
    {"[\"a\tb\"]", "1:4: control character U+0009 inside a string (write it as \\u0009)", ""},
    {"[\"a\nb\"]", "1:4: line break inside a string (write it as \\n, or is a closing '\"' missing?)", ""},
    {"{\"\x01\":1}", "1:3: control character U+0001 inside a string (write it as \\u0001)", ""},
    // Other escapes.
    {"[\"\\x\"]", "1:3: invalid escape '\\x' in a string (valid: \\\" \\\\ \\/ \\b \\f \\n \\r \\t \\uXXXX)",
     "1:5: Bad escape sequence in string"},
    {"[\"\\u12G4\"]", "1:3: '\\u' must be followed by four hexadecimal digits",
     "1:8: Bad unicode escape sequence in string: hexadecimal digit expected."},
    // Unterminated strings and comments, named as such.
    {"\"abc", "1:1: unterminated string", "1:1: Syntax error: value, object or array expected."},
    {"{\"a\": \"b\\\"}", "1:7: unterminated string", "1:7: Syntax error: value, object or array expected."},
    {"[1, /* two", "1:5: unterminated comment", "1:5: Syntax error: value, object or array expected."},
    {"{\"a\":\"b\"}/**", "1:10: unterminated comment", ""},
    {"[1] /", "1:5: '/' that does not begin a comment ('/*' or '//')", ""},
    // Anything after the root value.
    {"{\"id\":1}\n{\"id\":2}", "2:1: text after the end of the document", ""},
    {"{\"a\":1} x", "1:9: text after the end of the document", ""},
    {"[1]]", "1:4: text after the end of the document", ""},
    {"true false", "1:6: text after the end of the document", ""},
    // Empty texts.
    {"", "1:1: the document is empty", "1:1: Syntax error: value, object or array expected."},
    {"  // only a comment\n", "2:1: the document is empty", "2:1: Syntax error: value, object or array expected."},
    // Structure.
    {"[1,]", "1:4: a ',' before ']': a value must follow it", "1:4: Syntax error: value, object or array expected."},
    {"{\"a\":1,}", "1:8: a ',' before '}': a member name must follow it", "1:8: Missing '}' or object member name"},
    {"[1,,2]", "1:4: expected a value after ',', found ','", "1:4: Syntax error: value, object or array expected."},
    {"{a:1}", "1:2: member names need double quotes", "1:2: Missing '}' or object member name"},
    {"['a']", "1:2: strings need double quotes, not single quotes",
     "1:2: Syntax error: value, object or array expected."},
    {"[tru]", "1:2: 'tru' is not a JSON value (a string needs double quotes; true, false and null are lowercase)",
     "1:2: Syntax error: value, object or array expected."},
    {"[True]", "1:2: 'True' is not a JSON value (a string needs double quotes; true, false and null are lowercase)",
     "1:2: Syntax error: value, object or array expected."},
    {"[1 2]", "1:4: expected ',' or ']' after an array element, found '2'", "1:4: Missing ',' or ']' in array declaration"},
    {"{\"a\":1 \"b\":2}", "1:8: expected ',' or '}' after a member value, found '\"'",
     "1:8: Missing ',' or '}' in object declaration"},
    {"{\"a\" 1}", "1:6: expected ':' after the member name, found '1'", "1:6: Missing ':' after object member name"},
    {"[\n  1,\n  [2", "3:5: the text ends inside an array (']' is missing)",
     "3:5: Missing ',' or ']' in array declaration"},
    {"{\"a\":", "1:6: the text ends inside an object ('}' is missing)",
     "1:6: Syntax error: value, object or array expected."},
    // Comments in the two places the library's Reader takes none.
    {"[ /* c */ ]", "1:3: a comment inside an empty array, which the library cannot read",
     "1:11: Syntax error: value, object or array expected."},
    {"{\"a\" /* c */ : 1}", "1:6: a comment between a member name and its ':', which the library cannot read",
     "1:6: Missing ':' after object member name"},
    // A member name used twice: the library keeps only the last member.
    {"{\"a\":1,\"a\":2}", "1:8: duplicate member name \"a\" (first at 1:2); only the last would be kept", ""},
    {"{\"a\":1,\n \"\\u0061\":2}", "2:2: duplicate member name \"a\" (first at 1:2); only the last would be kept",
     ""},
    {"[{\"x\":{\"k\":1}, \"k\":[], \"x\":2}]",
     "1:24: duplicate member name \"x\" (first at 1:3); only the last would be kept", ""},
    // Past the count where the names are looked up in a map.
    {"{\"0\":0,\"1\":1,\"2\":2,\"3\":3,\"4\":4,\"5\":5,\"6\":6,\"7\":7,\"8\":8,\"9\":9,\"10\":0,\"11\":1,\"12\":2,"
     "\"13\":3,\"14\":4,\"15\":5,\"16\":6,\"17\":7,\"18\":8,\"\\u0031\\u0037\":9}",
     "1:125: duplicate member name \"17\" (first at 1:111); only the last would be kept", ""},
};

// Texts both readings accept: RFC 8259 with comments wherever white space may
// stand, and the edges of what the library holds.
const char* const kAcceptedBothWays[] = {
    "// a line comment\n{\"a\": [1, -0, 0.5, -1.5e-3, 2E+10, 1e308, 4.9e-324, 0.0e-999] /* end */}\n",
    "[18446744073709551615, -9223372036854775808, 9223372036854775807]",
    "{\"s\": \"\\\" \\\\ \\/ \\b \\f \\n \\r \\t \\u00e9 \\uD83D\\uDE00\", \"\\u0041\": null}",
    "/* before */ 42 /* after */",
    "\"a string root\"",
    "{ /* empty */ }",
    "[]",
    "[1,/* between */2 // line\n]",
    "{\"a\"  :/*after the colon*/1}",
    "\r\n[true]\r\n// end without a line break",
    // The same name in different objects, and names that only look alike.
    "[{\"a\":1}, {\"a\":2, \"b\":{\"a\":3}}, {\"A\":1, \"a\":2, \"a \":3, \"\\u00e9\":4, \"e\\u0301\":5}]",
};

// Names the failing row in an assertion message. The text is shown raw, so rows with a tab or a
// line break print them as they are.
std::string context(const char* input) { return std::string("input: ") + input; }

// Runs each row twice on the same standard input, first without and then with --lenient, and
// compares status and standard error in full.
TEST(StrictReading, RefusesWhatRfc8259RefusesAndSaysWhereAndWhy) {
  for (const ReadingCase& c : kRefusedByDefault) {
    RunOptions options;
    options.input = c.input;
    const RunResult strict = runTool({"check", "-"}, options);
    EXPECT_EQ(strict.status, 1) << context(c.input);
    // `check` begins its line with the name of the input, here <stdin>, and not with "vornjson: ".
    // Comparing the whole of standard error also shows that nothing follows the first fault.
    EXPECT_EQ(strict.err, std::string("<stdin>:") + c.strict + "\n") << context(c.input);

    const RunResult lenient = runTool({"check", "--lenient", "-"}, options);
    // An empty `lenient` selects both the silent output and status 0. `[1+2]` must give "" and 0,
    // while `[-]` must give "<stdin>:1:2: '-' is not a number." with a line end and 1.
    const std::string lenientError = *c.lenient == '\0' ? "" : std::string("<stdin>:") + c.lenient + "\n";
    EXPECT_EQ(lenient.status, *c.lenient == '\0' ? 0 : 1) << context(c.input);
    EXPECT_EQ(lenient.err, lenientError) << context(c.input);
  }
}

// Guards against a strict check that refuses too much. Each text must pass in both readings, so a
// text that only one of them takes belongs in the other table.
TEST(StrictReading, AcceptsStandardJsonWithCommentsBothWays) {
  for (const char* input : kAcceptedBothWays) {
    RunOptions options;
    options.input = input;
    for (const bool lenient : {false, true}) {
      std::vector<std::string> arguments = {"check", "-"};
      // Inserting behind the first element gives {"check", "--lenient", "-"}, with the option
      // ahead of the operand.
      if (lenient) arguments.insert(arguments.begin() + 1, "--lenient");
      const RunResult run = runTool(arguments, options);
      // The tool's own message is part of the failure text, since it says which rule refused the
      // input.
      EXPECT_EQ(run.status, 0) << context(input) << (lenient ? " (lenient)" : "") << ": " << run.err;
    }
  }
}

// The nesting bound is the library's: 1000 levels are read, 1001 refused, by
// the strict check itself (the Reader never sees the text).
TEST(StrictReading, NestingBoundIsTheLibrarys) {
  RunOptions options;
  // The deepest text that is read: 1000 arrays inside one another, all of them closed, so that
  // depth alone could be a reason to refuse it.
  options.input = std::string(1000, '[') + std::string(1000, ']');
  EXPECT_EQ(runTool({"check", "-"}, options).status, 0);
  // None of these arrays is closed, yet the expected message is about depth and not about a text
  // that ends inside an array. The bound therefore has to be checked when a bracket opens, before
  // the end of the text is reached.
  options.input = std::string(1001, '[');
  const RunResult run = runTool({"check", "-"}, options);
  EXPECT_EQ(run.status, 1);
  // rfind with position 0 matches only at the start, so this is a prefix test that leaves the rest
  // of the message free. Column 1001 is the first bracket beyond the bound.
  EXPECT_EQ(run.err.rfind("<stdin>:1:1001: arrays and objects nest more than 1000 levels deep", 0), 0u) << run.err;
}

// Every command that reads JSON reads strictly and writes nothing for a
// refused text; --lenient gives what the library makes of it.
TEST(StrictReading, EveryCommandThatReadsJsonRefusesByDefault) {
  // One faulty document is given to each command in turn. The arguments are otherwise in order, so
  // a refusal can only come from the document.
  RunOptions options;
  options.input = "{\"price\": 1.2.3}";
  // The value and pointer given to `set` are valid on their own, which keeps its failure about the
  // document and not about VALUE.
  const std::vector<std::vector<std::string>> commands = {
      {"format", "-"}, {"compact", "-"}, {"check", "-"}, {"get", "-", "/price"}, {"set", "-", "/n", "1"}};
  for (const std::vector<std::string>& command : commands) {
    const RunResult strict = runTool(command, options);
    EXPECT_EQ(strict.status, 1) << command[0];
    // Output must not begin before the whole document has been checked, or a script would receive
    // part of a result along with the error.
    EXPECT_TRUE(strict.out.empty()) << command[0];
    // Searched for instead of compared, because `check` starts the line with <stdin> while the
    // other commands put "vornjson: " before it. Column 14 is the second '.': the number begins at
    // column 11 and "1.2" takes three columns.
    EXPECT_NE(strict.err.find("<stdin>:1:14: malformed number: '.' after its end"), std::string::npos)
        << command[0] << ": " << strict.err;

    std::vector<std::string> lenientCommand = command;
    // Here the option comes last, behind the operands. Together with the tests above, which put it
    // ahead of "-", this shows that both places work.
    lenientCommand.push_back("--lenient");
    EXPECT_EQ(runTool(lenientCommand, options).status, 0) << command[0];
  }
  options.input = "{\"price\": 1.2.3}";
  // The lenient value is 1.2, written with two decimals, and the ".3" is gone without a word. This
  // is the silent change that the strict reading turns into an error.
  EXPECT_EQ(runTool({"get", "-", "/price", "--lenient"}, options).out, "1.20\n");
}

// UTF-16 input can hold a surrogate that pairs with nothing; written out as
// UTF-8 it would become U+FFFD, so it is refused, raw as escaped.
TEST(StrictReading, RefusesRawUnpairedSurrogatesOfUtf16Input) {
  // The texts are u16string because a lone surrogate has no valid UTF-8 form and so could not be
  // given to the tool in that encoding. In the second case the two halves stand in the wrong
  // order, so neither pairs and the first is reported.
  const struct {
    std::u16string text;
    const char* strict;
  } cases[] = {
      {u"[\"a\xD800\"]", "<stdin>:1:4: unpaired surrogate U+D800 in a string, which is no character\n"},
      {u"[\"\xDC00\xD800\"]", "<stdin>:1:3: unpaired surrogate U+DC00 in a string, which is no character\n"},
      {u"[1] // \xD800", "<stdin>:1:8: unpaired surrogate U+D800 in a comment\n"},
  };
  for (const auto& c : cases) {
    RunOptions options;
    // The little-endian byte-order mark, without which the tool does not take the bytes for
    // UTF-16.
    options.input = "\xFF\xFE";
    // Low byte first, to agree with the mark: the unit D800 becomes the bytes 00 D8. The casts are
    // needed because a braced list does not allow narrowing to char.
    for (const char16_t unit : c.text) options.input += {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
    const RunResult strict = runTool({"check", "-"}, options);
    EXPECT_EQ(strict.status, 1) << c.strict;
    // The expected strings already hold the prefix and the line end. The columns count units of
    // the text without the mark, so in `["a` followed by D800 the surrogate is at column 4.
    EXPECT_EQ(strict.err, c.strict);
    // The lenient reading lets the lone surrogate pass, even in the comment.
    EXPECT_EQ(runTool({"check", "--lenient", "-"}, options).status, 0) << c.strict;
  }
  // A pair is a character: [ " D83D DE00 " ] in UTF-16 little-endian.
  RunOptions pair;
  // The length is given because the literal holds NUL bytes; without it the string would end after
  // "[", at 3 bytes. The 14 bytes are 2 for the mark and 2 for each of the six units.
  pair.input = std::string("\xFF\xFE[\0\"\0\x3D\xD8\x00\xDE\"\0]\0", 14);
  EXPECT_EQ(runTool({"check", "-"}, pair).status, 0);
}

// VALUE goes through the same strict reading as a document, but its faults are located in "VALUE"
// and carry a hint about quoting.
TEST(StrictReading, SetReadsItsValueStrictlyAndExplainsThatItIsJson) {
  RunOptions options;
  // A valid document, so that the errors below can only be about VALUE.
  options.input = "{\"name\": \"x\"}";
  // A bare word such as svc gets a hint that spells out the quoted form to type. The other two are
  // not single words, and get the general reminder that a string needs double quotes.
  const struct {
    const char* value;
    const char* error;
  } cases[] = {
      {"svc",
       "vornjson: VALUE:1:1: 'svc' is not a JSON value (a string needs double quotes; true, false and null are "
       "lowercase); VALUE is JSON: to set the string svc, give '\"svc\"'\n"},
      {"[1+2]", "vornjson: VALUE:1:3: malformed number: '+' after its end; VALUE is JSON (a string needs double "
                "quotes)\n"},
      {"1 2", "vornjson: VALUE:1:3: text after the end of the document; VALUE is JSON (a string needs double "
              "quotes)\n"},
  };
  for (const auto& c : cases) {
    const RunResult run = runTool({"set", "-", "/name", c.value}, options);
    EXPECT_EQ(run.status, 1) << c.value;
    // A refused value must not let the unchanged document through to standard output, where it
    // could pass for a result.
    EXPECT_TRUE(run.out.empty()) << c.value;
    EXPECT_EQ(run.err, c.error) << c.value;
  }
  // --lenient covers VALUE as well as the document. The same `[1+2]` that was refused above is now
  // taken, and is written as an array with the one number 1.0.
  const RunResult lenient = runTool({"set", "-", "/name", "[1+2]", "--lenient"}, options);
  EXPECT_EQ(lenient.status, 0) << lenient.err;
  EXPECT_NE(lenient.out.find("[ 1.0 ]"), std::string::npos) << lenient.out;
}

}  // namespace
