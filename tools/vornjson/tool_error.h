#pragma once
// The failures the tool reports, each with the exit status it ends with.

#include <stdexcept>
#include <string>

namespace vornjson {

// Exit statuses, as the help text documents them.
enum ExitStatus : int {
  kExitSuccess = 0,
  kExitInvalid = 1,  // an invalid document, a missing path, a text that cannot be deciphered
  kExitTrouble = 2,  // a usage error, an input/output error, exhausted memory
};

// A failure that ends the command: a one-line message for standard error and
// the exit status.
class ToolError : public std::runtime_error {
 public:
  ToolError(ExitStatus status, const std::string& message)
      : std::runtime_error(message), status_(status) {}
  ExitStatus status() const noexcept { return status_; }

 private:
  ExitStatus status_;
};

inline ToolError invalidInput(const std::string& message) { return ToolError(kExitInvalid, message); }
inline ToolError usageError(const std::string& message) { return ToolError(kExitTrouble, message); }
inline ToolError ioError(const std::string& message) { return ToolError(kExitTrouble, message); }

}  // namespace vornjson
