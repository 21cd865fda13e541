#pragma once
// What the command line asks for: a command with its operands and options,
// or a help text, or the version.

#include <string>
#include <vector>

namespace vornjson {

enum class Command { Format, Compact, Check, Get, Set, Del, Encrypt, Decrypt };

struct Invocation {
  enum class Action { Run, ShowToolHelp, ShowCommandHelp, ShowVersion };
  Action action = Action::Run;
  Command command = Command::Format;
  std::vector<std::string> operands;
  bool inPlace = false;  // --in-place of set and del
  bool lenient = false;  // --lenient: read documents as the library's Reader does
};

// Reads the arguments after the program name. An argument is an option when
// it starts with "--" or with "-" and a letter; "-" alone and negative
// numbers ("-1") are operands, and so is everything after "--". Throws a
// usage ToolError for an unknown command or option and for a wrong number of
// operands.
Invocation parseCommandLine(const std::vector<std::string>& arguments);

// The command's name as typed.
const char* commandName(Command command);

// The help texts; each ends with a line feed.
std::string toolHelp();
std::string commandHelp(Command command);

}  // namespace vornjson
