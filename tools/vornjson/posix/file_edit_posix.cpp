// The in-place edit on POSIX systems: an advisory lock (flock) held from the
// read to the rename, a check that the file was not changed behind the lock,
// and a unique temporary that no signal or failure leaves behind.

#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "edit_refusals.h"
#include "file_attributes.h"
#include "platform.h"
#include "posix_io.h"
#include "temporary_file.h"

namespace vornjson {

struct FileEdit::State {
  std::string path;    // as given, for messages
  std::string target;  // the file itself, through any symbolic links
  int fd = -1;         // open and locked for the whole edit
  struct stat read {}; // the file as it was read
  std::string bytes;

  ~State() {
    if (fd >= 0) ::close(fd);
  }
};

namespace {

using posix::failure;

double secondsNow() {
  timespec now {};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

bool sameContentStamp(const struct stat& a, const struct stat& b) {
  return sameFile(a, b) && a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
         a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

std::string realFileOf(const std::string& path) {
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved) == nullptr) throw failure(path, "cannot resolve", errno);
  return resolved;
}

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Opens the regular file at `state.target` without blocking on a FIFO or a
// device, and checks what it is before anything is read from it.
void openRegular(FileEdit::State& state) {
  struct stat named {};
  if (::stat(state.target.c_str(), &named) != 0) throw failure(state.path, "cannot examine", errno);
  if (!S_ISREG(named.st_mode)) throw notRegular(state.path);
  state.fd = ::open(state.target.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (state.fd < 0) throw failure(state.path, "cannot open", errno);
  if (::fstat(state.fd, &state.read) != 0) throw failure(state.path, "cannot examine", errno);
  if (!S_ISREG(state.read.st_mode)) throw notRegular(state.path);
  if (state.read.st_nlink > 1) {
    throw hasHardLinks(state.path, state.read.st_nlink);
  }
}

// Takes the lock, waiting for another edit to finish. That edit replaces the
// file, so the lock won may be on a file no longer at the path: then the new
// file is opened and locked instead.
void lockCurrentFile(FileEdit::State& state) {
  const double wait = lockWaitSeconds();
  const double deadline = secondsNow() + wait;
  for (;;) {
    openRegular(state);
    while (::flock(state.fd, LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK && errno != EINTR) throw failure(state.path, "cannot lock", errno);
      if (secondsNow() >= deadline) {
        throw lockWaitExpired(state.path, wait);
      }
      const timespec pause{0, 5 * 1000 * 1000};
      ::nanosleep(&pause, nullptr);
    }
    struct stat named {};
    if (::stat(state.target.c_str(), &named) == 0 && sameFile(named, state.read)) {
      // Examined again under the lock: the file may have changed while waiting.
      if (::fstat(state.fd, &state.read) != 0) throw failure(state.path, "cannot examine", errno);
      return;
    }
    ::close(state.fd);
    state.fd = -1;
  }
}

}  // namespace

FileEdit::FileEdit(const std::string& path) : state_(new State) {
  state_->path = path;
  state_->target = realFileOf(path);
  lockCurrentFile(*state_);
  state_->bytes = posix::readAll(state_->fd, path, static_cast<std::size_t>(state_->read.st_size));
}

FileEdit::~FileEdit() = default;

std::string FileEdit::takeBytes() { return std::move(state_->bytes); }

void FileEdit::replace(const std::string& bytes) {
  State& state = *state_;
  const std::string& path = state.path;
  posix::TemporaryFile temporary(state.target, path);
  const std::string notKept = posix::keepFileAttributes(state.fd, state.read, temporary.fd());
  if (!notKept.empty()) throw ioError(path + ": " + notKept + "; nothing was written");
  if (const int error = posix::writeAll(temporary.fd(), bytes)) {
    const std::string why = error == EFBIG ? " (the new content is larger than the file size limit, ulimit -f)"
                            : error == ENOSPC ? " (the disk is full)" : "";
    throw ioError(path + ": cannot write the new content to " + temporary.path() + ": " + posix::systemMessage(error) +
                  why + "; nothing was written");
  }
  if (::fsync(temporary.fd()) != 0) throw failure(path, "cannot flush " + temporary.path(), errno);
  if (const int error = temporary.close()) throw failure(path, "cannot close " + temporary.path(), error);

  // A program that ignores the lock may have written the file meanwhile.
  struct stat now {};
  if (::stat(state.target.c_str(), &now) != 0 || !sameContentStamp(now, state.read)) {
    throw ioError(changedWhileEditing(path));
  }
  if (const int error = temporary.renameTo(state.target)) {
    throw failure(path, "cannot rename " + temporary.path() + " over it", error);
  }
  // Make the rename itself durable; the file is already complete either way.
  const int folder = ::open(folderOf(state.target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
}

}  // namespace vornjson
