// The help texts of the tool and of each command.

#include "command_line.h"

namespace vornjson {
namespace {

const char kInputNote[] =
    "Input is UTF-8 (a leading byte-order mark is skipped) or UTF-16 with a\n"
    "byte-order mark. Output is UTF-8.\n";

const char kExitNote[] =
    "Exit status: 0 success; 1 invalid document, missing path or text that\n"
    "cannot be deciphered; 2 usage error, input/output error or exhausted memory.\n";

}  // namespace

std::string toolHelp() {
  return std::string(
             "Usage: vornjson COMMAND [ARGUMENTS]\n"
             "       vornjson --help | --version\n"
             "\n"
             "Formats, checks, reads and edits JSON documents (comments allowed), and\n"
             "enciphers texts with the library's cipher.\n"
             "\n"
             "Commands:\n"
             "  format [FILE|-]           print the document indented, comments kept\n"
             "  compact [FILE|-]          print the document on one line, no comments\n"
             "  check FILE...             report each file that is not a valid document\n"
             "  get FILE POINTER          print the value at a JSON Pointer\n"
             "  set FILE POINTER JSON [--in-place]\n"
             "                            replace or add the value at a JSON Pointer\n"
             "  encrypt [TEXT|-]          print the cipher text of a text\n"
             "  decrypt [TEXT|-]          print the text of a cipher text\n"
             "\n"
             "A FILE of \"-\", or none where FILE is optional, is standard input.\n"
             "Arguments after \"--\" are never taken for options.\n") +
         kInputNote + "Errors go to standard error, one line each.\n" + kExitNote +
         "\n"
         "'vornjson COMMAND --help' describes a command.\n";
}

std::string commandHelp(Command command) {
  switch (command) {
    case Command::Format:
      return std::string(
                 "Usage: vornjson format [FILE|-]\n"
                 "\n"
                 "Prints the document indented by three spaces, with its comments. Short\n"
                 "arrays of scalars stay on one line.\n"
                 "\n") +
             kInputNote + kExitNote;
    case Command::Compact:
      return std::string(
                 "Usage: vornjson compact [FILE|-]\n"
                 "\n"
                 "Prints the document on one line without white space or comments.\n"
                 "\n") +
             kInputNote + kExitNote;
    case Command::Check:
      return std::string(
                 "Usage: vornjson check FILE...\n"
                 "\n"
                 "Reads every FILE (\"-\" is standard input) and prints nothing when all of\n"
                 "them are valid documents. For each one that is not, prints one line\n"
                 "FILE:LINE:COLUMN: message to standard error, where LINE and COLUMN start\n"
                 "at 1 and COLUMN counts UTF-16 units. A file that cannot be read is\n"
                 "reported and the others are still checked.\n"
                 "\n"
                 "Accepted: standard JSON, plus block and line comments, any kind of value\n"
                 "as the root, and anything after the root value (it is ignored). Arrays\n"
                 "and objects nest at most 1000 levels deep.\n"
                 "\n") +
             kInputNote +
             "Exit status: 0 every file is valid; 1 some file is not; 2 usage error, a\n"
             "file that cannot be read, or exhausted memory.\n";
    case Command::Get:
      return std::string(
                 "Usage: vornjson get FILE POINTER\n"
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
             kInputNote + kExitNote;
    case Command::Set:
      return std::string(
                 "Usage: vornjson set FILE POINTER JSON [--in-place]\n"
                 "\n"
                 "Stores the value JSON (a JSON text) at POINTER (a JSON Pointer, see\n"
                 "'vornjson get --help') and prints the document indented, comments kept.\n"
                 "The parent that POINTER names must exist: an object gets the member\n"
                 "added or replaced; an array gets the element at an index replaced, or\n"
                 "a new last element when the index equals its size or is \"-\". The\n"
                 "pointer \"\" replaces the whole document. A replaced value keeps its\n"
                 "comments.\n"
                 "\n"
                 "--in-place  writes the document back to FILE instead of printing it,\n"
                 "            in the encoding FILE had. The text goes to FILE.vornjson-tmp\n"
                 "            in the same folder first, which is then renamed over FILE,\n"
                 "            so FILE holds either its old or its new content, never part\n"
                 "            of one. If FILE.vornjson-tmp already exists, nothing is\n"
                 "            written.\n"
                 "\n"
                 "\n") +
             kInputNote + kExitNote;
    case Command::Encrypt:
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
  return toolHelp();
}

}  // namespace vornjson
