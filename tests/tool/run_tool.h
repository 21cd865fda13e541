#pragma once
// Runs the vornjson program as a child process and collects what it did.

#include <sys/types.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tooltest {

struct RunOptions {
  std::string input;            // written to the tool's standard input
  std::string stdoutPath;       // when set, standard output goes to this file
  long fileSizeLimit = -1;      // when >= 0, the largest file the tool may write, in bytes
  std::string workingDirectory; // when set, the tool runs there
  long userId = -1;             // when >= 0, the tool runs as this user and group (needs root)
  std::vector<std::pair<std::string, std::string>> environment;  // variables set for the tool
  // Called in the test's process once the tool has started, with its id,
  // while the tool runs; standard input is fed only after it returns.
  std::function<void(pid_t)> whileRunning;
};

struct RunResult {
  int status = -1;  // the exit status, or -1 when the tool did not exit normally
  int signal = 0;   // the signal that ended the tool, or 0
  std::string out;
  std::string err;
};

// Runs the tool with `arguments` (the program name is added).
RunResult runTool(const std::vector<std::string>& arguments, const RunOptions& options = {});

// Whether `userId` can reach `path`: every folder above it lets others pass.
// When not, `why` names the folder that stops it.
bool othersCanReach(const std::string& path, std::string& why);

// Files for the tests: a fresh folder under the test's temporary folder.
std::string makeScratchFolder(const std::string& name);
void writeBytes(const std::string& path, const std::string& bytes);
std::string readBytes(const std::string& path);
// The names in a folder, sorted, without "." and "..".
std::vector<std::string> folderEntries(const std::string& folder);

}  // namespace tooltest
