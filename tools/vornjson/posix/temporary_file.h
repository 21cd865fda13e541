#pragma once
// A temporary file with a unique name, removed on every way out: its
// destructor removes it unless it was renamed into place, and SIGTERM, SIGINT
// or SIGHUP while it exists remove it before the process ends by the signal,
// with the status that signal gives.

#include <string>

namespace vornjson {
namespace posix {

class TemporaryFile {
 public:
  // Creates "NEIGHBOUR.vornjson-XXXXXX" beside `neighbour`, open for writing,
  // mode 0600. Throws an I/O ToolError naming `subject` when it cannot.
  TemporaryFile(const std::string& neighbour, const std::string& subject);
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  int fd() const { return fd_; }
  const std::string& path() const { return path_; }

  // Closes the descriptor; returns 0 or the error number.
  int close();
  // Renames the file to `target`; returns 0 or the error number. After
  // success the file is no longer the temporary's to remove.
  int renameTo(const std::string& target);

 private:
  std::string path_;
  int fd_ = -1;
  bool placed_ = false;
};

}  // namespace posix
}  // namespace vornjson
