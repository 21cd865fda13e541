#pragma once
// What the tool needs from the operating system: its arguments as UTF-8,
// files, the standard streams and a safe in-place edit of a file. Each
// platform folder implements these; every failure throws an I/O ToolError
// with a one-line message naming the file.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vornjson {

// The command-line arguments after the program name, as UTF-8.
std::vector<std::string> commandLineArguments(int argc, char** argv);

// Prepares the process: standard streams in binary mode where the platform
// has another, and a write beyond the file size limit reported as an error
// rather than ending the process.
void prepareProcess();

// The whole content of a file, or of standard input.
std::string readFile(const std::string& path);
std::string readStandardInput();

// Reads a file a piece at a time, for a reader that needs never hold all of
// its bytes: `piece` is called with successive pieces and the file's size
// as it was when opened, and returns false to stop early. Returns false when
// stopped, and without reading anything when the path names no regular file
// (a pipe could not be read again by a reader that stops).
bool readFileInPieces(const std::string& path,
                      const std::function<bool(const char* bytes, std::size_t count, std::uint64_t fileSize)>& piece);

// Writes bytes to standard output or standard error and flushes them; a
// failure to write standard output throws, one to write standard error is
// ignored (there is nowhere left to report it).
void writeStandardOutput(const std::string& bytes);
void writeStandardError(const std::string& bytes);

// An in-place edit of one file, safe against a second editor, signals, a
// full disk and files that are not what they seem.
//
// Opening it refuses what is not a regular file ("FILE is not a regular
// file") and a file with several hard links (the new file would take only one
// name), takes an exclusive advisory lock on the file for the whole edit
// (waiting a bounded time for another edit to finish) and reads the file. A
// symbolic link is followed: the file it names is edited and the link stays.
//
// replace() writes the new bytes to a temporary file with a unique name in
// the same folder, gives it the old file's owner, group, permissions, access
// control list and extended attributes (on Windows its owner, ACL and
// attributes), flushes it, checks that the file is still the one that was
// read, and renames it over the file. Where anything cannot be kept, or the
// file changed meanwhile, nothing is written and the message says why. On any
// failure, and on SIGTERM, SIGINT or SIGHUP while the temporary exists, the
// temporary is removed; the file itself is never touched.
class FileEdit {
 public:
  explicit FileEdit(const std::string& path);
  ~FileEdit();
  FileEdit(const FileEdit&) = delete;
  FileEdit& operator=(const FileEdit&) = delete;

  // The file's content as read; moved out, so the caller may free it early.
  std::string takeBytes();
  void replace(const std::string& bytes);

  struct State;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace vornjson
