// The help texts of the tool and of each command.

#include "command_line.h"

namespace vornjson {
namespace {

// Part of every help text here. It ends without a blank line, so that the reading note or the exit
// status follows directly. Its promise of UTF-8 output is for what is printed: --in-place keeps
// the encoding of the file.
const char kInputNote[] =
    "Input is UTF-8 (a leading byte-order mark is skipped) or UTF-16 with a\n"
    "byte-order mark. Output is UTF-8.\n";

// Left out by check, which lists itself what it accepts and refuses, and by encrypt and decrypt,
// whose input is no JSON document. The doubled backslash makes the output show the escape as a
// user would type it.
const char kReadingNote[] =
    "Documents are read strictly: standard JSON (RFC 8259) with block and line\n"
    "comments wherever white space may stand, and nothing the library would\n"
    "keep otherwise than written (text after the value, \\u0000, numbers it\n"
    "cannot hold). --lenient reads as the library's Reader does instead.\n";

// Joined only to the texts of set and del. The 30 seconds repeat the fallback in lockWaitSeconds,
// so the two must change together. That function also falls back when the variable is empty,
// negative or not wholly a number: "5" waits 5 seconds, "5s" waits 30. The closing blank line
// separates this note from kInputNote.
const char kInPlaceNote[] =
    "--in-place  writes the document back to FILE instead of printing it,\n"
    "            in the encoding FILE had, with CR LF line ends if FILE's\n"
    "            lines ended so, and with FILE's owner, group, permissions,\n"
    "            access control list and extended attributes. The edit locks\n"
    "            FILE (flock) from the read to the write; another edit waits\n"
    "            for it (VORNJSON_LOCK_WAIT seconds, 30 by default). The text\n"
    "            goes to a new temporary file in the same folder, which is\n"
    "            then renamed over FILE, so FILE holds either its old or its\n"
    "            new content, never part of one; the temporary never stays\n"
    "            behind, even on SIGTERM, SIGINT or SIGHUP. Nothing is written\n"
    "            if FILE is not a regular file, has several hard links, was\n"
    "            changed by another program during the edit, or if what it\n"
    "            carries besides its text cannot be kept. It always reads\n"
    "            strictly: --lenient is refused with it.\n"
    "\n";

// Status 1 is for what the input is to blame for, 2 for trouble with the call or the machine. The
// text of check has its own version, because there 1 means that at least one of several files is
// invalid.
const char kExitNote[] =
    "Exit status: 0 success; 1 invalid document, missing path or text that\n"
    "cannot be deciphered; 2 usage error, input/output error or exhausted memory.\n";

}  // namespace

// Also what commandHelp falls back on. A new command needs a line in this list, a case in
// commandHelp and, if it reads documents, a place in the --lenient line.
std::string toolHelp() {
  // The std::string around the first literal makes each + below a string concatenation; two bare
  // character arrays cannot be added.
  return std::string(
             "Usage: vornjson COMMAND [ARGUMENTS]\n"
             "       vornjson --help | --version\n"
             "\n"
             "Formats, checks, reads and edits JSON documents (comments allowed), and\n"
             "enciphers texts with the library's cipher.\n"
             "\n"
             "Commands:\n"
             "  format [FILE|-]...        print each document indented, comments kept\n"
             "  compact [FILE|-]...       print each document on one line, no comments\n"
             "  check [FILE|-]...         report each file that is not a valid document\n"
             "  get FILE POINTER          print the value at a JSON Pointer\n"
             "  set FILE POINTER VALUE [--in-place]\n"
             "                            replace or add the value at a JSON Pointer\n"
             "  del FILE POINTER [--in-place]\n"
             "                            remove the member or element at a JSON Pointer\n"
             "  encrypt [TEXT|-]          print the cipher text of a text\n"
             "  decrypt [TEXT|-]          print the text of a cipher text\n"
             "\n"
             "A FILE of \"-\", or none where FILE is optional, is standard input.\n"
             "Arguments after \"--\" are never taken for options.\n"
             "format, compact, check, get, set and del take --lenient.\n") +
         kInputNote + kReadingNote + "Errors go to standard error, one line each.\n" + kExitNote +
         "\n"
         "'vornjson COMMAND --help' describes a command.\n";
}

// Builds each text from usage and description, then the shared notes that apply, in the order
// in-place, input, reading, exit status. The switch has no default, so a compiler that checks enum
// switches can point out a Command without a case.
std::string commandHelp(Command command) {
  switch (command) {
    case Command::Format:
      // The three spaces and the one-line arrays describe the printed layout, so a change to that
      // layout has to be repeated here.
      return std::string(
                 "Usage: vornjson format [FILE|-]... [--lenient]\n"
                 "\n"
                 "Prints the document indented by three spaces, with its comments. Short\n"
                 "arrays of scalars stay on one line. Several files are printed one after\n"
                 "the other; a file that fails is reported and the others still printed.\n"
                 "\n") +
             kInputNote + kReadingNote + kExitNote;
    case Command::Compact:
      return std::string(
                 "Usage: vornjson compact [FILE|-]... [--lenient]\n"
                 "\n"
                 "Prints the document on one line without white space or comments, one\n"
                 "line per file; a file that fails is reported and the others still\n"
                 "printed.\n"
                 "\n") +
             kInputNote + kReadingNote + kExitNote;
    case Command::Check:
      // The LINE:COLUMN: message part has the form that checkDocument gives its problem text. As
      // COLUMN counts UTF-16 units, a character beyond U+FFFF takes two: after a quote in column 1
      // and one such character, the next column is 4.
      return std::string(
                 "Usage: vornjson check [FILE|-]... [--lenient]\n"
                 "\n"
                 "Reads every FILE (\"-\", or no FILE, is standard input) and prints\n"
                 "nothing when all of them are valid documents. For each one that is not,\n"
                 "prints one line\n"
                 "FILE:LINE:COLUMN: message to standard error, where LINE and COLUMN start\n"
                 "at 1 and COLUMN counts UTF-16 units. A file that cannot be read is\n"
                 "reported and the others are still checked.\n"
                 "\n"
                 "Accepted: standard JSON (RFC 8259), any kind of value as the root, with\n"
                 "block and line comments wherever white space may stand, except inside an\n"
                 "empty array and between a member name and its ':' (the library reads no\n"
                 "comment there). Refused besides: \\u0000 and unpaired surrogates, integers\n"
                 "beyond 64 bits, reals beyond the range of a double, nesting deeper than\n"
                 "1000 levels and a member name used twice in one object, which the\n"
                 "library cannot keep as written.\n"
                 "\n"
                 "--lenient  accepts what the library's Reader accepts: text after the root\n"
                 "           value is ignored, \"1.2.3\" reads as 1.2, raw control characters\n"
                 "           pass, \\u0000 ends a string, and more (see the README).\n"
                 "\n") +
             kInputNote +
             "Exit status: 0 every file is valid; 1 some file is not; 2 usage error, a\n"
             "file that cannot be read, or exhausted memory.\n";
    case Command::Get:
      // JsonPointer decodes the escapes in one pass, so "/x~1y" names the member x/y, and "/~01"
      // names ~1 rather than /. Its parseIndex refuses an index such as "01".
      return std::string(
                 "Usage: vornjson get FILE POINTER [--lenient]\n"
                 "\n"
                 "Prints the value at POINTER, a JSON Pointer: \"\" is the whole document,\n"
                 "\"/a/0/b\" the member b of the first element of the member a. In a name\n"
                 "~1 stands for / and ~0 for ~. An array index is 0 or digits without a\n"
                 "leading zero.\n"
                 "\n"
                 "A string is printed as its plain text, another scalar as its JSON text,\n"
                 "an array or object compactly; each is followed by a line feed. A pointer\n"
                 "to nothing is an error, and nothing is added to the document to look it\n"
                 "up.\n"
                 "\n") +
             kInputNote + kReadingNote + kExitNote;
    case Command::Set:
      // The single quotes around "svc" are for the shell, which strips them and passes on the
      // double quotes that make it a JSON string. In an array of 3 elements, 0 to 2 replace, while
      // 3 or "-" appends. JsonPointer::parseIndex returns false for "-", so it has to be
      // recognised apart from the numbers.
      return std::string(
                 "Usage: vornjson set FILE POINTER VALUE [--in-place] [--lenient]\n"
                 "\n"
                 "Stores VALUE, a JSON text (a string needs its double quotes: '\"svc\"'),\n"
                 "at POINTER (a JSON Pointer, see 'vornjson get --help') and prints the\n"
                 "whole document indented, comments kept, in the library's own layout\n"
                 "(members in key order, numbers in the library's forms). The parent that\n"
                 "POINTER names must exist: an object gets the member added or replaced;\n"
                 "an array gets the element at an index replaced, or a new last element\n"
                 "when the index equals its size or is \"-\". The pointer \"\" replaces the\n"
                 "whole document. A replaced value keeps its comments.\n"
                 "\n") +
             kInPlaceNote + kInputNote + kReadingNote + kExitNote;
    case Command::Del:
      // As later elements move down, several deletions by index should go from the highest to the
      // lowest: once /1 is removed from [10,20,30], the value 30 stands at /1 and /2 names
      // nothing.
      return std::string(
                 "Usage: vornjson del FILE POINTER [--in-place] [--lenient]\n"
                 "\n"
                 "Removes the member or array element at POINTER (a JSON Pointer, see\n"
                 "'vornjson get --help') with everything inside it, and prints the whole\n"
                 "document indented, as set does. The later elements of an array move\n"
                 "down by one index. Every other value keeps its comments; the removed\n"
                 "value's comments go with it. A pointer to nothing is an error, as for\n"
                 "get, and the pointer \"\" cannot be deleted.\n"
                 "\n") +
             kInPlaceNote + kInputNote + kReadingNote + kExitNote;
    case Command::Encrypt:
      // Dropping the final line break lets piped text give the same result as that text passed as
      // an argument. Keep the caution about secrets when rewording this.
      return std::string(
                 "Usage: vornjson encrypt [TEXT|-]\n"
                 "\n"
                 "Prints the cipher text of TEXT, or of standard input without its final\n"
                 "line break: uppercase hexadecimal digits. The same text always gives the\n"
                 "same cipher text. This is obfuscation, not protection for secrets: the\n"
                 "cipher is RC4 under one key fixed when the library was built, and\n"
                 "nothing detects a changed cipher text.\n"
                 "\n") +
             kInputNote + kExitNote;
    case Command::Decrypt:
      // A text that cannot be deciphered ends with status 1, like an invalid document, not with 2.
      return std::string(
                 "Usage: vornjson decrypt [TEXT|-]\n"
                 "\n"
                 "Prints the text of the cipher text TEXT, or of standard input without\n"
                 "its final line break. Digits of either case are accepted. A cipher text\n"
                 "that was not made by a library with the same pass phrase, or that was\n"
                 "changed, is an error.\n"
                 "\n") +
             kInputNote + kExitNote;
  }
  // Reached only with a value that matches no case, so that the function returns a string on every
  // path.
  return toolHelp();
}

}  // namespace vornjson
