#pragma once
// The tool's commands. Each returns the exit status or throws a ToolError.

#include "command_line.h"

namespace vornjson {

int runCommand(const Invocation& invocation);

}  // namespace vornjson
