// vornjson: formats, checks, reads and edits JSON documents through the
// library's C interface, and enciphers texts with its cipher.

#include <exception>
#include <new>
#include <string>

#include "command_line.h"
#include "commands.h"
#include "platform.h"
#include "tool_error.h"

namespace {

// Errors are one line each: a line break inside a message would split it.
void reportError(const std::string& message) {
  std::string line = "vornjson: " + message;
  for (char& unit : line) {
    if (unit == '\n' || unit == '\r') unit = ' ';
  }
  vornjson::writeStandardError(line + "\n");
}

int run(int argc, char** argv) {
  using vornjson::Invocation;
  const Invocation invocation = vornjson::parseCommandLine(vornjson::commandLineArguments(argc, argv));
  switch (invocation.action) {
    case Invocation::Action::ShowToolHelp:
      vornjson::writeStandardOutput(vornjson::toolHelp());
      return vornjson::kExitSuccess;
    case Invocation::Action::ShowCommandHelp:
      vornjson::writeStandardOutput(vornjson::commandHelp(invocation.command));
      return vornjson::kExitSuccess;
    case Invocation::Action::ShowVersion:
      vornjson::writeStandardOutput("vornjson " VORNJSON_VERSION "\n");
      return vornjson::kExitSuccess;
    case Invocation::Action::Run:
      break;
  }
  return vornjson::runCommand(invocation);
}

}  // namespace

int main(int argc, char** argv) {
  vornjson::prepareProcess();
  try {
    return run(argc, argv);
  } catch (const vornjson::ToolError& error) {
    reportError(error.what());
    return error.status();
  } catch (const std::bad_alloc&) {
    reportError("out of memory");
  } catch (const std::exception& error) {
    reportError(std::string("unexpected failure: ") + error.what());
  }
  return vornjson::kExitTrouble;
}
