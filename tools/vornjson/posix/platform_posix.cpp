// The tool's operating-system calls on POSIX systems.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform.h"
#include "tool_error.h"

namespace vornjson {
namespace {

std::string systemMessage(int error) { return std::strerror(error); }

ToolError failure(const std::string& subject, const std::string& what, int error) {
  return ioError(subject + ": " + what + ": " + systemMessage(error));
}

// Reads everything from an open descriptor.
std::string readAll(int fd, const std::string& subject) {
  std::string bytes;
  char chunk[65536];
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got > 0) {
      bytes.append(chunk, static_cast<std::size_t>(got));
    } else if (got == 0) {
      return bytes;
    } else if (errno != EINTR) {
      throw failure(subject, "cannot read", errno);
    }
  }
}

// Writes all bytes; returns 0 or the error number of the failed write.
int writeAll(int fd, const std::string& bytes) {
  const char* at = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t put = ::write(fd, at, left);
    if (put >= 0) {
      at += put;
      left -= static_cast<std::size_t>(put);
    } else if (errno != EINTR) {
      return errno;
    }
  }
  return 0;
}

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a path names, through any symbolic links, so that the link stays
// and the temporary lands in the folder of the file it replaces.
std::string realFileOf(const std::string& path) {
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved) == nullptr) throw failure(path, "cannot resolve", errno);
  return resolved;
}

// Gives the new file at `fd` the owner, group and mode of `original`, and
// returns an empty text, or what could not be kept and why. The owner and
// group come first, since changing them may clear the set-user-ID and
// set-group-ID bits. Only a privileged user may give a file another owner,
// and only the owner a group it is not a member of.
std::string keepOwnerAndMode(int fd, const struct stat& original) {
  struct stat created {};
  if (::fstat(fd, &created) != 0) return "cannot examine the new file: " + systemMessage(errno);
  if ((created.st_uid != original.st_uid || created.st_gid != original.st_gid) &&
      ::fchown(fd, original.st_uid, original.st_gid) != 0) {
    const int error = errno;
    return "cannot keep its owner and group (user " + std::to_string(original.st_uid) + ", group " +
           std::to_string(original.st_gid) + ") on the new file: " + systemMessage(error) +
           (error == EPERM ? " (only a privileged user can give a file to another user or group)" : "");
  }
  if (::fchmod(fd, original.st_mode & 07777) != 0) {
    return "cannot keep its permissions on the new file: " + systemMessage(errno);
  }
  return std::string();
}

}  // namespace

std::vector<std::string> commandLineArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

void prepareStandardStreams() {}

std::string readFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw failure(path, "cannot open", errno);
  try {
    std::string bytes = readAll(fd, path);
    ::close(fd);
    return bytes;
  } catch (...) {
    ::close(fd);
    throw;
  }
}

std::string readStandardInput() { return readAll(STDIN_FILENO, "standard input"); }

void writeStandardOutput(const std::string& bytes) {
  const int error = writeAll(STDOUT_FILENO, bytes);
  if (error != 0) throw failure("standard output", "cannot write", error);
}

void writeStandardError(const std::string& bytes) { writeAll(STDERR_FILENO, bytes); }

void replaceFile(const std::string& path, const std::string& bytes) {
  const std::string target = realFileOf(path);
  struct stat original {};
  if (::stat(target.c_str(), &original) != 0) throw failure(path, "cannot examine", errno);
  if (original.st_nlink > 1) {
    throw ioError(path + ": has " + std::to_string(original.st_nlink) +
                  " hard links; replacing it would leave the other names with the old content, so "
                  "nothing was written");
  }
  const std::string temporary = target + ".vornjson-tmp";

  // O_EXCL: never write into something that is already there, be it a
  // temporary of another run or anything else of that name.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    const int error = errno;
    if (error == EEXIST) {
      throw ioError(path + ": cannot create the temporary file " + temporary +
                    ": it already exists (another run is writing the file, or an interrupted one "
                    "left it behind)");
    }
    throw failure(path, "cannot create the temporary file " + temporary, error);
  }

  // From here on the temporary is ours: every failure removes it.
  const auto abandon = [&](const std::string& what, int error) {
    ::close(fd);
    ::unlink(temporary.c_str());
    return failure(path, what, error);
  };
  const std::string notKept = keepOwnerAndMode(fd, original);
  if (!notKept.empty()) {
    ::close(fd);
    ::unlink(temporary.c_str());
    throw ioError(path + ": " + notKept + "; nothing was written");
  }
  if (const int error = writeAll(fd, bytes)) throw abandon("cannot write " + temporary, error);
  if (::fsync(fd) != 0) throw abandon("cannot flush " + temporary, errno);
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    throw failure(path, "cannot close " + temporary, error);
  }
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    throw failure(path, "cannot rename " + temporary + " over it", error);
  }
  // Make the rename itself durable; the file is already complete either way.
  const int folder = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
}

}  // namespace vornjson
