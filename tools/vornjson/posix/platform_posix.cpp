// The tool's operating-system calls on POSIX systems, except the in-place
// edit (file_edit_posix.cpp).

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform.h"
#include "posix_io.h"

namespace vornjson {
namespace posix {

std::string systemMessage(int error) { return std::strerror(error); }

ToolError failure(const std::string& subject, const std::string& what, int error) {
  return ioError(subject + ": " + what + ": " + systemMessage(error));
}

std::string readAll(int fd, const std::string& subject, std::size_t sizeHint) {
  std::string bytes;
  // One byte more than the hint, so that the read that finds the end does
  // not grow the buffer.
  if (sizeHint > 0) bytes.reserve(sizeHint + 1);
  char chunk[65536];
  for (;;) {
    const std::size_t room = bytes.capacity() - bytes.size();
    const std::size_t want = room >= sizeof chunk || room == 0 ? sizeof chunk : room;
    const ssize_t got = ::read(fd, chunk, want);
    if (got > 0) {
      bytes.append(chunk, static_cast<std::size_t>(got));
    } else if (got == 0) {
      return bytes;
    } else if (errno != EINTR) {
      throw failure(subject, "cannot read", errno);
    }
  }
}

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

}  // namespace posix

std::vector<std::string> commandLineArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

// A write beyond the file size limit (ulimit -f) would otherwise end the
// process by SIGXFSZ, before it can remove what it was writing.
void prepareProcess() { ::signal(SIGXFSZ, SIG_IGN); }

std::string readFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw posix::failure(path, "cannot open", errno);
  try {
    struct stat info {};
    const bool sized = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    std::string bytes = posix::readAll(fd, path, sized ? static_cast<std::size_t>(info.st_size) : 0);
    ::close(fd);
    return bytes;
  } catch (...) {
    ::close(fd);
    throw;
  }
}

bool readFileInPieces(const std::string& path,
                      const std::function<bool(const char*, std::size_t, std::uint64_t)>& piece) {
  // Examined before it is opened: opening a pipe would wait for its writer,
  // and closing it again would leave the writer without a reader.
  struct stat named {};
  if (::stat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw posix::failure(path, "cannot open", errno);
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return false;
  }
  const auto size = static_cast<std::uint64_t>(info.st_size);
  std::vector<char> chunk(std::size_t(1) << 20);
  for (;;) {
    const ssize_t got = ::read(fd, chunk.data(), chunk.size());
    if (got > 0) {
      if (!piece(chunk.data(), static_cast<std::size_t>(got), size)) break;
    } else if (got == 0) {
      ::close(fd);
      return true;
    } else if (errno != EINTR) {
      const int error = errno;
      ::close(fd);
      throw posix::failure(path, "cannot read", error);
    }
  }
  ::close(fd);
  return false;
}

std::string readStandardInput() { return posix::readAll(STDIN_FILENO, "standard input"); }

void writeStandardOutput(const std::string& bytes) {
  const int error = posix::writeAll(STDOUT_FILENO, bytes);
  if (error != 0) throw posix::failure("standard output", "cannot write", error);
}

void writeStandardError(const std::string& bytes) { posix::writeAll(STDERR_FILENO, bytes); }

}  // namespace vornjson
