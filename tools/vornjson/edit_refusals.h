#pragma once
// What an in-place edit waits for and the refusals it ends with, the same on
// every platform; the platform files decide when each applies.

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "tool_error.h"

namespace vornjson {

// How long an edit waits for another one to release the file, in seconds:
// VORNJSON_LOCK_WAIT when set to a number, else 30.
inline double lockWaitSeconds() {
  const char* setting = std::getenv("VORNJSON_LOCK_WAIT");
  if (setting != nullptr && *setting != '\0') {
    char* end = nullptr;
    const double seconds = std::strtod(setting, &end);
    if (*end == '\0' && seconds >= 0) return seconds;
  }
  return 30;
}

inline ToolError notRegular(const std::string& path) { return ioError(path + " is not a regular file"); }

// Replacing a file with several names would leave the others with the old
// content.
inline ToolError hasHardLinks(const std::string& path, std::uint64_t links) {
  return ioError(path + ": has " + std::to_string(links) +
                 " hard links; replacing it would leave the other names with the old content, so "
                 "nothing was written");
}

inline ToolError lockWaitExpired(const std::string& path, double seconds) {
  std::ostringstream waited;
  waited << seconds;
  return ioError(path + ": another program has been editing it for " + waited.str() +
                 " seconds (it holds its lock); nothing was written");
}

inline std::string changedWhileEditing(const std::string& path) {
  return path + " changed while it was being edited; nothing was written";
}

}  // namespace vornjson
