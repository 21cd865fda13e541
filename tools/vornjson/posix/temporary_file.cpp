#include "temporary_file.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "posix_io.h"

namespace vornjson {
namespace posix {
namespace {

constexpr int kCleanupSignals[] = {SIGTERM, SIGINT, SIGHUP};

// What the signal handler removes. Only one temporary exists at a time; the
// name is copied into fixed storage since a handler may not allocate.
char gPendingPath[PATH_MAX + 32];
volatile sig_atomic_t gHasPending = 0;

extern "C" void removePendingAndEnd(int signal) {
  if (gHasPending) ::unlink(gPendingPath);
  // The default action ends the process with the signal's own status once
  // the handler returns and the signal is no longer blocked.
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

sigset_t cleanupSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : kCleanupSignals) sigaddset(&set, signal);
  return set;
}

// Blocks the cleanup signals for its lifetime, so that the handler never
// sees the temporary half recorded.
class SignalsHeld {
 public:
  SignalsHeld() {
    const sigset_t set = cleanupSignalSet();
    ::sigprocmask(SIG_BLOCK, &set, &previous_);
  }
  ~SignalsHeld() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }

 private:
  sigset_t previous_;
};

void installHandlers() {
  struct sigaction action {};
  action.sa_handler = removePendingAndEnd;
  sigemptyset(&action.sa_mask);
  for (const int signal : kCleanupSignals) {
    struct sigaction previous {};
    ::sigaction(signal, nullptr, &previous);
    // A signal the caller chose to ignore (nohup) stays ignored.
    if (previous.sa_handler != SIG_IGN) ::sigaction(signal, &action, nullptr);
  }
}

}  // namespace

TemporaryFile::TemporaryFile(const std::string& neighbour, const std::string& subject) {
  std::string pattern = neighbour + ".vornjson-XXXXXX";
  if (pattern.size() >= sizeof gPendingPath) throw ioError(subject + ": the path is too long");
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const SignalsHeld held;
  fd_ = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd_ < 0) throw failure(subject, "cannot create a temporary file beside it", errno);
  path_ = name.data();
  std::memcpy(gPendingPath, path_.c_str(), path_.size() + 1);
  gHasPending = 1;
  installHandlers();
}

TemporaryFile::~TemporaryFile() {
  const SignalsHeld held;
  if (fd_ >= 0) ::close(fd_);
  if (!placed_) ::unlink(path_.c_str());
  gHasPending = 0;
}

int TemporaryFile::close() {
  const int result = ::close(fd_);
  fd_ = -1;
  return result == 0 ? 0 : errno;
}

int TemporaryFile::renameTo(const std::string& target) {
  const SignalsHeld held;
  if (::rename(path_.c_str(), target.c_str()) != 0) return errno;
  placed_ = true;
  gHasPending = 0;
  return 0;
}

}  // namespace posix
}  // namespace vornjson
