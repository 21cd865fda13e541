/*
 * Turns the arguments after the program name into an Invocation or throws a usage error. A table
 * with one row per command holds its name, operand bounds and accepted options; the parser, its
 * error texts and commandName all draw on it. The first argument has to be a help or version
 * option or a command name, and the loop then sorts the rest, which may be mixed, into operands
 * and options. Operand count and option combinations are checked after the loop, once everything
 * has been read.
 */
#include "command_line.h"

#include <cstddef>

#include "tool_error.h"

namespace vornjson {
namespace {

struct CommandInfo {
  Command command;
  const char* name;
  // Both bounds are inclusive and count FILE as an operand; a minimum of 0 lets the command fall
  // back to standard input.
  std::size_t minOperands;
  std::size_t maxOperands;
  bool takesInPlace;
  bool readsJson;  // takes --lenient
  const char* synopsis;
};

// The largest size_t, so the test against maxOperands cannot fail for such a row.
constexpr std::size_t kAnyNumber = static_cast<std::size_t>(-1);

const CommandInfo kCommands[] = {
    {Command::Format, "format", 0, kAnyNumber, false, true, "vornjson format [FILE|-]... [--lenient]"},
    {Command::Compact, "compact", 0, kAnyNumber, false, true, "vornjson compact [FILE|-]... [--lenient]"},
    {Command::Check, "check", 0, kAnyNumber, false, true, "vornjson check [FILE|-]... [--lenient]"},
    {Command::Get, "get", 2, 2, false, true, "vornjson get FILE POINTER [--lenient]"},
    {Command::Set, "set", 3, 3, true, true, "vornjson set FILE POINTER VALUE [--in-place] [--lenient]"},
    {Command::Del, "del", 2, 2, true, true, "vornjson del FILE POINTER [--in-place] [--lenient]"},
    {Command::Encrypt, "encrypt", 0, 1, false, false, "vornjson encrypt [TEXT|-]"},
    {Command::Decrypt, "decrypt", 0, 1, false, false, "vornjson decrypt [TEXT|-]"},
};

// Searches by value, so rows need not follow the enum's order; a command without a row gets the
// first one.
const CommandInfo& infoOf(Command command) {
  for (const CommandInfo& info : kCommands) {
    if (info.command == command) return info;
  }
  return kCommands[0];
}

bool isOption(const std::string& argument) {
  if (argument.size() < 2 || argument[0] != '-') return false;
  const char second = argument[1];
  return second == '-' || (second >= 'a' && second <= 'z') || (second >= 'A' && second <= 'Z');
}

std::string seeHelp(const char* name) {
  return std::string(" (see 'vornjson ") + name + " --help')";
}

}  // namespace

const char* commandName(Command command) { return infoOf(command).name; }

Invocation parseCommandLine(const std::vector<std::string>& arguments) {
  Invocation invocation;
  if (arguments.empty()) throw usageError("no command given (see 'vornjson --help')");
  const std::string& first = arguments[0];
  if (first == "--help" || first == "-h") {
    invocation.action = Invocation::Action::ShowToolHelp;
    return invocation;
  }
  if (first == "--version") {
    invocation.action = Invocation::Action::ShowVersion;
    return invocation;
  }
  if (isOption(first)) throw usageError("unknown option '" + first + "' (see 'vornjson --help')");

  const CommandInfo* info = nullptr;
  for (const CommandInfo& candidate : kCommands) {
    if (first == candidate.name) info = &candidate;
  }
  if (info == nullptr) throw usageError("unknown command '" + first + "' (see 'vornjson --help')");
  invocation.command = info->command;

  bool optionsEnded = false;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Testing optionsEnded first makes "--lenient" after "--" an operand.
    if (optionsEnded || !isOption(argument)) {
      invocation.operands.push_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "--help" || argument == "-h") {
      // Returns before the operand count is checked, so "get --help" works without FILE and
      // POINTER.
      invocation.action = Invocation::Action::ShowCommandHelp;
      return invocation;
    } else if (argument == "--in-place" && info->takesInPlace) {
      // For a command whose row does not take the option, the test fails and the argument ends up
      // as an unknown option.
      invocation.inPlace = true;
    } else if (argument == "--lenient" && info->readsJson) {
      invocation.lenient = true;
    } else {
      throw usageError("unknown option '" + argument + "' for " + info->name + seeHelp(info->name));
    }
  }

  const std::size_t count = invocation.operands.size();
  // For example, "get a.json" has 1 operand, below its minimum of 2, and is reported as too few.
  if (count < info->minOperands || count > info->maxOperands) {
    throw usageError(std::string(count < info->minOperands ? "too few" : "too many") +
                     " arguments; usage: " + info->synopsis + seeHelp(info->name));
  }
  // operands[0] exists here: the rows that take --in-place need at least two operands, and the
  // count has already been checked.
  if (invocation.inPlace && invocation.operands[0] == "-") {
    throw usageError("--in-place needs a file, not standard input" + seeHelp(info->name));
  }
  // The lenient reading may drop part of a text (a second document, what
  // follows a NUL, digits of "1.2.3"); written back, that part would be lost.
  if (invocation.inPlace && invocation.lenient) {
    throw usageError("--lenient cannot be used with --in-place: an in-place edit always reads strictly, so "
                     "that it never writes back less than the file held" + seeHelp(info->name));
  }
  return invocation;
}

}  // namespace vornjson
